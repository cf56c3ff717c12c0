// The rooms of the castles: every shipped file reads, puts a floor under each key and lets a
// capsule walk from the start into every key; damaged files give plain rooms that are walkable
// too.
#include "rooms/RoomsLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "../platform/EngineFixture.h"
#include "navigation/Castles.h"
#include "platform/Physics.h"
#include "platform/Resources.h"
#include "platform/physics/CharacterController.h"
#include "rooms/KeyHiding.h"

namespace castelli {
namespace {

// Checks room layouts in two ways: by reading their boxes directly, and by walking them on the
// headless engine. For a walk, loadRooms builds the scene with the castle's keys and a RouteWalker
// at the start, walk hands that walker one of the layout's routes, and frames run until the walker
// has entered the key with the same index. Shipped layouts and the plain fallback ones go through
// the same walk. The damaged files under this folder are reached by pointing the assets directory
// at them, which the fixture undoes afterwards.
const std::string kRoomsData = CASTELLI_TEST_DATA "/rooms";

/// Walks its object along a route at a run, falling under gravity, and notes the trigger
/// volumes it enters.
class RouteWalker : public ComponentOf<RouteWalker> {
  public:
    // Waypoints in walking order. Only x and z steer the walker; its height comes from gravity and
    // the floor.
    std::vector<glm::vec3> route;
    // Index of the waypoint being walked to; equal to the route's size once the route is done,
    // when the walker only falls.
    std::size_t next = 0;
    std::vector<ObjectRef> entered;

    void fixedUpdate(float dt) override {
        auto* capsule = getComponent<CharacterController>();
        const glm::vec3 at = transform().position();
        glm::vec3 step{0.0f};
        if (next < route.size()) {
            const glm::vec2 towards{route[next].x - at.x, route[next].z - at.z};
            const float distance = glm::length(towards);
            // Close enough counts as arrived, measured on the flat. The step that notices it makes
            // no headway; the next one heads for the following waypoint.
            if (distance < 0.25f) {
                ++next;
            } else {
                // Eight units a second, cut to the distance left so that a long step can't
                // overshoot. With dt 0.02 that is 0.16 units. The distance is at least 0.25 here,
                // so the division below is never by zero.
                const float length = std::min(8.0f * dt, distance);
                step = glm::vec3(towards.x, 0.0f, towards.y) * (length / distance);
            }
        }
        // On the ground a steady -2 keeps pressing the capsule down instead of letting the fall
        // build up. In the air the speed grows: leaving the ground with dt 0.02 gives -2 - 0.3924,
        // about -2.39.
        fall_ = capsule->isGrounded() ? -2.0f : fall_ - 19.62f * dt;
        capsule->move(step + glm::vec3(0.0f, fall_ * dt, 0.0f));
    }
    void onTriggerEnter(GameObject& other) override { entered.push_back(other.ref()); }

  private:
    float fall_ = 0.0f;
};

class RoomsLayoutTest : public EngineTest {
  protected:
    // The assets directory outlives a test, so one that pointed it at a damaged folder would
    // otherwise pass that folder on to the next.
    void TearDown() override {
        setAssetsDir({});
        EngineTest::TearDown();
    }

    /// Loads the rooms of `layout` with the castle's keys and a walker at the start.
    void loadRooms(const RoomsLayout& layout, std::string_view castle) {
        // Drops the scene of the previous route, so each walk begins at the start with nothing
        // entered yet.
        e().scenes().clear();
        // The builder holds layout by reference and stays registered after this method returns:
        // the scene must not be loaded again once the caller's layout is gone.
        e().scenes().add("stanze", 0, [&layout, castle](Scene& scene) {
            buildRoomsGeometry(scene, layout);
            GameObject& key = buildKeyTemplate(scene, "Chiave");
            GameObject& holder = scene.createObject("Chiavi");
            // The component is chosen by the name in the castle's entry, so it comes back as a
            // general component and has to be cast before its key template can be set.
            auto* hiding = dynamic_cast<KeyHiding*>(
                holder.addComponent(castleBySceneName(castle)->roomsKeyComponent));
            hiding->chiave = key.ref();
            GameObject& walker = scene.createObject("Camminatore");
            walker.transform().setLocalPosition(roomsPlayerStart(layout).position);
            CharacterController& capsule = walker.addComponent<CharacterController>();
            capsule.radius = 0.4f;
            capsule.height = 1.8f;
            capsule.stepOffset = 0.3f;
            // Ten degrees above the 35 allowed to a ramp in a layout file, so a permitted ramp is
            // within what the capsule may climb.
            capsule.slopeLimitDegrees = 45.0f;
            walker.addComponent<RouteWalker>();
        });
        ASSERT_TRUE(e().loadSceneNow("stanze"));
    }

    /// Walks route `index` of `layout`; the key at spot `index` must be entered on the way.
    void walk(const RoomsLayout& layout, std::string_view castle, std::size_t index) {
        // Must come first: the walker and the keys looked up below belong to the freshly loaded
        // scene.
        loadRooms(layout, castle);
        RouteWalker* walker = e().find("Camminatore")->getComponent<RouteWalker>();
        walker->route = layout.routes[index];
        const KeyHiding* hiding = e().find("Chiavi")->getComponent<KeyHiding>();
        ASSERT_EQ(hiding->chiavi.size(), 4u);
        // Keys and routes share their order, so route 2 has to end in key 2; entering a different
        // key on the way doesn't count.
        const ObjectRef key = hiding->chiavi[index];
        const auto reached = [&] {
            return std::find(walker->entered.begin(), walker->entered.end(), key) !=
                   walker->entered.end();
        };
        // At most 9000 frames, 150 seconds at 60 a second, so a walker that is stuck ends in a
        // failure and not in an endless loop.
        for (int frame = 0; frame < 60 * 150 && !reached(); ++frame) e().runFrame();
        EXPECT_TRUE(reached()) << castle << ": route " << index << " stops at "
                               << walker->transform().position().x << ", "
                               << walker->transform().position().y << ", "
                               << walker->transform().position().z << " before waypoint "
                               << walker->next;
    }
};

// Reads a castle's layout from the current assets. A missing or unreadable file is recorded as a
// failure and gives an empty layout, so callers check the number of routes before indexing them.
RoomsLayout shipped(std::string_view castle) {
    const std::optional<std::string> text = loadTextResource(roomsResourceName(castle));
    EXPECT_TRUE(text) << castle;
    RoomsParse parse = parseRoomsLayout(text.value_or(""));
    EXPECT_TRUE(parse.layout) << castle << ": " << parse.problem;
    return parse.layout.value_or(RoomsLayout{});
}

TEST(RoomsLayout, ResourceNamesDropSpacesAndApostrophes) {
    EXPECT_EQ(roomsResourceName("sant'angelo dei lombardi"), "santangelodeilombardi");
    EXPECT_EQ(roomsResourceName("morra de sanctis"), "morradesanctis");
    EXPECT_EQ(roomsResourceName("bisaccia"), "bisaccia");
}

TEST(RoomsLayout, KeysReachBelowByHowTheyLie) {
    // Flat keys rest on their thickness, standing ones on their length.
    EXPECT_NEAR(keyReachBelow({270, 0, 0}), kKeyHalfExtents.z, 1e-4f);
    // The turn about the vertical axis changes nothing in how far down the key reaches.
    EXPECT_NEAR(keyReachBelow({90, 49.06001f, 0}), kKeyHalfExtents.z, 1e-4f);
    EXPECT_NEAR(keyReachBelow({0, 0, 0}), kKeyHalfExtents.y, 1e-4f);
    EXPECT_GT(keyReachBelow({11.92f, 0, 0}), 0.45f);
}

TEST(RoomsLayout, EveryCastleHasAFloorJustUnderEachKey) {
    for (const Castle& castle : kCastles) {
        const RoomsLayout layout = shipped(castle.sceneName);
        EXPECT_EQ(layout.castle, castle.sceneName);
        EXPECT_EQ(layout.routes.size(), 4u) << castle.sceneName;
        const std::span<const KeySpot> spots = keySpotsOfScene(castle.sceneName);
        for (std::size_t i = 0; i < spots.size(); ++i) {
            const glm::vec3 p = spots[i].position;
            // The key's lowest point. With the key at height 1 and a reach of 0.5 it is 0.5, and a
            // floor passes if its top lies between 0.45 and 0.5.
            const float lowest = p.y - keyReachBelow(spots[i].turn);
            bool found = false;
            for (const RoomsBox& b : layout.boxes) {
                // Half the size either side of the centre gives a box's true bounds only when it
                // isn't turned, so turned boxes can't serve as the floor here.
                if (!b.solid || b.turn != glm::vec3(0.0f)) continue;
                const glm::vec3 low = b.centre - b.size * 0.5f;
                const glm::vec3 high = b.centre + b.size * 0.5f;
                const float gap = lowest - high.y;
                if (p.x > low.x && p.x < high.x && p.z > low.z && p.z < high.z && gap >= 0.0f &&
                    gap <= 0.05f)
                    found = true;
            }
            EXPECT_TRUE(found) << castle.sceneName << ": no floor just under key " << i;
        }
    }
}

TEST_F(RoomsLayoutTest, EveryKeyCanBeWalkedToFromTheStart) {
    for (const Castle& castle : kCastles) {
        const RoomsLayout layout = shipped(castle.sceneName);
        ASSERT_EQ(layout.routes.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) walk(layout, castle.sceneName, i);
    }
    // The message is evaluated only when the check fails, and then there is a first warning to
    // show.
    EXPECT_TRUE(warnings_.empty()) << warnings_.front();
}

TEST_F(RoomsLayoutTest, PlainRoomsLetThePlayerWalkToEveryKey) {
    for (const Castle& castle : kCastles) {
        const RoomsLayout layout = plainRoomsLayout(castle.sceneName);
        ASSERT_EQ(layout.routes.size(), 4u);
        for (std::size_t i = 0; i < 4; ++i) walk(layout, castle.sceneName, i);
    }
}

TEST_F(RoomsLayoutTest, ADamagedFileGivesPlainRoomsAndAWarning) {
    struct Case {
        const char* folder;
        const char* says;
    };
    // Each folder is paired with a piece of the warning its file must cause, so a file rejected
    // for some other reason fails the test.
    const Case cases[] = {
        {"not-json", "not JSON"},
        {"door-outside-wall", "a door leaves its wall"},
        {"steep-ramp", "steeper than 35 degrees"},
        {"unknown-field", "unknown field \"colore\""},
        {"bad-colour", "from 0 to 255"},
        {"far-away", "within 100000"},
        {"other-castle", "is for 'monteverde'"},
        {"too-many-lifts", "more than 64 lifts and ferries"},
    };
    for (const Case& c : cases) {
        // Leaves just this case's warnings to be counted below.
        warnings_.clear();
        setAssetsDir(kRoomsData + "/" + c.folder);
        const RoomsLayout layout = loadRoomsLayout("bisaccia");
        const RoomsLayout plain = plainRoomsLayout("bisaccia");
        EXPECT_EQ(layout.boxes.size(), plain.boxes.size()) << c.folder;
        EXPECT_EQ(layout.start, plain.start) << c.folder;
        ASSERT_EQ(warnings_.size(), 1u) << c.folder;
        EXPECT_NE(warnings_[0].find(c.says), std::string::npos) << warnings_[0];
    }
    // A castle with no file at all plays on plain rooms too.
    warnings_.clear();
    setAssetsDir(kRoomsData + "/not-json");
    // The first call takes the castle's name and looks for its file; the second takes a plain
    // layout built directly. The whole comparison may warn only once.
    EXPECT_EQ(roomsPlayerStart("torella dei lombardi").position,
              roomsPlayerStart(plainRoomsLayout("torella dei lombardi")).position);
    EXPECT_EQ(warnings_.size(), 1u);
}

TEST(RoomsLayout, RoomsExpandIntoFloorWallsAndDoors) {
    // A door centred at 5 and 2 wide opens the north wall from x 4 to x 6. With the ceiling off,
    // no box for one is expected.
    const RoomsParse parse = parseRoomsLayout(R"({
        "castle": "bisaccia", "start": {"position": [5, 0, 5]}, "ground": -1,
        "rooms": [{"name": "R", "min": [0, 0], "max": [10, 8], "floor": 0, "height": 4,
                   "ceiling": false, "doors": [{"side": "north", "at": 5, "width": 2}]}]
    })");
    ASSERT_TRUE(parse.layout) << parse.problem;
    std::vector<std::string> names;
    for (const RoomsBox& b : parse.layout->boxes) names.push_back(b.name);
    // The floor, two pieces of the north wall beside the door with the lintel over it, and
    // the three whole walls.
    EXPECT_EQ(names, (std::vector<std::string>{"R/Pavimento", "R/Muro nord",
                                               "R/Muro nord (architrave)", "R/Muro nord",
                                               "R/Muro sud", "R/Muro est", "R/Muro ovest"}));
    // The piece west of the door runs from the room's corner at 0 to the door's edge, 5 - 1 = 4.
    // Its northern face lies on the room's limit, z 8, so the wall's thickness is taken from
    // inside the room.
    const RoomsBox& left = parse.layout->boxes[1];
    EXPECT_FLOAT_EQ(left.centre.x - left.size.x * 0.5f, 0.0f);
    EXPECT_FLOAT_EQ(left.centre.x + left.size.x * 0.5f, 4.0f);
    EXPECT_FLOAT_EQ(left.centre.z + left.size.z * 0.5f, 8.0f);
    // The door gives no height of its own; its lintel must begin 3 above the floor, in a wall 4
    // high.
    const RoomsBox& lintel = parse.layout->boxes[2];
    EXPECT_FLOAT_EQ(lintel.centre.y - lintel.size.y * 0.5f, 3.0f);
}

}  // namespace
}  // namespace castelli
