// A 64-bit FNV-1a digest: enough to tell two versions of a file apart (the
// pair's commit record) or to notice that a file changed (the sync state).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qv {

inline std::uint64_t fnv1a64(std::span<const std::uint8_t> bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const std::uint8_t c : bytes) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

inline std::uint64_t fnv1a64(std::string_view bytes) {
    return fnv1a64(std::span(reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
}

}  // namespace qv
