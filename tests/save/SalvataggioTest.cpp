// Save and resume through the save component, on the game's own "Home" and "Labirinto": the
// save button, the castle choice that resumes, routes or starts fresh, the dungeon-start reset,
// damaged saves, and the erase.
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "navigation/PermanentLoading.h"
#include "navigation/Progress.h"
#include "platform/Animator.h"
#include "platform/Log.h"
#include "platform/StateRegistry.h"
#include "save/Level1Fixture.h"
#include "save/Nrbf.h"
#include "save/SaveFiles.h"

namespace castelli {
namespace {

namespace fs = std::filesystem;
using testing::Level1Test;

// Drives the save component inside a running engine, through real scenes, prefs and files. A test
// plants a save file or sets the static level state (clock, letters, hearts), then enters a
// dungeon or calls the component, and checks state, prefs, directory and log. The static state
// outlives a scene load, so a value set before the load shows whether the start reset it, restored
// it or let it be. Requested scene changes and the popup need frames to run, hence the runFrame
// and runFor calls between an action and its checks.
class SalvataggioTest : public Level1Test {
  protected:
    SalvataggioTest() {
        // The sink holds a pointer to this fixture, so it must not outlive it. Only warnings are
        // kept, one per line, for the tests to search by phrase.
        setLogSink([this](LogLevel level, std::string_view line) {
            if (level == LogLevel::Warning) warnings_.append(line).append("\n");
        });
    }
    // Runs before warnings_ and the base fixture are destroyed, so a warning logged during their
    // teardown cannot reach a dead string.
    ~SalvataggioTest() override { setLogSink({}); }

    fs::path file(const std::string& name) const { return dataDir() / name; }
    void writeBytes(const std::string& name, const std::string& bytes) const {
        // An output stream creates the file but not its folder, and a test may plant a save before
        // the game has written anything.
        ensureDataDir();
        std::ofstream(file(name), std::ios::binary) << bytes;
    }
    std::vector<std::string> listing() const {
        std::vector<std::string> names;
        // directory_iterator throws on a missing directory. No directory counts as no files, so a
        // test can show that nothing was written.
        if (!fs::exists(dataDir())) return names;
        for (const auto& entry : fs::directory_iterator(dataDir()))
            names.push_back(entry.path().filename().string());
        // Directory order is unspecified; sorting lets the tests compare with a literal list.
        std::sort(names.begin(), names.end());
        return names;
    }
    /// Whether the "saved" popup has shown within a second.
    bool popupShown() {
        // Stops at the first frame that shows the popup, so a success may cost one frame while a
        // failure always runs sixty.
        for (int i = 0; i < 60; ++i) {
            e().runFrame();
            if (GameObject* popup = e().find("Canvas/Salvato"); popup && popup->activeInHierarchy())
                return true;
        }
        return false;
    }

    // Grows through the whole test. Loops that look for a phrase in each case clear it first, or
    // an earlier case's warning would satisfy the check.
    std::string warnings_;
};

TEST_F(SalvataggioTest, SavesTheLevelInProgressAndShowsThePopup) {
    ASSERT_NO_FATAL_FAILURE(enterDungeon("bisaccia"));
    // 61.25 is exact in binary, so the float can be compared for equality after its trip through
    // the file.
    MazeSpawner::Timer = 61.25f;
    ParserXML::appoggio = "LA--";
    ClickRisposta::vite = 2;
    save().Save();
    const SaveFileRead read = readSaveFile("bisacciaIT.dat");
    ASSERT_EQ(read.status, SaveFileStatus::Ok);
    // The fields are clock, letters, enigma number and hearts. Enigma 0 was not set above: it is
    // the one the dungeon was entered with.
    EXPECT_EQ(read.data, (PlayerData{61.25f, "LA--", 0, 2}));
    EXPECT_TRUE(popupShown());
    e().runFrame();
    EXPECT_EQ(e().find("Canvas/Salvato/Text")->getComponent<Text>()->text, "Salvato");

    // Before the first question there is no letters line: an empty one is saved.
    ParserXML::appoggio.reset();
    save().Save();
    EXPECT_EQ(readSaveFile("bisacciaIT.dat").data.appoggio, "");
}

TEST_F(SalvataggioTest, AStoredCastleOrLanguageThatNamesNoSaveSavesNothing) {
    ASSERT_NO_FATAL_FAILURE(enterDungeon("bisaccia"));
    struct Case {
        std::string castle;
        std::string code;
    };
    // One path climbs out of the directory through the castle and one through the language; then
    // come an empty castle, an unknown code and a name wrong only in its capital.
    const Case cases[] = {
        {"../../../tmp/evil", "IT"}, {"bisaccia", "/../../evil"}, {"", "IT"},
        {"bisaccia", "XX"},          {"Bisaccia", "IT"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.castle + " / " + c.code);
        // Changed after the dungeon was entered: the file name comes from the prefs as they stand
        // when Save runs, and the level itself could be saved.
        prefs().setString("Castello", c.castle);
        prefs().setString("Lingua", c.code);
        warnings_.clear();
        save().Save();
        EXPECT_TRUE(listing().empty());
        EXPECT_NE(warnings_.find("nothing is saved"), std::string::npos);
        EXPECT_FALSE(popupShown());
    }
}

TEST_F(SalvataggioTest, AFailedSaveKeepsTheOldOneAndShowsNoPopup) {
    ASSERT_NO_FATAL_FAILURE(enterDungeon("bisaccia"));
    // A file cannot be renamed over a directory, so the write fails whatever rights the test runs
    // with. The inner folder is the witness that nothing was removed.
    fs::create_directories(file("bisacciaIT.dat") / "inside");
    save().Save();
    EXPECT_TRUE(fs::is_directory(file("bisacciaIT.dat") / "inside"));
    EXPECT_EQ(listing(), std::vector<std::string>{"bisacciaIT.dat"});
    EXPECT_FALSE(popupShown());
}

TEST_F(SalvataggioTest, ANewLevelStartsWithThreeHeartsAndNoLetters) {
    // Leftovers of an earlier level. Each differs from its fresh value, so a missing reset would
    // show.
    ParserXML::cont_esatte = 5;
    ParserXML::appoggio = "XYZ";
    ClickRisposta::vite = 1;
    ASSERT_NO_FATAL_FAILURE(enterDungeon("bisaccia"));
    EXPECT_EQ(ClickRisposta::vite, 3);
    EXPECT_EQ(ParserXML::GetAppoggio(), "");
    EXPECT_EQ(ParserXML::cont_esatte, 0);
    EXPECT_EQ(controller().risposta_ans, "LALA");
    EXPECT_EQ(prefs().getString("Castello"), "bisaccia");
    EXPECT_EQ(prefs().getInt("Load"), 0);
    EXPECT_FALSE(chosen().has_value());
}

TEST_F(SalvataggioTest, AResumeRestoresEnigmaLettersHeartsAndClock) {
    // The solution ROCCA has five letters, so the line has five places: two found and three still
    // open.
    ASSERT_TRUE(writeSaveFile("monteverdeIT.dat", {42.5f, "RO---", 0, 1}));
    ASSERT_NO_FATAL_FAILURE(enterDungeon("monteverde"));
    EXPECT_EQ(controller().r, 0);
    EXPECT_EQ(controller().risposta_ans, "ROCCA");
    EXPECT_FLOAT_EQ(MazeSpawner::Timer, 42.5f);
    EXPECT_EQ(ClickRisposta::vite, 1);
    EXPECT_EQ(ParserXML::GetAppoggio(), "RO---");
    // The count is not one of the four saved fields; it follows from the line, where RO--- holds
    // two letters.
    EXPECT_EQ(ParserXML::cont_esatte, 2);
    EXPECT_EQ(e().find("Canvas/DomandaFinale/Lettere")->getComponent<Text>()->text, "RO---");
    EXPECT_EQ(prefs().getInt("Load"), 0);  // the dungeon start kept the state and cleared it
    EXPECT_EQ(chosen(), (PlayerData{42.5f, "RO---", 0, 1}));
    // Resuming does not use the save up.
    EXPECT_EQ(readSaveFile("monteverdeIT.dat").status, SaveFileStatus::Ok);

    // Each enigma of the list resumes as itself.
    for (int numero : {2, 1}) {
        // An empty letters line fits an enigma of any length, so only the number matters here.
        // Enigma 0 was resumed above.
        ASSERT_TRUE(writeSaveFile("monteverdeIT.dat", {1.0f, "", numero, 3}));
        e().loadScene("Home");
        e().runFrame();
        ASSERT_NO_FATAL_FAILURE(enterDungeon("monteverde"));
        EXPECT_EQ(controller().r, numero);
    }
}

TEST_F(SalvataggioTest, ASaveIsOnlyForItsLanguage) {
    ASSERT_TRUE(writeSaveFile("monteverdeIT.dat", {42.5f, "RO---", 0, 1}));
    // The language is half of the file name: under EN the castle's save would be monteverdeEN.dat,
    // which does not exist, so the level starts fresh.
    prefs().setString("Lingua", "EN");
    ASSERT_NO_FATAL_FAILURE(enterDungeon("monteverde"));
    EXPECT_EQ(ClickRisposta::vite, 3);
    EXPECT_FLOAT_EQ(MazeSpawner::Timer, 0.0f);
    EXPECT_FALSE(chosen().has_value());

    // The English level neither used nor removed the Italian save, so switching back finds it.
    prefs().setString("Lingua", "IT");
    e().loadScene("Home");
    e().runFrame();
    ASSERT_NO_FATAL_FAILURE(enterDungeon("monteverde"));
    EXPECT_EQ(ClickRisposta::vite, 1);
    EXPECT_EQ(controller().risposta_ans, "ROCCA");
}

TEST_F(SalvataggioTest, ADamagedSaveIsMovedAsideAndTheCastleStartsFresh) {
    struct Case {
        const char* what;
        std::string bytes;
    };
    // NaN compares false with everything, so a check such as "less than zero" alone would let it
    // through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Apart from the first, these are well-formed streams in which one field cannot belong to a
    // bisaccia level: hearts outside 1 to 3, an enigma other than 0, three letter places where
    // LALA has four, or a clock that is NaN or negative.
    const Case cases[] = {
        {"not a stream", "hello"},
        {"no hearts left", writePlayerData({5.0f, "L---", 0, 0})},
        {"four hearts", writePlayerData({5.0f, "L---", 0, 4})},
        {"an enigma past the list", writePlayerData({5.0f, "L---", 1, 2})},
        {"a negative enigma", writePlayerData({5.0f, "", -1, 2})},
        {"letters that do not fit", writePlayerData({5.0f, "LAL", 0, 2})},
        {"a clock that is not a number", writePlayerData({nan, "L---", 0, 2})},
        {"a clock before the start", writePlayerData({-3.0f, "L---", 0, 2})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        writeBytes("bisacciaIT.dat", c.bytes);
        warnings_.clear();
        e().loadScene("Home");
        e().runFrame();
        ASSERT_NO_FATAL_FAILURE(enterDungeon("bisaccia"));
        EXPECT_EQ(ClickRisposta::vite, 3);
        EXPECT_EQ(ParserXML::GetAppoggio(), "");
        EXPECT_FALSE(chosen().has_value());
        // The file is moved, not copied, so its own name is free again, and the copy of the case
        // before is replaced.
        EXPECT_EQ(listing(), std::vector<std::string>{"bisacciaIT.dat.bad"});
        EXPECT_EQ(readWholeFile(file("bisacciaIT.dat.bad")), c.bytes);
        EXPECT_NE(warnings_.find("bisacciaIT.dat' is damaged"), std::string::npos) << warnings_;
    }
}

TEST_F(SalvataggioTest, ASolvedDungeonGoesToTheRoomsWhateverIsSaved) {
    ASSERT_TRUE(writeSaveFile("bisacciaIT.dat", {42.5f, "L---", 0, 1}));
    // This pref outranks the save file: the choice opens the castle's own scene instead of
    // "Labirinto".
    prefs().setString("Livello 1 bisaccia", "Complete");
    // Another castle is stored first, so the check below proves that LoadNumero stored the new
    // one.
    prefs().setString("Castello", "monteverde");
    // Neither the fresh value 3 nor the saved 1: finding 2 afterwards shows that there was no
    // reset and no resume.
    ClickRisposta::vite = 2;
    ASSERT_TRUE(e().loadSceneNow("Home"));
    save().LoadNumero("bisaccia");
    // Checked before any frame runs: LoadNumero itself puts the panel up, ahead of the scene
    // change.
    EXPECT_TRUE(e().find("Loading")->getComponent<PermanentLoading>()->showing());
    EXPECT_TRUE(e().find("Loading/Panel/ImageIT")->activeSelf());
    EXPECT_EQ(prefs().getString("Castello"), "bisaccia");
    e().runFor(0.1f);
    EXPECT_EQ(e().activeSceneName(), "bisaccia");
    EXPECT_EQ(ClickRisposta::vite, 2);
    EXPECT_FLOAT_EQ(MazeSpawner::Timer, 0.0f);
    EXPECT_EQ(readSaveFile("bisacciaIT.dat").data, (PlayerData{42.5f, "L---", 0, 1}));
}

TEST_F(SalvataggioTest, ACastleWithNoEnigmaStaysInHome) {
    ASSERT_TRUE(e().loadSceneNow("Home"));
    // No enigma is held yet, so there is nothing to play: the choice warns and takes the loading
    // panel away.
    save().LoadNumero("torella dei lombardi");
    e().runFor(0.2f);
    EXPECT_EQ(e().activeSceneName(), "Home");
    EXPECT_FALSE(e().find("Loading")->getComponent<PermanentLoading>()->showing());
    EXPECT_NE(warnings_.find("no enigma"), std::string::npos);

    // With an enigma held from an earlier castle the level goes on with it.
    save().LoadNumero("bisaccia");
    e().runFor(0.2f);
    ASSERT_EQ(e().activeSceneName(), "Labirinto");
    e().loadScene("Home");  // through the options' back button the controller would go
    e().runFrame();
    save().LoadNumero("morra de sanctis");
    e().runFor(0.2f);
    EXPECT_EQ(e().activeSceneName(), "Labirinto");
    // LALA is bisaccia's solution, so the level runs on the enigma held and not on one of the
    // castle just chosen.
    EXPECT_EQ(controller().risposta_ans, "LALA");
}

TEST_F(SalvataggioTest, TheDungeonStartResetsUnlessAResumeJustHappened) {
    ASSERT_NO_FATAL_FAILURE(enterDungeon("bisaccia"));
    // Entering again with no castle choice (the quiz's restart): a fresh level of the same castle.
    MazeSpawner::Timer = 77.0f;
    ClickRisposta::vite = 1;
    ParserXML::cont_esatte = 2;
    // With 0 the dungeon start takes the level as new and resets clock, hearts and count; the
    // castle stays the stored one.
    prefs().setInt("Load", 0);
    e().loadScene("Labirinto");
    e().runFrame();
    EXPECT_FLOAT_EQ(MazeSpawner::Timer, 0.0f);  // tempo_salvato
    EXPECT_EQ(ClickRisposta::vite, 3);
    EXPECT_EQ(ParserXML::cont_esatte, 0);
    EXPECT_EQ(controller().castello, "bisaccia");

    // "Load" 1 keeps what is there, and is cleared.
    MazeSpawner::Timer = 77.0f;
    ClickRisposta::vite = 1;
    // The flag is good for one start only. Left at 1, it would make the next plain restart keep
    // the old clock and hearts.
    prefs().setInt("Load", 1);
    e().loadScene("Labirinto");
    e().runFrame();
    EXPECT_FLOAT_EQ(MazeSpawner::Timer, 77.0f);
    EXPECT_EQ(ClickRisposta::vite, 1);
    EXPECT_EQ(prefs().getInt("Load"), 0);
}

TEST_F(SalvataggioTest, TheEraseKeepsOnlyTheLanguage) {
    // Plants a save for each castle and language, so a name the erase missed would stay in the
    // listing.
    for (const std::string& name : allSaveFileNames()) writeSaveFile(name, {1.0f, "", 0, 3});
    writeBytes("bisacciaIT.dat.bad", "old");
    prefs().setString("Lingua", "EN");
    for (const char* key : {"Livello 1 bisaccia", "tempo bisaccia", "bisaccia", "Castello"})
        prefs().setString(key, "x");
    prefs().setInt("Load", 1);
    ASSERT_TRUE(e().loadSceneNow("Home"));
    // Delete brings up the confirmation and Si answers it; the erased state is checked only after
    // Si.
    save().Delete();
    e().runFor(0.5f);
    EXPECT_TRUE(e().find("Canvas/Conferma")->activeSelf());
    save().Si();
    EXPECT_EQ(listing(), std::vector<std::string>{});
    // Compares the whole store, so a leftover key of either type fails. "Load" must be gone, not
    // merely 0. The empty object is spelled out because empty braces would make a JSON null.
    EXPECT_EQ(prefs().toJson(), (nlohmann::json{{"strings", {{"Lingua", "EN"}}},
                                                {"ints", nlohmann::json::object()}}));
    e().runFor(0.5f);
    EXPECT_FALSE(e().find("Canvas/Conferma")->activeSelf());
}

TEST_F(SalvataggioTest, ALettersLineTheSolutionCannotGiveIsDamaged) {
    struct Case {
        const char* line;
        bool resumes;
    };
    // Each line has LALA's four places, so its length is right and the letters alone decide. LALA
    // gives L twice and A twice: AL-- uses one of each and fits, while LLL- needs a third L.
    const Case cases[] = {
        {"LX--", false},  // a letter LALA lacks
        {"LLL-", false},  // L once more than LALA has it
        {"la--", false},  // the pads' letters are capitals
        {"AL--", true},   // in the order found, whatever it is
        {"LALA", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // Also removes the copy set aside by the case before, so the listing below shows this
        // case's result alone.
        deleteSaveFile("bisacciaIT.dat");
        ASSERT_TRUE(writeSaveFile("bisacciaIT.dat", {5.0f, c.line, 0, 2}));
        warnings_.clear();
        e().loadScene("Home");
        e().runFrame();
        ASSERT_NO_FATAL_FAILURE(enterDungeon("bisaccia"));
        EXPECT_EQ(chosen().has_value(), c.resumes);
        EXPECT_EQ(ParserXML::GetAppoggio(), c.resumes ? c.line : "");
        EXPECT_EQ(listing(),
                  std::vector<std::string>{c.resumes ? "bisacciaIT.dat" : "bisacciaIT.dat.bad"});
        // The phrase ties the refusal to the letters and not to another damaged field.
        if (!c.resumes) {
            EXPECT_NE(warnings_.find("cannot give"), std::string::npos) << warnings_;
        }
    }
}

TEST_F(SalvataggioTest, ALevelThatCouldNotResumeIsNeverSaved) {
    ASSERT_NO_FATAL_FAILURE(enterDungeon("bisaccia"));
    ParserXML::appoggio = "LA--";
    ClickRisposta::vite = 2;
    save().Save();
    ASSERT_EQ(readSaveFile("bisacciaIT.dat").data, (PlayerData{0.0f, "LA--", 0, 2}));
    ASSERT_TRUE(popupShown());
    // Lets the first popup go away, or the later check that none shows would find this one.
    e().runFor(3.0f);

    // The last heart lost: the game is over in three seconds, and the good save stays.
    ClickRisposta::vite = 0;
    std::string why;
    EXPECT_FALSE(levelToSave(&why).has_value());
    EXPECT_NE(why.find("hearts 0"), std::string::npos) << why;
    // Save turns down the same state: it logs a warning, shows no popup and leaves the file with
    // its 2 hearts.
    save().Save();
    EXPECT_EQ(readSaveFile("bisacciaIT.dat").data, (PlayerData{0.0f, "LA--", 0, 2}));
    EXPECT_FALSE(popupShown());
    EXPECT_NE(warnings_.find("cannot be saved now"), std::string::npos) << warnings_;

    // Hearts are back in range, so the letters alone decide: LAX- has an X that LALA lacks, while
    // LAL- takes L twice and A once and passes.
    ClickRisposta::vite = 1;
    ParserXML::appoggio = "LAX-";
    EXPECT_FALSE(levelToSave().has_value());
    ParserXML::appoggio = "LAL-";
    EXPECT_EQ(levelToSave(), (PlayerData{0.0f, "LAL-", 0, 1}));
}

}  // namespace
}  // namespace castelli
