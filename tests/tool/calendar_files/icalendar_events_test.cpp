#include "tool/calendar_files/icalendar_events.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

#include "icalendar/content_lines.h"
#include "support/scoped_zone.h"

namespace qv {
namespace {

std::string calendar(const std::string& events) {
    return "BEGIN:VCALENDAR\r\nVERSION:2.0\r\n" + events + "END:VCALENDAR\r\n";
}

std::string event(const std::string& lines) {
    return "BEGIN:VEVENT\r\n" + lines + "END:VEVENT\r\n";
}

const char* const kZones[] = {"Europe/Paris", "Asia/Tokyo", "America/Los_Angeles", "UTC",
                              "Pacific/Kiritimati"};

// 22:00 to 03:00 in Paris is two days there, a morning in Tokyo: wherever it
// is read it keeps the day it starts on in Paris and stays an approximation.
TEST(IcalendarEventsTest, AnEventOfSeveralDaysKeepsItsDayInEveryZone) {
    const std::string nuit =
        calendar(event("UID:nuit\r\nDTSTART;TZID=Europe/Paris:20270125T220000\r\n"
                       "DTEND;TZID=Europe/Paris:20270126T030000\r\nSUMMARY:Nuit blanche\r\n"));
    // The same in UTC at its end and as a duration.
    const std::string mixed =
        calendar(event("UID:m\r\nDTSTART;TZID=Europe/Paris:20270125T220000\r\n"
                       "DTEND:20270126T020000Z\r\nSUMMARY:Nuit blanche\r\n") +
                 event("UID:d\r\nDTSTART;TZID=Europe/Paris:20270125T220000\r\nDURATION:PT5H\r\n"
                       "SUMMARY:Nuit blanche\r\n"));
    for (const char* zone : kZones) {
        const test::ScopedZone in(zone);
        for (const std::string& text : {nuit, mixed}) {
            const IncomingEvents in_file = events_from_icalendar(text, {1, 1, 2027});
            ASSERT_FALSE(in_file.error) << zone;
            for (const IncomingEvent& e : in_file.events) {
                EXPECT_EQ(e.date, (CivilDate{25, 1, 2027})) << zone << " " << e.where;
                EXPECT_TRUE(e.approximate) << zone << " " << e.where;
            }
            ASSERT_FALSE(in_file.notes.empty());
            EXPECT_NE(in_file.notes[0].find("dure 2 jours"), std::string::npos) << in_file.notes[0];
        }
    }
}

// An event within one day of its zone is one instant: the user's day of it,
// the others kept as days an earlier reading may have given.
TEST(IcalendarEventsTest, AnEventOfOneDayIsOnTheUsersDay) {
    const test::ScopedZone in("Asia/Tokyo");
    const IncomingEvents r = events_from_icalendar(
        calendar(event("UID:s\r\nDTSTART;TZID=Europe/Paris:20270125T200000\r\n"
                       "DTEND;TZID=Europe/Paris:20270125T230000\r\nSUMMARY:Soirée\r\n")),
        {1, 1, 2027});
    ASSERT_EQ(r.events.size(), 1u);
    EXPECT_EQ(r.events[0].date, (CivilDate{26, 1, 2027}));
    EXPECT_FALSE(r.events[0].approximate);
    EXPECT_TRUE(r.notes.empty());
    const auto& also = r.events[0].also_on;
    EXPECT_NE(std::find(also.begin(), also.end(), CivilDate{25, 1, 2027}), also.end());
}

// A daily series from 26/04/2020 14:00 Berlin time: the last date it
// reaches, all of them past, read in Paris and in Auckland (where 14:00 in
// Berlin is the next day).
TEST(IcalendarEventsTest, UntilIsAMomentOfTheStartsZone) {
    const struct {
        const char* until;
        CivilDate paris, auckland;
    } cases[] = {
        {"20200429T000000", {28, 4, 2020}, {29, 4, 2020}},   // local: before 14:00 that day
        {"20200429T140000", {29, 4, 2020}, {30, 4, 2020}},   // local: that very moment
        {"20200429T115959Z", {28, 4, 2020}, {29, 4, 2020}},  // UTC: a second before
        {"20200429T120000Z", {29, 4, 2020}, {30, 4, 2020}},  // UTC: 14:00 in Berlin
        {"20200429", {29, 4, 2020}, {30, 4, 2020}},          // a date: the whole day
    };
    for (const auto& c : cases) {
        const std::string text =
            calendar(event(std::string("UID:u\r\nDTSTART;TZID=Europe/Berlin:20200426T140000\r\n"
                                       "RRULE:FREQ=DAILY;UNTIL=") +
                           c.until + "\r\nSUMMARY:Cours\r\n"));
        for (const auto& [zone, expected] :
             {std::pair{"Europe/Paris", c.paris}, std::pair{"Pacific/Auckland", c.auckland}}) {
            const test::ScopedZone in(zone);
            const IncomingEvents r = events_from_icalendar(text, {1, 1, 2021});
            ASSERT_EQ(r.events.size(), 1u) << c.until;
            EXPECT_EQ(r.events[0].date, expected) << c.until << " in " << zone;
        }
    }
}

// Several occurrences of one UID whose series is not in the file, as
// birthday exports write them: each is an event at its own date.
TEST(IcalendarEventsTest, OverridesWithoutTheirSeriesAreEventsOfTheirOwn) {
    const test::ScopedZone in("Europe/Paris");
    const std::string text =
        calendar(event("UID:anniv\r\nRECURRENCE-ID;VALUE=DATE:20260312\r\n"
                       "DTSTART;VALUE=DATE:20260312\r\nSUMMARY:Léa\r\n") +
                 event("UID:anniv\r\nRECURRENCE-ID;VALUE=DATE:20270312\r\n"
                       "DTSTART;VALUE=DATE:20270313\r\nSUMMARY:Léa (samedi)\r\n") +
                 event("UID:anniv\r\nRECURRENCE-ID;VALUE=DATE:20280312\r\n"
                       "DTSTART;VALUE=DATE:20280312\r\nSTATUS:CANCELLED\r\nSUMMARY:Léa\r\n"));
    const IncomingEvents r = events_from_icalendar(text, {1, 1, 2026});
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.events[0].date, (CivilDate{12, 3, 2026}));
    EXPECT_EQ(r.events[0].text, "Léa");
    EXPECT_EQ(r.events[1].date, (CivilDate{13, 3, 2027}));
    EXPECT_EQ(r.events[1].text, "Léa (samedi)");
    EXPECT_FALSE(r.events[0].approximate || r.events[1].approximate);
    EXPECT_TRUE(r.cancelled.empty());
    ASSERT_EQ(r.notes.size(), 1u);
    EXPECT_EQ(r.notes[0], "UID anniv : occurrence annulée (STATUS:CANCELLED), laissée de côté");
}

// A line too long to keep is named by its event when it is in one, else by
// its line alone.
TEST(IcalendarEventsTest, LongLinesAreNamedWhereTheyAre) {
    const std::string big(kMaxContentLine, 'x');
    const IncomingEvents r = events_from_icalendar(
        "BEGIN:VCALENDAR\r\nX-WR-CALDESC:" + big + "\r\n" +
            event("UID:e\r\nDTSTART;VALUE=DATE:20270310\r\nSUMMARY:Kiné\r\nDESCRIPTION:" + big +
                  "\r\n") +
            event("DTSTART;VALUE=DATE:20270311\r\nSUMMARY:Sans UID\r\n" + big + "x\r\n") +
            "END:VCALENDAR\r\n",
        {1, 1, 2027});
    ASSERT_EQ(r.events.size(), 2u);
    EXPECT_EQ(r.notes, (std::vector<std::string>{
                           "ligne 2 : la propriété X-WR-CALDESC dépasse 1 Mio (1 048 576 octets), "
                           "laissée de côté",
                           "UID e : la propriété DESCRIPTION de la ligne 7 dépasse 1 Mio "
                           "(1 048 576 octets), laissée de côté",
                           "événement n° 2 : une ligne de la ligne 12 dépasse 1 Mio (1 048 576 "
                           "octets), laissée de côté"}));
}

}  // namespace
}  // namespace qv
