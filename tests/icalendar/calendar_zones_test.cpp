/*
 * Checks how a written date and time, with or without a zone name, becomes a UTC instant and then
 * a day in the user's zone. Zones come from the calendar's own definitions, given through define,
 * or from the system's database; a time that cannot be placed gives no instant. The small parsers
 * for moments, offsets and durations are tested at the end.
 */
#include "icalendar/calendar_zones.h"

#include <gtest/gtest.h>

#include <ctime>
#include <optional>
#include <string>

#include "support/scoped_env.h"

namespace qv {
namespace {

// Dereferences without a check, so the text must have the shape of a moment. 20260231T100000 has
// it: the date that does not exist is turned away later, by instant().
Moment at(const char* value) {
    return *parse_moment(value);
}

// The offsets are seconds east of UTC, before and after the change. An empty rule text parses to
// no rule, which leaves the start as the single onset.
ZoneObservance observance(const char* start, int from, int to, const char* rule) {
    return {at(start), from, to, parse_rrule(rule), {}};
}

// Central European time as a VTIMEZONE writes it.
std::vector<ZoneObservance> central_europe() {
    // A start is local time under the offset before it, so both changes fall at 01:00 UTC: 03:00
    // less 7200 seconds in October, 02:00 less 3600 in March.
    return {observance("19701025T030000", 7200, 3600, "FREQ=YEARLY;BYMONTH=10;BYDAY=-1SU"),
            observance("19700329T020000", 3600, 7200, "FREQ=YEARLY;BYMONTH=3;BYDAY=-1SU")};
}

TEST(CalendarZonesTest, InstantsOfEveryFormOfZone) {
    CalendarZones zones;
    zones.define("Bureau", central_europe());
    // Expected instants are worked out from UTC: 22:00 in a Paris winter is 21:00 UTC, 1769374800.
    // The skipped 02:30 of 29 March counts at +1, so 01:30 UTC; the repeated 02:30 of 25 October
    // counts at +2, so 00:30 UTC.
    const struct {
        const char* name;
        const char* value;
        std::optional<std::string> tzid;
        std::optional<std::int64_t> instant;
    } cases[] = {
        {"UTC", "20260125T210000Z", std::nullopt, 1769374800},
        {"the database, winter", "20260125T220000", "Europe/Paris", 1769374800},
        {"the database, summer", "20260714T100000", "Europe/Paris", 1784016000},
        {"another continent", "20260125T120000", "America/New_York", 1769360400},
        {"a time the spring change skips: the offset before it", "20260329T023000", "Europe/Paris",
         1774747800},
        {"a time the autumn change repeats: the first", "20261025T023000", "Europe/Paris",
         1792888200},
        {"Sunbird's prefix", "20260125T220000", "/mozilla.org/20050126_1/Europe/Paris", 1769374800},
        {"a Windows name", "20260125T220000", "Romance Standard Time", 1769374800},
        {"the file's own zone, summer", "20260714T170000", "Bureau", 1784041200},
        {"the file's own zone, winter", "20260125T220000", "Bureau", 1769374800},
        {"an unknown zone is taken as written", "20260125T220000", "Mars/Olympus", std::nullopt},
        {"a name that would be a path", "20260125T220000", "../../../etc/localtime", std::nullopt},
        {"a floating time", "20260125T220000", std::nullopt, std::nullopt},
        {"a date", "20260125", "Europe/Paris", std::nullopt},
        {"an impossible date", "20260231T100000", "Europe/Paris", std::nullopt},
    };
    for (const auto& c : cases) {
        // A null zone pointer stands for a value written without TZID.
        EXPECT_EQ(zones.instant(at(c.value), c.tzid ? &*c.tzid : nullptr), c.instant) << c.name;
    }
}

TEST(CalendarZonesTest, TheFilesZoneWinsOverTheDatabase) {
    CalendarZones zones;
    // A fixed +5 hours, unlike the real Paris, shows which definition was used: 22:00 becomes
    // 17:00 UTC, where the database would give 21:00.
    zones.define("Europe/Paris", {observance("19700101T000000", 18000, 18000, "")});
    const std::string paris = "Europe/Paris";
    EXPECT_EQ(zones.instant(at("20260125T220000"), &paris), 1769360400);
}

// The user's zone is the process's own: the reading never changes it.
TEST(CalendarZonesTest, DaysAreTheUsersZones) {
    // The C library may keep the zone it read earlier, so tzset has to follow the change of TZ and
    // come before the first conversion.
    const test::ScopedEnv tz("TZ", "Asia/Tokyo");
    ::tzset();
    CalendarZones zones;
    const std::string paris = "Europe/Paris";
    // 21:00 UTC is 06:00 on the 26th in Tokyo; without a zone the date stays as written.
    EXPECT_EQ(zones.local_date(at("20260125T220000"), &paris), (CalendarDate{26, 1, 2026}));
    EXPECT_EQ(zones.local_date(at("20260125T220000"), nullptr), (CalendarDate{25, 1, 2026}));
    // 21:00 UTC is the 25th from UTC-12 to UTC+2, the 26th from UTC+3 on.
    const auto others = zones.other_days(at("20260125T220000"), &paris);
    EXPECT_EQ(others, (std::vector<CalendarDate>{{25, 1, 2026}}));
    EXPECT_STREQ(std::getenv("TZ"), "Asia/Tokyo");
}

TEST(CalendarZonesTest, MomentsOffsetsAndDurations) {
    EXPECT_FALSE(parse_moment("2026012"));
    EXPECT_FALSE(parse_moment("20260125T2200"));
    EXPECT_FALSE(parse_moment("20260125T220000+01"));
    EXPECT_TRUE(at("20260125T220000Z").utc);
    // Five hours and thirty minutes, 18000 + 1800 seconds, with the sign applied to both. Seconds
    // are optional, and 60 minutes are refused.
    EXPECT_EQ(parse_utc_offset("-0530"), -19800);
    EXPECT_EQ(parse_utc_offset("+013045"), 5445);
    EXPECT_FALSE(parse_utc_offset("+0160"));
    // A duration needs a number before each unit and a unit after each number; a negative one is
    // refused.
    const struct {
        const char* value;
        std::optional<std::int64_t> seconds;
    } durations[] = {{"P4D", 4 * 86400},          {"PT36H", 36 * 3600},   {"+P1W", 7 * 86400},
                     {"P1DT2H30M", 86400 + 9000}, {"-P1D", std::nullopt}, {"P1", std::nullopt},
                     {"PTH", std::nullopt}};
    for (const auto& d : durations) EXPECT_EQ(duration_seconds(d.value), d.seconds) << d.value;
}

}  // namespace
}  // namespace qv
