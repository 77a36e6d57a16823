/*
 * Turns a forced end into an exit status and a note: a modified table is sorted and saved, and
 * only a save that did not commit leads on to the rescue folder. The screen is then cleared and
 * the cursor shown, whatever the outcome. The message goes back to the caller through note.
 */
#include "app/unattended_exit.h"

#include <cstdio>

#include "console/draw.h"
#include "screens/store_screens.h"
#include "store/rescue_pair.h"
#include "store/save_failure.h"

namespace qv {
namespace {

// "2026-12-24_13-05-09": sorts by time, and holds no character a shell minds.
std::string stamp_of(const DateTime& t) {
    char text[32];
    std::snprintf(text, sizeof text, "%04d-%02d-%02d_%02d-%02d-%02d", t.year, t.month, t.day,
                  t.hour, t.minute, t.second);
    return text;
}

int save_or_rescue(Console& c, State& st, std::string& note) {
    if (!st.modified) return 0;
    sort_and_index(c, st);
    const SaveResult saved = save_files(c, st);
    if (saved.saved()) return 0;
    // The save failed after its commit, so the changes are kept: the status stays 0 and no rescue
    // is tried, but note still tells of the failure.
    if (saved.committed) {
        note = "quovarin : " + save_failure_text(saved) + " ; les changements sont enregistrés" +
               (saved.pending ? ", le prochain lancement finira l'écriture" : "") + ".\n";
        return 0;
    }
    note = "quovarin : enregistrement impossible (" + save_failure_text(saved) + ").\n";
    const RescueResult rescue =
        write_rescue_pair(rescue_bases(), stamp_of(c.get_date_time()), st.table, st.settings);
    // An empty folder name is how the rescue reports its failure.
    if (rescue.folder.empty()) {
        note += "quovarin : pas de copie de secours non plus (" +
                save_failure_text(rescue.failure) + ") : les changements sont perdus.\n";
        return kLostStatus;
    }
    note += "quovarin : le tableau est sauvé dans " + rescue.folder + "/\n" +
            "quovarin : recopiez-en quovarin.don et quovarin.idx quand le dossier le permettra.\n";
    return kRescuedStatus;
}

}  // namespace

int leave_unattended(Console& c, State& st, std::string& note) {
    const int status = save_or_rescue(c, st, note);
    Screen& s = c.screen;
    clear_full_screen(s);
    cursor_on(c);
    return status;
}

}  // namespace qv
