// The engine's own components in the class table, with the operations scripts and bindings use.
#include "platform/Animator.h"
#include "platform/Audio.h"
#include "platform/Physics.h"
#include "platform/Rendering.h"
#include "platform/Ui.h"

namespace castelli {

// Each registration is a static initializer that runs before main, and its variable name is built
// from `__LINE__`, so two registrations cannot share a line.
CASTELLI_REGISTER_COMPONENT(Camera);
CASTELLI_REGISTER_COMPONENT(Light);
CASTELLI_REGISTER_COMPONENT(MeshRenderer);
CASTELLI_REGISTER_COMPONENT(TextMesh, [](auto& ops) {
    // The lambda gets the raw argument and counts as successful whatever comes in: 2.5 shows as
    // "2.5", and a call without an argument empties the text.
    ops.add("SetText", [](TextMesh& t, const OpArg& a) { t.text = opArgToString(a).value_or(""); });
});
CASTELLI_REGISTER_COMPONENT(BoxCollider);
CASTELLI_REGISTER_COMPONENT(CapsuleCollider);
CASTELLI_REGISTER_COMPONENT(SphereCollider);
CASTELLI_REGISTER_COMPONENT(MeshCollider);
CASTELLI_REGISTER_COMPONENT(Rigidbody);
CASTELLI_REGISTER_COMPONENT(Canvas, [](auto& ops) {
    // Goes through setEnabled, not the bare flag, so onEnable and onDisable follow.
    ops.add("Enable", [](Canvas& c, const OpArg&) { c.setEnabled(true); });
    ops.add("Disable", [](Canvas& c, const OpArg&) { c.setEnabled(false); });
});
CASTELLI_REGISTER_COMPONENT(RectTransform);
CASTELLI_REGISTER_COMPONENT(Text, [](auto& ops) {
    ops.add("SetText", [](Text& t, const OpArg& a) { t.text = opArgToString(a).value_or(""); });
});
CASTELLI_REGISTER_COMPONENT(Image);
CASTELLI_REGISTER_COMPONENT(Button, [](auto& ops) { ops.add("Click", &Button::click); });
CASTELLI_REGISTER_COMPONENT(Animator, [](auto& ops) {
    // A trigger named by a number arrives as its text, so 3 sets "3"; no argument passes an empty
    // name.
    ops.add("SetTrigger",
            [](Animator& a, const OpArg& t) { a.setTrigger(opArgToString(t).value_or("")); });
    ops.add("Play", [](Animator& a, const OpArg& s) { a.play(opArgToString(s).value_or("")); });
});
CASTELLI_REGISTER_COMPONENT(StateMachineDispatcher);
CASTELLI_REGISTER_COMPONENT(Animation, [](auto& ops) {
    // Without an argument, play receives the empty string and decides itself what that means.
    ops.add("Play", [](Animation& a, const OpArg& s) { a.play(opArgToString(s).value_or("")); });
    ops.add("Stop", &Animation::stop);
});
CASTELLI_REGISTER_COMPONENT(AudioSource, [](auto& ops) {
    ops.add("Play", &AudioSource::play);
    ops.add("Stop", &AudioSource::stop);
});

}  // namespace castelli
