#include "store/commit_record.h"

#include <charconv>
#include <cstdio>
#include <sstream>
#include <vector>

namespace qv {
namespace {

constexpr const char* kHeader = "quovarines commit 1";

std::string line(const char* key, const RecordedFile& f) {
    // Sixteen hexadecimal digits and the terminating null; a digest of 255 is written as
    // 00000000000000ff. The temporary's name must hold no white space, since the parser splits
    // lines on it.
    char digest[17];
    std::snprintf(digest, sizeof digest, "%016llx",
                  static_cast<unsigned long long>(f.version.digest));
    return std::string(key) + " " + f.temp + " " + std::to_string(f.version.size) + " " + digest +
           "\n";
}

template <typename T>
bool number(const std::string& s, T& v, int base) {
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    return ec == std::errc() && end == s.data() + s.size();
}

// A temporary's name only: a record may not lead a rename out of its folder.
bool plain_name(const std::string& name) {
    return name.size() > 1 && name[0] == '.' && name.find('/') == std::string::npos && name != "..";
}

// The key in words[0] is left for parse_commit_record to check.
std::optional<RecordedFile> parse_file(const std::vector<std::string>& words) {
    RecordedFile f;
    if (words.size() != 4 || !plain_name(words[1]) || !number(words[2], f.version.size, 10) ||
        words[3].size() != 16 || !number(words[3], f.version.digest, 16))
        return std::nullopt;
    f.temp = words[1];
    return f;
}

// One "key temporary size digest" line into the part of the record its key names.
bool take_line(const std::string& l, CommitRecord& r, bool& index) {
    std::vector<std::string> words;
    std::istringstream w(l);
    for (std::string word; w >> word;) words.push_back(word);
    auto f = parse_file(words);
    if (!f) return false;
    if (words[0] == "index") {
        r.index = std::move(*f);
        index = true;
    } else if (words[0] == "data") {
        r.data = std::move(f);
    } else if (words[0] == "data~") {
        r.data_copy = std::move(f);
    } else if (words[0] == "index~") {
        r.index_copy = std::move(f);
    } else {
        return false;
    }
    return true;
}

}  // namespace

std::string format_commit_record(const CommitRecord& r) {
    std::string out = std::string(kHeader) + "\n";
    if (r.data) out += line("data", *r.data);
    out += line("index", r.index);
    // A lone copy is not written, as the parser would reject the record.
    if (r.data_copy && r.index_copy)
        out += line("data~", *r.data_copy) + line("index~", *r.index_copy);
    return out + "end\n";
}

std::optional<CommitRecord> parse_commit_record(const std::string& text) {
    std::istringstream in(text);
    std::string l;
    if (!std::getline(in, l) || l != kHeader) return std::nullopt;
    CommitRecord r;
    bool index = false;
    while (std::getline(in, l) && l != "end") {
        if (!take_line(l, r, index)) return std::nullopt;
    }
    // Only what format_commit_record writes, byte for byte: a line twice or
    // missing, another order, CR line ends or anything after "end" are no
    // record of a save.
    if (!index || format_commit_record(r) != text) return std::nullopt;
    return r;
}

namespace {

// Which index belongs with the data file of a save that had not committed.
IndexSource index_of_dropped(const CommitRecord& r, const PairOnDisk& disk) {
    const bool copy_temp_whole = r.index_copy && disk.index_copy_temp.is(r.index_copy->version);
    if (copy_temp_whole && disk.data.is(r.data_copy->version) &&
        !disk.index.is(r.index_copy->version))
        return IndexSource::index_copy_temp;
    return IndexSource::index;
}

// The save stopped between the renames of its "~" copies: the data copy is new, the index copy not
// yet.
bool copies_cut_between(const CommitRecord& r, const PairOnDisk& disk) {
    // A record holds both copies or neither.
    return r.index_copy && disk.index_copy_temp.is(r.index_copy->version) &&
           disk.data_copy.is(r.data_copy->version) && !disk.index_copy.is(r.index_copy->version);
}

}  // namespace

RecoveryPlan plan_recovery(const CommitRecord& r, const PairOnDisk& disk) {
    RecoveryPlan plan;
    // The rename that commits, and where its file is before and after it.
    const FileVersion& commit = r.data ? r.data->version : r.index.version;
    const FoundFile& placed = r.data ? disk.data : disk.index;
    const FoundFile& waiting = r.data ? disk.data_temp : disk.index_temp;
    if (placed.is(commit)) {
        if (disk.index.is(r.index.version)) {
            plan.verdict = Verdict::finish;
        } else if (disk.index_temp.is(r.index.version)) {
            plan.verdict = Verdict::finish;
            plan.index = IndexSource::index_temp;
        }
        return plan;  // a committed data file without its index is left for the user
    }
    // Not committed while the file of that rename still waits, or once the
    // "~" copies the record names were moved back in place by hand.
    const bool restored =
        r.data_copy && disk.data.is(r.data_copy->version) && disk.index.is(r.index_copy->version);
    if (!waiting.is(commit) && !restored) return plan;
    plan.verdict = Verdict::drop;
    plan.index = index_of_dropped(r, disk);
    plan.finish_copies = plan.index == IndexSource::index && copies_cut_between(r, disk);
    return plan;
}

}  // namespace qv
