// The CPU half of drawing a frame: culling, grouping by mesh and material, picking lights.
//
// Kept apart from the GL code so it can be tested and measured without a context.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include <glm/mat4x4.hpp>
#include <glm/vec3.hpp>
#include <glm/vec4.hpp>

#include "frontend/RenderScene.h"

namespace castelli {

/// The six planes of a view volume, normals pointing inwards.
struct Frustum {
    std::array<glm::vec4, 6> planes{};

    /// The planes of a view-projection matrix (GL clip space).
    static Frustum fromMatrix(const glm::mat4& viewProjection);
    /// Whether a sphere is at least partly inside.
    bool intersectsSphere(glm::vec3 centre, float radius) const;
};

/// The view matrix of a camera (world to camera, looking along +z).
glm::mat4 viewMatrix(const CameraView& camera);
/// The projection matrix of a camera for a drawable of the given aspect (width / height).
glm::mat4 projectionMatrix(const CameraView& camera, float aspect);

/// Lights one instance is lit by, at the most.
inline constexpr int kLightsPerInstance = 8;
/// The end of an instance's light list.
inline constexpr std::uint8_t kNoLight = 255;

/// What one instance hands the GPU.
struct InstanceData {
    glm::mat4 model;
    glm::vec4 colour;  ///< linear RGB, alpha
    /// Indices into the frame's chosen lights, strongest first, kNoLight after the last.
    std::array<std::uint8_t, kLightsPerInstance> lights;
};

/// One instanced draw: `count` instances from `first` of the same mesh and material.
struct DrawBatch {
    Primitive mesh;
    Material material;
    bool blended;  ///< translucent: drawn after the solid ones, with blending
    std::uint32_t first;
    std::uint32_t count;
};

/// The instances of a frame, grouped into draws: solid batches first, then blended ones.
struct BatchList {
    std::vector<InstanceData> instances;
    std::vector<glm::vec4> bounds;  ///< each instance's bounding sphere: centre, radius
    std::vector<DrawBatch> batches;
    int culled = 0;  ///< instances left out (outside the view or lost in the fog)
};

/// Distance beyond which the fog leaves nothing visible (infinite without fog).
float fogVisibleDistance(const Environment& environment);

/// Culls the scene's meshes against the view and the fog and groups the rest.
/// `out` is reused between frames to avoid allocations.
void buildBatches(const RenderScene& scene, const Frustum& frustum, BatchList& out);

/// A light chosen for the frame, with the weight that fades it in and out of the choice.
struct ChosenLight {
    int index;     ///< into RenderScene::lights
    float weight;  ///< 0 to 1
};

/// The at most `maxCount` lights that matter most: those whose reach touches the view,
/// nearest the camera first. The last few fade out as they near the distance of the first
/// light left out, so a light never pops when it enters or leaves the choice.
void selectLights(const RenderScene& scene, const Frustum& frustum, int maxCount,
                  std::vector<ChosenLight>& out);

/// Gives each instance of `batches` the at most `perInstance` lights of `chosen` whose reach
/// touches its bounding sphere, the strongest at it first, so a pixel adds up only the few
/// lights that can reach it instead of every light of the frame.
void assignLights(const RenderScene& scene, const std::vector<ChosenLight>& chosen, int perInstance,
                  BatchList& batches);

/// The brightness factor of a flickering flame at `time` seconds: about 1 on average,
/// within [1 - amount, 1 + amount]; `phase` keeps neighbouring flames out of step.
float flickerFactor(float time, float amount, float phase);

}  // namespace castelli
