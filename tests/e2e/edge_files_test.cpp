// The files at their edges, through the real program: saves the folder refuses,
// an end with nobody to ask, linked files, names that are not files, and the
// "~" copies of a renewal. Each journey checks what reached the disk.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>
#include <regex>

#include "e2e/journey_steps.h"

namespace qv::e2e {
namespace {

namespace fs = std::filesystem;

// Compared directly with names(), so the order matters as well as the contents.
const std::vector<std::string> kJustThePair = {"quovarin.don", "quovarin.idx"};

// Folder permissions do not bind root: as root, the program runs as nobody.
RunOptions as_user(RunOptions o) {
    if (::geteuid() != 0) return o;
    // The original program goes after setpriv's own options and before its mode argument. This
    // must happen before the next line replaces o.binary. setpriv then executes the program in the
    // same process, so signals sent to the terminal's pid still reach it.
    o.args.insert(o.args.begin(), {"--reuid=65534", "--regid=65534", "--clear-groups", o.binary});
    o.binary = "/usr/bin/setpriv";
    // faketime, preloaded into setpriv as well, would share its state with the
    // program through memory that only root may use: the real clock serves.
    o.fake_time.reset();
    return o;
}

// A new pair that the unprivileged program may write, in a folder it may not.
void create_pair_in_closed_folder(const TempFolder& folder) {
    // The pair has to be made while the folder is still writable. The files are then opened to
    // everyone because the program may run as another user; closing the folder afterwards prevents
    // new names, not writes to the existing files.
    create_pair(folder);
    for (const std::string& name : kJustThePair) ::chmod(folder.file(name).c_str(), 0666);
    ::chmod(folder.path().c_str(), 0555);
}

// Both files as one value, so that a single comparison shows whether a save changed either of
// them.
struct PairBytes {
    std::string data, index;
    bool operator==(const PairBytes&) const = default;
};

PairBytes pair_of(const fs::path& folder) {
    return {read_file(folder / "quovarin.don"), read_file(folder / "quovarin.idx")};
}

// One event in the pair, first after the sort: its count and its text.
void expect_one_event_saved(const fs::path& folder, const std::string& cp437_text) {
    const PairBytes p = pair_of(folder);
    // The count is the first 16-bit number, low byte first. The explicit length 2 is needed
    // because a plain literal would stop at its zero byte.
    EXPECT_EQ(p.index.substr(0, 2), std::string("\x01\x00", 2));
    // Stops here on a short file, since substr(8) would throw on fewer than 8 bytes. The text is
    // stored as a length byte and then its characters: 7 and "R\x82union" for the event typed in
    // these tests.
    ASSERT_EQ(p.data.size(), 279000u);
    EXPECT_EQ(p.data.substr(8, 1 + cp437_text.size()),
              static_cast<char>(cp437_text.size()) + cp437_text);
}

const char* const kTyped = "Réunion";
// The same word as kTyped, as it must reach the disk: "é" is the single byte 0x82 there.
const std::string kTypedCp437 = "R\x82union";

void start_and_type(PtyTerminal& t) {
    ASSERT_TRUE(t.wait_for_text("0 Enreg.")) << t.screen_text();
    type_event(t, kTyped, "5", "1", "2027");
    ASSERT_TRUE(t.wait_for_text("1 Enreg.")) << t.screen_text();
}

std::size_t utf8_length(const std::string& s) {
    std::size_t n = 0;
    // Counts every byte except the UTF-8 continuation bytes (10xxxxxx), so "é", two bytes long,
    // counts once.
    for (const char ch : s) n += (static_cast<unsigned char>(ch) & 0xC0) != 0x80;
    return n;
}

// The failure message, a key, and the list back with the event on it.
void expect_failure_then_list(PtyTerminal& t, const std::string& reason) {
    // Both rows are tested in the same poll, because the message and the prompt may arrive in
    // separate pieces.
    ASSERT_TRUE(t.wait_for([&] {
        return t.row_text(2).find("Problème de disque. Programme avorté ...") !=
                   std::string::npos &&
               t.row_text(25).find("Pressez une touche quelconque pour continuer...") !=
                   std::string::npos;
    })) << t.screen_text();
    // The row is 77 columns between its borders, so the padding counts characters, not bytes.
    // "quovarin.don : écriture refusée dans le dossier." has 48 characters in 50 bytes and needs
    // 29 spaces. A reason longer than 77 characters would make the unsigned subtraction wrap.
    EXPECT_EQ(t.row_text(3), "║" + reason + std::string(77 - utf8_length(reason), ' ') + "║")
        << t.screen_text();
    // This key only dismisses the message; the typed event must then be back on the first row,
    // proving that the table outlived the failed save.
    t.send("x");
    ASSERT_TRUE(t.wait_for([&] {
        return t.row_text(2).find("│Réunion") != std::string::npos &&
               t.row_text(23).find("F8=Enregistre") != std::string::npos;
    })) << t.screen_text();
}

// The same refusal is met by F8 and by Esc, and neither may lose the event, touch the pair or
// leave a temporary file behind. Once the folder is opened, the same session saves normally.
TEST(EdgeFiles, SaveRefusedByTheFolderKeepsTheTableUntilF8Succeeds) {
    TempFolder folder;
    create_pair_in_closed_folder(folder);
    const PairBytes before = pair_of(folder.path());
    PtyTerminal t(as_user(options(folder, "N")));
    start_and_type(t);

    t.press(Key::f8);
    expect_failure_then_list(t, "quovarin.don : écriture refusée dans le dossier.");
    t.press(Key::esc);  // leaving tries again, and stays while it fails
    expect_failure_then_list(t, "quovarin.don : écriture refusée dans le dossier.");
    EXPECT_EQ(pair_of(folder.path()), before);
    EXPECT_EQ(folder.names(), kJustThePair) << "no temporary file left";

    ::chmod(folder.path().c_str(), 0777);
    t.press(Key::f8);
    // Polls the disk for the first change. The full content is checked only after the exit, when
    // no write can still be under way.
    EXPECT_TRUE(t.wait_for([&] { return pair_of(folder.path()) != before; })) << t.screen_text();
    t.press(Key::esc);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    expect_one_event_saved(folder.path(), kTypedCp437);
    EXPECT_EQ(folder.names(), kJustThePair);
}

// Only the soft limit is lowered; the hard one stays unlimited so that the test can raise the soft
// one again without privileges. The failure comes in the middle of writing the data file, after
// the index has fitted.
TEST(EdgeFiles, WriteCutShortGoesBackToTheListUntilTheLimitIsLifted) {
    TempFolder folder;
    create_pair(folder);
    const PairBytes before = pair_of(folder.path());
    // Room for the index file, not for the 279 000 bytes of the data file.
    PtyTerminal t({.binary = "/usr/bin/prlimit",
                   .args = {"--fsize=100000:unlimited", QV_BINARY, "N"},
                   .folder = folder.path(),
                   .fake_time = "2026-12-22 10:00:00"});
    start_and_type(t);
    t.press(Key::f8);
    expect_failure_then_list(t, "quovarin.don : fichier plus grand que la taille permise.");
    EXPECT_EQ(pair_of(folder.path()), before);
    EXPECT_EQ(folder.names(), kJustThePair) << "no temporary file left";

    // prlimit replaces itself with the program it starts, so the terminal's pid is the program's
    // own and its limit can be lifted while it runs.
    const std::string lift = "prlimit --pid " + std::to_string(t.pid()) + " --fsize=unlimited";
    ASSERT_EQ(std::system(lift.c_str()), 0);
    // The event is still unsaved, so leaving tries the save again, and this time it goes through.
    t.press(Key::esc);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    expect_one_event_saved(folder.path(), kTypedCp437);
}

struct Ending {
    const char* what;
    std::function<void(PtyTerminal&)> end;
    bool terminal_left;  // the message on standard error can be read
};

TEST(EdgeFiles, EndWithNobodyToAskWritesARescuePairWhenTheFolderRefuses) {
    // The signals leave the terminal open to read from; hanging up takes it away, so that case is
    // judged by the disk and the exit status alone.
    const Ending endings[] = {
        {"SIGHUP", [](PtyTerminal& t) { ::kill(t.pid(), SIGHUP); }, true},
        {"SIGTERM", [](PtyTerminal& t) { ::kill(t.pid(), SIGTERM); }, true},
        {"terminal closed", [](PtyTerminal& t) { t.hang_up(); }, false},
    };
    for (const Ending& e : endings) {
        SCOPED_TRACE(e.what);
        TempFolder folder, state;
        create_pair_in_closed_folder(folder);
        ::chmod(state.path().c_str(), 0777);
        const PairBytes before = pair_of(folder.path());
        RunOptions o = as_user(options(folder, "N"));
        // Points the rescue at a temporary folder that the unprivileged program may write, away
        // from the state folder of whoever runs the tests.
        o.extra_env.push_back({"XDG_STATE_HOME", state.path()});
        PtyTerminal t(o);
        start_and_type(t);
        e.end(t);
        // Status 3 tells this ending apart from a normal exit (0): the pair in the folder was not
        // updated and the table went elsewhere.
        ASSERT_EQ(t.wait_exit(), 3) << t.screen_text();
        EXPECT_EQ(pair_of(folder.path()), before);
        EXPECT_EQ(folder.names(), kJustThePair);

        const fs::path base = fs::path(state.path()) / "quovarines";
        std::vector<fs::path> rescues;
        for (const auto& entry : fs::directory_iterator(base)) rescues.push_back(entry.path());
        // Exactly one rescue folder is expected, and the check must come before rescues[0] is
        // read.
        ASSERT_EQ(rescues.size(), 1u);
        const fs::path rescue = rescues[0];
        // Only the shape of the name is checked, as in 2026-12-22_10-00-00, because under root the
        // program runs on the real clock.
        EXPECT_TRUE(std::regex_match(rescue.filename().string(),
                                     std::regex(R"(\d{4}-\d\d-\d\d_\d\d-\d\d-\d\d)")))
            << rescue;
        if (e.terminal_left) {
            EXPECT_FALSE(t.alternate_screen());
            std::string screen;  // the long lines of standard error wrap
            for (int y = 1; y <= 25; ++y) screen += t.row_text(y);
            EXPECT_NE(screen.find("écriture refusée dans le dossier"), std::string::npos) << screen;
            // The message has to give the full path, the only way for the user to find the rescued
            // table.
            EXPECT_NE(screen.find("quovarin : le tableau est sauvé dans " + rescue.string() + "/"),
                      std::string::npos)
                << screen;
        }

        // The rescue pair is the table: the program opens it with the event.
        expect_one_event_saved(rescue, kTypedCp437);
        PtyTerminal r({.args = {"N"}, .folder = rescue, .fake_time = "2026-12-22 10:00:00"});
        ASSERT_TRUE(r.wait_for_text("│Réunion")) << r.screen_text();
        EXPECT_NE(r.screen_text().find("1 Enreg."), std::string::npos) << r.screen_text();
        r.press(Key::esc);
        EXPECT_EQ(r.wait_exit(), 0);
    }
}

TEST(EdgeFiles, LinkedPairIsWrittenThroughTheLinks) {
    for (const bool relative : {false, true}) {
        SCOPED_TRACE(relative ? "relative links" : "absolute links");
        TempFolder real, links;
        create_pair(real);
        for (const std::string& name : kJustThePair) {
            // The relative target is ../<folder>/<name>, which resolves because both temporary
            // folders share the same parent.
            const fs::path target = relative
                                        ? fs::path("..") / fs::path(real.path()).filename() / name
                                        : fs::path(real.file(name));
            fs::create_symlink(target, links.file(name));
        }
        PtyTerminal t(options(links, "N"));
        start_and_type(t);
        t.press(Key::esc);
        ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
        // Renaming a new file onto the link's own name would replace the link with an ordinary
        // file; the save has to reach the target instead.
        for (const std::string& name : kJustThePair)
            EXPECT_TRUE(fs::is_symlink(links.file(name))) << name;
        // Neither folder may keep a temporary file, wherever the save prepared its new files.
        EXPECT_EQ(links.names(), kJustThePair);
        EXPECT_EQ(real.names(), kJustThePair);
        expect_one_event_saved(real.path(), kTypedCp437);
    }
}

TEST(EdgeFiles, NameThatIsNotAFileIsRefusedAtOnce) {
    struct Case {
        const char* what;
        const char* name;
        std::function<void(const std::string&)> make;
    } cases[] = {
        {"FIFO as the data file", "quovarin.don",
         [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }},
        {"FIFO as the index file", "quovarin.idx",
         [](const std::string& p) { ::mkfifo(p.c_str(), 0666); }},
        {"folder as the data file", "quovarin.don",
         [](const std::string& p) { fs::create_directory(p); }},
        {"link to a device", "quovarin.idx",
         [](const std::string& p) { fs::create_symlink("/dev/null", p); }},
    };
    // Each case swaps one file of a good pair for something else and leaves the other intact, so
    // the refusal can only come from the swapped name.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TempFolder folder;
        create_pair(folder);
        fs::remove(folder.file(c.name));
        c.make(folder.file(c.name));
        // kJustThePair holds std::string, so this compares the characters, not the pointers.
        const std::string other = c.name == kJustThePair[0] ? kJustThePair[1] : kJustThePair[0];
        const std::string kept = read_file(folder.file(other));
        PtyTerminal t(options(folder, "N"));
        // The short limit matters for the FIFOs: a plain open for reading or writing waits for the
        // other end, which nobody opens here, and the program would hang instead of refusing.
        ASSERT_EQ(t.wait_exit(1000), 1) << t.screen_text();
        EXPECT_NE(
            t.screen_text().find(std::string("« ") + c.name + " » n'est pas un fichier ordinaire"),
            std::string::npos)
            << t.screen_text();
        EXPECT_EQ(read_file(folder.file(other)), kept);
        EXPECT_EQ(folder.names(), kJustThePair);
    }
}

TEST(EdgeFiles, RenewalKeepsTheReplacedPairAsTildeCopies) {
    TempFolder folder;
    create_pair(folder);
    PtyTerminal t(options(folder, "N"));
    start_and_type(t);
    t.press(Key::f8);
    // Waits until the saved count is 1 before the reference copy is taken. An empty read gives a
    // zero byte at [0], so the poll simply goes on.
    ASSERT_TRUE(t.wait_for([&] { return read_file(folder.file("quovarin.idx"))[0] == 1; }));
    const PairBytes saved = pair_of(folder.path());

    t.press(Key::f10);
    ASSERT_TRUE(t.wait_for_text("Créer un nouveau fichier et effacer l'actuel O/N ?"))
        << t.screen_text();
    t.send("o");
    ASSERT_TRUE(t.wait_for_text("0 Enreg.")) << t.screen_text();
    t.press(Key::esc);
    ASSERT_EQ(t.wait_exit(), 0) << t.screen_text();
    // The copies must equal the pair saved by F8, event included, not the empty pair that replaces
    // it.
    EXPECT_EQ(read_file(folder.file("quovarin.don~")), saved.data);
    EXPECT_EQ(read_file(folder.file("quovarin.idx~")), saved.index);
    // Four 16-bit numbers, low byte first: 0, 15, 7 and 300. The first, the event count, is back
    // to zero.
    EXPECT_EQ(read_file(folder.file("quovarin.idx")),
              std::string("\x00\x00\x0F\x00\x07\x00\x2C\x01", 8));
    EXPECT_EQ(folder.names(), (std::vector<std::string>{"quovarin.don", "quovarin.don~",
                                                        "quovarin.idx", "quovarin.idx~"}));
}

}  // namespace
}  // namespace qv::e2e
