// Every clip name the game plays finds a synthesised sound.
#include "frontend/GameSounds.h"

#include <gtest/gtest.h>

#include <set>
#include "frontend/Sound.h"

#include "platform/Engine.h"
#include "platform/Prefs.h"
#include "player/FirstPersonController.h"

namespace castelli {
namespace {

// The names are gathered once and kept for the whole run, so the sounds are not synthesised again
// for every clip looked up. The static also keeps the returned reference valid.
const std::vector<std::string>& bankNames() {
    static const std::vector<std::string> names = makeGameSounds(8000).names();
    return names;
}

TEST(GameSounds, NamesFindTheirClips) {
    // The cases cover each outcome in turn: a match that ignores capitals and spaces, a name that
    // stands for another sound, a numbered footstep without a sound of its own that falls back to
    // the plain one, and an unknown name that becomes the click. An empty name stays empty.
    const struct {
        const char* clip;
        const char* sound;
    } cases[] = {
        {"right", "right"},
        {"Wrong", "wrong"},
        {"gameover", "game_over"},
        {"Game Over", "game_over"},
        {"check", "enigma_check"},
        {"victory", "victory"},
        {"footstep2", "footstep2"},
        {"footstep", "footstep"},
        {"footstep9", "footstep"},
        {"jump", "jump"},
        {"land", "land"},
        {"thunder", "click"},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(resolveClipName(c.clip, bankNames()), c.sound) << c.clip;
}

TEST(GameSounds, EveryClipOfTheGameHasItsOwnSound) {
    // What the scenes' audio sources and the player's controller play.
    std::set<std::string> clips;
    EngineConfig config;
    config.persistentPrefs = false;
    Engine engine(config);
    engine.prefs().setString("Lingua", "IT");
    for (const SceneEntry& entry : engine.scenes().entries()) {
        ASSERT_TRUE(engine.loadSceneNow(entry.name)) << entry.name;
        for (const AudioSource* source : engine.findObjectsOfType<AudioSource>(true))
            if (!source->clip.empty()) clips.insert(source->clip.name);
        for (const auto* player : engine.findObjectsOfType<FirstPersonControllerBase>(true)) {
            for (const AudioClip& step : player->m_FootstepSounds) clips.insert(step.name);
            clips.insert(player->m_JumpSound.name);
            clips.insert(player->m_LandSound.name);
        }
    }
    // A sound left unset has an empty name. That resolves to an empty string rather than to the
    // fallback, and it would wrongly count towards the eight below.
    clips.erase("");
    EXPECT_GE(clips.size(), 8u);  // the quiz's four and the player's steps, jump and landing
    // The fallback is what an unmatched name gets, so meeting it here means that a clip used in a
    // scene has no sound of its own.
    for (const std::string& clip : clips)
        EXPECT_NE(resolveClipName(clip, bankNames()), kFallbackClip) << clip;
}

}  // namespace
}  // namespace castelli
