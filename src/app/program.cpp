#include "app/program.h"

#include "app/command_line.h"

namespace qv {

int run_program(Console& console, const std::vector<std::string>& args) {
    Screen& s = console.screen;
    s.text_attr = 14;
    s.set_window(1, 1, kScreenWidth, kScreenHeight);
    s.clear_window();
    const auto mode = parse_mode(args);
    if (!mode) {
        write_usage(console);
        return 0;
    }
    return 0;
}

}  // namespace qv
