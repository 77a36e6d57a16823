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
// Nothing for a text this program did not write whole (a record cut short
// is impossible, but a file put there by hand is not).
std::optional<CommitRecord> parse_commit_record(const std::string& text);

// What is found under the names a record concerns; nothing for a missing file.
struct PairOnDisk {
    std::optional<FileVersion> data, index, data_copy, index_copy;
    std::optional<FileVersion> index_temp, index_copy_temp;
};

// The index file that belongs with the data file on disk.
enum class IndexSource {
    index,            // the one in place
    index_temp,       // the save's new index, not yet renamed: the data file is the new one
    index_copy_temp,  // the old index: the "~" copies were moved back while cut between
                      // their renames, so the data file is the old one and the index is older
};

struct RecoveryPlan {
    bool committed = false;  // the pair on disk is the new one, once the index is in place
    IndexSource index = IndexSource::index;
    bool finish_copies = false;  // rename the index copy's temporary to "quovarin.idx~"
};

// The save's renames run: data copy, index copy, data, index. The new pair is
// committed once its data file is in place (its index file when the data file
// kept its bytes); before that, every leftover is dropped.
RecoveryPlan plan_recovery(const CommitRecord& record, const PairOnDisk& disk);

}  // namespace qv
