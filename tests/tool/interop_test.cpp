// The export read back by independent parsers and by calcurse, and the round
// trips through our own import, on the events that trip calendars up.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <regex>

#include "dates/feasts.h"
#include "store/files.h"
#include "support/child_process.h"
#include "text/cp437.h"
#include "tool/tool_fixture.h"

namespace qv {
namespace {

using test::event;
using test::shown;

std::string without_stamps(const std::string& ics) {
    return std::regex_replace(ics, std::regex("DTSTAMP:[^\r]*\r\n"), "");
}

// 56 characters, 112 bytes in UTF-8: folded, never inside a character.
const std::string kLongAccented = [] {
    std::string t;
    for (int i = 0; i < 56; ++i) t += "é";
    return t;
}();

class InteropTest : public test::ToolTest {
  protected:
    // As the diary holds them on 1/3/2026.
    const std::vector<EventRecord> diary = {
        event(29, 2, 1900, "Jour que 1900 n'a pas eu"),
        event(31, 4, 2026, "Fin avril"),
        event(30, 2, 2026, "Trente février"),
        event(29, 2, 2026, "* Né un 29 février"),
        event(31, 4, 2026, "*Sans blanc, fin avril"),
        event(12, 6, 2026, "* Zoé; \\ «guillemets»"),
        [] {
            EventRecord e;
            set_pentecost(e, 2026);
            return e;
        }(),
        event(14, 7, 2026, kLongAccented),
    };

    std::string export_ics() {
        const auto r = run({"export", "--date", "1/3/2026"});
        EXPECT_EQ(r.status, 0) << r.err;
        return r.out;
    }
};

TEST_F(InteropTest, OurOwnExportImportsAsNothingNew) {
    for (const char* format : {"ics", "csv"}) {
        SCOPED_TRACE(format);
        write_pair(diary);
        const auto exported = run({"export", "--format", format, "--date", "1/3/2026"});
        write_text(std::string("export.") + format, exported.out);
        // A year later the permanent events have moved: still the same events.
        const auto r =
            run({"import", folder.file(std::string("export.") + format), "--date", "10/1/2027"});
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "0 événement(s) ajouté(s), 8 déjà présent(s) laissé(s) de côté.\n");
    }
}

TEST_F(InteropTest, ExportImportExportGivesTheSameFile) {
    for (const char* format : {"ics", "csv"}) {
        SCOPED_TRACE(format);
        write_pair(diary);
        const auto first = run({"export", "--format", format, "--date", "1/3/2026"});
        write_text("premier", first.out);
        write_pair({});
        ASSERT_EQ(run({"import", "--format", format, folder.file("premier"), "--date", "1/3/2026"})
                      .status,
                  0);
        // And in January, when the permanent events have taken the new year.
        const auto second = run({"export", "--format", format, "--date", "2/1/2027"});
        const auto third = run({"export", "--format", format, "--date", "1/3/2026"});
        EXPECT_EQ(without_stamps(third.out), without_stamps(first.out));
        if (std::string(format) == "ics") {
            // A re-export in January changes no anniversary.
            const std::regex yearly("BEGIN:VEVENT\r\n[^]*?RRULE[^]*?END:VEVENT\r\n");
            auto blocks = [&](const std::string& ics) {
                std::vector<std::string> out;
                for (auto it = std::sregex_iterator(ics.begin(), ics.end(), yearly);
                     it != std::sregex_iterator(); ++it)
                    out.push_back(it->str());
                return out;
            };
            EXPECT_EQ(blocks(without_stamps(second.out)), blocks(without_stamps(first.out)));
            EXPECT_EQ(blocks(without_stamps(first.out)).size(), 3u);
        }
    }
}

TEST_F(InteropTest, IndependentParsersReadEveryDateAsTheDiaryShowsIt) {
    if (::access("/usr/bin/python3", X_OK) != 0) GTEST_SKIP() << "no /usr/bin/python3";
    write_pair(diary);
    write_text("export.ics", export_ics());
    const auto read = test::run_shell("/usr/bin/python3 " QV_FIXTURES "/tool/read_calendar.py '" +
                                      folder.file("export.ics") + "' 2>&1");
    ASSERT_EQ(read.status, 0) << read.out;
    EXPECT_EQ(read.out,
              // 29/2 in leap years, 1/3 otherwise; 30/2 runs on one day later.
              std::string("Fin avril|2026-05-01|\n") +
                  "Jour de la Pentecôte|2026-05-24|\n"
                  "Jour que 1900 n'a pas eu|1900-03-01|\n"
                  "Né un 29 février|2000-02-29|2026-03-01,2027-03-01,2028-02-29\n"
                  "Sans blanc, fin avril|2000-05-01|2026-05-01,2027-05-01,2028-05-01\n"
                  "Trente février|2026-03-02|\n"
                  "Zoé; \\ «guillemets»|2000-06-12|2026-06-12,2027-06-12,2028-06-12\n" +
                  kLongAccented + "|2026-07-14|\n");
}

// calcurse keeps its own copy of what it imports; its own export, imported
// here, must give the diary back. calcurse reads no BYYEARDAY, so 30/2 and
// 31/2 anniversaries are not among these events.
TEST_F(InteropTest, CalcurseReadsTheExportAsTheSameEvents) {
    if (test::run_shell("command -v calcurse").out.empty())
        GTEST_SKIP() << "calcurse is not installed";
    write_pair(diary);
    write_text("export.ics", export_ics());
    const std::string dir = folder.file("calcurse");
    ASSERT_EQ(test::run_shell("mkdir '" + dir + "' && calcurse -D '" + dir + "' -i '" +
                              folder.file("export.ics") + "' >/dev/null 2>&1")
                  .status,
              0);
    write_text("calcurse.ics",
               test::run_shell("calcurse -D '" + dir + "' --export=ical 2>/dev/null").out);

    write_pair({});
    const auto r = run({"import", folder.file("calcurse.ics"), "--date", "1/3/2026"});
    ASSERT_EQ(r.status, 0) << r.err;
    std::vector<EventRecord> expected = diary;
    expected[0] = event(1, 3, 1900, "Jour que 1900 n'a pas eu");  // the day it runs on to
    expected[1] = event(1, 5, 2026, "Fin avril");
    expected[2] = event(2, 3, 2026, "Trente février");
    expected[4] = event(1, 5, 2026, "* Sans blanc, fin avril");
    // A dated feast from another program is the feast again.
    EXPECT_EQ(shown(read_events()), shown(expected));
}

}  // namespace
}  // namespace qv
