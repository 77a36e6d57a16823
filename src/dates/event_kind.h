// What kind of event a record is, by its text: a dated event keeps its date;
// an anniversary (text beginning with "*") comes back every year on its day
// and month; a feast (Easter, Ascension, Pentecost) takes its date of each year.
#pragma once

#include <optional>
#include <string>

#include "dates/civil_date.h"
#include "store/event_record.h"

namespace qv {

enum class EventKind { dated, anniversary, feast };

EventKind kind_of(const EventRecord& e);

// The letter other files keep for a kind ('D', 'A', 'F'): the export's UIDs
// and the sync state are made of it, so it never changes.
char kind_letter(EventKind k);
std::optional<EventKind> kind_of_letter(char letter);

// The year a permanent event is exported in, whatever the current year, so that
// its exported form never changes; a leap year, for 29 February.
inline constexpr int kAnniversaryYear = 2000;

// What a permanent event of day/month means every year: a day past the end
// of a month other than February is the day it runs on to; 29/2 to 31/2 move
// with leap years and stay as they are, with their day of the year.
struct Anniversary {
    int day = 0, month = 0;
    int year_day = 0;  // 60 to 62 for 29/2 to 31/2, else 0
    CivilDate date;    // in kAnniversaryYear
};
Anniversary anniversary_of(int day, int month);

// The text of a permanent event with its "*" mark written one way, "* " then
// the text, so that "*Fête" and "* Fête" are the same anniversary.
std::string anniversary_text(const std::string& text);

}  // namespace qv
