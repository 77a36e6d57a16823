/*
 * Starts a program in a pseudo-terminal and plays the terminal for it: output read from the master
 * side is fed to libvterm, whose cells the row, character and attribute readers then query. Output
 * reaches that screen only through pump, called directly or by wait_for and wait_exit, so a test
 * has to wait before it reads. Keys go the other way, from key_sequence through send. The end of
 * the program is recorded in status_ by reap, which must not run again once it is set.
 */
#include "e2e/pty_terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vterm.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <map>
#include <stdexcept>

#include "support/child_process.h"
#include "text/cp437.h"

namespace qv::e2e {
namespace {

// If the library is absent from this path, the dynamic loader warns and goes on, and the program
// sees the real clock.
constexpr const char* kFaketimeLibrary = "/usr/lib/x86_64-linux-gnu/faketime/libfaketime.so.1";

// Monotonic, so a change of the wall clock cannot shorten or stretch a deadline.
std::int64_t now_ms() {
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

// Indexed by the enum's value: the 20 names must stay in the order of Key from f1 to del. enter,
// esc and backspace lie past the end, so key_sequence has to answer them before calling this.
const char* capability_name(Key key) {
    static const char* const names[] = {
        "kf1",   "kf2",  "kf3", "kf4", "kf5",   "kf6",   "kf7",   "kf8",   "kf9",   "kf10",
        "khome", "kend", "kpp", "knp", "kcuu1", "kcud1", "kcub1", "kcuf1", "kich1", "kdch1",
    };
    return names[static_cast<int>(key)];
}

// The PC colour of a libvterm colour (ANSI order: red and blue swap).
int pc_colour(VTermColor colour, int fallback) {
    if (!VTERM_COLOR_IS_INDEXED(&colour)) return fallback;
    const int i = colour.indexed.idx;
    if (i > 15) return fallback;
    const int base = i & 7;
    // Bit 0 and bit 2 change places, bit 1 and the bright bit stay: ANSI 1 (red) becomes 4, ANSI 3
    // becomes 6, and bright red 9 becomes 12.
    return ((base & 2) | ((base & 1) << 2) | ((base & 4) >> 2)) | (i & 8);
}

}  // namespace

std::string terminal_test_name(const char* term) {
    std::string name = term;
    for (char& c : name)
        if (c == '-') c = '_';
    return name;
}

std::string key_sequence(const std::string& term, Key key) {
    switch (key) {
        case Key::enter:
            return "\r";
        case Key::esc:
            return "\033";
        case Key::backspace:
            return "\x7f";
        default:
            break;
    }
    // Each lookup starts a shell and tput, so results are kept per terminal type and key, empty
    // ones included.
    static std::map<std::pair<std::string, Key>, std::string> cache;
    const auto id = std::make_pair(term, key);
    if (const auto found = cache.find(id); found != cache.end()) return found->second;
    const std::string command = "tput -T '" + term + "' " + capability_name(key);
    return cache[id] = test::run_shell(command).out;
}

std::optional<pid_t> child_of(pid_t parent) {
    const std::string path =
        "/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children";
    std::ifstream children(path);
    pid_t child = 0;
    // The file lists the children of the main thread. With no child yet, or a process already
    // gone, the extraction fails and nothing is returned.
    if (children >> child) return child;
    return std::nullopt;
}

PtyTerminal::PtyTerminal(const RunOptions& options) : term_(options.term), latin1_(options.latin1) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(options.rows);
    size.ws_col = static_cast<unsigned short>(options.columns);
    vterm_ = vterm_new(options.rows, options.columns);
    // UTF-8 even for a Latin-1 terminal, since pump converts the bytes first.
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    // libvterm keeps the pointer, so the table must outlive the constructor. It is shared by all
    // instances; `this`, passed beside it, tells them apart.
    static const VTermScreenCallbacks callbacks = [] {
        VTermScreenCallbacks c{};
        c.settermprop = [](VTermProp prop, VTermValue* value, void* self) {
            return PtyTerminal::on_termprop(prop, value, self);
        };
        return c;
    }();
    vterm_screen_set_callbacks(screen_, &callbacks, this);
    // Without it libvterm has no second buffer, and what the program draws on the alternate screen
    // would overwrite the normal one.
    vterm_screen_enable_altscreen(screen_, 1);
    vterm_screen_reset(screen_, 1);

    pid_ = forkpty(&master_, nullptr, nullptr, &size);
    if (pid_ < 0) throw std::runtime_error("forkpty");
    // The child must leave through execv or _exit: returning would run the rest of the tests a
    // second time, and exit would flush output buffers inherited from the parent.
    if (pid_ == 0) {
        if (chdir(options.folder.c_str()) != 0) _exit(126);
        if (options.term.empty())
            unsetenv("TERM");
        else
            setenv("TERM", options.term.c_str(), 1);
        // LC_ALL and LC_CTYPE take precedence over LANG and would hide the `lang` option.
        unsetenv("LC_ALL");
        unsetenv("LC_CTYPE");
        unsetenv("ESCDELAY");
        // The diary of the test's folder, never one the account has configured.
        unsetenv("QUOVARIN_DOSSIER");
        setenv("XDG_CONFIG_HOME", "/nonexistent", 1);
        if (options.lang.empty())
            unsetenv("LANG");
        else
            setenv("LANG", options.lang.c_str(), 1);
        // The "@" makes the clock start at that time and run on. The monotonic clock stays real so
        // that delays keep their length, and AddressSanitizer is told to accept a library loaded
        // ahead of its runtime.
        if (options.fake_time) {
            setenv("LD_PRELOAD", kFaketimeLibrary, 1);
            setenv("FAKETIME", ("@" + *options.fake_time).c_str(), 1);
            setenv("FAKETIME_DONT_FAKE_MONOTONIC", "1", 1);
            setenv("ASAN_OPTIONS", "verify_asan_link_order=0", 1);
        }
        // Last, so a test can override the settings above.
        for (const auto& [name, value] : options.extra_env) setenv(name.c_str(), value.c_str(), 1);
        // The pointers refer to the local strings, which must not change between here and execv.
        std::vector<char*> argv;
        std::string binary = options.binary;
        argv.push_back(binary.data());
        std::vector<std::string> args = options.args;
        for (std::string& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);
        execv(binary.c_str(), argv.data());
        _exit(127);
    }
    // Lets pump read until nothing is left instead of blocking on the last read.
    fcntl(master_, F_SETFL, fcntl(master_, F_GETFL) | O_NONBLOCK);
}

PtyTerminal::~PtyTerminal() {
    // A program still running is killed and then waited for, so that no process or zombie outlives
    // the test.
    if (!status_ && pid_ > 0) {
        kill(pid_, SIGKILL);
        reap(true);
    }
    if (master_ >= 0) close(master_);
    vterm_free(vterm_);
}

int PtyTerminal::on_termprop(int prop, void* value, void* self) {
    auto* t = static_cast<PtyTerminal*>(self);
    const auto* v = static_cast<VTermValue*>(value);
    if (prop == VTERM_PROP_ALTSCREEN) t->alternate_screen_ = v->boolean;
    if (prop == VTERM_PROP_CURSORVISIBLE) t->cursor_visible_ = v->boolean;
    return 1;
}

// The descriptor does not block, so a write may take part of the bytes or none: the rest is
// retried after waiting up to 100 ms for room. An error other than EAGAIN or EINTR, such as a
// closed descriptor after hang_up, drops what remains.
void PtyTerminal::send(std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = write(master_, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EAGAIN) {
            pollfd fd{master_, POLLOUT, 0};
            poll(&fd, 1, 100);
        } else if (n < 0 && errno != EINTR) {
            return;
        }
    }
}

void PtyTerminal::resize(int rows, int columns) {
    winsize size{};
    size.ws_row = static_cast<unsigned short>(rows);
    size.ws_col = static_cast<unsigned short>(columns);
    vterm_set_size(vterm_, rows, columns);
    // The kernel signals the new size to the program with SIGWINCH; libvterm must have the same
    // size or the redraw would wrap elsewhere.
    ioctl(master_, TIOCSWINSZ, &size);
}

void PtyTerminal::hang_up() {
    if (master_ >= 0) close(master_);
    // poll ignores a negative descriptor, so pump then merely waits out its timeout and wait_exit
    // still works; the destructor also knows not to close it twice.
    master_ = -1;
}

void PtyTerminal::pump(int timeout_ms) {
    pollfd fd{master_, POLLIN, 0};
    if (poll(&fd, 1, timeout_ms) <= 0) return;
    char buffer[8192];
    for (;;) {
        const ssize_t n = read(master_, buffer, sizeof buffer);
        // Ends on an empty terminal (EAGAIN) as well as on the error that follows the program's
        // end.
        if (n <= 0) break;
        bytes_read_ += static_cast<std::size_t>(n);
        if (latin1_) {
            // Each byte is its character: the same in UTF-8 for libvterm.
            std::string utf8;
            // Byte E9, for example, becomes the two bytes C3 A9.
            for (ssize_t i = 0; i < n; ++i)
                append_utf8(utf8, static_cast<unsigned char>(buffer[i]));
            vterm_input_write(vterm_, utf8.data(), utf8.size());
        } else {
            vterm_input_write(vterm_, buffer, static_cast<std::size_t>(n));
        }
    }
    // Answers to the program's queries go back to it.
    char reply[256];
    for (std::size_t n; (n = vterm_output_read(vterm_, reply, sizeof reply)) > 0;)
        send(std::string_view(reply, n));
}

bool PtyTerminal::wait_for(const std::function<bool()>& predicate, int timeout_ms) {
    const std::int64_t deadline = now_ms() + timeout_ms;
    for (;;) {
        // Tested before any reading and again after the last pump, so output arriving in the final
        // slice still counts.
        if (predicate()) return true;
        const std::int64_t left = deadline - now_ms();
        if (left <= 0) return false;
        pump(static_cast<int>(left < 50 ? left : 50));
    }
}

bool PtyTerminal::wait_for_text(std::string_view utf8, int timeout_ms) {
    return wait_for([&] { return screen_text().find(utf8) != std::string::npos; }, timeout_ms);
}

void PtyTerminal::reap(bool block) {
    int raw = 0;
    if (waitpid(pid_, &raw, block ? 0 : WNOHANG) == pid_)
        status_ = WIFEXITED(raw) ? WEXITSTATUS(raw) : -WTERMSIG(raw);
}

std::optional<int> PtyTerminal::wait_exit(int timeout_ms) {
    const std::int64_t deadline = now_ms() + timeout_ms;
    while (!status_ && now_ms() < deadline) {
        // Output has to be drained while waiting: a program blocked on a full pseudo-terminal
        // would not reach its end.
        pump(20);
        reap(false);
    }
    // Output written just before the end is still in the pseudo-terminal.
    if (status_) pump(50);
    return status_;
}

std::string PtyTerminal::row_text(int y) const {
    std::string out;
    int rows = 0, columns = 0;
    vterm_get_size(vterm_, &rows, &columns);
    for (int x = 0; x < columns; ++x) {
        VTermScreenCell cell{};
        vterm_screen_get_cell(screen_, VTermPos{y - 1, x}, &cell);
        if (cell.width == 0) continue;
        // A cell nothing was written to holds 0 and reads as a blank.
        append_utf8(out, cell.chars[0] == 0 ? U' ' : static_cast<char32_t>(cell.chars[0]));
    }
    while (!out.empty() && out.back() == ' ') out.pop_back();
    return out;
}

std::string PtyTerminal::screen_text() const {
    int rows = 0, columns = 0;
    vterm_get_size(vterm_, &rows, &columns);
    std::string out;
    for (int y = 1; y <= rows; ++y) out += row_text(y) + "\n";
    return out;
}

std::uint8_t PtyTerminal::cp437_at(int x, int y) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell);
    if (cell.chars[0] == 0) return ' ';
    return unicode_to_cp437(cell.chars[0]).value_or('?');
}

std::uint8_t PtyTerminal::attr_at(int x, int y) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell);
    int fg = pc_colour(cell.fg, 7);
    // The bright bit is dropped from the background: 16 * 8 is 128, which would read as blinking.
    const int bg = pc_colour(cell.bg, 0) & 7;
    if (cell.attrs.bold) fg |= 8;
    // ANSI 3 in bold on ANSI 4 gives fg 6 | 8 = 14 and bg 1, so 14 + 16 = 30; blinking makes it
    // 158.
    return static_cast<std::uint8_t>(fg + 16 * bg + (cell.attrs.blink ? 128 : 0));
}

bool PtyTerminal::bold_at(int x, int y) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell);
    // The bold flag itself, which attr_at merges with a bright colour.
    return cell.attrs.bold;
}

bool PtyTerminal::reverse_at(int x, int y) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell);
    return cell.attrs.reverse;
}

bool PtyTerminal::underline_at(int x, int y) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{y - 1, x - 1}, &cell);
    // libvterm numbers several underline styles; any of them counts.
    return cell.attrs.underline != 0;
}

}  // namespace qv::e2e
