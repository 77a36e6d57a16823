// Loader fuzzer: any bytes as the two files. The first byte is the length of
// the index file, the bytes after it form the index file and then the data
// file. Whatever they hold, loading must not fail unsafely, a pair that loads
// must save and load again to the same table, and the list screen must show
// it, paged and in both modes, without undefined behaviour.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "app/load_refresh.h"
#include "console/headless_backend.h"
#include "fuzz_support.h"
#include "screens/critical_position.h"
#include "screens/event_list.h"
#include "store/files.h"

namespace {

using qv::fuzz::folder;

void write_file(const char* name, const std::uint8_t* data, std::size_t size) {
    std::FILE* f = std::fopen((folder() + "/" + name).c_str(), "wb");
    if (!f) std::abort();
    if (size && std::fwrite(data, 1, size, f) != size) std::abort();
    std::fclose(f);
}

// The start-up refresh and the list, paged and in both modes.
void show(const qv::EventTable& table, const qv::Settings& settings, bool critical) {
    qv::HeadlessBackend backend;
    qv::Console console(backend);
    qv::State st;
    st.table = table;
    st.settings = settings;
    st.critical_mode = critical;
    qv::refresh_after_load(console, st);
    for (std::uint8_t key : {qv::scan::pgdn, qv::scan::end, qv::scan::home, qv::scan::pgup}) {
        qv::draw_event_list(console, st, key);
        st.critical_mode = !st.critical_mode;
        qv::position_on_first_critical(st);
    }
    for (int i = 1; i <= st.table.event_count; ++i)
        if (qv::format_event_row(st.table[i], st.table[i].weekday).size() != 75) std::abort();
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
    if (!qv::fuzz::same(table, again) || !(settings == again_settings)) std::abort();
    show(table, settings, data[0] & 1);
    return 0;
}
