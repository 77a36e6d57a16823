/*
 * Asks whether to create a new pair of files and halts on each branch, so control does not return
 * to the caller. A refusal makes no file call; an acceptance hands the work to renew_files and
 * chooses the closing message and exit status from its result.
 */
#include "app/damaged_file.h"

#include "console/attributes.h"
#include "console/draw.h"
#include "screens/store_screens.h"
#include "screens/yes_no.h"
#include "text/cp437.h"

namespace qv {

void damaged_file_dialogue(Console& c, State& st) {
    Screen& s = c.screen;
    s.text_attr = attr::kPlain;
    s.clear_window();
    write_line(c, "Problème de disque. Le fichier de données a pu être endommagé."_cp);
    write_line(c, "En créer un nouveau  O/N ? "_cp);
    if (ask_yes_no(c) == 'O') {
        s.new_line();
        write_line(c, "Répondez ABSOLUMENT \"O\" au message ci-dessous pour reconstituer"_cp);
        write_line(c, "un nouveau fichier."_cp);
        const auto renewed = renew_files(c, st);
        s.clear_window();
        // An empty result skips both this branch and the success line, and ends with status 0.
        if (renewed && !renewed->saved() && !renewed->committed) {
            show_save_failure(c, *renewed);
            c.halt(1);
        }
        if (renewed) write_line(c, "Fichier reconstitué avec succès. Relancez le programme..."_cp);
    } else {
        s.new_line();
        write_line(c, "  Programme avorté ... "_cp);
    }
    c.halt(0);
}

}  // namespace qv
