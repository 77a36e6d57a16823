// Reading and writing the data file "quovarin.don" and the index file
// "quovarin.idx" of a folder. Pure file work: the callers draw the messages.
#pragma once

#include <string>

#include "store/event_record.h"
#include "store/settings.h"

namespace qv {

inline constexpr const char* kDataFileName = "quovarin.don";
inline constexpr const char* kIndexFileName = "quovarin.idx";

// A failure that ends the program with a run-time error stop: `code` is 100
// for a short read, 101 for a short write, else the system's error number.
struct IoFailure {
    int code = 0;
    std::string location;
};

enum class LoadStatus {
    loaded,
    open_failed,  // either file missing or not openable for reading and writing
    bad_count,    // event_count outside 0..MAX_EVENTS
    not_regular,  // failure.location names the file that is a FIFO, device or folder
    io_error,     // see failure
};

struct LoadResult {
    LoadStatus status = LoadStatus::loaded;
    IoFailure failure;
    int bad_count = 0;
};

// Opens both files read-write (both attempted, tested once), reads the four
// integers, then event_count records into slots 1..event_count exactly as stored.
LoadResult read_files(const std::string& folder, EventTable& table, Settings& settings);

// The same for readers that change nothing: files opened read-only, the
// remains of an interrupted save left in place (read as the next start will
// see them).
LoadResult read_files_read_only(const std::string& folder, EventTable& table, Settings& settings);

enum class SaveStatus {
    saved,
    create_failed,  // the disk-problem stop; failure holds the errno and the file
    io_error,       // see failure
};

struct SaveResult {
    SaveStatus status = SaveStatus::saved;
    IoFailure failure;
};

// Writes the index file (4 integers) and the data file (all 1000 slots in
// table order). Each file is written under a temporary name in the same folder,
// flushed and renamed over the old one, so a failure leaves the old pair whole.
SaveResult write_files(const std::string& folder, const EventTable& table,
                       const Settings& settings);

// Keeps the pair about to be replaced as "quovarin.don~" and "quovarin.idx~"
// beside the real files, each made under a temporary name and renamed, so a
// copy is always whole. A file that does not exist has no copy. Call it before
// the write_files that replaces the pair.
SaveResult keep_backup_copies(const std::string& folder);

// The table and settings of a renewal: 1000 empty records, count 0, defaults.
void renew_table(EventTable& table, Settings& settings);

}  // namespace qv
