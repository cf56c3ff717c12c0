// The hint line of the enigma board, laid out with the game's own font: at every solution
// length it fits its box in one line, in both languages, in both text sizes and once every
// letter is shown, and the box lies above the row of answer slots.
#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "frontend/Font.h"
#include "frontend/SceneCapture.h"
#include "maze/Risposta.h"
#include "navigation/GameSettings.h"
#include "platform/DataDir.h"
#include "platform/Engine.h"
#include "platform/Random.h"
#include "platform/Resources.h"
#include "platform/Ui.h"
#include "platform/script/ScriptRunner.h"

namespace castelli {
namespace {

class EnigmaHintTest : public ::testing::Test {
  protected:
    void SetUp() override {
        if (!font_.load()) GTEST_SKIP() << "DejaVu fonts not installed";
        setDataDir(data_.path());
        setAssetsDir(CASTELLI_SOURCE_ASSETS);
        Random::seedAll(1);
    }
    void TearDown() override {
        setDataDir({});
        setAssetsDir({});
    }

    /// Bisaccia's dungeon in `language` (`large` text or not), the board open for a solution of
    /// `length` letters and the hint label reading `hint` ("" keeps the text the scene gave it).
    void openBoard(const char* language, bool large, int length, const std::string& hint) {
        std::ostringstream quiet;
        ScriptRunOptions options;
        options.out = &quiet;
        options.err = &quiet;
        const std::string script = std::string("pref Lingua ") + language + "\nprefint \"" +
                                   std::string(settings::kTextSizeKey) + "\" " +
                                   (large ? "1" : "0") +
                                   "\nload Home\npress \"Canvas/Panel/Button\"\nwait 1\n";
        ASSERT_EQ(runScriptText(script, "hint", engine_, options), kScriptPassed) << quiet.str();
        Risposta* controller = Risposta::controller();
        ASSERT_NE(controller, nullptr);
        const std::string letters(static_cast<std::size_t>(length), 'M');
        controller->risposta_ans = letters;
        board_ = engine_.find("Canvas/Game Over");
        ASSERT_NE(board_, nullptr);
        board_->setActive(true);
        controller->SetCampi(letters);
        controller->SetFinale(letters);
        hint_ = board_->child("Text1")->getComponent<Text>();
        hint_->setEnabled(true);
        if (!hint.empty()) hint_->text = hint;
        engine_.runFrame();
    }

    ScratchDataDir data_;
    FontAtlas font_;
    Engine engine_;
    GameObject* board_ = nullptr;
    Text* hint_ = nullptr;
};

TEST_F(EnigmaHintTest, TheHintFitsAboveTheSlotsAtEveryLength) {
    struct Case {
        const char* language;
        bool large;
    };
    const Case cases[] = {{"IT", false}, {"EN", false}, {"IT", true}, {"EN", true}};
    for (const Case& c : cases) {
        for (int length = 4; length <= 12; ++length) {
            for (bool revealed : {false, true}) {
                SCOPED_TRACE(testing::Message()
                             << c.language << (c.large ? ", large text, " : ", ") << length
                             << (revealed ? " letters, all shown" : " letters"));
                openBoard(c.language, c.large, length,
                          revealed ? std::string(static_cast<std::size_t>(length), 'M') : "");
                UiDrawList ui;
                captureUi(engine_, ui);
                for (const TextOverflow& o : overflowingTexts(ui, font_)) {
                    EXPECT_NE(o.text, hint_->text)
                        << "the hint takes " << o.size.x << " x " << o.size.y << " in a box of "
                        << o.rect.width << " x " << o.rect.height;
                }
                const Rect box = uiRect(hint_->gameObject());
                for (int i = 0; i < length; ++i) {
                    const Rect slot = uiRect(*board_->child(std::to_string(i)));
                    EXPECT_GE(box.min.y, slot.max.y) << "slot " << i;
                }
            }
        }
    }
}

}  // namespace
}  // namespace castelli
