// The maze's part of "Labirinto": the builder "MazeSpawner" with the templates it copies (floor
// tile, wall, candle, pillar, the goal marker and the 26 letter pads "A" to "Z") and the level
// clock "Canvas"/"Timer"/"Text".
//
// Sizes, in units, for cells of 5 with gaps of 0.2: a floor tile covers its cell and the gap
// beside it (5.2 square, its top at y 0); a wall is 5 long, 3 high and 0.2 thick, standing on the
// floor because its template sits at y 1.5 (which also hangs the candles at mid-height); a pillar
// of 0.6 square at every cell corner closes the gaps between the walls. A pad stands at y 1: a
// stone pedestal with a gold plate, its letter large above it turning slowly, lit from within.
#include <string>

#include "maze/MazeSpawner.h"
#include "platform/Animator.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "scenes/SceneParts.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

using uikit::Place;

constexpr Color kWax{242, 232, 208, 255};
constexpr Color kFlame{255, 190, 90, 255};
constexpr Color kCandleLight{255, 178, 102, 255};

GameObject& part(Scene& scene, GameObject& parent, std::string name, glm::vec3 position,
                 glm::vec3 scale) {
    GameObject& object = scene.createObject(std::move(name), &parent);
    object.transform().setLocalPosition(position);
    object.transform().setLocalScale(scale);
    return object;
}

MeshRenderer& mesh(GameObject& object, Primitive primitive, std::string material,
                   Color color = Color::white()) {
    MeshRenderer& renderer = object.addComponent<MeshRenderer>();
    renderer.primitive = primitive;
    renderer.material = std::move(material);
    renderer.color = color;
    return renderer;
}

GameObject& floorTemplate(Scene& scene) {
    // A plane at the top of a thin box collider, so the floor's surface is y 0.
    GameObject& floor = scene.createTemplate("Floor");
    floor.transform().setLocalScale({5.2f, 0.2f, 5.2f});
    mesh(floor, Primitive::Plane, "stone");
    floor.addComponent<BoxCollider>().center = {0.0f, -0.5f, 0.0f};
    return floor;
}

GameObject& wallTemplate(Scene& scene) {
    GameObject& wall = scene.createTemplate("Wall");
    wall.transform().setLocalPosition({0.0f, 1.5f, 0.0f});
    wall.transform().setLocalScale({5.0f, 3.0f, 0.2f});
    mesh(wall, Primitive::Cube, "brick");
    wall.addComponent<BoxCollider>();
    return wall;
}

GameObject& candleTemplate(Scene& scene) {
    // The light sits on the candle itself, where a flicker can find it.
    GameObject& candle = scene.createTemplate("Candela1");
    Light& light = candle.addComponent<Light>();
    light.color = kCandleLight;
    light.intensity = 0.9f;
    light.range = 6.0f;
    mesh(part(scene, candle, "Piattino", {0.0f, -0.17f, 0.0f}, {0.22f, 0.04f, 0.22f}),
         Primitive::Cylinder, "metal");
    mesh(part(scene, candle, "Cera", {0.0f, 0.0f, 0.0f}, {0.1f, 0.3f, 0.1f}), Primitive::Cylinder,
         "wax", kWax);
    mesh(part(scene, candle, "Fiamma", {0.0f, 0.21f, 0.0f}, {0.06f, 0.11f, 0.06f}),
         Primitive::Sphere, "flame", kFlame);
    return candle;
}

GameObject& pillarTemplate(Scene& scene) {
    GameObject& pillar = scene.createTemplate("Pillar");
    BoxCollider& body = pillar.addComponent<BoxCollider>();
    body.center = {0.0f, 1.55f, 0.0f};
    body.size = {0.6f, 3.1f, 0.6f};
    mesh(part(scene, pillar, "Fusto", {0.0f, 1.5f, 0.0f}, {0.5f, 3.0f, 0.5f}), Primitive::Cube,
         "stone");
    mesh(part(scene, pillar, "Capitello", {0.0f, 3.05f, 0.0f}, {0.7f, 0.1f, 0.7f}), Primitive::Cube,
         "stone");
    return pillar;
}

/// The idle animation of a pad: the letter turns once every 3 seconds and floats up and down.
Animator& padAnimation(GameObject& pad) {
    Animator& animator = pad.addComponent<Animator>();
    AnimatorState& up = animator.addState("Su", 1.5f, "Giu");
    up.tracks.push_back(
        {"Lettera", TrackProperty::LocalPosition, {0, 0.55f, 0, 0}, {0, 0.75f, 0, 0}});
    up.tracks.push_back({"Lettera", TrackProperty::LocalEuler, {0, 0, 0, 0}, {0, 180, 0, 0}});
    AnimatorState& down = animator.addState("Giu", 1.5f, "Su");
    down.tracks.push_back(
        {"Lettera", TrackProperty::LocalPosition, {0, 0.75f, 0, 0}, {0, 0.55f, 0, 0}});
    down.tracks.push_back({"Lettera", TrackProperty::LocalEuler, {0, 180, 0, 0}, {0, 360, 0, 0}});
    return animator;
}

GameObject& padTemplate(Scene& scene, char letter) {
    GameObject& pad = scene.createTemplate(std::string(1, letter));
    pad.setTag("Lettera");
    // The volume reaches the floor and is wider than the pedestal, so the player's body enters
    // it before touching anything.
    BoxCollider& volume = pad.addComponent<BoxCollider>();
    volume.size = {1.8f, 2.0f, 1.8f};
    volume.isTrigger = true;
    padAnimation(pad);

    mesh(part(scene, pad, "Piedistallo", {0.0f, -0.7f, 0.0f}, {1.1f, 0.6f, 1.1f}),
         Primitive::Cylinder, "stone");
    mesh(part(scene, pad, "Piastra", {0.0f, -0.38f, 0.0f}, {1.3f, 0.05f, 1.3f}),
         Primitive::Cylinder, "gold");
    GameObject& glyph = part(scene, pad, "Lettera", {0.0f, 0.55f, 0.0f}, glm::vec3(1.0f));
    for (const char* side : {"Fronte", "Retro"}) {
        // Two faces back to back, so the letter reads from both sides while it turns.
        GameObject& face = part(scene, glyph, side, glm::vec3(0.0f), glm::vec3(1.0f));
        if (std::string_view(side) == "Retro") face.transform().setLocalEulerAngles({0, 180, 0});
        TextMesh& text = face.addComponent<TextMesh>();
        text.text = std::string(1, letter);
        text.color = uikit::kAccentColour;
        text.characterSize = 1.4f;
        text.fontSize = 128;
    }
    Light& glow =
        part(scene, pad, "Luce", {0.0f, 0.2f, 0.0f}, glm::vec3(1.0f)).addComponent<Light>();
    glow.color = uikit::kAccentColour;
    glow.intensity = 1.5f;
    glow.range = 4.0f;
    return pad;
}

void buildClock(Scene& scene, GameObject& canvas) {
    // The left column of the heads-up display, below the hearts, the right answers and the
    // riddle button (which end at y 730).
    GameObject& panel =
        uikit::panel(scene, canvas, "Timer", Place::at({0, 1}, {30, -360}, {300, 90}));
    uikit::LabelStyle style = uikit::buttonStyle();
    style.color = uikit::kTextColour;
    uikit::label(scene, panel, "Text", formatLevelClock(0.0f), uikit::captionPlace(4), style);
}

}  // namespace

void buildLabirintoMaze(Scene& scene, GameObject& canvas) {
    buildClock(scene, canvas);

    GameObject& holder = scene.createObject(std::string(MazeSpawner::kObjectName));
    MazeSpawner& spawner = holder.addComponent<MazeSpawner>();
    spawner.FullRandom = true;  // a new maze at every level start; --seed still repeats a run
    spawner.Floor = floorTemplate(scene).ref();
    spawner.Wall = wallTemplate(scene).ref();
    spawner.Candela1 = candleTemplate(scene).ref();
    spawner.Pillar = pillarTemplate(scene).ref();
    spawner.GoalTemplate = scene.createTemplate("Goal").ref();
    spawner.LettereTemplates.clear();
    for (const char letter : spawner.alfabeto)
        spawner.LettereTemplates.push_back(padTemplate(scene, letter).ref());
}

}  // namespace castelli
