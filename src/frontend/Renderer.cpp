/*
 * Draws a RenderScene with OpenGL in three passes: instanced meshes with the solid batches ahead
 * of the blended ones, then the world texts as one stream of quads, then additive halos. The
 * culling and light lists come from the CPU half, and the results are streamed into buffers
 * refilled each frame. Set-up makes the meshes, buffers and the two small programs, while mesh
 * shader variants and material textures wait until a frame needs them. Shaders and the C++ code
 * are tied by attribute locations, array sizes and the tone curve, so a change on one side needs
 * the same change on the other. Every call that touches GL needs the context current.
 */
#include "frontend/Renderer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <future>
#include <string>
#include <vector>

#include <glm/geometric.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "frontend/Gl.h"
#include "frontend/Painters.h"
#include "frontend/ProceduralTextures.h"
#include "platform/Log.h"

namespace castelli {
namespace {

// The tone curve: a filmic shoulder so candle-lit walls keep their colour instead of
// burning to white, then the display's gamma.
constexpr const char* kToneMapGlsl = R"(
vec3 toneMap(vec3 x, float exposure) {
    x *= exposure;
    vec3 m = (x * (2.51 * x + 0.03)) / (x * (2.43 * x + 0.59) + 0.14);
    return pow(clamp(m, 0.0, 1.0), vec3(1.0 / 2.2));
}
)";

// Locations 3 to 9 advance once per instance and must match the pointers set in drawScene.
// Dividing the normal by the squared scale turns the model matrix's scale into its inverse: at
// scale 2 the column brings a factor of 2, the division by 4 leaves 1/2. The lower bound avoids a
// division by zero for an axis scaled to nothing.
constexpr const char* kMeshVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in vec4 iModel0;
layout(location = 4) in vec4 iModel1;
layout(location = 5) in vec4 iModel2;
layout(location = 6) in vec4 iModel3;
layout(location = 7) in vec4 iColour;
layout(location = 8) in uvec4 iLights0;
layout(location = 9) in uvec4 iLights1;
uniform mat4 uViewProjection;
out vec3 vWorld;
out vec3 vNormal;
out vec2 vUv;
out vec4 vColour;
flat out uvec4 vLights0;
flat out uvec4 vLights1;
void main() {
    mat4 model = mat4(iModel0, iModel1, iModel2, iModel3);
    vec4 world = model * vec4(aPosition, 1.0);
    // The inverse transpose of a rotation times a scale, without an inverse.
    vec3 s2 = vec3(dot(iModel0.xyz, iModel0.xyz), dot(iModel1.xyz, iModel1.xyz),
                   dot(iModel2.xyz, iModel2.xyz));
    vNormal = mat3(model) * (aNormal / max(s2, vec3(1e-8)));
    vWorld = world.xyz;
    vUv = aUv;
    vColour = iColour;
    vLights0 = iLights0;
    vLights1 = iLights1;
    gl_Position = uViewProjection * world;
}
)";

// The version line has to stay first and end in a line break, because meshProgram inserts the
// feature defines right behind it. The light arrays hold 16 entries, the same limit at which the
// body's loop stops, so the end mark 255 never indexes them.
constexpr const char* kMeshFragmentHead = R"(#version 330 core
in vec3 vWorld;
in vec3 vNormal;
in vec2 vUv;
in vec4 vColour;
flat in uvec4 vLights0;
flat in uvec4 vLights1;
out vec4 fragColour;
uniform sampler2D uTexture;
uniform float uTiles;
uniform float uSpecular;
uniform float uShininess;
uniform float uBump;
uniform float uMetallic;
uniform float uEmission;
uniform vec3 uEye;
uniform vec3 uAmbient;
uniform vec3 uFogColour;
uniform float uFogDensity;
uniform float uExposure;
uniform vec4 uLightPosition[16];
uniform vec3 uLightColour[16];
)";

// A material's features are switched at compile time (TEXTURED, WORLD_MAPPED, EMISSIVE,
// RELIEF, defined 0 or 1 before this): a software renderer runs both sides of every branch
// for each pixel, so a branch on a uniform would cost as much as everything it skips.
constexpr const char* kMeshFragmentBody = R"(
float fogFactor(float distance) {
    float f = distance * uFogDensity;
    return exp(-f * f);
}
void main() {
    vec3 N = normalize(vNormal);
    if (!gl_FrontFacing) N = -N;
    vec2 uv = vUv * uTiles;
    vec3 tangent = vec3(1.0, 0.0, 0.0);
    vec3 bitangent = vec3(0.0, -1.0, 0.0);
#if WORLD_MAPPED
    vec3 a = abs(N);
    if (a.y > a.x && a.y > a.z) {
        uv = vWorld.xz; tangent = vec3(1.0, 0.0, 0.0); bitangent = vec3(0.0, 0.0, 1.0);
    } else if (a.x > a.z) {
        uv = vec2(vWorld.z, -vWorld.y); tangent = vec3(0.0, 0.0, 1.0);
    } else {
        uv = vec2(vWorld.x, -vWorld.y);
    }
    uv *= uTiles;
#endif
#if TEXTURED
    vec4 tex = texture(uTexture, uv);
#else
    vec4 tex = vec4(1.0, 1.0, 1.0, 0.5);
#endif
    vec3 albedo = tex.rgb * vColour.rgb;
    float distance = length(uEye - vWorld);
#if EMISSIVE
    vec3 glow = albedo * 1.6;
    fragColour = vec4(toneMap(mix(uFogColour, glow, max(fogFactor(distance), 0.25)), uExposure), vColour.a);
#else
#if RELIEF
    // Relief from the height channel: its slope along the texture's axes tilts the normal.
    float texel = 1.0 / float(textureSize(uTexture, 0).x);
    float h0 = tex.a;
    float hu = texture(uTexture, uv + vec2(texel, 0.0)).a;
    float hv = texture(uTexture, uv + vec2(0.0, texel)).a;
    vec2 slope = vec2(hu - h0, hv - h0) * (uBump * 2.5);
#if !WORLD_MAPPED
    vec3 dpdx = dFdx(vWorld), dpdy = dFdy(vWorld);
    vec2 dudx = dFdx(uv), dudy = dFdy(uv);
    float det = dudx.x * dudy.y - dudx.y * dudy.x;
    if (abs(det) > 1e-12) {
        tangent = normalize((dpdx * dudy.y - dpdy * dudx.y) / det);
        bitangent = normalize((dpdy * dudx.x - dpdx * dudy.x) / det);
    }
#endif
    tangent = normalize(tangent - N * dot(N, tangent));
    bitangent = normalize(bitangent - N * dot(N, bitangent) - tangent * dot(tangent, bitangent));
    N = normalize(N - slope.x * tangent - slope.y * bitangent);
#endif
    vec3 V = normalize(uEye - vWorld);
    // Ambient light: a little more from above than from below.
    vec3 diffuse = uAmbient * (0.7 + 0.3 * N.y);
    vec3 specular = vec3(0.0);
    // The instance's own lights, strongest first; 255 ends the list.
    for (int k = 0; k < 8; ++k) {
        uint i = k < 4 ? vLights0[k] : vLights1[k - 4];
        if (i >= 16u) break;
        vec3 toLight = uLightPosition[i].xyz - vWorld;
        float range = uLightPosition[i].w;
        float d2 = dot(toLight, toLight);
        if (d2 >= range * range) continue;
        float d = sqrt(d2);
        vec3 L = toLight / max(d, 1e-4);
        float x = d / range;
        float window = clamp(1.0 - x * x * x * x, 0.0, 1.0);
        float attenuation = window * window / (1.0 + d * d);
        float ndl = max(dot(N, L), 0.0);
        diffuse += uLightColour[i] * (attenuation * ndl);
        vec3 H = normalize(L + V);
        specular += uLightColour[i] * (attenuation * ndl * pow(max(dot(N, H), 0.0), uShininess));
    }
    vec3 specularColour = mix(vec3(1.0), albedo * 1.6, uMetallic) * uSpecular;
    vec3 colour = albedo * diffuse * (1.0 - 0.6 * uMetallic) + specular * specularColour;
    // Metals keep a faint sheen even far from the lights.
    colour += albedo * uMetallic * uAmbient * 0.8 + albedo * uEmission;
    colour = mix(uFogColour, colour, fogFactor(distance));
    fragColour = vec4(toneMap(colour, uExposure), vColour.a);
#endif
}
)";

// The quad is spanned along the camera's right and up axes, so it faces the camera from any
// direction. Corners run from -1 to 1, which makes the size a radius.
constexpr const char* kHaloVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentreSize;
layout(location = 2) in vec4 iColour;
uniform mat4 uViewProjection;
uniform vec3 uRight;
uniform vec3 uUp;
out vec2 vCorner;
out vec4 vColour;
out vec3 vWorld;
void main() {
    vec3 world = iCentreSize.xyz + (uRight * aCorner.x + uUp * aCorner.y) * iCentreSize.w;
    vCorner = aCorner;
    vColour = iColour;
    vWorld = world;
    gl_Position = uViewProjection * vec4(world, 1.0);
}
)";

// A small bright core plus a wide weak glow: 1.35 at the centre, 0 at the rim, where the corners
// of the quad are discarded. Alpha is 0 because the pass adds colour, and the fog factor stops at
// 0.15 so distant flames remain visible.
constexpr const char* kHaloFragment = R"(#version 330 core
in vec2 vCorner;
in vec4 vColour;
in vec3 vWorld;
out vec4 fragColour;
uniform vec3 uEye;
uniform float uFogDensity;
void main() {
    float r = length(vCorner);
    if (r >= 1.0) discard;
    float core = exp(-r * r * 18.0);
    float glow = pow(1.0 - r, 2.2) * 0.35;
    float f = length(uEye - vWorld) * uFogDensity;
    float fog = max(exp(-f * f), 0.15);
    fragColour = vec4(vColour.rgb * (core + glow) * vColour.a * fog, 0.0);
}
)";

// Positions arrive in world space, already placed by drawScene, so texts with different matrices
// can share one draw call.
constexpr const char* kTextVertex = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aOutline;
layout(location = 4) in vec2 aParams;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColour;
out vec4 vOutline;
out vec2 vParams;
out vec3 vWorld;
void main() {
    vUv = aUv;
    vColour = aColour;
    vOutline = aOutline;
    vParams = aParams;
    vWorld = aPosition;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
}
)";

// The font texture is a distance field whose glyph edge lies at 0.5. The width of the smooth step
// follows the field's change per pixel, keeping edges about equally sharp at different distances.
// The outline reaches down to 0.5 minus its parameter and shows only where the fill does not cover
// it. The result is premultiplied, matching the blend function of the text pass.
constexpr const char* kTextFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
in vec4 vOutline;
in vec2 vParams;
in vec3 vWorld;
out vec4 fragColour;
uniform sampler2D uFont;
uniform vec3 uEye;
uniform float uFogDensity;
uniform vec3 uFogDisplay;
void main() {
    float d = texture(uFont, vUv).r;
    float w = max(fwidth(d) * 0.7, 1e-4);
    float fill = smoothstep(0.5 - w, 0.5 + w, d);
    float edge = 0.5 - vParams.x;
    float outer = smoothstep(edge - w, edge + w, d);
    float aFill = vColour.a * fill;
    float aOutline = vOutline.a * outer * (1.0 - fill);
    float alpha = aFill + aOutline;
    if (alpha <= 0.003) discard;
    vec3 rgb = (vColour.rgb * aFill + vOutline.rgb * aOutline) / alpha;
    float f = length(uEye - vWorld) * uFogDensity;
    float fog = exp(-f * f);
    if (vParams.y > 0.5) fog = max(fog, 0.8);  // a glowing letter shines through the murk
    rgb = mix(uFogDisplay, rgb, fog);
    fragColour = vec4(rgb * alpha, alpha);
}
)";

// Zero names mean that nothing was created, which release relies on to skip them.
struct GpuMesh {
    GLuint vao = 0, vbo = 0, ibo = 0;
    GLsizei indexCount = 0;
};

// The features a variant of the mesh shader is compiled with, as bits.
enum MeshFeature : unsigned { kTextured = 1, kWorldMapped = 2, kEmissive = 4, kRelief = 8 };
// Two to the power of the four feature bits. Another feature bit doubles it, since the bits are
// used directly as the index of a variant.
constexpr unsigned kMeshVariants = 16;

// One compiled variant of the mesh shader and where its uniforms are.
struct MeshProgram {
    GLuint program = 0;
    bool failed = false;  // did not compile: not tried again
    // GL ignores a uniform set at location -1, so drawScene can set the whole group even in a
    // variant whose features leave some of them unused, such as the bump without relief.
    GLint viewProjection = -1, eye = -1, ambient = -1, fogColour = -1, fogDensity = -1,
          exposure = -1, lightPosition = -1, lightColour = -1, tiles = -1, specular = -1,
          shininess = -1, bump = -1, metallic = -1, emission = -1;
    // Starts at -1 while drawn frames count from 1, so a fresh program gets its uniforms at its
    // first use.
    int frame = -1;  // the last frame whose uniforms it was given
};

// The layout is handed to GL through offsetof in init. Colours stay in display space, because the
// text shader applies no tone curve to them.
struct TextVertex {
    glm::vec3 position;
    glm::vec2 uv;
    glm::vec4 colour;
    glm::vec4 outline;
    glm::vec2 params;  // outline reach in field units, glow
};

// The fourth component of centreSize is the radius and that of colour is the flicker, which the
// shader multiplies into the brightness.
struct HaloInstance {
    glm::vec4 centreSize;
    glm::vec4 colour;
};

// Uses the same power of 2.2 as the instance colours in buildBatches, so lights and surfaces are
// multiplied in the same space.
glm::vec3 srgbToLinear(glm::vec3 c) {
    return {std::pow(c.x, 2.2f), std::pow(c.y, 2.2f), std::pow(c.z, 2.2f)};
}

}  // namespace

// The tone curve of the shaders, repeated for colours that bypass the mesh shader. The constants
// must agree, or the background and the fogged texts would differ from fogged walls. At exposure 1
// an input of 1 becomes about 0.80 on the curve and 0.91 after the gamma.
glm::vec3 toneMapped(glm::vec3 x, float exposure) {
    x *= exposure;
    const glm::vec3 m = (x * (2.51f * x + 0.03f)) / (x * (2.43f * x + 0.59f) + 0.14f);
    const glm::vec3 c = glm::clamp(m, 0.0f, 1.0f);
    return {std::pow(c.x, 1.0f / 2.2f), std::pow(c.y, 1.0f / 2.2f), std::pow(c.z, 1.0f / 2.2f)};
}

// Holds the GL objects and the arrays reused between frames. It has no destructor of its own, so
// GL names are given back through release, not by destroying the object.
struct Renderer::Impl {
    // Borrowed from the caller of init and read whenever texts are laid out, so the atlas must
    // outlive the renderer's use.
    const FontAtlas* font = nullptr;
    std::array<MeshProgram, kMeshVariants> meshPrograms{};
    GLuint haloProgram = 0, textProgram = 0;
    std::array<GpuMesh, kPrimitiveCount> meshes{};
    std::array<GLuint, kMaterialCount> textures{};
    std::shared_future<std::vector<MipChain>> pendingTextures;  // uploaded once painted
    bool texturesUploaded = false;
    GLuint fontTexture = 0;
    GLuint instanceBuffer = 0;
    GLuint haloVao = 0, haloCorners = 0, haloBuffer = 0;
    GLuint textVao = 0, textBuffer = 0;
    // Counts drawn frames. A program compares it with its own number to see whether the frame's
    // uniforms are still to be sent.
    int frame = 0;
    // High until setQuality is called after init.
    QualitySettings quality = qualitySettings(Quality::High);

    BatchList batches;
    std::vector<ChosenLight> chosen;
    std::vector<HaloInstance> halos;
    std::vector<TextVertex> textVertices;
    std::vector<std::uint32_t> textIndices;
    GLuint textIndexBuffer = 0;

    bool init(const FontAtlas& fontAtlas);
    /// The variant of the mesh shader with `features`, compiled when first asked for (a start
    /// on the menu compiles none); null if it does not compile.
    MeshProgram* meshProgram(unsigned features);
    /// Uploads the painted textures: at once if `wait`, else only when they are ready.
    void uploadTextures(bool wait);
    void release();
    void uploadMesh(Primitive p);
};

// Records the layout of one primitive in its own vertex array. Attributes 0 to 2 are bound to the
// mesh's buffer here; for 3 to 9 only the enabling and the step are fixed, as their offsets depend
// on the batch.
void Renderer::Impl::uploadMesh(Primitive p) {
    const MeshData data = makePrimitiveMesh(p);
    GpuMesh& m = meshes[std::size_t(p)];
    glGenVertexArrays(1, &m.vao);
    glBindVertexArray(m.vao);
    glGenBuffers(1, &m.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, m.vbo);
    glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(data.vertices.size() * sizeof(MeshVertex)),
                 data.vertices.data(), GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, sizeof(MeshVertex),
                          reinterpret_cast<void*>(offsetof(MeshVertex, uv)));
    glGenBuffers(1, &m.ibo);
    // The index buffer binding is stored in the bound vertex array, so drawing later needs only
    // the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, m.ibo);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, GLsizeiptr(data.indices.size() * sizeof(std::uint32_t)),
                 data.indices.data(), GL_STATIC_DRAW);
    m.indexCount = GLsizei(data.indices.size());
    // The per-instance attributes come from the shared instance buffer, pointed at per draw.
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // A divisor of 1 makes these attributes move on once per instance instead of once per vertex.
    for (GLuint i = 3; i <= 9; ++i) {
        glEnableVertexAttribArray(i);
        glVertexAttribDivisor(i, 1);
    }
    // Unbound so that later buffer and attribute calls do not alter this mesh's layout.
    glBindVertexArray(0);
}

// On false some objects may already exist; Renderer::init then calls release to delete them. The
// mesh shader is not compiled here, so a fault in it shows up at the first draw and not in this
// result.
bool Renderer::Impl::init(const FontAtlas& fontAtlas) {
    font = &fontAtlas;
    haloProgram = gl::makeProgram("halo", kHaloVertex, kHaloFragment);
    textProgram = gl::makeProgram("world text", kTextVertex, kTextFragment);
    if (!haloProgram || !textProgram) return false;

    // Made before the meshes because uploadMesh binds it.
    glGenBuffers(1, &instanceBuffer);
    for (int p = 0; p < kPrimitiveCount; ++p) uploadMesh(Primitive(p));

    const ImageGray& atlas = font->atlas();
    // An empty atlas leaves the texture at 0, and drawScene then skips the world texts while the
    // rest is drawn as usual.
    if (atlas.width > 0)
        fontTexture = gl::makeTextureR8(atlas.width, atlas.height, atlas.pixels.data());

    // Halos: one quad, instanced.
    const float corners[8] = {-1, -1, 1, -1, 1, 1, -1, 1};
    glGenVertexArrays(1, &haloVao);
    glBindVertexArray(haloVao);
    glGenBuffers(1, &haloCorners);
    glBindBuffer(GL_ARRAY_BUFFER, haloCorners);
    glBufferData(GL_ARRAY_BUFFER, sizeof(corners), corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    // These four corners are shared by the halos, in the order a triangle fan needs. Stride 0
    // means tightly packed pairs of floats.
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glGenBuffers(1, &haloBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, haloBuffer);
    glEnableVertexAttribArray(1);
    // The centre and size come first in HaloInstance; the colour follows one vec4 later. Both step
    // once per halo.
    glVertexAttribPointer(1, 4, GL_FLOAT, GL_FALSE, sizeof(HaloInstance), nullptr);
    glVertexAttribDivisor(1, 1);
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 4, GL_FLOAT, GL_FALSE, sizeof(HaloInstance),
                          reinterpret_cast<void*>(sizeof(glm::vec4)));
    glVertexAttribDivisor(2, 1);

    // World text: a stream of quads.
    glGenVertexArrays(1, &textVao);
    // Bound before the index buffer, so the vertex array remembers that buffer for the text draw.
    glBindVertexArray(textVao);
    glGenBuffers(1, &textBuffer);
    glBindBuffer(GL_ARRAY_BUFFER, textBuffer);
    glGenBuffers(1, &textIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, textIndexBuffer);
    const auto attrib = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(TextVertex),
                              reinterpret_cast<void*>(offset));
    };
    attrib(0, 3, offsetof(TextVertex, position));
    attrib(1, 2, offsetof(TextVertex, uv));
    attrib(2, 4, offsetof(TextVertex, colour));
    attrib(3, 4, offsetof(TextVertex, outline));
    attrib(4, 2, offsetof(TextVertex, params));
    glBindVertexArray(0);

    // A uniform is set on the program in use, hence the switch. Unit 0 is the one drawScene
    // activates for its textures.
    glUseProgram(textProgram);
    glUniform1i(glGetUniformLocation(textProgram, "uFont"), 0);
    glUseProgram(0);
    return gl::checkErrors("renderer set-up");
}

// Compiles on first use and keeps the program together with its uniform locations. A failure is
// remembered too, so a broken variant costs one attempt instead of one per batch and frame.
MeshProgram* Renderer::Impl::meshProgram(unsigned features) {
    // The remainder keeps the index inside the array; for the four known bits it changes nothing.
    MeshProgram& m = meshPrograms[features % kMeshVariants];
    if (m.program) return &m;
    if (m.failed) return nullptr;
    // The features go right after the version line of the head.
    std::string fragment = std::string(kMeshFragmentHead) + kToneMapGlsl + kMeshFragmentBody;
    std::string defines;
    const std::pair<MeshFeature, const char*> names[] = {{kTextured, "TEXTURED"},
                                                         {kWorldMapped, "WORLD_MAPPED"},
                                                         {kEmissive, "EMISSIVE"},
                                                         {kRelief, "RELIEF"}};
    // A feature that is off is defined as 0 and not left out, because the body tests values with
    // #if. Features 9 give TEXTURED 1, WORLD_MAPPED 0, EMISSIVE 0 and RELIEF 1.
    for (const auto& [bit, name] : names)
        defines += std::string("#define ") + name + ((features & bit) ? " 1\n" : " 0\n");
    // GLSL wants the version directive before anything else but comments and blanks, so the
    // defines go in after the first line break.
    fragment.insert(fragment.find('\n') + 1, defines);
    m.program = gl::makeProgram("mesh", kMeshVertex, fragment.c_str());
    if (!m.program) {
        m.failed = true;
        return nullptr;
    }
    const auto u = [&m](const char* name) { return glGetUniformLocation(m.program, name); };
    m.viewProjection = u("uViewProjection");
    m.eye = u("uEye");
    m.ambient = u("uAmbient");
    m.fogColour = u("uFogColour");
    m.fogDensity = u("uFogDensity");
    m.exposure = u("uExposure");
    m.lightPosition = u("uLightPosition");
    m.lightColour = u("uLightColour");
    m.tiles = u("uTiles");
    m.specular = u("uSpecular");
    m.shininess = u("uShininess");
    m.bump = u("uBump");
    m.metallic = u("uMetallic");
    m.emission = u("uEmission");
    // The sampler keeps its unit for the life of the program, so setting it once is enough. The
    // program stays in use afterwards; drawScene selects its program again anyway.
    glUseProgram(m.program);
    glUniform1i(u("uTexture"), 0);
    return &m;
}

// Deletes the GL objects and resets their names to 0, so a second call finds nothing to delete. It
// also works on a half-built state after a failed init. The context must still be current.
void Renderer::Impl::release() {
    for (GpuMesh& m : meshes) {
        if (m.vao) glDeleteVertexArrays(1, &m.vao);
        if (m.vbo) glDeleteBuffers(1, &m.vbo);
        if (m.ibo) glDeleteBuffers(1, &m.ibo);
        m = {};
    }
    for (GLuint& t : textures)
        if (t) glDeleteTextures(1, &t), t = 0;
    // This array holds copies of the names, so the members themselves are cleared separately
    // below.
    const GLuint buffers[] = {instanceBuffer, haloCorners, haloBuffer, textBuffer, textIndexBuffer};
    for (GLuint b : buffers)
        if (b) glDeleteBuffers(1, &b);
    instanceBuffer = haloCorners = haloBuffer = textBuffer = textIndexBuffer = 0;
    if (haloVao) glDeleteVertexArrays(1, &haloVao);
    if (textVao) glDeleteVertexArrays(1, &textVao);
    haloVao = textVao = 0;
    if (fontTexture) glDeleteTextures(1, &fontTexture);
    fontTexture = 0;
    for (MeshProgram& m : meshPrograms) {
        if (m.program) glDeleteProgram(m.program);
        // Resetting the record also clears the failed mark and the frame number, not just the
        // program name.
        m = {};
    }
    for (GLuint* p : {&haloProgram, &textProgram})
        if (*p) glDeleteProgram(*p), *p = 0;
}

Renderer::Renderer() = default;
// Deletes no GL objects; shutdown has to run before this, while the context still exists. Defined
// here because Impl is complete only in this file.
Renderer::~Renderer() = default;

// Starts one job per material and collects them in the order they were started, so element m
// belongs to Material(m) whichever finishes first. An exception from a job comes out of its get
// call. No GL is used here, so it can run away from the thread that owns the context.
std::vector<MipChain> makeMaterialTextures(int size) {
    std::vector<std::future<MipChain>> jobs;
    for (int m = 0; m < kMaterialCount; ++m)
        jobs.push_back(std::async(
            kPainting, [m, size] { return makeMipChain(makeMaterialTexture(Material(m), size)); }));
    std::vector<MipChain> out;
    for (auto& job : jobs) out.push_back(job.get());
    return out;
}

// Has three outcomes: the textures are uploaded, it returns to try again in a later frame, or
// there is nothing left to do. After a successful pass texturesUploaded keeps it from running
// again.
void Renderer::Impl::uploadTextures(bool wait) {
    if (!pendingTextures.valid()) {
        if (!wait || texturesUploaded) return;
        // Nobody handed over painted textures but they are needed now, so they are painted on the
        // spot. Wrapping the result in a ready future lets the code below treat both cases alike.
        std::promise<std::vector<MipChain>> made;
        made.set_value(makeMaterialTextures());
        pendingTextures = made.get_future().share();
    }
    // A wait of zero seconds only asks for the state. A deferred future does not report ready, so
    // its work is left until a caller passes wait.
    if (!wait && pendingTextures.wait_for(std::chrono::seconds(0)) != std::future_status::ready)
        return;
    // The reference points into the future's shared state, so pendingTextures must not be reset
    // before the loop is done.
    const std::vector<MipChain>& images = pendingTextures.get();
    // A material with an empty chain keeps texture 0, which drawScene takes as a sign to draw with
    // colour alone.
    for (std::size_t m = 0; m < images.size() && m < textures.size(); ++m)
        if (!images[m].empty() && !textures[m]) {
            textures[m] = gl::makeMipmappedTexture(images[m]);
            gl::setAnisotropy(textures[m], quality.anisotropy);
        }
    // Lets go of the painted pixels; they are freed once no other copy of the shared future
    // remains.
    pendingTextures = {};
    texturesUploaded = true;
}

// Has an effect only between init and the upload. Earlier there is no Impl to hold the future,
// later the textures are already on the GPU. To be of use it must therefore come before the first
// frame with meshes, which would paint its own.
void Renderer::setTextures(std::shared_future<std::vector<MipChain>> textures) {
    if (impl_ && !impl_->texturesUploaded) impl_->pendingTextures = std::move(textures);
}

// After a failure impl_ is null again, and the other methods that use it test for that and do
// nothing.
bool Renderer::init(const FontAtlas& font) {
    impl_ = std::make_unique<Impl>();
    if (!impl_->init(font)) {
        impl_->release();
        impl_.reset();
        return false;
    }
    return true;
}

// Low and Medium share their light count, anisotropy and lack of relief, differing only in the
// first value.
QualitySettings qualitySettings(Quality quality) {
    switch (quality) {
        case Quality::Low:
            return {0.5f, false, 4, 1.0f};
        case Quality::Medium:
            return {0.75f, false, 4, 1.0f};
        case Quality::High:
            break;
    }
    // Reached by High and by a value outside the enumeration, so there is a result for each input.
    return {1.0f, true, kLightsPerInstance, 4.0f};
}

// Anisotropy is stored in the texture objects and has to be set again when it changes. Relief and
// the lights per instance are read at each draw and take effect with the next frame. Before init
// the call is dropped, so settings must be given afterwards.
void Renderer::setQuality(const QualitySettings& quality) {
    if (!impl_) return;
    const bool filtering = quality.anisotropy != impl_->quality.anisotropy;
    impl_->quality = quality;
    if (filtering)
        for (GLuint t : impl_->textures) gl::setAnisotropy(t, quality.anisotropy);
}

// May be called without init or twice, as the null test and the reset make a repeat do nothing.
void Renderer::shutdown() {
    if (impl_) impl_->release();
    impl_.reset();
}

// Clearing does not pass through the mesh shader, so the fog colour goes through the tone curve
// here. Distant walls then fade into exactly the background.
glm::vec3 Renderer::clearColour(const Environment& environment) const {
    return toneMapped(environment.fogColour, environment.exposure);
}

void Renderer::drawScene(const RenderScene& scene, int width, int height) {
    // Reset before the early return, so a frame that draws nothing reports zeros and not the
    // previous numbers.
    stats_ = {};
    if (!impl_ || width <= 0 || height <= 0) return;
    Impl& r = *impl_;
    // A scene with meshes waits for the textures rather than showing bare surfaces. A scene
    // without meshes, such as one with only texts, goes on and picks them up when they are ready.
    r.uploadTextures(!scene.meshes.empty());
    const int callsBefore = gl::drawCalls();

    const glm::mat4 view = viewMatrix(scene.camera);
    const glm::mat4 projection = projectionMatrix(scene.camera, float(width) / float(height));
    const glm::mat4 viewProjection = projection * view;
    // Taken from the combined matrix, the planes lie in world space, where the mesh, light and
    // text positions are.
    const Frustum frustum = Frustum::fromMatrix(viewProjection);
    const Environment& env = scene.environment;

    buildBatches(scene, frustum, r.batches);
    selectLights(scene, frustum, kMaxLights, r.chosen);
    // Must come last of the three, since it writes positions within r.chosen into the instances of
    // r.batches. Those positions are also the indices of the shader's light arrays filled below.
    assignLights(scene, r.chosen, r.quality.lightsPerInstance, r.batches);
    stats_.instances = int(r.batches.instances.size());
    stats_.culled = r.batches.culled;
    stats_.lights = int(r.chosen.size());

    // Zeroed and of full size, because the whole arrays are uploaded however many lights were
    // chosen.
    std::array<glm::vec4, kMaxLights> lightPositions{};
    std::array<glm::vec3, kMaxLights> lightColours{};
    r.halos.clear();
    for (std::size_t i = 0; i < r.chosen.size(); ++i) {
        const PointLight& l = scene.lights[std::size_t(r.chosen[i].index)];
        // Derived from the position, so a light keeps its rhythm from frame to frame without
        // stored state. The halo loop repeats this formula so that glow and light flicker
        // together.
        const float phase = l.position.x * 1.7f + l.position.z * 2.3f + l.position.y * 0.9f;
        const float flicker = flickerFactor(scene.time, l.flicker, phase);
        lightPositions[i] = glm::vec4(l.position, l.range);
        // The selection weight is folded into the colour, so a light close to being dropped dims
        // without the shader knowing about it.
        lightColours[i] = srgbToLinear(l.colour) * (l.intensity * flicker * r.chosen[i].weight);
    }
    // Goes through the scene's lights and not the chosen ones, so a candle beyond the light limit
    // still shows its flame.
    for (const PointLight& l : scene.lights) {
        if (!l.halo || l.intensity <= 0.0f) continue;
        const float phase = l.position.x * 1.7f + l.position.z * 2.3f + l.position.y * 0.9f;
        const float flicker = flickerFactor(scene.time, l.flicker, phase);
        if (!frustum.intersectsSphere(l.position, std::max(l.haloSize, 0.5f))) continue;
        // The radius follows a tenth of the flicker: a factor of 0.8 gives 0.98 of the size.
        // Intensity counts up to 2, where the colour reaches its full value. The colour stays in
        // display space because the halo shader has no tone curve.
        r.halos.push_back({glm::vec4(l.position, l.haloSize * (0.9f + 0.1f * flicker)),
                           glm::vec4(l.colour * std::min(l.intensity, 2.0f) * 0.5f, flicker)});
    }

    // The pass sets the state it depends on instead of trusting what was drawn before it.
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CCW);
    glDisable(GL_BLEND);

    // ---- meshes ----
    ++r.frame;
    // Each variant gets the frame's uniforms when it is first used in the frame.
    const auto useProgram = [&](MeshProgram& m) {
        // The program must be in use before the uniforms are set. If three batches share a
        // variant, the first sends the matrices, fog and lights and the other two return after the
        // switch.
        glUseProgram(m.program);
        if (m.frame == r.frame) return;
        m.frame = r.frame;
        glUniformMatrix4fv(m.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
        glUniform3fv(m.eye, 1, glm::value_ptr(scene.camera.position));
        glUniform3fv(m.ambient, 1, glm::value_ptr(env.ambient));
        glUniform3fv(m.fogColour, 1, glm::value_ptr(env.fogColour));
        glUniform1f(m.fogDensity, env.fogDensity);
        glUniform1f(m.exposure, env.exposure);
        glUniform4fv(m.lightPosition, kMaxLights, glm::value_ptr(lightPositions[0]));
        glUniform3fv(m.lightColour, kMaxLights, glm::value_ptr(lightColours[0]));
    };

    // Stays bound through the batch loop, because glVertexAttribPointer records the buffer bound
    // at the time of the call.
    glBindBuffer(GL_ARRAY_BUFFER, r.instanceBuffer);
    const std::vector<InstanceData>& instances = r.batches.instances;
    if (!instances.empty()) {
        // Allocating with no data first gives the buffer fresh storage, so the driver need not
        // wait for draws still reading last frame's instances.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(instances.size() * sizeof(InstanceData)), nullptr,
                     GL_STREAM_DRAW);
        glBufferSubData(GL_ARRAY_BUFFER, 0, GLsizeiptr(instances.size() * sizeof(InstanceData)),
                        instances.data());
    }
    glActiveTexture(GL_TEXTURE0);
    bool blending = false;
    for (const DrawBatch& b : r.batches.batches) {
        // Blended batches come after the solid ones, so the state changes once and stays. Depth is
        // still tested but no longer written, so a translucent surface does not hide what is drawn
        // behind it afterwards.
        if (b.blended && !blending) {
            blending = true;
            glEnable(GL_BLEND);
            glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
            glDepthMask(GL_FALSE);
        }
        const MaterialLook& look = materialLook(b.material);
        // A textured material whose texture is missing falls back to the untextured variant, which
        // uses white in its place.
        const bool textured = look.textured && r.textures[std::size_t(b.material)];
        // Relief needs the height in the texture's alpha, so it depends on textured, and the
        // emissive path returns a colour without using normals. A textured, world-mapped material
        // with a bump and relief switched on gives 1 + 2 + 8 = 11.
        const unsigned features =
            (textured ? kTextured : 0u) | (look.worldMapped ? kWorldMapped : 0u) |
            (look.emissive ? kEmissive : 0u) |
            (textured && !look.emissive && look.bump > 0.0f && r.quality.relief ? kRelief : 0u);
        MeshProgram* program = r.meshProgram(features);
        // Leaves out the batches of this variant and lets the others draw.
        if (!program) continue;
        useProgram(*program);
        glUniform1f(program->tiles, look.tilesPerUnit);
        glUniform1f(program->specular, look.specular);
        glUniform1f(program->shininess, look.shininess);
        glUniform1f(program->bump, look.bump);
        glUniform1f(program->metallic, look.metallic);
        glUniform1f(program->emission, look.emission);
        // May bind 0, which does no harm because the untextured variant does not sample.
        glBindTexture(GL_TEXTURE_2D, r.textures[std::size_t(b.material)]);
        // Planes and quads are one-sided but are often seen from behind (a ceiling, a
        // sign): draw both sides.
        const bool flat = b.mesh == Primitive::Plane || b.mesh == Primitive::Quad;
        if (flat) glDisable(GL_CULL_FACE);

        const GpuMesh& mesh = r.meshes[std::size_t(b.mesh)];
        glBindVertexArray(mesh.vao);
        // The draw call has no parameter for a first instance, so the pointers are moved to the
        // batch's start instead. With instances of 88 bytes, a batch whose first is 10 reads from
        // byte 880.
        const std::size_t base = std::size_t(b.first) * sizeof(InstanceData);
        for (GLuint c = 0; c < 4; ++c)
            glVertexAttribPointer(3 + c, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                                  reinterpret_cast<void*>(base + c * sizeof(glm::vec4)));
        glVertexAttribPointer(7, 4, GL_FLOAT, GL_FALSE, sizeof(InstanceData),
                              reinterpret_cast<void*>(base + offsetof(InstanceData, colour)));
        // The integer form of the pointer call keeps the bytes as indices; the plain one would
        // turn them into floats. The eight slots are split into two groups of four, 4 bytes apart.
        for (GLuint c = 0; c < 2; ++c)
            glVertexAttribIPointer(
                8 + c, 4, GL_UNSIGNED_BYTE, sizeof(InstanceData),
                reinterpret_cast<void*>(base + offsetof(InstanceData, lights) + 4 * c));
        glDrawElementsInstanced(GL_TRIANGLES, mesh.indexCount, GL_UNSIGNED_INT, nullptr,
                                GLsizei(b.count));
        gl::countDrawCall();
        // Restored at once, since the next batch may be a closed shape that relies on culling.
        if (flat) glEnable(GL_CULL_FACE);
    }
    glBindVertexArray(0);

    // ---- world texts ----
    glEnable(GL_BLEND);
    // Repeated here because the mesh loop switches it off only when it meets a blended batch.
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    r.textVertices.clear();
    r.textIndices.clear();
    // Text colours are not tone mapped, so they are mixed with the fog as it appears on screen and
    // not with the linear one.
    const glm::vec3 fogDisplay = toneMapped(env.fogColour, env.exposure);
    if (r.fontTexture) {
        for (const WorldText& t : scene.texts) {
            if (t.text.empty() || t.height <= 0.0f) continue;
            const glm::vec3 origin{t.model[3]};
            // A generous radius of one em per byte plus one: two ASCII letters at height 1 give 3.
            // Characters of several UTF-8 bytes only make it larger.
            if (!frustum.intersectsSphere(origin, t.height * float(t.text.size() + 1))) continue;
            TextStyle style;
            style.size = 1.0f;
            style.face = t.bold ? FontFace::Bold : FontFace::Regular;
            style.wrap = false;
            style.horizontal = HAlign::Centre;
            style.vertical = VAlign::Middle;
            // A box of one em centred on the origin, with wrapping off, so longer texts run evenly
            // past both sides and the model matrix places their middle.
            const TextLayout layout = layoutText(*r.font, t.text, style, -0.5f, -0.5f, 1.0f, 1.0f);
            // The layout is y-down in em; the world text is y-up and `height` em tall.
            const glm::mat4 place =
                t.model * glm::mat4(glm::vec4(t.height, 0, 0, 0), glm::vec4(0, -t.height, 0, 0),
                                    glm::vec4(0, 0, 1, 0), glm::vec4(0, 0, 0, 1));
            // The outline is 0.08 em wide, converted to the units of the distance field. The cap
            // of 0.45 below keeps the outer edge at 0.05 or more, so empty parts of the field are
            // not filled.
            const float reach = t.outline.w > 0.0f ? 0.08f * FontAtlas::fieldPerEm() : 0.0f;
            const glm::vec2 params{std::min(reach, 0.45f), t.glow ? 1.0f : 0.0f};
            for (const GlyphQuad& q : layout.quads) {
                // Indices count through the stream shared by the frame's texts, so each quad
                // starts from the number of vertices already stored.
                const std::uint32_t base = std::uint32_t(r.textVertices.size());
                const glm::vec2 corners[4] = {
                    {q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
                const glm::vec2 uvs[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
                for (int k = 0; k < 4; ++k)
                    r.textVertices.push_back({glm::vec3(place * glm::vec4(corners[k], 0.0f, 1.0f)),
                                              uvs[k], t.colour, t.outline, params});
                // Two triangles sharing the diagonal from corner 0 to corner 2. Their winding does
                // not matter, as culling is off.
                r.textIndices.insert(r.textIndices.end(),
                                     {base, base + 1, base + 2, base, base + 2, base + 3});
            }
        }
    }
    // Six indices were stored per quad.
    stats_.textGlyphs = int(r.textIndices.size() / 6);
    if (!r.textIndices.empty()) {
        // The shader's colour is already multiplied by its alpha, so the source factor is one.
        glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        glEnable(GL_POLYGON_OFFSET_FILL);
        // Pulls the letters slightly towards the viewer in depth, so a text lying on a surface
        // does not flicker against it.
        glPolygonOffset(-1.0f, -4.0f);
        glUseProgram(r.textProgram);
        glUniformMatrix4fv(glGetUniformLocation(r.textProgram, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniform3fv(glGetUniformLocation(r.textProgram, "uEye"), 1,
                     glm::value_ptr(scene.camera.position));
        glUniform1f(glGetUniformLocation(r.textProgram, "uFogDensity"), env.fogDensity);
        glUniform3fv(glGetUniformLocation(r.textProgram, "uFogDisplay"), 1,
                     glm::value_ptr(fogDisplay));
        glBindTexture(GL_TEXTURE_2D, r.fontTexture);
        glBindVertexArray(r.textVao);
        glBindBuffer(GL_ARRAY_BUFFER, r.textBuffer);
        gl::bufferData(GL_ARRAY_BUFFER, r.textVertices.size() * sizeof(TextVertex),
                       r.textVertices.data(), GL_STREAM_DRAW);
        // Goes to the index buffer remembered by textVao, which is why the vertex array is bound
        // first.
        gl::bufferData(GL_ELEMENT_ARRAY_BUFFER, r.textIndices.size() * sizeof(std::uint32_t),
                       r.textIndices.data(), GL_STREAM_DRAW);
        glDrawElements(GL_TRIANGLES, GLsizei(r.textIndices.size()), GL_UNSIGNED_INT, nullptr);
        gl::countDrawCall();
        glDisable(GL_POLYGON_OFFSET_FILL);
    }

    // ---- halos: additive glow around the flames ----
    if (!r.halos.empty()) {
        // Adding light gives the same sum in whatever order the halos come, so they need no
        // sorting. The depth test is still on, so a wall in front hides them.
        glBlendFunc(GL_ONE, GL_ONE);
        glUseProgram(r.haloProgram);
        // The first two columns of the camera's rotation are its right and up axes in world space,
        // along which the quads are spanned.
        const glm::mat4 cameraWorld = glm::mat4_cast(scene.camera.rotation);
        glUniformMatrix4fv(glGetUniformLocation(r.haloProgram, "uViewProjection"), 1, GL_FALSE,
                           glm::value_ptr(viewProjection));
        glUniform3fv(glGetUniformLocation(r.haloProgram, "uRight"), 1,
                     glm::value_ptr(glm::vec3(cameraWorld[0])));
        glUniform3fv(glGetUniformLocation(r.haloProgram, "uUp"), 1,
                     glm::value_ptr(glm::vec3(cameraWorld[1])));
        glUniform3fv(glGetUniformLocation(r.haloProgram, "uEye"), 1,
                     glm::value_ptr(scene.camera.position));
        glUniform1f(glGetUniformLocation(r.haloProgram, "uFogDensity"), env.fogDensity);
        glBindVertexArray(r.haloVao);
        glBindBuffer(GL_ARRAY_BUFFER, r.haloBuffer);
        gl::bufferData(GL_ARRAY_BUFFER, r.halos.size() * sizeof(HaloInstance), r.halos.data(),
                       GL_STREAM_DRAW);
        // Four corners as a fan, repeated for each halo.
        glDrawArraysInstanced(GL_TRIANGLE_FAN, 0, 4, GLsizei(r.halos.size()));
        gl::countDrawCall();
    }

    glBindVertexArray(0);
    glUseProgram(0);
    // Needed by whoever clears next: with depth writes off, glClear would leave the old depth in
    // place.
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    glEnable(GL_CULL_FACE);
    // The counter is shared beyond this renderer, so the frame's share is the difference from the
    // value at the start.
    stats_.drawCalls = gl::drawCalls() - callsBefore;
}

}  // namespace castelli
