// The player of a castle's rooms scene: "FPSController" (the rooms' own part places it where
// the rooms begin), the rotation stick "Canvas"/"MobileJoystick_rotation" in the bottom-right
// corner feeding the look axes, and the scene's physics. In the rooms the player looks up and
// down as well as around.
#include <string_view>

#include "platform/Component.h"
#include "platform/Scene.h"
#include "platform/Ui.h"
#include "platform/physics/PhysicsScene.h"
#include "player/PlayerRig.h"
#include "player/Rotazione.h"
#include "scenes/SceneParts.h"
#include "scenes/UiKit.h"

namespace castelli {
namespace {

using uikit::Place;

/// The rotation stick mirrors the movement stick in the bottom-right corner.
Place mirroredStickPlace(const GameObject& canvas) {
    Place left = Place::at({0, 0}, {90, 90}, {320, 320});
    if (const GameObject* movement = canvas.child("MobileJoystick")) {
        if (const auto* rect = movement->getComponent<RectTransform>()) {
            left.anchorMin = rect->anchorMin;
            left.anchorMax = rect->anchorMax;
            left.pivot = rect->pivot;
            left.position = rect->anchoredPosition;
            left.size = rect->sizeDelta;
        }
    }
    Place right = left;
    right.anchorMin.x = 1.0f - left.anchorMax.x;
    right.anchorMax.x = 1.0f - left.anchorMin.x;
    right.pivot.x = 1.0f - left.pivot.x;
    right.position.x = -left.position.x;
    return right;
}

}  // namespace

void buildRoomsPlayer(Scene& scene, GameObject& canvas, std::string_view /*castleScene*/) {
    installPhysics(scene);

    GameObject& player = buildPlayerRig(scene);
    if (ComponentRegistry::shared().find("HoverPad") && !player.getComponent("HoverPad")) {
        player.addComponent("HoverPad");
    }

    GameObject* stick = canvas.child("MobileJoystick_rotation");
    if (!stick) {
        stick = &uikit::image(scene, canvas, "MobileJoystick_rotation", "stick_base",
                              mirroredStickPlace(canvas), Color::white().withAlpha(170));
        stick->getComponent<Image>()->raycastTarget = true;
        uikit::image(scene, *stick, "Knob", "stick_knob", Place::centre({0, 0}, {140, 140}),
                     Color::white().withAlpha(220));
    }
    if (!stick->getComponent<RotationStick>()) {
        RotazionePrimo& look = stick->addComponent<RotazionePrimo>();
        look.horizontalAxisName = "HorizontalLook";
        look.verticalAxisName = "VerticalLook";
    }
}

}  // namespace castelli
