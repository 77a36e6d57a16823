// Loader fuzzer: any bytes as the two files. The first byte is the length of
// the index file, the bytes after it form the index file and then the data
// file. Whatever they hold, loading must not fail unsafely, and a pair that
// loads must save and load again to the same table.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz_folder.h"
#include "store/files.h"

namespace {

using qv::fuzz::folder;

void write_file(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen((folder() + "/" + name).c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

bool same(const qv::EventTable& a, const qv::EventTable& b) {
    if (a.event_count != b.event_count) return false;
    for (int i = 1; i <= qv::MAX_EVENTS; ++i)
        if (!(a[i] == b[i])) return false;
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::size_t index_size = std::min<std::size_t>(data[0], size - 1);
    write_file(qv::kIndexFileName, data + 1, index_size);
    write_file(qv::kDataFileName, data + 1 + index_size, size - 1 - index_size);

    qv::EventTable table;
    qv::Settings settings;
    const qv::LoadResult loaded = qv::read_files(folder(), table, settings);
    if (loaded.status != qv::LoadStatus::loaded) return 0;
    if (table.event_count < 0 || table.event_count > qv::MAX_EVENTS) std::abort();

    if (qv::write_files(folder(), table, settings).status != qv::SaveStatus::saved) std::abort();
    qv::EventTable again;
    qv::Settings again_settings;
    if (qv::read_files(folder(), again, again_settings).status != qv::LoadStatus::loaded)
        std::abort();
    if (!same(table, again) || !(settings == again_settings)) std::abort();
    return 0;
}
