/*
 * Checks how raw calendar text is cut into content lines, each with its name, parameters and
 * value. lines_of gathers what for_each_content_line hands to its callback, so that a whole text
 * can be compared with a list of expected lines. Folding, quoting, malformed lines and the length
 * limit are covered, then the helpers that unescape text and compare names.
 */
#include "icalendar/content_lines.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace qv {
namespace {

// Compared member by member, so a wrong line number fails a case as surely as a wrong value.
struct Seen {
    int line;
    std::string name, params, value;
    bool too_long;
    bool operator==(const Seen&) const = default;
};

std::vector<Seen> lines_of(const std::string& text) {
    std::vector<Seen> out;
    for_each_content_line(text, [&](const ContentLine& cl) {
        std::string params;
        // Joined as name=value; in the order met. Quotes around a single value are gone by now,
        // while a list such as "a","b" keeps them.
        for (const auto& [n, v] : cl.params) params += std::string(n) + "=" + std::string(v) + ";";
        out.push_back({cl.line, std::string(cl.name), params, std::string(cl.value), cl.too_long});
    });
    return out;
}

TEST(ContentLinesTest, SplitsUnfoldsAndSkipsWhatIsNotALine) {
    const struct {
        const char* name;
        std::string text;
        std::vector<Seen> lines;
    } cases[] = {
        {"CR LF and LF alone",
         "A:1\r\nB:2\nC:3",
         {{1, "A", "", "1", false}, {2, "B", "", "2", false}, {3, "C", "", "3", false}}},
        {"folded by a blank and by a tab, from its first line",
         "SUMMARY:Ren\r\n contre\r\n\t ici\r\nX:y\r\n",
         {{1, "SUMMARY", "", "Rencontre ici", false}, {4, "X", "", "y", false}}},
        {"quoted parameter values keep : ; ,",
         "ATTENDEE;CN=\"Dupont; Jean: chef\";ROLE=CHAIR:mailto:j@d.fr\r\n",
         {{1, "ATTENDEE", "CN=Dupont; Jean: chef;ROLE=CHAIR;", "mailto:j@d.fr", false}}},
        {"several values of one parameter kept as written",
         "X;MEMBER=\"a\",\"b\":v\r\n",
         {{1, "X", "MEMBER=\"a\",\"b\";", "v", false}}},
        {"blank lines, no colon, a parameter without =, text after a closing quote",
         "\r\nnothing here\r\nA;B:c\r\nD;E=\"f\"g:h\r\nOK:1\r\n",
         {{5, "OK", "", "1", false}}},
        {"a fold with nothing before it is a line of its own",
         " X:1\r\n",
         {{1, " X", "", "1", false}}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines_of(c.text), c.lines) << c.name;
}

// A line past the limit, in one piece or folded, keeps only its name and the
// lines after it are read as usual.
TEST(ContentLinesTest, ALineTooLongKeepsOnlyItsName) {
    const std::string big(kMaxContentLine + 1, 'x');
    std::string folded = "ATTACH;VALUE=BINARY:";
    for (std::size_t n = 0; n <= kMaxContentLine / 70; ++n)
        folded += std::string(70, 'A') + "\r\n ";
    folded += "A\r\n";
    // The limit covers name, colon and value without the line end, hence the kMaxContentLine - 2
    // after "A:". A long line with no colon is still reported, with an empty name, although a
    // short one is skipped.
    const struct {
        const char* name;
        std::string text;
        std::vector<Seen> lines;
    } cases[] = {
        {"in one piece",
         "A:1\r\nSUMMARY:" + big + "\r\nB:2\r\n",
         {{1, "A", "", "1", false}, {2, "SUMMARY", "", "", true}, {3, "B", "", "2", false}}},
        {"folded",
         folded + "B:2\r\n",
         {{1, "ATTACH", "", "", true}, {kMaxContentLine / 70 + 3, "B", "", "2", false}}},
        {"no name to read", big + "\r\nB:2\r\n", {{1, "", "", "", true}, {2, "B", "", "2", false}}},
        {"exactly at the limit is kept",
         "A:" + std::string(kMaxContentLine - 2, 'y'),
         {{1, "A", "", std::string(kMaxContentLine - 2, 'y'), false}}},
    };
    for (const auto& c : cases) EXPECT_EQ(lines_of(c.text), c.lines) << c.name;
}

TEST(ContentLinesTest, TextValuesAreUnescaped) {
    // Pairs are read from the left, so the doubled backslash becomes one and the d after it is
    // plain text. A lone backslash at the end has nothing to escape and stays.
    EXPECT_EQ(unescaped_text("a\\, b\\; c\\\\d\\ne\\Nf\\"), "a, b; c\\d\ne\nf\\");
    EXPECT_TRUE(equal_nocase("Dtstart", "DTSTART"));
    EXPECT_FALSE(equal_nocase("DTSTART", "DTSTAR"));
}

}  // namespace
}  // namespace qv
