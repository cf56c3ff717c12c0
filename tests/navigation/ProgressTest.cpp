// The stored progress: key names, the time text, and upper-casing of castle names and riddles.
#include "navigation/Progress.h"

#include <gtest/gtest.h>

#include "navigation/TextCase.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"

namespace castelli {
namespace {

// No test here needs a scene, and preferences held in memory start each engine empty, so nothing
// one test stores can reach the next or the player's own file.
EngineConfig memoryOnly() {
    EngineConfig c;
    c.useRegisteredScenes = false;
    c.persistentPrefs = false;
    return c;
}

// Markers are read back through the raw key as well as through the helpers. Saved games depend on
// the exact spelling, so a helper that wrote and read a changed key would agree with itself and
// still lose them.
TEST(Progress, KeysKeepSpacesAndApostrophes) {
    Engine engine(memoryOnly());
    EXPECT_EQ(progress::levelOneKey("sant'angelo dei lombardi"),
              "Livello 1 sant'angelo dei lombardi");
    EXPECT_EQ(progress::timeKey("morra de sanctis"), "tempo morra de sanctis");

    EXPECT_FALSE(progress::levelOneComplete("sant'angelo dei lombardi"));
    progress::markLevelOneComplete("sant'angelo dei lombardi");
    EXPECT_EQ(prefs().getString("Livello 1 sant'angelo dei lombardi"), "Complete");
    EXPECT_TRUE(progress::levelOneComplete("sant'angelo dei lombardi"));
    EXPECT_FALSE(progress::finished("sant'angelo dei lombardi"));  // a different key

    progress::markFinished("torella dei lombardi");
    EXPECT_EQ(prefs().getString("torella dei lombardi"), "Finito");
    EXPECT_TRUE(progress::finished("torella dei lombardi"));
}

TEST(Progress, AbsentKeysMeanNotYet) {
    Engine engine(memoryOnly());
    EXPECT_EQ(progress::languageCode(), "");
    EXPECT_FALSE(progress::italian());  // anything but "IT" is English
    EXPECT_EQ(progress::castello(), "");
    EXPECT_EQ(progress::load(), 0);
    EXPECT_EQ(progress::levelTime("bisaccia"), std::nullopt);
}

TEST(Progress, LanguageCodeIsAppendedUnchanged) {
    Engine engine(memoryOnly());
    struct Row {
        const char* stored;
        const char* text;
        bool italian;
    };
    // Only the exact text "IT" counts as Italian: lower-case "it" is appended as it stands, giving
    // "Textit", yet is treated as English.
    for (const Row row : {Row{"IT", "TextIT", true}, Row{"EN", "TextEN", false},
                          Row{"XX", "TextXX", false}, Row{"it", "Textit", false}}) {
        progress::setLanguageCode(row.stored);
        EXPECT_EQ(progress::withLanguage("Text"), row.text);
        EXPECT_EQ(progress::italian(), row.italian) << row.stored;
    }
}

TEST(Progress, TimeTextIsGeneralFormWithSevenDigits) {
    struct Row {
        float seconds;
        const char* text;
    };
    // Seven digits are the limit of the plain form: 1234567 stays as it is, while 12345678 is
    // rounded to 1.234568 and takes an exponent. Small values switch as well, with an exponent of
    // two digits.
    const Row rows[] = {
        {0.0f, "0"},
        {12.34f, "12.34"},
        {0.1f, "0.1"},
        {754.4f, "754.4"},
        {3661.0f, "3661"},
        {1234567.0f, "1234567"},
        {12345678.0f, "1.234568E+07"},
        {0.00001f, "1E-05"},
        {123.456789f, "123.4568"},
    };
    for (const Row& row : rows) {
        EXPECT_EQ(progress::formatTime(row.seconds), row.text) << row.seconds;
        const auto back = progress::parseTime(progress::formatTime(row.seconds));
        ASSERT_TRUE(back.has_value()) << row.text;
        // The tolerance is relative. 12345678 comes back as 12345680, 2 off where about 12 is
        // allowed, while 0 allows nothing and must return exactly.
        EXPECT_NEAR(*back, row.seconds, row.seconds * 1e-6f) << row.text;
    }
}

TEST(Progress, DamagedTimeReadsAsNothing) {
    // The whole text has to be a finite number. A leading blank or a trailing "s" is enough to
    // refuse it, "nan" and "inf" are refused although C's own parser takes them, and 1e999 exceeds
    // the float range.
    for (const char* text : {"", "abc", "12,5", "12.5s", " 12", "nan", "inf", "1e999"})
        EXPECT_EQ(progress::parseTime(text), std::nullopt) << text;
    Engine engine(memoryOnly());
    prefs().setString("tempo bisaccia", "dodici");
    EXPECT_EQ(progress::levelTime("bisaccia"), std::nullopt);
    progress::setLevelTime("bisaccia", 59.99f);
    EXPECT_EQ(prefs().getString("tempo bisaccia"), "59.99");
    // With value_or(0.0f) an absent time fails the comparison instead of throwing.
    EXPECT_NEAR(progress::levelTime("bisaccia").value_or(0.0f), 59.99f, 1e-4f);
}

TEST(TextCase, UpperCaseKeepsSpacesApostrophesAndAccents) {
    EXPECT_EQ(toUpperText("sant'angelo dei lombardi"), "SANT'ANGELO DEI LOMBARDI");
    EXPECT_EQ(toUpperText("morra de sanctis"), "MORRA DE SANCTIS");
    EXPECT_EQ(toUpperText("città è perché"), "CITTÀ È PERCHÉ");
    // The sign ÷ (U+00F7) lies among the lower-case accented letters. Plain subtraction of 0x20,
    // which is right for à or è, would turn it into ×.
    EXPECT_EQ(toUpperText("÷ 1, 2?"), "÷ 1, 2?");
    EXPECT_EQ(toUpperText(""), "");
}

}  // namespace
}  // namespace castelli
