#include "app/damaged_file.h"

#include "console/cp437.h"
#include "screens/store_screens.h"
#include "screens/yes_no.h"

namespace qv {
namespace {

void line(Screen& s, std::string_view utf8) {
    s.write_text(to_cp437(utf8));
    s.new_line();
}

}  // namespace

void damaged_file_dialogue(Console& c, State& st) {
    Screen& s = c.screen;
    s.text_attr = 14;
    s.clear_window();
    line(s, "Problème de disque. Le fichier de données a pu être endommagé.");
    line(s, "En créer un nouveau  O/N ? ");
    if (ask_yes_no(c) == 'O') {
        s.new_line();
        line(s, "Répondez ABSOLUMENT \"O\" au message ci-dessous pour reconstituer");
        line(s, "un nouveau fichier.");
        const bool renewed = renew_files(c, st);
        s.clear_window();
        if (renewed) line(s, "Fichier reconstitué avec succès. Relancez le programme...");
    } else {
        s.new_line();
        line(s, "  Programme avorté ... ");
    }
    c.halt(0);
}

}  // namespace qv
