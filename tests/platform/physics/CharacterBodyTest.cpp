/*
 * Drives a capsule-shaped character body through small worlds and checks where it ends up, which
 * sides it reports as touched and what it hit. Apart from the maze and the tiled floor, the worlds
 * start from Ground, whose floor top is y = 0, and add walls, ledges, ramps or loose bodies. Each
 * move updates the body's position, velocity, flags and hits, which the tests read straight
 * afterwards. Loose bodies and trigger events advance only with the world's own step, so tests
 * that need them call move first and step second. Walking moves usually carry a small downward
 * part, which keeps the body in contact with the floor.
 */
#include "platform/physics/CharacterBody.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "platform/Random.h"
#include "platform/physics/MazeWorld.h"
#include "platform/physics/PhysicsWorld.h"

namespace castelli::physics {
namespace {

// The gap the body keeps from what it touches. Resting positions are therefore checked at the
// surface plus radius or half height plus this gap.
constexpr float kSkin = 0.02f;
constexpr float kRadius = 0.5f;
constexpr float kHeight = 2.0f;
constexpr float kStandingY = kHeight / 2 + kSkin;  // centre height of a body on the floor at 0

/// A floor whose top is y = 0 and a body standing on it at the origin.
struct Ground {
    // Must stay declared before floor: members are initialised in this order, and the floor is
    // created in the world.
    PhysicsWorld world;
    PhysicsId floor =
        world.createCollider({.shape = Shape::box({60, 1, 60}), .pose = {{0, -0.5f, 0}}});

    // Sizes are full edge lengths, not halves. The default rotation is the identity, as glm takes
    // w first.
    PhysicsId box(glm::vec3 size, glm::vec3 centre, glm::quat rotation = glm::quat(1, 0, 0, 0)) {
        return world.createCollider({.shape = Shape::box(size), .pose = {centre, rotation}});
    }
    /// A 0.2-thick wall across x whose near face is at x = `x`.
    PhysicsId wallAtX(float x) { return box({0.2f, 4, 100}, {x + 0.1f, 2, 0}); }
    /// A body standing (settled) at (x, ground, z).
    CharacterBody& stand(CharacterBody& body) {
        // A body is not grounded until a move has touched something, even if it was placed at
        // standing height. Three short moves down make that contact.
        for (int i = 0; i < 3; ++i) body.move({0, -0.1f, 0});
        return body;
    }
};

CharacterDef standingAt(float x, float z) {
    return CharacterDef{
        .position = {x, kStandingY, z}, .radius = kRadius, .height = kHeight, .skinWidth = kSkin};
}

TEST(CharacterBody, StandingIsGroundedAndStill) {
    Ground ground;
    CharacterBody body(ground.world, standingAt(0, 0));
    // The 500 moves ask for 100 units downwards in total, so even a tiny sinking per move would
    // add up and show.
    for (int i = 0; i < 500; ++i) {
        ASSERT_EQ(body.move({0, -0.2f, 0}), CollisionFlags::Below) << "move " << i;
    }
    EXPECT_TRUE(body.isGrounded());
    EXPECT_NEAR(body.position().y, kStandingY, 0.002f);
    // Velocity comes from the distance actually covered, not from the distance asked for, so a
    // blocked fall reads as almost zero.
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.1f);
    ASSERT_EQ(body.hits().size(), 1u);
    EXPECT_EQ(body.hits()[0].id, ground.floor);
    EXPECT_NEAR(body.hits()[0].normal.y, 1.0f, 1e-3f);

    // A move with nothing under it touches nothing.
    EXPECT_EQ(body.move({0, 0.5f, 0}), CollisionFlags::None);
    EXPECT_FALSE(body.isGrounded());
    EXPECT_TRUE(body.hits().empty());
    // With nothing in the way the whole 0.5 is covered, and dividing by the step time gives the
    // speed.
    EXPECT_NEAR(body.velocity().y, 0.5f / kPhysicsStep, 1e-3f);
}

TEST(CharacterBody, FallsOntoTheFloorAndLands) {
    Ground ground;
    CharacterBody body(ground.world, standingAt(0, 0));
    body.setPosition({0, 6, 0});
    float vy = 0.0f;
    int airborneSteps = 0;
    for (int i = 0; i < 200; ++i) {
        // On the ground a steady -1 keeps the contact; in the air gravity adds up step by step.
        // The drop from 6 to 1.02 is 4.98 units, and the square root of 2 * 4.98 / 9.81 is about
        // 1.01 seconds.
        vy = body.isGrounded() ? -1.0f : vy - 9.81f * kPhysicsStep;
        body.move({0, vy * kPhysicsStep, 0});
        if (!body.isGrounded()) ++airborneSteps;
    }
    EXPECT_TRUE(body.isGrounded());
    EXPECT_NEAR(body.position().y, kStandingY, 0.002f);
    // A fall of 5 units under 9.81 takes about one second.
    EXPECT_NEAR(airborneSteps * kPhysicsStep, 1.0f, 0.1f);
}

TEST(CharacterBody, WallsHoldAtAnySpeed) {
    // The wall's near face is at x = 2; the capsule's side must never pass it.
    struct Case {
        const char* what;
        glm::vec3 perMove;
        int moves;
        glm::quat wallTurn;
    };
    const glm::quat straight(1, 0, 0, 0);
    const glm::quat slanted = glm::angleAxis(glm::radians(25.0f), glm::vec3(0, 1, 0));
    const Case cases[] = {
        {"one huge move", {10, 0, 0}, 1, straight},
        {"huge moves with gravity", {10, -0.2f, 1}, 20, straight},
        {"many small moves", {0.05f, -0.2f, 0}, 400, straight},
        {"moves of one frame at 20 fps", {0.25f, -0.2f, 0.01f}, 100, straight},
        {"huge moves into a slanted wall", {10, -0.2f, 0}, 20, slanted},
        {"tiny moves into a slanted wall", {0.003f, -0.2f, 0.001f}, 2000, slanted},
    };
    for (const Case& c : cases) {
        Ground ground;
        // The wall turns about its own centre, and it is long enough that a body sliding along it
        // does not come round its end.
        const PhysicsId wall = ground.box({0.2f, 4, 400}, {2.1f, 2, 0}, c.wallTurn);
        CharacterBody body(ground.world, standingAt(0, 0));
        ground.stand(body);
        const glm::vec3 wallNormal = c.wallTurn * glm::vec3(-1, 0, 0);
        // A point on the near face: half the thickness of 0.2 from the centre along the turned
        // normal. Unturned, that is x = 2.
        const glm::vec3 onFace = glm::vec3(2.1f, 0, 0) + 0.1f * wallNormal;
        bool touched = false;
        for (int i = 0; i < c.moves; ++i) {
            const CollisionFlags flags = body.move(c.perMove);
            touched = touched || hasFlags(flags, CollisionFlags::Sides);
            // Distance of the capsule's axis from the face, less the radius. At rest against the
            // straight wall x is 1.48, so 2 - 1.48 - 0.5 leaves 0.02, the skin. A body that
            // tunnelled through would give a negative gap.
            const float gap = glm::dot(body.position() - onFace, wallNormal) - kRadius;
            ASSERT_GT(gap, 0.0f) << c.what << ", move " << i;
        }
        EXPECT_TRUE(touched) << c.what;
        EXPECT_NEAR(glm::dot(body.position() - onFace, wallNormal) - kRadius, kSkin, 0.005f)
            << c.what;
        bool reported = false;
        // The hits are those of the last move, so the wall must still be reported after many moves
        // against it.
        for (const CharacterHit& hit : body.hits()) reported = reported || hit.id == wall;
        EXPECT_TRUE(reported) << c.what;
    }
}

TEST(CharacterBody, RandomMovesNeverEnterAMazeWall) {
    // Moves from a millimetre to ten units, in every direction, against thin walls, corners
    // and wall ends; after each one the capsule's side must be clear of every wall.
    MazeWorld maze(7, 0.6f, 0);
    // Radius and height are left at their defaults, while the checks below use kRadius and
    // kStandingY; the defaults have to agree with these constants.
    CharacterBody body(maze.world,
                       {.position = MazeWorld::cellCentre(6, 6) + glm::vec3(0, kStandingY, 0)});
    // A fixed seed repeats the same moves in each run, so a failing move number can be found
    // again.
    Random random(11);
    const float size = MazeWorld::kCells * MazeWorld::kCell;
    for (int i = 0; i < 3000; ++i) {
        const float angle = random.rangeFloat(0.0f, 6.2831853f);
        // Spreads the lengths evenly over the powers of ten: a random value of 0 gives 0.001, 0.5
        // gives 0.1, and values near 1 approach 10. An even spread over the range itself would
        // hardly try the tiny moves.
        const float length = 0.001f * std::pow(10000.0f, random.value());
        body.move({std::cos(angle) * length, -0.2f, std::sin(angle) * length});
        const glm::vec3 p = body.position();
        ASSERT_TRUE(p.x > 0 && p.x < size && p.z > 0 && p.z < size) << "left the maze, move " << i;
        ASSERT_NEAR(p.y, kStandingY, 0.005f) << "move " << i;
        for (const MazeWorld::Rect& wall : maze.walls) {
            // Distance to the wall's rectangle along one axis, or 0 when the body is level with
            // it. For a wall from 2 to 2.2 and p.x = 1.4 the result is 0.6. Combined with dz this
            // also measures correctly to corners and wall ends.
            const float dx = std::max({wall.minX - p.x, 0.0f, p.x - wall.maxX});
            const float dz = std::max({wall.minZ - p.z, 0.0f, p.z - wall.maxZ});
            ASSERT_GT(std::sqrt(dx * dx + dz * dz), kRadius - 0.001f)
                << "move " << i << " of length " << length << " at " << p.x << ", " << p.z;
        }
    }
}

TEST(CharacterBody, WalksAcrossTheSeamsOfAFloorOfTiles) {
    // The dungeon's floor: 5.2-unit tiles side by side. Where tiles meet, the capsule touches
    // the next tile's rim; no heading may stop it there.
    for (const float degrees : {0.0f, 20.0f, 38.5f, 45.0f, 60.0f, 90.0f, 135.0f, 200.0f}) {
        SCOPED_TRACE(degrees);
        PhysicsWorld world;
        for (int i = -2; i <= 2; ++i) {
            for (int j = -2; j <= 2; ++j) {
                // Five by five tiles whose edges meet exactly, with their tops at y = 0. The seams
                // lie at 2.6 and 7.8 on either side of the centre.
                world.createCollider({.shape = Shape::box({5.2f, 0.2f, 5.2f}),
                                      .pose = {{i * 5.2f, -0.1f, j * 5.2f}}});
            }
        }
        // The starting height is half of 1.8 plus a gap of 0.02, so the body already stands at its
        // resting height.
        CharacterBody body(world,
                           {.position = {0.3f, 0.92f, -0.2f}, .radius = 0.4f, .height = 1.8f});
        const float a = glm::radians(degrees);
        const glm::vec3 walk(std::sin(a) * 0.08f, -0.2f, std::cos(a) * 0.08f);
        // 120 steps of 0.08 cover 9.6 units: enough to cross seams, yet short of the floor's edge
        // at 13.
        for (int step = 0; step < 120; ++step) {
            body.move(walk);
            // A free step of 0.08 is 4 units per second, so 3.5 lets through small losses but not
            // a body caught on a rim for even one step.
            ASSERT_GT(glm::length(glm::vec2(body.velocity().x, body.velocity().z)), 3.5f)
                << "stuck at " << body.position().x << ", " << body.position().z;
            ASSERT_NEAR(body.position().y, 0.92f, 0.005f);
        }
    }
}

TEST(CharacterBody, CornersHold) {
    Ground ground;
    ground.wallAtX(2);
    ground.box({20, 4, 0.2f}, {0, 2, 2.1f});  // near face at z = 2
    CharacterBody body(ground.world, standingAt(0, 0));
    ground.stand(body);
    for (int i = 0; i < 100; ++i) {
        // Alternates huge and small moves, so the corner is tried both by a long sweep and from a
        // body already resting against both walls.
        const float big = i % 2 == 0 ? 10.0f : 0.07f;
        body.move({big, -0.2f, big});
        ASSERT_LT(body.position().x, 2 - kRadius) << "move " << i;
        ASSERT_LT(body.position().z, 2 - kRadius) << "move " << i;
    }
    EXPECT_NEAR(body.position().x, 2 - kRadius - kSkin, 0.005f);
    EXPECT_NEAR(body.position().z, 2 - kRadius - kSkin, 0.005f);
    EXPECT_TRUE(body.isGrounded());
}

TEST(CharacterBody, SlidingAlongAWallKeepsTheTangentialMotion) {
    Ground ground;
    ground.wallAtX(1);
    CharacterBody body(ground.world, standingAt(0, 0));
    ground.stand(body);
    // The wall stops the body at x = 0.48, which takes five of these moves; the rest make sure
    // that it is already sliding when z is noted.
    for (int i = 0; i < 10; ++i) body.move({0.1f, -0.2f, 0.1f});  // reach the wall
    const float z = body.position().z;
    for (int i = 0; i < 50; ++i) {
        EXPECT_EQ(body.move({0.1f, -0.2f, 0.1f}), CollisionFlags::Below | CollisionFlags::Sides);
    }
    // 50 moves of 0.1 along the wall add up to 5. The wall may take away only the part of the
    // motion that points into it.
    EXPECT_NEAR(body.position().z - z, 5.0f, 0.01f);
    EXPECT_NEAR(body.position().x, 1 - kRadius - kSkin, 0.005f);
    EXPECT_NEAR(body.velocity().z, 0.1f / kPhysicsStep, 0.05f);
    EXPECT_NEAR(body.velocity().x, 0.0f, 0.05f);
}

TEST(CharacterBody, StepsUpLowLedgesOnly) {
    struct Case {
        float ledge;
        bool climbs;
    };
    // The highest step that can be climbed lies between 0.29 and 0.4; the heights on both sides of
    // it guard against a shift either way.
    const Case cases[] = {
        {0.05f, true}, {0.25f, true}, {0.29f, true}, {0.4f, false}, {0.6f, false}};
    for (const Case& c : cases) {
        Ground ground;
        const PhysicsId ledge =
            ground.box({4, c.ledge, 4}, {3, c.ledge / 2, 0});  // near side x = 1
        CharacterBody body(ground.world, standingAt(0, 0));
        ground.stand(body);
        // 60 moves of 0.06 cover 3.6 units. The ledge runs from x = 1 to 5, so a body that climbs
        // is still on top at the end.
        for (int i = 0; i < 60; ++i) body.move({0.06f, -0.2f, 0});  // 3 units per second
        const std::string what = "ledge " + std::to_string(c.ledge);
        if (c.climbs) {
            EXPECT_GT(body.position().x, 2.0f) << what;
            EXPECT_NEAR(body.position().y, c.ledge + kStandingY, 0.005f) << what;
            EXPECT_TRUE(body.isGrounded()) << what;
            ASSERT_FALSE(body.hits().empty()) << what;
            EXPECT_EQ(body.hits()[0].id, ledge) << what;
        } else {
            EXPECT_LT(body.position().x, 1.0f) << what;
            EXPECT_NEAR(body.position().y, kStandingY, 0.005f) << what;
        }
    }
}

TEST(CharacterBody, StepsOnlyFromTheGround) {
    Ground ground;
    ground.box({4, 0.25f, 4}, {3, 0.125f, 0});
    CharacterBody body(ground.world, standingAt(0, 0));
    // Not grounded before the move (nothing was touched yet): the ledge holds it back.
    body.move({0.48f, 0, 0});
    // The first move brought the capsule's side to 0.98, just short of the ledge, without touching
    // anything. A grounded body would climb this height of 0.25, as the test above shows.
    EXPECT_EQ(body.move({0.5f, 0, 0}),
              CollisionFlags::Below);  // the ledge's rim, low on the capsule
    EXPECT_LT(body.position().x, 1.0f);
}

TEST(CharacterBody, SlopeLimit) {
    struct Case {
        float degrees;
        bool climbs;
    };
    // The steepest slope that can be walked lies between 40 and 50 degrees.
    for (const Case& c : {Case{20, true}, Case{40, true}, Case{50, false}, Case{65, false}}) {
        Ground ground;
        // A ramp rising towards +x from the floor at x = 1.
        const float rad = glm::radians(c.degrees);
        const glm::quat tilt = glm::angleAxis(rad, glm::vec3(0, 0, 1));
        // Places the box by its upper edge, not its centre. That edge is at (-5, 0.5) from the
        // centre before tilting, so adding the tilted (5, -0.5) to (1, 0, 0) puts it on the floor
        // at x = 1 for each angle.
        const glm::vec3 centre = glm::vec3(1, 0, 0) + tilt * glm::vec3(5, -0.5f, 0);
        ground.box({10, 1, 6}, centre, tilt);
        CharacterBody body(ground.world, standingAt(0, 0));
        ground.stand(body);
        float vy = 0.0f;
        for (int i = 0; i < 150; ++i) {
            // On the ramp a small downward speed holds the contact. If the body leaves the ground,
            // real gravity pulls it back, so a steep ramp cannot be climbed by hovering.
            vy = body.isGrounded() ? -0.5f : vy - 9.81f * kPhysicsStep;
            body.move({0.05f, vy * kPhysicsStep, 0});
        }
        const std::string what = std::to_string(c.degrees) + " degrees";
        if (c.climbs) {
            EXPECT_GT(body.position().y, kStandingY + 1.0f) << what;
        } else {
            // The round foot may ride up slightly where the ramp begins, hence the allowance of
            // 0.35.
            EXPECT_LT(body.position().y, kStandingY + 0.35f) << what;
        }
        EXPECT_TRUE(body.isGrounded()) << what;
    }
}

TEST(CharacterBody, CeilingsStopJumps) {
    Ground ground;
    ground.box({10, 0.5f, 10}, {0, 3.25f, 0});  // underside at y = 3
    CharacterBody body(ground.world, standingAt(0, 0));
    // The jump asks for 5 but has room for less than 1: the centre stops at 3 - 1 - 0.02 = 1.98.
    // The sideways 0.1 must survive being stopped from above.
    EXPECT_EQ(body.move({0.1f, 5, 0}), CollisionFlags::Above);
    EXPECT_NEAR(body.position().y, 3 - kHeight / 2 - kSkin, 0.005f);
    EXPECT_NEAR(body.position().x, 0.1f, 0.005f);
}

TEST(CharacterBody, EntersAndLeavesATriggerOnce) {
    Ground ground;
    // The pad spans x 2.5 to 3.5, so a capsule of radius 0.5 overlaps it while its centre is
    // between about 2 and 4.
    const PhysicsId pad = ground.world.createCollider(
        {.shape = Shape::box({1, 1, 1}), .pose = {{3, 0.5f, 0}}, .isTrigger = true});
    CharacterBody body(ground.world, standingAt(0, 0));
    int enters = 0;
    int exits = 0;
    for (int i = 0; i < 100; ++i) {
        body.move({0.08f, -0.2f, 0});
        // Trigger events appear with the step, not with the move. The list is read after each
        // step, before the next one replaces it.
        ground.world.step();
        for (const ContactEvent& event : ground.world.events()) {
            EXPECT_EQ(event.a, pad);
            EXPECT_EQ(event.b, body.id());
            if (event.type == ContactEventType::TriggerEnter) ++enters;
            if (event.type == ContactEventType::TriggerExit) ++exits;
        }
        // After 31 moves of 0.08 the centre is at 2.48, well inside. The full walk ends at 8,
        // beyond the far side.
        if (i == 30) {
            EXPECT_EQ(enters, 1) << "inside by now";
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 1);
    EXPECT_GT(body.position().x, 7.0f) << "a trigger does not block";

    // A teleport into the volume is seen at the next step.
    body.setPosition({3, kStandingY, 0});
    ground.world.step();
    ASSERT_EQ(ground.world.events().size(), 1u);
    EXPECT_EQ(ground.world.events()[0].type, ContactEventType::TriggerEnter);
}

TEST(CharacterBody, ReportsTouchedBodiesSoTheyCanBePushed) {
    Ground ground;
    const PhysicsId crate = ground.world.createBody(
        {.shape = Shape::box({1, 1, 1}), .pose = {{2, 0.5f, 0}}, .mass = 0.5f, .friction = 0});
    CharacterBody body(ground.world, standingAt(0, 0));
    for (int i = 0; i < 30; ++i) ground.world.step();  // settle the crate

    // As the controller does: while the move runs, push what it touches with a tenth of the
    // body's velocity, unless the move before only stood on something.
    int pushes = 0;
    // Runs for each hit during the move. The floor is touched as well, so anything but the crate
    // is passed over.
    const auto push = [&](const CharacterHit& hit) {
        if (hit.id != crate) return;
        // The normal points from the crate back to the body, and the hit point lies on the crate's
        // near face, half a unit before its centre.
        EXPECT_NEAR(hit.normal.x, -1.0f, 0.01f);
        EXPECT_NEAR(hit.point.x, ground.world.transform(crate).position.x - 0.5f, 0.01f);
        EXPECT_NEAR(hit.moveDirection.x, 1.0f, 0.01f) << "hit while moving across";
        // During the move the flags are still those of the move before, so the first move to reach
        // the crate does not push it yet.
        if (body.collisionFlags() == CollisionFlags::Below) return;
        ground.world.applyImpulse(crate, body.velocity() * 0.1f, hit.point);
        ++pushes;
    };
    for (int i = 0; i < 80; ++i) {
        // The impulse given in the callback moves the crate only in the step that follows, so move
        // has to come first.
        body.move({0.1f, -0.2f, 0}, kPhysicsStep, push);
        ground.world.step();
    }
    EXPECT_GT(pushes, 10);
    EXPECT_GT(ground.world.transform(crate).position.x, 3.0f);
    EXPECT_GT(body.position().x, 2.0f);
}

TEST(CharacterBody, PushesItselfOutOfOverlaps) {
    Ground ground;
    ground.wallAtX(1);
    ground.box({1, 1, 1}, {-1.2f, 0.5f, 0});  // a low block, 0.2 inside the capsule
    CharacterBody body(ground.world, standingAt(0, 0));
    // The capsule's side reaches x = 1.4, past the wall's face at 1, and its foot is 0.28 below
    // the floor. One move has to resolve both.
    body.setPosition({0.9f, kStandingY - 0.3f, 0});  // into the wall and the floor
    body.move({0, -0.1f, 0});
    EXPECT_LE(body.position().x, 1 - kRadius);
    EXPECT_GE(body.position().y, kStandingY - 0.01f);
    EXPECT_TRUE(body.isGrounded());
    // Getting out of the wall shifts the body by at least 0.4 in a single move; counted as motion,
    // that would be a very high speed.
    EXPECT_NEAR(glm::length(body.velocity()), 0.0f, 0.5f) << "being pushed out is not walking";

    body.setPosition({-0.2f, kStandingY, 0});  // overlapping the block
    body.move({0, -0.1f, 0});
    EXPECT_GE(body.position().x, -0.7f + kRadius);
}

TEST(CharacterBody, DynamicBodiesDoNotShoveIt) {
    Ground ground;
    // Set 0.1 off the body's axis, so the ball does not balance on the rounded head but rolls off
    // it.
    const PhysicsId ball =
        ground.world.createBody({.shape = Shape::sphere(0.3f), .pose = {{0.1f, 3, 0}}, .mass = 2});
    CharacterBody body(ground.world, standingAt(0, 0));
    for (int i = 0; i < 100; ++i) {
        body.move({0, -0.2f, 0});
        ground.world.step();
    }
    // The moves are straight down, so any sideways drift could come only from the ball.
    EXPECT_NEAR(body.position().x, 0.0f, 1e-4f);
    EXPECT_NEAR(body.position().z, 0.0f, 1e-4f);
    EXPECT_NEAR(body.position().y, kStandingY, 0.002f);
    EXPECT_LT(ground.world.transform(ball).position.y, 1.0f) << "the ball rolled off the head";
}

TEST(CharacterBody, CentreOffsetAndSize) {
    Ground ground;
    // The capsule's centre lies half its height above the position, which makes the position its
    // foot. The 100 moves of 0.1 cover 10 units, more than the fall from 5.
    CharacterBody body(
        ground.world,
        {.position = {0, 5, 0}, .radius = 0.3f, .height = 1.8f, .center = {0, 0.9f, 0}});
    EXPECT_EQ(body.radius(), 0.3f);
    EXPECT_EQ(body.height(), 1.8f);
    for (int i = 0; i < 100; ++i) body.move({0, -0.1f, 0});
    // The owner's position is the capsule's foot here.
    EXPECT_NEAR(body.position().y, body.skinWidth(), 0.002f);

    // A capsule cannot be lower than twice its radius, so the height of 0.4 is raised to 1 and the
    // shape becomes a sphere.
    CharacterBody ball(ground.world, {.radius = 0.5f, .height = 0.4f});  // shorter than wide
    EXPECT_EQ(ball.height(), 1.0f);
}

}  // namespace
}  // namespace castelli::physics
