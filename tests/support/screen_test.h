// A headless console, a fresh state and screen assertions that print the whole
// screen when they fail.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "console/console.h"
#include "console/headless_backend.h"
#include "screens/state.h"

namespace qv::test {

// The whole screen as text, one numbered row a line, with a column ruler.
std::string dump_screen(const Screen& screen);
// The attributes of a row as two hex digits a cell.
std::string dump_attrs(const Screen& screen, int y);

class ScreenTest : public ::testing::Test {
  protected:
    ScreenTest() : console(backend) {}

    // Text of row y, columns from..to, as UTF-8.
    std::string row(int y, int from = 1, int to = kScreenWidth) const {
        return console.screen.row_text(y, from, to);
    }
    std::uint8_t attr(int x, int y) const { return console.screen.cell(x, y).attr; }
    std::uint8_t ch(int x, int y) const { return console.screen.cell(x, y).ch; }
    // Every cell of columns x1..x2 on row y has attribute a.
    ::testing::AssertionResult attr_run(int x1, int x2, int y, std::uint8_t a) const;
    std::string dump() const { return dump_screen(console.screen); }

    // Keys: text typed as UTF-8, one key a character; control keys; extended keys.
    void type(std::string_view utf8);
    void key(std::uint8_t ch) { backend.push_char(ch); }
    void ext(std::uint8_t scan_code) { backend.push_scan(scan_code); }

    // Runs f until it returns or the program ends; the exit status, or -1.
    template <class F>
    int run_to_end(F&& f) {
        try {
            f();
        } catch (const ProgramExit& e) {
            return e.status;
        } catch (const ScriptExhausted&) {
            return -2;
        }
        return -1;
    }

    HeadlessBackend backend;
    Console console;
    State state;
};

// Adds the screen to a failing assertion's message.
#define EXPECT_ROW(y, text) EXPECT_EQ(row(y), text) << dump()
#define EXPECT_ROW_PART(y, from, to, text) EXPECT_EQ(row(y, from, to), text) << dump()
#define EXPECT_ATTR_RUN(x1, x2, y, a) EXPECT_TRUE(attr_run(x1, x2, y, a)) << dump()

}  // namespace qv::test
