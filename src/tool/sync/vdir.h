// A vdir collection: a folder of ".ics" files, one calendar item each, as
// vdirsyncer and khal keep it.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <vector>

#include "files/file_replacement.h"

namespace qv {

// What tells a file changed since it was read, as vdirsyncer's own etag of a
// file does: an atomic move brings another inode, a write in place another
// size or time (and, within the clock's tick, other bytes: the writer reads
// them again).
struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
    off_t size = 0;
    std::timespec modified{}, changed{};
    bool operator==(const FileIdentity& o) const;
};

struct VdirItem {
    std::string name;  // "UID.ics"
    // Empty when not a regular file; cut one byte past kMaxCalendarFileBytes
    // when longer, which is enough to refuse it.
    std::string content;
    bool regular = true;  // a link, a folder or a device named ".ics" is no item
    FileIdentity seen;    // as it was before its bytes were read
};

struct VdirListing {
    std::vector<VdirItem> items;  // by name
    std::optional<std::string> error;
};

// Every ".ics" name of the folder but hidden ones, with its bytes.
VdirListing read_vdir(const std::string& folder);

// Replaces items so that a crash never leaves one half written: each is
// written under a hidden temporary name first (with the mode and owner of the
// item it replaces); `commit` flushes them all at once, renames them into
// place, removes the items asked, and flushes the folder. Temporaries are
// removed when the writer goes without committing.
// An item to be replaced or removed is looked at again just before: one that
// changed since it was read (another program wrote it meanwhile) is left as
// it is and named in changed_elsewhere().
class VdirWriter {
  public:
    explicit VdirWriter(std::string folder);
    ~VdirWriter();
    VdirWriter(const VdirWriter&) = delete;
    VdirWriter& operator=(const VdirWriter&) = delete;

    // The temporaries of an earlier run that was stopped before its renames.
    void remove_leftovers();
    // 0, or the errno of the failure. `was` is the item replaced, as read.
    int stage(const std::string& name, const std::string& content, const VdirItem* was);
    void remove(const VdirItem& was) { removed_.push_back(expected(was)); }
    // 0, or the errno of the first failure; `failed_item` names it.
    int commit(std::string& failed_item);
    const std::vector<std::string>& changed_elsewhere() const { return changed_; }

  private:
    struct Expected {
        std::string name;
        FileIdentity seen;
        std::uint64_t digest = 0;
    };
    static Expected expected(const VdirItem& item);
    enum class Look { same, gone, changed };
    Look look_at(const Expected& was) const;

    std::string folder_;
    std::vector<StagedFile> staged_;
    std::vector<std::optional<Expected>> replaced_;  // beside staged_
    std::vector<Expected> removed_;
    std::vector<std::string> changed_;
};

}  // namespace qv
