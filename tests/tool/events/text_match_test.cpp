/*
 * Checks the search for events by words: search_words splits what was typed, and holds_all_words
 * looks for the result in a stored text. Case and accents do not count, the order is free, and one
 * missing word is enough to refuse.
 */
#include "tool/events/text_match.h"

#include <gtest/gtest.h>

#include "text/cp437.h"

namespace qv {
namespace {

TEST(TextMatch, EveryWordWhateverItsCaseAndAccents) {
    const struct {
        const char* text;  // as stored, given in UTF-8
        std::vector<std::string> typed;
        bool found;
    } cases[] = {
        {"Noël en famille", {"noel"}, true},
        {"NOEL", {"Noël"}, true},
        {"Été à Évian", {"ete evian"}, true},
        {"Été à Évian", {"evian", "ÉTÉ"}, true},
        {"Ça déménage", {"ca", "demenage"}, true},
        {"OEuvre de Zoé", {"Œuvre"}, true},  // the diary has no Œ: imports write OE
        {"Réveillon chez Noé", {"noel"}, false},
        {"Noël en famille", {"noel", "amis"}, false},
        {"* Jour de Pâques", {"paques"}, true},
    };
    for (const auto& c : cases) {
        const auto words = search_words(c.typed);
        // The stored side is converted to code page 437 first, while the typed words go in as
        // UTF-8.
        EXPECT_EQ(holds_all_words(to_cp437(c.text), words), c.found) << c.text;
    }
}

TEST(TextMatch, BlanksSplitWordsAndAloneGiveNone) {
    EXPECT_EQ(search_words({"  deux\tmots ", "trois"}),
              (std::vector<std::string>{"deux", "mots", "trois"}));
    EXPECT_TRUE(search_words({" ", ""}).empty());
}

}  // namespace
}  // namespace qv
