// FNV-1a, 64 bits: the one digest of the program. The pair's commit record
// tells two versions of a file apart with it; the export's UIDs and the sync
// state's fingerprints are made of it, so its values never change.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace qv {

constexpr std::uint64_t fnv1a(std::string_view bytes) {
    std::uint64_t h = 14695981039346656037ull;
    for (const char c : bytes) {
        h ^= static_cast<unsigned char>(c);
        h *= 1099511628211ull;
    }
    return h;
}

inline std::uint64_t fnv1a(std::span<const std::uint8_t> bytes) {
    return fnv1a(std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace qv
