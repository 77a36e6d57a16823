#include "console/terminal/terminal_setup.h"

#include <curses.h>
#include <langinfo.h>

#include <clocale>
#include <cstdlib>
#include <cstring>

#include "console/terminal/terminal_checks.h"

namespace qv {
namespace {

// Sequences terminals send although their terminfo entry names others.
struct ExtraKey {
    const char* sequence;
    int code;
};
const ExtraKey kExtraKeys[] = {
    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
    {"\033OP", KEY_F(1)},   {"\033OQ", KEY_F(2)},   {"\033OR", KEY_F(3)},   {"\033OS", KEY_F(4)},
    {"\033[[A", KEY_F(1)},  {"\033[[B", KEY_F(2)},  {"\033[[C", KEY_F(3)},  {"\033[[D", KEY_F(4)},
    {"\033[[E", KEY_F(5)},  {"\033[1~", KEY_HOME},  {"\033[7~", KEY_HOME},  {"\033[H", KEY_HOME},
    {"\033OH", KEY_HOME},   {"\033[4~", KEY_END},   {"\033[8~", KEY_END},   {"\033[F", KEY_END},
    {"\033OF", KEY_END},
};

bool locale_is_utf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace

LocaleCharset set_up_locale() {
    std::setlocale(LC_CTYPE, "");
    const LocaleCharset set = LocaleCharset::of_locale();
    if (set.utf8() && !locale_is_utf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
    return set;
}

void set_input_modes() {
    // newterm reads ESCDELAY itself, but leaves ncurses' second-long default
    // when it is unset.
    set_escdelay(escape_delay_ms(std::getenv("ESCDELAY")));
    raw();
    noecho();
    nonl();
    intrflush(stdscr, FALSE);
    keypad(stdscr, TRUE);
    meta(stdscr, TRUE);
    nodelay(stdscr, TRUE);
    // No look at the keyboard in the middle of each update (two polls each
    // time): a frame of 80x25 is always written whole.
    typeahead(-1);
    for (const ExtraKey& key : kExtraKeys) define_key(key.sequence, key.code);
}

ColourDepth set_up_colours() {
    ColourDepth depth = ColourDepth::none;
    if (!has_colors() || start_color() != OK) return depth;
    if (COLORS >= 16 && COLOR_PAIRS >= pair_count(ColourDepth::sixteen))
        depth = ColourDepth::sixteen;
    else if (COLORS >= 8 && COLOR_PAIRS >= pair_count(ColourDepth::eight))
        depth = ColourDepth::eight;
    if (depth != ColourDepth::none) {
        const PairColours resting = pair_colours(0, depth);
        assume_default_colors(resting.fg, resting.bg);
    }
    for (short pair = 1; pair < static_cast<short>(pair_count(depth)); ++pair) {
        const PairColours c = pair_colours(pair, depth);
        init_pair(pair, c.fg, c.bg);
    }
    return depth;
}

}  // namespace qv
