// A fresh folder for a fuzzer's files, removed when the fuzzer ends; on tmpfs
// where there is one, since the saves flush to disk on every run.
#pragma once

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace qv::fuzz {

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

}  // namespace qv::fuzz
