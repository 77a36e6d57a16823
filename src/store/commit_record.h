// The record that makes the two renames of a save one commit. Written and
// flushed before the first rename, removed after the last, it names the new
// files (their temporaries, sizes and digests) and the "~" copies of the pair
// they replace. Whoever finds it afterwards (the next start, a reader) decides
// from the files on disk alone which pair is the committed one.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace qv {

// A version of a file: what a record names and what is found on disk.
struct FileVersion {
    std::uint64_t size = 0;
    std::uint64_t digest = 0;
    bool operator==(const FileVersion&) const = default;
};

struct RecordedFile {
    std::string temp;  // the temporary's name, in the folder of the file it replaces
    FileVersion version;
};

struct CommitRecord {
    // Absent when the save keeps the data file's bytes: the index rename alone is then the commit.
    std::optional<RecordedFile> data;
    RecordedFile index;
    // The pair replaced, becoming "quovarin.don~" and "quovarin.idx~": both or neither.
    std::optional<RecordedFile> data_copy, index_copy;
};

std::string format_commit_record(const CommitRecord& record);
// Nothing for a text this program did not write whole, byte for byte (a
// record cut short is impossible, but a damaged or hand-made one is not).
std::optional<CommitRecord> parse_commit_record(const std::string& text);

// What is found under one of the names a record concerns.
struct FoundFile {
    int error = 0;  // ENOENT: nothing there; another errno: it could not be read
    std::optional<FileVersion> version;  // a regular file, read whole
    bool is(const FileVersion& v) const { return version == v; }
};

struct PairOnDisk {
    FoundFile data, index, data_copy, index_copy;
    FoundFile data_temp, index_temp, index_copy_temp;
};

// What becomes of the remains of a save.
enum class Verdict {
    finish,     // the new pair is committed: its index goes in place if it is not yet
    drop,       // the save had not committed: the old pair stays, the rest goes
    undecided,  // the files are not those the record names: nothing is touched
};

// The index file that belongs with the data file on disk.
enum class IndexSource {
    index,            // the one in place
    index_temp,       // the save's new index, not yet renamed: the data file is the new one
    index_copy_temp,  // the old index: the "~" copies were moved back while cut between
                      // their renames, so the data file is the old one and the index is older
};

struct RecoveryPlan {
    Verdict verdict = Verdict::undecided;
    IndexSource index = IndexSource::index;
    bool finish_copies = false;  // rename the index copy's temporary to "quovarin.idx~"
};

// The save's renames run: data copy, index copy, data, index. The new pair is
// committed once its data file is in place (its index file when the data file
// kept its bytes); it had not committed while the file of that rename still
// waits whole under its temporary name, or when the pair in place is the one
// the copies were taken from (moved back by hand). Anything else is no state
// a save leaves, and nothing is decided on it.
RecoveryPlan plan_recovery(const CommitRecord& record, const PairOnDisk& disk);

}  // namespace qv
