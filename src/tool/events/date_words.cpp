/*
 * Turns what a user types for a day into a CivilDate. typed_day tries the forms in a fixed order,
 * day and month alone, full date, signed count, then word, and the first that fits gives the
 * answer. Words pass through UTF-8 and folding before they are compared, so the tables below hold
 * folded spellings. looks_like_day reuses typed_day and keeps only whether it found something.
 */
#include "tool/events/date_words.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "text/closest_text.h"
#include "tool/events/text_match.h"

namespace qv {
namespace {

// `folded` must be spelled as folded_word returns it, without accents or capitals, or word_offset
// cannot match it.
struct DayWord {
    const char* folded;
    int offset;
};

constexpr DayWord kDayWords[] = {
    {"aujourd'hui", 0}, {"demain", 1}, {"apres-demain", 2}, {"hier", -1}};

// Sunday first, as civil_weekday counts.
constexpr const char* kWeekdays[] = {"dimanche", "lundi",    "mardi", "mercredi",
                                     "jeudi",    "vendredi", "samedi"};

// Checks lead bytes and the continuation bytes they call for; an empty string passes.
bool is_utf8(std::string_view s) {
    for (std::size_t i = 0; i < s.size();) {
        const auto c = static_cast<unsigned char>(s[i]);
        // The lead byte's top bits give the length: 110 is two bytes, 1110 three, 11110 four. A
        // stray continuation byte gives 0 and is refused.
        const std::size_t n = c < 0x80         ? 1
                              : (c >> 5) == 6  ? 2
                              : (c >> 4) == 14 ? 3
                              : (c >> 3) == 30 ? 4
                                               : 0;
        // Tested before the loop reads s[i + k], so a sequence cut short at the end is not read
        // past it.
        if (n == 0 || i + n > s.size()) return false;
        for (std::size_t k = 1; k < n; ++k) {
            if ((static_cast<unsigned char>(s[i + k]) & 0xC0) != 0x80) return false;
        }
        i += n;
    }
    return true;
}

// Option values reach us as the terminal typed them: "après" from a Latin-1
// or Latin-9 terminal is its own bytes, which mean the same letters there.
std::string as_utf8(std::string_view typed) {
    if (is_utf8(typed)) return std::string(typed);
    std::string out;
    for (const char ch : typed) {
        const auto c = static_cast<unsigned char>(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            // A Latin-1 byte is its own code point, below 0x100, so two bytes are enough: 0xE8 (è)
            // becomes 0xC3 0xA8.
            out += static_cast<char>(0xC0 | (c >> 6));
            out += static_cast<char>(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string folded_word(std::string_view typed) {
    bool replaced = false;
    return folded(to_cp437_closest(as_utf8(typed), replaced));
}

CivilDate days_from(const CivilDate& today, std::int64_t n) {
    return civil_from_days(civil_days(today) + n);
}

// "+N" or "-N", at most five digits.
std::optional<int> signed_days(std::string_view typed) {
    // A sign and one to five digits make two to six characters, and 99999 fits an int.
    if (typed.size() < 2 || typed.size() > 6 || (typed[0] != '+' && typed[0] != '-'))
        return std::nullopt;
    int n = 0;
    // from_chars takes no "+", so reading starts after the sign; the end is checked so that "+3j"
    // is refused.
    const auto [end, ec] = std::from_chars(typed.data() + 1, typed.data() + typed.size(), n);
    if (ec != std::errc() || end != typed.data() + typed.size()) return std::nullopt;
    return typed[0] == '-' ? -n : n;
}

std::optional<int> word_offset(const std::string& word, const CivilDate& today) {
    for (const DayWord& w : kDayWords) {
        if (word == w.folded) return w.offset;
    }
    const int this_weekday = civil_weekday(civil_days(today));
    for (int w = 0; w < 7; ++w) {
        if (word == kWeekdays[w]) {
            // Adding 7 keeps the remainder from going negative: on a Friday (5), "lundi" (1) gives
            // (1 - 5 + 7) % 7 = 3 days. Today's own weekday gives 0, which becomes 7.
            const int ahead = (w - this_weekday + 7) % 7;
            return ahead == 0 ? 7 : ahead;
        }
    }
    return std::nullopt;
}

CivilDate next_day_and_month(int day, int month, const CivilDate& today) {
    const std::int64_t from = civil_days(today);
    // 2000 is a leap year, so 29/02 takes this branch and the loop ends at a year that has the
    // day.
    if (day <= gregorian_month_length(month, 2000)) {
        // 29/02 waits for the next leap year; others come within a year.
        for (int year = today.year;; ++year) {
            const CivilDate d{day, month, year};
            if (is_real_date(d) && civil_days(d) >= from) return d;
        }
    }
    const CivilDate this_year{day, month, today.year};
    // The day it runs on to is compared, but the typed one is returned: 31/04 falls on 1 May, so
    // it stays in this year through 1 May and moves to the next from 2 May.
    const bool past = civil_days(actual_date(day, month, today.year)) < from;
    return past ? CivilDate{day, month, today.year + 1} : this_year;
}

}  // namespace

bool is_day_and_month(std::string_view typed) {
    // A lone "/" leaves out full dates; the added year lets parse_date judge the rest, and being a
    // leap year it has a 29/02.
    return std::count(typed.begin(), typed.end(), '/') == 1 &&
           parse_date(std::string(typed) + "/2000").has_value();
}

std::optional<CivilDate> typed_day(std::string_view typed, const CivilDate& today) {
    if (is_day_and_month(typed)) {
        const CivilDate d = *parse_date(std::string(typed) + "/2000");
        return next_day_and_month(d.day, d.month, today);
    }
    if (const auto d = parse_date(typed)) return d;
    if (const auto n = signed_days(typed)) return days_from(today, *n);
    if (const auto n = word_offset(folded_word(typed), today)) return days_from(today, *n);
    return std::nullopt;
}

bool looks_like_day(std::string_view typed) {
    // Digits with "/" or "-" between them are meant as a date, even an impossible one.
    const bool digits = !typed.empty() &&
                        typed.find_first_not_of("0123456789/-") == std::string_view::npos &&
                        typed.find_first_of("0123456789") != std::string_view::npos &&
                        typed.find_first_of("/-") != std::string_view::npos;
    // The reference date is arbitrary, since only the presence of a result counts. "99/99" is
    // accepted through `digits` although typed_day finds no date in it.
    return digits || typed_day(typed, CivilDate{1, 1, 2000}).has_value();
}

}  // namespace qv
