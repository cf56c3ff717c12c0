/*
 * Checks what is worked out from a scene before it is drawn. The scene and the view frustum of its
 * camera go to buildBatches, which drops unseen meshes and groups the rest into runs of instances,
 * and to selectLights, which picks the lights for the frame. assignLights comes last, since it
 * takes the chosen lights and writes slots into the instances of the finished batch list. Camera
 * angles and light flicker are tested on their own.
 */
#include "frontend/RenderBatches.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "frontend/DemoScene.h"
#include "platform/Transform.h"

namespace castelli {
namespace {

// The quaternion is given w first, so this is no rotation, and with unit scale the matrix only
// moves the mesh. Alpha matters to the batches: at 0.5 an instance is blended, at 0 it is culled.
MeshInstance at(Primitive mesh, Material material, glm::vec3 position, float alpha = 1.0f) {
    return {mesh, material, modelMatrix(position, glm::quat(1, 0, 0, 0), glm::vec3(1.0f)),
            Colour(1.0f, 1.0f, 1.0f, alpha)};
}

Frustum frustumOf(const RenderScene& scene) {
    return Frustum::fromMatrix(projectionMatrix(scene.camera, 16.0f / 9.0f) *
                               viewMatrix(scene.camera));
}

PointLight lightAt(glm::vec3 p) {
    PointLight l;
    l.position = p;
    l.range = 4.0f;
    return l;
}

}  // namespace

TEST(Camera, EulerAnglesFollowTheEngine) {
    // Yaw turns forward (+z) towards +x; positive pitch looks down.
    const glm::vec3 forward{0, 0, 1};
    const glm::vec3 yawed = quatFromEuler({0, 90, 0}) * forward;
    EXPECT_NEAR(yawed.x, 1.0f, 1e-5f);
    EXPECT_NEAR(yawed.z, 0.0f, 1e-5f);
    const glm::vec3 pitched = quatFromEuler({30, 0, 0}) * forward;
    // The sine of 30 degrees is 0.5, so forward drops to y = -0.5; the bound leaves room for
    // rounding.
    EXPECT_LT(pitched.y, -0.49f);
    // Roll does not move the forward direction.
    const glm::vec3 rolled = quatFromEuler({0, 0, 45}) * forward;
    EXPECT_NEAR(glm::length(rolled - forward), 0.0f, 1e-5f);
}

TEST(Camera, PointsInFrontAreInsideTheViewAndPointsBehindAreNot) {
    CameraView camera;
    camera.position = {1, 2, 3};
    camera.rotation = quatFromEuler({0, 90, 0});  // looking along +x
    const Frustum f = Frustum::fromMatrix(projectionMatrix(camera, 1.5f) * viewMatrix(camera));
    // The camera stands at x = 1, so the first two spheres are 5 ahead and 5 behind. The third has
    // its centre 1.5 behind but a radius of 2, so it reaches 0.5 in front and must be kept.
    EXPECT_TRUE(f.intersectsSphere({6, 2, 3}, 0.1f));
    EXPECT_FALSE(f.intersectsSphere({-4, 2, 3}, 0.1f));
    EXPECT_TRUE(f.intersectsSphere({-0.5f, 2, 3}, 2.0f));    // reaching past the camera
    EXPECT_FALSE(f.intersectsSphere({6, 2, 3 + 50}, 0.5f));  // far off to the side
}

TEST(Batches, GroupByMeshAndMaterialWithSolidsFirst) {
    RenderScene scene;
    scene.environment.fogDensity = 0.0f;
    const glm::vec3 ahead{0, 0, 10};
    // Six instances make four batches: three brick cubes, one stone plane, one solid stone cube
    // and one half-transparent stone cube, which may not join the solid one although mesh and
    // material are the same.
    scene.meshes = {at(Primitive::Cube, Material::Brick, ahead),
                    at(Primitive::Cube, Material::Stone, ahead, 0.5f),
                    at(Primitive::Plane, Material::Stone, ahead),
                    at(Primitive::Cube, Material::Brick, ahead),
                    at(Primitive::Cube, Material::Stone, ahead),
                    at(Primitive::Cube, Material::Brick, ahead)};
    BatchList out;
    buildBatches(scene, frustumOf(scene), out);
    ASSERT_EQ(out.batches.size(), 4u);
    EXPECT_EQ(out.instances.size(), 6u);
    int brick = 0;
    bool seenBlended = false;
    // Where the following batch has to start: a batch names its instances by first and count, so
    // the runs may neither overlap nor leave a gap.
    std::uint32_t next = 0;
    for (const DrawBatch& b : out.batches) {
        EXPECT_EQ(b.first, next);  // contiguous runs
        next += b.count;
        if (seenBlended) {
            EXPECT_TRUE(b.blended) << "a solid batch after a blended one";
        }
        seenBlended = seenBlended || b.blended;
        if (b.mesh == Primitive::Cube && b.material == Material::Brick) brick = int(b.count);
    }
    EXPECT_EQ(brick, 3);
    EXPECT_TRUE(out.batches.back().blended);
}

TEST(Batches, CullWhatTheCameraCannotSee) {
    RenderScene scene;
    scene.environment.fogDensity = 0.1f;  // nothing survives past about 25 units
    scene.meshes = {at(Primitive::Cube, Material::Stone, {0, 0, 5}),         // in view
                    at(Primitive::Cube, Material::Stone, {0, 0, -5}),        // behind
                    at(Primitive::Cube, Material::Stone, {0, 0, 60}),        // lost in the fog
                    at(Primitive::Cube, Material::Stone, {0, 0, 5}, 0.0f)};  // invisible
    BatchList out;
    buildBatches(scene, frustumOf(scene), out);
    EXPECT_EQ(out.instances.size(), 1u);
    EXPECT_EQ(out.culled, 3);
}

TEST(Batches, AWholeDungeonTakesAFewDraws) {
    for (bool overview : {false, true}) {
        const RenderScene dungeon = makeDungeonScene(14, 14, 1, overview);
        BatchList out;
        buildBatches(dungeon, frustumOf(dungeon), out);
        // The bound is on batches, not instances: seen from above, more than 1000 instances still
        // have to fit in 12 draws.
        EXPECT_LE(out.batches.size(), 12u) << (overview ? "from above" : "inside");
        if (overview) {
            EXPECT_GT(out.instances.size(), 1000u);
        }
    }
}

TEST(Lights, TheNearestInViewAreChosenAndTheLastFadeOut) {
    RenderScene scene;
    scene.environment.fogDensity = 0.0f;
    for (int i = 0; i < 30; ++i) scene.lights.push_back(lightAt({0, 0, 2.0f + float(i)}));
    scene.lights.push_back(lightAt({0, 0, -50}));  // far behind: out of the view
    // At z 1 this light would come before the others and put index 31 at the front, so it must be
    // skipped for its zero intensity.
    PointLight dark = lightAt({0, 0, 1});
    dark.intensity = 0.0f;
    scene.lights.push_back(dark);
    std::vector<ChosenLight> chosen;
    selectLights(scene, frustumOf(scene), 16, chosen);
    ASSERT_EQ(chosen.size(), 16u);
    // Light i stands at z 2 + i, so nearest first means index order; the sixteenth is at 17 and
    // the first one left out at 18.
    for (int i = 0; i < 16; ++i) EXPECT_EQ(chosen[std::size_t(i)].index, i);
    EXPECT_FLOAT_EQ(chosen.front().weight, 1.0f);
    EXPECT_LT(chosen.back().weight, 0.5f);  // nearly as far as the first one left out
    for (std::size_t i = 1; i < chosen.size(); ++i)
        EXPECT_LE(chosen[i].weight, chosen[i - 1].weight);
}

TEST(Lights, FewLightsAreAllChosenAtFullWeight) {
    RenderScene scene;
    scene.lights = {lightAt({0, 0, 3}), lightAt({1, 0, 6})};
    std::vector<ChosenLight> chosen;
    selectLights(scene, frustumOf(scene), 16, chosen);
    ASSERT_EQ(chosen.size(), 2u);
    for (const ChosenLight& c : chosen) EXPECT_FLOAT_EQ(c.weight, 1.0f);
    selectLights(scene, frustumOf(scene), 0, chosen);
    EXPECT_TRUE(chosen.empty());
}

TEST(Lights, EachInstanceGetsTheLightsThatReachItStrongestFirst) {
    RenderScene scene;
    scene.environment.fogDensity = 0.0f;
    // A cube at z 10; lights of range 4 at 2.2 (reaches), 3.0, 6.0 (too far), and a strong one
    // at 3.5, then a line of lights along a second cube at z 30.
    scene.meshes = {at(Primitive::Cube, Material::Brick, {0, 0, 10}),
                    at(Primitive::Cube, Material::Brick, {0, 0, 30})};
    scene.lights = {lightAt({0, 0, 12.2f}), lightAt({3, 0, 10}), lightAt({0, 0, 16}),
                    lightAt({0, 0, 6.5f})};
    scene.lights[3].intensity = 8.0f;
    // These ten are at most 1.42 from the centre of the second cube, inside their range of 4, and
    // 19 or more from the first, so only the second cube has more lights than slots.
    for (int i = 0; i < 10; ++i) scene.lights.push_back(lightAt({0, 1, 29.0f + 0.2f * float(i)}));
    BatchList out;
    buildBatches(scene, frustumOf(scene), out);
    std::vector<ChosenLight> chosen;
    selectLights(scene, frustumOf(scene), 16, chosen);
    ASSERT_EQ(out.instances.size(), 2u);
    const auto lightsOf = [&](std::size_t instance) {
        std::vector<int> indices;
        // Slots count into chosen, not into the scene, so each goes through chosen to get the
        // scene index; kNoLight marks an empty slot.
        for (std::uint8_t slot : out.instances[instance].lights)
            if (slot != kNoLight) indices.push_back(chosen[slot].index);
        return indices;
    };

    assignLights(scene, chosen, kLightsPerInstance, out);
    EXPECT_EQ(lightsOf(0), (std::vector<int>{3, 0, 1}));  // the strong one first; 2 is too far
    EXPECT_EQ(lightsOf(1).size(), std::size_t(kLightsPerInstance));  // ten reach: eight kept
    // Assigning again to the same list has to overwrite the old slots: with 2 allowed the weakest
    // of the three goes, with 0 none stay.
    assignLights(scene, chosen, 2, out);
    EXPECT_EQ(lightsOf(0), (std::vector<int>{3, 0}));
    assignLights(scene, chosen, 0, out);
    EXPECT_TRUE(lightsOf(0).empty());
}

TEST(Lights, FlickerStaysAroundOne) {
    EXPECT_FLOAT_EQ(flickerFactor(12.3f, 0.0f, 4.0f), 1.0f);
    double sum = 0.0;
    float lo = 2.0f, hi = 0.0f;
    constexpr int kSamples = 6000;
    for (int i = 0; i < kSamples; ++i) {
        const float f = flickerFactor(float(i) * 0.01f, 0.2f, 1.7f);
        sum += f;
        lo = std::min(lo, f);
        hi = std::max(hi, f);
    }
    EXPECT_NEAR(sum / kSamples, 1.0, 0.02);
    EXPECT_GE(lo, 0.8f);
    EXPECT_LE(hi, 1.2f);
    EXPECT_GT(hi - lo, 0.15f);  // it does flicker
    // At the same moment the third argument alone changes the value, so lights given different
    // ones do not flicker in step.
    EXPECT_NE(flickerFactor(1.0f, 0.2f, 0.0f), flickerFactor(1.0f, 0.2f, 2.0f));
}

}  // namespace castelli
