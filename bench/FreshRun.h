// The game's class-wide state and its random generators put back to how a process starts, so
// that every run of a benchmark plays the same game: the same maze for the same seed, and no
// pad or clock of an earlier run left behind.
#pragma once

#include <cstdint>

#include "maze/MazeSpawner.h"
#include "maze/Risposta.h"
#include "platform/Random.h"
#include "quiz/ClickRisposta.h"
#include "quiz/ParserLivello2.h"
#include "quiz/ParserXML.h"

namespace castelli {

inline void freshRun(std::uint32_t seed) {
    ParserXML::vite_int = 0;
    ParserXML::cont_esatte = 0;
    ParserXML::appoggio.reset();
    ParserXML::hashset.clear();
    ParserXML::panel = ParserXML::Game_Over = {};
    ParserXML::vite01 = ParserXML::vite02 = ParserXML::vite03 = {};
    ClickRisposta::vite = 0;
    ClickRisposta::vite01 = ClickRisposta::vite02 = ClickRisposta::vite03 = {};
    MazeSpawner::lettereTemplates.reset();
    MazeSpawner::xi.clear();
    MazeSpawner::zi.clear();
    MazeSpawner::Timer = 0.0f;
    MazeSpawner::bolean = false;
    ParserLivello2::panel = {};
    ParserLivello2::Timer = 0.0f;
    ParserLivello2::bolean = false;
    Risposta::appoggioLabel.clear();
    // A process's first generator is made with the counter's first number, seed + 1.
    Random::seedAll(seed);
    Random::thisThread().seed(seed + 1);
    Random::setThreadSeedBase(seed + 1);
}

}  // namespace castelli
