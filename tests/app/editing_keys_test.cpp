/*
 * Plays a scripted session on the headless screen: an empty pair is written, the keys are queued,
 * the program runs until Esc, and both files are read back byte by byte.
 */
#include "app/program.h"
#include "store/files.h"
#include "support/screen_test.h"
#include "support/temp_folder.h"

namespace qv {
namespace {

using EditingKeysTest = test::ScreenTest;

// F1 and F6 from the running program reach the files written at Esc.
TEST_F(EditingKeysTest, NewEventAndDelayAreSavedOnQuit) {
    test::TempFolder folder;
    EventTable empty;
    ASSERT_EQ(write_files(folder.path(), empty, Settings{}).status, SaveStatus::saved);

    ext(scan::f1);
    type("Noël");
    for (const char* field : {"25", "12", "1995"}) {
        key(kEnter);
        type(field);
    }
    key(kEnter);
    ext(scan::f6);
    // The index read back below still counts one event, so this second F1, followed by F8, must
    // add none.
    ext(scan::f1);
    ext(scan::f8);
    key(kEsc);
    int status = -1;
    EXPECT_EQ(run_to_end([&] { status = run_program(console, {"C"}, folder.path()); }), -1)
        << dump();
    EXPECT_EQ(status, 0);

    const std::vector<std::uint8_t> data = folder.read("quovarin.don");
    ASSERT_EQ(data.size(), 1000u * kRecordSize);
    const std::vector<std::uint8_t> first(data.begin(), data.begin() + 16);
    // Words have their low byte first: day 25, month 12, year 0x07CB = 1995. Then come the length
    // 4 and the text in code page 437, where ë is the single byte 0x89.
    EXPECT_EQ(first, (std::vector<std::uint8_t>{1, 0, 25, 0, 12, 0, 0xCB, 0x07, 4, 'N', 'o', 0x89,
                                                'l', 0, 0, 0}));
    // One event, then 16: F6 has added one to the 15 of the settings written at the start.
    EXPECT_EQ(folder.read("quovarin.idx"),
              (std::vector<std::uint8_t>{1, 0, 16, 0, 7, 0, 0x2C, 0x01}));
}

}  // namespace
}  // namespace qv
