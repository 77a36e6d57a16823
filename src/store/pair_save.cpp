// The save: the pair, and with it the "~" copies, replaced as one commit.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <vector>

#include "files/digest.h"
#include "files/file_replacement.h"
#include "files/posix_file.h"
#include "store/commit_record.h"
#include "store/files.h"
#include "store/little_endian.h"
#include "store/pair_paths.h"
#include "store/pair_recovery.h"

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::size_t kDataSize = std::size_t{MAX_EVENTS} * kRecordSize;
constexpr const char* kDataCopyName = "quovarin.don~";
constexpr const char* kIndexCopyName = "quovarin.idx~";

SaveResult failure(SaveStep step, int err, std::string name, std::string path) {
    const bool made =
        step == SaveStep::write || step == SaveStep::rename || step == SaveStep::flush;
    return {made ? SaveStatus::io_error : SaveStatus::create_failed,
            {err, std::move(name)},
            step,
            std::move(path)};
}

// 0 when the existing file `path` may be replaced by a rename in `dir`, else
// the reason: such a file is not replaced behind the user's back, and a rename
// that would be refused is found out before anything is written.
int replace_refusal(const std::string& path, const std::string& dir) {
    if (::access(path.c_str(), W_OK) != 0) return errno == ENOENT ? 0 : errno;
    // A sticky folder lets only its owner and the file's owner replace the file.
    struct stat folder, file;
    if (::stat(dir.c_str(), &folder) == 0 && (folder.st_mode & S_ISVTX) &&
        ::lstat(path.c_str(), &file) == 0) {
        const uid_t me = ::geteuid();
        if (me != 0 && me != folder.st_uid && me != file.st_uid) return EPERM;
    }
    return 0;
}

struct OldFile {
    std::optional<Bytes> bytes;  // the regular file in place
    int error = 0;               // it could not be read
};

// What a file holds now: nothing when there is no regular file to keep.
OldFile current_bytes(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    if (!fd.valid()) return {std::nullopt, errno == ENOENT ? 0 : errno};
    struct stat st;
    if (::fstat(fd.get(), &st) != 0) return {std::nullopt, errno};
    if (!S_ISREG(st.st_mode)) return {};
    Bytes bytes(static_cast<std::size_t>(st.st_size));
    const long n = read_full(fd.get(), bytes.data(), bytes.size());
    if (n < 0) return {std::nullopt, errno};
    bytes.resize(static_cast<std::size_t>(n));
    return {std::move(bytes), 0};
}

Bytes index_bytes(const EventTable& table, const Settings& settings) {
    Bytes raw(8);
    put_int16(&raw[0], table.event_count);
    put_int16(&raw[2], settings.days_ahead);
    put_int16(&raw[4], settings.days_overdue);
    put_int16(&raw[6], settings.saver_seconds);
    return raw;
}

Bytes data_bytes(const EventTable& table) {
    Bytes records(kDataSize);
    for (int i = 1; i <= MAX_EVENTS; ++i) {
        encode_record(table[i],
                      std::span<std::uint8_t, kRecordSize>(
                          records.data() + std::size_t(i - 1) * kRecordSize, kRecordSize));
    }
    return records;
}

RecordedFile recorded(const StagedFile& f, const Bytes& bytes) {
    return {base_of(f.temp()), {bytes.size(), fnv1a(bytes)}};
}

// A regular file under `path`: the record just written, not a folder in its way.
bool is_regular(const std::string& path) {
    struct stat st;
    return ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// One file of the commit: where it goes, what it holds, the name its failures give.
struct Part {
    StagedFile file;
    const Bytes* bytes;
    const char* name;
};

ReplaceOptions batched(const std::string& like = {}) {
    ReplaceOptions o;
    o.flush_folder = false;  // both folders are flushed once, after the last rename
    o.like = like;
    return o;
}

// The remains of an earlier save are settled first; a save never goes on
// over remains that could not be.
SaveResult settle_remains(const PairPaths& p) {
    const RecoveryResult r = recover_pair(p);
    if (r.outcome != Recovery::undecided && r.outcome != Recovery::unfinished) return {};
    return failure(SaveStep::recovery, r.error, r.file, p.record);
}

// Both files are checked before the single test.
SaveResult check_replaceable(const PairPaths& p) {
    const int data_refusal = replace_refusal(p.data, p.data_dir);
    const int index_refusal = replace_refusal(p.index, p.index_dir);
    if (data_refusal) return failure(SaveStep::check, data_refusal, kDataFileName, p.data);
    if (index_refusal) return failure(SaveStep::check, index_refusal, kIndexFileName, p.index);
    return {};
}

// The files of one commit, in the order of their renames: the copies, then
// the data file, then the index file.
struct Commit {
    Bytes data, index;
    OldFile old_data, old_index;
    bool keep = false;          // the pair replaced becomes the "~" copies
    bool data_changes = false;  // else the index rename alone is the commit
    std::vector<Part> parts;
};

// Reads the pair replaced: an undo point that cannot be taken stops the save
// before anything changes.
SaveResult read_old_pair(const PairPaths& p, KeepCopies copies, Commit& c) {
    c.old_data = current_bytes(p.data);
    c.old_index = current_bytes(p.index);
    if (copies == KeepCopies::yes && c.old_data.error)
        return failure(SaveStep::copy, c.old_data.error, kDataFileName, p.data);
    if (copies == KeepCopies::yes && c.old_index.error)
        return failure(SaveStep::copy, c.old_index.error, kIndexFileName, p.index);
    // A change of settings alone leaves the data file as it is: the index rename is the commit.
    c.data_changes = !c.old_data.bytes || *c.old_data.bytes != c.data;
    c.keep = copies == KeepCopies::yes && c.old_data.bytes && c.old_index.bytes;
    return {};
}

void plan_parts(const PairPaths& p, Commit& c) {
    if (c.keep) {
        c.parts.push_back(
            {StagedFile(p.data_copy, batched(p.data)), &*c.old_data.bytes, kDataCopyName});
        c.parts.push_back(
            {StagedFile(p.index_copy, batched(p.index)), &*c.old_index.bytes, kIndexCopyName});
    }
    if (c.data_changes) c.parts.push_back({StagedFile(p.data, batched()), &c.data, kDataFileName});
    c.parts.push_back({StagedFile(p.index, batched()), &c.index, kIndexFileName});
}

// Every temporary written and flushed; the data file first: on a full disk,
// the big file is the one that fails.
SaveResult write_parts(Commit& c) {
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
        Part& part = c.parts[(i + (c.keep ? 2 : 0)) % c.parts.size()];
        if (const int err = part.file.write(*part.bytes))
            return failure(part.file.step(), err, part.name,
                           part.file.temp().empty() ? part.file.target() : part.file.temp());
    }
    return {};
}

SaveResult write_record(const PairPaths& p, Commit& c) {
    CommitRecord record;
    if (c.data_changes) record.data = recorded(c.parts[c.keep ? 2 : 0].file, c.data);
    record.index = recorded(c.parts.back().file, c.index);
    if (c.keep) {
        record.data_copy = recorded(c.parts[0].file, *c.old_data.bytes);
        record.index_copy = recorded(c.parts[1].file, *c.old_index.bytes);
    }
    const std::string text = format_commit_record(record);
    ReplaceOptions record_options;
    record_options.temp_prefix = temp_prefix_of(p.record);
    SaveStep step = SaveStep::none;
    const int err = replace_file(
        p.record, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
        record_options, &step);
    if (!err) return {};
    // A record renamed but not flushed names nothing committed: it goes first,
    // then the files it names; while it stays, they stay for the next start.
    const bool record_gone = !is_regular(p.record) || ::unlink(p.record.c_str()) == 0;
    for (Part& part : c.parts) {
        if (record_gone)
            part.file.discard();
        else
            part.file.keep();
    }
    return failure(step, err, kDataFileName, p.record);
}

// The renames and the flush of both folders; `committed` once the commit's rename is made.
SaveResult rename_parts(const PairPaths& p, Commit& c, bool& committed) {
    const std::size_t commit_at = c.parts.size() - (c.data_changes ? 2 : 1);
    for (std::size_t i = 0; i < c.parts.size(); ++i) {
        Part& part = c.parts[i];
        if (const int err = part.file.commit())
            return failure(SaveStep::rename, err, part.name, part.file.target());
        committed = committed || i == commit_at;
    }
    if (const int err = sync_folder(p.data_dir))
        return failure(SaveStep::flush, err, "dossier de " + base_of(p.data), p.data_dir);
    if (p.index_dir == p.data_dir) return {};
    if (const int err = sync_folder(p.index_dir))
        return failure(SaveStep::flush, err, "dossier de " + base_of(p.index), p.index_dir);
    return {};
}

}  // namespace

SaveResult write_files(const std::string& folder, const EventTable& table, const Settings& settings,
                       KeepCopies copies) {
    const PairPaths p(folder);
    if (SaveResult r = settle_remains(p); !r.saved()) return r;
    if (SaveResult r = check_replaceable(p); !r.saved()) return r;
    Commit c;
    c.data = data_bytes(table);
    c.index = index_bytes(table, settings);
    if (SaveResult r = read_old_pair(p, copies, c); !r.saved()) return r;
    plan_parts(p, c);
    if (SaveResult r = write_parts(c); !r.saved()) return r;
    if (SaveResult r = write_record(p, c); !r.saved()) return r;

    // Past the record, whatever happens is settled by the recovery rules: a
    // failure runs them at once, and the result says which pair they left.
    bool committed = false;
    SaveResult result = rename_parts(p, c, committed);
    result.committed = committed;
    if (result.saved()) {
        if (::unlink(p.record.c_str()) != 0) {
            // Committed all the same: the next start removes the record.
            result = failure(SaveStep::rename, errno, base_of(p.record), p.record);
            result.committed = result.pending = true;
            return result;
        }
        sync_folder(p.data_dir);  // a record that comes back only names the pair in place
        return result;
    }
    for (Part& part : c.parts) part.file.keep();  // the record says what becomes of them
    recover_pair(p);
    result.pending = ::access(p.record.c_str(), F_OK) == 0;
    return result;
}

}  // namespace qv
