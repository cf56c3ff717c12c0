// The game's sounds: synthesised at start, mixed by our own small mixer.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace castelli {

/// A mono sound, samples from -1 to 1.
struct SoundClip {
    std::string name;
    int sampleRate = 48000;
    std::vector<float> samples;

    float seconds() const {
        return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f;
    }
};

/// The clips by name. A name with numbered variants ("footstep" for "footstep1" ...
/// "footstep4") resolves to each variant in turn, never the same one twice in a row.
class SoundBank {
  public:
    void add(SoundClip clip);
    /// The clip `name`, or the next variant of it; nullptr when there is none.
    std::shared_ptr<const SoundClip> find(std::string_view name);
    /// Every clip's name, sorted.
    std::vector<std::string> names() const;

  private:
    std::map<std::string, std::shared_ptr<const SoundClip>, std::less<>> clips_;
    struct Turn {
        unsigned last = 0;
        unsigned count = 0;
    };
    std::map<std::string, Turn, std::less<>> turns_;
};

/// Synthesises every clip the game plays, at `sampleRate`: "right" (a bright rising
/// arpeggio), "wrong" (a soft low buzz), "game_over" (falling tones), "victory" (a
/// fanfare), "footstep1" to "footstep4" (soft thumps; "footstep" takes turns among them),
/// "jump", "land", "enigma_check" and "click".
SoundBank makeGameSounds(int sampleRate);

/// Mixes clips into an interleaved float stream: several voices, one-shots over one
/// another, a master volume and a soft limiter so a pile of sounds never clips harshly.
/// Not thread-safe: the audio device locks around it.
class Mixer {
  public:
    Mixer(int sampleRate = 48000, int channels = 2, int maxVoices = 16);

    /// Starts a clip; `pan` from -1 (left) to 1 (right). When every voice is busy the one
    /// that has played longest gives way.
    void play(std::shared_ptr<const SoundClip> clip, float volume = 1.0f, float pan = 0.0f);
    void stopAll();
    /// 0 silent to 1 full.
    void setMasterVolume(float volume);
    float masterVolume() const { return master_; }
    /// Writes `frames` frames (frames * channels floats) of the voices mixed.
    void mix(float* out, int frames);
    int activeVoices() const;
    int sampleRate() const { return sampleRate_; }
    int channels() const { return channels_; }

  private:
    struct Voice {
        std::shared_ptr<const SoundClip> clip;
        double position = 0.0;  // in the clip's samples
        double step = 1.0;
        float left = 1.0f, right = 1.0f;
        unsigned long long started = 0;
    };
    int sampleRate_, channels_;
    std::vector<Voice> voices_;
    float master_ = 1.0f;
    unsigned long long counter_ = 0;
};

/// The soft limiter of the mixer: unchanged up to 0.8, then bending smoothly towards 1.
float softLimit(float x);

}  // namespace castelli
