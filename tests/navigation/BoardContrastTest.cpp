// The words on the enigma board's light parchment read against it: the riddle, the line that
// says what to do and the hint all keep a contrast of 4.5 to 1 at least (the measure of WCAG).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "platform/Ui.h"

namespace castelli {
namespace {

double luminance(Color c) {
    auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}

double contrast(Color a, Color b) {
    const double la = luminance(a), lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

TEST(BoardContrast, TheBoardsWordsReadAgainstIt) {
    EngineConfig config;
    config.persistentPrefs = false;
    Engine engine(config);
    engine.prefs().setString("Lingua", "EN");
    ASSERT_TRUE(engine.loadSceneNow("Labirinto"));
    GameObject* board = engine.findByName("Game Over", true);
    ASSERT_NE(board, nullptr);
    const Color parchment = board->getComponent<Image>()->color;
    GameObject* line = board->child("Istruzioni");
    ASSERT_NE(line, nullptr);
    for (GameObject* object : {board->child("Text"), board->child("Text1"), line->child("TextIT"),
                               line->child("TextEN")}) {
        ASSERT_NE(object, nullptr);
        const Text* text = object->getComponent<Text>();
        ASSERT_NE(text, nullptr) << object->name();
        EXPECT_GE(contrast(text->color, parchment), 4.5) << object->name();
    }
}

}  // namespace
}  // namespace castelli
