#include "store/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <span>
#include <vector>

#include "files/posix_file.h"
#include "store/little_endian.h"
#include "store/pair_paths.h"

namespace qv {
namespace {

constexpr std::size_t kIndexSize = 8;

std::string record_location(int record) {
    return std::string(kDataFileName) + ", enregistrement " + std::to_string(record);
}

LoadResult refusal(LoadStatus status, IoFailure failure = {}, int bad_count = 0) {
    LoadResult r;
    r.status = status;
    r.failure = std::move(failure);
    r.bad_count = bad_count;
    return r;
}

LoadResult read_failure(int err, std::string location) {
    return refusal(LoadStatus::io_error, {err, std::move(location)});
}

LoadResult short_read(std::string location) {
    return refusal(LoadStatus::io_error, {0, std::move(location), IoKind::short_read});
}

// A FIFO, a device or a folder under one of the names: a read could block for
// good or make no sense, so it is refused before anything is read.
const char* not_regular(const std::string& data_path, const std::string& index_path) {
    struct stat st;
    if (::stat(data_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return kDataFileName;
    if (::stat(index_path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return kIndexFileName;
    return nullptr;
}

// A missing file means a pair to make anew; any other failing open is
// reported with its reason and touches nothing.
LoadResult open_failure(int data_err, int index_err) {
    if (data_err == ENOENT || index_err == ENOENT) return refusal(LoadStatus::open_failed);
    if (data_err) return refusal(LoadStatus::open_refused, {data_err, kDataFileName});
    return refusal(LoadStatus::open_refused, {index_err, kIndexFileName});
}

// The two descriptors a read-only reader keeps open until it has checked that
// the names still lead to them: while open, their inodes cannot be reused.
struct HeldPair {
    FileDescriptor data, index;
};

// What the open descriptors are: two regular files, and two different ones
// (an index linked to the data file would be written over it).
LoadResult check_opened(const HeldPair& h) {
    struct stat data, index;
    if (::fstat(h.data.get(), &data) != 0)
        return refusal(LoadStatus::open_refused, {errno, kDataFileName});
    if (::fstat(h.index.get(), &index) != 0)
        return refusal(LoadStatus::open_refused, {errno, kIndexFileName});
    if (!S_ISREG(data.st_mode)) return refusal(LoadStatus::not_regular, {0, kDataFileName});
    if (!S_ISREG(index.st_mode)) return refusal(LoadStatus::not_regular, {0, kIndexFileName});
    if (data.st_dev == index.st_dev && data.st_ino == index.st_ino)
        return refusal(LoadStatus::one_file);
    return {};
}

// Both opens are attempted before either is tested. Opening never waits (a
// FIFO put in place after the check above is caught by the second check).
LoadResult open_pair(const std::string& data_path, const std::string& index_path, int flags,
                     HeldPair& h) {
    if (const char* name = not_regular(data_path, index_path))
        return refusal(LoadStatus::not_regular, {0, name});
    flags |= O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    h.data = FileDescriptor(::open(data_path.c_str(), flags));
    const int data_err = h.data.valid() ? 0 : errno;
    h.index = FileDescriptor(::open(index_path.c_str(), flags));
    const int index_err = h.index.valid() ? 0 : errno;
    if (data_err || index_err) return open_failure(data_err, index_err);
    return check_opened(h);
}

LoadResult read_index(int fd, std::array<std::uint8_t, kIndexSize>& raw) {
    const long got = read_full(fd, raw.data(), raw.size());
    if (got < 0) return read_failure(errno, kIndexFileName);
    if (static_cast<std::size_t>(got) < raw.size()) return short_read(kIndexFileName);
    return {};
}

// The records in one read where the system allows it, rather than a call each; a file
// cut short names the record it ends in.
LoadResult read_records(int fd, int count, EventTable& table) {
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(count) * kRecordSize);
    const long got = read_full(fd, bytes.data(), bytes.size());
    if (got < 0) return read_failure(errno, record_location(1));
    if (static_cast<std::size_t>(got) < bytes.size())
        return short_read(record_location(static_cast<int>(got / kRecordSize) + 1));
    for (int i = 1; i <= count; ++i) {
        const std::size_t from = static_cast<std::size_t>(i - 1) * kRecordSize;
        table[i] =
            decode_record(std::span<const std::uint8_t, kRecordSize>(&bytes[from], kRecordSize));
    }
    return {};
}

// Closes what a reader does not keep: a failed close is a failed read.
LoadResult close_pair(HeldPair& h) {
    if (const int err = h.index.close()) return read_failure(err, kIndexFileName);
    if (const int err = h.data.close()) return read_failure(err, kDataFileName);
    return {};
}

LoadResult read_pair(const std::string& data_path, const std::string& index_path, int flags,
                     EventTable& table, Settings& settings, HeldPair* held = nullptr) {
    HeldPair h;
    LoadResult r = open_pair(data_path, index_path, flags, h);
    std::array<std::uint8_t, kIndexSize> raw{};
    if (r.status == LoadStatus::loaded) r = read_index(h.index.get(), raw);
    if (r.status != LoadStatus::loaded) return r;
    const std::int16_t count = get_int16(&raw[0]);
    if (count < 0 || count > MAX_EVENTS) return refusal(LoadStatus::bad_count, {}, count);
    r = read_records(h.data.get(), count, table);
    if (r.status == LoadStatus::loaded) r = held ? LoadResult{} : close_pair(h);
    if (r.status != LoadStatus::loaded) return r;
    if (held) *held = std::move(h);
    table.event_count = count;
    settings.days_ahead = get_int16(&raw[2]);
    settings.days_overdue = get_int16(&raw[4]);
    settings.saver_seconds = get_int16(&raw[6]);
    return r;
}

// Opened for reading alone, a file the user may not write can still be shown.
bool write_refused(const LoadResult& r) {
    const int err = r.failure.error;
    return r.status == LoadStatus::open_refused && (err == EACCES || err == EPERM || err == EROFS);
}

struct FileId {
    dev_t dev = 0;
    ino_t ino = 0;  // 0: no such file
    bool operator==(const FileId&) const = default;
};

FileId id_of(const std::string& path) {
    struct stat st;
    if (::lstat(path.c_str(), &st) != 0) return {};
    return {st.st_dev, st.st_ino};
}

FileId id_of(const FileDescriptor& fd) {
    struct stat st;
    if (!fd.valid() || ::fstat(fd.get(), &st) != 0) return {};
    return {st.st_dev, st.st_ino};
}

// Every name a save renames or removes. Two equal views taken around a read,
// with the files read still open, mean no rename happened in between.
struct FolderView {
    FileId data, index, record, data_copy, index_copy;
    bool operator==(const FolderView&) const = default;
};

FolderView view_of(const PairPaths& p) {
    return {id_of(p.data), id_of(p.index), id_of(p.record), id_of(p.data_copy),
            id_of(p.index_copy)};
}

// A save takes some milliseconds; a reader waits for it this long at most
// before it reports what it sees.
constexpr int kReadAttempts = 500;
constexpr useconds_t kReadRetryPause = 2000;

}  // namespace

LoadResult read_files(const std::string& folder, EventTable& table, Settings& settings) {
    const PairPaths p(folder);
    const RecoveryResult recovery = recover_pair(p);
    LoadResult r = refusal(LoadStatus::undecided);
    if (recovery.outcome != Recovery::undecided) {
        // A record kept by the recovery still says which index belongs with the data file.
        const std::string index = index_path_of(p, examine_pair(p));
        r = read_pair(p.data, index, O_RDWR, table, settings);
        if (write_refused(r)) {
            r = read_pair(p.data, index, O_RDONLY, table, settings);
            r.read_only = r.status == LoadStatus::loaded;
        }
    }
    r.recovery = recovery;
    return r;
}

LoadResult read_files_read_only(const std::string& folder, EventTable& table, Settings& settings) {
    const PairPaths p(folder);
    LoadResult r;
    for (int attempt = 1;; ++attempt) {
        const FolderView before = view_of(p);
        const PairState state = examine_pair(p);
        const std::string index = index_path_of(p, state);
        HeldPair held;
        if (state.undecided()) {
            r = refusal(LoadStatus::undecided);
            r.recovery = {Recovery::undecided, false, state.error, state.file};
        } else {
            r = read_pair(p.data, index, O_RDONLY, table, settings, &held);
        }
        // A save that renamed a file while we read leaves a pair that may not
        // belong together, or a name that was gone when we opened it: read again.
        const bool whole = view_of(p) == before &&
                           (held.data.valid() ? id_of(held.data) == before.data : true) &&
                           (held.index.valid() ? id_of(held.index) == id_of(index) : true);
        if (whole || attempt == kReadAttempts) return r;
        // Slots the failed attempt filled go back to empty, as start-up made them.
        for (int i = 1; i <= MAX_EVENTS; ++i) empty_record(table[i], i);
        table.event_count = 0;
        ::usleep(kReadRetryPause);
    }
}

void renew_table(EventTable& table, Settings& settings) {
    for (int i = 1; i <= MAX_EVENTS; ++i) empty_record(table[i], i);
    table.event_count = 0;
    settings.days_ahead = 15;
    settings.days_overdue = 7;
    settings.saver_seconds = 300;
}

}  // namespace qv
