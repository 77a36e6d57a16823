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

SaveResult failure(SaveStep step, int err, const char* name, std::string path) {
    const bool made = step == SaveStep::write || step == SaveStep::rename;
    return {made ? SaveStatus::io_error : SaveStatus::create_failed,
            {err, name},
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

// The bytes of a regular file, nothing when there is none to keep.
std::optional<Bytes> current_bytes(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    Bytes bytes(static_cast<std::size_t>(st.st_size));
    const long n = read_full(fd.get(), bytes.data(), bytes.size());
    if (n < 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(n));
    return bytes;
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

}  // namespace

SaveResult write_files(const std::string& folder, const EventTable& table, const Settings& settings,
                       KeepCopies copies) {
    const PairPaths p(folder);
    recover_pair(p);

    // Both files are checked before the single test.
    const int data_refusal = replace_refusal(p.data, p.data_dir);
    const int index_refusal = replace_refusal(p.index, p.index_dir);
    if (data_refusal) return failure(SaveStep::check, data_refusal, kDataFileName, p.data);
    if (index_refusal) return failure(SaveStep::check, index_refusal, kIndexFileName, p.index);

    const Bytes new_data = data_bytes(table), new_index = index_bytes(table, settings);
    const auto old_data = current_bytes(p.data), old_index = current_bytes(p.index);
    // A change of settings alone leaves the data file as it is: the index rename is the commit.
    const bool data_changes = !old_data || *old_data != new_data;
    const bool keep = copies == KeepCopies::yes && old_data && old_index;

    // In the order of the renames: the copies, then the data file, then the index file.
    std::vector<Part> parts;
    if (keep) {
        parts.push_back({StagedFile(p.data_copy, batched(p.data)), &*old_data, kDataCopyName});
        parts.push_back({StagedFile(p.index_copy, batched(p.index)), &*old_index, kIndexCopyName});
    }
    if (data_changes) parts.push_back({StagedFile(p.data, batched()), &new_data, kDataFileName});
    parts.push_back({StagedFile(p.index, batched()), &new_index, kIndexFileName});
    // The data file first: on a full disk, the big file is the one that fails.
    for (std::size_t i = 0; i < parts.size(); ++i) {
        Part& part = parts[(i + (keep ? 2 : 0)) % parts.size()];
        if (const int err = part.file.write(*part.bytes))
            return failure(part.file.step(), err, part.name,
                           part.file.temp().empty() ? part.file.target() : part.file.temp());
    }

    CommitRecord record;
    if (data_changes) record.data = recorded(parts[keep ? 2 : 0].file, new_data);
    record.index = recorded(parts.back().file, new_index);
    if (keep) {
        record.data_copy = recorded(parts[0].file, *old_data);
        record.index_copy = recorded(parts[1].file, *old_index);
    }
    const std::string text = format_commit_record(record);
    ReplaceOptions record_options;
    record_options.temp_prefix = temp_prefix_of(p.record);
    SaveStep step = SaveStep::none;
    if (const int err = replace_file(
            p.record, std::span(reinterpret_cast<const std::uint8_t*>(text.data()), text.size()),
            record_options, &step)) {
        for (Part& part : parts) part.file.discard();
        recover_pair(p);  // a record renamed but not flushed names nothing committed
        return failure(step, err, kDataFileName, p.record);
    }

    // Past the record, whatever happens is settled by the recovery rules: a
    // failure runs them at once, and the result says which pair they left.
    SaveResult result;
    bool committed = false;
    const std::size_t commit_at = parts.size() - (data_changes ? 2 : 1);
    for (std::size_t i = 0; i < parts.size() && result.saved(); ++i) {
        Part& part = parts[i];
        if (const int err = part.file.commit())
            result = failure(SaveStep::rename, err, part.name, part.file.target());
        else
            committed = committed || i == commit_at;
    }
    if (result.saved()) {
        int err = sync_folder(p.data_dir);
        if (!err && p.index_dir != p.data_dir) err = sync_folder(p.index_dir);
        if (err) result = failure(SaveStep::rename, err, kDataFileName, p.data_dir);
    }
    result.committed = committed;
    if (result.saved()) {
        if (::unlink(p.record.c_str()) == 0) sync_folder(p.data_dir);
        return result;
    }
    for (Part& part : parts) part.file.keep();  // the record says what becomes of them
    recover_pair(p);
    result.pending = ::access(p.record.c_str(), F_OK) == 0;
    return result;
}

}  // namespace qv
