#include "screens/field_input.h"

#include <optional>
#include <string>
#include <string_view>

namespace qv {
namespace {

// Reads keys until one of the field's keys arrives; everything else, the 0 of
// an extended key included, is dropped without a sign.
template <class Taken>
std::uint8_t read_field_key(Console& c, Taken taken) {
    for (;;) {
        const std::uint8_t key = c.read_key();
        if (key == kBackspace || key == kEnter || key == kEsc || taken(key)) return key;
    }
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

    void append(std::uint8_t ch) {
        if (static_cast<int>(typed_.size()) >= max_len_) return;
        Screen& s = c_.screen;
        s.goto_xy(x_ + static_cast<int>(typed_.size()), y_);
        typed_ += static_cast<char>(ch);
        s.text_attr = typing_attr_;
        s.write_char(ch);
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
        s.write_text(shown);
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

}  // namespace

void input_text(Console& c, int x, int y, std::string& text, std::uint8_t typing_attr,
                std::uint8_t field_attr, int max_len) {
    const std::string old_text = text;
    const std::uint8_t old_attr = c.screen.text_attr;
    FieldBuffer field(c, x, y, typing_attr, field_attr, max_len);
    std::uint8_t key;
    do {
        key = read_field_key(c, [](std::uint8_t k) { return k >= 32; });
        if (key == kBackspace) {
            field.erase_last();
        } else if (key != kEnter && key != kEsc) {
            field.append(key);
        }
    } while (key != kEnter && key != kEsc);
    text = key == kEsc ? old_text : field.text();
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
        const std::uint8_t key = read_field_key(c, is_number_char);
        if (key == kEsc) {
            value = old_value;
            break;
        }
        if (key == kEnter) {
            // A failed conversion leaves the field as it is, to be mended.
            if (const auto n = to_number(field.text())) {
                value = *n;
                break;
            }
        } else if (key == kBackspace) {
            field.erase_last();
        } else {
            field.append(key);
        }
    }
    field.show_final("");
    c.screen.write_int(value, max_len);
    c.screen.text_attr = old_attr;
}

}  // namespace qv
