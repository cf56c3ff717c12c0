/*
 * Finds the quiz objects of the loaded scene by path and applies small changes to them: stick
 * pictures, sounds and hearts. The lookups return nullptr for a missing object or component, so
 * their results can be passed from one to the next and tested once at the end. No object is
 * remembered between calls, so a scene change leaves no stale pointer here.
 */
#include "quiz/QuizScene.h"

#include <vector>

#include "navigation/MobileJoystick.h"
#include "platform/Audio.h"
#include "platform/Engine.h"
#include "platform/Log.h"
#include "platform/Prefs.h"
#include "platform/Ui.h"

namespace castelli::quiz {
namespace {

void setImagesBelow(GameObject& object, bool shown) {
    for (Image* image : object.getComponentsInChildren<Image>(true)) image->setEnabled(shown);
}

}  // namespace

bool inDungeon() {
    return engine().activeSceneName() == kDungeonScene;
}

// A Text on the object itself wins over the one on its child "Text".
Text* labelOf(GameObject* object) {
    if (!object) return nullptr;
    if (Text* text = object->getComponent<Text>()) return text;
    if (GameObject* child = object->child("Text")) return child->getComponent<Text>();
    return nullptr;
}

Text* labelAt(std::string_view path) {
    return labelOf(engine().find(path));
}

Image* imageOf(GameObject* object) {
    return object ? object->getComponent<Image>() : nullptr;
}

Button* buttonOf(GameObject* object) {
    return object ? object->getComponent<Button>() : nullptr;
}

MobileJoystick* movementStick() {
    GameObject* stick = engine().find(kSticks[0]);
    return stick ? stick->getComponent<MobileJoystick>() : nullptr;
}

void setSticksImageShown(bool shown) {
    for (std::string_view path : kSticks) {
        GameObject* stick = engine().find(path);
        // A missing stick is skipped, so the remaining ones still change.
        if (!stick) continue;
        // A movement stick knows its own pictures; any other stick shows every image it holds.
        if (MobileJoystick* joystick = stick->getComponent<MobileJoystick>())
            joystick->setImageShown(shown);
        else
            setImagesBelow(*stick, shown);
    }
}

bool playSound(int index) {
    GameObject* audio = engine().find("Audio");
    if (!audio) {
        logDebug("QUIZ", "no object Audio: the sound is not played");
        return false;
    }
    std::vector<AudioSource*> sources = audio->getComponents<AudioSource>();
    // The index is the place among the AudioSource components of "Audio". The negative test comes
    // before the cast to an unsigned type; with two sources, index 3 is refused and logged.
    if (index < 0 || index >= static_cast<int>(sources.size())) {
        logDebug("QUIZ", "Audio has no sound " + std::to_string(index));
        return false;
    }
    sources[static_cast<std::size_t>(index)]->play();
    return true;
}

std::array<ObjectRef, 3> findHearts() {
    return {engine().find("Canvas/Vite/Button"), engine().find("Canvas/Vite/Button (1)"),
            engine().find("Canvas/Vite/Button (2)")};
}

void markHeartLost(GameObject* heart, int k) {
    setActive(heart, false);
    setActive(engine().find("Canvas/Vite/Cuoremorto" + std::to_string(k)), true);
}

void drawHearts(int count, const std::array<ObjectRef, 3>& hearts) {
    switch (count) {
        case 2:
            // Array places are one below heart numbers: hearts[2] is heart 3 and goes with
            // "Cuoremorto3".
            markHeartLost(hearts[2].get(), 3);
            break;
        case 1:
            markHeartLost(hearts[2].get(), 3);
            markHeartLost(hearts[1].get(), 2);
            break;
        case 0:
            if (Image* image = imageOf(hearts[0].get())) image->color = Color::red();
            break;
        default:
            break;
    }
}

}  // namespace castelli::quiz
