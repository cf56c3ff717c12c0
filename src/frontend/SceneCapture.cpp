#include "frontend/SceneCapture.h"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "frontend/Font.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

Colour colourOf(Color c) {
    return colourFromBytes(c.r, c.g, c.b, c.a);
}

Material materialNamed(const std::string& name) {
    if (const std::optional<Material> m = materialByName(name)) return *m;
    static std::set<std::string, std::less<>> warned;
    if (warned.insert(name).second)
        logWarning("RENDER", "no material named \"" + name + "\"; drawn plain");
    return Material::Plain;
}

bool isFlame(const GameObject& object) {
    const MeshRenderer* mesh = object.getComponent<MeshRenderer>();
    return mesh && mesh->enabled() && mesh->material == "flame";
}

// The flame a candle's light burns in: the object itself or one of its active children.
const GameObject* flameOf(const GameObject& object) {
    if (isFlame(object)) return &object;
    for (const GameObject* child : object.children())
        if (child->activeInHierarchy() && isFlame(*child)) return child;
    return nullptr;
}

void addLight(const GameObject& object, const Light& light, RenderScene& out) {
    PointLight p;
    p.position = object.transform().position();
    p.colour = glm::vec3(colourOf(light.color));
    p.intensity = std::max(light.intensity, 0.0f) * kLightScale;
    p.range = std::max(light.range, 0.0f);
    if (light.halo > 0.0f) {
        p.halo = true;
        p.haloSize = light.halo;
    }
    if (const GameObject* flame = flameOf(object)) {
        // A candle: the glow sits on its flame, which flickers unless the game drives it.
        p.position = flame->transform().position();
        p.halo = true;
        p.flicker = light.driven ? 0.0f : kCandleFlicker;
    }
    if (p.intensity > 0.0f && p.range > 0.0f) out.lights.push_back(p);
}

void addText(const GameObject& object, const TextMesh& text, const FontAtlas& font, glm::vec3 eye,
             RenderScene& out) {
    if (text.text.empty() || text.characterSize <= 0.0f) return;
    WorldText w;
    w.model = object.transform().localToWorldMatrix();
    // A text reads from the side its -z faces; from behind it would show mirrored (the pads
    // carry a second face turned round for that side).
    const glm::vec3 origin{w.model[3]};
    const glm::vec3 facing = -glm::vec3(w.model[2]);
    if (glm::dot(eye - origin, facing) <= 0.0f) return;
    w.text = text.text;
    w.colour = colourOf(text.color);
    w.outline = colourFromBytes(40, 22, 6, 230);
    const float lineHeight = font.loaded() ? font.lineHeight(FontFace::Bold) : 1.0f;
    w.height = text.characterSize / std::max(lineHeight, 0.1f);
    w.bold = true;
    w.glow = true;  // letters stay readable in the dark corridors
    out.texts.push_back(std::move(w));
}

void setCamera(const Engine& engine, RenderScene& out) {
    const Camera* camera = engine.mainCamera();
    if (!camera) {
        // A screen of UI alone: the bars beside the letterboxed canvas are plain black.
        out.environment.fogColour = glm::vec3(0.0f);
        return;
    }
    const Transform& t = camera->transform();
    out.camera.position = t.position();
    out.camera.rotation = t.rotation();
    out.camera.fovY = std::clamp(camera->fieldOfView, 1.0f, 179.0f);
    out.camera.near = std::max(camera->nearClip, 0.01f);
    out.camera.far = std::max(camera->farClip, out.camera.near * 2.0f);
    // What no light reaches fades into the camera's background.
    const Color bg = camera->background;
    out.environment.fogColour = glm::pow(glm::vec3(bg.r, bg.g, bg.b) / 255.0f, glm::vec3(2.2f));
    out.environment.fogDensity = std::isfinite(camera->fogDensity)
                                     ? std::clamp(camera->fogDensity, 0.0f, 10.0f)
                                     : out.environment.fogDensity;
    const Color a = camera->ambient;
    out.environment.ambient = glm::pow(glm::vec3(a.r, a.g, a.b) / 255.0f, glm::vec3(2.2f));
}

HAlign horizontalOf(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft:
        case TextAlign::MiddleLeft:
        case TextAlign::LowerLeft:
            return HAlign::Left;
        case TextAlign::UpperRight:
        case TextAlign::MiddleRight:
        case TextAlign::LowerRight:
            return HAlign::Right;
        default:
            return HAlign::Centre;
    }
}

VAlign verticalOf(TextAlign a) {
    switch (a) {
        case TextAlign::UpperLeft:
        case TextAlign::UpperCenter:
        case TextAlign::UpperRight:
            return VAlign::Top;
        case TextAlign::LowerLeft:
        case TextAlign::LowerCenter:
        case TextAlign::LowerRight:
            return VAlign::Bottom;
        default:
            return VAlign::Middle;
    }
}

ButtonLook lookOf(const Button& button) {
    const ButtonLook look = button.enabled() ? button.look() : ButtonLook::Disabled;
    return look == ButtonLook::Disabled && !button.fades ? ButtonLook::Normal : look;
}

}  // namespace

void captureScene(const Engine& engine, const FontAtlas& font, RenderScene& out) {
    out.meshes.clear();
    out.lights.clear();
    out.texts.clear();
    out.camera = CameraView{};
    out.environment = Environment{};
    out.time = engine.time();
    setCamera(engine, out);
    const glm::vec3 eye = out.camera.position;
    engine.forEachObject([&](GameObject& object) {
        for (const auto& component : object.components()) {
            if (!component->enabled()) continue;
            const Component* c = component.get();
            if (const auto* mesh = dynamic_cast<const MeshRenderer*>(c)) {
                out.meshes.push_back({mesh->primitive, materialNamed(mesh->material),
                                      object.transform().localToWorldMatrix(),
                                      colourOf(mesh->color)});
            } else if (const auto* light = dynamic_cast<const Light*>(c)) {
                addLight(object, *light, out);
            } else if (const auto* text = dynamic_cast<const TextMesh*>(c)) {
                addText(object, *text, font, eye, out);
            }
        }
        return true;
    });
}

void captureUi(Engine& engine, UiDrawList& out) {
    out.clear();
    std::vector<UiElement> elements;
    engine.ui().collectDrawList(elements);
    for (const UiElement& element : elements) {
        const GameObject& object = *element.object;
        const glm::vec2 size = element.rect.size();
        if (size.x <= 0.0f || size.y <= 0.0f) continue;
        // The engine's canvas is y-up from the bottom left, the drawing's y-down from the top.
        const UiRect rect{element.rect.min.x, kReferenceCanvasSize.y - element.rect.max.y, size.x,
                          size.y};
        const Button* button = object.getComponent<Button>();
        if (const Image* image = object.getComponent<Image>(); image && image->enabled()) {
            UiImage i;
            i.rect = rect;
            i.picture = image->picture;
            i.colour = colourOf(image->color);
            if (button) i.colour = buttonTint(i.colour, lookOf(*button));
            i.border = kSliceBorder;
            i.rotation = image->rotation;
            if (image->spinning) i.rotation = engine.time() * 240.0f;
            i.coversWindow = image->coversWindow;
            out.add(std::move(i));
        }
        if (const Text* text = object.getComponent<Text>();
            text && text->enabled() && !text->text.empty()) {
            UiText t;
            t.rect = rect;
            // Blank lines at the end show nothing but would push the rest up off centre.
            t.text = text->text.substr(0, text->text.find_last_not_of(" \t\r\n") + 1);
            if (t.text.empty()) continue;
            // Large text is drawn bigger but shrinks, never below the normal size, where its
            // box is too small for it.
            t.style.minSize = float(std::max(text->fontSize, 1));
            t.style.size = t.style.minSize * std::max(Text::scale, 1.0f);
            t.style.face = text->bold ? FontFace::Bold : FontFace::Regular;
            t.style.horizontal = horizontalOf(text->alignment);
            t.style.vertical = verticalOf(text->alignment);
            t.style.wrap = text->wrap;
            t.colour = colourOf(text->color);
            // A caption fades with its button when the button cannot be pressed.
            const Button* owner = button;
            if (!owner && object.parent()) owner = object.parent()->getComponent<Button>();
            if (owner && lookOf(*owner) == ButtonLook::Disabled) t.colour.w *= 0.55f;
            // Light text gets a soft shadow so it reads over the 3D view as well.
            const float luminance = 0.3f * t.colour.x + 0.59f * t.colour.y + 0.11f * t.colour.z;
            if (luminance > 0.6f) t.shadow = {0.0f, 0.0f, 0.0f, 0.6f * t.colour.w};
            out.add(std::move(t));
        }
    }
}

std::vector<TextOverflow> overflowingTexts(const UiDrawList& list, const FontAtlas& font) {
    // Half a line of glyph overhang is how any label looks; more spills onto its neighbours.
    constexpr float kSlack = 2.0f;
    std::vector<TextOverflow> out;
    if (!font.loaded()) return out;
    for (const UiCommand& command : list.commands) {
        const UiText* t = std::get_if<UiText>(&command);
        if (!t) continue;
        const TextLayout layout = layoutText(font, t->text, t->style, t->rect.x, t->rect.y,
                                             t->rect.width, t->rect.height);
        if (layout.wordCut || layout.height > t->rect.height + kSlack ||
            layout.width > t->rect.width + kSlack)
            out.push_back({t->text, t->rect, {layout.width, layout.height}});
    }
    return out;
}

}  // namespace castelli
