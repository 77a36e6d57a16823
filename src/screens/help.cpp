/*
 * Shows the help box over the list and turns its pages until Esc. The frame is drawn once; each
 * page change rewrites only the number on the border and the interior. show_help does not restore
 * the list it covers, so its caller must redraw, as the F4 command does.
 */
#include "screens/help.h"

#include <string>

#include "console/attributes.h"
#include "console/draw.h"
#include "screens/event_list.h"
#include "screens/help_pages.h"
#include "text/cp437.h"

namespace qv {
namespace {

constexpr std::uint8_t kFrameAttr = attr::on(attr::white, attr::cyan);
constexpr std::uint8_t kTextAttr = attr::on(attr::black, attr::cyan);

void show_page(Console& c, int page) {
    Screen& s = c.screen;
    write_at(c, 13, 3, kFrameAttr, "page " + std::to_string(page) + " ");
    s.clear_window();
    s.text_attr = kTextAttr;
    const HelpPage& lines = help_page(page);
    for (int i = 0; i < kHelpLines; ++i) {
        s.write_text(lines[i]);
        // No line end after the last line: the interior must not scroll.
        if (i + 1 < kHelpLines) s.new_line();
    }
}

}  // namespace

void show_help(Console& c) {
    // Rows 3 to 19 leave 15 between the borders, exactly kHelpLines; columns 5 to 74 leave 68, one
    // more than the longest line.
    open_shadowed_window(c, 5, 3, 74, 19, kFrameAttr, attr::kQuestion);
    write_at(c, 7, 3, kFrameAttr, " Aide ");
    write_at(c, 7, 19, kFrameAttr, " Echap=Retour ");
    write_at(c, 64, 3, kFrameAttr, " P.préc. "_cp);
    write_at(c, 64, 19, kFrameAttr, " P.suiv. ");
    int page = 1;
    show_page(c, page);
    for (;;) {
        const Key key = c.read_whole_key();
        if (key.is_control(kEsc)) return;
        if (!key.extended()) continue;  // ordinary keys are ignored
        const std::uint8_t scan_code = key.scan;
        // The pages form a ring: PgUp on 1 gives 3, PgDn on 3 gives 1. Other extended keys redraw
        // the same page.
        if (scan_code == scan::pgup) page = page == 1 ? kHelpPages : page - 1;
        if (scan_code == scan::pgdn) page = page == kHelpPages ? 1 : page + 1;
        show_page(c, page);
    }
}

void add_help_command(CommandTable& table) {
    table.add_scan(scan::f4, [](Console& c, State& st) {
        show_help(c);
        draw_event_list(c, st, scan::f4);
    });
}

}  // namespace qv
