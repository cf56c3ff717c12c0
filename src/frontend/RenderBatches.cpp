/*
 * Turns a RenderScene into lists the GPU can draw: the camera becomes matrices and six planes, and
 * the meshes that pass those planes and the fog limit become runs sharing one mesh and material.
 * Lights follow in two steps, first a choice for the frame and then a short list per instance. The
 * calls build on each other: assignLights writes into the instances buildBatches made, reads their
 * bounding spheres, and stores positions in the list selectLights filled. The working arrays are
 * kept between frames, so each function empties what it reuses.
 */
#include "frontend/RenderBatches.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <glm/gtc/matrix_transform.hpp>

namespace castelli {
namespace {

// The display curve taken as a plain power of 2.2: 0.5 becomes about 0.218. Components must not be
// negative, since std::pow would give NaN.
glm::vec3 toLinear(glm::vec3 c) {
    return {std::pow(c.x, 2.2f), std::pow(c.y, 2.2f), std::pow(c.z, 2.2f)};
}

// The lengths of the first three columns are the scales along the local axes, so the result is the
// half diagonal of the scaled box whatever the rotation. Half extents of 0.5 at scale 2 give
// sqrt(3), about 1.73.
float boundingRadius(const MeshInstance& m) {
    const glm::vec3 he = primitiveHalfExtents(m.mesh);
    const float x = glm::length(glm::vec3(m.model[0])) * he.x;
    const float y = glm::length(glm::vec3(m.model[1])) * he.y;
    const float z = glm::length(glm::vec3(m.model[2])) * he.z;
    return std::sqrt(x * x + y * y + z * z);
}

}  // namespace

// Scaling the columns of the rotation equals multiplying by a scale matrix on the right, so a
// point is scaled first, then rotated, then moved.
glm::mat4 modelMatrix(glm::vec3 position, glm::quat rotation, glm::vec3 scale) {
    glm::mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = glm::vec4(position, 1.0f);
    return m;
}

// A point is in view when -w <= x, y, z <= w in clip space, and each of these six inequalities is
// a sum or difference of matrix rows. GLM stores columns, hence the gathering of m[column][row].
Frustum Frustum::fromMatrix(const glm::mat4& m) {
    Frustum f;
    const glm::vec4 row0{m[0][0], m[1][0], m[2][0], m[3][0]};
    const glm::vec4 row1{m[0][1], m[1][1], m[2][1], m[3][1]};
    const glm::vec4 row2{m[0][2], m[1][2], m[2][2], m[3][2]};
    const glm::vec4 row3{m[0][3], m[1][3], m[2][3], m[3][3]};
    f.planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    // With unit normals the plane equation gives a distance in world units, which intersectsSphere
    // compares with a radius.
    for (glm::vec4& p : f.planes) p /= glm::length(glm::vec3(p));
    return f;
}

// One plane with the whole sphere behind it is enough to reject. A sphere just outside a corner of
// the volume can still pass, which costs a draw but loses nothing visible.
bool Frustum::intersectsSphere(glm::vec3 centre, float radius) const {
    for (const glm::vec4& p : planes)
        if (glm::dot(glm::vec3(p), centre) + p.w < -radius) return false;
    return true;
}

glm::mat4 viewMatrix(const CameraView& camera) {
    const glm::mat4 world = modelMatrix(camera.position, camera.rotation, glm::vec3(1.0f));
    return glm::inverse(world);
}

// The clamps keep the divisions inside the projection finite: near is at least 0.001, far at least
// twice near, and the angle stays between 1 and 170 degrees. Depth runs from -1 to 1, as
// fromMatrix expects.
glm::mat4 projectionMatrix(const CameraView& camera, float aspect) {
    const float nearPlane = std::max(camera.near, 1e-3f);
    const float farPlane = std::max(camera.far, nearPlane * 2.0f);
    const float fov = std::clamp(camera.fovY, 1.0f, 170.0f);
    return glm::perspectiveLH_NO(glm::radians(fov), std::max(aspect, 1e-3f), nearPlane, farPlane);
}

float fogVisibleDistance(const Environment& environment) {
    // exp(-(d * density)^2) falls below 1/400 at d * density = 2.45.
    if (environment.fogDensity <= 0.0f) return std::numeric_limits<float>::infinity();
    // The default density of 0.07 gives 35 world units.
    return 2.45f / environment.fogDensity;
}

// Works in two passes: the first keeps a small record per visible mesh, the second copies the
// instances in sorted order, so the large matrices are not moved by the sort.
void buildBatches(const RenderScene& scene, const Frustum& frustum, BatchList& out) {
    out.instances.clear();
    out.bounds.clear();
    out.batches.clear();
    out.culled = 0;

    const float visible = fogVisibleDistance(scene.environment);
    const glm::vec3 eye = scene.camera.position;

    // Sort the indices of the kept meshes by (blended, mesh, material), then cut runs.
    struct Kept {
        std::uint32_t key;
        std::uint32_t index;
        float radius;
    };
    static thread_local std::vector<Kept> kept;
    kept.clear();
    for (std::size_t i = 0; i < scene.meshes.size(); ++i) {
        const MeshInstance& m = scene.meshes[i];
        const glm::vec3 centre{m.model[3]};
        const float radius = boundingRadius(m);
        // The radius is taken off the distance so that a large mesh stays while its near side can
        // still show through the fog.
        if (m.colour.w <= 0.0f || !frustum.intersectsSphere(centre, radius) ||
            glm::length(centre - eye) - radius > visible) {
            ++out.culled;
            continue;
        }
        const bool blended = m.colour.w < 1.0f;
        // Mesh and material take eight bits each, so their values must stay below 256. Blended
        // mesh 2 with material 3 gives 65536 + 512 + 3 = 66051, above any solid key.
        const std::uint32_t key =
            (blended ? 1u << 16 : 0u) | (std::uint32_t(m.mesh) << 8) | std::uint32_t(m.material);
        kept.push_back({key, std::uint32_t(i), radius});
    }
    // Being stable, the sort leaves meshes of equal key in scene order.
    std::stable_sort(kept.begin(), kept.end(),
                     [](const Kept& a, const Kept& b) { return a.key < b.key; });

    out.instances.reserve(kept.size());
    out.bounds.reserve(kept.size());
    for (std::size_t i = 0; i < kept.size(); ++i) {
        const MeshInstance& m = scene.meshes[kept[i].index];
        if (i == 0 || kept[i].key != kept[i - 1].key)
            out.batches.push_back({m.mesh, m.material, (kept[i].key >> 16) != 0,
                                   std::uint32_t(out.instances.size()), 0});
        InstanceData instance{m.model, glm::vec4(toLinear(glm::vec3(m.colour)), m.colour.w), {}};
        // An empty list until assignLights fills it, so an instance without that step is lit by
        // the ambient light alone.
        instance.lights.fill(kNoLight);
        out.instances.push_back(instance);
        out.bounds.emplace_back(glm::vec3(m.model[3]), kept[i].radius);
        ++out.batches.back().count;
    }
}

void selectLights(const RenderScene& scene, const Frustum& frustum, int maxCount,
                  std::vector<ChosenLight>& out) {
    out.clear();
    struct Candidate {
        float distance;
        int index;
    };
    static thread_local std::vector<Candidate> candidates;
    candidates.clear();
    const glm::vec3 eye = scene.camera.position;
    const float visible = fogVisibleDistance(scene.environment);
    for (std::size_t i = 0; i < scene.lights.size(); ++i) {
        const PointLight& l = scene.lights[i];
        if (l.intensity <= 0.0f || l.range <= 0.0f) continue;
        const float d = glm::length(l.position - eye);
        // A light outside the view still counts if its range reaches in, because it can light
        // surfaces that are seen.
        if (d - l.range > visible || !frustum.intersectsSphere(l.position, l.range)) continue;
        candidates.push_back({d, int(i)});
    }
    const std::size_t n =
        std::min<std::size_t>(candidates.size(), std::size_t(std::max(maxCount, 0)));
    if (n == 0) return;
    // Only the first n need an order. The index settles equal distances, so the choice does not
    // depend on how the sort moves things.
    std::partial_sort(candidates.begin(), candidates.begin() + std::ptrdiff_t(n), candidates.end(),
                      [](const Candidate& a, const Candidate& b) {
                          return a.distance < b.distance ||
                                 (a.distance == b.distance && a.index < b.index);
                      });
    // The elements after the first n are in no particular order, so the nearest light left out has
    // to be searched for. With none left out the cutoff stays infinite and nothing fades.
    float cutoff = std::numeric_limits<float>::infinity();
    if (candidates.size() > n) {
        cutoff = candidates[n].distance;
        for (std::size_t i = n + 1; i < candidates.size(); ++i)
            cutoff = std::min(cutoff, candidates[i].distance);
    }
    for (std::size_t i = 0; i < n; ++i) {
        float weight = 1.0f;
        if (std::isfinite(cutoff)) {
            // The fade covers the last fifth of the distance: with a cutoff of 10 it starts at 8,
            // and a light at 9 has t = 0.5 and weight 0.5. The small addend avoids dividing by
            // zero when the cutoff is 0.
            const float start = cutoff * 0.8f;
            const float t =
                std::clamp((candidates[i].distance - start) / (cutoff - start + 1e-6f), 0.0f, 1.0f);
            weight = 1.0f - t * t * (3.0f - 2.0f * t);
        }
        out.push_back({candidates[i].index, weight});
    }
}

void assignLights(const RenderScene& scene, const std::vector<ChosenLight>& chosen, int perInstance,
                  BatchList& batches) {
    const int most = std::clamp(perInstance, 0, kLightsPerInstance);
    struct Reach {
        float strength;
        std::uint8_t slot;
    };
    std::array<Reach, 256> reaching{};
    for (std::size_t i = 0; i < batches.instances.size(); ++i) {
        const glm::vec4 sphere = batches.bounds[i];
        std::size_t n = 0;
        // Slots are stored in a byte and 255 marks the end, so at most 255 lights are looked at,
        // which also fits the 256 places of the array.
        for (std::size_t c = 0; c < chosen.size() && c < kNoLight; ++c) {
            const PointLight& l = scene.lights[std::size_t(chosen[c].index)];
            // From the light to the nearest point of the sphere: 0 inside it.
            const float gap =
                std::max(glm::length(l.position - glm::vec3(sphere)) - sphere.w, 0.0f);
            if (gap >= l.range) continue;
            const float x = gap / l.range;
            const float window = 1.0f - x * x * x * x;
            // The same falloff as in the mesh shader, taken at the sphere's nearest point.
            // Intensity 1, range 6 and gap 3 give a window of 0.9375 and a strength of about
            // 0.088.
            reaching[n++] = {l.intensity * chosen[c].weight * window * window / (1.0f + gap * gap),
                             std::uint8_t(c)};
        }
        // The strongest first; between equals the one nearer the camera (chosen first).
        const std::size_t kept = std::min(n, std::size_t(most));
        std::partial_sort(reaching.begin(), reaching.begin() + std::ptrdiff_t(kept),
                          reaching.begin() + std::ptrdiff_t(n), [](const Reach& a, const Reach& b) {
                              return a.strength > b.strength ||
                                     (a.strength == b.strength && a.slot < b.slot);
                          });
        std::array<std::uint8_t, kLightsPerInstance>& list = batches.instances[i].lights;
        list.fill(kNoLight);
        for (std::size_t k = 0; k < kept; ++k) list[k] = reaching[k].slot;
    }
}

// The four weights add up to 1, so the sum of the sines stays within -1 and 1 and the factor
// within the amount.
float flickerFactor(float time, float amount, float phase) {
    if (amount <= 0.0f) return 1.0f;
    // Three incommensurate waves and a fast shimmer: never periodic to the eye.
    const float w = 0.45f * std::sin(time * 7.3f + phase) +
                    0.30f * std::sin(time * 13.1f + phase * 2.7f) +
                    0.15f * std::sin(time * 23.9f + phase * 5.1f) +
                    0.10f * std::sin(time * 41.0f + phase * 1.3f);
    return 1.0f + amount * w;
}

}  // namespace castelli
