#include "tool/events/date_words.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

struct DayCase {
    CivilDate today;
    const char* typed;
    std::optional<CivilDate> expected;
};

// 24/12/2026 is a Thursday, 28/02/2028 a Monday, 31/01/2027 a Sunday.
TEST(DateWordsTest, WordsCountFromToday) {
    const DayCase cases[] = {
        // Typed dates keep their meaning, a day past the month's end included.
        {{24, 12, 2026}, "14/07/2027", CivilDate{14, 7, 2027}},
        {{24, 12, 2026}, "2027-07-14", CivilDate{14, 7, 2027}},
        {{24, 12, 2026}, "31/04/2027", CivilDate{31, 4, 2027}},
        // Words, with or without accents, in any case, across the year's end.
        {{31, 12, 2026}, "aujourd'hui", CivilDate{31, 12, 2026}},
        {{31, 12, 2026}, "Aujourd’hui", CivilDate{31, 12, 2026}},
        {{31, 12, 2026}, "demain", CivilDate{1, 1, 2027}},
        {{31, 12, 2026}, "après-demain", CivilDate{2, 1, 2027}},
        {{31, 12, 2026}, "APRES-DEMAIN", CivilDate{2, 1, 2027}},
        {{31, 12, 2026}, "apr\xE8s-demain", CivilDate{2, 1, 2027}},  // from a Latin-1 terminal
        {{1, 1, 2027}, "Hier", CivilDate{31, 12, 2026}},
        // A month's end and 29 February.
        {{31, 1, 2027}, "demain", CivilDate{1, 2, 2027}},
        {{28, 2, 2028}, "demain", CivilDate{29, 2, 2028}},
        {{28, 2, 2027}, "demain", CivilDate{1, 3, 2027}},
        {{1, 3, 2028}, "hier", CivilDate{29, 2, 2028}},
        {{29, 2, 2028}, "+365", CivilDate{28, 2, 2029}},
        {{24, 12, 2026}, "+8", CivilDate{1, 1, 2027}},
        {{24, 12, 2026}, "-24", CivilDate{30, 11, 2026}},
        {{24, 12, 2026}, "+0", CivilDate{24, 12, 2026}},
        // The next such weekday; today's name means a week on.
        {{24, 12, 2026}, "vendredi", CivilDate{25, 12, 2026}},
        {{24, 12, 2026}, "Jeudi", CivilDate{31, 12, 2026}},
        {{24, 12, 2026}, "lundi", CivilDate{28, 12, 2026}},
        {{28, 2, 2028}, "mardi", CivilDate{29, 2, 2028}},
        {{31, 1, 2027}, "DIMANCHE", CivilDate{7, 2, 2027}},
        // JJ/MM: its next date, today included; 29/02 waits for a leap year.
        {{24, 12, 2026}, "24/12", CivilDate{24, 12, 2026}},
        {{24, 12, 2026}, "23/12", CivilDate{23, 12, 2027}},
        {{24, 12, 2026}, "5/1", CivilDate{5, 1, 2027}},
        {{24, 12, 2026}, "29/02", CivilDate{29, 2, 2028}},
        {{1, 3, 2028}, "29/02", CivilDate{29, 2, 2032}},
        // A day no year has is kept as typed and runs on: 31/04 is 1 May.
        {{24, 12, 2026}, "31/04", CivilDate{31, 4, 2027}},
        {{1, 5, 2027}, "31/04", CivilDate{31, 4, 2027}},
        {{2, 5, 2027}, "31/04", CivilDate{31, 4, 2028}},
        // Not a day.
        {{24, 12, 2026}, "lendemain", std::nullopt},
        {{24, 12, 2026}, "lun", std::nullopt},
        {{24, 12, 2026}, "+", std::nullopt},
        {{24, 12, 2026}, "+3j", std::nullopt},
        {{24, 12, 2026}, "32/01", std::nullopt},
        {{24, 12, 2026}, "", std::nullopt},
    };
    for (const DayCase& c : cases) {
        EXPECT_EQ(typed_day(c.typed, c.today), c.expected)
            << c.typed << " seen from " << c.today.day << "/" << c.today.month << "/"
            << c.today.year;
    }
}

TEST(DateWordsTest, WhatAjouterTakesForADate) {
    for (const char* day : {"14/07/2027", "32/01/2027", "31/02", "-3", "+3", "demain", "Lundi"})
        EXPECT_TRUE(looks_like_day(day)) << day;
    for (const char* text : {"Réunion", "PAQUES", "*", "lundis", "-", "3"})
        EXPECT_FALSE(looks_like_day(text)) << text;
}

}  // namespace
}  // namespace qv
