// The remains of a save stopped at each point of its commit, and of the "~"
// copies moved back by hand afterwards: every reader sees one whole pair, and
// the next start leaves that pair and nothing else.
#include "store/commit_record.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <functional>
#include <map>

#include "store/files.h"
#include "store/save_failure.h"
#include "support/child_process.h"
#include "support/events.h"
#include "support/interrupted_save.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using test::Bytes;
using test::PairBytes;
using test::TempFolder;

// Three generations of the same pair, with one, two and three events: kNew is what the interrupted
// save was writing, kOld is the pair in place before it, and kOlder is what the "~" copies held
// until then.
const PairBytes kOlder = test::pair_bytes({test::event(1, 1, 2026, "Plus ancien")});
const PairBytes kOld =
    test::pair_bytes({test::event(1, 1, 2026, "Plus ancien"), test::event(2, 2, 2026, "Ancien")});
const PairBytes kNew =
    test::pair_bytes({test::event(1, 1, 2026, "Plus ancien"), test::event(2, 2, 2026, "Ancien"),
                      test::event(3, 3, 2026, "Nouveau")});
const PairBytes kOldResettled = test::pair_bytes(
    {test::event(1, 1, 2026, "Plus ancien"), test::event(2, 2, 2026, "Ancien")}, {1, 2, 60});

// What the loaded table and settings write: the pair a reader saw.
PairBytes seen_by(LoadResult (*read)(const std::string&, EventTable&, Settings&),
                  const std::string& folder) {
    EventTable table;
    Settings settings;
    // An empty pair stands for a load that failed; none of the expected pairs is empty.
    if (read(folder, table, settings).status != LoadStatus::loaded) return {};
    // Writing the loaded values out again turns them back into bytes, which can be compared with a
    // PairBytes.
    TempFolder scratch;
    write_files(scratch.path(), table, settings);
    return {scratch.read(kDataFileName), scratch.read(kIndexFileName)};
}

// Lays out a folder as an interrupted save would leave it. It holds a reference, so the TempFolder
// must outlive it. The methods are const because they change the folder and not this object, which
// the cases receive as a const reference.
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
    // The record is always that of a save of kNew. with_data says whether the save replaces the
    // data file as well as the index; copies is what the "~" files are to become, or null when the
    // save makes none.
    void record(bool with_data, const PairBytes* copies) const {
        const std::string text = test::commit_record_for(kNew, with_data, copies);
        put(test::kRecord, Bytes(text.begin(), text.end()));
    }
    // The moment when all four temporaries are written and none is renamed: kNew for the pair,
    // kOld for the copies.
    void all_temporaries() const {
        put(test::kDataTemp, kNew.data);
        put(test::kIndexTemp, kNew.index);
        put(test::kDataCopyTemp, kOld.data);
        put(test::kIndexCopyTemp, kOld.index);
    }
};

// The cases follow the order of a save: data copy, index copy, data file, index, then removal of
// the record. The data file's rename is the turning point. Before it the start drops the new pair
// and keeps the old one; after it the start completes the save. The read-only load must come to
// the same pair without moving a file.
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
             // The data copy is already kOld's, while the index copy is still kOlder's and its new
             // content waits in a temporary. The save of kNew is discarded, yet the copies are
             // finished, or the "~" files would be left as two halves of different pairs.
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
             // The half-renamed copies are now the pair itself: kOld's data beside kOlder's index.
             // The index that belongs to this data is in the index copy's temporary, so the pair
             // comes out as kOld, and no "~" files are left.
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
             // New data beside the old index is no whole pair. The matching index is still in its
             // temporary, and the record is what ties the two together.
             f.put(kDataFileName, kNew.data);
             f.put(kIndexFileName, kOld.index);
             f.copies(kOld);
             f.put(test::kIndexTemp, kNew.index);
             f.record(true, &kOld);
         },
         kNew, kOld, Recovery::completed},
        {"the same, then the copies moved back by hand",
         [](const Files& f) {
             // Moving the copies back took the new data file away, so the new index has no data to
             // go with and is dropped.
             f.pair(kOld);
             f.put(test::kIndexTemp, kNew.index);
             f.record(true, &kOld);
         },
         kOld, std::nullopt, Recovery::discarded},
        {"stopped before removing its record",
         [](const Files& f) {
             // Both renames are done and only the record has to go, which still counts as
             // completed.
             f.pair(kNew);
             f.copies(kOld);
             f.record(true, &kOld);
         },
         kNew, kOld, Recovery::completed},
        {"a change of settings stopped before its index",
         [](const Files& f) {
             // The record names neither a data file nor copies. The index in place still fits its
             // data, so the new one is dropped.
             f.pair(kOldResettled);
             f.put(test::kIndexTemp, kNew.index);
             f.record(false, nullptr);
         },
         kOldResettled, std::nullopt, Recovery::discarded},
        {"temporaries without a record",
         [](const Files& f) {
             // Without a record no rename can have begun, so the temporaries are simply removed.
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
        // The reader runs first, on the remains as they are. After read_files it would find a
        // folder already put in order, and the check would show nothing.
        EXPECT_EQ(seen_by(read_files_read_only, folder.path()), c.loaded) << c.what;
        EXPECT_EQ(folder.names(), before) << c.what << ": a reader changed nothing";

        EventTable table;
        Settings settings;
        const LoadResult r = read_files(folder.path(), table, settings);
        EXPECT_EQ(r.recovery.outcome, c.recovery) << c.what;
        EXPECT_EQ((PairBytes{folder.read(kDataFileName), folder.read(kIndexFileName)}), c.loaded)
            << c.what;
        // The whole list of names is compared, in the order in which names() gives them, so a
        // temporary or a record left behind fails the test.
        std::vector<std::string> left = {kDataFileName, kIndexFileName};
        if (c.copies) {
            left = {kDataFileName, "quovarin.don~", kIndexFileName, "quovarin.idx~"};
            EXPECT_EQ((PairBytes{folder.read("quovarin.don~"), folder.read("quovarin.idx~")}),
                      *c.copies)
                << c.what;
        }
        EXPECT_EQ(folder.names(), left) << c.what;
    }
}

// Every file of a folder, name and content: what "left as it was" compares.
std::map<std::string, Bytes> contents(const TempFolder& f) {
    std::map<std::string, Bytes> all;
    for (const std::string& name : f.names()) {
        struct stat st;
        // lstat doesn't follow links, so a link is kept as a name with empty content. The size
        // limit avoids reading the record that one case pads to 100 MiB. For both, only the name
        // is compared.
        if (::lstat(f.file(name).c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_size < 1000000)
            all[name] = f.read(name);
        else
            all[name] = {};
    }
    return all;
}

std::string record_text(bool with_data, const PairBytes* copies) {
    return test::commit_record_for(kNew, with_data, copies);
}

// A save cut between its data file and its index, its record then changed.
void cut_with_record(const Files& f, const std::string& record) {
    // The same pair and index temporary as in the completed case above, without copies. With an
    // intact record a start would finish this save, so a refusal comes from what a case changes.
    f.put(kDataFileName, kNew.data);
    f.put(kIndexFileName, kOld.index);
    f.put(test::kIndexTemp, kNew.index);
    f.put(test::kRecord, Bytes(record.begin(), record.end()));
}

// Changes the first occurrence only. `from` must be in the text: otherwise find gives npos and
// replace throws.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    text.replace(text.find(from), from.size(), to);
    return text;
}

// The digest on the line of `key`, its last hexadecimal digit changed.
std::string flipped(std::string text, const std::string& key) {
    // The newline ties the match to the start of a line, and the space keeps "index" from matching
    // the "index~" line. The key can't be on the first line, which has no newline before it.
    const std::size_t at = text.find("\n" + key + " ");
    const std::size_t digit = text.find('\n', at + 1) - 1;
    // A '0' becomes '1' and any other digit '0', so the digit changes in every case and stays
    // hexadecimal: the record can still be parsed, but its digest no longer fits the file.
    text[digit] = text[digit] == '0' ? '1' : '0';
    return text;
}

// A save with copies stopped between their renames, its record naming another
// file `name`, holding `bytes`, instead of its temporary `temp`.
void copies_cut_naming(const Files& f, const char* temp, const std::string& name,
                       const Bytes& bytes) {
    f.pair(kOld);
    f.put("quovarin.don~", kOld.data);
    f.put("quovarin.idx~", kOlder.index);
    f.put(test::kDataTemp, kNew.data);
    f.put(test::kIndexTemp, kNew.index);
    // The named file holds the very bytes that the record describes, so its name is the only thing
    // wrong.
    f.put(name, bytes);
    const std::string text = replaced(record_text(true, &kOld), temp, name);
    f.put(test::kRecord, Bytes(text.begin(), text.end()));
}

// The reader, the start and a new save must each refuse, and the folder must stay exactly as it
// was, since these files may hold the last whole copy of the user's events.
TEST(CommitRecord, RemainsThatAreNotWhatTheirRecordNamesAreLeftAsTheyAre) {
    const std::string whole = record_text(true, nullptr);
    struct Case {
        const char* what;
        std::function<void(const Files&)> make;
    } cases[] = {
        {"a record this program did not write",
         [](const Files& f) { cut_with_record(f, "non\n"); }},
        {"a record cut short", [&](const Files& f) { cut_with_record(f, whole.substr(0, 60)); }},
        {"the data file's digest changed",
         [&](const Files& f) { cut_with_record(f, flipped(whole, "data")); }},
        {"the index file's digest changed",
         [&](const Files& f) { cut_with_record(f, flipped(whole, "index")); }},
        {"CR LF line ends",
         [&](const Files& f) {
             std::string crlf;
             for (char ch : whole) crlf += ch == '\n' ? std::string("\r\n") : std::string(1, ch);
             cut_with_record(f, crlf);
         }},
        {"a line twice",
         [&](const Files& f) {
             // Takes the index line, which runs from "index" up to "end", and inserts it a second
             // time before the end.
             cut_with_record(f, replaced(whole, "end\n",
                                         whole.substr(whole.find("index"),
                                                      whole.find("end") - whole.find("index")) +
                                             "end\n"));
         }},
        {"a whole record padded far beyond its size",
         [&](const Files& f) {
             cut_with_record(f, whole);
             // 100 << 20 is 104857600 bytes. truncate fills the added part with zero bytes, so the
             // file still begins with a whole record and only what follows it is wrong.
             ASSERT_EQ(::truncate(f.f.file(test::kRecord).c_str(), 100 << 20), 0);
         }},
        {"the record a link to a whole one",
         [&](const Files& f) {
             cut_with_record(f, whole);
             f.put("copie", f.f.read(test::kRecord));
             ::unlink(f.f.file(test::kRecord).c_str());
             // The target is relative, so it is looked up in the same folder. Reading through the
             // link gives a whole record; being a link is what gets it refused.
             ASSERT_EQ(::symlink("copie", f.f.file(test::kRecord).c_str()), 0);
         }},
        {"the new index gone",
         [&](const Files& f) {
             // The data file is new, the index is old and the index that fits is lost: neither
             // pair is whole, so the save can be neither completed nor undone.
             cut_with_record(f, whole);
             ::unlink(f.f.file(test::kIndexTemp).c_str());
         }},
        {"the new index a link to a whole copy",
         [&](const Files& f) {
             cut_with_record(f, whole);
             f.put("copie", kNew.index);
             ::unlink(f.f.file(test::kIndexTemp).c_str());
             // Followed, this link would lead to the right bytes. It is refused all the same,
             // because the name must be a regular file.
             ASSERT_EQ(::symlink("copie", f.f.file(test::kIndexTemp).c_str()), 0);
         }},
        {"a record naming another dot-file as the new index",
         [&](const Files& f) {
             // The content agrees with the record, but the name isn't one that a save gives its
             // temporaries. Going by the record alone, a start would rename the user's own file
             // into the index.
             cut_with_record(f, replaced(whole, test::kIndexTemp, ".mes-notes"));
             f.put(".mes-notes", kNew.index);
         }},
        {"a record naming another dot-file as the new data file",
         [&](const Files& f) {
             // The new data is already in place here, so this file isn't needed. It must still be
             // there afterwards, and not be cleared away as a leftover.
             cut_with_record(f, replaced(whole, test::kDataTemp, ".mes-donnees"));
             f.put(".mes-donnees", kNew.data);
         }},
        {"a record naming another dot-file as the data copy",
         [](const Files& f) { copies_cut_naming(f, test::kDataCopyTemp, ".photo", kOld.data); }},
        {"a record naming another dot-file as the index copy",
         [](const Files& f) {
             copies_cut_naming(f, test::kIndexCopyTemp, ".config-perso", kOld.index);
         }},
    };
    for (const Case& c : cases) {
        TempFolder folder;
        c.make(Files{folder});
        const auto before = contents(folder);
        EventTable table;
        Settings settings;
        const LoadResult seen = read_files_read_only(folder.path(), table, settings);
        EXPECT_EQ(seen.status, LoadStatus::undecided) << c.what;
        const LoadResult started = read_files(folder.path(), table, settings);
        EXPECT_EQ(started.status, LoadStatus::undecided) << c.what;
        EXPECT_EQ(started.recovery.outcome, Recovery::undecided) << c.what;
        // Zero because no system call failed: the remains could be read but don't fit their
        // record. The next test has the other kind, with EACCES.
        EXPECT_EQ(started.recovery.error, 0) << c.what;
        // A save must stop at the recovery step too, or it would replace the files that are still
        // undecided.
        EXPECT_EQ(write_files(folder.path(), table, settings).step, SaveStep::recovery) << c.what;
        EXPECT_EQ(contents(folder), before) << c.what << ": a file was touched";
    }
}

// A file the recovery needs and cannot read (here refused to an unprivileged
// user) decides nothing: the start and readers refuse with its name and reason.
TEST(CommitRecord, RemainsThatCannotBeReadAreLeftAsTheyAreAndNamed) {
    const struct Case {
        const char* unreadable;
        const char* text;
    } cases[] = {
        {test::kRecord,
         ".quovarin.don.commit : lecture refusée : enregistrement interrompu "
         "laissé tel quel"},
        {kDataFileName,
         "quovarin.don : lecture refusée : enregistrement interrompu laissé tel quel"},
        {test::kIndexTemp,
         ".quovarin.idx.AAAAAA.tmp : lecture refusée : enregistrement interrompu "
         "laissé tel quel"},
    };
    for (const Case& c : cases) {
        // The folder is opened to all users below, so that what refuses the child is the mode of
        // the one file and not that of the folder.
        TempFolder folder;
        ::chmod(folder.path().c_str(), 0777);
        cut_with_record(Files{folder}, record_text(true, nullptr));
        ::chmod(folder.file(c.unreadable).c_str(), 0);
        const auto before = contents(folder);
        // A failed EXPECT in a forked child would not reach the parent's results, so the child
        // answers with a number: 1 for the reader, 2 for the start, 3 for the message, 4 for the
        // save, and 0 when all is well.
        const int status = test::run_in_child(
            [&] {
                EventTable table;
                Settings settings;
                if (read_files_read_only(folder.path(), table, settings).status !=
                    LoadStatus::undecided)
                    return 1;
                const LoadResult r = read_files(folder.path(), table, settings);
                if (r.status != LoadStatus::undecided || r.recovery.error != EACCES) return 2;
                if (recovery_text(r.recovery) != c.text) {
                    std::fprintf(stderr, "%s\n", recovery_text(r.recovery).c_str());
                    return 3;
                }
                const SaveResult saved = write_files(folder.path(), table, settings);
                return saved.step == SaveStep::recovery && !saved.committed ? 0 : 4;
            },
            true);
        EXPECT_EQ(status, 0) << c.unreadable;
        EXPECT_EQ(contents(folder), before) << c.unreadable;
    }
}

// A decided recovery whose step is refused (a folder the user may not write)
// says so, and readers still pair the files through the record it keeps.
TEST(CommitRecord, ARecoveryThatCannotFinishSaysWhyAndKeepsItsRecord) {
    TempFolder folder;
    // This save is past its data file, so the decision is to complete it. Mode 0555, set next,
    // lets the files be read but no name in the folder be changed, so the index can't be renamed
    // into place.
    cut_with_record(Files{folder}, record_text(true, nullptr));
    ::chmod(folder.path().c_str(), 0555);
    const auto before = contents(folder);
    const int status = test::run_in_child(
        [&] {
            EventTable table;
            Settings settings;
            const LoadResult r = read_files(folder.path(), table, settings);
            // Loaded and unfinished at once: the new pair is readable through the record although
            // the rename was refused, and committed tells that the decision fell for the new pair.
            if (r.status != LoadStatus::loaded || r.recovery.outcome != Recovery::unfinished ||
                !r.recovery.committed)
                return 1;
            if (recovery_text(r.recovery) !=
                "quovarin.idx : écriture refusée : enregistrement interrompu inachevé")
                return 2;
            if (table.event_count != 3) return 3;  // the new pair
            // As long as the recovery is unfinished a new save is refused as well, since it would
            // need the same folder and record.
            return write_files(folder.path(), table, settings).step == SaveStep::recovery ? 0 : 4;
        },
        true);
    ::chmod(folder.path().c_str(), 0700);
    EXPECT_EQ(status, 0);
    EXPECT_EQ(contents(folder), before);
}

// Temporaries beside the pair that a save of it does not make (an export's, a
// sync state's, a name close to the pair's) are another writer's: a start
// leaves them, and says nothing of a recovery that did not happen.
TEST(CommitRecord, OnlyTheTemporariesOfASaveOfThePairAreRemoved) {
    TempFolder folder;
    Files{folder}.pair(kOld);
    // The last two come closest to a save's own names, which have six letters or digits before
    // ".tmp", as in AAAAAA: "Ab.dEf" has a dot among its six, and "AbCdEfG" has seven.
    const std::vector<std::string> foreign = {
        ".quovarin.ics.AbCdEf.tmp", ".quovarin.pdf.x1Y2z3.tmp", ".quovarin.sync-0123.AbCdEf.tmp",
        ".quovarin.don.Ab.dEf.tmp", ".quovarin.don.AbCdEfG.tmp"};
    for (const std::string& name : foreign) folder.write(name, kNew.index);
    folder.write(test::kIndexTemp, kNew.index);  // a save's own, stopped before its record
    EventTable table;
    Settings settings;
    EXPECT_EQ(read_files(folder.path(), table, settings).recovery.outcome, Recovery::discarded);
    for (const std::string& name : foreign) EXPECT_TRUE(folder.exists(name)) << name;
    EXPECT_FALSE(folder.exists(test::kIndexTemp));
    // The foreign files are still there, so a second start that reports nothing shows that they
    // don't count as remains.
    EXPECT_EQ(read_files(folder.path(), table, settings).recovery.outcome, Recovery::none);
}

// An index reached through a link into another folder has its temporaries
// there: the remains of a save stopped before its record go from both folders.
TEST(CommitRecord, TemporariesBesideALinkedIndexGoToo) {
    TempFolder folder, elsewhere;
    Files{folder}.pair(kOld);
    elsewhere.write(kIndexFileName, folder.read(kIndexFileName));
    ::unlink(folder.file(kIndexFileName).c_str());
    // From here on the folder's index is only a link, and the file itself is in the other folder.
    ASSERT_EQ(
        ::symlink(elsewhere.file(kIndexFileName).c_str(), folder.file(kIndexFileName).c_str()), 0);
    elsewhere.write(test::kIndexTemp, kNew.index);
    EventTable table;
    Settings settings;
    EXPECT_EQ(read_files(folder.path(), table, settings).recovery.outcome, Recovery::discarded);
    // The temporary is gone, and the index that the link leads to is kept.
    EXPECT_EQ(elsewhere.names(), std::vector<std::string>{kIndexFileName});
}

TEST(CommitRecord, ReadsBackWhatItWritesAndNothingElse) {
    CommitRecord r;
    // A version is a size and a digest. The four differ, so a value read into the wrong place
    // would show. This digest begins with a zero that the text must keep: the cases below look for
    // all 16 digits.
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

    // Each a change of the text above: none is a record a save writes.
    const struct {
        const char* what;
        std::string text;
    } bad[] = {
        {"empty", ""},
        {"cut short", text.substr(0, text.size() - 4)},
        {"another version", replaced(text, "commit 1", "commit 2")},
        {"a name leading out of the folder",
         replaced(text, ".quovarin.idx.x1", "/.quovarin.idx.x1")},
        {"a name with a slash", replaced(text, ".quovarin.idx.x1", "./quovarin.idx.x1")},
        {"the parent folder", replaced(text, ".quovarin.idx.x1Y2z3.tmp", "..")},
        {"a dot alone", replaced(text, ".quovarin.idx.x1Y2z3.tmp", ".")},
        {"a name without its dot", replaced(text, ".quovarin.idx.x1", "quovarin.idx.x1")},
        {"a size that is no number", replaced(text, "279000", "27x000")},
        {"a digest too short", replaced(text, "0123456789abcdef", "0123456789abcde")},
        {"a digest that is not hexadecimal",
         replaced(text, "0123456789abcdef", "0123456789abcdeg")},
        {"a word missing", replaced(text, " 0123456789abcdef", "")},
        {"an unknown line", replaced(text, "data ", "donnee ")},
        {"an empty line", replaced(text, "end\n", "\nend\n")},
        {"the index line missing",
         [&] {
             // Cuts out one whole line with its newline. The space in "index " keeps the search
             // off the "index~" line.
             const std::size_t at = text.find("index ");
             return text.substr(0, at) + text.substr(text.find('\n', at) + 1);
         }()},
        {"one copy alone",
         [&] {
             // This leaves the data copy without its index copy; a record has both or neither.
             const std::size_t at = text.find("index~ ");
             return text.substr(0, at) + text.substr(text.find('\n', at) + 1);
         }()},
        {"a line twice",
         replaced(text, "end\n", "data .quovarin.don.x1Y2z3.tmp 1 0000000000000000\nend\n")},
        {"something after its end", text + "data x 1 0000000000000000\n"},
        {"no end", replaced(text, "end\n", "")},
    };
    for (const auto& b : bad) EXPECT_FALSE(parse_commit_record(b.text).has_value()) << b.what;
}

}  // namespace
}  // namespace qv
