// A vdir collection: a folder of ".ics" files, one calendar item each, as
// vdirsyncer and khal keep it.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "files/file_replacement.h"

namespace qv {

struct VdirItem {
    std::string name;     // "UID.ics"
    std::string content;  // empty when not a regular file
    bool regular = true;  // a link, a folder or a device named ".ics" is no item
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
class VdirWriter {
  public:
    explicit VdirWriter(std::string folder);
    ~VdirWriter();
    VdirWriter(const VdirWriter&) = delete;
    VdirWriter& operator=(const VdirWriter&) = delete;

    // The temporaries of an earlier run that was stopped before its renames.
    void remove_leftovers();
    // 0, or the errno of the failure.
    int stage(const std::string& name, const std::string& content);
    void remove(const std::string& name) { removed_.push_back(name); }
    // 0, or the errno of the first failure; `failed_item` names it.
    int commit(std::string& failed_item);

  private:
    std::string folder_;
    std::vector<StagedFile> staged_;
    std::vector<std::string> removed_;
};

}  // namespace qv
