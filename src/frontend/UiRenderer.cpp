/*
 * Turns one frame's UI commands into a single batch of quads and draws it over the bound
 * framebuffer with one shader program. `init` builds the GL objects; `draw` then visits the list,
 * and the matching `add` in `Impl` appends corners and indices to two shared vectors, mapping
 * canvas to surface pixels on the way. Mode, shape and colours travel in the vertices, so nothing
 * is switched between commands and list order alone decides what covers what. The shader puts out
 * premultiplied colour, and the blend function in `draw` relies on that. Without a successful
 * `init`, `draw` returns at once.
 */
#include "frontend/UiRenderer.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <glm/geometric.hpp>

#include "frontend/Gl.h"

namespace castelli {
namespace {

// One shader for everything, chosen per vertex: 0 rounded rectangle, 1 picture, 2 glyph.
constexpr const char* kUiVertex = R"(#version 330 core
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColour;
layout(location = 3) in vec4 aSecond;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec4 aShape;
layout(location = 6) in vec4 aParams;
uniform vec2 uSurface;
out vec2 vUv;
out vec4 vColour;
out vec4 vSecond;
out vec2 vLocal;
out vec4 vShape;
out vec4 vParams;
void main() {
    vUv = aUv;
    vColour = aColour;
    vSecond = aSecond;
    vLocal = aLocal;
    vShape = aShape;
    vParams = aParams;
    vec2 ndc = aPosition / uSurface * 2.0 - 1.0;
    gl_Position = vec4(ndc.x, -ndc.y, 0.0, 1.0);
}
)";

// `roundedBox` gives the signed distance to the outline: negative inside, 0 on it. For half size
// (50, 20) and radius 10, the point (50, 0) has q = (10, -10) and distance 10 + 0 - 10 = 0, while
// the centre gives -20. In glyph mode the font field crosses 0.5 at the letter's edge, so an
// outline reach of 0.2 moves the outer edge to 0.3. All three modes must write premultiplied
// colour.
constexpr const char* kUiFragment = R"(#version 330 core
in vec2 vUv;
in vec4 vColour;
in vec4 vSecond;
in vec2 vLocal;
in vec4 vShape;
in vec4 vParams;
out vec4 fragColour;
uniform sampler2D uFont;
uniform sampler2D uPictures;
float roundedBox(vec2 p, vec2 halfSize, float radius) {
    vec2 q = abs(p) - halfSize + radius;
    return length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - radius;
}
void main() {
    int mode = int(vParams.x + 0.5);
    if (mode == 0) {
        // vShape: half size, corner radius, border width; vParams.y: blur (shadows).
        float d = roundedBox(vLocal, vShape.xy, vShape.z);
        float aa = max(length(fwidth(vLocal)) * 0.5, 1e-3);
        float soft = max(vParams.y, aa);
        float inside = 1.0 - smoothstep(-soft, soft, d);
        if (vParams.y > 0.0) inside = 1.0 - smoothstep(-soft, soft * 1.2, d);
        float border = vShape.w > 0.0 ? smoothstep(-vShape.w - aa, -vShape.w + aa, d) : 0.0;
        vec4 c = mix(vColour, vSecond, border);
        float a = c.a * inside;
        fragColour = vec4(c.rgb * a, a);
    } else if (mode == 1) {
        vec4 t = texture(uPictures, vUv);  // premultiplied
        fragColour = vec4(t.rgb * vColour.rgb, t.a) * vColour.a;
    } else {
        float d = texture(uFont, vUv).r;
        float w = max(fwidth(d) * 0.7, 1e-4);
        float soft = vParams.y;
        float fill = smoothstep(0.5 - w - soft, 0.5 + w + soft * 0.3, d);
        float edge = 0.5 - vParams.z;
        float outer = vParams.z > 0.0 ? smoothstep(edge - w, edge + w, d) : fill;
        float aFill = vColour.a * fill;
        float aOutline = vSecond.a * max(outer - fill, 0.0);
        float a = aFill + aOutline;
        if (a <= 0.002) discard;
        fragColour = vec4(vColour.rgb * aFill + vSecond.rgb * aOutline, a);
    }
}
)";

// One layout serves all three modes, and what a mode does not use is filled with zeros. The member
// types, the `attrib` calls in `init` and the locations in the vertex shader must change together.
struct UiVertex {
    glm::vec2 position;  // surface pixels
    glm::vec2 uv;
    glm::vec4 colour;  // straight alpha, display colour
    glm::vec4 second;  // border or outline colour
    glm::vec2 local;   // reference pixels from the rectangle's centre
    // Rectangles only: half width, half height, corner radius, border width.
    glm::vec4 shape;
    glm::vec4 params;  // mode, blur, outline reach
};

}  // namespace

struct UiRenderer::Impl {
    const FontAtlas* font = nullptr;
    const PictureAtlas* pictures = nullptr;
    GLuint program = 0, vao = 0, vbo = 0, ibo = 0, fontTexture = 0, pictureTexture = 0;
    GLint surface = -1;
    // Emptied but not freed by `draw`, so a frame no larger than an earlier one needs no new
    // memory.
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    // Set by `draw` before the first `add`, because vertices are converted to surface pixels as
    // they are appended.
    CanvasViewport viewport;

    // The corners must run round the outline: the two triangles share the diagonal from corner 0
    // to corner 2. With 8 vertices already stored, the indices are 8, 9, 10 and 8, 10, 11.
    void quad(const UiVertex corners[4]) {
        const std::uint32_t base = std::uint32_t(vertices.size());
        vertices.insert(vertices.end(), corners, corners + 4);
        indices.insert(indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
    }

    void panelQuad(const UiRect& rect, glm::vec4 top, glm::vec4 bottom, glm::vec4 border,
                   float radius, float borderWidth, float blur) {
        // Grow the quad by the blur so soft edges are not cut.
        const float grow = blur * 2.0f + 1.0f;
        // `half` keeps the true size although the quad is larger; the shader measures from the
        // real edge and fades out in the extra margin. That margin is 1 pixel even without blur,
        // which leaves room for the smoothed rim.
        const glm::vec2 half{rect.width * 0.5f, rect.height * 0.5f};
        const glm::vec2 centre = rect.centre();
        // A radius beyond half the shorter side would break the distance formula: a 200 x 40 panel
        // asking for 50 gets 20, a pill. The callers' check for empty rectangles keeps the upper
        // bound of the clamp above zero.
        const float r = std::clamp(radius, 0.0f, std::min(half.x, half.y));
        const glm::vec4 shape{half, r, borderWidth};
        const glm::vec4 params{0.0f, blur, 0.0f, 0.0f};
        const glm::vec2 offsets[4] = {{-half.x - grow, -half.y - grow},
                                      {half.x + grow, -half.y - grow},
                                      {half.x + grow, half.y + grow},
                                      {-half.x - grow, half.y + grow}};
        UiVertex v[4];
        for (int k = 0; k < 4; ++k) {
            // The margin puts the corners beyond the panel, so the clamp yields 0 for the upper
            // two and 1 for the lower two. The shading therefore runs over the grown height, 102
            // pixels for a panel of 100.
            const float t =
                std::clamp((offsets[k].y + half.y) / std::max(rect.height, 1e-3f), 0.0f, 1.0f);
            v[k] = {viewport.toSurface(centre + offsets[k]),
                    {0, 0},
                    glm::mix(top, bottom, t),
                    border,
                    offsets[k],
                    shape,
                    params};
        }
        quad(v);
    }

    void add(const UiPanel& p) {
        if (p.rect.width <= 0.0f || p.rect.height <= 0.0f) return;
        // The shadow is appended first so that the panel covers it.
        if (p.shadow > 0.0f && p.shadowAlpha > 0.0f) {
            UiRect s = p.rect;
            s.x += p.shadowOffset.x;
            s.y += p.shadowOffset.y;
            // Scaled by the alpha of the top colour, so the shadow fades with its panel: 0.45 at a
            // top alpha of 0.5 becomes 0.225. The bottom colour has no say.
            const glm::vec4 shade{0.0f, 0.0f, 0.0f, p.shadowAlpha * std::min(p.top.w, 1.0f)};
            panelQuad(s, shade, shade, shade, p.radius, 0.0f, p.shadow);
        }
        panelQuad(p.rect, p.top, p.bottom, p.border, p.radius, p.borderWidth, 0.0f);
    }

    // `lo` and `hi` are offsets from `centre`, and the turn is about that centre, so nine slices
    // given the same centre rotate as one picture. With y down, a quarter turn takes (1, 0) to (0,
    // 1), which is clockwise on screen.
    void imageQuad(glm::vec2 centre, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
                   float c, float s, glm::vec4 colour) {
        const glm::vec2 offsets[4] = {{lo.x, lo.y}, {hi.x, lo.y}, {hi.x, hi.y}, {lo.x, hi.y}};
        const glm::vec2 uvs[4] = {
            {uvLo.x, uvLo.y}, {uvHi.x, uvLo.y}, {uvHi.x, uvHi.y}, {uvLo.x, uvHi.y}};
        UiVertex v[4];
        for (int k = 0; k < 4; ++k) {
            const glm::vec2 o{offsets[k].x * c - offsets[k].y * s,
                              offsets[k].x * s + offsets[k].y * c};
            v[k] = {viewport.toSurface(centre + o),
                    uvs[k],
                    colour,
                    glm::vec4(0.0f),
                    o,
                    glm::vec4(0.0f),
                    glm::vec4(1.0f, 0.0f, 0.0f, 0.0f)};
        }
        quad(v);
    }

    void add(const UiImage& image) {
        UiRect rect = image.rect;
        if (image.coversWindow) {
            // The whole surface, bars beside the letterboxed canvas included.
            const glm::vec2 from = viewport.toCanvas({0.0f, 0.0f});
            // The surface's opposite corners, brought back to canvas units, replace the image's
            // own rectangle; the quads then go through `toSurface` like the others.
            const glm::vec2 to = viewport.toCanvas(viewport.surface);
            rect = {from.x, from.y, to.x - from.x, to.y - from.y};
        }
        // Tested after the replacement above, so an image that covers the window is drawn even if
        // its own rectangle is empty.
        if (rect.width <= 0.0f || rect.height <= 0.0f || image.colour.w <= 0.0f) return;
        const PictureEntry& e =
            pictures->findOrPlain(image.picture.empty() ? kPlainPicture : image.picture);
        const glm::vec2 half{rect.width * 0.5f, rect.height * 0.5f};
        const glm::vec2 centre = rect.centre();
        const float a = glm::radians(image.rotation);
        const float c = std::cos(a), s = std::sin(a);
        // Slicing needs both a border on the canvas and a picture that has slices; otherwise one
        // quad stretches the whole picture.
        if (image.border <= 0.0f || e.slice <= 0) {
            imageQuad(centre, -half, half, {e.u0, e.v0}, {e.u1, e.v1}, c, s, image.colour);
            return;
        }
        // Nine slices: the corners keep their shape, the edges and the middle stretch.
        const float border = std::min({image.border, half.x, half.y});
        // The slice width in texels as a share of the entry's UV span: 24 of 96 texels over a span
        // of 0.2 gives 0.05. It does not depend on `border`, so the corners are scaled when the
        // two differ.
        const glm::vec2 uvSlice{(e.u1 - e.u0) * float(e.slice) / float(e.width),
                                (e.v1 - e.v0) * float(e.slice) / float(e.height)};
        // A 200 x 60 rectangle with border 30 gives xs of -100, -70, 70, 100 and ys of -30, 0, 0,
        // 30. The middle row has no height, so the loop skips it and six quads remain.
        const float xs[4] = {-half.x, -half.x + border, half.x - border, half.x};
        const float ys[4] = {-half.y, -half.y + border, half.y - border, half.y};
        const float us[4] = {e.u0, e.u0 + uvSlice.x, e.u1 - uvSlice.x, e.u1};
        const float vs[4] = {e.v0, e.v0 + uvSlice.y, e.v1 - uvSlice.y, e.v1};
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 3; ++i)
                if (xs[i + 1] > xs[i] && ys[j + 1] > ys[j])
                    imageQuad(centre, {xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]},
                              {us[i + 1], vs[j + 1]}, c, s, image.colour);
    }

    // `blur` and `reach` are in units of the font's distance field, not pixels. The layout is left
    // untouched, so shadow and text can share it.
    void glyphs(const TextLayout& layout, glm::vec2 shift, glm::vec4 colour, glm::vec4 second,
                float blur, float reach) {
        for (const GlyphQuad& q : layout.quads) {
            const glm::vec2 corners[4] = {{q.x0, q.y0}, {q.x1, q.y0}, {q.x1, q.y1}, {q.x0, q.y1}};
            const glm::vec2 uvs[4] = {{q.u0, q.v0}, {q.u1, q.v0}, {q.u1, q.v1}, {q.u0, q.v1}};
            UiVertex v[4];
            for (int k = 0; k < 4; ++k)
                v[k] = {viewport.toSurface(corners[k] + shift),
                        uvs[k],
                        colour,
                        second,
                        glm::vec2(0.0f),
                        glm::vec4(0.0f),
                        glm::vec4(2.0f, blur, reach, 0.0f)};
            quad(v);
        }
    }

    void add(const UiText& t) {
        // The size check also guards the division by `t.style.size` below.
        if (t.text.empty() || t.style.size <= 0.0f || !font->loaded()) return;
        const TextLayout layout =
            layoutText(*font, t.text, t.style, t.rect.x, t.rect.y, t.rect.width, t.rect.height);
        // Field units per reference pixel at this size.
        const float perPixel = FontAtlas::fieldPerEm() / t.style.size;
        if (t.shadow.w > 0.0f) {
            // Grows with the text but stays visible on small print: size 50 moves the shadow 3
            // down and 1.5 right, while size 20 would give 1.2 and is raised to 1.5.
            const float offset = std::max(t.style.size * 0.06f, 1.5f);
            glyphs(layout, {offset * 0.5f, offset}, t.shadow, glm::vec4(0.0f), 0.06f, 0.0f);
        }
        // At 0.05 field units per pixel, a 4-pixel outline reaches 0.2. The cap of 0.45 keeps the
        // outer edge at 0.05 or more; at 0 the outline would fill the glyph's whole quad.
        const float reach = t.outline.w > 0.0f ? std::min(t.outlineWidth * perPixel, 0.45f) : 0.0f;
        glyphs(layout, {0.0f, 0.0f}, t.colour, t.outline, 0.0f, reach);
    }
};

Colour buttonTint(Colour base, ButtonLook look) {
    switch (look) {
        case ButtonLook::Normal:
            return base;
        case ButtonLook::Pressed:
            return {base.x * 0.72f, base.y * 0.72f, base.z * 0.72f, base.w};
        // Moves 70% of the way to the average, then darkens: (1, 0.4, 0.1) has grey 0.5 and
        // becomes about (0.52, 0.38, 0.30), with alpha 1 falling to 0.55.
        case ButtonLook::Disabled: {
            const float grey = (base.x + base.y + base.z) / 3.0f;
            const glm::vec3 faded = glm::mix(glm::vec3(base), glm::vec3(grey), 0.7f) * 0.8f;
            return {faded, base.w * 0.55f};
        }
    }
    return base;
}

// Defined here, where `Impl` is complete, since `unique_ptr` must be able to destroy it.
UiRenderer::UiRenderer() = default;
UiRenderer::~UiRenderer() = default;

bool UiRenderer::init(const FontAtlas& font, const PictureAtlas& pictures) {
    impl_ = std::make_unique<Impl>();
    Impl& r = *impl_;
    r.font = &font;
    r.pictures = &pictures;
    r.program = gl::makeProgram("ui", kUiVertex, kUiFragment);
    // Dropping `impl_` turns later `draw` and `shutdown` calls into no-ops.
    if (!r.program) {
        impl_.reset();
        return false;
    }
    glUseProgram(r.program);
    // Units 0 and 1 must match the texture bindings in `draw`. The program remembers them, so once
    // is enough; the surface size is set on each draw.
    glUniform1i(glGetUniformLocation(r.program, "uFont"), 0);
    glUniform1i(glGetUniformLocation(r.program, "uPictures"), 1);
    r.surface = glGetUniformLocation(r.program, "uSurface");
    glUseProgram(0);

    const ImageGray& atlas = font.atlas();
    const std::uint8_t blank = 0;
    r.fontTexture = atlas.width > 0
                        ? gl::makeTextureR8(atlas.width, atlas.height, atlas.pixels.data())
                        : gl::makeTextureR8(1, 1, &blank);
    const ImageRGBA& pics = pictures.image();
    const std::uint8_t white[4] = {255, 255, 255, 255};
    // White leaves the tint unchanged, so without an atlas images come out as plain coloured
    // rectangles.
    r.pictureTexture =
        pics.empty() ? gl::makeTexture(1, 1, white, false, false)
                     : gl::makeTexture(pics.width, pics.height, pics.pixels.data(), false, false);

    glGenVertexArrays(1, &r.vao);
    glBindVertexArray(r.vao);
    glGenBuffers(1, &r.vbo);
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
    glGenBuffers(1, &r.ibo);
    // Bound while the vertex array is bound, which records it; `draw` gets the index buffer back
    // with the vertex array.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, r.ibo);
    const auto attrib = [](GLuint index, GLint size, std::size_t offset) {
        glEnableVertexAttribArray(index);
        glVertexAttribPointer(index, size, GL_FLOAT, GL_FALSE, sizeof(UiVertex),
                              reinterpret_cast<void*>(offset));
    };
    attrib(0, 2, offsetof(UiVertex, position));
    attrib(1, 2, offsetof(UiVertex, uv));
    attrib(2, 4, offsetof(UiVertex, colour));
    attrib(3, 4, offsetof(UiVertex, second));
    attrib(4, 2, offsetof(UiVertex, local));
    attrib(5, 4, offsetof(UiVertex, shape));
    attrib(6, 4, offsetof(UiVertex, params));
    glBindVertexArray(0);
    return gl::checkErrors("ui set-up");
}

// Needs the context of `init` to be current still. A second call finds no `impl_` and returns.
void UiRenderer::shutdown() {
    if (!impl_) return;
    Impl& r = *impl_;
    if (r.vao) glDeleteVertexArrays(1, &r.vao);
    if (r.vbo) glDeleteBuffers(1, &r.vbo);
    if (r.ibo) glDeleteBuffers(1, &r.ibo);
    if (r.fontTexture) glDeleteTextures(1, &r.fontTexture);
    if (r.pictureTexture) glDeleteTextures(1, &r.pictureTexture);
    if (r.program) glDeleteProgram(r.program);
    impl_.reset();
}

void UiRenderer::draw(const UiDrawList& list, const CanvasViewport& viewport) {
    // Reset before the early returns, so a frame that draws nothing reports 0.
    drawCalls_ = 0;
    if (!impl_ || list.commands.empty()) return;
    Impl& r = *impl_;
    r.viewport = viewport;
    r.vertices.clear();
    r.indices.clear();
    // The argument's type picks the `add` overload; a new kind of `UiCommand` will not compile
    // until it has one.
    for (const UiCommand& command : list.commands)
        std::visit([&r](const auto& item) { r.add(item); }, command);
    // The list may hold only elements that were skipped, such as empty texts; then no GL state is
    // touched.
    if (r.indices.empty()) return;

    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Source plus destination times (1 - alpha), for premultiplied colour: half-transparent white
    // over 0.4 gives 0.5 + 0.2 = 0.7.
    glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(r.program);
    glUniform2f(r.surface, viewport.surface.x, viewport.surface.y);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, r.fontTexture);
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, r.pictureTexture);
    glBindVertexArray(r.vao);
    glBindBuffer(GL_ARRAY_BUFFER, r.vbo);
    gl::bufferData(GL_ARRAY_BUFFER, r.vertices.size() * sizeof(UiVertex), r.vertices.data(),
                   GL_STREAM_DRAW);
    // This fills the index buffer attached to the vertex array, so that must already be bound.
    gl::bufferData(GL_ELEMENT_ARRAY_BUFFER, r.indices.size() * sizeof(std::uint32_t),
                   r.indices.data(), GL_STREAM_DRAW);
    glDrawElements(GL_TRIANGLES, GLsizei(r.indices.size()), GL_UNSIGNED_INT, nullptr);
    gl::countDrawCall();
    drawCalls_ = 1;
    glBindVertexArray(0);
    glActiveTexture(GL_TEXTURE0);
    glUseProgram(0);
    // Sets fixed states rather than restoring the earlier ones: blending off, depth test on. Face
    // culling stays off.
    glDisable(GL_BLEND);
    glEnable(GL_DEPTH_TEST);
}

}  // namespace castelli
