/*
 * Writes a single CSV field and reads a whole CSV text into records. CsvParser picks the separator
 * from the first line, then walks the text once, handing each character to quoted_char or
 * plain_char according to in_quotes_. These build field_, which end_field moves into current_,
 * which end_record moves into records_. A parser serves for one text, since records() moves its
 * result out.
 */
#include "csv/csv.h"

#include <optional>

namespace qv {
namespace {

// Excel's "Unicode text" separates by tabs.
char separator_of(std::string_view text) {
    bool in_quotes = false, comma = false, semicolon = false, tab = false;
    for (char c : text) {
        // A doubled quote flips the state twice, so it needs no case of its own: in "a"",b";c the
        // comma stays quoted and the semicolon is found.
        if (c == '"') in_quotes = !in_quotes;
        if (in_quotes) continue;
        if (c == '\n' || c == '\r') break;
        comma |= c == ',';
        semicolon |= c == ';';
        tab |= c == '\t';
    }
    if (comma) return ',';
    if (semicolon) return ';';
    return tab ? '\t' : ',';
}

}  // namespace

std::string csv_field(const std::string& field) {
    if (field.find_first_of(",\"\r\n") == std::string::npos) return field;
    std::string out = "\"";
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    return out + "\"";
}

namespace {

// The records of a text, read one character at a time.
class CsvParser {
  public:
    explicit CsvParser(std::string_view text) : text_(text), sep_(separator_of(text)) {}

    std::variant<std::vector<CsvRecord>, CsvError> records() {
        // record_start_ never passes i_ here: end_record gets i_ + 1 and the loop then steps onto
        // it, so the unsigned difference cannot wrap.
        for (i_ = 0; i_ < text_.size(); ++i_) {
            // Bounded before it is kept: a hostile record cannot take the memory.
            if (i_ - record_start_ > kMaxCsvRecord)
                return CsvError{current_.line, "ligne de plus de 1 Mio (1 048 576 octets)"};
            if (in_quotes_) {
                quoted_char(text_[i_]);
            } else if (auto error = plain_char(text_[i_])) {
                return *error;
            }
        }
        if (in_quotes_) return CsvError{current_.line, "guillemet ouvert jamais refermé"};
        // Keeps a last line that has no line end; after a final line end has_content_ is false and
        // nothing is added.
        end_record(text_.size());
        return std::move(records_);
    }

  private:
    void quoted_char(char c) {
        if (c == '"' && i_ + 1 < text_.size() && text_[i_ + 1] == '"') {
            field_ += '"';
            ++i_;
        } else if (c == '"') {
            in_quotes_ = false;
        } else {
            if (c == '\n') ++line_;
            field_ += c;
        }
    }

    std::optional<CsvError> plain_char(char c) {
        // The LF that follows ends the record, so CR LF counts as one line.
        if (c == '\r' && i_ + 1 < text_.size() && text_[i_ + 1] == '\n') return std::nullopt;
        if (c == '\n' || c == '\r') {
            ++line_;
            end_record(i_ + 1);
            return std::nullopt;
        }
        // Separators count as content: with commas, a line holding just "," gives two empty fields
        // and is not skipped as blank.
        has_content_ = true;
        if (c == sep_) {
            end_field();
        } else if (c == '"' && !field_started_) {
            in_quotes_ = was_quoted_ = field_started_ = true;
        } else if (was_quoted_) {
            return CsvError{line_, "caractère après un guillemet fermant"};
        } else {
            field_ += c;
            field_started_ = true;
        }
        return std::nullopt;
    }

    void end_field() {
        current_.fields.push_back(std::move(field_));
        field_.clear();
        was_quoted_ = field_started_ = false;
    }

    void end_record(std::size_t next) {
        if (has_content_) {
            end_field();
            records_.push_back(std::move(current_));
        }
        // plain_char has already raised line_, so the new record carries the number of its own
        // first line.
        current_ = CsvRecord{line_, {}};
        has_content_ = false;
        record_start_ = next;
    }

    std::string_view text_;
    char sep_;
    std::size_t i_ = 0, record_start_ = 0;
    std::vector<CsvRecord> records_;
    CsvRecord current_{1, {}};
    std::string field_;
    int line_ = 1;
    bool in_quotes_ = false, was_quoted_ = false, field_started_ = false, has_content_ = false;
};

}  // namespace

std::variant<std::vector<CsvRecord>, CsvError> parse_csv(const std::string& input) {
    std::string_view text = input;
    if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);  // a byte-order mark
    return CsvParser(text).records();
}

}  // namespace qv
