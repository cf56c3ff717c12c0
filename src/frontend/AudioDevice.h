// The sound card: an SDL audio device fed by the mixer, with the game's clips.
//
// Where there is no sound card (no audio driver, a virtual display, the dummy driver) the
// device logs once and stays silent: `play` is then harmless and does nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/Sound.h"

namespace castelli {

class AudioDevice {
  public:
    AudioDevice();
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// Opens the default output and synthesises the clips at its rate; false (and silent)
    /// without one.
    bool open();
    void close();
    bool isOpen() const { return device_ != 0; }

    /// Plays the clip `name` (or the next of its variants); unknown names log once.
    void play(std::string_view name, float volume = 1.0f, float pan = 0.0f);
    /// Master volume, 0 to 1.
    void setVolume(float volume);
    void stopAll();
    /// The names of the clips it can play, sorted.
    std::vector<std::string> clipNames() const { return sounds_.names(); }

  private:
    static void callback(void* self, unsigned char* stream, int bytes);

    unsigned device_ = 0;
    bool ownsAudio_ = false;
    std::unique_ptr<Mixer> mixer_;
    SoundBank sounds_;
};

}  // namespace castelli
