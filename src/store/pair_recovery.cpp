#include "store/pair_recovery.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <vector>

#include "files/digest.h"
#include "files/file_replacement.h"
#include "files/posix_file.h"
#include "store/files.h"

namespace qv {
namespace {

// Far more than a data file holds: a larger file is no version a record names.
constexpr off_t kLargestVersion = 1 << 22;
// Far more than a record of four lines holds.
constexpr off_t kLargestRecord = 4096;

struct ReadBack {
    int error = 0;       // ENOENT: nothing there
    bool whole = false;  // a regular file, read to its end
    std::string bytes;
};

// The whole content of a regular file at most `largest` bytes long. A link,
// a folder or a larger file is found but not read: it is no file a save made.
ReadBack read_whole(const std::string& path, off_t largest) {
    ReadBack r;
    FileDescriptor fd(
        ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY | O_NOFOLLOW));
    struct stat st;
    if (!fd.valid()) {
        r.error = errno == ELOOP ? 0 : errno;  // ELOOP: the name is a link
        return r;
    }
    if (::fstat(fd.get(), &st) != 0) {
        r.error = errno;
        return r;
    }
    if (!S_ISREG(st.st_mode) || st.st_size > largest) return r;
    r.bytes.assign(static_cast<std::size_t>(st.st_size) + 1, '\0');
    const long n =
        read_full(fd.get(), reinterpret_cast<std::uint8_t*>(r.bytes.data()), r.bytes.size());
    if (n < 0) {
        r.error = errno;
        return r;
    }
    r.whole = n <= st.st_size;  // grown while read: not the file the record names
    r.bytes.resize(static_cast<std::size_t>(n));
    return r;
}

FoundFile found(const std::string& path) {
    const ReadBack r = read_whole(path, kLargestVersion);
    FoundFile f{r.error, std::nullopt};
    if (r.whole) f.version = FileVersion{r.bytes.size(), fnv1a(r.bytes)};
    return f;
}

std::string beside(const std::string& real_file, const std::string& name) {
    return join_path(folder_of(real_file), name.c_str());
}

// A record names only the temporaries a save of this pair makes.
bool names_own_temporaries(const CommitRecord& r, const PairPaths& p) {
    const bool copies_ok =
        !r.data_copy || (is_temp_name(r.data_copy->temp, temp_prefix_of(p.data_copy)) &&
                         is_temp_name(r.index_copy->temp, temp_prefix_of(p.index_copy)));
    return copies_ok && (!r.data || is_temp_name(r.data->temp, temp_prefix_of(p.data))) &&
           is_temp_name(r.index.temp, temp_prefix_of(p.index));
}

PairOnDisk files_named(const CommitRecord& r, const PairPaths& p) {
    PairOnDisk disk;
    disk.data = found(p.data);
    disk.index = found(p.index);
    disk.index_temp = found(beside(p.index, r.index.temp));
    if (r.data) disk.data_temp = found(beside(p.data, r.data->temp));
    if (r.index_copy) {  // a record holds both copies or neither
        disk.data_copy = found(p.data_copy);
        disk.index_copy = found(p.index_copy);
        disk.index_copy_temp = found(beside(p.index, r.index_copy->temp));
    }
    return disk;
}

// The first file that could not be read: until it can, nothing is decided.
std::string unreadable(const PairOnDisk& d, const CommitRecord& r, const PairPaths& p, int& error) {
    const auto temp_of = [](const std::optional<RecordedFile>& f) {
        return f ? f->temp : std::string();
    };
    const std::pair<const FoundFile*, std::string> files[] = {
        {&d.data, base_of(p.data)},
        {&d.index, base_of(p.index)},
        {&d.data_temp, temp_of(r.data)},
        {&d.index_temp, r.index.temp},
        {&d.data_copy, base_of(p.data_copy)},
        {&d.index_copy, base_of(p.index_copy)},
        {&d.index_copy_temp, temp_of(r.index_copy)}};
    for (const auto& [f, name] : files) {
        if (f->error != 0 && f->error != ENOENT) {
            error = f->error;
            return name;
        }
    }
    return {};
}

// The save's own temporaries of this pair, none of another program's.
bool remove_pair_temporaries(const PairPaths& p) {
    std::vector<std::string> prefixes = {temp_prefix_of(p.data), temp_prefix_of(p.data_copy),
                                         temp_prefix_of(p.record)};
    const std::vector<std::string> index_prefixes = {temp_prefix_of(p.index),
                                                     temp_prefix_of(p.index_copy)};
    bool removed = false;
    if (p.index_dir == p.data_dir)
        prefixes.insert(prefixes.end(), index_prefixes.begin(), index_prefixes.end());
    else
        removed = remove_temporaries(p.index_dir, index_prefixes);
    return remove_temporaries(p.data_dir, prefixes) || removed;
}

RecoveryResult outcome(Recovery r) {
    RecoveryResult result;
    result.outcome = r;
    return result;
}

RecoveryResult unfinished(const PairState& s, int err, std::string file) {
    return {Recovery::unfinished, s.plan.verdict == Verdict::finish, err, std::move(file)};
}

std::string folder_named(const std::string& file) {
    return "dossier de " + file;
}

// Carries out a decided plan, each step only once the one before it held.
RecoveryResult settle(const PairPaths& p, const PairState& s) {
    const CommitRecord& r = *s.record;
    if (s.plan.finish_copies &&
        ::rename(beside(p.index, r.index_copy->temp).c_str(), p.index_copy.c_str()) != 0)
        return unfinished(s, errno, base_of(p.index_copy));
    const std::string index_from = index_path_of(p, s);
    if (index_from != p.index && ::rename(index_from.c_str(), p.index.c_str()) != 0)
        return unfinished(s, errno, base_of(p.index));
    if (const int err = sync_folder(p.index_dir))
        return unfinished(s, err, folder_named(base_of(p.index)));
    // Gone before the files it names, so that no record ever names files that are gone.
    if (::unlink(p.record.c_str()) != 0) return unfinished(s, errno, base_of(p.record));
    if (const int err = sync_folder(p.data_dir))
        return unfinished(s, err, folder_named(base_of(p.data)));
    remove_pair_temporaries(p);
    return outcome(s.plan.verdict == Verdict::finish ? Recovery::completed : Recovery::discarded);
}

}  // namespace

PairState examine_pair(const PairPaths& p) {
    PairState state;
    struct stat st;
    state.file = base_of(p.record);
    if (::lstat(p.record.c_str(), &st) != 0) {
        state.record_found = errno != ENOENT;
        if (state.record_found) state.error = errno;
        return state;
    }
    // A folder there stopped every save before its record: it leaves no remains to settle.
    state.record_found = !S_ISDIR(st.st_mode);
    if (!state.record_found) return state;
    const ReadBack text = read_whole(p.record, kLargestRecord);
    state.error = text.error;
    if (text.whole) state.record = parse_commit_record(text.bytes);
    if (!state.record || !names_own_temporaries(*state.record, p)) return state;
    const PairOnDisk disk = files_named(*state.record, p);
    if (std::string name = unreadable(disk, *state.record, p, state.error); !name.empty()) {
        state.file = std::move(name);
        return state;
    }
    state.plan = plan_recovery(*state.record, disk);
    return state;
}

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

RecoveryResult recover_pair(const PairPaths& p) {
    const PairState state = examine_pair(p);
    if (state.undecided()) return {Recovery::undecided, false, state.error, state.file};
    if (state.record_found) return settle(p, state);
    // Remains of a save stopped before its record: it had not committed.
    return outcome(remove_pair_temporaries(p) ? Recovery::discarded : Recovery::none);
}

}  // namespace qv
