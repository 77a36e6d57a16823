// A system clock outside the diary's years: refused at start, files untouched.
#include <gtest/gtest.h>

#include "e2e/journey_steps.h"
#include "support/interrupted_save.h"

namespace qv::e2e {
namespace {

// The two dates lie one day outside each end of the accepted range, 1 January 2100 and 31 December
// 1899.
TEST(ClockRange, DateOutside1900To2099IsRefusedBeforeTheFilesAreRead) {
    struct Case {
        const char* now;
        const char* message;
    } cases[] = {
        {"2100-01-01 08:00:00", "La date du système (01/01/2100) sort des années 1900 à 2099"},
        {"1899-12-31 23:00:00", "La date du système (31/12/1899) sort des années 1900 à 2099"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.now);
        TempFolder folder;
        create_pair(folder);
        // The remains of a save cut between its renames: a start that reads would finish it.
        const std::string index = read_file(folder.file("quovarin.idx"));
        const std::string data = read_file(folder.file("quovarin.don"));
        // The interrupted save holds the same bytes as the pair, so finishing it would show in the
        // folder's names rather than in the contents.
        test::leave_save_cut_after_data(folder.path(), {test::Bytes(data.begin(), data.end()),
                                                        test::Bytes(index.begin(), index.end())});
        RunOptions o = options(folder, "C");
        o.fake_time = c.now;
        PtyTerminal t(o);
        ASSERT_EQ(t.wait_exit(), 1) << t.screen_text();
        // The refusal has to be readable on the ordinary screen after the program has ended.
        EXPECT_FALSE(t.alternate_screen());
        EXPECT_NE(t.screen_text().find(c.message), std::string::npos) << t.screen_text();
        EXPECT_NE(t.screen_text().find("Les fichiers n'ont pas été modifiés."), std::string::npos)
            << t.screen_text();
        EXPECT_EQ(read_file(folder.file("quovarin.don")), data);
        // The record and the temporary index must still be there: their presence proves that the
        // start did not go on to complete the save.
        EXPECT_EQ(folder.names(), (std::vector<std::string>{test::kRecord, test::kIndexTemp,
                                                            "quovarin.don", "quovarin.idx"}));
    }
}

}  // namespace
}  // namespace qv::e2e
