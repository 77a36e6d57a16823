#include "store/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>

#include "files/posix_file.h"
#include "store/little_endian.h"
#include "store/pair_paths.h"

namespace qv {
namespace {

constexpr std::size_t kIndexSize = 8;

std::string record_location(int record) {
    return std::string(kDataFileName) + ", enregistrement " + std::to_string(record);
}

LoadResult read_failure(int err, std::string location) {
    return {LoadStatus::io_error, {err, std::move(location)}, 0};
}

LoadResult short_read(std::string location) {
    return {LoadStatus::io_error, {0, std::move(location), IoKind::short_read}, 0};
}

bool is_regular(int fd) {
    struct stat st;
    return ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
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
    if (data_err == ENOENT || index_err == ENOENT) return {LoadStatus::open_failed, {}, 0};
    if (data_err) return {LoadStatus::open_refused, {data_err, kDataFileName}, 0};
    return {LoadStatus::open_refused, {index_err, kIndexFileName}, 0};
}

// Both opens are attempted before either is tested. Opening never waits (a
// FIFO put in place after the check above is caught by the second check).
// The two descriptors a read-only reader keeps open until it has checked that
// the names still lead to them: while open, their inodes cannot be reused.
struct HeldPair {
    FileDescriptor data, index;
};

LoadResult read_pair(const std::string& data_path, const std::string& index_path, int flags,
                     EventTable& table, Settings& settings, HeldPair* held = nullptr) {
    if (const char* name = not_regular(data_path, index_path))
        return {LoadStatus::not_regular, {0, name}, 0};
    flags |= O_CLOEXEC | O_NONBLOCK | O_NOCTTY;
    FileDescriptor data(::open(data_path.c_str(), flags));
    const int data_err = data.valid() ? 0 : errno;
    FileDescriptor index(::open(index_path.c_str(), flags));
    const int index_err = index.valid() ? 0 : errno;
    if (data_err || index_err) return open_failure(data_err, index_err);
    if (!is_regular(data.get())) return {LoadStatus::not_regular, {0, kDataFileName}, 0};
    if (!is_regular(index.get())) return {LoadStatus::not_regular, {0, kIndexFileName}, 0};

    std::array<std::uint8_t, kIndexSize> raw{};
    const long got = read_full(index.get(), raw.data(), raw.size());
    if (got < 0) return read_failure(errno, kIndexFileName);
    if (static_cast<std::size_t>(got) < raw.size()) return short_read(kIndexFileName);
    if (held) {
        held->index = std::move(index);
    } else if (const int err = index.close()) {
        return read_failure(err, kIndexFileName);
    }

    const std::int16_t count = get_int16(&raw[0]);
    if (count < 0 || count > MAX_EVENTS) return {LoadStatus::bad_count, {}, count};

    std::array<std::uint8_t, kRecordSize> record{};
    for (int i = 1; i <= count; ++i) {
        const long n = read_full(data.get(), record.data(), record.size());
        if (n < 0) return read_failure(errno, record_location(i));
        if (n < kRecordSize) return short_read(record_location(i));
        table[i] = decode_record(record);
    }
    if (held) {
        held->data = std::move(data);
    } else if (const int err = data.close()) {
        return read_failure(err, kDataFileName);
    }

    table.event_count = count;
    settings.days_ahead = get_int16(&raw[2]);
    settings.days_overdue = get_int16(&raw[4]);
    settings.saver_seconds = get_int16(&raw[6]);
    return {};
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
    const Recovery recovery = recover_pair(p);
    // A record kept by the recovery still says which index belongs with the data file.
    const std::string index = index_path_of(p, examine_pair(p));
    LoadResult r = read_pair(p.data, index, O_RDWR, table, settings);
    if (write_refused(r)) {
        r = read_pair(p.data, index, O_RDONLY, table, settings);
        r.read_only = r.status == LoadStatus::loaded;
    }
    r.recovery = recovery;
    return r;
}

LoadResult read_files_read_only(const std::string& folder, EventTable& table, Settings& settings) {
    const PairPaths p(folder);
    LoadResult r;
    for (int attempt = 1;; ++attempt) {
        const FolderView before = view_of(p);
        const std::string index = index_path_of(p, examine_pair(p));
        HeldPair held;
        r = read_pair(p.data, index, O_RDONLY, table, settings, &held);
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
