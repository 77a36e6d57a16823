#include "app/program.h"

#include <memory>
#include <new>

#include "app/command_line.h"
#include "app/command_loop.h"
#include "app/damaged_file.h"
#include "app/load_refresh.h"
#include "console/attributes.h"
#include "console/cp437.h"
#include "console/draw.h"
#include "screens/store_screens.h"
#include "store/files.h"
#include "store/instance_lock.h"

namespace qv {
namespace {

std::unique_ptr<State> allocate_state(Console& c) {
    try {
        return std::make_unique<State>();
    } catch (const std::bad_alloc&) {
        runtime_error_stop(c, {203, "allocation de la table"});
    }
}

}  // namespace

int run_program(Console& console, const std::vector<std::string>& args, const std::string& folder) {
    Screen& s = console.screen;
    s.text_attr = attr::kPlain;
    s.set_window(1, 1, kScreenWidth, kScreenHeight);
    s.clear_window();
    const auto mode = parse_mode(args);
    if (!mode) {
        write_usage(console);
        return 0;
    }
    if (!console.usable()) return 1;
    write_line(console, "Initialisation Quovarines ..."_cp);
    std::unique_ptr<State> st = allocate_state(console);
    st->critical_mode = *mode;
    st->folder = folder;

    // Two instances in one folder would overwrite each other's saves.
    auto lock = InstanceLock::acquire(st->folder);
    if (!lock) {
        if (InstanceLock::holder(st->folder) == "quovarin-outil")
            write_line(console,
                       "quovarin-outil travaille dans ce dossier : relancez quand il a fini."_cp);
        else
            write_line(console,
                       "Quovarines est déjà lancé dans ce dossier : fermez-le d'abord."_cp);
        return 1;
    }

    const LoadResult loaded = read_files(st->folder, st->table, st->settings);
    switch (loaded.status) {
        case LoadStatus::open_failed:
            try {
                damaged_file_dialogue(console, *st);
            } catch (const StopRequested&) {
                return 0;  // nothing was created: nothing to save
            }
        case LoadStatus::bad_count:
            write_line(console, "Fichier d'index endommagé : "_cp +
                                    std::to_string(loaded.bad_count) +
                                    " événements annoncés (0 à 1000 possibles)."_cp);
            write_line(console, "Les fichiers n'ont pas été modifiés."_cp);
            return 1;
        case LoadStatus::not_regular:
            write_line(console,
                       "« "_cp + to_cp437(loaded.failure.location) +
                           " » n'est pas un fichier ordinaire (tube, périphérique, dossier)."_cp);
            write_line(console, "Quovarines ne peut pas le lire ; rien n'a été modifié."_cp);
            return 1;
        case LoadStatus::io_error:
            runtime_error_stop(console, loaded.failure);
        case LoadStatus::loaded:
            break;
    }

    const CommandTable commands = make_command_table();
    try {
        refresh_after_load(console, *st);
        command_loop(console, *st, commands);
    } catch (const StopRequested&) {
        // The terminal went away or we were asked to end: leave as on Esc.
    }
    quit_sequence(console, *st);
    return 0;
}

}  // namespace qv
