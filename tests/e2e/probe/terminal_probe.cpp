// A stand-in program for the end-to-end tests of the terminal backend: shows
// every kind of cell the diary uses and logs the keys it reads.
//   q: quit   a: abort (crash restore)   anything else: logged from row 4 on,
//   one key a line
#include <cstdlib>

#include "console/console.h"
#include "console/terminal/terminal_backend.h"
#include "text/cp437.h"

using qv::operator""_cp;

namespace {

void draw(qv::Screen& s) {
    s.text_attr = 30;
    s.clear_window();
    s.write_text("Problème ═║╔ ♦↑↓ ·│ é"_cp);
    s.goto_xy(1, 2);
    for (const auto attr : {64, 112, 80, 78, 206, 31, 14, 7}) {
        s.text_attr = static_cast<std::uint8_t>(attr);
        s.write_text("ab");
        s.text_attr = 30;
        s.write_char(' ');
    }
    s.goto_xy(1, 3);
    s.write_text("touches :");
    s.goto_xy(1, 4);
}

}  // namespace

int main() {
    qv::TerminalBackend terminal;
    qv::Console console(terminal);
    qv::Screen& s = console.screen;
    int status = 0;
    try {
        draw(s);
        for (;;) {
            std::uint8_t key = console.read_key().code;
            if (key == 'q') break;
            if (key == 'a') std::abort();
            s.write_char('[');
            if (key == 0) {
                s.write_text("0 ");
                key = console.read_key().code;
            }
            s.write_int(key, 1);
            s.write_char(']');
            s.new_line();
        }
        s.text_attr = 14;
        s.set_window(1, 1, 80, 25);
        s.clear_window();
        s.write_text("Fin é"_cp);
    } catch (const qv::ProgramExit& exit) {
        status = exit.status;
    } catch (const qv::StopRequested&) {
        s.text_attr = 14;
        s.set_window(1, 1, 80, 25);
        s.clear_window();
        s.write_text("Arrêt demandé"_cp);
    }
    console.finish(status);
    return status;
}
