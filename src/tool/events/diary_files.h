// The pair of a folder as the companion's commands load, lock and save it,
// with their failures worded for the user.
#pragma once

#include <memory>
#include <optional>
#include <ostream>
#include <string>

#include "store/event_record.h"
#include "store/instance_lock.h"
#include "store/settings.h"
#include "tool/tool_errors.h"

namespace qv {

struct Loaded {
    std::unique_ptr<EventTable> table = std::make_unique<EventTable>();
    Settings settings;
};

// The pair, opened read-write when `for_writing`; a Failure when it cannot be used.
// What became of an unfinished earlier save is noted on `notes`.
Loaded load(const std::string& folder, bool for_writing, std::ostream* notes = nullptr);

// The lock of a command that changes the pair, held until it has saved, so
// that quovarin cannot load the old pair meanwhile. `refused` ends the
// message ("rien n'a été importé"); the Failure of a busy diary has `busy_status`.
InstanceLock lock_for_change(const std::string& folder, const std::string& refused,
                             int busy_status = 1);

enum class SavedPair {
    replaced,  // the old pair becomes the "~" copies
    created,   // there was none
};

// The one way the companion saves the pair; `refused` ends the message when
// nothing changed. A failure once the change is committed is only noted on
// `err`: the change is saved, and a retry would make it twice.
void save_changes(const std::string& folder, const EventTable& table, const Settings& settings,
                  SavedPair pair, const std::string& refused, std::ostream& err);

// What keeps `folder` from being used as one: " introuvable" when nothing
// (or no folder) is there, " inaccessible : <raison>" when it cannot be looked
// at; nothing when it is a folder.
std::optional<std::string> folder_problem(const std::string& folder);

// The folder of a diary to create, made when it is missing (its parent must
// be there); a Failure ending with `refused` when it cannot be.
void make_diary_folder(const std::string& folder, const std::string& refused);

// The empty table and default settings of a new pair, or a Failure ending
// with `refused` when either name of the pair is taken in the folder.
Loaded new_pair(const std::string& folder, const std::string& refused);

// Date as the list shows it, weekday and text in UTF-8: an event echoed by a
// command that changes the table.
std::string event_line(const EventRecord& e);

}  // namespace qv
