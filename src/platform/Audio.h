// Audio sources: components that play clips by name.
//
// The engine makes no sound itself: every play is recorded as an event (time, object, clip),
// headless tests read the log and the frontend's mixer drains the same events and gives each
// clip its sound.
#pragma once

#include <string>

#include "platform/Component.h"

namespace castelli {

/// A sound known by name ("footstep1", "right", "wrong"); empty is no clip.
struct AudioClip {
    std::string name;
    bool empty() const { return name.empty(); }
    friend bool operator==(const AudioClip&, const AudioClip&) = default;
};

/// One play of a clip.
struct AudioPlayEvent {
    double time = 0.0;       ///< game time of the play, seconds
    ObjectRef source;        ///< the object of the audio source
    std::string objectName;  ///< its name at the time
    std::string clip;
    float volume = 1.0f;
    bool oneShot = false;  ///< played over whatever is playing
    bool stop = false;     ///< the source was stopped (clip names what it was playing)
};

class AudioSource : public ComponentOf<AudioSource> {
  public:
    AudioClip clip;       ///< what play() plays
    float volume = 1.0f;  ///< 0 .. 1
    bool loop = false;
    bool playOnAwake = false;

    /// Plays `clip` from the start (replacing what this source plays).
    void play();
    /// Plays `oneShotClip` once over whatever is playing.
    void playOneShot(const AudioClip& oneShotClip, float volumeScale = 1.0f);
    /// Stops this source.
    void stop();
    /// Whether play() was called and the source not stopped since (clip lengths are the
    /// mixer's; a non-looping clip counts as playing until stopped or replaced).
    bool isPlaying() const { return playing_; }

    /// Class-wide volume factors (0 .. 1) of the two channels the player sets: looping
    /// sources are ambience, every other play is an effect.
    static float effectsVolume;
    static float ambienceVolume;

    void awake() override {
        if (playOnAwake) play();
    }

  private:
    bool playing_ = false;
};

}  // namespace castelli
