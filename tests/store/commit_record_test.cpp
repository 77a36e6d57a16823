// The remains of a save stopped at each point of its commit, and of the "~"
// copies moved back by hand afterwards: every reader sees one whole pair, and
// the next start leaves that pair and nothing else.
#include "store/commit_record.h"

#include <gtest/gtest.h>

#include <functional>

#include "store/files.h"
#include "support/events.h"
#include "support/interrupted_save.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using test::Bytes;
using test::PairBytes;
using test::TempFolder;

// Each pair adds one event to the one before: kOlder has one, kOld two and kNew three, so a data
// file can't be taken for that of another stage.
const PairBytes kOlder = test::pair_bytes({test::event(1, 1, 2026, "Plus ancien")});
const PairBytes kOld =
    test::pair_bytes({test::event(1, 1, 2026, "Plus ancien"), test::event(2, 2, 2026, "Ancien")});
const PairBytes kNew =
    test::pair_bytes({test::event(1, 1, 2026, "Plus ancien"), test::event(2, 2, 2026, "Ancien"),
                      test::event(3, 3, 2026, "Nouveau")});
// The same events as kOld under other settings, to stand for a save that concerns the index only.
const PairBytes kOldResettled = test::pair_bytes(
    {test::event(1, 1, 2026, "Plus ancien"), test::event(2, 2, 2026, "Ancien")}, {1, 2, 60});

// What the loaded table and settings write: the pair a reader saw.
PairBytes seen_by(LoadResult (*read)(const std::string&, EventTable&, Settings&),
                  const std::string& folder) {
    // The loaded values are written out again so that they can be compared byte for byte with the
    // expected pair. A failed load gives an empty pair, which equals none of the expected ones.
    EventTable table;
    Settings settings;
    if (read(folder, table, settings).status != LoadStatus::loaded) return {};
    TempFolder scratch;
    write_files(scratch.path(), table, settings);
    return {scratch.read(kDataFileName), scratch.read(kIndexFileName)};
}

// Lays out in a folder the files a stopped save would leave. It keeps only a reference, so the
// folder must outlive it.
struct Files {
    const TempFolder& f;
    void put(const std::string& name, const Bytes& bytes) const { f.write(name, bytes); }
    void pair(const PairBytes& p) const {
        put(kDataFileName, p.data);
        put(kIndexFileName, p.index);
    }
    void copies(const PairBytes& p) const {
        put("quovarin.don~", p.data);
        put("quovarin.idx~", p.index);
    }
    // The record describes kNew as the pair being installed. Without with_data it covers the index
    // alone, and a null copies means that no "~" files were being made.
    void record(bool with_data, const PairBytes* copies) const {
        const std::string text = test::commit_record_for(kNew, with_data, copies);
        put(test::kRecord, Bytes(text.begin(), text.end()));
    }
    // The copies' temporaries hold kOld, because the pair about to be replaced is the one that
    // becomes the "~" copies.
    void all_temporaries() const {
        put(test::kDataTemp, kNew.data);
        put(test::kIndexTemp, kNew.index);
        put(test::kDataCopyTemp, kOld.data);
        put(test::kIndexCopyTemp, kOld.index);
    }
};

// The cases follow the order of a commit: the two copies are renamed, then the data file, then the
// index, and the record is removed last. The data file's rename is the turning point: before it
// the new pair is discarded, after it the save is completed.
TEST(CommitRecord, EveryStopOfASaveLeavesOneWholePair) {
    struct Case {
        const char* what;
        std::function<void(const Files&)> make;
        PairBytes loaded;
        std::optional<PairBytes> copies;  // after the start; nothing: no copies left
        Recovery recovery;
    } cases[] = {
        {"stopped before any rename",
         [](const Files& f) {
             f.pair(kOld);
             f.copies(kOlder);
             f.all_temporaries();
             f.record(true, &kOld);
         },
         kOld, kOlder, Recovery::discarded},
        {"stopped between the copies' renames",
         [](const Files& f) {
             // The "~" data file is already kOld but its index is still kOlder. The start finishes
             // this rename even though it discards the new pair, or the copies would stay
             // mismatched.
             f.pair(kOld);
             f.put("quovarin.don~", kOld.data);
             f.put("quovarin.idx~", kOlder.index);
             f.put(test::kDataTemp, kNew.data);
             f.put(test::kIndexTemp, kNew.index);
             f.put(test::kIndexCopyTemp, kOld.index);
             f.record(true, &kOld);
         },
         kOld, kOld, Recovery::discarded},
        {"the same, then the copies moved back by hand",
         [](const Files& f) {
             // Moving the half-renamed copies back leaves kOld's data with kOlder's index. The
             // index that fits is still in the copy's temporary, and the reader has to find it
             // there.
             f.put(kDataFileName, kOld.data);
             f.put(kIndexFileName, kOlder.index);
             f.put(test::kDataTemp, kNew.data);
             f.put(test::kIndexTemp, kNew.index);
             f.put(test::kIndexCopyTemp, kOld.index);
             f.record(true, &kOld);
         },
         kOld, std::nullopt, Recovery::discarded},
        {"stopped after the copies, before the data file",
         [](const Files& f) {
             f.pair(kOld);
             f.copies(kOld);
             f.put(test::kDataTemp, kNew.data);
             f.put(test::kIndexTemp, kNew.index);
             f.record(true, &kOld);
         },
         kOld, kOld, Recovery::discarded},
        {"stopped between the data file and the index",
         [](const Files& f) {
             // The new data file has the old index beside it; the new index waits in its
             // temporary, so the pair can be completed as kNew.
             f.put(kDataFileName, kNew.data);
             f.put(kIndexFileName, kOld.index);
             f.copies(kOld);
             f.put(test::kIndexTemp, kNew.index);
             f.record(true, &kOld);
         },
         kNew, kOld, Recovery::completed},
        {"the same, then the copies moved back by hand",
         [](const Files& f) {
             // Here the data file is kOld again, so the waiting index must not be installed: it
             // would describe three events beside a file of two.
             f.pair(kOld);
             f.put(test::kIndexTemp, kNew.index);
             f.record(true, &kOld);
         },
         kOld, std::nullopt, Recovery::discarded},
        {"stopped before removing its record",
         [](const Files& f) {
             // Nothing is left to rename, yet the outcome still counts as completed, because the
             // record was there.
             f.pair(kNew);
             f.copies(kOld);
             f.record(true, &kOld);
         },
         kNew, kOld, Recovery::completed},
        {"a change of settings stopped before its index",
         [](const Files& f) {
             // The index in place is not the one the record announces, so the change had not taken
             // effect and the current settings stay.
             f.pair(kOldResettled);
             f.put(test::kIndexTemp, kNew.index);
             f.record(false, nullptr);
         },
         kOldResettled, std::nullopt, Recovery::discarded},
        {"a record this program did not write",
         [](const Files& f) {
             // A record that can't be parsed gives no ground for using the temporaries, so they
             // are removed with it.
             f.pair(kOld);
             f.put(test::kIndexTemp, kNew.index);
             f.put(test::kRecord, Bytes{'n', 'o', 'n', '\n'});
         },
         kOld, std::nullopt, Recovery::discarded},
        {"temporaries without a record",
         [](const Files& f) {
             f.pair(kOld);
             f.put(test::kDataTemp, kNew.data);
             f.put(test::kIndexTemp, kNew.index);
         },
         kOld, std::nullopt, Recovery::discarded},
        {"nothing left over", [](const Files& f) { f.pair(kOld); }, kOld, std::nullopt,
         Recovery::none},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        c.make(Files{folder});
        const std::vector<std::string> before = folder.names();
        // The read-only reader must come first, since read_files below repairs the folder and
        // would leave it nothing to cope with.
        EXPECT_EQ(seen_by(read_files_read_only, folder.path()), c.loaded) << c.what;
        EXPECT_EQ(folder.names(), before) << c.what << ": a reader changed nothing";

        EventTable table;
        Settings settings;
        const LoadResult r = read_files(folder.path(), table, settings);
        EXPECT_EQ(r.recovery, c.recovery) << c.what;
        // The files themselves are compared, because the start must repair the folder and not just
        // load the right table.
        EXPECT_EQ((PairBytes{folder.read(kDataFileName), folder.read(kIndexFileName)}), c.loaded)
            << c.what;
        std::vector<std::string> left = {kDataFileName, kIndexFileName};
        if (c.copies) {
            left = {kDataFileName, "quovarin.don~", kIndexFileName, "quovarin.idx~"};
            EXPECT_EQ((PairBytes{folder.read("quovarin.don~"), folder.read("quovarin.idx~")}),
                      *c.copies)
                << c.what;
        }
        // The whole listing is compared, so a forgotten temporary or record fails the case as
        // well.
        EXPECT_EQ(folder.names(), left) << c.what;
    }
}

TEST(CommitRecord, ReadsBackWhatItWritesAndNothingElse) {
    CommitRecord r;
    r.data = RecordedFile{".quovarin.don.x1Y2z3.tmp", {279000, 0x0123456789abcdefull}};
    r.index = {".quovarin.idx.x1Y2z3.tmp", {8, 42}};
    r.data_copy = RecordedFile{".quovarin.don~.aaaaaa.tmp", {279000, 7}};
    r.index_copy = RecordedFile{".quovarin.idx~.aaaaaa.tmp", {8, 9}};
    const std::string text = format_commit_record(r);
    const auto back = parse_commit_record(text);
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(back->data->temp, r.data->temp);
    EXPECT_EQ(back->data->version, r.data->version);
    EXPECT_EQ(back->index_copy->version, r.index_copy->version);

    // Dropping the last four characters leaves an unfinished record, as a partial write would.
    const std::string cut = text.substr(0, text.size() - 4);
    std::string escaping = text;
    escaping.replace(escaping.find(".quovarin.idx.x1"), 2, "..");
    // With a slash in its name, the temporary could lie outside the folder, so such a record must
    // be refused.
    std::string elsewhere = text;
    elsewhere.replace(elsewhere.find(".quovarin.idx.x1"), 1, "/");
    for (const std::string& bad : {cut, escaping.replace(escaping.find(".."), 2, "/."), elsewhere,
                                   text + "data x 1 0000000000000000\n", std::string()})
        EXPECT_FALSE(parse_commit_record(bad).has_value()) << bad;
}

}  // namespace
}  // namespace qv
