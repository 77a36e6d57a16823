/*
 * Checks the exact bytes of a CSV export, header and line ends included.
 */
#include "tool/calendar_files/csv_events.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(CsvEventsTest, WritingQuotesOnlyWhatNeedsIt) {
    const std::vector<OutgoingEvent> events = {
        {{4, 11, 1995}, "Simple", EventKind::dated, 0, ""},
        {{1, 1, 2000}, "Virgule, \"guillemets\"", EventKind::dated, 0, ""},
        {{29, 2, 2000}, "Deux\nlignes", EventKind::dated, 0, ""},
    };
    // A comma, a quote or a line break calls for quotes, and inner quotes are doubled. The LF
    // within a text stays alone while rows end in CR LF.
    EXPECT_EQ(write_csv(events),
              "date,jour,texte\r\n"
              "04/11/1995,Samedi,Simple\r\n"
              "01/01/2000,Samedi,\"Virgule, \"\"guillemets\"\"\"\r\n"
              "29/02/2000,Mardi,\"Deux\nlignes\"\r\n");
}

}  // namespace
}  // namespace qv
