/*
 * Turns the diary's events into CSV text and reads such text back into events. Reading has two
 * levels of failure: a text that does not parse, holds no record or lacks a needed column sets
 * `error` and yields no events, while a faulty row adds a note and the rows after it are still
 * read. Columns are found by their header names, so their order is free and other columns, the
 * weekday among them, are ignored.
 */
#include "tool/calendar_files/csv_events.h"

#include <algorithm>

#include "csv/csv.h"
#include "dates/day_number.h"
#include "tool/events/date_text.h"

namespace qv {
namespace {

// Blanks around the name and its case do not count: " Date " matches "date". A cell of blanks
// alone gives npos, tested first because substr would throw on it. The lambda takes unsigned char
// since tolower is undefined for negative values.
std::string header_name(std::string s) {
    const auto first = s.find_first_not_of(' ');
    const auto last = s.find_last_not_of(' ');
    s = first == std::string::npos ? "" : s.substr(first, last - first + 1);
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// With a name given twice the first column wins; -1 means absent, so callers test it before using
// it as an index.
int column(const std::vector<std::string>& header, const char* name) {
    for (std::size_t i = 0; i < header.size(); ++i) {
        if (header_name(header[i]) == name) return static_cast<int>(i);
    }
    return -1;
}

std::string line_name(int line) {
    return "ligne " + std::to_string(line);
}

std::string trimmed_name(const std::string& s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

}  // namespace

// The event's kind has no column: reading back tells a yearly event by the "*" that opens its
// text.
std::string write_csv(const std::vector<OutgoingEvent>& events) {
    std::string out = "date,jour,texte\r\n";
    for (const OutgoingEvent& e : events) {
        const std::int32_t n = compute_day_number(e.date);
        out += two_digit_date(e.date) + "," + trimmed_name(weekday_name(n)) + "," +
               csv_field(e.text) + "\r\n";
    }
    return out;
}

IncomingEvents events_from_csv(const std::string& text) {
    IncomingEvents out;
    auto parsed = parse_csv(text);
    if (const CsvError* err = std::get_if<CsvError>(&parsed)) {
        out.error = line_name(err->line) + " : " + err->what;
        return out;
    }
    const auto& records = std::get<std::vector<CsvRecord>>(parsed);
    if (records.empty()) {
        out.error = "fichier vide (une ligne d'en-tête « date,texte » est attendue)";
        return out;
    }
    const int date_col = column(records[0].fields, "date");
    const int text_col = column(records[0].fields, "texte");
    if (date_col < 0 || text_col < 0) {
        out.error =
            line_name(records[0].line) + " : en-tête sans les colonnes « date » et « texte »";
        return out;
    }
    // The shortest row that holds both cells: with "date" at 0 and "texte" at 2, three cells are
    // needed and a row of two is noted. This check is what makes the indexing below valid.
    const auto needed = static_cast<std::size_t>(std::max(date_col, text_col)) + 1;
    for (std::size_t r = 1; r < records.size(); ++r) {
        const CsvRecord& rec = records[r];
        // Spreadsheets end many files with rows of empty cells.
        const bool empty_row = std::all_of(rec.fields.begin(), rec.fields.end(), [](const auto& f) {
            return f.find_first_not_of(' ') == std::string::npos;
        });
        // Tested before the cell count, so that a short blank row passes without a note.
        if (empty_row) continue;
        // A row that cannot be read is left out; the others are imported.
        if (rec.fields.size() < needed) {
            out.notes.push_back(line_name(rec.line) + " : " + std::to_string(rec.fields.size()) +
                                " champ(s), " + std::to_string(needed) +
                                " attendus, laissé de côté");
            continue;
        }
        const std::string& date_text = rec.fields[static_cast<std::size_t>(date_col)];
        const auto date = parse_date(date_text);
        if (!date) {
            out.notes.push_back(line_name(rec.line) + " : date « " + date_text +
                                " » illisible (JJ/MM/AAAA ou AAAA-MM-JJ attendu), laissé de côté");
            continue;
        }
        std::string event_text = rec.fields[static_cast<std::size_t>(text_col)];
        // Worked out before the text is moved from below. Leading blanks are skipped, so "  *Fête"
        // is yearly too, and the text keeps its blanks and its asterisk.
        const bool yearly = event_text.find_first_not_of(' ') != std::string::npos &&
                            event_text[event_text.find_first_not_of(' ')] == '*';
        out.events.push_back({*date,
                              std::move(event_text),
                              yearly ? EventKind::anniversary : EventKind::dated,
                              line_name(rec.line),
                              false,
                              {}});
    }
    return out;
}

}  // namespace qv
