// Comma-separated values: RFC 4180 (quotes doubled inside quoted fields,
// lines ended by CR LF), UTF-8, a header line.
#pragma once

#include <string>
#include <variant>
#include <vector>

namespace qv {

// A field as written: quoted, its quotes doubled, when it holds a comma, a
// quote or a line end.
std::string csv_field(const std::string& field);

// A record longer than this, line ends inside quotes included, is refused.
inline constexpr std::size_t kMaxCsvRecord = 1 << 20;

struct CsvRecord {
    int line = 0;  // where the record begins, from 1
    std::vector<std::string> fields;
};

struct CsvError {
    int line = 0;
    std::string what;
};

// Records as written, the header first; blank lines are skipped, LF alone
// ends a line as CR LF does, and a header holding ";" but no "," makes ";"
// the separator (as spreadsheets set to French write it), one holding tabs
// only the tab (Excel's "Unicode text").
std::variant<std::vector<CsvRecord>, CsvError> parse_csv(const std::string& text);

}  // namespace qv
