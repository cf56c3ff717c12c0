/*
 * Reacts to what the player's body walks into by matching the other object's tag or name. A letter
 * pad goes through call to the dungeon quiz, a wrong key through wrongKey to the Contenuti
 * routine, and the right key straight to the final question. awake must run first, as it fills
 * array, the shared pool of page sets that Contenuti draws from and shrinks, and looks up the
 * panels the handlers open.
 */
#include "maze/HoverPad.h"

#include <algorithm>

#include "maze/RandomHelper.h"
#include "navigation/MobileJoystick.h"
#include "navigation/Progress.h"
#include "navigation/SceneFlow.h"
#include "platform/Animator.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/StateRegistry.h"
#include "platform/Ui.h"
#include "quiz/ParserXML.h"

namespace castelli {
namespace {

constexpr std::string_view kLog = "PADS";

}  // namespace

void HoverPad::awake() {
    array = {0, 1, 2};
    GameObject* stickObject = engine().find("Canvas/MobileJoystick");
    rg = stickObject ? stickObject->getComponent<MobileJoystick>() : nullptr;
    // Only outside kLabirintoScene is enigma looked up, and panel then refers to the same object.
    if (engine().activeSceneName() == kLabirintoScene) {
        panel = engine().find("Canvas/Panel");
    } else {
        enigma = engine().find("Canvas/Enigma");
        panel = enigma;
    }
}

MobileJoystick* HoverPad::stick() {
    // A stick that awake did not find is looked up again on each call until it turns up; callers
    // still have to check for null.
    if (!rg) {
        GameObject* stickObject = engine().find("Canvas/MobileJoystick");
        rg = stickObject ? stickObject->getComponent<MobileJoystick>() : nullptr;
    }
    return rg.get();
}

void HoverPad::onTriggerEnter(GameObject& other) {
    if (other.compareTag("Lettera")) {
        if (MobileJoystick* s = stick()) s->Suspend();
        if (Animator* idle = other.getComponent<Animator>()) idle->setEnabled(false);
        // In other scenes a letter only suspends the stick and stops its animation.
        if (engine().activeSceneName() == kLabirintoScene) call(other);
    }
    if (other.name() == "Chiave(Clone)") {
        wrongKey(other);
        if (MobileJoystick* s = stick()) s->setEnabled(false);
    }
    if (other.name() == "Chiave_Santangelo(Clone)") {
        wrongKey(other);
        if (MobileJoystick* s = stick()) s->setEnabled(false);
        return;
    }
    if (other.name() == "vera") {
        setActive(enigma.get(), true);
        GameObject* canvas = engine().find("Canvas");
        Component* quiz = canvas ? canvas->getComponent("ParserLivello2") : nullptr;
        if (quiz)
            callOperation(*quiz, "GetDomanda");
        else
            logWarning(kLog, "no ParserLivello2 on Canvas: the final question is not asked");
    }
}

void HoverPad::call(GameObject& pad) {
    setActive(panel.get(), true);
    GameObject* canvas = engine().find("Canvas");
    appoggio* quiz = canvas ? canvas->getComponent<appoggio>() : nullptr;
    if (!quiz) {
        logWarning(kLog, "no appoggio on Canvas: pad '" + pad.name() + "' asks nothing");
        return;
    }
    quiz->GetDomanda(pad);
}

void HoverPad::wrongKey(GameObject& key) {
    const std::string code = progress::languageCode();
    GameObject* message = engine().find("Canvas/Panel");
    setActive(message, true);
    setActive(message ? message->child("Text" + code) : nullptr, true);
    // The routine outlives this call, so it gets a reference to the key rather than the object
    // itself.
    startRoutine(Contenuti(key.ref()));
    if (MobileJoystick* s = stick()) s->Suspend();
}

Routine HoverPad::Contenuti(ObjectRef key) {
    co_await waitSeconds(kPagesDelay);
    const std::string code = progress::languageCode();
    GameObject* pages = engine().find("Canvas/Panel");
    if (pages) {
        setActive(pages->child("Text" + code), false);
        for (const char* name : {"Back", "Forward", "Button (2)"})
            setActive(pages->child(name), true);
    }
    if (array.empty()) {
        logWarning(kLog, "every page set has been shown: this key shows none");
    } else {
        // i is a position and n the set's number: once set 1 is used up, array is {0, 2} and i = 1
        // gives n = 2.
        const int i = RandomHelper::Instance().range(0, static_cast<int>(array.size()));
        const int n = array[static_cast<std::size_t>(i)];
        if (pages) {
            GameObject* set = pages->child("Panel" + std::to_string(n) + code);
            setActive(set, true);
            if (GameObject* forward = pages->child("Forward")) {
                if (Button* button = forward->getComponent<Button>()) button->interactable = true;
            }
            setActive(set ? set->child("Testo0") : nullptr, true);
        }
        // No wait lies between the draw and this removal, so two keys picked up within the delay
        // still get different sets.
        array.erase(array.begin() + i);
        logDebug(kLog, "page set " + std::to_string(n) + " shown");
    }
    // Reached on every path after the wait, so the key goes even when no set is left or the panel
    // is missing.
    engine().destroy(key.get());
}

namespace {

/// `call` from a binding or a script: the argument is the pad's path or name.
void callByPath(HoverPad& self, const OpArg& arg) {
    const std::optional<std::string> path = opArgToString(arg);
    GameObject* pad = path ? engine().find(*path) : nullptr;
    // An argument that yields no path and a path that finds no object end here alike, before call
    // needs a real pad.
    if (!pad) {
        logWarning(kLog, "call: no pad at " + describeOpArg(arg));
        return;
    }
    self.call(*pad);
}

}  // namespace

CASTELLI_REGISTER_COMPONENT(HoverPad, [](auto& ops) { ops.add("call", &callByPath); });
CASTELLI_REGISTER_FIELD(HoverPad, "HoverPad.array", "FPSController",
                        [](const HoverPad& h) { return nlohmann::json(h.array); });

}  // namespace castelli
