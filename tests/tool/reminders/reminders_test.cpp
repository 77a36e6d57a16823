// What a reminder says, and the state that keeps it to once a day.
#include <gtest/gtest.h>

#include "support/events.h"
#include "tool/output/markup.h"
#include "tool/reminders/reminder_notice.h"
#include "tool/reminders/sent_reminders.h"

namespace qv {
namespace {

using test::event;

// The event as the critical window holds it, `days` from today.
Occurrence due(const EventRecord& e, int days) {
    return {e, 0, days, days < 0 ? Urgency::overdue : days == 0 ? Urgency::today : Urgency::coming};
}

TEST(RemindersTest, NoticeSaysTheTextTheDateAndWhatItIs) {
    struct Case {
        int days;
        std::string body;
        bool critical;
    };
    const Case cases[] = {
        {-2, "Jeudi 24/12/2026, en retard de 2 jours", true},
        {-1, "Jeudi 24/12/2026, en retard de 1 jour", true},
        {0, "Jeudi 24/12/2026, aujourd'hui", true},
        {1, "Jeudi 24/12/2026, dans 1 jour", false},
        {15, "Jeudi 24/12/2026, dans 15 jours", false},
    };
    for (const Case& c : cases) {
        const ReminderNotice n =
            reminder_notice(due(event(24, 12, 2026, "Réveillon <b>&</b>"), c.days), "/d");
        EXPECT_EQ(n.summary, "Réveillon <b>&</b>");
        EXPECT_EQ(n.body, c.body);
        EXPECT_EQ(n.critical, c.critical);
    }
    // A day past the month's end is shown as the day it falls on.
    EXPECT_EQ(reminder_notice(due(event(31, 4, 2027, "Réunion"), 0), "/d").body,
              "Samedi 01/05/2027, aujourd'hui");
    EXPECT_EQ(markup_escaped("a <b> & c"), "a &lt;b&gt; &amp; c");
}

TEST(RemindersTest, KeysTellEventsDatesAndDiariesApart) {
    const Occurrence line = due(event(24, 12, 2026, "Un"), 0);
    const auto key = reminder_notice(line, "/a").key;
    EXPECT_EQ(reminder_notice(line, "/a").key, key);
    EXPECT_NE(reminder_notice(line, "/b").key, key);
    EXPECT_NE(reminder_notice(due(event(24, 12, 2026, "Deux"), 0), "/a").key, key);
    EXPECT_NE(reminder_notice(due(event(24, 12, 2027, "Un"), 365), "/a").key, key);
}

TEST(RemindersTest, StateKeepsTodaysKeysOnly) {
    const CivilDate today{24, 12, 2026};
    const SentReminders sent{today, {0x1, 0xfedcba9876543210}};
    const std::string text = format_sent_reminders(sent);
    EXPECT_EQ(text,
              "quovarin-outil rappels 1\njour\t2026-12-24\n"
              "0000000000000001\nfedcba9876543210\n");
    EXPECT_EQ(parse_sent_reminders(text, today), sent.keys);
    // Another day's, or a file this program did not write: nothing was sent today.
    const std::pair<std::string, CivilDate> none[] = {
        {text, {25, 12, 2026}},
        {"", today},
        {"quovarin-outil rappels 2\njour\t2026-12-24\n0000000000000001\n", today},
        {"quovarin-outil rappels 1\njour\t2026-12-24\n00000001\n", today},
    };
    for (const auto& [t, day] : none) EXPECT_TRUE(parse_sent_reminders(t, day).empty()) << t;
}

}  // namespace
}  // namespace qv
