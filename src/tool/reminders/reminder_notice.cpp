#include "tool/reminders/reminder_notice.h"

#include "console/cp437.h"
#include "dates/day_number.h"
#include "tool/date_text.h"
#include "tool/printable.h"
#include "tool/sync_state.h"

namespace qv {
namespace {

std::string days(int n) {
    return std::to_string(n) + (n > 1 ? " jours" : " jour");
}

std::string what_it_is(const AgendaLine& line) {
    switch (line.urgency) {
        case Urgency::overdue:
            return "en retard de " + days(line.days);
        case Urgency::today:
            return "aujourd'hui";
        case Urgency::coming:
            return "dans " + days(line.days);
    }
    return "";
}

}  // namespace

ReminderNotice reminder_notice(const AgendaLine& line, const std::string& diary) {
    const EventRecord& e = line.event;
    const CivilDate date = actual_date(e.day, e.month, e.year);
    std::string weekday = weekday_name(compute_day_number(e.day, e.month, e.year));
    weekday.erase(weekday.find_last_not_of(' ') + 1);
    ReminderNotice n;
    n.key = fingerprint(diary + '\0' + iso_date(date) + '\0' + e.text);
    n.summary = printable(to_utf8(e.text));
    n.body = weekday + " " + two_digit_date(date) + ", " + what_it_is(line);
    n.critical = line.urgency != Urgency::coming;
    return n;
}

std::string markup_escaped(std::string_view text) {
    std::string out;
    for (const char c : text) {
        switch (c) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            default:
                out += c;
        }
    }
    return out;
}

}  // namespace qv
