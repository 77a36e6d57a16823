// planning: which day of the pages each event lands on, the terminal's month
// grid, and the command's choices and refusals. The pages themselves are read
// back by poppler and Chromium in planner_pages.py.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>

#include "dates/feasts.h"
#include "store/files.h"
#include "store/instance_lock.h"
#include "text/locale_charset.h"
#include "tool/planner/planner_days.h"
#include "tool/planner/planner_holidays.h"
#include "tool/planner/planner_labels.h"
#include "tool/planner/planner_text.h"
#include "tool/planner/text_measure.h"
#include "tool/tool_fixture.h"

namespace qv {
namespace {

using test::event;

// Takes the setter as a pointer so that a row of a case table can build its feast in place, as in
// feast(set_easter).
EventRecord feast(void (*set)(EventRecord&, int)) {
    EventRecord e;
    set(e, 1995);  // any year: the planning dates it in the year it shows
    return e;
}

// Scans the whole planner and returns the day that holds an event, or nullopt when no day does.
// The checks inside are EXPECT, since ASSERT returns void and cannot be used in a function with a
// result; after a failure the scan goes on and the last day found is returned.
std::optional<CivilDate> only_day_of(const Planner& planner) {
    std::optional<CivilDate> found;
    for (const PlannerMonth& m : planner.months) {
        for (const PlannerDay& d : m.days) {
            if (d.events.empty()) continue;
            EXPECT_FALSE(found) << "on two days";
            EXPECT_EQ(d.events.size(), 1u);
            found = d.date;
        }
    }
    return found;
}

// Fills a table in the order the events are given and plans it. The table is gone when the tests
// read the result, so the Planner has to hold its own texts. The default today is in 2000: a test
// that shows 2027 has no day marked as today unless it passes a date.
Planner planner_of(const std::vector<EventRecord>& events, const PlannerPeriod& period,
                   const CivilDate& today = {1, 1, 2000}, const Settings& settings = {},
                   const PlannerChoices& choices = {}) {
    EventTable table;
    for (const EventRecord& e : events) test::append_event(table, e);
    return build_planner(table, settings, today, period, choices);
}

TEST(PlannerDaysTest, EachEventFallsOnItsDayOfTheYearShown) {
    struct Case {
        const char* what;
        EventRecord event;
        PlannerPeriod period;
        std::optional<CivilDate> day;
    };
    // A period reads first month, its year, last month, its year: {11, 2027, 2, 2028} runs from
    // November 2027 to February 2028. The anniversary of 5/1 therefore lands in January 2028, the
    // one January in the run, and that of 5/3 lands nowhere. A text that begins with "* " is an
    // anniversary and returns each year, while a dated event shows only in its own.
    const Case cases[] = {
        {"a dated event in its year", event(14, 7, 2027, "Fête"), year_period(2027),
         CivilDate{14, 7, 2027}},
        {"not in another year", event(14, 7, 2027, "Fête"), year_period(2028), std::nullopt},
        {"31/4 runs on to 1/5", event(31, 4, 2027, "Trente et un"), year_period(2027),
         CivilDate{1, 5, 2027}},
        {"31/12 of the year before is not shown", event(31, 12, 2026, "Veille"), year_period(2027),
         std::nullopt},
        {"an anniversary of 29/2 in a leap year", event(29, 2, 2020, "* Léa"), year_period(2028),
         CivilDate{29, 2, 2028}},
        {"on 1/3 in a common year", event(29, 2, 2020, "* Léa"), year_period(2027),
         CivilDate{1, 3, 2027}},
        {"an anniversary in a run of months", event(5, 1, 1990, "* Zoé"),
         PlannerPeriod{11, 2027, 2, 2028, false}, CivilDate{5, 1, 2028}},
        {"outside the months shown", event(5, 3, 1990, "* Zoé"),
         PlannerPeriod{11, 2027, 2, 2028, false}, std::nullopt},
        {"Easter 2027", feast(set_easter), year_period(2027), CivilDate{28, 3, 2027}},
        {"Ascension 2027", feast(set_ascension), year_period(2027), CivilDate{6, 5, 2027}},
        {"Pentecost 2027", feast(set_pentecost), year_period(2027), CivilDate{16, 5, 2027}},
        {"Easter 2028", feast(set_easter), year_period(2028), CivilDate{16, 4, 2028}},
        {"Pentecost 2038", feast(set_pentecost), year_period(2038), CivilDate{13, 6, 2038}},
        // The diary counts 29/2/1900; the real calendar has no such day.
        {"29/2/1900 on the 1st of March", event(29, 2, 1900, "Bissextile"),
         PlannerPeriod{3, 1900, 3, 1900, false}, CivilDate{1, 3, 1900}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each planner holds a single event, so comparing the optionals covers both outcomes: the
        // right day when there is one, and an empty planner when the case expects nullopt.
        EXPECT_EQ(only_day_of(planner_of({c.event}, c.period)), c.day);
    }
}

TEST(PlannerDaysTest, DaysKnowTheirWeekdayShadeAndUrgency) {
    // The first two settings are the days ahead and the days behind. With today at 11/6 the window
    // runs from 4/6 (11 - 7) to 26/6 (11 + 15); the events of 3/6 and 27/6 sit one day outside it
    // at either end.
    const Settings settings{15, 7, 300};
    const Planner p = planner_of(
        {event(3, 6, 2027, "Trop tôt"), event(3, 6, 2027, "* Trop tôt"),
         event(4, 6, 2027, "En retard"), event(11, 6, 2027, "Ce jour"),
         event(26, 6, 2027, "Dernier"), event(27, 6, 2027, "Trop tard"), feast(set_easter)},
        year_period(2027), {11, 6, 2027}, settings);
    // Must be an ASSERT: the lambda below indexes months without a check.
    ASSERT_EQ(p.months.size(), 12u);
    // Months and days are stored from index 0, so 28/3 is months[2].days[27].
    const auto day = [&](int d, int m) { return p.months[m - 1].days[d - 1]; };
    EXPECT_EQ(p.months[1].days.size(), 28u);
    // Weekdays count from 0 for Monday, which makes Friday 4.
    EXPECT_EQ(day(1, 1).weekday, 4);  // a Friday
    EXPECT_FALSE(day(1, 1).weekend);
    EXPECT_TRUE(day(2, 1).weekend);
    EXPECT_TRUE(day(3, 1).weekend);
    EXPECT_EQ(day(31, 12).weekday, 4);
    EXPECT_TRUE(day(28, 3).feast);
    // 29/3 is Easter Monday, a public holiday but not a feast: the two marks are kept apart.
    EXPECT_FALSE(day(29, 3).feast);
    EXPECT_TRUE(day(11, 6).today);
    EXPECT_FALSE(day(12, 6).today);
    // The critical window is the list's: both bounds included.
    ASSERT_EQ(day(3, 6).events.size(), 2u);
    EXPECT_EQ(day(3, 6).events[0].text, "Trop tôt");
    EXPECT_EQ(day(3, 6).events[1].text, "* Trop tôt");
    // An event outside the window is still listed on its day; only its urgency is left empty.
    EXPECT_FALSE(day(3, 6).events[0].urgency);
    EXPECT_EQ(day(4, 6).events[0].urgency, Urgency::overdue);
    EXPECT_EQ(day(11, 6).events[0].urgency, Urgency::today);
    EXPECT_EQ(day(26, 6).events[0].urgency, Urgency::coming);
    EXPECT_FALSE(day(27, 6).events[0].urgency);
}

TEST(PlannerHolidaysTest, FrenchHolidaysByDate) {
    // Reduces each holiday to a date and a name. The vectors are compared element by element, so
    // the order by date is checked as well as the contents.
    const auto dates = [](int year, HolidayRegion region) {
        std::vector<std::pair<CivilDate, std::string>> found;
        for (const PublicHoliday& h : public_holidays(year, region))
            found.emplace_back(h.date, h.name);
        return found;
    };
    using Days = std::vector<std::pair<CivilDate, std::string>>;
    // Easter 2027 is on 28 March.
    const Days france_2027 = {
        {{1, 1, 2027}, "Jour de l'an"},    {{29, 3, 2027}, "Lundi de Pâques"},
        {{1, 5, 2027}, "Fête du Travail"}, {{6, 5, 2027}, "Ascension"},
        {{8, 5, 2027}, "Victoire 1945"},   {{17, 5, 2027}, "Lundi de Pentecôte"},
        {{14, 7, 2027}, "Fête nationale"}, {{15, 8, 2027}, "Assomption"},
        {{1, 11, 2027}, "Toussaint"},      {{11, 11, 2027}, "Armistice"},
        {{25, 12, 2027}, "Noël"},
    };
    // The movable days follow from Easter on 28/3: Monday is one day later (29/3), Ascension 39
    // days later (6/5) and Whit Monday 50 days later (17/5).
    EXPECT_EQ(dates(2027, HolidayRegion::france), france_2027);
    Days alsace = france_2027;
    // Good Friday, two days before Easter, goes in right after New Year's Day so that the expected
    // list stays in date order.
    alsace.insert(alsace.begin() + 1, {{26, 3, 2027}, "Vendredi saint"});
    alsace.push_back({{26, 12, 2027}, "Saint-Étienne"});
    EXPECT_EQ(dates(2027, HolidayRegion::alsace_moselle), alsace);
    EXPECT_TRUE(dates(2027, HolidayRegion::none).empty());
    // Gauss's exceptions move Easter, and the holidays after it, in 1981 and 1954.
    EXPECT_EQ(dates(1981, HolidayRegion::france)[1].first, (CivilDate{20, 4, 1981}));
    // Index 1 is Easter Monday, the first holiday after 1 January in this region. Easter itself is
    // thus 19/4/1981 and 18/4/1954; without the exceptions both would come out a week later.
    EXPECT_EQ(dates(1954, HolidayRegion::france)[1].first, (CivilDate{19, 4, 1954}));

    // In 2008 Ascension Day fell on 1 May: the day carries both names.
    const Planner p = planner_of({}, year_period(2008));
    // Two holidays on one date are joined in a single string with a comma. Easter 2008 was on 23
    // March, and 39 days later is 1 May.
    EXPECT_EQ(p.months[4].days[0].holiday, "Fête du Travail, Ascension");
    EXPECT_EQ(p.months[4].days[11].holiday, "Lundi de Pentecôte");
    EXPECT_EQ(p.months[4].days[1].holiday, "");
    const Planner none =
        planner_of({}, year_period(2008), {1, 1, 2000}, {}, {HolidayRegion::none, false});
    // With the region none even the fixed dates stay blank; an empty string is how a day says it
    // has no holiday.
    EXPECT_EQ(none.months[0].days[0].holiday, "");
    // A run of months across years marks each year's own.
    const Planner run = planner_of({}, {12, 2027, 1, 2028, false});
    // The months are indexed from the start of the run, not by calendar month: 0 is December 2027
    // and 1 is January 2028.
    EXPECT_EQ(run.months[0].days[24].holiday, "Noël");
    EXPECT_EQ(run.months[1].days[0].holiday, "Jour de l'an");
}

// Widths in ems of DejaVu Sans Condensed, the font's own advances (the space
// is 585/2048, "i" 512/2048, "W" 1822/2048).
TEST(PlannerHtmlTest, TextsAreMeasuredAndWrappedByTheFontsAdvances) {
    EXPECT_DOUBLE_EQ(text_width_em(" "), 585 / 2048.0);
    // Widths are the plain sum of the advances, with no kerning between the letters. Dividing by
    // 2048, a power of two, is exact in a double.
    EXPECT_DOUBLE_EQ(text_width_em("iW"), (512 + 1822) / 2048.0);
    EXPECT_DOUBLE_EQ(text_width_em("é"), text_width_em("e"));  // one character, two bytes
    EXPECT_GT(text_width_em("♥"), 0.5);                        // the diary's own characters
    // Measured here instead of written as a number, so that the cases can sit just on either side
    // of the point where the line breaks.
    const double two = text_width_em("Dîner chez");
    struct Case {
        const char* text;
        double width;
        int lines;
    };
    // A text exactly as wide as the line still fits, and a hundredth of an em less sends the
    // second word to a new line. The long word is 2.5 lines wide and so fills three. An empty text
    // still takes one line.
    const Case cases[] = {
        {"Dîner chez", two, 1},
        {"Dîner chez", two - 0.01, 2},
        {"Dîner chez les", two + 0.01, 2},
        // A word wider than the line is broken inside it.
        {"Anticonstitutionnellement", text_width_em("Anticonstitutionnellement") / 2.5, 3},
        {"", 5, 1},
    };
    for (const Case& c : cases) EXPECT_EQ(wrapped_lines(c.text, c.width), c.lines) << c.text;
}

// The weeks Python's date.isocalendar() gives.
TEST(PlannerDaysTest, IsoWeekNumbers) {
    // ISO weeks start on Monday, and week 1 is the one that holds the year's first Thursday.
    // 1/1/2027 is a Friday and still belongs to week 53 of 2026, while 30/12/2024 is a Monday and
    // already opens week 1 of 2025. The dates are chosen around such year ends, where dividing the
    // day of the year by seven goes wrong.
    const std::pair<CivilDate, int> cases[] = {
        {{28, 12, 2026}, 53}, {{1, 1, 2027}, 53},  {{3, 1, 2027}, 53},   {{4, 1, 2027}, 1},
        {{31, 12, 2020}, 53}, {{3, 1, 2021}, 53},  {{4, 1, 2021}, 1},    {{30, 12, 2024}, 1},
        {{31, 12, 2027}, 52}, {{2, 1, 2028}, 52},  {{31, 12, 2028}, 52}, {{1, 1, 1900}, 1},
        {{31, 12, 2099}, 53}, {{10, 6, 2027}, 23},
    };
    for (const auto& [date, week] : cases)
        EXPECT_EQ(iso_week(date), week) << date.day << "/" << date.month << "/" << date.year;
}

TEST(PlannerDaysTest, ANeutralPrintHasNoCriticalWindow) {
    const Planner p = planner_of({event(11, 6, 2027, "Ce jour")}, year_period(2027), {11, 6, 2027},
                                 Settings{15, 7, 300}, {HolidayRegion::france, true});
    // The same date and settings give Urgency::today in an ordinary print. The second choice, true
    // here, removes the urgency, but the day keeps its today mark. at() throws if the event is
    // missing, where [] would read past the end.
    EXPECT_FALSE(p.months[5].days[10].events.at(0).urgency);
    EXPECT_TRUE(p.months[5].days[10].today);
}

TEST(PlannerDaysTest, MonthSpansAndTitles) {
    EXPECT_EQ(planner_title(year_period(2027)), "Planning 2027");
    const auto one = parse_month_span("3/2027").period;
    // The period is an optional, so it has to be checked before it is dereferenced below.
    ASSERT_TRUE(one);
    EXPECT_EQ(planner_title(*one), "Planning mars 2027");
    const auto run = parse_month_span("12/2027-02/2028").period;
    ASSERT_TRUE(run);
    EXPECT_EQ(planner_title(*run), "Planning décembre 2027 – février 2028");
    // December, January and February: the run is counted across the year's end.
    EXPECT_EQ(planner_of({}, *run).months.size(), 3u);
    // A span that cannot be read sets neither result. The years 1899 and 2100 are refused, a month
    // may have one digit but a year needs four. The last entry would run backwards, yet the stray
    // x makes it unreadable first, so backwards stays false.
    for (const char* bad : {"", "2027", "13/2027", "0/2027", "03/27", "03/1899", "03/2100",
                            "03/2027-", "x3/2027", "03/2027-13/2027", "02/2028-11/2027x"}) {
        EXPECT_FALSE(parse_month_span(bad).period) << bad;
        EXPECT_FALSE(parse_month_span(bad).backwards) << bad;
    }
    // The second span has the larger month number at its end (11 after 2), so the order has to be
    // decided by the year before the month.
    for (const char* backwards : {"03/2027-02/2027", "02/2028-11/2027"}) {
        EXPECT_FALSE(parse_month_span(backwards).period) << backwards;
        EXPECT_TRUE(parse_month_span(backwards).backwards) << backwards;
    }
}

// February 2027 begins on a Monday and takes four weeks.
TEST(PlanningTextTest, AMonthIsAGridOfWeeksFromMonday) {
    std::vector<EventRecord> events = {event(1, 2, 2027, "Court"),
                                       event(3, 2, 2027, "Un texte bien plus long que la case"),
                                       event(28, 2, 2027, "Dimanche"), event(29, 2, 2020, "* Léa")};
    // Five events on one day overflow a cell: three are shown and the rest is counted, hence "+2"
    // in the grid.
    for (int i = 1; i <= 5; ++i) events.push_back(event(10, 2, 2027, "Foule " + std::to_string(i)));
    const Planner p = planner_of(events, {2, 2027, 2, 2027, false}, {3, 2, 2027});
    // A cell is ten columns wide. A longer text keeps nine characters and an ellipsis, so "Un
    // texte bien plus..." becomes "Un texte …". A week is as tall as its fullest day, with one
    // blank line when it has no event: the second week takes four lines for the crowd of the 10th.
    // Today's number stands in brackets, which take the place of spaces and leave the columns
    // aligned.
    EXPECT_EQ(planner_text(p, false),
              "                                 Février 2027\n"
              "┌──────────┬──────────┬──────────┬──────────┬──────────┬──────────┬──────────┐\n"
              "│Lundi     │Mardi     │Mercredi  │Jeudi     │Vendredi  │Samedi    │Dimanche  │\n"
              "├──────────┼──────────┼──────────┼──────────┼──────────┼──────────┼──────────┤\n"
              "│  1       │  2       │[ 3]      │  4       │  5       │  6       │  7       │\n"
              "│Court     │          │Un texte …│          │          │          │          │\n"
              "├──────────┼──────────┼──────────┼──────────┼──────────┼──────────┼──────────┤\n"
              "│  8       │  9       │ 10       │ 11       │ 12       │ 13       │ 14       │\n"
              "│          │          │Foule 1   │          │          │          │          │\n"
              "│          │          │Foule 2   │          │          │          │          │\n"
              "│          │          │Foule 3   │          │          │          │          │\n"
              "│          │          │+2        │          │          │          │          │\n"
              "├──────────┼──────────┼──────────┼──────────┼──────────┼──────────┼──────────┤\n"
              "│ 15       │ 16       │ 17       │ 18       │ 19       │ 20       │ 21       │\n"
              "│          │          │          │          │          │          │          │\n"
              "├──────────┼──────────┼──────────┼──────────┼──────────┼──────────┼──────────┤\n"
              "│ 22       │ 23       │ 24       │ 25       │ 26       │ 27       │ 28       │\n"
              "│          │          │          │          │          │          │Dimanche  │\n"
              "└──────────┴──────────┴──────────┴──────────┴──────────┴──────────┴──────────┘\n");
    // 29/2 of a common year is the 1st of March, on the next month's grid.
    const std::string march = planner_text(planner_of(events, {3, 2027, 3, 2027, false}), false);
    // No brackets here, since this planner uses the default today in 2000.
    EXPECT_NE(march.find("│  1       │"), std::string::npos);
    EXPECT_NE(march.find("* Léa"), std::string::npos);

    // In colour, the list's: today's event black on light gray, today's date reversed.
    const std::string coloured = planner_text(p, true);
    // The padding lies inside the escape codes, so the colour fills all ten columns of the cell
    // and the reset comes before the border.
    EXPECT_NE(coloured.find("\x1b[7m[ 3]      \x1b[0m"), std::string::npos);
    EXPECT_NE(coloured.find("\x1b[30;47mUn texte …\x1b[0m"), std::string::npos);
    // The background tells the urgency: 47 for today, 45 for the 10th, a week ahead, and 41 for
    // the 1st, two days overdue.
    EXPECT_NE(coloured.find("\x1b[30;45mFoule 1   \x1b[0m"), std::string::npos);
    EXPECT_NE(coloured.find("\x1b[30;41mCourt     \x1b[0m"), std::string::npos);
}

class PlanningCommandTest : public test::ToolTest {
  protected:
    // Runs before each test, so each starts from the same diary: one dated event and one
    // anniversary.
    void SetUp() override {
        write_pair({event(14, 7, 2027, "Fête nationale"), event(29, 2, 2020, "* Léa")},
                   Settings{15, 7, 300});
    }
};

// Status 2 is kept for a command line that is wrong in itself; a sound command that fails while
// running gives 1, as the tests further down expect.
TEST_F(PlanningCommandTest, BadUsageIsRefusedWithStatus2) {
    struct Case {
        std::vector<std::string> args;
        const char* says;
    };
    // The text in says is a fragment looked for anywhere in the error output. Options that exclude
    // each other are tried in both orders, because the refusal must not depend on which is read
    // first. The last two rows give planning's options to other commands, which must name the
    // option and refuse it.
    const Case cases[] = {
        {{"planning", "--annee", "1899"}, "--annee : « 1899 » n'est pas une année"},
        {{"planning", "--annee", "deux"}, "n'est pas une année"},
        {{"planning", "--mois", "13/2027"}, "--mois : « 13/2027 » n'est pas un mois"},
        {{"planning", "--mois", "05/2027-03/2027"},
         "--mois : « 05/2027-03/2027 » va à rebours : le premier mois doit précéder le dernier"},
        {{"planning", "--feries", "bretagne"}, "--feries : « bretagne » inconnu"},
        {{"planning", "--feries", "france", "--sans-feries"}, "s'excluent"},
        {{"planning", "--sans-feries", "--feries", "france"}, "s'excluent"},
        {{"planning", "--papier", "A5"}, "--papier : « A5 » inconnu (A4 ou A3)"},
        {{"planning", "--annee", "2027", "--mois", "1/2027"}, "s'excluent"},
        {{"planning", "--format", "ics"}, "inconnu pour planning (pdf, html ou text)"},
        {{"planning", "2027"}, "argument en trop « 2027 »"},
        {{"liste", "--annee", "2027"}, "l'option --annee ne s'applique pas à liste"},
        {{"agenda", "--mois", "1/2027"}, "l'option --mois ne s'applique pas à agenda"},
    };
    for (const Case& c : cases) {
        const auto r = run(c.args);
        EXPECT_EQ(r.status, 2) << c.args.back();
        EXPECT_NE(r.err.find(c.says), std::string::npos) << r.err;
    }
}

TEST_F(PlanningCommandTest, TheFormFollowsTheFileNameUnlessGiven) {
    struct Case {
        std::string output;
        std::vector<std::string> more;
        std::string begins;
    };
    const Case cases[] = {
        {"an.pdf", {}, "%PDF-"},
        {"AN.PDF", {}, "%PDF-"},
        {"an.html", {}, "<!DOCTYPE html>"},
        {"an.htm", {}, "<!DOCTYPE html>"},
        {"an.txt", {}, "                                 Janvier 2027"},
        {"an.txt", {"--format", "pdf"}, "%PDF-"},
        {"an.pdf", {"--format", "html"}, "<!DOCTYPE html>"},
    };
    for (const Case& c : cases) {
        // No --annee is given: the year shown comes from --date, which sets today, and that is why
        // the text output opens with January 2027.
        std::vector<std::string> args = {"planning", "--date", "10/06/2027", "--sortie",
                                         folder.path() + "/" + c.output};
        // The extra arguments come after --sortie, and an explicit --format wins over the
        // extension: an.txt can hold a PDF.
        args.insert(args.end(), c.more.begin(), c.more.end());
        const auto r = run(args);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_EQ(r.out, "");
        // The extension is matched whatever its case, as AN.PDF shows. The file is removed after
        // this check because later rows use the same names again.
        EXPECT_TRUE(read_text(c.output).starts_with(c.begins)) << c.output;
        ::unlink((folder.path() + "/" + c.output).c_str());
    }
    // Standard output: the grid of the current year, uncoloured in a pipe.
    const auto text = run({"planning", "--date", "10/06/2027"});
    ASSERT_EQ(text.status, 0) << text.err;
    EXPECT_TRUE(text.out.starts_with("                                 Janvier 2027\n"));
    EXPECT_NE(text.out.find("Décembre 2027"), std::string::npos);
    // "Fête nationale" has 14 characters and is cut to nine plus the ellipsis.
    EXPECT_NE(text.out.find("│Fête nati…│"), std::string::npos);
    EXPECT_EQ(text.out.find("\x1b["), std::string::npos);
    EXPECT_EQ(run({"planning", "--format", "html", "--mois", "3/2027"}).out.find("<!DOCTYPE html>"),
              0u);
    // A PDF is no text for a terminal: the command line lacks its --sortie.
    const auto terminal = run({"planning", "--format", "pdf"}, "", true);
    // The true passed to run makes standard output a terminal. The same request into a pipe is
    // accepted, as the last test of this group shows, so it is the missing file name that counts
    // as bad usage here.
    EXPECT_EQ(terminal.status, 2);
    EXPECT_NE(terminal.err.find("Essayez « quovarin-outil planning --help »"), std::string::npos);
    EXPECT_NE(terminal.err.find("donnez --sortie FICHIER.pdf"), std::string::npos) << terminal.err;
}

TEST_F(PlanningCommandTest, NeverWritesOverTheDiaryOrItsCopies) {
    write_text(std::string(kDataFileName) + "~", "copie");
    // A link with a harmless name that leads to the data file: comparing names alone would let it
    // through.
    ASSERT_EQ(::symlink(kDataFileName, (folder.path() + "/lien.pdf").c_str()), 0);
    // The folder has to exist for "sous/.." to resolve back to the diary's own folder.
    ASSERT_EQ(::mkdir((folder.path() + "/sous").c_str(), 0755), 0);
    const auto before = pair_bytes();
    for (const std::string& name :
         {std::string(kDataFileName), std::string(kIndexFileName), std::string("quovarin.don~"),
          std::string("quovarin.idx~"), std::string("lien.pdf"),
          std::string("sous/../quovarin.idx"), std::string(".quovarin.don.commit")}) {
        const auto r = run({"planning", "--sortie", folder.path() + "/" + name});
        // Status 1, not 2: the command line is well formed, and it is the file it leads to that is
        // refused.
        EXPECT_EQ(r.status, 1) << name;
        EXPECT_NE(r.err.find("est un fichier du journal"), std::string::npos) << r.err;
    }
    // The refusal must come before anything is opened for writing, so both files of the pair are
    // compared byte for byte.
    EXPECT_EQ(pair_bytes(), before);
    EXPECT_EQ(read_text(std::string(kDataFileName) + "~"), "copie");
}

TEST_F(PlanningCommandTest, ReadsWhileTheDiaryRunsAndReportsWhatFails) {
    // Held until the end of the test, as a running diary would hold it. Planning only reads the
    // diary and must not ask for this lock.
    const auto lock = InstanceLock::acquire(folder.path());
    ASSERT_TRUE(lock);
    EXPECT_EQ(run({"planning", "--sortie", folder.path() + "/an.pdf"}).status, 0);

    const auto missing = run({"planning", "--sortie", folder.path() + "/absent/an.pdf"});
    EXPECT_EQ(missing.status, 1);
    EXPECT_NE(missing.err.find("le fichier n'a pas changé"), std::string::npos) << missing.err;
    // The folder vide is not created, so there is no diary to read.
    const auto no_diary = run({"--dossier", folder.path() + "/vide", "planning"});
    EXPECT_EQ(no_diary.status, 1);
    EXPECT_NE(no_diary.err.find("introuvable"), std::string::npos) << no_diary.err;
}

// Under a locale of one byte a character (ISO-8859-1 here) the grid keeps its
// columns in the characters the set has; a PDF or an HTML page is passed on
// as it was made.
TEST_F(PlanningCommandTest, ALocaleOfOneByteACharacterKeepsTheGridAndTheFiles) {
    // Replaces the diary from SetUp with a text holding a character that ISO-8859-1 lacks, next to
    // a day whose accents it has.
    write_pair({event(14, 7, 2027, "Fête ♥ nationale"), event(15, 7, 2027, "Noël")});
    const LocaleCharset latin1("ISO-8859-1");
    const auto grid = run({"planning", "--mois", "7/2027"}, "", false, latin1);
    ASSERT_EQ(grid.status, 0) << grid.err;
    // The set has no box-drawing characters, so the borders fall back to plus signs, hyphens and
    // bars.
    EXPECT_TRUE(
        grid.out.starts_with("                                 Juillet 2027\n"
                             "+----------+----------+"))
        << grid.out;
    // The accents become one byte each, the heart a question mark and the ellipsis a tilde. The
    // cut text still fills ten columns: F, ê, t, e, space, ?, space, n, a, ~.
    EXPECT_NE(grid.out.find("|F\xEAte ? na~|No\xEBl      |"), std::string::npos) << grid.out;
    // Starts at the first border, past the title, whose line is shorter. With one byte a
    // character, bytes equal columns: seven cells of ten plus eight borders make 78. The newline
    // that closes the grid brings at to the end of the text and stops the loop.
    for (std::size_t at = grid.out.find('+'); at < grid.out.size();) {
        const std::size_t end = grid.out.find('\n', at);
        EXPECT_EQ(end - at, 78u) << grid.out.substr(at, end - at);
        at = end + 1;
    }

    const auto html = run({"planning", "--format", "html", "--mois", "7/2027"}, "", false, latin1);
    // The page keeps its UTF-8 bytes, two for ê and three for the heart, whatever the locale.
    EXPECT_NE(html.out.find("F\xC3\xAAte \xE2\x99\xA5 nationale"), std::string::npos);
    const auto pdf = run({"planning", "--format", "pdf"}, "", false, latin1);
    const auto pdf_utf8 = run({"planning", "--format", "pdf"});
    EXPECT_TRUE(pdf.out.starts_with("%PDF-"));
    // Converting the PDF like text would fold longer sequences into single bytes and change its
    // length.
    EXPECT_EQ(pdf.out.size(), pdf_utf8.out.size());
}

}  // namespace
}  // namespace qv
