// What both fuzzers use: a folder for their files and a table comparison.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "store/event_record.h"

namespace qv::fuzz {

// A fresh folder, removed when the fuzzer ends; on tmpfs where there is one,
// since the saves flush to disk on every run.
inline const std::string& folder() {
    struct Folder {
        Folder() {
            const char* base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp";
            path = std::string(base) + "/qv-fuzz-XXXXXX";
            if (!::mkdtemp(path.data())) std::abort();
        }
        ~Folder() { std::filesystem::remove_all(path); }
        std::string path;
    };
    static const Folder f;
    return f.path;
}

inline bool same(const EventTable& a, const EventTable& b) {
    if (a.event_count != b.event_count) return false;
    for (int i = 1; i <= MAX_EVENTS; ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

}  // namespace qv::fuzz
