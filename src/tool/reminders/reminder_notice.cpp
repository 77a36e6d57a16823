/*
 * Turns one event occurrence into the text, urgency and key of a desktop notification; the signed
 * day count picks both the French wording and the urgency.
 */
#include "tool/reminders/reminder_notice.h"

#include "dates/day_number.h"
#include "files/digest.h"
#include "text/cp437.h"
#include "tool/events/date_text.h"
#include "tool/printable.h"

namespace qv {
namespace {

std::string days(int n) {
    return std::to_string(n) + (n > 1 ? " jours" : " jour");
}

std::string what_it_is(const Occurrence& o) {
    if (o.days < 0) return "en retard de " + days(-o.days);
    if (o.days == 0) return "aujourd'hui";
    return "dans " + days(o.days);
}

}  // namespace

ReminderNotice reminder_notice(const Occurrence& event, const std::string& diary) {
    const EventRecord& e = event.event;
    const CivilDate date = actual_date(e.day, e.month, e.year);
    std::string weekday = weekday_name(compute_day_number(e.day, e.month, e.year));
    weekday.erase(weekday.find_last_not_of(' ') + 1);
    ReminderNotice n;
    // The zero bytes keep the three parts from running together. The day count stays out, so an
    // event keeps one key whatever day it is announced on.
    n.key = fnv1a(diary + '\0' + iso_date(date) + '\0' + e.text);
    n.summary = printable(to_utf8(e.text));
    n.body = weekday + " " + two_digit_date(date) + ", " + what_it_is(event);
    n.critical = event.days <= 0;
    return n;
}

}  // namespace qv
