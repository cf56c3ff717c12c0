/*
 * Drives the physics world directly, with no scene or game objects around it. Each test builds its
 * own small world, creates colliders and bodies from definitions, moves them by hand or by
 * stepping, then checks poses, query hits and contact events against numbers worked out from the
 * geometry. Events describe the latest step alone, so a test reads them after each step or loses
 * them. Some tests capture the log through a global sink, which they must reset before they end.
 * The last part checks the camera's screen-to-ray maths and feeds such a ray back into the world.
 */
#include "platform/physics/PhysicsWorld.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/Log.h"
#include "platform/physics/CameraRay.h"
#include "platform/physics/CharacterBody.h"

namespace castelli::physics {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// Slack for values that follow from geometry alone. Resting heights use wider bounds, since the
// solver settles bodies only approximately.
constexpr float kTolerance = 1e-3f;

// The box is 1 high and centred at y -0.5, so its top lies exactly at y 0 and a resting body's
// height is simply its own half-height. It reaches from -20 to 20 in x and z.
PhysicsId addFloor(PhysicsWorld& world) {
    return world.createCollider({.shape = Shape::box({40, 1, 40}), .pose = {{0, -0.5f, 0}}});
}

// A positive angle turns +x towards +y, so an upright normal tips towards -x: 30 degrees takes (0,
// 1, 0) to about (-0.5, 0.866, 0).
glm::quat aboutZ(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

// Drops the ids, for tests that care about which events the last step gave and in what order.
std::vector<ContactEventType> eventTypes(const PhysicsWorld& world) {
    std::vector<ContactEventType> types;
    for (const ContactEvent& event : world.events()) types.push_back(event.type);
    return types;
}

// Start here: a floor, a trigger volume hovering over it and a box dropped through both.
// Each step reports what began or stopped touching.
TEST(PhysicsWorld, HelloWorld) {
    PhysicsWorld world;
    const PhysicsId floor = addFloor(world);
    const PhysicsId pad = world.createCollider(
        {.shape = Shape::box({2, 1, 2}), .pose = {{0, 2, 0}}, .isTrigger = true});
    // The box's underside starts at 3.75 and the pad's top is at 2.5, so the pad is entered during
    // the fall and not on creation.
    const PhysicsId box =
        world.createBody({.shape = Shape::box({0.5f, 0.5f, 0.5f}), .pose = {{0, 4, 0}}});

    std::vector<ContactEvent> seen;
    for (int i = 0; i < 150; ++i) {
        world.step();
        // Copied after every step, because the next step replaces the list.
        seen.insert(seen.end(), world.events().begin(), world.events().end());
    }

    // Three and no more: the pad and the floor do not report each other, and the box, once landed,
    // neither repeats its enter nor bounces into an exit.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].type, ContactEventType::TriggerEnter);
    // In a trigger event `a` is the volume and `b` the visitor.
    EXPECT_EQ(seen[0].a, pad);
    EXPECT_EQ(seen[0].b, box);
    EXPECT_EQ(seen[1].type, ContactEventType::TriggerExit);
    EXPECT_EQ(seen[2].type, ContactEventType::CollisionEnter);
    EXPECT_EQ(seen[2].a, floor);  // collision pairs name the lower id first
    EXPECT_EQ(seen[2].b, box);
    EXPECT_NEAR(world.transform(box).position.y, 0.25f, 0.02f);  // resting on the floor
}

TEST(PhysicsWorld, IdsFailTheirCheckOnceDestroyed) {
    PhysicsWorld world;
    const PhysicsId first =
        world.createCollider({.shape = Shape::box({1, 1, 1}), .layer = 5, .userValue = 77});
    EXPECT_TRUE(world.isValid(first));
    EXPECT_EQ(world.kind(first), ObjectKind::Collider);
    EXPECT_EQ(world.userValue(first), 77u);
    EXPECT_EQ(world.layer(first), 5);

    world.destroy(first);
    EXPECT_FALSE(world.isValid(first));
    // A dead id still answers every getter, with neutral values: kind None and user value 0.
    EXPECT_EQ(world.kind(first), ObjectKind::None);
    EXPECT_EQ(world.userValue(first), 0u);
    world.destroy(first);  // twice is harmless

    // The slot is reused, but the old id does not name the new object.
    const PhysicsId second = world.createBody({.shape = Shape::sphere(0.5f), .userValue = 9});
    // Same index but unequal ids: the id holds more than its slot number, and that extra part is
    // what lets the world refuse the old one.
    EXPECT_EQ(second.index, first.index);
    EXPECT_NE(second, first);
    EXPECT_FALSE(world.isValid(first));
    EXPECT_EQ(world.userValue(first), 0u);
    world.setTransform(first, {{5, 5, 5}});  // a stale id changes nothing
    EXPECT_EQ(world.transform(second).position, glm::vec3(0.0f));

    // The null id and an index far beyond the slots in use must both be refused, not looked up.
    EXPECT_FALSE(world.isValid(PhysicsId{}));
    EXPECT_FALSE(world.isValid(PhysicsId{1000, 1}));
}

TEST(PhysicsWorld, ShapeCentresAreOffsetsFromTheOwner) {
    PhysicsWorld world;
    const glm::quat turned = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
    const PhysicsId wall = world.createCollider(
        {.shape = Shape::box({1, 1, 1}, {0, 0, 2}), .pose = {{1, 0, 0}, turned}});
    // The centre (0, 0, 2) turned by 90 degrees about y lands at (1 + 2, 0, 0).
    const auto hit = world.rayCast({10, 0, 0}, {-1, 0, 0}, 20.0f);
    ASSERT_TRUE(hit);
    // The ray comes from +x and meets the near face: centre 3 plus half the box's width, 0.5.
    EXPECT_NEAR(hit->point.x, 3.5f, kTolerance);
    // The reported pose is the owner's, without the shape's offset.
    EXPECT_NEAR(world.transform(wall).position.x, 1.0f, kTolerance);

    world.setTransform(wall, {{0, 0, 0}, turned});
    // The offset is turned and added again for the new pose: 0 + 2 + 0.5.
    EXPECT_NEAR(world.rayCast({10, 0, 0}, {-1, 0, 0}, 20.0f)->point.x, 2.5f, kTolerance);
}

TEST(PhysicsWorld, RayCastFindsTheNearestHitItMaySee) {
    PhysicsWorld world;
    // Along +z: a trigger at 2, a box on "Ignore Raycast" at 4, a box on layer 8 at 6, a
    // box on the default layer at 8.
    const PhysicsId trigger = world.createCollider(
        {.shape = Shape::box({1, 1, 1}), .pose = {{0, 0, 2}}, .isTrigger = true});
    const PhysicsId ignored = world.createCollider(
        {.shape = Shape::box({1, 1, 1}), .pose = {{0, 0, 4}}, .layer = kIgnoreRaycastLayer});
    const PhysicsId layer8 =
        world.createCollider({.shape = Shape::box({1, 1, 1}), .pose = {{0, 0, 6}}, .layer = 8});
    const PhysicsId plain =
        world.createCollider({.shape = Shape::box({1, 1, 1}), .pose = {{0, 0, 8}}});

    struct Case {
        const char* what;
        float maxDistance;
        QueryFilter filter;
        PhysicsId expected;  // null: no hit
        float distance;
    };
    // Each distance is the box's centre less its half-width, such as 6 - 0.5 = 5.5 for layer 8.
    // Opening the layer mask does not let triggers in, so "every layer" passes the trigger at 2
    // and finds the box at 4. The limits 5.4 and 5.6 bracket the hit at 5.5.
    const Case cases[] = {
        {"default skips triggers and Ignore Raycast", 20, {}, layer8, 5.5f},
        {"triggers on request", 20, {.hitTriggers = true}, trigger, 1.5f},
        {"every layer", 20, {.layers = kAllLayers}, ignored, 3.5f},
        {"one layer only", 20, {.layers = layerBit(0)}, plain, 7.5f},
        {"ignored id", 20, {.ignore = layer8}, plain, 7.5f},
        {"max length short of the first hit", 5.4f, {}, PhysicsId{}, 0},
        {"max length just past it", 5.6f, {}, layer8, 5.5f},
        {"no layer", 20, {.layers = 0}, PhysicsId{}, 0},
    };
    for (const Case& c : cases) {
        // The direction has length 3 on purpose: distances must come back in world units, not in
        // multiples of the given vector.
        const auto hit = world.rayCast({0, 0, 0}, {0, 0, 3}, c.maxDistance, c.filter);
        if (c.expected.isNull()) {
            EXPECT_FALSE(hit) << c.what;
            continue;
        }
        // Has to be an ASSERT, as the lines below dereference the hit.
        ASSERT_TRUE(hit) << c.what;
        EXPECT_EQ(hit->id, c.expected) << c.what;
        EXPECT_NEAR(hit->distance, c.distance, kTolerance) << c.what;
        EXPECT_NEAR(hit->point.z, c.distance, kTolerance) << c.what;
        EXPECT_NEAR(hit->normal.z, -1.0f, kTolerance) << c.what;
    }

    EXPECT_FALSE(world.rayCast({0, 0, 0}, {0, 0, 0}, 20.0f)) << "zero direction";
    // The origin is the centre of the farthest box. A box around the start is not reported, and
    // nothing lies beyond it.
    EXPECT_FALSE(world.rayCast({0, 0, 8}, {0, 0, 1}, 20.0f)) << "a ray starting inside a box";
}

TEST(PhysicsWorld, SphereCastDownGivesTheSurfaceNormal) {
    PhysicsWorld world;
    // A slab tilted 30 degrees about z: its top faces up and towards -x.
    world.createCollider({.shape = Shape::box({10, 1, 10}), .pose = {{0, -0.5f, 0}, aboutZ(30)}});
    const glm::vec3 slopeNormal = aboutZ(30) * glm::vec3(0, 1, 0);

    const glm::vec3 normal = world.sphereCastDownNormal({0, 2, 0}, 0.5f, 5.0f);
    EXPECT_NEAR(normal.x, slopeNormal.x, kTolerance);
    EXPECT_NEAR(normal.y, slopeNormal.y, kTolerance);
    EXPECT_NEAR(glm::length(normal), 1.0f, kTolerance);

    // The sphere has to travel about 1.35 before it touches the slab, so a reach of 0.5 ends in
    // the air. A miss is told by the zero vector, which no real normal can be.
    EXPECT_EQ(world.sphereCastDownNormal({0, 2, 0}, 0.5f, 0.5f), glm::vec3(0.0f)) << "too short";
    EXPECT_EQ(world.sphereCastDownNormal({20, 2, 0}, 0.5f, 5.0f), glm::vec3(0.0f))
        << "nothing below";
    EXPECT_EQ(world.sphereCastDownNormal({0, 2, 0}, 0.5f, 5.0f, {.layers = layerBit(3)}),
              glm::vec3(0.0f))
        << "masked out";

    const auto hit = world.sphereCast({0, 2, 0}, 0.5f, {0, -1, 0}, 5.0f);
    ASSERT_TRUE(hit);
    // The sphere's centre stops one radius from the slab's top face.
    const glm::vec3 centre(0, 2.0f - hit->distance, 0);
    const glm::vec3 onTop = glm::vec3(0, -0.5f, 0) + 0.5f * slopeNormal;
    // Measures along the normal, not straight down, because on a slope the contact point is not
    // below the centre. The centre stops near y 0.655, and its distance to the face's plane is
    // then the radius.
    EXPECT_NEAR(glm::dot(centre - onTop, slopeNormal), 0.5f, 0.005f);
}

TEST(PhysicsWorld, ImpulseMovesDynamicBodiesOnly) {
    PhysicsWorld world;
    // Without gravity, the impulse is the only thing that can set the body moving.
    const BodyDef floating{.shape = Shape::box({1, 1, 1}), .useGravity = false};
    const PhysicsId dynamic = world.createBody(floating);
    BodyDef kinematicDef = floating;
    kinematicDef.pose.position = {0, 0, 5};
    kinematicDef.isKinematic = true;
    const PhysicsId kinematic = world.createBody(kinematicDef);
    const PhysicsId collider = world.createCollider({.pose = {{0, 0, -5}}});
    EXPECT_FALSE(world.isKinematic(dynamic));
    EXPECT_TRUE(world.isKinematic(kinematic));

    for (PhysicsId id : {dynamic, kinematic, collider}) {
        // Applied at each object's own position, which is its centre here, so the push adds no
        // spin.
        world.applyImpulse(id, {2, 0, 0}, world.transform(id).position);
    }
    world.step();
    EXPECT_NEAR(world.linearVelocity(dynamic).x, 2.0f, kTolerance);  // 2 kg·m/s on 1 kg
    // At 2 units/s a step must last over 0.015 s to pass this bound; it shows that the new
    // velocity already moves the body within the same step.
    EXPECT_GT(world.transform(dynamic).position.x, 0.03f);
    EXPECT_EQ(world.transform(kinematic).position, glm::vec3(0, 0, 5));
    EXPECT_EQ(world.linearVelocity(kinematic), glm::vec3(0.0f));
    EXPECT_EQ(world.transform(collider).position, glm::vec3(0, 0, -5));

    // Off the centre of mass, an impulse also spins the body.
    const PhysicsId spun = world.createBody(
        {.shape = Shape::box({1, 1, 1}), .pose = {{0, 10, 0}}, .useGravity = false});
    // The push along z acts 0.5 to the side of the centre, giving an angular momentum of 0.5 about
    // -y.
    world.applyImpulse(spun, {0, 0, 1}, {0.5f, 10, 0});
    for (int i = 0; i < 10; ++i) world.step();
    EXPECT_GT(std::abs(glm::angle(world.transform(spun).rotation)), 0.05f);
}

TEST(PhysicsWorld, KinematicBodyPushesDynamicBodiesAside) {
    PhysicsWorld world;
    addFloor(world);
    const PhysicsId pusher = world.createBody(
        {.shape = Shape::box({1, 1, 1}), .pose = {{0, 0.5f, 0}}, .isKinematic = true});
    const PhysicsId crate =
        world.createBody({.shape = Shape::box({1, 1, 1}), .pose = {{2, 0.5f, 0}}});
    for (int i = 0; i < 100; ++i) {
        // Small moves, each followed by a step, let the pusher meet the crate instead of jumping
        // past it. The faces touch once the pusher reaches x 1, at about the 34th step.
        world.setTransform(pusher, {{0.03f * static_cast<float>(i), 0.5f, 0}});
        world.step();
    }
    // The pusher ends at x 2.97 with its front at 3.47, so a crate pushed ahead of it has its
    // centre near 3.97. One that was never touched would still be at 2.
    EXPECT_GT(world.transform(crate).position.x, 3.5f);
}

TEST(PhysicsWorld, TriggerEventsForBodiesAndMovedVolumes) {
    PhysicsWorld world;
    // The two spheres hover 0.2 apart and never touch, so every event in this test comes from the
    // volume. Both fit inside it when it is centred at x 0.
    const PhysicsId resting = world.createBody(
        {.shape = Shape::sphere(0.2f), .pose = {{-0.3f, 0.5f, 0}}, .useGravity = false});
    const PhysicsId resting2 = world.createBody(
        {.shape = Shape::sphere(0.2f), .pose = {{0.3f, 0.5f, 0}}, .useGravity = false});
    const PhysicsId volume = world.createCollider(
        {.shape = Shape::box({1, 1, 1}), .pose = {{10, 0.5f, 0}}, .isTrigger = true});
    world.step();
    EXPECT_TRUE(world.events().empty());

    // A volume moved onto two bodies reports both in one step, in id order.
    world.setTransform(volume, {{0, 0.5f, 0}});
    world.step();
    ASSERT_EQ(world.events().size(), 2u);
    // `b` is the visiting body; the one created first has the lower id and comes first.
    EXPECT_EQ(world.events()[0].b, resting);
    EXPECT_EQ(world.events()[1].b, resting2);
    for (int i = 0; i < 200; ++i) {  // long enough for the bodies to fall asleep
        world.step();
        // A lasting overlap must stay silent, also through the change to sleep.
        ASSERT_TRUE(world.events().empty()) << "step " << i;
    }

    world.setTransform(volume, {{10, 0.5f, 0}});
    world.step();
    EXPECT_THAT(eventTypes(world),
                ElementsAre(ContactEventType::TriggerExit, ContactEventType::TriggerExit));

    // The bodies are asleep by now; a volume moved back onto them still sees them.
    world.setTransform(volume, {{0, 0.5f, 0}});
    world.step();
    EXPECT_THAT(eventTypes(world),
                ElementsAre(ContactEventType::TriggerEnter, ContactEventType::TriggerEnter));

    // A destroyed body leaves no exit behind.
    world.destroy(resting);
    world.destroy(resting2);
    world.step();
    EXPECT_TRUE(world.events().empty());
}

TEST(PhysicsWorld, CollisionEnterOncePerContact) {
    PhysicsWorld world;
    addFloor(world);
    const PhysicsId cube = world.createBody({.shape = Shape::box({1, 1, 1}), .pose = {{0, 3, 0}}});
    int enters = 0;
    int exits = 0;
    // Counts over the whole fall and rest, so a bounce or a contact that flickers while the cube
    // settles would show up as extra events.
    for (int i = 0; i < 200; ++i) {
        world.step();
        for (const ContactEvent& event : world.events()) {
            if (event.type == ContactEventType::CollisionEnter) ++enters;
            if (event.type == ContactEventType::CollisionExit) ++exits;
        }
    }
    EXPECT_EQ(enters, 1);
    EXPECT_EQ(exits, 0);

    // Lifts the cube 4.5 clear of the floor, too far to fall back within one step, so that step
    // reports the exit alone.
    world.setTransform(cube, {{0, 5, 0}});
    world.step();
    EXPECT_THAT(eventTypes(world), ElementsAre(ContactEventType::CollisionExit));
}

TEST(PhysicsWorld, MeshColliderBlocksAndDropsBadTriangles) {
    std::vector<std::string> warnings;
    // The sink refers to the local `warnings`, so it must be replaced before the test returns.
    setLogSink([&](LogLevel, std::string_view line) { warnings.emplace_back(line); });

    PhysicsWorld world;
    // A 10 x 10 floor of two triangles at y = 1, plus one triangle with an index out of range.
    MeshColliderDef def;
    def.vertices = {{-5, 1, -5}, {5, 1, -5}, {5, 1, 5}, {-5, 1, 5}};
    // The first two triangles are wound to face up, towards the ray and the character. Index 9 is
    // past the four vertices, so the third is dropped while the rest of the mesh stays usable.
    def.indices = {0, 2, 1, 0, 3, 2, 0, 1, 9};
    const PhysicsId mesh = world.createMeshCollider(def);
    ASSERT_TRUE(world.isValid(mesh));
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_THAT(warnings[0], HasSubstr("dropped 1 bad triangle"));

    const auto hit = world.rayCast({1, 5, 1}, {0, -1, 0}, 10.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, mesh);
    EXPECT_NEAR(hit->point.y, 1.0f, kTolerance);

    CharacterBody body(world, {.position = {0, 3, 0}});
    // Asks for 10 units of descent where only about 1 is free, so the later moves press against
    // the mesh. The world is never stepped: the character moves by its own calls.
    for (int i = 0; i < 100; ++i) body.move({0, -0.1f, 0});
    EXPECT_TRUE(body.isGrounded());
    // The mesh's height 1, plus 1 from the capsule's bottom to its centre, plus the skin gap kept
    // above the surface.
    EXPECT_NEAR(body.position().y, 1.0f + 1.0f + body.skinWidth(), 0.01f);

    // Two indices make no whole triangle, so nothing is created: the id is null, and two more
    // warnings bring the count to 3.
    EXPECT_TRUE(world.createMeshCollider({.vertices = {{0, 0, 0}}, .indices = {0, 0}}).isNull());
    EXPECT_EQ(warnings.size(), 3u);
    // Clears the sink while `warnings` still exists; a later log line would otherwise write to a
    // dead vector.
    setLogSink({});
}

TEST(PhysicsWorld, BadSizesAndPosesStaySafe) {
    std::vector<std::string> warnings;
    setLogSink([&](LogLevel, std::string_view line) { warnings.emplace_back(line); });
    PhysicsWorld world;
    const float nan = std::nanf("");
    const PhysicsId flat = world.createCollider({.shape = Shape::box({4, 0, 4})});
    const PhysicsId odd =
        world.createCollider({.shape = Shape::box({nan, -1, 1}), .pose = {{nan, 0, 0}}});
    EXPECT_TRUE(world.isValid(flat));
    EXPECT_TRUE(world.isValid(odd));
    // The NaN position was replaced by zero, and the collider was still created.
    EXPECT_EQ(world.transform(odd).position, glm::vec3(0.0f));
    world.setTransform(flat, {{0, nan, 0}});
    EXPECT_EQ(world.transform(flat).position, glm::vec3(0.0f));
    // Neither a NaN nor a negative time step may upset the world; the ray below still finds its
    // box afterwards.
    world.step(nan);
    world.step(-1.0f);
    // Five calls above carry odd values but only two warnings appear, so some of them are
    // corrected or ignored quietly.
    EXPECT_EQ(warnings.size(), 2u);
    // A zero-thickness box still stops a ray.
    EXPECT_TRUE(world.rayCast({1, 1, 1}, {0, -1, 0}, 2.0f));
    setLogSink({});
}

TEST(CameraRay, PassesThroughTheScreenPoint) {
    const glm::vec2 screen(1920, 1080);
    const float aspect = screen.x / screen.y;
    // Half the height of the view one unit ahead of the camera, about 0.577. Times the aspect of
    // 1.778 it gives the half-width, about 1.026.
    const float halfHeight = std::tan(glm::radians(30.0f));  // 60 degree vertical fov

    struct Case {
        glm::vec2 point;
        glm::vec3 localDirection;  // unnormalised, camera looking along +z
    };
    const Case cases[] = {
        {{960, 540}, {0, 0, 1}},
        {{1920, 540}, {halfHeight * aspect, 0, 1}},
        {{960, 1080}, {0, halfHeight, 1}},  // y grows upwards from the bottom edge
        {{0, 0}, {-halfHeight * aspect, -halfHeight, 1}},
    };
    for (const Case& c : cases) {
        // glm's quaternion constructor takes w first, so this is the identity: the camera looks
        // along +z with +x to the right.
        const Ray ray = cameraRay({1, 2, 3}, glm::quat(1, 0, 0, 0), 60.0f, aspect, c.point, screen);
        // The ray's direction has unit length, so the expected one is normalised before comparing.
        const glm::vec3 expected = glm::normalize(c.localDirection);
        EXPECT_EQ(ray.origin, glm::vec3(1, 2, 3));
        EXPECT_NEAR(ray.direction.x, expected.x, kTolerance) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(ray.direction.y, expected.y, kTolerance) << c.point.x << "," << c.point.y;
        EXPECT_NEAR(ray.direction.z, expected.z, kTolerance) << c.point.x << "," << c.point.y;
    }

    // A camera turned right by 90 degrees looks along +x.
    const Ray turned = cameraRay({0, 0, 0}, glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)),
                                 60.0f, aspect, {960, 540}, screen);
    // The middle of the screen is the view axis itself, so only the camera's rotation decides this
    // direction.
    EXPECT_NEAR(turned.direction.x, 1.0f, kTolerance);

    // Through the world: the tap on the middle of the screen hits the box ahead.
    PhysicsWorld world;
    // Gives no shape and relies on the definition's default, placed straight ahead on the view
    // axis.
    const PhysicsId box = world.createCollider({.pose = {{0, 0, 10}}});
    const Ray ray = cameraRay({0, 0, 0}, glm::quat(1, 0, 0, 0), 60.0f, aspect, {960, 540}, screen);
    const auto hit = world.rayCast(ray.origin, ray.direction, 100.0f);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->id, box);
}

}  // namespace
}  // namespace castelli::physics
