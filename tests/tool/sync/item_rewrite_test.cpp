// Corrections written into a vdir file: only the lines they concern change.
#include "tool/sync/item_rewrite.h"

#include <gtest/gtest.h>

#include "tool/sync/correction_match.h"

namespace qv {
namespace {

// Wraps the lines in a calendar with one event. Each line passed in must end with its own CRLF,
// since END:VEVENT follows directly.
std::string calendar(const std::string& event_lines) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//Phone//EN\r\nBEGIN:VEVENT\r\nUID:k\r\n" +
           event_lines + "END:VEVENT\r\nEND:VCALENDAR\r\n";
}

// 2027-01-03 12:00:00 UTC
constexpr std::time_t kStamp = 1798977600;

// Builds a correction by a number of days, a new text, or both. With 0 days new_start stays unset,
// which leaves the dates alone and differs from a function that returns nullopt.
ItemCorrection by_days(int days, std::optional<std::string> text = std::nullopt) {
    ItemCorrection c;
    c.stamp = kStamp;
    c.text = std::move(text);
    if (days)
        c.new_start = [days](const CivilDate& d) {
            // Going through a day count carries over month and year ends: 31/12/2027 plus 1 is
            // 1/1/2028. days is captured by value because the function outlives this call.
            return std::optional(civil_from_days(civil_days(d) + days));
        };
    return c;
}

TEST(ItemRewriteTest, MovesTheDatesKeepingTimesZonesAndEveryOtherLine) {
    struct Case {
        const char* name;
        std::string lines, expected;
    };
    // The alarm has a DTSTART of its own, which must stay: only lines directly in the event are
    // corrected.
    const std::string alarm =
        "LOCATION:Cabinet\r\nBEGIN:VALARM\r\nTRIGGER:-PT30M\r\nDTSTART:20270101T000000\r\n"
        "END:VALARM\r\n";
    // A line that exists is updated in place, so SEQUENCE goes from 4 to 5 where it stands.
    // Missing ones are added at the end of the event, and an absent SEQUENCE counts as 0 and
    // becomes 1. The new stamps are kStamp written in UTC.
    const Case cases[] = {
        {"zoned, quoted, with an alarm of its own",
         "DTSTART;TZID=\"Europe/Paris\":20270131T140000\r\nDTEND;TZID=Europe/Paris:20270131T150000"
         "\r\nDTSTAMP:20261201T000000Z\r\nSEQUENCE:4\r\nSUMMARY:Kiné\r\n" +
             alarm,
         "DTSTART;TZID=\"Europe/Paris\":20270201T140000\r\nDTEND;TZID=Europe/Paris:20270201T150000"
         "\r\nDTSTAMP:20270103T120000Z\r\nSEQUENCE:5\r\nSUMMARY:Kiné\r\n" +
             alarm + "LAST-MODIFIED:20270103T120000Z\r\n"},
        {"in UTC, a duration, folded lines kept as they were",
         "DTSTART:20271231T230000Z\r\nDURATION:PT2H\r\nDESCRIPTION:long\r\n  texte\r\n",
         "DTSTART:20280101T230000Z\r\nDURATION:PT2H\r\nDESCRIPTION:long\r\n  texte\r\n"
         "SEQUENCE:1\r\nDTSTAMP:20270103T120000Z\r\nLAST-MODIFIED:20270103T120000Z\r\n"},
        {"all day, a yearly rule",
         "DTSTART;VALUE=DATE:19850430\r\nDTEND;VALUE=DATE:19850501\r\nRRULE:FREQ=YEARLY\r\n",
         "DTSTART;VALUE=DATE:19850501\r\nDTEND;VALUE=DATE:19850502\r\nRRULE:FREQ=YEARLY\r\n"
         "SEQUENCE:1\r\nDTSTAMP:20270103T120000Z\r\nLAST-MODIFIED:20270103T120000Z\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto out = corrected_item(calendar(c.lines), by_days(1));
        ASSERT_TRUE(out);
        EXPECT_EQ(*out, calendar(c.expected));
    }
}

TEST(ItemRewriteTest, ANewTextKeepsTheDiarysOwnWhereTheSummaryCannotSayIt) {
    const std::string file =
        calendar("DTSTART;VALUE=DATE:20260512\r\nSUMMARY;LANGUAGE=fr:Dentiste à 9 h\r\n");
    auto out = corrected_item(file, by_days(0, "Dentiste à 10 h, 3e"));
    ASSERT_TRUE(out);
    // A comma separates values in iCalendar text, so it is written with a backslash; the LANGUAGE
    // parameter stays.
    EXPECT_NE(out->find("SUMMARY;LANGUAGE=fr:Dentiste à 10 h\\, 3e\r\n"), std::string::npos)
        << *out;
    EXPECT_NE(out->find("DTSTART;VALUE=DATE:20260512\r\n"), std::string::npos);
    // Works on the output of the first correction, so the steps build on each other and SEQUENCE
    // reaches 3 by the end.
    out = corrected_item(*out, by_days(0, "* Fête"));
    ASSERT_TRUE(out);
    EXPECT_NE(out->find("SUMMARY;LANGUAGE=fr:Fête\r\n"), std::string::npos) << *out;
    // The summary drops the star that marks an anniversary, so the full text is kept in a property
    // of the diary's own.
    EXPECT_NE(out->find("\r\nX-QUOVARIN-TEXT:* Fête\r\nEND:VEVENT"), std::string::npos) << *out;
    out = corrected_item(*out, by_days(0, "Fête"));
    ASSERT_TRUE(out);
    // The summary now says the whole text, and a leftover property would contradict it.
    EXPECT_EQ(out->find("X-QUOVARIN-TEXT"), std::string::npos) << *out;
    EXPECT_NE(out->find("SEQUENCE:3\r\n"), std::string::npos) << *out;
}

TEST(ItemRewriteTest, RefusesWhatItCannotCorrectSurely) {
    const std::string two =
        "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nDTSTART:20260101\r\nEND:VEVENT\r\n"
        "BEGIN:VEVENT\r\nDTSTART:20260102\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n";
    // The plain yearly rule moves with its start, as tested above. These series do not simply
    // follow it: BYYEARDAY=60, for one, fixes the day whatever DTSTART says.
    const char* series[] = {"RRULE:FREQ=WEEKLY\r\n", "RDATE:20260105\r\n",
                            "RRULE:FREQ=YEARLY;BYYEARDAY=60\r\n"};
    // With two events in the file nothing tells which one the correction is for.
    EXPECT_FALSE(corrected_item(two, by_days(0, "x")));
    EXPECT_FALSE(corrected_item(calendar("SUMMARY:x\r\n"), by_days(1)));
    EXPECT_FALSE(corrected_item(calendar("DTSTART:garbage\r\n"), by_days(1)));
    for (const char* rule : series)
        EXPECT_FALSE(
            corrected_item(calendar("DTSTART:20260101\r\n" + std::string(rule)), by_days(1)))
            << rule;
    ItemCorrection refused = by_days(1);
    // A function that gives no date for the old one refuses the whole correction, even though the
    // file itself is sound.
    refused.new_start = [](const CivilDate&) { return std::optional<CivilDate>(); };
    EXPECT_FALSE(corrected_item(calendar("DTSTART:20260101\r\n"), refused));
}

TEST(CorrectionMatchTest, SameTextOnAnotherDayOrSameDayWithAFewCharactersChanged) {
    const EventKey dentist{EventKind::dated, 12, 5, 2026, "Dentiste \x85 9 h"};
    const auto with = [&](int day, const std::string& text, EventKind kind = EventKind::dated) {
        EventKey k = dentist;
        k.day = day;
        k.text = text;
        k.kind = kind;
        return k;
    };
    struct Case {
        EventKey now;
        bool correction;
    };
    // Exactly one thing may change, the day or the text, and the kind must stay the same. Turning
    // 9 into 10 costs two edits, and so do the swapped letters of "Dentsite", both well under a
    // third of the text. An identical key is no correction.
    const Case cases[] = {
        {with(13, "Dentiste \x85 9 h"), true},
        {with(12, "Dentiste \x85 10 h"), true},
        {with(12, "Dentsite \x85 9 h"), true},
        {with(12, "Coiffeur"), false},
        {with(13, "Dentiste \x85 10 h"), false},  // both changed: not plainly the same event
        {dentist, false},
        {with(13, "Dentiste \x85 9 h", EventKind::anniversary), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(is_correction(dentist, c.now), c.correction) << c.now.text;
    // Two letters replaced (k by s, e by i) and a g added.
    EXPECT_EQ(edit_distance("kitten", "sitting"), 3u);
    EXPECT_EQ(edit_distance("", "abc"), 3u);
    // A third of the longer text at most: 4 of 12 is one, 5 of 12 is not.
    EXPECT_TRUE(is_correction(with(12, "abcdefghijkl"), with(12, "abcdefghWXYZ")));
    EXPECT_FALSE(is_correction(with(12, "abcdefghijkl"), with(12, "abcdefgVWXYZ")));
}

}  // namespace
}  // namespace qv
