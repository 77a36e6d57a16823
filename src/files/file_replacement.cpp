#include "files/file_replacement.h"

#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <string_view>
#include <vector>

#include "files/file_paths.h"
#include "files/posix_file.h"

namespace qv {
namespace {

constexpr std::string_view kTempSuffix = ".tmp";
constexpr std::size_t kRandomPart = 6;  // mkostemps's XXXXXX

// The mode and owner the new file takes: those of the model, else of the file
// it replaces, else the usual mode of a new file (made by root: owned as its folder).
struct Ownership {
    mode_t mode = 0666;
    uid_t uid = static_cast<uid_t>(-1);
    gid_t gid = static_cast<gid_t>(-1);
};

Ownership ownership_for(const std::string& target, const std::string& like) {
    struct stat st;
    if ((!like.empty() && ::stat(like.c_str(), &st) == 0) || ::stat(target.c_str(), &st) == 0)
        return {static_cast<mode_t>(st.st_mode & 07777), st.st_uid, st.st_gid};
    const mode_t mask = ::umask(0);
    ::umask(mask);
    Ownership o{static_cast<mode_t>(0666 & ~mask)};
    if (::geteuid() == 0 && ::stat(folder_of(target).c_str(), &st) == 0) {
        o.uid = st.st_uid;
        o.gid = st.st_gid;
    }
    return o;
}

// Root writing in a user's folder leaves the user's files the user's; others
// cannot give a file away, but keep its group when they belong to it. The
// owner goes first: a change of owner clears the set-id bits that the mode
// then puts back.
int apply(int fd, const Ownership& o) {
    const bool other_user = o.uid != static_cast<uid_t>(-1) && o.uid != ::geteuid();
    const bool other_group = o.gid != static_cast<gid_t>(-1) && o.gid != ::getegid();
    if ((!other_user || ::fchown(fd, o.uid, o.gid) != 0) && other_group) {
        // Refused when the writer is not in that group: the file keeps the writer's group.
        [[maybe_unused]] const int kept_group = ::fchown(fd, static_cast<uid_t>(-1), o.gid);
    }
    return ::fchmod(fd, o.mode) == 0 ? 0 : errno;
}

}  // namespace

StagedFile::StagedFile(std::string target, ReplaceOptions options)
    : target_(std::move(target)), options_(std::move(options)) {}

StagedFile::StagedFile(StagedFile&& other) noexcept
    : target_(std::move(other.target_)),
      temp_(std::move(other.temp_)),
      options_(std::move(other.options_)),
      step_(other.step_),
      pending_(other.pending_) {
    other.pending_ = false;
}

StagedFile::~StagedFile() {
    discard();
}

void StagedFile::discard() {
    if (pending_) ::unlink(temp_.c_str());
    pending_ = false;
}

int StagedFile::write(std::span<const std::uint8_t> bytes) {
    discard();
    // Piece by piece: GCC 12 at -O3 warns wrongly (-Wrestrict) on chained std::string sums.
    std::string name_pattern =
        options_.temp_prefix.empty() ? temp_prefix_of(target_) : options_.temp_prefix;
    name_pattern += "XXXXXX";
    name_pattern += kTempSuffix;
    const std::string pattern = join_path(folder_of(target_), name_pattern.c_str());
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    step_ = SaveStep::create;
    FileDescriptor fd(::mkostemps(name.data(), static_cast<int>(kTempSuffix.size()), O_CLOEXEC));
    if (!fd.valid()) return errno;
    temp_ = name.data();
    pending_ = true;
    step_ = SaveStep::write;
    if (const int err = apply(fd.get(), ownership_for(target_, options_.like))) return err;
    if (const int err = write_full(fd.get(), bytes.data(), bytes.size())) return err;
    if (options_.flush_each && ::fsync(fd.get()) != 0) return errno;
    return fd.close();
}

int StagedFile::commit() {
    step_ = SaveStep::rename;
    if (::rename(temp_.c_str(), target_.c_str()) != 0) return errno;
    pending_ = false;
    return options_.flush_folder ? sync_folder(folder_of(target_)) : 0;
}

int replace_file(const std::string& target, std::span<const std::uint8_t> bytes,
                 const ReplaceOptions& options, SaveStep* step) {
    StagedFile file(target, options);
    int err = file.write(bytes);
    if (!err) err = file.commit();
    if (step) *step = file.step();
    return err;
}

int flush_file_system(const std::string& folder) {
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return errno;
    if (::syncfs(dir.get()) != 0) return errno;
    return dir.close();
}

bool is_temp_name(const std::string& name, const std::string& prefix) {
    const std::size_t suffix = kTempSuffix.size();
    return name.size() == prefix.size() + kRandomPart + suffix && name.starts_with(prefix) &&
           name.ends_with(kTempSuffix);
}

}  // namespace qv
