/*
 * Holds iso_date and two_digit_date to one table of dates, each written year first and day first.
 * Neither checks the calendar, so 31 April and day 0 come out as given.
 */
#include "tool/events/date_text.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

TEST(DateText, IsoAndFileFormsOfAnyDate) {
    struct Case {
        CivilDate date;
        const char* iso;
        const char* two_digit;
    };
    // Widths are minimums: day 100 stays whole, and the sign counts, so year -1 gives -001.
    const Case cases[] = {
        {{24, 12, 2026}, "2026-12-24", "24/12/2026"},
        {{1, 1, 1900}, "1900-01-01", "01/01/1900"},
        {{31, 4, 2099}, "2099-04-31", "31/04/2099"},
        {{5, 3, 7}, "0007-03-05", "05/03/0007"},
        {{0, 0, 0}, "0000-00-00", "00/00/0000"},
        // Out of the usual widths, as a note may quote a file's date.
        {{1, 1, 10000}, "10000-01-01", "01/01/10000"},
        {{1, 1, -1}, "-001-01-01", "01/01/-001"},
        {{100, 1, 2026}, "2026-01-100", "100/01/2026"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(iso_date(c.date), c.iso) << c.iso;
        EXPECT_EQ(two_digit_date(c.date), c.two_digit) << c.two_digit;
    }
}

}  // namespace
}  // namespace qv
