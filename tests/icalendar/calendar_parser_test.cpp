/*
 * Checks that calendar text becomes events and time zones, with a note of each line too long to
 * keep. The first test sends one calendar full of awkward input through parse_calendar and follows
 * its pieces to their places in the result. The second checks which texts count as a calendar at
 * all, an empty result meaning refusal.
 */
#include "icalendar/calendar_parser.h"

#include <gtest/gtest.h>

#include <string>

namespace qv {

namespace {

TEST(CalendarParserTest, ReadsEventsZonesAndWhatWasLeftOut) {
    // The byte order mark and the blank line ahead of BEGIN:VCALENDAR must be passed over. ATTACH
    // and its colon take seven characters, so with kMaxContentLine x's after them the line is
    // seven past the limit; it sits in an alarm nested in the event.
    const std::string text =
        "\xEF\xBB\xBF\r\n"
        "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n"
        "BEGIN:VEVENT\r\nUID:a\\,1\r\nDTSTART;TZID=Bureau:20260125T220000\r\n"
        "DTEND;TZID=Bureau:20260126T030000\r\nSUMMARY:Nuit\\, blanche\r\n"
        "X-Quovarin-Text:*Nuit\r\nRRULE:FREQ=DAILY;COUNT=2\r\nEXDATE:20260126T220000\r\n"
        "BEGIN:VALARM\r\nACTION:DISPLAY\r\nATTACH:" +
        std::string(kMaxContentLine, 'x') +
        "\r\nEND:VALARM\r\nEND:VEVENT\r\n"
        "BEGIN:VTIMEZONE\r\nTZID:Bureau\r\n"
        "BEGIN:STANDARD\r\nDTSTART:19701025T030000\r\nTZOFFSETFROM:+0200\r\n"
        "TZOFFSETTO:+0100\r\nEND:STANDARD\r\n"
        "BEGIN:DAYLIGHT\r\nDTSTART:19700329T020000\r\nTZOFFSETFROM:+0100\r\n"
        "TZOFFSETTO:+02h\r\nEND:DAYLIGHT\r\nEND:VTIMEZONE\r\n"
        "BEGIN:VEVENT\r\nUID:b\r\nRECURRENCE-ID:20260301\r\nSTATUS:cancelled\r\nEND:VEVENT\r\n"
        "END:VCALENDAR\r\n";
    const auto c = parse_calendar(text);
    ASSERT_TRUE(c);
    ASSERT_EQ(c->events.size(), 2u);
    const CalendarEvent& a = c->events[0];
    EXPECT_EQ(a.ordinal, 1);
    EXPECT_EQ(a.uid, "a,1");
    EXPECT_EQ(a.summary, "Nuit, blanche");
    ASSERT_TRUE(a.start && a.end);
    EXPECT_EQ(a.start->value, "20260125T220000");
    EXPECT_EQ(*a.start->zone(), "Bureau");
    EXPECT_EQ(a.rules, (std::vector<std::string>{"FREQ=DAILY;COUNT=2"}));
    ASSERT_EQ(a.exdates.size(), 1u);
    // The EXDATE line has no TZID, so its zone is null: the one DTSTART names is not carried over.
    EXPECT_EQ(a.exdates[0].zone(), nullptr);
    // The text writes X-Quovarin-Text, so extension names must match in any case.
    ASSERT_NE(a.extension("X-QUOVARIN-TEXT"), nullptr);
    EXPECT_EQ(*a.extension("X-QUOVARIN-TEXT"), "*Nuit");
    EXPECT_FALSE(a.cancelled);
    const CalendarEvent& b = c->events[1];
    EXPECT_EQ(b.ordinal, 2);
    EXPECT_TRUE(b.recurrence_id);
    EXPECT_TRUE(b.cancelled);
    // An observance whose offset cannot be read is left out, not its zone.
    ASSERT_EQ(c->zones.size(), 1u);
    EXPECT_EQ(c->zones[0].first, "Bureau");
    ASSERT_EQ(c->zones[0].second.size(), 1u);
    // +0100 from STANDARD, in seconds; DAYLIGHT is the one dropped, for its "+02h".
    EXPECT_EQ(c->zones[0].second[0].offset_to, 3600);
    ASSERT_EQ(c->long_lines.size(), 1u);
    EXPECT_EQ(c->long_lines[0].line, 13);  // counted from BEGIN:VCALENDAR
    EXPECT_EQ(c->long_lines[0].name, "ATTACH");
    // A long line inside an alarm is put down to the event around it, by ordinal.
    EXPECT_EQ(c->long_lines[0].event, 1);
}

TEST(CalendarParserTest, OnlyAWholeCalendarIsOne) {
    const struct {
        const char* name;
        const char* text;
        bool calendar;
    } cases[] = {
        {"empty", "", false},
        {"no calendar first", "BEGIN:VEVENT\r\nEND:VEVENT\r\n", false},
        {"never closed", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nEND:VEVENT\r\n", false},
        {"closed out of order", "BEGIN:VCALENDAR\r\nBEGIN:VEVENT\r\nEND:VCALENDAR\r\n", false},
        {"names in any case", "begin:vcalendar\r\nBEGIN:vevent\r\nend:VEVENT\r\nEND:Vcalendar\r\n",
         true},
        {"LF alone, no last line end", "BEGIN:VCALENDAR\nEND:VCALENDAR", true},
    };
    // An END that does not match the innermost open BEGIN refuses the whole text, not just the
    // event left open.
    for (const auto& c : cases) EXPECT_EQ(parse_calendar(c.text).has_value(), c.calendar) << c.name;
}

}  // namespace
}  // namespace qv
