/*
 * Writes events as comma-separated records and reads such text back. The reader picks its
 * separator from the first line, then scans once, building a field, then a record, then the list;
 * end_field and end_record move each finished piece up a level and reset the flags for the next.
 * Any error drops the records read so far and returns only a line and a message.
 */
#include "tool/csv.h"

#include "dates/day_number.h"
#include "tool/date_text.h"

namespace qv {
namespace {

std::string quoted(const std::string& field) {
    // A field without special characters goes out bare. Otherwise it is wrapped and its inner
    // quotes doubled: a "b", c becomes "a ""b"", c".
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

std::string trimmed_name(const std::string& s) {
    const auto end = s.find_last_not_of(' ');
    return end == std::string::npos ? std::string() : s.substr(0, end + 1);
}

// Excel's "Unicode text" separates by tabs.
char separator_of(std::string_view text) {
    // Only the first line counts, and separators inside quotes are ignored, so a quoted header
    // containing a comma does not mislead the choice.
    bool in_quotes = false, comma = false, semicolon = false, tab = false;
    for (char c : text) {
        if (c == '"') in_quotes = !in_quotes;
        if (in_quotes) continue;
        if (c == '\n' || c == '\r') break;
        comma |= c == ',';
        semicolon |= c == ';';
        tab |= c == '\t';
    }
    // A comma wins over a semicolon and a semicolon over a tab, wherever they stand; with none of
    // them the line is a single field.
    if (comma) return ',';
    if (semicolon) return ';';
    return tab ? '\t' : ',';
}

}  // namespace

std::string write_csv(const std::vector<OutgoingEvent>& events) {
    // The commas in this header also make parse_csv choose the comma when it reads the file back.
    std::string out = "date,jour,texte\r\n";
    for (const OutgoingEvent& e : events) {
        const std::int32_t n = compute_day_number(e.date);
        out += two_digit_date(e.date) + "," + trimmed_name(weekday_name(n)) + "," + quoted(e.text) +
               "\r\n";
    }
    return out;
}

std::variant<std::vector<CsvRecord>, CsvError> parse_csv(const std::string& input) {
    std::string_view text = input;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
    const char sep = separator_of(text);

    std::vector<CsvRecord> records;
    CsvRecord current{1, {}};
    std::string field;
    int line = 1;
    bool in_quotes = false, was_quoted = false, field_started = false, has_content = false;
    auto end_field = [&] {
        current.fields.push_back(std::move(field));
        // A moved-from string has no guaranteed content, so it is cleared before reuse.
        field.clear();
        was_quoted = field_started = false;
    };
    std::size_t record_start = 0;
    auto end_record = [&](std::size_t next) {
        // Blank lines yield no record. A line holding only a separator does: "," gives two empty
        // fields, the second added by this end_field.
        if (has_content) {
            end_field();
            records.push_back(std::move(current));
        }
        // The line counter has already moved on, so the new record carries the line where it
        // begins.
        current = CsvRecord{line, {}};
        has_content = false;
        record_start = next;
    };

    for (std::size_t i = 0; i < text.size(); ++i) {
        // Bounded before it is kept: a hostile record cannot take the memory.
        if (i - record_start > kMaxCsvRecord)
            return CsvError{current.line, "ligne de plus de 1 Mio (1 048 576 octets)"};
        const char c = text[i];
        if (in_quotes) {
            // A doubled quote is one literal quote, and the extra increment skips its second half;
            // a single one closes the field.
            if (c == '"' && i + 1 < text.size() && text[i + 1] == '"') {
                field += '"';
                ++i;
            } else if (c == '"') {
                in_quotes = false;
            } else {
                if (c == '\n') ++line;
                field += c;
            }
            continue;
        }
        // The CR of a CR LF pair is dropped, leaving LF to end the record, so the line is counted
        // once. This comes before the was_quoted test, which would otherwise refuse a CR after a
        // closing quote.
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\n' || c == '\r') {
            ++line;
            end_record(i + 1);
            continue;
        }
        has_content = true;
        if (c == sep) {
            // Ending the field also resets was_quoted, so the next field may open with a quote of
            // its own.
            end_field();
        } else if (c == '"' && !field_started) {
            // A quote opens a quoted field only as its first character; later in a bare field it
            // is ordinary text.
            in_quotes = was_quoted = field_started = true;
        } else if (was_quoted) {
            return CsvError{line, "caractère après un guillemet fermant"};
        } else {
            field += c;
            field_started = true;
        }
    }
    // Reports the line where the record began, not the last line of the text.
    if (in_quotes) return CsvError{current.line, "guillemet ouvert jamais refermé"};
    // Stores a last record that has no line end; after a final line end has_content is false and
    // nothing is added.
    end_record(text.size());
    return records;
}

}  // namespace qv
