/*
 * Checks the fixed table of castles, in which one record ties together the names used for scenes,
 * bank tags, pages and buttons. The lookups are tried by each kind of key, with near misses that
 * must give null.
 */
#include "navigation/Castles.h"

#include <gtest/gtest.h>

namespace castelli {

TEST(Castles, MorraGoesByFourSpellings) {
    const Castle* morra = castleBySceneName("morra de sanctis");
    ASSERT_NE(morra, nullptr);
    EXPECT_EQ(morra->bankTag, "morradesanctis");
    EXPECT_EQ(morra->pagesKey, "morra");
    EXPECT_EQ(morra->picturePrefix, "MorraDesanctis");
    // Comparing pointers shows that each key leads to the same record, not to an equal copy.
    EXPECT_EQ(castleByBankTag("morradesanctis"), morra);
    EXPECT_EQ(castleByPagesKey("morra"), morra);
}

TEST(Castles, ButtonsAndIntroPanelsFollowTheirOwnOrders) {
    struct Row {
        const char* scene;
        const char* home;
        const char* pages;
        const char* intro;
    };
    // The columns must not be derived from one another: Torella is Button (2) at home but Button
    // (4) on the pages.
    const Row rows[] = {
        {"bisaccia", "Button", "Button", "Panel0"},
        {"monteverde", "Button (1)", "Button (1)", "Panel1"},
        {"torella dei lombardi", "Button (2)", "Button (4)", "Panel2"},
        {"sant'angelo dei lombardi", "Button (4)", "Button (3)", "Panel3"},
        {"morra de sanctis", "Button (3)", "Button (2)", "Panel4"},
    };
    for (const Row& row : rows) {
        const Castle* castle = castleBySceneName(row.scene);
        ASSERT_NE(castle, nullptr) << row.scene;
        EXPECT_EQ(castle->homeButton, row.home) << row.scene;
        EXPECT_EQ(castle->pagesButton, row.pages) << row.scene;
        EXPECT_EQ(castle->introPanel, row.intro) << row.scene;
    }
}

TEST(Castles, LookupsAreExact) {
    EXPECT_EQ(castleBySceneName("Bisaccia"), nullptr);
    EXPECT_EQ(castleBySceneName("bisaccia "), nullptr);
    EXPECT_EQ(castleBySceneName(""), nullptr);
    // "morra" is a valid pages key, but one kind of key is not accepted for another.
    EXPECT_EQ(castleByBankTag("morra"), nullptr);
    EXPECT_TRUE(isCastleScene("sant'angelo dei lombardi"));
    EXPECT_FALSE(isCastleScene("Labirinto"));
}

}  // namespace castelli
