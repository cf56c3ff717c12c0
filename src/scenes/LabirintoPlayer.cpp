// The player's part of "Labirinto": "FPSController" standing in the first cell, the rotation
// stick on "Canvas"/"MobileJoystick_rotation" feeding the look axes, the candles' flicker, the
// way markers (the button "Canvas"/"Segna" drops two glowing markers "Segno" under "Segni"
// where the player stands; a wrong answer blows them all out), and the scene's physics (the
// maze's floor tiles, walls and pillars carry box colliders, the letter pads trigger volumes).
#include "maze/MarkPath.h"
#include "navigation/MobileJoystick.h"
#include "platform/Rendering.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/physics/PhysicsScene.h"
#include "player/FireLightScript.h"
#include "player/PlayerRig.h"
#include "player/Rotazione.h"
#include "scenes/SceneParts.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

using uikit::Place;

/// The stick of the bottom-right corner, made like the movement stick if the quiz part has not.
GameObject& rotationStickObject(Scene& scene, GameObject& canvas) {
    if (GameObject* found = canvas.child("MobileJoystick_rotation")) return *found;
    Place place = uikit::rotationStickPlace(canvas);
    GameObject& stick = uikit::image(scene, canvas, "MobileJoystick_rotation", "stick_base", place,
                                     Color::white().withAlpha(170));
    stick.getComponent<Image>()->raycastTarget = true;
    uikit::image(scene, stick, "Knob", "stick_knob", Place::centre({0, 0}, {140, 140}),
                 Color::white().withAlpha(220));
    return stick;
}

/// A cold glow, unlike the candles' warm one, so a marker never passes for a candle.
constexpr Color kMarkerColour{120, 205, 255, 255};

/// The way markers: MarkPath on the player, the template "Segno" (tagged "Mark", no collider, so
/// the player walks through it) and the button below the clock.
void buildMarkers(Scene& scene, GameObject& canvas, GameObject& player) {
    GameObject& marker = scene.createTemplate("Segno");
    marker.setTag("Mark");
    marker.transform().setLocalScale(glm::vec3(0.22f));
    MeshRenderer& glow = marker.addComponent<MeshRenderer>();
    glow.primitive = Primitive::Sphere;
    glow.material = "flame";
    glow.color = kMarkerColour;

    MarkPath& path = player.addComponent<MarkPath>();
    path.ParentMarker = scene.createObject("Segni").ref();
    path.Marker = marker.ref();

    // Below the clock in the left column of the heads-up display.
    GameObject& button = uikit::twinButton(scene, canvas, "Segna", "Segna", "Mark",
                                           Place::at({0, 1}, {30, -470}, {300, 90}));
    uikit::bind(button, player, "MarkPath", "SetMarker");
}

}  // namespace

void buildLabirintoPlayer(Scene& scene, GameObject& canvas) {
    installPhysics(scene);

    // The first cell's centre is the origin; the start platform "Esagono" lies there.
    PlayerRigSettings settings;
    settings.position = {0.0f, 1.0f, 0.0f};
    GameObject& player = buildPlayerRig(scene, settings);
    buildMarkers(scene, canvas, player);

    GameObject& stick = rotationStickObject(scene, canvas);
    if (!stick.getComponent<RotationStick>()) {
        Rotazione& look = stick.addComponent<Rotazione>();
        look.horizontalAxisName = "HorizontalLook";
        look.verticalAxisName = "VerticalLook";
    }

    // Candles flicker about the brightness the maze gives them.
    if (GameObject* candle = scene.findTemplate("Candela1")) {
        if (!candle->getComponent<FireLightScript>()) {
            FireLightScript& flame = candle->addComponent<FireLightScript>();
            flame.minIntensity = 0.65f;
            flame.maxIntensity = 1.05f;
        }
    }
}

}  // namespace castelli
