/*
 * Decides from the commit record and the files on disk which pair is the committed one, then
 * brings the folder to that state. The examination only reads: it measures each file the record
 * names and hands the measurements to plan_recovery. Readers can stop there and ask which file
 * serves as the index, while recovery goes on to make the pending renames, drop the record and
 * sweep the temporaries. The record goes only after the index rename has succeeded, because until
 * then it alone ties the data file to its index.
 */
#include "store/pair_recovery.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string_view>
#include <vector>

#include "files/digest.h"
#include "files/file_replacement.h"
#include "files/posix_file.h"

namespace qv {
namespace {

// Far more than a data file holds: a larger file is no version a record names.
constexpr off_t kLargestVersion = 1 << 22;

// Gives nothing for a file that is missing, not regular, too large or growing. O_NONBLOCK keeps
// the open from waiting on a FIFO that has no writer.
std::optional<std::string> read_small_file(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode) ||
        st.st_size > kLargestVersion)
        return std::nullopt;
    // The extra byte reveals a file that grew after fstat: for a size of 8 the buffer holds 9, and
    // a read of 9 bytes is refused.
    std::string bytes(static_cast<std::size_t>(st.st_size) + 1, '\0');
    const long n = read_full(fd.get(), reinterpret_cast<std::uint8_t*>(bytes.data()), bytes.size());
    if (n < 0 || n > st.st_size) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(n));
    return bytes;
}

std::string beside(const std::string& real_file, const std::string& name) {
    return join_path(folder_of(real_file), name.c_str());
}

// Uses lstat, so a symbolic link under the record's name does not count as a record.
bool is_regular_file(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

struct DirClose {
    void operator()(DIR* d) const { ::closedir(d); }
};

// A temporary of any of the companion's files beside the diary ("quovarin.*":
// the pair, its copies, its record, the sync states), whichever its name.
bool is_family_temp(const std::string& name) {
    constexpr std::string_view family = ".quovarin.";
    // For ".quovarin.don.AbCdEf.tmp", 24 characters long, the dot is looked for at 24 - 11 = 13,
    // just after ".quovarin.don".
    constexpr std::size_t tail = 1 + 6 + 4;  // ".XXXXXX.tmp"
    return name.starts_with(family) && name.size() > family.size() + tail &&
           name.ends_with(".tmp") && name[name.size() - tail] == '.';
}

// Removes the temporaries in `folder` made with any of `prefixes`, but those
// in `kept`; true when one was removed.
bool remove_temporaries(const std::string& folder, const std::vector<std::string>& prefixes,
                        const std::vector<std::string>& kept) {
    std::unique_ptr<DIR, DirClose> dir(::opendir(folder.c_str()));
    if (!dir) return false;
    bool removed = false;
    while (const dirent* d = ::readdir(dir.get())) {
        const std::string name = d->d_name;
        bool ours = is_family_temp(name);
        for (const std::string& prefix : prefixes) ours = ours || is_temp_name(name, prefix);
        // `kept` holds bare names and has the last word over both ways of matching.
        for (const std::string& k : kept) ours = ours && name != k;
        if (ours && ::unlink(join_path(folder, name.c_str()).c_str()) == 0) removed = true;
    }
    return removed;
}

}  // namespace

// Size and digest, the same two values a save puts in its record, so that the two can be compared.
std::optional<FileVersion> version_of(const std::string& path) {
    const auto bytes = read_small_file(path);
    if (!bytes) return std::nullopt;
    return FileVersion{bytes->size(), fnv1a(*bytes)};
}

// Changes nothing on disk. Without a parsed record the plan keeps its defaults, so callers must
// test `record` before they rely on it.
PairState examine_pair(const PairPaths& p) {
    PairState state;
    if (!is_regular_file(p.record)) return state;
    state.record_found = true;
    const auto text = read_small_file(p.record);
    if (text) state.record = parse_commit_record(*text);
    if (!state.record) return state;
    const CommitRecord& r = *state.record;
    PairOnDisk disk;
    disk.data = version_of(p.data);
    disk.index = version_of(p.index);
    // The record holds bare names of temporaries; each is looked for in the folder of the real
    // file it was to replace.
    disk.index_temp = version_of(beside(p.index, r.index.temp));
    // The copies count only as a pair: a record naming just one of them is treated as having none.
    if (r.data_copy && r.index_copy) {
        disk.data_copy = version_of(p.data_copy);
        disk.index_copy = version_of(p.index_copy);
        disk.index_copy_temp = version_of(beside(p.index, r.index_copy->temp));
    }
    state.plan = plan_recovery(r, disk);
    return state;
}

// The plan may choose `index_copy_temp` only for a record that names an index copy, since that
// entry is read here without a test.
std::string index_path_of(const PairPaths& p, const PairState& state) {
    if (!state.record) return p.index;
    switch (state.plan.index) {
        case IndexSource::index:
            break;
        case IndexSource::index_temp:
            return beside(p.index, state.record->index.temp);
        case IndexSource::index_copy_temp:
            return beside(p.index, state.record->index_copy->temp);
    }
    return p.index;
}

// Runs before each save and again after a failed one. The order matters: index rename, copy
// rename, folder flush, record removal, and last the sweep, which would otherwise delete
// temporaries still waiting to be renamed.
Recovery recover_pair(const PairPaths& p) {
    const PairState state = examine_pair(p);
    Recovery outcome = state.record_found ? Recovery::discarded : Recovery::none;
    bool record_needed = false;
    std::vector<std::string> kept;
    if (state.record) {
        const CommitRecord& r = *state.record;
        if (state.plan.committed) outcome = Recovery::completed;
        const std::string index_from = index_path_of(p, state);
        if (index_from != p.index && ::rename(index_from.c_str(), p.index.c_str()) != 0) {
            // Readers still need the record to pair the data file with that index.
            record_needed = true;
            // Spared from the sweep below, since this temporary is still the committed index.
            kept.push_back(base_of(index_from));
        }
        // A failure here is ignored because the pair itself does not depend on the copies.
        if (state.plan.finish_copies)
            (void)::rename(beside(p.index, r.index_copy->temp).c_str(), p.index_copy.c_str());
        // The renames are flushed before the record is removed; otherwise a crash could keep the
        // removal and lose the rename, leaving new data beside an old index.
        sync_folder(p.index_dir);
    }
    if (state.record_found && !record_needed && ::unlink(p.record.c_str()) == 0)
        sync_folder(p.data_dir);
    // The record's name starts with the data file's temporary prefix, one of those swept below, so
    // it is spared by name.
    if (record_needed) kept.push_back(base_of(p.record));

    std::vector<std::string> prefixes = {temp_prefix_of(p.data), temp_prefix_of(p.data_copy),
                                         temp_prefix_of(p.record)};
    std::vector<std::string> index_prefixes = {temp_prefix_of(p.index),
                                               temp_prefix_of(p.index_copy)};
    // With one shared folder a single sweep takes all prefixes; with two, each folder is swept for
    // its own files.
    if (p.index_dir == p.data_dir) {
        prefixes.insert(prefixes.end(), index_prefixes.begin(), index_prefixes.end());
    } else if (remove_temporaries(p.index_dir, index_prefixes, kept) && outcome == Recovery::none) {
        outcome = Recovery::discarded;
    }
    // The sweep stands first in the condition so that it runs whatever the outcome is. Only `none`
    // becomes `discarded`, so a completed save is still reported as completed.
    if (remove_temporaries(p.data_dir, prefixes, kept) && outcome == Recovery::none)
        outcome = Recovery::discarded;
    return outcome;
}

}  // namespace qv
