#include "store/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <vector>

#include "store/little_endian.h"
#include "store/pair_paths.h"
#include "store/posix_file.h"

namespace qv {
namespace {

constexpr int kShortRead = 100;
constexpr int kShortWrite = 101;
constexpr std::size_t kIndexSize = 8;
constexpr std::size_t kDataSize = std::size_t{MAX_EVENTS} * kRecordSize;

// A save writes both files under temporary names (see PairPaths), then
// renames the data file and after it the index file. The data file always holds 1000 records, and
// the index file is complete before the first rename, so an index temporary found alone means the
// data file was already replaced: the save is finished by renaming it. Found together, the
// temporaries are the remains of a save that had not begun to rename, and are dropped.
bool exists(const std::string& path, struct stat* st = nullptr) {
    struct stat local;
    return ::lstat(path.c_str(), st ? st : &local) == 0;
}

void finish_interrupted_save(const PairPaths& p) {
    struct stat st;
    const bool index_temp = exists(p.index_temp, &st);
    const bool index_temp_whole = index_temp && S_ISREG(st.st_mode) && st.st_size == kIndexSize;
    const bool data_temp = exists(p.data_temp);
    if (index_temp_whole && !data_temp) {
        if (::rename(p.index_temp.c_str(), p.index.c_str()) == 0) sync_folder(p.index_dir);
        return;
    }
    if (index_temp) ::unlink(p.index_temp.c_str());
    if (data_temp) ::unlink(p.data_temp.c_str());
}

std::string record_location(int record) {
    return std::string(kDataFileName) + ", enregistrement " + std::to_string(record);
}

LoadResult read_failure(int code, std::string location) {
    return {LoadStatus::io_error, {code, std::move(location)}, 0};
}

// A write refused for want of room is a write cut short; other errors keep their code.
int write_failure_code(int err) {
    return (err == ENOSPC || err == EFBIG || err == EDQUOT) ? kShortWrite : err;
}

SaveResult write_failure(int err, const char* location) {
    return {SaveStatus::io_error, {write_failure_code(err), location}};
}

// An existing file that may not be written is not replaced behind the user's
// back by the rename: it counts as a file that cannot be created.
bool may_replace(const std::string& path) {
    return ::access(path.c_str(), W_OK) == 0 || errno == ENOENT;
}

// The new file keeps the permissions of the one it replaces.
int create_temp(const std::string& temp, const std::string& target) {
    const int fd = ::open(temp.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
    struct stat st;
    if (fd >= 0 && ::stat(target.c_str(), &st) == 0) ::fchmod(fd, st.st_mode & 0777);
    return fd;
}

// Removes the temporaries a failed save made, the index one first (see above).
class TempFiles {
  public:
    explicit TempFiles(const PairPaths& p) : p_(p) {}
    ~TempFiles() {
        if (index_) ::unlink(p_.index_temp.c_str());
        if (data_) ::unlink(p_.data_temp.c_str());
    }
    void set_data(bool made) { data_ = made; }
    void set_index(bool made) { index_ = made; }

  private:
    const PairPaths& p_;
    bool data_ = false, index_ = false;
};

// Writes, flushes and closes; 0 or an errno.
int write_out(FileDescriptor& fd, const std::uint8_t* bytes, std::size_t size) {
    if (const int err = write_full(fd.get(), bytes, size)) return err;
    if (::fsync(fd.get()) != 0) return errno;
    return fd.close();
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
    FileDescriptor index(::open(index_path.c_str(), flags));
    if (!data.valid() || !index.valid()) return {LoadStatus::open_failed, {}, 0};
    if (!is_regular(data.get())) return {LoadStatus::not_regular, {0, kDataFileName}, 0};
    if (!is_regular(index.get())) return {LoadStatus::not_regular, {0, kIndexFileName}, 0};

    std::array<std::uint8_t, kIndexSize> raw{};
    const long got = read_full(index.get(), raw.data(), raw.size());
    if (got < 0) return read_failure(errno, kIndexFileName);
    if (static_cast<std::size_t>(got) < raw.size()) return read_failure(kShortRead, kIndexFileName);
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
        if (n < kRecordSize) return read_failure(kShortRead, record_location(i));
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

}  // namespace

LoadResult read_files(const std::string& folder, EventTable& table, Settings& settings) {
    const PairPaths p(folder);
    finish_interrupted_save(p);
    return read_pair(p.data, p.index, O_RDWR, table, settings);
}

namespace {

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

// What a save changes, name by name. Two equal views taken around a read,
// with the files read still open, mean no rename happened in between.
struct FolderView {
    FileId data, index, index_temp;
    bool data_temp = false;
    bool index_temp_whole = false;
    bool operator==(const FolderView&) const = default;
};

FolderView view_of(const PairPaths& p) {
    FolderView v;
    v.data = id_of(p.data);
    v.index = id_of(p.index);
    struct stat st;
    if (exists(p.index_temp, &st)) {
        v.index_temp = {st.st_dev, st.st_ino};
        v.index_temp_whole = S_ISREG(st.st_mode) && st.st_size == kIndexSize;
    }
    v.data_temp = exists(p.data_temp);
    return v;
}

// A save takes some milliseconds; a reader waits for it this long at most
// before it reports what it sees.
constexpr int kReadAttempts = 500;
constexpr useconds_t kReadRetryPause = 2000;

}  // namespace

LoadResult read_files_read_only(const std::string& folder, EventTable& table, Settings& settings) {
    const PairPaths p(folder);
    LoadResult r;
    for (int attempt = 1;; ++attempt) {
        const FolderView before = view_of(p);
        // A whole index temporary found alone already belongs to the data file in
        // place (see above): read it instead of the old index, without renaming.
        const bool use_index_temp = before.index_temp_whole && !before.data_temp;
        HeldPair held;
        r = read_pair(p.data, use_index_temp ? p.index_temp : p.index, O_RDONLY, table, settings,
                      &held);
        // A save that renamed a file while we read leaves a pair that may not
        // belong together, or a name that was gone when we opened it: read again.
        const bool whole =
            view_of(p) == before && (held.data.valid() ? id_of(held.data) == before.data : true) &&
            (held.index.valid()
                 ? id_of(held.index) == (use_index_temp ? before.index_temp : before.index)
                 : true);
        if (whole || attempt == kReadAttempts) return r;
        // Slots the failed attempt filled go back to empty, as start-up made them.
        for (int i = 1; i <= MAX_EVENTS; ++i) empty_record(table[i], i);
        table.event_count = 0;
        ::usleep(kReadRetryPause);
    }
}

SaveResult write_files(const std::string& folder, const EventTable& table,
                       const Settings& settings) {
    const PairPaths p(folder);
    finish_interrupted_save(p);

    // Both files are tried before the single test. The index temporary is made
    // only beside a data temporary, which keeps the recovery above sound.
    TempFiles temps(p);
    IoFailure refused;  // the first refusal, with the system's reason
    auto refuse = [&refused](const char* name) {
        if (refused.location.empty()) refused = {errno, name};
    };
    if (!may_replace(p.data)) refuse(kDataFileName);
    if (!may_replace(p.index)) refuse(kIndexFileName);
    FileDescriptor data(refused.location.empty() ? create_temp(p.data_temp, p.data) : -1);
    if (!data.valid()) refuse(kDataFileName);
    temps.set_data(data.valid());
    FileDescriptor index(data.valid() ? create_temp(p.index_temp, p.index) : -1);
    if (data.valid() && !index.valid()) refuse(kIndexFileName);
    temps.set_index(index.valid());
    if (!refused.location.empty()) return {SaveStatus::create_failed, refused};

    std::array<std::uint8_t, kIndexSize> raw{};
    put_int16(&raw[0], table.event_count);
    put_int16(&raw[2], settings.days_ahead);
    put_int16(&raw[4], settings.days_overdue);
    put_int16(&raw[6], settings.saver_seconds);
    if (const int err = write_out(index, raw.data(), raw.size()))
        return write_failure(err, kIndexFileName);

    std::vector<std::uint8_t> records(kDataSize);
    for (int i = 1; i <= MAX_EVENTS; ++i) {
        encode_record(table[i],
                      std::span<std::uint8_t, kRecordSize>(
                          records.data() + std::size_t(i - 1) * kRecordSize, kRecordSize));
    }
    if (const int err = write_out(data, records.data(), records.size()))
        return write_failure(err, kDataFileName);

    if (::rename(p.data_temp.c_str(), p.data.c_str()) != 0)
        return write_failure(errno, kDataFileName);
    temps.set_data(false);
    // From here the index temporary completes the pair: a failure leaves it for
    // the next start to rename.
    temps.set_index(false);
    const int data_sync = sync_folder(p.data_dir);
    if (::rename(p.index_temp.c_str(), p.index.c_str()) != 0)
        return write_failure(errno, kIndexFileName);
    const int index_sync = sync_folder(p.index_dir);
    if (data_sync) return write_failure(data_sync, kDataFileName);
    if (index_sync) return write_failure(index_sync, kIndexFileName);
    return {};
}

void renew_table(EventTable& table, Settings& settings) {
    for (int i = 1; i <= MAX_EVENTS; ++i) empty_record(table[i], i);
    table.event_count = 0;
    settings.days_ahead = 15;
    settings.days_overdue = 7;
    settings.saver_seconds = 300;
}

}  // namespace qv
