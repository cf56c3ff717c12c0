// The player of a castle's rooms scene: "FPSController" (the rooms' own part places it where
// the rooms begin), the rotation stick "Canvas"/"MobileJoystick_rotation" in the bottom-right
// corner feeding the look axes, and the scene's physics. In the rooms the player looks up and
// down as well as around.
#include <string_view>

#include "platform/Component.h"
#include "platform/Rendering.h"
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

}  // namespace

void buildRoomsPlayer(Scene& scene, GameObject& canvas, std::string_view /*castleScene*/) {
    installPhysics(scene);

    GameObject& player = buildPlayerRig(scene);
    // The halls are wider than the dungeon's corridors: thinner dark, so their far walls and
    // vaults show, a little more light where no torch reaches, and a night sky over the
    // courtyards.
    if (GameObject* eye = player.child("FirstPersonCharacter")) {
        if (Camera* camera = eye->getComponent<Camera>()) {
            camera->fogDensity = 0.035f;
            camera->ambient = {96, 90, 86, 255};
            camera->background = {14, 18, 32, 255};
        }
    }
    if (ComponentRegistry::shared().find("HoverPad") && !player.getComponent("HoverPad")) {
        player.addComponent("HoverPad");
    }

    GameObject* stick = canvas.child("MobileJoystick_rotation");
    if (!stick) {
        stick = &uikit::image(scene, canvas, "MobileJoystick_rotation", "stick_base",
                              uikit::rotationStickPlace(canvas), Color::white().withAlpha(170));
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
