/*
 * Exercises saving and loading of the data and index files by comparing raw bytes on disk with
 * tables in memory. Expected bytes come from constants and a hand-built record, so an encoder and
 * decoder that share the same mistake still fail. The index is read for an event count and three
 * settings, and that count decides how many records are taken from the data file. Failure cases
 * check the reported reason as well as what is left on disk. Tests work in temporary folders, and
 * cases that change process limits run in a child process.
 */
#include "store/files.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>

#include <cstring>

#include "store/record_printer.h"
#include "store/save_failure.h"
#include "support/child_process.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using Bytes = std::vector<std::uint8_t>;
using test::TempFolder;

// Four 16-bit values, low byte first: count 0, then settings 15, 7 and 300 (0x2C + 0x01 * 256).
const Bytes kRenewedIndex = {0x00, 0x00, 0x0F, 0x00, 0x07, 0x00, 0x2C, 0x01};

// A record written from the format table, not by our encoder.
Bytes hand_record(std::uint16_t slot, std::uint8_t day, std::uint8_t month, const char* text,
                  const char* weekday, std::initializer_list<std::uint8_t> day_number) {
    // The filler is deliberately not zero: bytes beyond a text's length keep 0x55, so a reader
    // that ignores the length byte produces a wrong string instead of passing by luck.
    Bytes b(kRecordSize, 0x55);
    b[0] = slot & 0xFF;
    b[1] = slot >> 8;
    b[2] = day;
    b[3] = 0;
    b[4] = month;
    b[5] = 0;
    b[6] = 0xCB;  // 1995
    b[7] = 0x07;
    // One length byte limits the text to 255 characters, which fill offsets 9 to 263 exactly. The
    // weekday has eight bytes, 265 to 272, before the day number starts.
    b[8] = static_cast<std::uint8_t>(std::strlen(text));
    std::memcpy(&b[9], text, std::strlen(text));
    b[264] = static_cast<std::uint8_t>(std::strlen(weekday));
    std::memcpy(&b[265], weekday, std::strlen(weekday));
    // Callers must pass exactly six bytes: 273 + 6 reaches the record's end at 279, and a longer
    // list would write past the vector.
    std::copy(day_number.begin(), day_number.end(), b.begin() + 273);
    return b;
}

Bytes concat(std::initializer_list<Bytes> parts) {
    Bytes out;
    for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
    return out;
}

EventTable sample_table() {
    EventTable t;
    // The hex escape ends at "o" because that is not a hex digit; a following letter from a to f
    // would be absorbed into it.
    t[1] = {1, 4, 11, 1995, "Anniversaire de L\x82on", "Sa", 107995};
    t[2] = {2, 1, 1, 2000, "* Nouvel an", "Sa", 109514};
    // An impossible date and a text of maximum length, both of which must survive storage
    // unchanged. The day number simply runs on: 1 April 1995 is 107778 below, and 30 days more
    // gives 107808.
    t[3] = {3, 31, 4, 1995, std::string(255, 'x'), "Lu", 107808};
    t.event_count = 3;
    return t;
}

struct Pair {
    Bytes data, index;
    bool operator==(const Pair&) const = default;
};

Pair read_pair(const TempFolder& f) {
    return {f.read(kDataFileName), f.read(kIndexFileName)};
}

TEST(Files, EmptyTableWritesThousandEmptyRecords) {
    TempFolder f;
    EventTable table;
    Settings settings;
    renew_table(table, settings);
    ASSERT_EQ(write_files(f.path(), table, settings).status, SaveStatus::saved);

    EXPECT_EQ(f.read(kIndexFileName), kRenewedIndex);
    const Bytes data = f.read(kDataFileName);
    // 1000 records of 279 bytes, written in full although the count is 0.
    ASSERT_EQ(data.size(), 279000u);
    const Bytes empty_dn = {0x9B, 0x00, 0x00, 0x20, 0xBC, 0x3E};
    for (int k = 0; k < MAX_EVENTS; ++k) {
        const std::uint8_t* r = &data[k * kRecordSize];
        // Records are numbered from 1 while file positions start at 0, so the record at byte 279
        // carries number 2.
        ASSERT_EQ(r[0] | (r[1] << 8), k + 1);
        for (int off = 2; off <= 8; ++off) ASSERT_EQ(r[off], 0) << k << " " << off;
        ASSERT_EQ(r[264], 0);
        ASSERT_EQ(Bytes(r + 273, r + 279), empty_dn);
    }
    // Also proves that a save leaves no additional file in the folder.
    EXPECT_EQ(f.names(), (std::vector<std::string>{kDataFileName, kIndexFileName}));
}

TEST(Files, IndexWithNoEventsReadsNothingEvenFromAnEmptyDataFile) {
    TempFolder f;
    f.write(kIndexFileName, kRenewedIndex);
    f.write(kDataFileName, {});
    EventTable table;
    // Starting values differ from those in the index, so the checks below pass only if loading
    // overwrites them.
    table.event_count = 9;
    Settings settings{1, 2, 3};
    ASSERT_EQ(read_files(f.path(), table, settings).status, LoadStatus::loaded);
    EXPECT_EQ(table.event_count, 0);
    EXPECT_EQ(settings, (Settings{15, 7, 300}));
    EXPECT_EQ(table[1], EventTable()[1]);
}

TEST(Files, HandMadePairLoadsOnlyCountedRecordsExactlyAsStored) {
    TempFolder f;
    // Counts 2 records although three follow; the third must stay unread. The last setting is 0x58
    // + 0x02 * 256 = 600.
    f.write(kIndexFileName, {0x02, 0x00, 0x03, 0x00, 0x04, 0x00, 0x58, 0x02});
    f.write(kDataFileName,
            concat({hand_record(7, 4, 11, "F\x88te", "Sa", {0x91, 0x00, 0x00, 0x80, 0xED, 0x52}),
                    hand_record(0, 1, 4, "Poisson", "Sa", {0x91, 0x00, 0x00, 0x00, 0x81, 0x52}),
                    hand_record(3, 9, 9, "Pas lu", "Di", {0x81, 0, 0, 0, 0, 0})}));
    EventTable table;
    Settings settings;
    ASSERT_EQ(read_files(f.path(), table, settings).status, LoadStatus::loaded);
    EXPECT_EQ(table.event_count, 2);
    EXPECT_EQ(settings, (Settings{3, 4, 600}));
    // Stored numbers 7 and 0 are kept, not replaced by the table positions 1 and 2.
    EXPECT_EQ(table[1], (EventRecord{7, 4, 11, 1995, "F\x88te", "Sa", 107995}));
    EXPECT_EQ(table[2], (EventRecord{0, 1, 4, 1995, "Poisson", "Sa", 107778}));
    EXPECT_EQ(table[3], EventTable()[3]);

    // The next save writes the whole table again.
    ASSERT_EQ(write_files(f.path(), table, settings).status, SaveStatus::saved);
    EXPECT_EQ(f.read(kDataFileName).size(), 279000u);
}

TEST(Files, SaveLoadSaveIsByteIdentical) {
    TempFolder first, second;
    const EventTable table = sample_table();
    const Settings settings{99, 0, 1800};
    ASSERT_EQ(write_files(first.path(), table, settings).status, SaveStatus::saved);

    EventTable loaded;
    Settings loaded_settings;
    ASSERT_EQ(read_files(first.path(), loaded, loaded_settings).status, LoadStatus::loaded);
    EXPECT_EQ(loaded_settings, settings);
    // Goes beyond the three counted events, since slots that were not loaded must still equal
    // default ones.
    for (int i = 1; i <= MAX_EVENTS; ++i) ASSERT_EQ(loaded[i], table[i]) << i;

    ASSERT_EQ(write_files(second.path(), loaded, loaded_settings).status, SaveStatus::saved);
    EXPECT_EQ(read_pair(first), read_pair(second));
}

TEST(Files, ShortFilesAreRunTimeErrorsWithCode100) {
    struct Case {
        const char* what;
        Bytes index;
        std::size_t data_size;
        const char* location;
    } cases[] = {
        {"index of 7 bytes", {0x00, 0x00, 0x0F, 0x00, 0x07, 0x00, 0x2C}, 279000, "quovarin.idx"},
        {"empty index", {}, 279000, "quovarin.idx"},
        {"3 records counted, 2.5 held",
         {0x03, 0x00, 0x0F, 0x00, 0x07, 0x00, 0x2C, 0x01},
         2 * 279 + 100,
         "quovarin.don, enregistrement 3"},
        {"1 record counted, none held",
         {0x01, 0x00, 0x0F, 0x00, 0x07, 0x00, 0x2C, 0x01},
         0,
         "quovarin.don, enregistrement 1"},
    };
    // Data of 2 * 279 + 100 = 658 bytes holds two whole records, so the failure is located at
    // record 3, counted from 1. Where the index is short, the data file has full size, leaving the
    // index as the only possible cause.
    for (const auto& c : cases) {
        TempFolder f;
        f.write(kIndexFileName, c.index);
        f.write(kDataFileName, Bytes(c.data_size, 0));
        const Pair before = read_pair(f);
        EventTable table;
        Settings settings;
        const LoadResult r = read_files(f.path(), table, settings);
        EXPECT_EQ(r.status, LoadStatus::io_error) << c.what;
        EXPECT_EQ(r.failure.kind, IoKind::short_read) << c.what;
        EXPECT_EQ(r.failure.location, c.location) << c.what;
        EXPECT_EQ(read_pair(f), before) << c.what;
    }
}

TEST(Files, CountOutsideTheTableIsRefusedWithFilesUntouched) {
    // The count is a signed 16-bit value, low byte first: E9 03 is 1001, one above the table's
    // capacity, and 00 80 is -32768.
    for (const auto& [lo, hi, count] : {std::tuple{0xFF, 0xFF, -1}, std::tuple{0xE9, 0x03, 1001},
                                        std::tuple{0x00, 0x80, -32768}}) {
        TempFolder f;
        f.write(kIndexFileName,
                {static_cast<std::uint8_t>(lo), static_cast<std::uint8_t>(hi), 1, 0, 2, 0, 3, 0});
        f.write(kDataFileName, Bytes(279000, 0x11));
        const Pair before = read_pair(f);
        EventTable table;
        Settings settings;
        const LoadResult r = read_files(f.path(), table, settings);
        EXPECT_EQ(r.status, LoadStatus::bad_count) << count;
        EXPECT_EQ(r.bad_count, count);
        EXPECT_EQ(table.event_count, 0);
        // The index holds settings 1, 2 and 3, yet a refused count must keep them from reaching
        // the caller.
        EXPECT_EQ(settings, Settings{});
        EXPECT_EQ(read_pair(f), before);
    }
}

TEST(Files, FilesThatCannotBeOpenedReadWrite) {
    struct Case {
        const char* what;
        bool data, index;
    } cases[] = {{"neither file", false, false},
                 {"no index file", true, false},
                 {"no data file", false, true}};
    for (const auto& c : cases) {
        TempFolder f;
        if (c.data) f.write(kDataFileName, Bytes(279000, 0));
        if (c.index) f.write(kIndexFileName, kRenewedIndex);
        EventTable table;
        Settings settings;
        EXPECT_EQ(read_files(f.path(), table, settings).status, LoadStatus::open_failed) << c.what;
    }
}

// Only a missing file makes the pair one to renew; other failing opens say why.
TEST(Files, OpensThatFailOtherwiseGiveTheirReason) {
    // One read-only file is enough to mark the whole load as read-only, while the pair still
    // loads. A descriptor limit of 0 makes any new open fail, whatever the file modes.
    struct Case {
        const char* what;
        mode_t data_mode, index_mode;
        rlim_t open_files;
        LoadStatus status;
        const char* text;  // for open_refused
        bool read_only;
    } cases[] = {
        {"read-only index", 0666, 0444, 1024, LoadStatus::loaded, "", true},
        {"read-only data", 0444, 0666, 1024, LoadStatus::loaded, "", true},
        {"unreadable data", 0000, 0666, 1024, LoadStatus::open_refused,
         "quovarin.don : lecture refusée", false},
        {"too many open files", 0666, 0666, 0, LoadStatus::open_refused,
         "quovarin.don : trop de fichiers ouverts", false},
    };
    for (const Case& c : cases) {
        TempFolder g;
        g.write(kDataFileName, Bytes(279000, 0));
        g.write(kIndexFileName, kRenewedIndex);
        ::chmod(g.file(kDataFileName).c_str(), c.data_mode);
        ::chmod(g.file(kIndexFileName).c_str(), c.index_mode);
        ::chmod(g.path().c_str(), 0777);
        const std::vector<std::string> before = g.names();
        // The lowered limit would otherwise stay with the test process and break later cases. Exit
        // codes tell failures apart: 99 for the limit itself, 1 for a wrong status or read-only
        // flag, 2 for a wrong text.
        const int status = test::run_in_child(
            [&] {
                const rlimit rl{c.open_files, c.open_files};
                if (::setrlimit(RLIMIT_NOFILE, &rl) != 0) return 99;
                EventTable t;
                Settings s;
                const LoadResult r = read_files(g.path(), t, s);
                if (r.status != c.status || r.read_only != c.read_only) return 1;
                if (r.status == LoadStatus::open_refused && open_failure_text(r) != c.text)
                    return 2;
                return 0;
            },
            true);
        EXPECT_EQ(status, 0) << c.what;
        // A failed open must not lead to files being created, renamed or removed.
        EXPECT_EQ(g.names(), before) << c.what;
    }
}

}  // namespace
}  // namespace qv
