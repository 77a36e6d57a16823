/*
 * Writes and reads the text of a commit record, and decides from it what an interrupted save still
 * needs. The text is a header, one line per file with its key, temporary name, size and digest,
 * and a closing "end". Parsing refuses anything incomplete or unexpected. plan_recovery touches no
 * files: it compares recorded versions with those found and returns the steps for its caller to
 * carry out.
 */
#include "store/commit_record.h"

#include <charconv>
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
    // The whole word must be consumed, so "12x" is refused, as is a value too large for the type.
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v, base);
    return !s.empty() && ec == std::errc() && end == s.data() + s.size();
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
    bool index = false, end = false;
    while (!end && std::getline(in, l)) {
        std::vector<std::string> words;
        std::istringstream w(l);
        for (std::string word; w >> word;) words.push_back(word);
        if (words.size() == 1 && words[0] == "end") {
            end = true;
            continue;
        }
        if (words.empty()) return std::nullopt;
        auto f = parse_file(words);
        if (!f) return std::nullopt;
        // A key already seen fails its test and ends in the final else, so duplicates and unknown
        // keys reject the record; the order of the lines is free.
        if (words[0] == "data" && !r.data) {
            r.data = std::move(f);
        } else if (words[0] == "index" && !index) {
            r.index = std::move(*f);
            index = true;
        } else if (words[0] == "data~" && !r.data_copy) {
            r.data_copy = std::move(f);
        } else if (words[0] == "index~" && !r.index_copy) {
            r.index_copy = std::move(f);
        } else {
            return std::nullopt;
        }
    }
    // Text after "end" is refused too, along with a missing index line or only one of the two
    // copies.
    if (!end || !index || in.peek() != std::char_traits<char>::eof() ||
        r.data_copy.has_value() != r.index_copy.has_value())
        return std::nullopt;
    return r;
}

RecoveryPlan plan_recovery(const CommitRecord& r, const PairOnDisk& disk) {
    RecoveryPlan plan;
    // A missing file is an empty optional and equals no version, so it never counts as committed.
    plan.committed = r.data ? disk.data == r.data->version : disk.index == r.index.version;
    const bool copies = r.data_copy && r.index_copy;
    const bool copy_temp_whole = copies && disk.index_copy_temp == r.index_copy->version;
    if (plan.committed) {
        // The save was cut between the data and index renames: the new data file is in place and
        // its index still waits under the temporary name.
        if (disk.index != r.index.version && disk.index_temp == r.index.version)
            plan.index = IndexSource::index_temp;
    } else if (copy_temp_whole && disk.data == r.data_copy->version &&
               disk.index != r.index_copy->version) {
        plan.index = IndexSource::index_copy_temp;
    }
    // This is a save cut between its two copy renames: "data~" is in place, "index~" is not. When
    // the same temporary has to become the index itself, it cannot serve here as well.
    plan.finish_copies = copy_temp_whole && plan.index != IndexSource::index_copy_temp &&
                         disk.data_copy == r.data_copy->version &&
                         disk.index_copy != r.index_copy->version;
    return plan;
}

}  // namespace qv
