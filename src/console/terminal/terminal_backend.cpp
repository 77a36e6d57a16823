#include "console/terminal/terminal_backend.h"

#include <curses.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <string>

#include "console/change_tracker.h"
#include "console/console.h"
#include "console/last_words.h"
#include "console/terminal/colour_map.h"
#include "console/terminal/glyph_map.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/restore_sequence.h"
#include "console/terminal/terminal_checks.h"
#include "console/terminal/terminal_setup.h"
#include "console/terminal/terminal_signals.h"

namespace qv {
namespace {

namespace sig = terminal_signals;

const wchar_t* const kTooSmall = L"Agrandissez la fenêtre à 80×25 au moins";
// Short lines, for the narrowest windows.
const wchar_t* const kKeysIgnored[] = {L"Touches ignorées d'ici là, sauf Ctrl-C",
                                       L"qui quitte sans enregistrer."};

// write() may take only part of the text, so the loop goes on from there; on an error other than
// an interruption the rest is dropped.
void write_all(const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = write(STDOUT_FILENO, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        done += static_cast<std::size_t>(n);
    }
}

// The standard input's side of a poll: the terminal closed, or its input ended.
bool input_ended(const pollfd& input) {
    if (input.revents & (POLLHUP | POLLERR | POLLNVAL)) return true;
    int available = 0;
    return ioctl(STDIN_FILENO, FIONREAD, &available) == 0 && available == 0;
}

}  // namespace

struct TerminalBackend::Impl {
    // Suspended: stopped by the suspend key or SIGTSTP, out of full-screen
    // mode until continued. Finished: out of it for good, or refused (the
    // reason is on standard error): nothing more is drawn or written.
    enum class Phase { not_started, full_screen, suspended, finished };
    Phase phase = Phase::not_started;
    SCREEN* terminal = nullptr;
    termios saved_modes{};
    std::string restore;  // what the crash handler writes, from the terminal's entry
    ColourDepth depth = ColourDepth::none;

    // What the terminal should show, for redraws: full-screen mode begins in
    // present(), which sets it before anything can redraw.
    Screen last;
    ChangeTracker tracker;

    // The locale's character set, both ways.
    LocaleCharset charset = set_up_locale();
    // Must stay declared after charset, as must decoder: members are initialised in order of
    // declaration, and both read it.
    std::array<TerminalGlyph, 256> glyphs = glyph_map(charset);
    KeyDecoder decoder{charset.single_byte() ? TypedTextAssembler(*charset.single_byte())
                                             : TypedTextAssembler()};
    std::deque<KeyEvent> keys;

    // The backend for the exit handler, which takes no argument. leave() clears it, so the handler
    // has nothing to do after a normal end.
    static Impl* active;
    static void restore_at_exit() {
        if (active != nullptr) active->leave();
    }

    bool full_screen() const { return phase == Phase::full_screen; }
    void start();
    void leave();
    void draw();
    void draw_too_small();
    void redraw_all();
    void read_keys();
    void handle_signals(bool woken);
    void suspend();
    bool too_small() const { return LINES < kScreenHeight || COLS < kScreenWidth; }
    int suspend_key() const;
};

TerminalBackend::Impl* TerminalBackend::Impl::active = nullptr;

// The order counts: the modes are saved before newterm() changes them, and the restore bytes are
// built after it, once the terminal's entry is loaded.
void TerminalBackend::Impl::start() {
    tcgetattr(STDIN_FILENO, &saved_modes);
    terminal = newterm(nullptr, stdout, stdin);
    if (terminal == nullptr) {
        // Set before the throw, so that leave() and finish() do nothing: there is no ncurses
        // screen to close.
        phase = Phase::finished;
        TerminalFacts facts;
        if (const char* name = std::getenv("TERM")) facts.term = name;
        facts.known = false;
        std::fprintf(stderr, "%s\n", charset.from_utf8(terminal_refusal(facts)).c_str());
        throw ProgramExit{1};
    }
    set_input_modes();
    depth = set_up_colours();

    restore = restore_sequence();
    sig::arm_crash_restore(restore, saved_modes);
    // std::exit() does not destroy local objects, so a handler, registered once, restores the
    // terminal when the destructor is not reached.
    if (active == nullptr) {
        static bool registered = false;
        if (!registered) std::atexit(restore_at_exit);
        registered = true;
    }
    active = this;
    phase = Phase::full_screen;
}

void TerminalBackend::Impl::leave() {
    if (phase != Phase::full_screen && phase != Phase::suspended) return;
    phase = Phase::finished;
    sig::disarm_crash_restore();
    endwin();
    delscreen(terminal);
    terminal = nullptr;
    if (active == this) active = nullptr;
}

// The notice of a window too small for the screen, white on black whatever
// pair 0 is, in place of the screen.
void TerminalBackend::Impl::draw_too_small() {
    const chtype plain = COLOR_PAIR(style_for(0x07, depth).pair);
    wbkgdset(stdscr, plain | ' ');
    erase();
    wattrset(stdscr, static_cast<int>(plain));
    mvaddwstr(0, 0, kTooSmall);
    // The size it has now, so that the user knows how far to go.
    const std::wstring size =
        L"(elle fait " + std::to_wstring(COLS) + L"×" + std::to_wstring(LINES) + L")";
    mvaddwstr(1, 0, size.c_str());
    for (int row = 0; row < 2; ++row) mvaddwstr(row + 2, 0, kKeysIgnored[row]);
    wattrset(stdscr, A_NORMAL);
    wbkgdset(stdscr, ' ');
    curs_set(0);
    tracker.forget_cells();
    tracker.cursor_set(false);
    refresh();
}

void TerminalBackend::Impl::draw() {
    if (too_small()) {
        draw_too_small();
        return;
    }
    // Only the changed run of each row goes to ncurses, and nothing at all is
    // sent when nothing changed: the idle clock changes a cell or two a second.
    const Changes changes = tracker.update(last);
    std::array<cchar_t, kScreenWidth> run;
    for (int i = 0; i < changes.run_count; ++i) {
        const ChangedRun& changed = changes.runs[i];
        const Cell* cells = &last.cell(1, changed.row);
        // Columns count from 1, the arrays from 0: a run from 10 to 12 reads cells[9] to cells[11]
        // into run[0] to run[2] and sends 3 cells.
        for (int x = changed.first - 1; x < changed.last; ++x) {
            const CellStyle style = style_for(cells[x].attr, depth);
            const TerminalGlyph glyph = glyphs[cells[x].ch];
            attr_t attrs = glyph.line_drawing ? A_ALTCHARSET : A_NORMAL;
            if (style.bold) attrs |= A_BOLD;
            if (style.blink) attrs |= A_BLINK;
            if (style.reverse) attrs |= A_REVERSE;
            if (style.underline) attrs |= A_UNDERLINE;
            const wchar_t text[2] = {glyph.ch, L'\0'};
            setcchar(&run[x - (changed.first - 1)], text, attrs, style.pair, nullptr);
        }
        mvwadd_wchnstr(stdscr, changed.row - 1, changed.first - 1, run.data(),
                       changed.last - changed.first + 1);
    }
    if (changes.cursor_visible) curs_set(*changes.cursor_visible ? 1 : 0);
    // Comes after the runs, since mvwadd_wchnstr() moves the window's cursor to the start of each
    // run.
    if (changes.cursor) move(changes.cursor->row - 1, changes.cursor->column - 1);
    if (!changes.any) return;
    wnoutrefresh(stdscr);
    doupdate();
}

void TerminalBackend::Impl::redraw_all() {
    if (!full_screen()) return;
    tracker.forget_all();
    // Makes ncurses clear the terminal and paint it in full, instead of sending differences from a
    // picture that a resize or a suspension has made wrong.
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
    if (!full_screen()) return;
    for (int value = wgetch(stdscr); value != ERR; value = wgetch(stdscr)) {
        if (value == KEY_RESIZE) {
            redraw_all();
            continue;
        }
        // Compared before decoding, which would turn Ctrl-Z, byte 26, into an ordinary key.
        if (value == suspend_key()) {
            suspend();
            continue;
        }
        const auto key = decoder.feed(value);
        if (!key) continue;
        // Behind the notice of a small window nothing may act unseen.
        if (too_small() && !key->is_control(kCtrlC)) continue;
        keys.push_back(*key);
    }
}

// In full-screen mode the terminal is given back before the process stops; in other phases the
// process just stops. Once it is continued, the phase must be full_screen again before
// redraw_all(), which otherwise does nothing.
void TerminalBackend::Impl::suspend() {
    if (full_screen()) {
        sig::disarm_crash_restore();
        endwin();
        phase = Phase::suspended;
    }
    sig::stop_process();
    if (phase == Phase::suspended) {
        phase = Phase::full_screen;
        sig::arm_crash_restore(restore, saved_modes);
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
        // Updates LINES and COLS without queuing a KEY_RESIZE; too_small() reads them in the
        // redraw below.
        if (full_screen() && ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0)
            resize_term(size.ws_row, size.ws_col);
    }
    if (events & (sig::kResize | sig::kResume)) {
        // The shell may have changed the terminal modes while the process was stopped.
        if ((events & sig::kResume) && full_screen()) reset_prog_mode();
        redraw_all();
    }
    // The same event as decode_key() gives for a typed Ctrl-C, queued directly, so it passes even
    // when the window is too small.
    if (events & sig::kInterrupt) keys.push_back({3, 0});
}

TerminalBackend::TerminalBackend() : impl_(std::make_unique<Impl>()) {
    sig::install();
}

bool TerminalBackend::usable() {
    const std::string refusal = terminal_refusal(read_terminal_facts());
    if (refusal.empty()) return true;
    impl_->phase = Impl::Phase::finished;
    std::fprintf(stderr, "%s\n", impl_->charset.from_utf8(refusal).c_str());
    return false;
}

TerminalBackend::~TerminalBackend() {
    impl_->leave();
}

void TerminalBackend::present(const Screen& screen) {
    Impl& t = *impl_;
    if (t.phase == Impl::Phase::finished) return;
    if (t.phase == Impl::Phase::not_started) t.start();
    t.last = screen;
    t.draw();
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
        const bool reading = t.full_screen();
        pollfd fds[2] = {{sig::wake_fd(), POLLIN, 0}, {STDIN_FILENO, POLLIN, 0}};
        const int ready = poll(fds, reading ? 2 : 1, wait);
        if (ready == 0) break;  // timed out, or nothing there on a look
        if (ready < 0 && errno != EINTR) {
            sig::request_stop();  // the input can no longer be watched: as a hang-up
            break;
        }
        if (fds[0].revents & POLLIN) t.handle_signals(true);
        if (reading && fds[1].revents != 0) {
            if (input_ended(fds[1])) {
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
    // tm counts years from 1900 and months from 0; the last field is in hundredths, so 987,654,321
    // ns gives 98.
    return {local.tm_year + 1900, local.tm_mon + 1,
            local.tm_mday,        local.tm_wday,
            local.tm_hour,        local.tm_min,
            local.tm_sec,         static_cast<int>(now.tv_nsec / 10'000'000)};
}

// Setting the system's date does not move this clock, so the deadline in wait_input() holds.
std::int64_t TerminalBackend::monotonic_ms() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

void TerminalBackend::sleep_ms(int ms) {
    if (ms <= 0) return;
    timespec left{ms / 1000, (ms % 1000) * 1'000'000L};
    // After a signal, left holds the time still to sleep, and the loop goes on with it.
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
}

// The pitch is ignored. beep() needs ncurses running, so elsewhere the bell character is written
// directly.
void TerminalBackend::sound(int) {
    if (impl_->full_screen())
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
    if (t.phase == Impl::Phase::finished) return;
    t.leave();
    // leave() sets no phase if full-screen mode was never entered; without this a later present()
    // would start it.
    t.phase = Impl::Phase::finished;
    // write_all() bypasses stdio's buffer, so what waits there must go out first to keep the
    // order.
    std::fflush(stdout);
    write_all(t.charset.from_utf8(last_words(screen, exit_status)));
}

std::string TerminalBackend::for_terminal(std::string_view utf8) const {
    return impl_->charset.from_utf8(utf8);
}

}  // namespace qv
