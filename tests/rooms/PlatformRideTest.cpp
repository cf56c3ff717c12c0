// Every lift and ferry of every castle, ridden by the player's own first-person controller with
// the movement stick's axes: each deck meets the floor it serves flush at the ends of its travel
// (no step or gap wider than a tenth of a unit), the player rides standing on the deck's top,
// and walks off at the top (a ferry's far end) onto that floor.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "../platform/EngineFixture.h"
#include "navigation/Castles.h"
#include "platform/Animator.h"
#include "platform/Input.h"
#include "platform/Resources.h"
#include "platform/physics/CharacterController.h"
#include "player/PlayerRig.h"
#include "rooms/MovingPlatforms.h"
#include "rooms/RoomsLayout.h"

namespace castelli {
namespace {

constexpr float kFlush = 0.1f;      // widest gap or step between a deck and its floor, units
constexpr float kStandsOn = 0.03f;  // how far the feet may be from what they stand on, units
constexpr float kFeet = 0.92f;      // the capsule's centre above its feet (PlayerRig)

/// The floor a deck serves at one end of its travel, and how it meets it.
struct ServedFloor {
    RoomsBox box;
    glm::vec3 exit{0.0f};  ///< the way off the deck onto the floor (a unit axis)
    float gap = 0.0f;      ///< between the deck's edge and the floor's, units
    float step = 0.0f;     ///< the floor's top above the deck's, units
    bool under = false;    ///< the deck runs on this floor (a cart): off it is a step down
};

float top(const RoomsBox& b) {
    return b.centre.y + b.size.y * 0.5f;
}

/// The floor a deck at `centre` (size `size`) serves: the floor it runs on, when its whole
/// underside rests on one; else, of the solid unturned boxes whose top is within a climbable
/// step of the deck's and that lie beside it in one of `exits`, wide enough to step onto, the
/// nearest.
std::optional<ServedFloor> servedFloor(const RoomsLayout& layout, glm::vec3 centre, glm::vec3 size,
                                       const std::vector<glm::vec3>& exits) {
    std::optional<ServedFloor> best;
    const float deckTop = centre.y + size.y * 0.5f;
    const glm::vec3 low = centre - size * 0.5f, high = centre + size * 0.5f;
    for (const RoomsBox& b : layout.boxes) {
        const glm::vec3 bLow = b.centre - b.size * 0.5f, bHigh = b.centre + b.size * 0.5f;
        if (b.solid && b.turn == glm::vec3(0.0f) && std::abs(bHigh.y - low.y) <= 0.02f &&
            bLow.x <= low.x && bLow.z <= low.z && bHigh.x >= high.x && bHigh.z >= high.z)
            return ServedFloor{b, exits.front(), 0.0f, bHigh.y - deckTop, true};
    }
    for (const RoomsBox& b : layout.boxes) {
        if (!b.solid || b.turn != glm::vec3(0.0f) || std::abs(top(b) - deckTop) > 0.3f) continue;
        for (const glm::vec3& exit : exits) {
            const int along = exit.x != 0.0f ? 0 : 2;
            const int across = 2 - along;
            const float sign = exit[along];
            const float gap =
                sign * (b.centre[along] - centre[along]) - (b.size[along] + size[along]) * 0.5f;
            const float overlap = std::min(b.centre[across] + b.size[across] * 0.5f,
                                           centre[across] + size[across] * 0.5f) -
                                  std::max(b.centre[across] - b.size[across] * 0.5f,
                                           centre[across] - size[across] * 0.5f);
            if (gap < -size[along] * 0.5f || gap > 3.0f || overlap < 1.0f) continue;
            if (!best || std::abs(gap) < std::abs(best->gap))
                best = ServedFloor{b, exit, gap, top(b) - deckTop};
        }
    }
    return best;
}

/// No gap and no step wider than a tenth of a unit; off a cart, a step down it can climb back.
void expectFlush(const ServedFloor& f) {
    EXPECT_LE(std::abs(f.gap), kFlush) << f.box.name << " is " << f.gap << " away";
    if (f.under) {
        EXPECT_LE(-f.step, 0.3f) << "the cart's deck stands " << -f.step << " above " << f.box.name;
    } else {
        EXPECT_LE(std::abs(f.step), kFlush) << f.box.name << " is " << f.step << " above";
    }
}

glm::vec3 travelOf(const RoomsPlatform& p) {
    if (p.kind == RoomsPlatform::Kind::Lift) return {0.0f, p.rise, 0.0f};
    const std::string& d = p.direction;
    const glm::vec3 way = d == "south"  ? glm::vec3(0, 0, -1)
                          : d == "east" ? glm::vec3(1, 0, 0)
                          : d == "west" ? glm::vec3(-1, 0, 0)
                          : d == "up"   ? glm::vec3(0, 1, 0)
                                        : glm::vec3(0, 0, 1);
    return way * p.speed * p.seconds;
}

std::string where(glm::vec3 p) {
    std::ostringstream out;
    out << "(" << p.x << ", " << p.y << ", " << p.z << ")";
    return out.str();
}

class PlatformRideTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        for (const char* name : {"Horizontal", "Vertical"}) {
            axes_.push_back(std::make_shared<VirtualAxis>(name));
            e().input().registerAxis(axes_.back());
        }
    }

    static RoomsLayout shipped(std::string_view castle) {
        RoomsParse parse =
            parseRoomsLayout(loadTextResource(roomsResourceName(castle)).value_or(""));
        EXPECT_TRUE(parse.layout) << castle << ": " << parse.problem;
        return parse.layout.value_or(RoomsLayout{});
    }

    /// The castle's rooms with the player standing on the middle of platform `p`, facing `exit`.
    void load(const RoomsLayout& layout, const RoomsPlatform& p, glm::vec3 exit) {
        e().scenes().clear();
        e().scenes().add("stanze", 0, [&](Scene& scene) {
            buildRoomsGeometry(scene, layout);
            PlayerRigSettings settings;
            settings.position = p.centre + glm::vec3(0.0f, p.size.y * 0.5f + kFeet + 0.01f, 0.0f);
            settings.yaw = glm::degrees(std::atan2(exit.x, exit.z));
            settings.headBob = false;
            buildPlayerRig(scene, settings);
        });
        ASSERT_TRUE(e().loadSceneNow("stanze"));
        player_ = e().find("FPSController");
        deck_ = e().find("Stanze/" + p.name);
        ASSERT_NE(deck_, nullptr);
        capsule_ = player_->getComponent<CharacterController>();
    }

    float feet() const { return player_->transform().position().y - kFeet; }
    float deckTop(const RoomsPlatform& p) const {
        return deck_->transform().position().y + p.size.y * 0.5f;
    }
    /// Runs `seconds` of frames, checking each that the player rides standing on the deck.
    void ride(const RoomsPlatform& p, float seconds, const std::function<bool()>& until = {}) {
        for (int frame = 0; frame < static_cast<int>(seconds * 60.0f); ++frame) {
            e().runFrame();
            ASSERT_EQ(player_->parent(), deck_)
                << "off the deck at " << where(player_->transform().position());
            ASSERT_NEAR(feet(), deckTop(p), kStandsOn) << "the feet are not on the deck's top";
            if (until && until()) return;
        }
    }

    std::vector<std::shared_ptr<VirtualAxis>> axes_;
    GameObject* player_ = nullptr;
    GameObject* deck_ = nullptr;
    CharacterController* capsule_ = nullptr;
};

TEST_F(PlatformRideTest, EveryLiftAndFerryMeetsItsFloorsFlushAndIsRiddenOff) {
    int ridden = 0;
    for (const Castle& castle : kCastles) {
        const RoomsLayout layout = shipped(castle.sceneName);
        for (const RoomsPlatform& p : layout.platforms) {
            const bool lift = p.kind == RoomsPlatform::Kind::Lift;
            SCOPED_TRACE(std::string(castle.sceneName) + ": " + p.name);
            const glm::vec3 travel = travelOf(p);
            const glm::vec3 way = glm::normalize(travel);
            const std::vector<glm::vec3> all = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}, {0, 0, -1}};

            // Where it stops, it meets a floor flush: a lift at the top (at the bottom it
            // stands on the floor), a ferry at both ends of its run.
            const std::optional<ServedFloor> far = servedFloor(
                layout, p.centre + travel, p.size, lift ? all : std::vector<glm::vec3>{way});
            ASSERT_TRUE(far) << "no floor beside the end of its travel "
                             << where(p.centre + travel);
            expectFlush(*far);
            if (!lift) {
                const std::optional<ServedFloor> near =
                    servedFloor(layout, p.centre, p.size, {-way});
                ASSERT_TRUE(near) << "no floor beside the start of its run";
                expectFlush(*near);
            }

            // Ridden standing on the deck to the end of its travel, then walked off.
            ASSERT_NO_FATAL_FAILURE(load(layout, p, far->exit));
            for (int frame = 0; frame < 30; ++frame) e().runFrame();  // steps onto the deck
            ASSERT_NO_FATAL_FAILURE(ride(p, 0.5f));
            const glm::vec3 end = p.centre + travel;
            if (lift) {
                deck_->getComponent<VerticalMovement>()->onTapped();
                ASSERT_NO_FATAL_FAILURE(ride(p, p.rise + 1.0f));
                EXPECT_EQ(deck_->getComponent<Animator>()->currentStateFullName(), "Base.Top");
            } else {
                // Off the middle of the deck in time to cross its edge as it arrives.
                const float lead =
                    (p.size.x * std::abs(way.x) + p.size.z * std::abs(way.z)) * 0.5f / 4.0f;
                ASSERT_NO_FATAL_FAILURE(ride(p, p.seconds + 1.0f, [&] {
                    return glm::length(end - deck_->transform().position()) <= p.speed * lead;
                }));
            }
            EXPECT_NEAR(glm::length(end - deck_->transform().position()), 0.0f,
                        lift ? 0.05f : p.speed * 0.5f);
            axes_[1]->update(1.0f);
            for (int frame = 0; frame < 90; ++frame) e().runFrame();
            axes_[1]->update(0.0f);
            for (int frame = 0; frame < 30; ++frame) e().runFrame();

            const glm::vec3 at = player_->transform().position();
            const RoomsBox& floor = far->box;
            EXPECT_TRUE(capsule_->isGrounded()) << "not standing at " << where(at);
            EXPECT_NEAR(feet(), top(floor), kStandsOn)
                << "not on " << floor.name << " at " << where(at);
            EXPECT_NE(player_->parent(), deck_);
            ++ridden;
        }
    }
    EXPECT_EQ(ridden, 6);
}

TEST_F(PlatformRideTest, AFerryThatRunsIntoAStandingPlayerCarriesThemOnItsTop) {
    // Bisaccia's cart runs along the corridor's floor, a quarter of a unit high: a player
    // standing in its way is taken up onto its deck, not carried sunk into it.
    const RoomsLayout layout = shipped("bisaccia");
    ASSERT_EQ(layout.platforms.size(), 2u);
    const RoomsPlatform& cart = layout.platforms[1];
    ASSERT_EQ(cart.kind, RoomsPlatform::Kind::Ferry);
    RoomsPlatform standing = cart;
    standing.centre.x += 8.0f;  // on the floor in the cart's way, not on the cart
    standing.centre.y -= cart.size.y;
    ASSERT_NO_FATAL_FAILURE(load(layout, standing, {1, 0, 0}));
    deck_ = e().find("Stanze/" + cart.name);
    const float floor = cart.centre.y - cart.size.y * 0.5f;
    for (int frame = 0; frame < 60 * 6 && player_->parent() != deck_; ++frame) e().runFrame();
    ASSERT_EQ(player_->parent(), deck_)
        << "the cart went by at " << where(deck_->transform().position());
    ASSERT_NO_FATAL_FAILURE(ride(cart, 1.0f));
    EXPECT_GT(feet(), floor + 0.2f);
}

}  // namespace
}  // namespace castelli
