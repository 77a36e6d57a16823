// Reading and writing the data file "quovarin.don" and the index file
// "quovarin.idx" of a folder. Pure file work: the callers draw the messages.
#pragma once

#include <string>

#include "files/save_step.h"
#include "store/event_record.h"
#include "store/pair_recovery.h"
#include "store/settings.h"

namespace qv {

inline constexpr const char* kDataFileName = "quovarin.don";
inline constexpr const char* kIndexFileName = "quovarin.idx";

// What failed with a file, and where: the system's error number, or a named
// kind where the system gave none.
enum class IoKind {
    system,      // see error
    short_read,  // the file ends before what it must hold
    no_memory,   // the table itself could not be made
};

struct IoFailure {
    int error = 0;  // the errno; 0 for a kind of its own
    std::string location;
    IoKind kind = IoKind::system;
};

enum class LoadStatus {
    loaded,
    open_failed,   // either file missing: the pair is to be made anew
    open_refused,  // an open failed otherwise: failure.error is the errno, location the file
    bad_count,     // event_count outside 0..MAX_EVENTS
    not_regular,   // failure.location names the file that is a FIFO, device or folder
    io_error,      // see failure
};

struct LoadResult {
    LoadStatus status = LoadStatus::loaded;
    IoFailure failure;
    int bad_count = 0;
    Recovery recovery = Recovery::none;  // what was done with the remains of an unfinished save
    bool read_only = false;              // loaded, but a file may not be written: a save will fail
};

// Finishes or drops what an unfinished save left (see recover_pair), then
// opens both files read-write (both attempted, tested once; a file the user
// may only read is opened read-only), reads the four integers, then
// event_count records into slots 1..event_count exactly as stored.
LoadResult read_files(const std::string& folder, EventTable& table, Settings& settings);

// The same for readers that change nothing, while a save may be running:
// files opened read-only, nothing removed or renamed, and exactly the pair
// that is committed read (the one the next start will load).
LoadResult read_files_read_only(const std::string& folder, EventTable& table, Settings& settings);

enum class SaveStatus {
    saved,
    create_failed,  // the disk-problem stop; failure holds the errno and the file
    io_error,       // see failure
};

struct SaveResult {
    SaveStatus status = SaveStatus::saved;
    IoFailure failure;  // location: the name of the file that failed
    SaveStep step = SaveStep::none;
    std::string path;  // what the failed step worked on
    // On a failure: the new pair is nevertheless the committed one, as every
    // reader and the next start see it (false: the old pair is untouched).
    bool committed = false;
    // Committed, but its last rename is left for the next start to make.
    bool pending = false;
    bool saved() const { return status == SaveStatus::saved; }
};

enum class KeepCopies { no, yes };

// Writes the index file (4 integers) and the data file (all 1000 slots in
// table order) as one commit: each under a temporary name beside it, flushed,
// then renamed over the old one, with a commit record that makes the two
// renames all or nothing (see CommitRecord). With KeepCopies::yes the pair
// replaced becomes "quovarin.don~" and "quovarin.idx~" in the same commit,
// two real copies that are always a pair (none when the pair is not whole).
SaveResult write_files(const std::string& folder, const EventTable& table, const Settings& settings,
                       KeepCopies copies = KeepCopies::no);

// The table and settings of a renewal: 1000 empty records, count 0, defaults.
void renew_table(EventTable& table, Settings& settings);

}  // namespace qv
