// The game's own scenes ("Home", "Labirinto", the rooms) on a headless engine, with the small
// banks of tests/data/level1 (bisaccia: one enigma, LALA; monteverde: ROCCA, TORRE, MURA;
// torella: no enigma section; morra de sanctis: an empty one) and an empty data directory.
#pragma once

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "maze/MazeSpawner.h"
#include "maze/Risposta.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "platform/script/ScriptRunner.h"
#include "quiz/ClickRisposta.h"
#include "quiz/ParserXML.h"
#include "save/Salvataggio.h"

namespace castelli::testing {

inline const std::string kLevel1Data = CASTELLI_TEST_DATA "/level1";

/// Puts the class-wide state of a level back to how a run starts.
inline void resetLevelState() {
    ParserXML::vite_int = 0;
    ParserXML::cont_esatte = 0;
    ParserXML::appoggio.reset();
    ParserXML::hashset.clear();
    ClickRisposta::vite = 0;
    MazeSpawner::Timer = 0.0f;
    MazeSpawner::bolean = false;
    Risposta::appoggioLabel.clear();
}

inline EngineConfig level1EngineConfig() {
    EngineConfig config;
    config.persistentPrefs = false;
    return config;
}

class Level1Test : public ::testing::Test {
  protected:
    Level1Test() : engine_((prepare(scratch_), level1EngineConfig())) {
        engine_.prefs().setString("Lingua", "IT");
    }
    ~Level1Test() override {
        setAssetsDir({});
        setDataDir({});
        resetLevelState();
    }

    Engine& e() { return engine_; }
    Prefs& prefs() { return engine_.prefs(); }

    /// The object at `path`; fails the test when there is none.
    GameObject& at(std::string_view path) {
        GameObject* object = engine_.find(path);
        EXPECT_NE(object, nullptr) << "no object at " << path;
        if (!object) throw std::runtime_error("no object at " + std::string(path));
        return *object;
    }
    /// The save component on "Canvas".
    Salvataggio& save() {
        Salvataggio* s = at("Canvas").getComponent<Salvataggio>();
        if (!s) throw std::runtime_error("no Salvataggio on Canvas");
        return *s;
    }
    /// The enigma controller.
    Risposta& controller() {
        Risposta* r = Risposta::controller();
        if (!r) throw std::runtime_error("no enigma controller");
        return *r;
    }
    /// From "Home", as the castle's button does; runs until the scene has changed.
    void chooseCastle(const std::string& castle) {
        if (engine_.activeSceneName() != "Home") {
            ASSERT_TRUE(engine_.loadSceneNow("Home"));
        }
        save().LoadNumero(castle);
        chosen_ = save().Pd;
        for (int i = 0; i < 30 && engine_.activeSceneName() == "Home"; ++i) engine_.runFrame();
    }
    /// The record the last castle choice read from a save, if any.
    const std::optional<PlayerData>& chosen() const { return chosen_; }
    /// Chooses `castle` and expects its dungeon.
    void enterDungeon(const std::string& castle) {
        chooseCastle(castle);
        ASSERT_EQ(engine_.activeSceneName(), "Labirinto");
    }

  private:
    static void prepare(const ScratchDataDir& dir) {
        resetLevelState();
        setAssetsDir(kLevel1Data);
        setDataDir(dir.path());
        Random::seedAll(1);
    }

    ScratchDataDir scratch_;
    Engine engine_;
    std::optional<PlayerData> chosen_;
};

}  // namespace castelli::testing
