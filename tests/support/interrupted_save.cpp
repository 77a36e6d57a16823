/*
 * Rebuilds on disk what a save leaves when cut between its two replacements. The bytes of the next
 * pair come from a real save in a scratch folder, then go into a commit record by temporary name,
 * size and digest, and into the files such a save would have left.
 */
#include "support/interrupted_save.h"

#include <fstream>

#include "files/digest.h"
#include "store/commit_record.h"
#include "support/events.h"
#include "support/temp_folder.h"

namespace qv::test {
namespace {

RecordedFile recorded(const char* temp, const Bytes& bytes) {
    return {temp, {bytes.size(), fnv1a(bytes)}};
}

void write_file(const std::string& path, const Bytes& bytes) {
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

}  // namespace

PairBytes pair_bytes(const std::vector<EventRecord>& events, const Settings& settings) {
    TempFolder scratch;
    write_pair(scratch.path(), events, settings);
    return {scratch.read("quovarin.don"), scratch.read("quovarin.idx")};
}

std::string commit_record_for(const PairBytes& next, bool with_data, const PairBytes* copies) {
    CommitRecord r;
    if (with_data) r.data = recorded(kDataTemp, next.data);
    r.index = recorded(kIndexTemp, next.index);
    if (copies) {
        r.data_copy = recorded(kDataCopyTemp, copies->data);
        r.index_copy = recorded(kIndexCopyTemp, copies->index);
    }
    return format_commit_record(r);
}

// The record names the data's temporary file, but that file is not written: its content is already
// under the final name, while the index still waits under its temporary one.
void leave_save_cut_after_data(const std::string& folder, const PairBytes& next) {
    const std::string record = commit_record_for(next, true, nullptr);
    write_file(folder + "/" + kRecord, Bytes(record.begin(), record.end()));
    write_file(folder + "/quovarin.don", next.data);
    write_file(folder + "/" + kIndexTemp, next.index);
}

}  // namespace qv::test
