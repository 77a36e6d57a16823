// The files a save leaves when it is stopped between its renames, made by
// hand so that a test can start from any of them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "store/event_record.h"
#include "store/settings.h"

namespace qv::test {

using Bytes = std::vector<std::uint8_t>;

struct PairBytes {
    Bytes data, index;
    bool operator==(const PairBytes&) const = default;
};

// The bytes a save writes for these events, slots 1..n.
PairBytes pair_bytes(const std::vector<EventRecord>& events, const Settings& settings = {});

// A commit record for `next` (its data part left out when `with_data` is
// false), with the copies of `copies` when given; names the temporaries below.
std::string commit_record_for(const PairBytes& next, bool with_data, const PairBytes* copies);

inline constexpr const char* kDataTemp = ".quovarin.don.AAAAAA.tmp";
inline constexpr const char* kIndexTemp = ".quovarin.idx.AAAAAA.tmp";
inline constexpr const char* kDataCopyTemp = ".quovarin.don~.AAAAAA.tmp";
inline constexpr const char* kIndexCopyTemp = ".quovarin.idx~.AAAAAA.tmp";
inline constexpr const char* kRecord = ".quovarin.don.commit";

// A save of `next` over the pair in `folder` stopped after renaming its data
// file: the new data file, the old index, and the new one still waiting.
void leave_save_cut_after_data(const std::string& folder, const PairBytes& next);

}  // namespace qv::test
