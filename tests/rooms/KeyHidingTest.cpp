// Hiding the keys: four look-alike copies at the castle's spots, turned as its table says, one of
// them named "vera", drawn anew at every load.
#include "rooms/KeyHiding.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "../platform/EngineFixture.h"
#include "navigation/Castles.h"
#include "platform/Physics.h"

namespace castelli {
namespace {

// Each test builds a scene with one holder object, "Chiavi", that carries the component under
// test. Keys are already placed when `load` returns, so tests inspect them without running a
// frame.
class KeyHidingTest : public EngineTest {
  protected:
    /// Loads a scene with the key template `keyName` and the component `component` hiding it
    /// (no template at all when `keyName` is empty).
    void load(std::string component, std::string keyName = "Chiave") {
        // Tests call `load` repeatedly, up to 400 times; clearing first lets the same scene name
        // and index be registered again.
        e().scenes().clear();
        e().scenes().add("stanze", 0, [component, keyName](Scene& scene) {
            GameObject& holder = scene.createObject("Chiavi");
            // The component is created by its name, as the castle table gives it, so the result
            // has to be cast to the common `KeyHiding` type. The `ASSERT` that follows leaves only
            // this lambda, not `load` or the test.
            auto* hiding = dynamic_cast<KeyHiding*>(holder.addComponent(component));
            ASSERT_NE(hiding, nullptr) << component;
            if (keyName.empty()) return;
            GameObject& key = scene.createTemplate(keyName);
            key.addComponent<BoxCollider>().isTrigger = true;
            // Set while the scene is still being built, because the keys are copied from this
            // template during the load.
            hiding->chiave = key.ref();
        });
        ASSERT_TRUE(e().loadSceneNow("stanze"));
    }
    // Dereferences both lookups without a check, so it may only be called after a successful
    // `load`.
    KeyHiding& hiding() { return *e().find("Chiavi")->getComponent<KeyHiding>(); }
};

TEST_F(KeyHidingTest, FourKeysAtTheCastlesSpotsAndOneOfThemRight) {
    for (const Castle& castle : kCastles) {
        const std::string component(castle.roomsKeyComponent);
        load(component);
        const std::span<const KeySpot> spots = keySpotsOf(component);
        ASSERT_EQ(spots.size(), 4u);
        KeyHiding& keys = hiding();
        ASSERT_EQ(keys.chiavi.size(), 4u) << component;
        EXPECT_EQ(keys.punti.size(), 4u);
        // All four keys are copies of the template; the right one is renamed "vera", which leaves
        // three with the clone name.
        EXPECT_EQ(e().findAllByName("Chiave(Clone)").size(), 3u) << component;
        EXPECT_EQ(e().findAllByName("vera").size(), 1u) << component;
        for (std::size_t i = 0; i < 4; ++i) {
            const GameObject* key = keys.chiavi[i].get();
            ASSERT_NE(key, nullptr);
            // `posizione` is the index of the right key in `chiavi`, which runs parallel to the
            // spot table.
            EXPECT_EQ(key->name(),
                      static_cast<int>(i) == keys.posizione ? "vera" : "Chiave(Clone)");
            EXPECT_EQ(key->transform().position(), spots[i].position) << component << " " << i;
            // A quaternion and its negative describe the same turn, so the dot product of equal
            // turns is 1 or -1; the absolute value accepts both.
            const float alike =
                std::fabs(glm::dot(key->transform().rotation(), quatFromEuler(spots[i].turn)));
            EXPECT_NEAR(alike, 1.0f, 1e-5f) << component << " key " << i;
        }
    }
}

TEST_F(KeyHidingTest, TheOddTurnsOfSantangeloAndMonteverde) {
    load("Santangelo", "Chiave_Santangelo");
    EXPECT_EQ(e().findAllByName("Chiave_Santangelo(Clone)").size(), 3u);
    const glm::quat odd = hiding().chiavi[3]->transform().rotation();
    // Spells out the Euler order: the turn about z applies first, then x, then y. Swapping factors
    // would give a different turn.
    const glm::quat expected = glm::angleAxis(glm::radians(249.4879f), glm::vec3(0, 1, 0)) *
                               glm::angleAxis(glm::radians(-88.3f), glm::vec3(1, 0, 0)) *
                               glm::angleAxis(glm::radians(-94.79083f), glm::vec3(0, 0, 1));
    EXPECT_NEAR(std::fabs(glm::dot(odd, expected)), 1.0f, 1e-5f);

    // Monteverde's first key leans 11.92 degrees off upright, about x alone.
    load("Monteverde");
    const Transform& leaning = hiding().chiavi[0]->transform();
    // The dot product of two unit vectors is the cosine of the angle between them, so `acos` gives
    // the lean itself. It does not tell the axis; the check on `right()` does, since only a turn
    // about x leaves that vector in place.
    EXPECT_NEAR(glm::degrees(std::acos(glm::dot(leaning.up(), glm::vec3(0, 1, 0)))), 11.92f, 1e-3f);
    EXPECT_NEAR(leaning.right().x, 1.0f, 1e-6f);
    // The others lie flat, their shafts along z.
    EXPECT_NEAR(hiding().chiavi[1]->transform().up().z, 1.0f, 1e-6f);
}

TEST_F(KeyHidingTest, EverySpotComesUpAboutAQuarterOfTheLoads) {
    std::array<int, 4> counts{};
    std::vector<std::string> lines;
    setLogVerbose(true);
    setLogSink([&](LogLevel, std::string_view line) { lines.emplace_back(line); });
    constexpr int kLoads = 400;
    for (int n = 0; n < kLoads; ++n) {
        load("Torella");
        // The range is asserted before the value is cast and used as an index into `counts`.
        ASSERT_GE(hiding().posizione, 0);
        ASSERT_LT(hiding().posizione, 4);
        ++counts[static_cast<std::size_t>(hiding().posizione)];
    }
    setLogVerbose(false);
    for (int count : counts) {
        // With 400 loads each spot is expected 100 times, and counts from 61 to 139 pass. The
        // standard deviation is about 8.7, so an even draw very rarely falls outside.
        EXPECT_GT(count, kLoads / 4 - 40);
        EXPECT_LT(count, kLoads / 4 + 40);
    }
    const std::string said = "Posizione: " + std::to_string(hiding().posizione);
    EXPECT_NE(std::find_if(lines.rbegin(), lines.rend(),
                           [&](const std::string& l) { return l.find(said) != std::string::npos; }),
              lines.rend());
}

TEST_F(KeyHidingTest, WithoutAKeyObjectNoKeyIsPlaced) {
    load("Morra", "");
    EXPECT_TRUE(hiding().chiavi.empty());
    EXPECT_TRUE(e().findAllByName("vera").empty());
    ASSERT_EQ(warnings_.size(), 1u);
    EXPECT_NE(warnings_[0].find("no key object"), std::string::npos);
}

TEST(KeySpots, OnlyTheFiveComponentsAndScenesHaveSpots) {
    EXPECT_EQ(keySpotsOf("Bisaccia").size(), 4u);
    // Comparing `data()` shows that both lookups lead to the same table, not to two tables with
    // equal contents.
    EXPECT_EQ(keySpotsOfScene("morra de sanctis").data(), keySpotsOf("Morra").data());
    EXPECT_TRUE(keySpotsOf("bisaccia").empty());
    EXPECT_TRUE(keySpotsOfScene("Labirinto").empty());
}

}  // namespace
}  // namespace castelli
