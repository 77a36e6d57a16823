// FNV-1a, 64 bits: the export's UIDs and the sync state's fingerprints are
// made of it, so its values never change.
#pragma once

#include <cstdint>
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

}  // namespace qv
