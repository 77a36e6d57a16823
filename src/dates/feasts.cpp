/*
 * Recognises the feast texts, works out their dates for a year and stamps records with their day
 * number and weekday. easter_date gives the base from which add_days reaches the other two feasts;
 * each setter then writes the text and stamps last. set_named_feast turns a typed word into its
 * stored text, by which refresh_feast chooses the setter.
 */
#include "dates/feasts.h"

#include "dates/day_number.h"
#include "text/cp437.h"

namespace qv {
namespace {

// Remainder in 0..n-1 whatever the sign of a, so that any year gives a date in
// March or April.
int mod(int a, int n) {
    // In C++ -1 % 4 is -1; adding 4 and reducing again gives 3.
    return ((a % n) + n) % n;
}

// Easter's date moved on by `days`, carried into the following months. The
// month is checked so that any record ends the loop.
void add_days(EventRecord& rec, int days) {
    int day = rec.day + days;
    int month = rec.month;
    // From 31 March, 49 days on: day 80 of March is day 49 of April, then 19 May.
    while (month >= 1 && month <= 12 && day > month_length(month, rec.year)) {
        day -= month_length(month, rec.year);
        ++month;
    }
    rec.day = static_cast<std::int16_t>(day);
    rec.month = static_cast<std::int16_t>(month);
}

}  // namespace

const std::string& easter_text() {
    static const std::string text = "* Jour de Pâques"_cp;
    return text;
}

const std::string& ascension_text() {
    static const std::string text = "* Jour de l'Ascension"_cp;
    return text;
}

const std::string& pentecost_text() {
    static const std::string text = "* Jour de la Pentecôte"_cp;
    return text;
}

// To be called after any change of day, month or year; easter_date does not call it.
void stamp_date(EventRecord& rec) {
    const std::int32_t n = compute_day_number(rec.day, rec.month, rec.year);
    rec.day_number = n;
    rec.weekday = weekday_abbrev(n);
}

// Gauss's rule with the constants M = 24 and N = 5 of the years 1900 to 2099.
void easter_date(EventRecord& rec, int current_year) {
    const int y = current_year;
    const int a = mod(y, 19), b = mod(y, 4), c = mod(y, 7);
    // For 2024, a = 10, b = 0 and c = 1, so d = 214 % 30 = 4 and e = 33 % 7 = 5: day 31, 31 March.
    const int d = (19 * a + 24) % 30;
    const int e = (2 * b + 4 * c + 6 * d + 5) % 7;
    int day = 22 + d + e;
    int month = 3;
    if (day > 31) {
        day -= 31;
        month = 4;
    }
    // The rule's two exceptions, both already in April: 1981 has d = 29 and e = 6, which gives 26
    // April, brought back to the 19th.
    if (d == 29 && e == 6) day = 19;
    if (d == 28 && e == 6 && a > 10) day = 18;
    rec.year = static_cast<std::int16_t>(y);
    rec.month = static_cast<std::int16_t>(month);
    rec.day = static_cast<std::int16_t>(day);
}

void set_easter(EventRecord& rec, int current_year) {
    easter_date(rec, current_year);
    rec.text = easter_text();
    stamp_date(rec);
}

void set_ascension(EventRecord& rec, int current_year) {
    easter_date(rec, current_year);
    add_days(rec, 39);
    rec.text = ascension_text();
    stamp_date(rec);
}

void set_pentecost(EventRecord& rec, int current_year) {
    easter_date(rec, current_year);
    add_days(rec, 49);
    rec.text = pentecost_text();
    stamp_date(rec);
}

bool is_permanent(const std::string& text) {
    return !text.empty() && text[0] == '*';
}

// These texts also begin with "*", so is_permanent holds for them too: code telling the kinds
// apart asks this first.
bool is_feast(const std::string& text) {
    return text == easter_text() || text == ascension_text() || text == pentecost_text();
}

std::optional<std::string> feast_named(const std::string& typed) {
    // Only a..z are raised, whatever the locale.
    std::string key = typed;
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    if (key == "PAQUES") return easter_text();
    if (key == "ASCENSION") return ascension_text();
    if (key == "PENTECOTE") return pentecost_text();
    return std::nullopt;
}

bool set_named_feast(EventRecord& rec, int year) {
    const auto feast = feast_named(rec.text);
    if (!feast) return false;
    // The stored text goes in first, because refresh_feast leaves a record with any other text
    // alone.
    rec.text = *feast;
    refresh_feast(rec, year);
    return true;
}

void refresh_feast(EventRecord& rec, int year) {
    if (rec.text == easter_text()) set_easter(rec, year);
    if (rec.text == ascension_text()) set_ascension(rec, year);
    if (rec.text == pentecost_text()) set_pentecost(rec, year);
}

// 29/2 stays 29/2 in a common year, ready for the next leap year; only its day number runs on to 1
// March.
void renew_permanent(EventRecord& rec, int current_year) {
    rec.year = static_cast<std::int16_t>(current_year);
    stamp_date(rec);
}

}  // namespace qv
