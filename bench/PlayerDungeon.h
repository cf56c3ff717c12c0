// A dungeon for the benchmarks: the game's "Labirinto" for a 13-letter solution (a 14 x 14
// maze, as DungeonBench builds it), with the player walking into the first walls it meets.
#pragma once

#include <memory>
#include <string>

#include "FreshRun.h"
#include "maze/Risposta.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Random.h"
#include "quiz/ParserXML.h"

namespace castelli {

struct PlayerDungeon {
    static EngineConfig config() {
        EngineConfig c;
        c.persistentPrefs = false;
        return c;
    }

    PlayerDungeon() : engine(config()) {
        setLogSink([](LogLevel, std::string_view) {});
        freshRun(1);
        engine.activeScene().createObject("Risposta_object").addComponent<Risposta>().risposta_ans =
            "ricostruzione";
        engine.loadSceneNow("Labirinto");
        engine.runFor(1.0f);  // the maze is built a moment after the load
        // The castle's page and the story close: the player is set off.
        for (const char* button : {"Canvas Intro/Panel/Button", "Canvas/Introduzione/Button"}) {
            if (GameObject* b = engine.find(button)) engine.input().queueButtonPress(b->ref());
            engine.runFor(0.1f);
        }
        // The movement stick follows the held axes: straight ahead, turning slowly, so the body
        // keeps meeting walls and sliding along them.
        engine.input().holdAxis("Vertical", 1.0f);
        engine.input().holdAxis("HorizontalLook", 0.15f);
        engine.runFor(3.0f);
    }
    ~PlayerDungeon() { setLogSink({}); }

    Engine engine;
};

}  // namespace castelli
