/*
 * Merges two physical keys into one virtual button, which is registered with the input manager on
 * enable and taken out on disable.
 */
#include "player/JumpButton.h"

#include "platform/Engine.h"

namespace castelli {

void JumpButton::onEnable() {
    button_ = std::make_shared<VirtualButton>(buttonName);
    input().registerButton(button_);
}

void JumpButton::onDisable() {
    if (button_ && input().buttonExists(buttonName)) input().unregisterButton(buttonName);
    button_.reset();
}

void JumpButton::update(float /*dt*/) {
    if (!button_) return;
    const Input& in = input();
    if (in.keyDown(Key::Space) || in.keyDown(Key::PadSouth)) button_->press();
    // With both keys down, lifting one keeps the button pressed; the release comes when neither is
    // held.
    if ((in.keyUp(Key::Space) || in.keyUp(Key::PadSouth)) && !in.keyHeld(Key::Space) &&
        !in.keyHeld(Key::PadSouth)) {
        button_->release();
    }
}

CASTELLI_REGISTER_COMPONENT(JumpButton);

}  // namespace castelli
