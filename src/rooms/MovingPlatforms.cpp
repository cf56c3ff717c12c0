/*
 * Moves objects from animator states and lets others ride on them. A tap only sets a trigger; the
 * state the animator then enters turns the next direction round and writes the label, and its
 * updates do the moving. The direction components move in the same way but along world axes.
 * Carriers work from trigger volumes instead, by making the rider a child.
 */
#include "rooms/MovingPlatforms.h"

#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Physics.h"
#include "platform/physics/CharacterController.h"

namespace castelli {
namespace {

constexpr std::string_view kLog = "PLATFORMS";
constexpr float kTakeUpSlack = 0.01f;  // feet this little below a deck's top already stand on it
constexpr float kRimInset = 0.05f;     // a rider taken up stands this far inside the rim

}  // namespace

// ---- VerticalMovement ----

Animator* VerticalMovement::findAnimator() {
    // Looked up again while the reference is empty, so a tap does not depend on start having found
    // it.
    if (!animator) animator = getComponent<Animator>();
    return animator.get();
}

void VerticalMovement::start() {
    findAnimator();
}

void VerticalMovement::onTapped() {
    // dir is not changed here but when the state is entered, so a second tap before that sends the
    // same trigger again.
    const char* trigger = dir == Direction::Down ? "Down" : "Up";
    logDebug(kLog, trigger);
    if (Animator* a = findAnimator())
        a->setTrigger(trigger);
    else
        logWarning(kLog, "'" + gameObject().name() + "' has no animator to move it");
}

void VerticalMovement::UpStateEnter() {
    dir = Direction::Down;
    // The label names the way the object is going now, while dir already holds the way of the next
    // tap.
    sendMessage(gameObject(), "SetLabel", std::string("Up"));
}

void VerticalMovement::DownStateEnter() {
    dir = Direction::Up;
    sendMessage(gameObject(), "SetLabel", std::string("Down"));
}

void VerticalMovement::UpStateUpdate() {
    logDebug(kLog, "UpStateUpdate");
    // Space::Self makes a tilted object move along its own tilted axis; a frame of 0.02 s moves it
    // 0.02 units.
    transform().translate(glm::vec3(0.0f, 1.0f, 0.0f) * engine().deltaTime(), Space::Self);
}

void VerticalMovement::DownStateUpdate() {
    logDebug(kLog, "DownStateUpdate");
    transform().translate(glm::vec3(0.0f, -1.0f, 0.0f) * engine().deltaTime(), Space::Self);
}

// ---- the direction components ----

template <class Self>
void DirectionStateOf<Self>::travel(glm::vec3 direction) {
    // The base class depends on Self, so transform() is only found through this->.
    Transform& t = this->transform();
    t.setPosition(t.position() + direction * speed * engine().deltaTime());
}

// The body of travel is in this source file only, so each direction component needs its
// instantiation here; a new one without it would fail to link.
template class DirectionStateOf<UpState>;
template class DirectionStateOf<UpState0>;
template class DirectionStateOf<DownState0>;
template class DirectionStateOf<NorthState>;
template class DirectionStateOf<SouthState>;
template class DirectionStateOf<EastState>;
template class DirectionStateOf<WestState>;

// ---- HoldCharacter ----

void HoldCharacter::onTriggerEnter(GameObject& other) {
    // What carries the carrier cannot ride on it: the tree would loop.
    if (gameObject().isChildOf(other)) return;
    other.setParent(&gameObject(), true);
    // Works in world positions, so having just become a child does not disturb the result.
    takeUp(other);
}

void HoldCharacter::takeUp(GameObject& rider) const {
    // A player whose feet are below the deck's top when the volume takes them (the deck ran
    // into them, or they came from the floor it runs on) would ride sunk in it, perched on its
    // rim: they are set on the top, their middle just inside the rim.
    const CharacterController* capsule = rider.getComponent<CharacterController>();
    const BoxCollider* deck = nullptr;
    for (const BoxCollider* box : gameObject().getComponents<BoxCollider>()) {
        // With several solid boxes, the last one found counts as the deck.
        if (!box->isTrigger) deck = box;
    }
    // Without a character controller or a solid box nothing is lifted, but the object still rides
    // as a child.
    if (!capsule || !deck) return;
    const Transform& t = transform();
    const glm::vec3 scale = t.lossyScale();
    // Scale is applied but rotation is not, so the deck is taken as lying along the world axes.
    const glm::vec3 centre = t.position() + deck->center * scale;
    const glm::vec3 half = deck->size * scale * 0.5f;
    const float top = centre.y + half.y;
    glm::vec3 at = rider.transform().position();
    const float feet =
        at.y + capsule->center.y - capsule->worldHeight() * 0.5f - capsule->skinWidth;
    // Feet already on top stay as they are, and so do feet more than a step below the deck's
    // underside. With a deck from -0.5 to 0.5 and a step offset of 0.3, feet from -0.8 up to just
    // under 0.49 are lifted.
    if (feet >= top - kTakeUpSlack || feet < centre.y - half.y - capsule->stepOffset) return;
    at.y += top - feet;
    // The floor of zero keeps the clamp bounds in order on a deck narrower than twice the inset,
    // where the rider ends up in the middle. The y of this vector is the extent along z.
    const glm::vec2 inside = glm::max(glm::vec2(half.x, half.z) - kRimInset, glm::vec2(0.0f));
    at.x = glm::clamp(at.x, centre.x - inside.x, centre.x + inside.x);
    at.z = glm::clamp(at.z, centre.z - inside.y, centre.z + inside.y);
    rider.transform().setPosition(at);
}

void HoldCharacter::onTriggerExit(GameObject& other) {
    // An object that has since been given another parent, such as a second carrier, is left with
    // it.
    if (other.parent() == &gameObject()) other.setParent(nullptr, true);
}

// ---- CubeLabel ----

void CubeLabel::SetLabel(std::string label) {
    // label is moved from only in this branch, so the warning can still print it.
    if (TextMesh* mesh = textMesh.get())
        mesh->text = std::move(label);
    else
        logWarning(kLog, "'" + gameObject().name() + "' has no label to write \"" + label + "\"");
}

// ---- registration ----

CASTELLI_REGISTER_COMPONENT(VerticalMovement, [](auto& ops) {
    using V = VerticalMovement;
    // The added names make the methods callable by name, and onState ties them to the animator.
    // Both numbered states of a direction share the same methods.
    ops.add("UpStateEnter", &V::UpStateEnter)
        .add("DownStateEnter", &V::DownStateEnter)
        .add("UpStateUpdate", &V::UpStateUpdate)
        .add("DownStateUpdate", &V::DownStateUpdate)
        .add("Tap", &V::onTapped)
        .onState(StateMoment::Enter, {"Base.UpState0", "Base.UpState1"}, &V::UpStateEnter)
        .onState(StateMoment::Enter, {"Base.DownState0", "Base.DownState1"}, &V::DownStateEnter)
        .onState(StateMoment::Update, {"Base.UpState0", "Base.UpState1"}, &V::UpStateUpdate)
        .onState(StateMoment::Update, {"Base.DownState0", "Base.DownState1"}, &V::DownStateUpdate);
});

// The operation names are made from the method names, and State must be a string literal because
// it is joined to "Base." at compile time.
#define CASTELLI_DIRECTION_STATE(Class, State, EnterOp, UpdateOp)             \
    CASTELLI_REGISTER_COMPONENT(Class, [](auto& ops) {                        \
        ops.add(#EnterOp, &Class::EnterOp)                                    \
            .add(#UpdateOp, &Class::UpdateOp)                                 \
            .onState(StateMoment::Enter, {"Base." State}, &Class::EnterOp)    \
            .onState(StateMoment::Update, {"Base." State}, &Class::UpdateOp); \
    })

// Each component answers to its own state only, so NorthState and SouthState on one object take
// turns as the animator changes state.
CASTELLI_DIRECTION_STATE(UpState, "UpState", UpEnter, UpUpdate);
CASTELLI_DIRECTION_STATE(UpState0, "UpState0", UpEnter, UpUpdate);
CASTELLI_DIRECTION_STATE(DownState0, "DownState0", DownEnter, DownUpdate);
CASTELLI_DIRECTION_STATE(NorthState, "NorthState", NorthEnter, NorthUpdate);
CASTELLI_DIRECTION_STATE(SouthState, "SouthState", SouthEnter, SouthUpdate);
CASTELLI_DIRECTION_STATE(EastState, "EastState", EastEnter, EastUpdate);
CASTELLI_DIRECTION_STATE(WestState, "WestState", WestEnter, WestUpdate);

#undef CASTELLI_DIRECTION_STATE

CASTELLI_REGISTER_COMPONENT(HoldCharacter);
// This name must match the one VerticalMovement sends, or the label is not written.
CASTELLI_REGISTER_COMPONENT(CubeLabel,
                            [](auto& ops) { ops.add("SetLabel", &CubeLabel::SetLabel); });

}  // namespace castelli
