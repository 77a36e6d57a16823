// Every writing verb driven into the system's failures (a missing folder, an
// unreadable file, a read-only folder, a full disk), the real command run
// under LANG=C: the reason is said in French, never in the system's English.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "support/child_process.h"
#include "support/events.h"
#include "support/scoped_env.h"
#include "support/small_disk.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using test::event;

// What the system says in English when it is let through.
const char* const kEnglish[] = {"No such file", "Permission denied", "No space left",
                                "Read-only",    "Is a directory",    "Not a directory"};

// The stream is a temporary, closed at the end of its statement, so the text is written out before
// the mode changes. The chmod sets the mode whatever the umask, for a command that may run as
// another user.
void write_text(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary) << text;
    ::chmod(path.c_str(), 0666);
}

// One case's diary, open to the user the command may run as: the pair with
// one event, a CSV file to import and a vdir holding one event.
struct Diary {
    // On a small disk the folder is already there as the mount point: mkdir then fails without
    // effect, and the chmod still opens it.
    explicit Diary(const std::string& path) : folder(path) {
        ::mkdir(folder.c_str(), 0777);
        ::chmod(folder.c_str(), 0777);  // whatever the umask
        test::write_pair(folder, {event(31, 12, 2026, "Réveillon chez Noé")});
        // Both files can be read and written by anyone, so a refusal comes from what the case's
        // set-up did and not from the diary as built.
        for (const char* name : {"quovarin.don", "quovarin.idx"}) ::chmod(file(name).c_str(), 0666);
        write_text(file("nouveaux.csv"), "date,texte\r\n24/12/2026,Réveillon\r\n");
        ::mkdir(vdir().c_str(), 0777);
        ::chmod(vdir().c_str(), 0777);
        // Not the event of the diary: a sync has something to carry in each direction, and so
        // writes on both sides unless a set-up changes that.
        write_text(vdir() + "/vacances.ics",
                   "BEGIN:VCALENDAR\r\nVERSION:2.0\r\nPRODID:-//T//EN\r\nBEGIN:VEVENT\r\n"
                   "UID:vacances\r\nDTSTAMP:20260101T000000Z\r\nDTSTART;VALUE=DATE:20260701\r\n"
                   "SUMMARY:Vacances\r\nEND:VEVENT\r\nEND:VCALENDAR\r\n");
    }
    std::string file(const std::string& name) const { return folder + "/" + name; }
    std::string vdir() const { return file("vdir"); }

    // The path as first given. It does not follow a set-up that renames the folder, which is how
    // the missing diary cases still name the old place.
    std::string folder;
};

// Whatever room the disk of `folder` has left, taken by one file.
void fill_disk(const std::string& folder) {
    // Writes until the stream fails. The file stays, and keeps the room taken while the command
    // runs. The folder must be on a small disk, or the machine's own would be filled.
    std::ofstream filler(folder + "/remplissage", std::ios::binary);
    const std::string block(4096, 'x');
    while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
    }
}

// The command under LANG=C, as nobody when the test runs as root (folder
// permissions do not bind root); its status and standard error.
test::ShellRun run_command(const std::vector<std::string>& args) {
    // All three variables are set, since any of them may choose the language of messages.
    std::string line = "LANG=C LC_ALL=C LANGUAGE= ";
    // The extra groups are dropped too, since one of root's could still open a file to the
    // command.
    if (::geteuid() == 0) line += "setpriv --reuid=65534 --regid=65534 --clear-groups ";
    line += QV_TOOL_BINARY;
    // Single quotes keep spaces and accents whole, as in a text to add; an argument must therefore
    // hold no single quote itself.
    for (const std::string& a : args) line += " '" + a + "'";
    // The order of the redirections counts: standard error first takes the place of the captured
    // output, then standard output alone is thrown away. The other way round, both would be lost.
    // The result's `out` is thus the command's standard error.
    return test::run_shell(line + " 2>&1 >/dev/null");
}

// `setup` may be null, when the arguments alone cause the failure; `args` must be set. The set-up
// runs with the test's own rights, even when the command runs as nobody. `reason` is a part of the
// expected message.
struct FailureCase {
    std::string what;
    std::function<void(const Diary&)> setup;  // the failure made
    std::function<std::vector<std::string>(const Diary&)> args;
    std::string reason;
};

class SystemFailuresTest : public ::testing::Test {
  protected:
    // The command may run as another user, who must be able to pass through this folder to reach
    // each case's diary.
    void SetUp() override { ::chmod(root.path().c_str(), 0777); }

    // Each case in a diary of its own, on a small disk of its own with `small_disk`.
    void check(const std::vector<FailureCase>& cases, bool small_disk = false) {
        // Each case builds its diary, breaks it, then runs the command once. It must end with
        // status 1, give its reason, and let none of the English phrases through.
        int n = 0;
        for (const FailureCase& c : cases) {
            SCOPED_TRACE(c.what);
            // Folders are numbered from cas1 in the order of the list. The reminders' test counts
            // on that name.
            const std::string path = root.file("cas" + std::to_string(++n));
            // Declared outside the condition so that the disk lasts until the end of this case,
            // after the command has run.
            std::optional<test::SmallDisk> disk;
            if (small_disk) {
                disk.emplace(path, "size=2m,mode=0777");
                // The skip returns from check, so the cases left are not tried either.
                if (!disk->mounted()) GTEST_SKIP() << "no tmpfs may be mounted here";
            }
            // Built after the mount, which would otherwise hide its files, and before the set-up,
            // which needs them whole.
            const Diary d(path);
            if (c.setup) c.setup(d);
            std::vector<std::string> args = {"--dossier", d.folder, "--date", "01/06/2026"};
            for (const std::string& a : c.args(d)) args.push_back(a);
            const test::ShellRun r = run_command(args);
            EXPECT_EQ(r.status, 1) << r.out;
            EXPECT_NE(r.out.find(c.reason), std::string::npos) << r.out;
            // Looked for in the whole of standard error: a French reason followed by the system's
            // own words fails as well.
            for (const char* english : kEnglish)
                EXPECT_EQ(r.out.find(english), std::string::npos) << r.out;
        }
    }

    test::TempFolder root;
};

using Args = std::vector<std::string>;

TEST_F(SystemFailuresTest, AMissingFolder) {
    check({
        {"export into a missing folder", nullptr,
         [](const Diary& d) {
             // The folder that should receive the file is what is missing, not only the file.
             return Args{"export", "--sortie", d.file("absent/x.ics")};
         },
         "impossible : dossier introuvable ; le fichier n'a pas changé"},
        {"import of a missing file", nullptr,
         [](const Diary& d) {
             return Args{"import", d.file("absent.csv")};
         },
         "absent.csv » : fichier introuvable"},
        {"import into a missing diary",
         [](const Diary& d) { ::rename(d.folder.c_str(), (d.folder + ".parti").c_str()); },
         [](const Diary& d) {
             // The file is named where the rename took it, so it can be read: only the diary is
             // missing.
             return Args{"import", d.folder + ".parti/nouveaux.csv"};
         },
         "» introuvable"},
        {"ajouter in a missing diary",
         [](const Diary& d) { ::rename(d.folder.c_str(), (d.folder + ".parti").c_str()); },
         [](const Diary&) {
             // The diary needs no naming here: check already passes its old path, where nothing is
             // left.
             return Args{"ajouter", "1/7/2026", "Vacances"};
         },
         "» introuvable"},
        {"supprimer in a missing diary",
         [](const Diary& d) { ::rename(d.folder.c_str(), (d.folder + ".parti").c_str()); },
         [](const Diary&) {
             return Args{"supprimer", "--texte", "noe"};
         },
         "» introuvable"},
        {"sync with a missing vdir", nullptr,
         [](const Diary& d) {
             return Args{"sync", d.file("absent")};
         },
         "absent » introuvable"},
    });
}

TEST_F(SystemFailuresTest, AnUnreadableFile) {
    // Mode 0 stops the file's owner as well, though not root, hence the change of user in
    // run_command.
    const auto unreadable = [](const std::string& path) { ::chmod(path.c_str(), 0); };
    check({
        {"export of an unreadable pair",
         [&](const Diary& d) { unreadable(d.file("quovarin.don")); },
         [](const Diary&) { return Args{"export"}; }, "impossible d'ouvrir"},
        {"import of an unreadable file",
         [&](const Diary& d) { unreadable(d.file("nouveaux.csv")); },
         [](const Diary& d) {
             return Args{"import", d.file("nouveaux.csv")};
         },
         "nouveaux.csv » : lecture refusée"},
        {"ajouter to an unreadable pair",
         [&](const Diary& d) { unreadable(d.file("quovarin.idx")); },
         [](const Diary&) {
             // Here the index is closed and the data file left open: one unreadable file of the
             // pair is enough for a refusal.
             return Args{"ajouter", "1/7/2026", "Vacances"};
         },
         "impossible d'ouvrir"},
        {"supprimer from an unreadable pair",
         [&](const Diary& d) { unreadable(d.file("quovarin.don")); },
         [](const Diary&) {
             return Args{"supprimer", "--texte", "noe"};
         },
         "impossible d'ouvrir"},
        {"liste of a diary behind a folder it may not search",
         [](const Diary& d) {
             ::mkdir(d.file("ferme").c_str(), 0700);
             ::mkdir(d.file("ferme/agenda").c_str(), 0700);
             ::chmod(d.file("ferme").c_str(), 0666);
         },
         [](const Diary& d) {
             // This second --dossier comes after the one from check, and the message must name it.
             // The inner folder is made first, then its parent loses the search right: mode 0666
             // can be read and written, but nothing inside can be reached.
             return Args{"--dossier", d.file("ferme/agenda"), "liste"};
         },
         "ferme/agenda » inaccessible : accès refusé"},
        {"sync with a vdir behind a folder it may not search",
         [](const Diary& d) {
             ::mkdir(d.file("ferme").c_str(), 0700);
             ::mkdir(d.file("ferme/vdir").c_str(), 0700);
             ::chmod(d.file("ferme").c_str(), 0666);
         },
         [](const Diary& d) {
             return Args{"sync", d.file("ferme/vdir")};
         },
         "ferme/vdir » inaccessible : accès refusé ; rien n'a été synchronisé"},
        {"sync with an unreadable file in the vdir",
         [&](const Diary& d) { unreadable(d.vdir() + "/vacances.ics"); },
         [](const Diary& d) {
             // One file that cannot be read refuses the whole sync, even though the diary and the
             // vdir itself are open.
             return Args{"sync", d.vdir()};
         },
         "vacances.ics : lecture refusée ; rien n'a été synchronisé"},
    });
}

TEST_F(SystemFailuresTest, AReadOnlyFolder) {
    // The folder can still be listed and entered, but nothing can be created, renamed or removed
    // in it. The files inside keep their own modes, so the pair stays writable and the refusal is
    // the folder's.
    const auto read_only = [](const std::string& path) { ::chmod(path.c_str(), 0555); };
    check({
        {"export into a read-only folder", [&](const Diary& d) { read_only(d.vdir()); },
         [](const Diary& d) {
             return Args{"export", "--sortie", d.vdir() + "/x.ics"};
         },
         "impossible : écriture refusée ; le fichier n'a pas changé"},
        {"import into a read-only diary", [&](const Diary& d) { read_only(d.folder); },
         [](const Diary& d) {
             // The file to import lies in the same folder and can still be read: only the writing
             // fails.
             return Args{"import", d.file("nouveaux.csv")};
         },
         "écriture refusée dans le dossier ; rien n'a été importé"},
        {"ajouter in a read-only diary", [&](const Diary& d) { read_only(d.folder); },
         [](const Diary&) {
             return Args{"ajouter", "1/7/2026", "Vacances"};
         },
         "écriture refusée dans le dossier ; rien n'a été ajouté"},
        {"supprimer in a read-only diary", [&](const Diary& d) { read_only(d.folder); },
         [](const Diary&) {
             return Args{"supprimer", "--texte", "noe"};
         },
         "écriture refusée dans le dossier ; rien n'a été supprimé"},
        {"sync into a read-only vdir", [&](const Diary& d) { read_only(d.vdir()); },
         [](const Diary& d) {
             // The diary's own event has to be written here, which is what fails.
             return Args{"sync", d.vdir()};
         },
         "impossible : écriture refusée ; rien n'a été synchronisé"},
        // The vdir's event comes in first: the diary is saved, then the state is refused.
        {"sync whose state cannot be written",
         [&](const Diary& d) {
             ::unlink((d.vdir() + "/vacances.ics").c_str());
             // With its file gone, the vdir has nothing to give the diary, while its own folder
             // still takes the diary's event. What is left to fail is the state, which goes beside
             // the pair in the folder now closed.
             read_only(d.folder);
         },
         [](const Diary& d) {
             return Args{"sync", d.vdir()};
         },
         "impossible : écriture refusée ; la prochaine synchronisation reprendra"},
    });
}

// The reminders' state folder of the first case, where its lock cannot be opened.
TEST_F(SystemFailuresTest, ARemindersLockThatCannotBeOpened) {
    // Set before check makes the folder, hence the path written out in advance. The case must stay
    // first in its list, or the variable would point into another case's diary.
    const test::ScopedEnv state("XDG_STATE_HOME", root.file("cas1/etat").c_str());
    // Mode 0300 lets the owner enter and write but not open the folder for reading, and gives
    // others no right at all: the command is refused whether it runs as the test's user or as
    // nobody.
    check({{"rappels with a state folder it may not read",
            [](const Diary& d) {
                ::mkdir(d.file("etat").c_str(), 0777);
                ::chmod(d.file("etat").c_str(), 0777);
                ::mkdir(d.file("etat/quovarines").c_str(), 0300);
            },
            [](const Diary&) { return Args{"rappels"}; },
            "/etat/quovarines » impossible : accès refusé ; aucun rappel envoyé"}});
}

TEST_F(SystemFailuresTest, AFullDisk) {
    // Each case has a fresh disk of 2 MiB, filled only once its diary is complete: the command can
    // read all it needs and fails when it writes.
    const auto full = [](const std::string& path) { fill_disk(path); };
    check(
        {
            {"export onto a full disk", [&](const Diary& d) { full(d.folder); },
             [](const Diary& d) {
                 return Args{"export", "--sortie", d.file("x.ics")};
             },
             "impossible : disque plein ; le fichier n'a pas changé"},
            {"import onto a full disk", [&](const Diary& d) { full(d.folder); },
             [](const Diary& d) {
                 return Args{"import", d.file("nouveaux.csv")};
             },
             "disque plein ; rien n'a été importé"},
            {"ajouter onto a full disk", [&](const Diary& d) { full(d.folder); },
             [](const Diary&) {
                 return Args{"ajouter", "1/7/2026", "Vacances"};
             },
             "disque plein ; rien n'a été ajouté"},
            {"supprimer onto a full disk", [&](const Diary& d) { full(d.folder); },
             [](const Diary&) {
                 return Args{"supprimer", "--texte", "noe"};
             },
             "disque plein ; rien n'a été supprimé"},
            {"sync onto a full disk", [&](const Diary& d) { full(d.folder); },
             [](const Diary& d) {
                 // The vdir and the diary share the full disk, so the test asks for the reason
                 // alone and not for what the message says was left undone.
                 return Args{"sync", d.vdir()};
             },
             "disque plein"},
        },
        true);
}

}  // namespace
}  // namespace qv
