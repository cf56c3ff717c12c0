/*
 * Tests sound from the clips to the device. The generated clips are checked for length, loudness
 * and quiet ends, and the bank for how it picks a variant. The mixer is called directly with clips
 * of a constant value, so the sum of the voices can be read from single samples without any sound
 * card. Last, the device is opened with drivers chosen through SDL's environment variable, which
 * each of those tests clears again.
 */
#include "frontend/Sound.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>

#include "frontend/AudioDevice.h"
#include "platform/Log.h"

#include <SDL2/SDL.h>

namespace castelli {
namespace {

// The caller usually keeps no pointer to the clip, so a voice has to share its ownership until it
// ends.
std::shared_ptr<const SoundClip> constantClip(float value, int frames, int rate = 48000) {
    auto clip = std::make_shared<SoundClip>();
    clip->name = "constant";
    clip->sampleRate = rate;
    clip->samples.assign(std::size_t(frames), value);
    return clip;
}

}  // namespace

TEST(GameSounds, EveryClipIsShortAudibleAndEndsInSilence) {
    SoundBank bank = makeGameSounds(44100);
    const std::set<std::string> expected{"right",     "wrong",     "game_over",    "victory",
                                         "footstep1", "footstep2", "footstep3",    "footstep4",
                                         "jump",      "land",      "enigma_check", "click"};
    const std::vector<std::string> names = bank.names();
    EXPECT_EQ(std::set<std::string>(names.begin(), names.end()), expected);
    for (const std::string& n : names) {
        const std::shared_ptr<const SoundClip> clip = bank.find(n);
        ASSERT_NE(clip, nullptr) << n;
        EXPECT_EQ(clip->sampleRate, 44100);
        EXPECT_GT(clip->seconds(), 0.03f) << n;
        EXPECT_LT(clip->seconds(), 2.5f) << n;
        float peak = 0;
        double energy = 0;
        for (float s : clip->samples) {
            // Checked first because std::max(peak, NaN) returns peak, and the bad sample would go
            // unseen there.
            ASSERT_TRUE(std::isfinite(s)) << n;
            peak = std::max(peak, std::abs(s));
            energy += double(s) * s;
        }
        EXPECT_LE(peak, 0.6f) << n << " leaves no room for other sounds";
        EXPECT_GT(peak, 0.2f) << n << " is too quiet";
        // A mean square of 1e-4 is an RMS level of 0.01, so a single spike in a silent clip does
        // not pass as audible.
        EXPECT_GT(energy / double(clip->samples.size()), 1e-4) << n;
        EXPECT_LT(std::abs(clip->samples.back()), 1e-3f) << n << " ends with a click";
        EXPECT_LT(std::abs(clip->samples.front()), 0.05f) << n << " starts with a click";
    }
}

TEST(GameSounds, VariantsTakeTurnsWithoutRepeating) {
    SoundBank bank = makeGameSounds(22050);
    std::set<const SoundClip*> seen;
    const SoundClip* last = nullptr;
    for (int i = 0; i < 24; ++i) {
        // A name without its number picks one of the numbered variants; the full name, as with
        // "footstep1" below, gives that very clip.
        const std::shared_ptr<const SoundClip> step = bank.find("footstep");
        ASSERT_NE(step, nullptr);
        EXPECT_NE(step.get(), last) << "the same footstep twice in a row";
        last = step.get();
        seen.insert(last);
    }
    EXPECT_EQ(seen.size(), 4u);
    // A number that does not exist finds nothing; it does not fall back to another footstep.
    EXPECT_EQ(bank.find("footstep9"), nullptr);
    EXPECT_NE(bank.find("footstep1"), nullptr);
    EXPECT_EQ(bank.find("trumpet"), nullptr);
    EXPECT_EQ(bank.find(""), nullptr);
}

TEST(Mixer, VolumeAndPanShapeEachVoice) {
    struct Row {
        float volume, pan, left, right;
    };
    const Row rows[] = {
        {1.0f, 0.0f, 0.5f, 0.5f},  // centre: as loud on each side as the clip
        {0.5f, 0.0f, 0.25f, 0.25f},
        {1.0f, -1.0f, 0.7071f, 0.0f},  // hard left: the right side silent
        {1.0f, 1.0f, 0.0f, 0.7071f},
        {1.0f, 7.0f, 0.0f, 0.7071f},  // out of range pans are clamped
    };
    for (const Row& r : rows) {
        // A new mixer for each row, or voices still playing from the row before would add to the
        // sum.
        Mixer mixer(48000, 2, 4);
        mixer.play(constantClip(0.5f, 100), r.volume, r.pan);
        // Four frames of two channels, with left and right taking turns.
        float out[8];
        mixer.mix(out, 4);
        EXPECT_NEAR(out[0], r.left, 1e-3f) << r.volume << " " << r.pan;
        EXPECT_NEAR(out[1], r.right, 1e-3f) << r.volume << " " << r.pan;
    }
}

TEST(Mixer, SoundsOverlapEndAndGiveWayWhenVoicesRunOut) {
    Mixer mixer(48000, 2, 2);
    mixer.play(constantClip(0.1f, 10));
    mixer.play(constantClip(0.2f, 4));
    std::vector<float> out(2 * 12);
    mixer.mix(out.data(), 12);
    EXPECT_NEAR(out[0], 0.3f, 1e-5f);       // both
    // Frame 5, left channel. The second clip lasts for frames 0 to 3, so 0.1 is what remains.
    EXPECT_NEAR(out[2 * 5], 0.1f, 1e-5f);   // the short one has ended
    EXPECT_NEAR(out[2 * 11], 0.0f, 1e-6f);  // both ended
    EXPECT_EQ(mixer.activeVoices(), 0);

    // Three sounds on two voices: the oldest gives way.
    mixer.play(constantClip(0.1f, 100));
    mixer.play(constantClip(0.2f, 100));
    mixer.play(constantClip(0.4f, 100));
    EXPECT_EQ(mixer.activeVoices(), 2);
    mixer.mix(out.data(), 1);
    // 0.2 + 0.4: the clip of 0.1 was started first and has lost its voice.
    EXPECT_NEAR(out[0], 0.6f, 1e-5f);

    mixer.setMasterVolume(0.0f);
    mixer.mix(out.data(), 1);
    // The buffer still held 0.6, so the mixer must write zeros and not leave it untouched.
    EXPECT_EQ(out[0], 0.0f);
    mixer.stopAll();
    EXPECT_EQ(mixer.activeVoices(), 0);
    // Neither a missing clip nor one without frames may take a voice.
    mixer.play(nullptr);
    mixer.play(constantClip(0.1f, 0));
    EXPECT_EQ(mixer.activeVoices(), 0);
}

TEST(Mixer, AClipOfAnotherRateKeepsItsDuration) {
    Mixer mixer(48000, 1, 2);
    mixer.play(constantClip(0.25f, 100, 24000));
    std::vector<float> out(400);
    mixer.mix(out.data(), 400);
    int sounding = 0;
    for (float s : out) sounding += s > 0.0f;
    // 100 frames at 24000 last as long as 200 at 48000. The tolerance allows for samples
    // interpolated at the ends.
    EXPECT_NEAR(sounding, 200, 2);
}

TEST(Mixer, ThePileOfEveryVoiceNeverClips) {
    Mixer mixer(48000, 2, 16);
    // Unlimited, the sum would be 16 * 0.9 = 14.4.
    for (int i = 0; i < 16; ++i) mixer.play(constantClip(0.9f, 64));
    float out[2 * 8];
    mixer.mix(out, 8);
    for (float s : out) EXPECT_LE(std::abs(s), 1.0f);
    EXPECT_FLOAT_EQ(softLimit(0.5f), 0.5f);
    // Levels up to here pass unchanged, so ordinary mixes are not distorted; 0.9 is already
    // reduced, and very large sums come close to 1 without going over it.
    EXPECT_FLOAT_EQ(softLimit(-0.8f), -0.8f);
    EXPECT_LE(softLimit(50.0f), 1.0f);
    EXPECT_GT(softLimit(50.0f), 0.99f);
    EXPECT_LT(softLimit(0.9f), 0.9f);
}

TEST(AudioDevice, WithoutASoundCardTheGameGoesOnSilently) {
    SDL_setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    int warnings = 0;
    setLogSink([&](LogLevel level, std::string_view) { warnings += level == LogLevel::Warning; });
    AudioDevice device;
    EXPECT_FALSE(device.open());
    EXPECT_FALSE(device.isOpen());
    // With no device open these calls must do nothing, so the game needs no check before playing.
    device.play("right");
    device.setVolume(0.5f);
    device.stopAll();
    device.close();
    setLogSink({});
    unsetenv("SDL_AUDIODRIVER");
    // One warning for the failed opening, and none for the calls after it.
    EXPECT_EQ(warnings, 1);
}

TEST(AudioDevice, TheDummyDriverPlaysHarmlessly) {
    SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
    AudioDevice device;
    // If the dummy driver cannot be opened, the playing is passed over and the last check still
    // applies.
    if (device.open()) {
        device.play("right");
        device.play("footstep");
        // The log is silenced around the unknown name, which must be harmless.
        setLogSink([](LogLevel, std::string_view) {});
        device.play("no_such_sound");
        setLogSink({});
        // Gives the audio thread time to mix some buffers while the sounds are playing.
        SDL_Delay(30);
        device.close();
    }
    unsetenv("SDL_AUDIODRIVER");
    EXPECT_FALSE(device.isOpen());
}

}  // namespace castelli
