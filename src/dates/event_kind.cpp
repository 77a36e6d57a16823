#include "dates/event_kind.h"

#include "dates/feasts.h"

namespace qv {

EventKind kind_of(const EventRecord& e) {
    if (is_feast(e.text)) return EventKind::feast;
    if (is_permanent(e.text)) return EventKind::anniversary;
    return EventKind::dated;
}

char kind_letter(EventKind k) {
    switch (k) {
        case EventKind::dated:
            return 'D';
        case EventKind::anniversary:
            return 'A';
        case EventKind::feast:
            return 'F';
    }
    return 'D';
}

std::optional<EventKind> kind_of_letter(char letter) {
    for (const EventKind k : {EventKind::dated, EventKind::anniversary, EventKind::feast}) {
        if (kind_letter(k) == letter) return k;
    }
    return std::nullopt;
}

Anniversary anniversary_of(int day, int month) {
    Anniversary a;
    if (month == 2 && day >= 29 && day <= 31) {
        a.day = day;
        a.month = month;
        a.year_day = 31 + day;
        a.date = actual_date(day, month, kAnniversaryYear);
        return a;
    }
    // Other months have the same length every year: a day past the end always
    // runs on to the same day of the next month.
    a.date = actual_date(day, month, kAnniversaryYear);
    a.day = a.date.day;
    a.month = a.date.month;
    return a;
}

std::string anniversary_text(const std::string& text) {
    const auto kept = text.find_first_not_of("* ");
    return kept == std::string::npos ? text : "* " + text.substr(kept);
}

}  // namespace qv
