/*
 * Holds the run's single LevelState and finds the level's enigma and pads by object name, giving
 * nullptr when the object or its component is absent.
 */
#include "navigation/LevelState.h"

#include "platform/Engine.h"

namespace castelli {

LevelState& levelState() {
    static LevelState state;
    return state;
}

LevelEnigma* levelEnigma() {
    GameObject* holder = engine().find("Risposta_object");
    return holder ? holder->getComponent<LevelEnigma>() : nullptr;
}

LevelPads* levelPads() {
    GameObject* builder = engine().find("MazeSpawner");
    return builder ? builder->getComponent<LevelPads>() : nullptr;
}

}  // namespace castelli
