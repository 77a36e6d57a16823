#include <gtest/gtest.h>

#include "support/interrupted_save.h"
#include "support/scoped_env.h"
#include "text/cp437.h"
#include "tool/tool_fixture.h"

namespace qv {
namespace {

using test::event;

// Today 4/11/1995 with 15 days ahead and 7 overdue: the window is 28/10 to 19/11.
class AgendaTest : public test::ToolTest {
  protected:
    void SetUp() override {
        write_pair({event(20, 11, 1995, "Juste après"), event(19, 11, 1995, "Dernier jour"),
                    event(27, 10, 1995, "Juste avant"), event(4, 11, 1995, "Du jour"),
                    event(28, 10, 1995, "Premier jour"),
                    // Stored with an old year: shows this year's date, as after start-up.
                    event(10, 11, 1990, "* Anniversaire"),
                    // Easter 1995 is 16/4, far from the window; the feast moves with the year.
                    event(1, 1, 1990, "* Jour de l'Ascension")},
                   Settings{15, 7, 300});
    }
};

TEST_F(AgendaTest, PrintsTheWindowInDateOrderWithTheListsDayCounts) {
    const auto r = run({"agenda", "--date", "4/11/1995"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out,
              "28/10/1995 Sa  7 en retard   Premier jour\n"
              " 4/11/1995 Sa  0 aujourd'hui Du jour\n"
              "10/11/1995 Ve  6 à venir     * Anniversaire\n"
              "19/11/1995 Di 15 à venir     Dernier jour\n");
    EXPECT_EQ(r.err, "");
}

TEST_F(AgendaTest, OptionsOverrideTheDelaysOfTheIndexFile) {
    EXPECT_EQ(run({"agenda", "--date", "04/11/1995", "--avance", "0", "--retard", "0"}).out,
              " 4/11/1995 Sa  0 aujourd'hui Du jour\n");
    // The feast of 1995 (25/5) comes into a window that reaches back to it.
    const auto r = run({"agenda", "--date", "26/05/1995", "--retard", "1", "--avance", "0"});
    EXPECT_EQ(r.out, "25/ 5/1995 Je  1 en retard   * Jour de l'Ascension\n");
}

TEST_F(AgendaTest, NothingInTheWindowPrintsNothing) {
    const auto r = run({"agenda", "--date", "1/1/1996"});
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, "");
}

TEST_F(AgendaTest, ColoursAsTheListsCriticalRowsOnlyOnATerminal) {
    const auto r = run({"agenda", "--date", "4/11/1995", "--avance", "6"}, "", true);
    EXPECT_EQ(r.out,
              "\x1b[30;41m28/10/1995 Sa  7 en retard   Premier jour\x1b[0m\n"
              "\x1b[30;47m 4/11/1995 Sa  0 aujourd'hui Du jour\x1b[0m\n"
              "\x1b[30;45m10/11/1995 Ve  6 à venir     * Anniversaire\x1b[0m\n");
}

// A save cut short between its two renames leaves the new index under its
// temporary name: the agenda reads it as the next start will, and leaves the
// finishing of the save to that start.
TEST_F(AgendaTest, ReadsOnlyEvenThroughTheRemainsOfAnInterruptedSave) {
    auto index = folder.read("quovarin.idx");
    test::leave_save_cut_after_data(folder.path(), {folder.read("quovarin.don"), index});
    index[0] = 0;  // the old index, from before the events were added
    folder.write("quovarin.idx", index);
    const auto before = pair_bytes();

    const auto r = run({"agenda", "--date", "4/11/1995", "--avance", "0", "--retard", "0"});
    EXPECT_EQ(r.out, " 4/11/1995 Sa  0 aujourd'hui Du jour\n");
    EXPECT_EQ(pair_bytes(), before);
    EXPECT_TRUE(folder.exists(test::kIndexTemp));
}

// Anniversaries and feasts come back every year: across the turn of the year
// the agenda takes the nearest occurrence, last year's or next year's.
class AgendaTurnOfYearTest : public test::ToolTest {
  protected:
    void SetUp() override {
        write_pair({event(30, 12, 2026, "* Réveillon"), event(5, 1, 2026, "* Épiphanie"),
                    event(1, 1, 2026, "* Nouvel an"), event(3, 1, 2027, "Rentrée"),
                    event(10, 12, 2026, "Trop tôt")},
                   Settings{15, 7, 300});
    }
};

TEST_F(AgendaTurnOfYearTest, TakesTheNearestOccurrence) {
    const struct {
        const char* today;
        std::string lines;
    } cases[] = {
        {"24/12/2026",
         "30/12/2026 Me  6 à venir     * Réveillon\n"
         " 1/ 1/2027 Ve  8 à venir     * Nouvel an\n"
         " 3/ 1/2027 Di 10 à venir     Rentrée\n"
         " 5/ 1/2027 Ma 12 à venir     * Épiphanie\n"},
        {"2/1/2027",
         "30/12/2026 Me  3 en retard   * Réveillon\n"
         " 1/ 1/2027 Ve  1 en retard   * Nouvel an\n"
         " 3/ 1/2027 Di  1 à venir     Rentrée\n"
         " 5/ 1/2027 Ma  3 à venir     * Épiphanie\n"},
    };
    for (const auto& c : cases) {
        const auto r = run({"agenda", "--date", c.today});
        EXPECT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, c.lines) << c.today;
    }
}

TEST_F(AgendaTurnOfYearTest, TabSeparatedFormForScripts) {
    const auto r = run({"agenda", "--date", "2/1/2027", "--format", "tsv", "--avance", "1"});
    EXPECT_EQ(r.out,
              "2026-12-30\t3\ten retard\t* Réveillon\n"
              "2027-01-01\t1\ten retard\t* Nouvel an\n"
              "2027-01-03\t1\tà venir\tRentrée\n");
}

TEST_F(AgendaTest, NoColourWhenNoColorIsSet) {
    const test::ScopedEnv no_color("NO_COLOR", "1");
    const auto r = run({"agenda", "--date", "4/11/1995", "--avance", "0"}, "", true);
    EXPECT_EQ(r.out,
              "28/10/1995 Sa  7 en retard   Premier jour\n"
              " 4/11/1995 Sa  0 aujourd'hui Du jour\n");
}

}  // namespace
}  // namespace qv
