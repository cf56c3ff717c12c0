// The scene objects the quiz components work on, found by path each time they are needed, and
// the small acts they share (showing the sticks' pictures, playing a sound of "Audio").
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/GameObject.h"

namespace castelli {

class Button;
class Image;
class MobileJoystick;
class Text;

namespace quiz {

/// The dungeon scene, where the answers go to the dungeon quiz.
inline constexpr std::string_view kDungeonScene = "Labirinto";
/// The question panel of the dungeon and of a rooms scene.
inline constexpr std::string_view kDungeonPanel = "Canvas/Panel";
inline constexpr std::string_view kRoomsPanel = "Canvas/Enigma";
/// The answer buttons under a question panel, in order.
inline constexpr std::array<std::string_view, 4> kAnswerButtons{"Risposta 1", "Risposta 2",
                                                                "Risposta 3", "Risposta 4"};
/// The four on-screen sticks of the dungeon; the first is the movement stick.
inline constexpr std::array<std::string_view, 4> kSticks{
    "Canvas/MobileJoystick", "Canvas/MobileJoystick (1)", "Canvas/MobileJoystick (2)",
    "Canvas/MobileJoystick_rotation"};
/// Sounds of "Audio", by position.
inline constexpr int kRightSound = 0;
inline constexpr int kWrongSound = 1;
inline constexpr int kGameOverSound = 3;

/// Whether the loaded scene is the dungeon.
bool inDungeon();

/// The label on the object at `path` (or on its child "Text"), or nullptr.
Text* labelAt(std::string_view path);
/// The label on `object` (or on its child "Text"), or nullptr.
Text* labelOf(GameObject* object);
Image* imageOf(GameObject* object);
Button* buttonOf(GameObject* object);

/// The movement stick "Canvas"/"MobileJoystick", or nullptr.
MobileJoystick* movementStick();
/// Shows or hides the pictures of the four on-screen sticks; the sticks keep working.
void setSticksImageShown(bool shown);
/// Plays the audio source at `index` of the object "Audio"; false (logged) if there is none.
bool playSound(int index);

/// The hearts 1, 2 and 3 of the loaded dungeon ("Canvas"/"Vite"/"Button", "Button (1)",
/// "Button (2)"); null where one is missing.
std::array<ObjectRef, 3> findHearts();
/// Marks heart `k` (1..3) lost: hides `heart` and shows "Canvas"/"Vite"/"Cuoremorto" k.
void markHeartLost(GameObject* heart, int k);
/// Draws the hearts for a count as a freshly loaded dungeon shows them (drawing only hides):
/// 2 marks heart 3 lost, 1 hearts 3 and 2, 0 tints heart 1 red; 3 or more changes nothing.
void drawHearts(int count, const std::array<ObjectRef, 3>& hearts);

}  // namespace quiz
}  // namespace castelli
