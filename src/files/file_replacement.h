// The one way a file is replaced: its new content goes to a temporary with a
// unique name beside it (created exclusively, given the replaced file's mode
// and owner), is flushed, and is renamed over it; the folder is flushed after.
// Readers see the old file or the new one, never a part.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <span>
#include <string>

#include "files/save_step.h"

namespace qv {

struct ReplaceOptions {
    // False: the temporary is not flushed on its own; the caller flushes the
    // whole file system once (flush_file_system) before committing a batch.
    bool flush_each = true;
    // False: the caller flushes the folder once after a batch of commits.
    bool flush_folder = true;
    // The temporary is PREFIX + six random characters + ".tmp"; empty: "." + the file's name + ".".
    std::string temp_prefix;
    // The new file takes the mode and owner of this file when it exists (a
    // copy, those of its original), else those of the file it replaces; a
    // file made anew has the usual mode and, made by root, its folder's owner.
    std::string like;
};

// One replacement in two steps, so that several files can be written before any is renamed.
// The temporary is removed unless committed.
class StagedFile {
  public:
    StagedFile(std::string target, ReplaceOptions options = {});
    StagedFile(StagedFile&& other) noexcept;
    StagedFile& operator=(StagedFile&&) = delete;
    StagedFile(const StagedFile&) = delete;
    StagedFile& operator=(const StagedFile&) = delete;
    ~StagedFile();

    // Creates the temporary and writes `bytes` into it: 0 or an errno; step() names the step.
    int write(std::span<const std::uint8_t> bytes);
    // Renames the temporary over the target: 0 or an errno.
    int commit();
    // Removes the temporary now (nothing once committed).
    void discard();
    // Leaves the temporary to whoever finds it next (the recovery of a commit record).
    void keep() { pending_ = false; }

    const std::string& target() const { return target_; }
    const std::string& temp() const { return temp_; }
    SaveStep step() const { return step_; }

  private:
    std::string target_, temp_;
    ReplaceOptions options_;
    SaveStep step_ = SaveStep::none;
    bool pending_ = false;  // a temporary exists and is ours to remove
};

// Stages and commits at once: 0 or an errno, with the failed step in `step` when given.
int replace_file(const std::string& target, std::span<const std::uint8_t> bytes,
                 const ReplaceOptions& options = {}, SaveStep* step = nullptr);

// Flushes every file of the file system that holds `folder`: one call for a
// batch of temporaries written with flush_each false. 0 or an errno.
int flush_file_system(const std::string& folder);

// True when `name` is a temporary that StagedFile makes with `prefix`.
bool is_temp_name(const std::string& name, const std::string& prefix);

}  // namespace qv
