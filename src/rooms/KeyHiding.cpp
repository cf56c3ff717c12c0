/*
 * Keeps one fixed table of key spots and serves it in two ways: looked up by component or scene
 * name, and turned into key objects when a key-hiding component awakes. There, spots() picks the
 * castle's row through its kName, an index is drawn at random, and the key object is copied once
 * per spot. The table row, punti and chiavi share one index, and posizione is an index into all
 * three, so their order must stay the same.
 */
#include "rooms/KeyHiding.h"

#include <array>
#include <string>

#include "maze/RandomHelper.h"
#include "navigation/Castles.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/StateRegistry.h"

namespace castelli {
namespace {

constexpr std::string_view kLog = "KEYS";

struct CastleSpots {
    std::string_view component;
    std::array<KeySpot, 4> spots;
};

// Where each castle's keys lie in its rooms and how each is turned to rest on its surface.
constexpr std::array<CastleSpots, 5> kKeySpots{{
    {"Bisaccia",
     {{{{312.56f, -53.56f, 134.335f}, {270.0f, 0.0f, 0.0f}},
       {{90.0f, -50.698f, 159.0f}, {270.0f, 0.0f, 0.0f}},
       {{180.0f, -48.474f, 176.0f}, {270.0f, 0.0f, 0.0f}},
       {{59.0f, -48.594f, 169.805f}, {270.0f, 0.0f, 0.0f}}}}},
    {"Monteverde",
     {{{{-437.37f, -6.535f, -1361.805f}, {11.92f, 0.0f, 0.0f}},
       {{-434.04f, 0.23f, -1286.803f}, {90.0f, 0.0f, 0.0f}},
       {{-404.26f, -25.18f, -1302.74f}, {90.0f, 0.0f, 0.0f}},
       {{-373.912f, -0.79f, -1390.1f}, {90.0f, 0.0f, 0.0f}}}}},
    {"Morra",
     {{{{-13.375f, 4.634f, 17.58f}, {90.0f, 49.06001f, 0.0f}},
       {{15.687f, 4.059f, -57.036f}, {90.0f, 49.06001f, 0.0f}},
       {{-26.05f, 14.77f, 7.13f}, {90.0f, 49.06001f, 0.0f}},
       {{14.5f, 9.36f, -78.29f}, {90.0f, 49.06001f, 0.0f}}}}},
    {"Santangelo",
     {{{{-60.279f, 8.9893f, -6.131f}, {-90.0f, 0.0f, 0.0f}},
       {{-54.472f, 10.52f, -11.258f}, {90.0f, 0.0f, 0.0f}},
       {{-95.45f, 13.556f, -54.41f}, {-90.0f, 0.0f, 0.0f}},
       {{-124.262f, -2.135f, -65.37f}, {-88.3f, 249.4879f, -94.79083f}}}}},
    {"Torella",
     {{{{22.39f, 23.712f, -16.28f}, {90.0f, 354.0f, 0.0f}},
       {{-10.0f, 13.8f, -6.45f}, {90.0f, 343.0f, 0.0f}},
       {{21.88f, 4.15f, -44.09f}, {0.4f, 69.2f, 0.0f}},
       {{-6.704f, 6.428f, -34.44f}, {90.0f, 343.0f, 0.0f}}}}},
}};

}  // namespace

std::span<const KeySpot> keySpotsOf(std::string_view componentName) {
    // Bound by reference because the returned span points into the static table; a copied row
    // would die with the loop and leave the span dangling.
    for (const CastleSpots& castle : kKeySpots) {
        if (castle.component == componentName) return castle.spots;
    }
    return {};
}

std::span<const KeySpot> keySpotsOfScene(std::string_view sceneName) {
    // Goes through the castle's component name, so a lookup by scene and a lookup by component end
    // at the same row.
    const Castle* castle = castleBySceneName(sceneName);
    return castle ? keySpotsOf(castle->roomsKeyComponent) : std::span<const KeySpot>{};
}

void KeyHiding::awake() {
    const std::span<const KeySpot> table = spots();
    // Emptied first so that a repeated call cannot append to the old spots and break the shared
    // index.
    punti.clear();
    for (const KeySpot& spot : table) punti.push_back(spot.position);
    posizione = RandomHelper::Instance().range(0, static_cast<int>(punti.size()));
    logDebug(kLog, "Posizione: " + std::to_string(posizione));

    chiavi.clear();
    const GameObject* key = chiave.get();
    if (!key) {
        logWarning(kLog, std::string(className()) + " has no key object: no keys are placed");
        // punti and posizione are already set at this point, so only chiavi stays empty.
        return;
    }
    for (std::size_t i = 0; i < punti.size(); ++i) {
        GameObject& copy = engine().instantiate(*key, punti[i], glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
        if (static_cast<int>(i) == posizione) copy.setName("vera");
        // The copy was made unrotated, so this turn is its whole orientation: {90, 0, 0} is just a
        // quarter turn about x.
        copy.transform().rotate(table[i].turn, Space::Self);
        chiavi.push_back(copy.ref());
    }
}

namespace {

nlohmann::json rightKey(const KeyHiding& k) {
    return nlohmann::json(k.posizione);
}

}  // namespace

CASTELLI_REGISTER_COMPONENT(Bisaccia);
CASTELLI_REGISTER_COMPONENT(Monteverde);
CASTELLI_REGISTER_COMPONENT(Morra);
CASTELLI_REGISTER_COMPONENT(Santangelo);
CASTELLI_REGISTER_COMPONENT(Torella);
CASTELLI_REGISTER_FIELD(Bisaccia, "Bisaccia.posizione", "Chiavi", rightKey);
CASTELLI_REGISTER_FIELD(Monteverde, "Monteverde.posizione", "Chiavi", rightKey);
CASTELLI_REGISTER_FIELD(Morra, "Morra.posizione", "Chiavi", rightKey);
CASTELLI_REGISTER_FIELD(Santangelo, "Santangelo.posizione", "Chiavi", rightKey);
CASTELLI_REGISTER_FIELD(Torella, "Torella.posizione", "Chiavi", rightKey);

}  // namespace castelli
