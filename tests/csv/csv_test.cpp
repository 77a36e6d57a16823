/*
 * Checks that CSV text becomes records, each with its fields and the line it starts on, or else a
 * single error with a line. The result is a variant, so each test asserts which of the two it
 * holds before taking it out.
 */
#include "csv/csv.h"

#include <gtest/gtest.h>

namespace qv {
namespace {

using Fields = std::vector<std::vector<std::string>>;

TEST(CsvTest, ReadsQuotedFieldsSeparatorsAndLineEnds) {
    const struct {
        const char* name;
        // The byte-order mark stands in a literal of its own because a hexadecimal escape would
        // swallow the a and b after it.
        std::string text;
        Fields fields;
        std::vector<int> lines;
    } cases[] = {
        {"plain, CR LF", "a,b\r\nc,d\r\n", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"LF alone, no last line end", "a,b\nc,d", {{"a", "b"}, {"c", "d"}}, {1, 2}},
        {"quotes doubled, separator and line end inside quotes",
         "x,\"a \"\"b\"\", c\r\nd\"\r\ny,z\r\n",
         {{"x", "a \"b\", c\r\nd"}, {"y", "z"}},
         {1, 3}},
        {"empty fields", ",\r\n\"\",x,\r\n", {{"", ""}, {"", "x", ""}}, {1, 2}},
        {"blank lines skipped", "a\r\n\r\n\r\nb\r\n", {{"a"}, {"b"}}, {1, 4}},
        {"semicolons when the header has no comma",
         "date;texte\n1/1/2026;a, b\n",
         {{"date", "texte"}, {"1/1/2026", "a, b"}},
         {1, 2}},
        {"byte-order mark",
         "\xEF\xBB\xBF"
         "a,b\n",
         {{"a", "b"}},
         {1}},
    };
    for (const auto& c : cases) {
        const auto parsed = parse_csv(c.text);
        ASSERT_TRUE(std::holds_alternative<std::vector<CsvRecord>>(parsed)) << c.name;
        Fields fields;
        std::vector<int> lines;
        for (const CsvRecord& r : std::get<std::vector<CsvRecord>>(parsed)) {
            fields.push_back(r.fields);
            lines.push_back(r.line);
        }
        EXPECT_EQ(fields, c.fields) << c.name;
        EXPECT_EQ(lines, c.lines) << c.name;
    }
}

TEST(CsvTest, MalformedQuotingIsReportedWithItsLine) {
    const auto open = parse_csv("a,b\r\nc,\"d\r\ne\r\n");
    ASSERT_TRUE(std::holds_alternative<CsvError>(open));
    EXPECT_EQ(std::get<CsvError>(open).line, 2);
    const auto after = parse_csv("a,b\r\nc,\"d\"e\r\n");
    ASSERT_TRUE(std::holds_alternative<CsvError>(after));
    EXPECT_EQ(std::get<CsvError>(after).line, 2);
}

}  // namespace
}  // namespace qv
