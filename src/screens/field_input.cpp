#include "screens/field_input.h"

#include <optional>
#include <string>
#include <string_view>

#include "text/closest_text.h"

namespace qv {
namespace {

// What a key does to a field.
enum class FieldKey { enter, esc, backspace, character, none };

FieldKey field_key(const KeyCode& k) {
    if (k.is_control(kEnter)) return FieldKey::enter;
    if (k.is_control(kEsc)) return FieldKey::esc;
    if (k.is_control(kBackspace)) return FieldKey::backspace;
    // Typed text whatever its byte; a scan code (the second half of an
    // extended key) types its character, as on a PC: F1 types ";".
    if (k.text != 0 || k.code >= 32) return FieldKey::character;
    return FieldKey::none;  // the other control keys and the 0 of an extended key
}

// The typed characters of one field, echoed as they come; Backspace blanks the
// last one in the field's colour.
class FieldBuffer {
  public:
    FieldBuffer(Console& c, int x, int y, std::uint8_t typing_attr, std::uint8_t field_attr,
                int max_len)
        : c_(c),
          x_(x),
          y_(y),
          typing_attr_(typing_attr),
          field_attr_(field_attr),
          max_len_(max_len) {
        Screen& s = c_.screen;
        s.text_attr = field_attr_;
        s.goto_xy(x_, y_);
        s.write_text(std::string(max_len_, ' '));
        s.text_attr = typing_attr_;
        s.goto_xy(x_, y_);
    }

    const std::string& text() const { return typed_; }

    int room() const { return max_len_ - static_cast<int>(typed_.size()); }

    void append(std::uint8_t ch) {
        if (room() <= 0) return;
        Screen& s = c_.screen;
        s.goto_xy(x_ + static_cast<int>(typed_.size()), y_);
        typed_ += static_cast<char>(ch);
        s.text_attr = typing_attr_;
        s.write_glyph(ch);
    }

    void erase_last() {
        if (typed_.empty()) return;
        typed_.pop_back();
        Screen& s = c_.screen;
        s.goto_xy(x_ + static_cast<int>(typed_.size()), y_);
        s.text_attr = field_attr_;
        s.write_char(' ');
        s.text_attr = typing_attr_;
        s.goto_xy(x_ + static_cast<int>(typed_.size()), y_);
    }

    // The field blanked and the final value written in the field's colour.
    void show_final(std::string_view shown) {
        Screen& s = c_.screen;
        s.text_attr = field_attr_;
        s.goto_xy(x_, y_);
        s.write_text(std::string(max_len_, ' '));
        s.goto_xy(x_, y_);
        s.write_glyphs(shown);
    }

  private:
    Console& c_;
    int x_, y_;
    std::uint8_t typing_attr_, field_attr_;
    int max_len_;
    std::string typed_;
};

// An optional "-" then one or more digits, and nothing else; a value beyond
// 16 bits fails too.
std::optional<std::int16_t> to_number(std::string_view s) {
    const bool negative = !s.empty() && s.front() == '-';
    if (negative) s.remove_prefix(1);
    if (s.empty()) return std::nullopt;
    long n = 0;
    for (char ch : s) {
        if (ch < '0' || ch > '9') return std::nullopt;
        n = n * 10 + (ch - '0');
        if (n > 32768) return std::nullopt;
    }
    if (negative) n = -n;
    if (n > 32767) return std::nullopt;
    return static_cast<std::int16_t>(n);
}

bool is_number_char(std::uint8_t ch) {
    return ch == '-' || ch == '.' || (ch >= '0' && ch <= '9');
}

// A typed character as code page 437: itself, or its closest form ("EUR"),
// or one closest character where that form has no room.
void append_typed(FieldBuffer& field, char32_t c) {
    const std::string form = closest_cp437(c);
    if (static_cast<int>(form.size()) <= field.room()) {
        for (char ch : form) field.append(static_cast<std::uint8_t>(ch));
    } else {
        field.append(closest_cp437_char(c));
    }
}

}  // namespace

void input_text(Console& c, int x, int y, std::string& text, std::uint8_t typing_attr,
                std::uint8_t field_attr, int max_len) {
    const std::string old_text = text;
    const std::uint8_t old_attr = c.screen.text_attr;
    FieldBuffer field(c, x, y, typing_attr, field_attr, max_len);
    FieldKey action;
    do {
        const KeyCode k = c.read_key();
        action = field_key(k);
        if (action == FieldKey::backspace) {
            field.erase_last();
        } else if (action == FieldKey::character) {
            if (k.text != 0)
                append_typed(field, k.text);
            else
                field.append(k.code);
        }
    } while (action != FieldKey::enter && action != FieldKey::esc);
    text = action == FieldKey::esc ? old_text : field.text();
    field.show_final(text);
    c.screen.text_attr = old_attr;
}

void input_number(Console& c, int x, int y, std::int16_t& value, std::uint8_t typing_attr,
                  std::uint8_t field_attr, int max_len) {
    const std::int16_t old_value = value;
    const std::uint8_t old_attr = c.screen.text_attr;
    value = 0;
    FieldBuffer field(c, x, y, typing_attr, field_attr, max_len);
    for (;;) {
        const KeyCode k = c.read_key();
        const FieldKey action = field_key(k);
        if (action == FieldKey::esc) {
            value = old_value;
            break;
        }
        if (action == FieldKey::enter) {
            // A failed conversion leaves the field as it is, to be mended.
            if (const auto n = to_number(field.text())) {
                value = *n;
                break;
            }
        } else if (action == FieldKey::backspace) {
            field.erase_last();
        } else if (action == FieldKey::character && is_number_char(k.code) &&
                   (k.text == 0 || k.text == k.code)) {
            field.append(k.code);
        }
    }
    field.show_final("");
    c.screen.write_int(value, max_len);
    c.screen.text_attr = old_attr;
}

}  // namespace qv
