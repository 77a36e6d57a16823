#include "console/terminal/terminal_backend.h"

#include <curses.h>
#include <langinfo.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <deque>
#include <string>
#include <type_traits>

#include "console/console.h"
#include "console/cp437.h"
#include "console/terminal/colour_map.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/terminal_checks.h"
#include "console/terminal/terminal_signals.h"

namespace qv {
namespace {

namespace sig = terminal_signals;

const wchar_t* const kTooSmall = L"Agrandissez la fenêtre à 80×25 au moins";
// Short lines, for the narrowest windows.
const wchar_t* const kKeysIgnored[] = {L"Touches ignorées d'ici là, sauf Ctrl-C",
                                       L"qui quitte sans enregistrer."};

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

// A terminfo capability without its padding marks ($<5>), for the crash restore.
std::string capability(const char* name) {
    char* value = tigetstr(name);
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    std::string out;
    for (const char* p = value; *p != '\0'; ++p) {
        if (p[0] == '$' && p[1] == '<') {
            const char* close = std::strchr(p, '>');
            if (close != nullptr) {
                p = close;
                continue;
            }
        }
        out += *p;
    }
    return out;
}

bool locale_is_utf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr &&
           (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

void write_all(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

}  // namespace

struct TerminalBackend::Impl {
    bool started = false;
    bool ended = false;
    bool finished = false;
    bool refused = false;  // the terminal could not be used: nothing of the screen is shown
    SCREEN* terminal = nullptr;
    termios saved_modes{};
    ColourDepth depth = ColourDepth::none;

    Screen last;  // what the terminal should show, for redraws
    bool have_last = false;
    static_assert(sizeof(Cell) == 2 && std::is_trivially_copyable_v<Cell>, "rows compare as bytes");
    std::array<Cell, kScreenWidth * kScreenHeight> shown{};
    bool shown_valid = false;
    int cursor_state = -1;  // -1: unknown, as after a redraw
    int cursor_row = 0, cursor_column = 0;

    KeyDecoder decoder;
    std::deque<KeyEvent> keys;

    static Impl* active;
    static void restore_at_exit() {
        if (active != nullptr) active->leave();
    }

    void start();
    void leave();
    void show_cursor(bool visible);
    void draw();
    void redraw_all();
    void read_keys();
    void handle_signals(bool woken);
    void suspend();
    bool too_small() const { return LINES < kScreenHeight || COLS < kScreenWidth; }
    int suspend_key() const;
};

TerminalBackend::Impl* TerminalBackend::Impl::active = nullptr;

void TerminalBackend::Impl::start() {
    started = true;
    // Glyphs above 127 are blanks to ncursesw unless the locale is UTF-8: the
    // program's own text is code page 437, so only the output encoding matters.
    std::setlocale(LC_CTYPE, "");
    if (!locale_is_utf8()) std::setlocale(LC_CTYPE, "C.UTF-8");
    tcgetattr(STDIN_FILENO, &saved_modes);
    terminal = newterm(nullptr, stdout, stdin);
    if (terminal == nullptr) {
        ended = true;
        refused = true;
        TerminalFacts facts;
        if (const char* name = std::getenv("TERM")) facts.term = name;
        facts.known = false;
        std::fprintf(stderr, "%s\n", terminal_refusal(facts).c_str());
        throw ProgramExit{1};
    }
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

    if (has_colors() && start_color() == OK) {
        if (COLORS >= 16 && COLOR_PAIRS >= pair_count(ColourDepth::sixteen))
            depth = ColourDepth::sixteen;
        else if (COLORS >= 8 && COLOR_PAIRS >= pair_count(ColourDepth::eight))
            depth = ColourDepth::eight;
        if (depth != ColourDepth::none) {
            const PairColours resting = pair_colours(0, depth);
            assume_default_colors(resting.fg, resting.bg);
        }
        for (short pair = 1; pair < pair_count(depth); ++pair) {
            const PairColours c = pair_colours(pair, depth);
            init_pair(pair, c.fg, c.bg);
        }
    }

    sig::arm_crash_restore(
        capability("sgr0") + capability("cnorm") + capability("rmkx") + capability("rmcup"),
        saved_modes);
    if (active == nullptr) {
        static bool registered = false;
        if (!registered) std::atexit(restore_at_exit);
        registered = true;
    }
    active = this;
}

void TerminalBackend::Impl::leave() {
    if (!started || ended) return;
    ended = true;
    sig::disarm_crash_restore();
    endwin();
    delscreen(terminal);
    terminal = nullptr;
    if (active == this) active = nullptr;
}

void TerminalBackend::Impl::show_cursor(bool visible) {
    curs_set(visible ? 1 : 0);
    cursor_state = visible ? 1 : 0;
}

void TerminalBackend::Impl::draw() {
    if (too_small()) {
        // White on black, whatever pair 0 is.
        const chtype plain = COLOR_PAIR(style_for(0x07, depth).pair);
        wbkgdset(stdscr, plain | ' ');
        erase();
        wattrset(stdscr, plain);
        mvaddwstr(0, 0, kTooSmall);
        for (int row = 0; row < 2; ++row) mvaddwstr(row + 1, 0, kKeysIgnored[row]);
        wattrset(stdscr, A_NORMAL);
        wbkgdset(stdscr, ' ');
        show_cursor(false);
        shown_valid = false;
        refresh();
        return;
    }
    // Only the changed run of each row goes to ncurses, and nothing at all
    // when no cell changed: the idle clock changes one or two cells a second.
    bool changed = !shown_valid;
    int park_row = -1, park_column = 0;
    std::array<cchar_t, kScreenWidth> run;
    for (int y = 1; y <= kScreenHeight; ++y) {
        const Cell* cells = &last.cell(1, y);
        Cell* seen = &shown[(y - 1) * kScreenWidth];
        int from = 0, to = kScreenWidth;
        if (shown_valid) {
            if (std::memcmp(cells, seen, sizeof(Cell) * kScreenWidth) == 0) continue;
            while (cells[from] == seen[from]) ++from;
            while (cells[to - 1] == seen[to - 1]) --to;
        }
        for (int x = from; x < to; ++x) {
            const CellStyle style = style_for(cells[x].attr, depth);
            attr_t attrs = A_NORMAL;
            if (style.bold) attrs |= A_BOLD;
            if (style.blink) attrs |= A_BLINK;
            if (style.reverse) attrs |= A_REVERSE;
            if (style.underline) attrs |= A_UNDERLINE;
            const wchar_t text[2] = {static_cast<wchar_t>(cp437_to_unicode(cells[x].ch)), L'\0'};
            setcchar(&run[x - from], text, attrs, style.pair, nullptr);
            seen[x] = cells[x];
        }
        mvwadd_wchnstr(stdscr, y - 1, from, run.data(), to - from);
        changed = true;
        park_row = y - 1;
        park_column = from;
    }
    shown_valid = true;
    const bool visible = last.cursor_visible();
    if ((visible ? 1 : 0) != cursor_state) {
        show_cursor(visible);
        changed = true;
    }
    if (visible) {
        const int row = last.cursor_row(), column = last.cursor_column();
        if (row != cursor_row || column != cursor_column) changed = true;
        cursor_row = row;
        cursor_column = column;
        move(row - 1, column - 1);
    } else if (park_row >= 0) {
        // A hidden cursor waits where the last change began, where the next
        // one most likely falls (the clock's seconds): ncurses then writes
        // the digit where it stands and steps back in the same write, where
        // a cursor left behind the digit costs a move and a write of its own.
        move(park_row, park_column);
    }
    if (!changed) return;
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalBackend::Impl::redraw_all() {
    if (!started || ended || !have_last) return;
    shown_valid = false;
    cursor_state = -1;
    clearok(curscr, TRUE);
    draw();
}

// The terminal's own suspend character (Ctrl-Z unless changed with stty),
// which raw mode hands over as a byte.
int TerminalBackend::Impl::suspend_key() const {
    const cc_t key = saved_modes.c_cc[VSUSP];
    return key == _POSIX_VDISABLE ? -1 : key;
}

void TerminalBackend::Impl::read_keys() {
    if (!started || ended) return;
    for (int value = wgetch(stdscr); value != ERR; value = wgetch(stdscr)) {
        if (value == KEY_RESIZE) {
            redraw_all();
            continue;
        }
        if (value == suspend_key()) {
            suspend();
            continue;
        }
        const auto key = decoder.feed(value);
        if (!key) continue;
        // Behind the notice of a small window nothing may act unseen.
        if (too_small() && key->ch != kCtrlC) continue;
        keys.push_back(*key);
    }
}

void TerminalBackend::Impl::suspend() {
    const bool full_screen = started && !ended;
    if (full_screen) {
        sig::disarm_crash_restore();
        endwin();
    }
    sig::stop_process();
    if (full_screen) {
        sig::arm_crash_restore(
            capability("sgr0") + capability("cnorm") + capability("rmkx") + capability("rmcup"),
            saved_modes);
        redraw_all();
    }
}

// woken: the signal pipe was readable, and must be emptied.
void TerminalBackend::Impl::handle_signals(bool woken) {
    if (!woken && !sig::events_pending()) return;
    const unsigned events = sig::take_events();
    if (events & sig::kSuspend) suspend();
    if (events & sig::kResize) {
        winsize size{};
        if (started && !ended && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0)
            resize_term(size.ws_row, size.ws_col);
    }
    if (events & (sig::kResize | sig::kResume)) {
        if ((events & sig::kResume) && started && !ended) reset_prog_mode();
        redraw_all();
    }
    if (events & sig::kInterrupt) keys.push_back({3, 0});
}

TerminalBackend::TerminalBackend() : impl_(std::make_unique<Impl>()) {
    sig::install();
}

bool TerminalBackend::usable() {
    const std::string refusal = terminal_refusal(read_terminal_facts());
    if (refusal.empty()) return true;
    impl_->refused = true;
    std::fprintf(stderr, "%s\n", refusal.c_str());
    return false;
}

TerminalBackend::~TerminalBackend() {
    impl_->leave();
}

void TerminalBackend::present(const Screen& screen) {
    if (impl_->finished) return;
    if (!impl_->started) impl_->start();
    impl_->last = screen;
    impl_->have_last = true;
    impl_->draw();
}

bool TerminalBackend::wait_input(int timeout_ms) {
    Impl& t = *impl_;
    t.handle_signals(false);
    // Keys are read only when poll finds input: read_keys empties ncurses'
    // buffer each time, so nothing can wait there unseen.
    const std::int64_t deadline = monotonic_ms() + (timeout_ms < 0 ? 0 : timeout_ms);
    while (t.keys.empty() && !sig::stop_requested()) {
        int wait = -1;
        if (timeout_ms >= 0) {
            const std::int64_t left = deadline - monotonic_ms();
            wait = left > 0 ? static_cast<int>(left) : 0;
        }
        const bool reading = t.started && !t.ended;
        pollfd fds[2] = {{sig::wake_fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const int ready = poll(fds, reading ? 2 : 1, wait);
        if (ready == 0) break;  // timed out, or nothing there on a look
        if (ready < 0 && errno != EINTR) {
            sig::request_stop();  // the input can no longer be watched: as a hang-up
            break;
        }
        if (fds[0].revents & POLLIN) t.handle_signals(true);
        if (reading && fds[1].revents != 0) {
            int available = 0;
            const bool gone = (fds[1].revents & (POLLHUP | POLLERR | POLLNVAL)) ||
                              (ioctl(STDIN_FILENO, FIONREAD, &available) == 0 && available == 0);
            if (gone) {
                sig::request_stop();
                break;
            }
            t.read_keys();
        }
    }
    return !t.keys.empty();
}

std::optional<KeyEvent> TerminalBackend::take_key() {
    Impl& t = *impl_;
    if (t.keys.empty()) t.read_keys();
    if (t.keys.empty()) return std::nullopt;
    const KeyEvent key = t.keys.front();
    t.keys.pop_front();
    return key;
}

DateTime TerminalBackend::local_time() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    tm local{};
    localtime_r(&now.tv_sec, &local);
    return {local.tm_year + 1900, local.tm_mon + 1,
            local.tm_mday,        local.tm_wday,
            local.tm_hour,        local.tm_min,
            local.tm_sec,         static_cast<int>(now.tv_nsec / 10'000'000)};
}

std::int64_t TerminalBackend::monotonic_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void TerminalBackend::sleep_ms(int ms) {
    if (ms <= 0) return;
    timespec left{ms / 1000, (ms % 1000) * 1'000'000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

void TerminalBackend::sound(int) {
    if (impl_->started && !impl_->ended)
        beep();
    else
        write_all("\a");
}

void TerminalBackend::no_sound() {}

bool TerminalBackend::stop_requested() {
    return sig::stop_requested();
}

void TerminalBackend::finish(const Screen& screen, int exit_status) {
    Impl& t = *impl_;
    if (t.finished) return;
    t.finished = true;
    t.leave();
    std::fflush(stdout);
    // The reason of a refusal is on standard error; the screen was never shown.
    if (t.refused) return;
    // What the alternate screen showed is gone with it: the last message is
    // written again on the normal screen.
    std::string text;
    if (exit_status == 255) {
        text = "^C\n";
    } else {
        const Rect w = screen.window();
        int last_row = w.y1 - 1;
        for (int y = w.y1; y <= w.y2; ++y)
            for (int x = w.x1; x <= w.x2; ++x)
                if (cp437_to_unicode(screen.cell(x, y).ch) != U' ') last_row = y;
        for (int y = w.y1; y <= last_row; ++y) {
            std::string line = screen.row_text(y, w.x1, w.x2);
            while (!line.empty() && line.back() == ' ') line.pop_back();
            text += line + "\n";
        }
    }
    write_all(text);
}

}  // namespace qv
