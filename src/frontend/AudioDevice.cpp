/*
 * Plays the game's sounds through an SDL audio device, which pulls mixed samples from a callback
 * on SDL's own thread. Opening creates the device paused, builds the mixer and the clips at the
 * rate it was granted, and only then lets the callback run. Later calls change the mixer under the
 * device lock, because the callback may be using it at the same moment; without an open device
 * they do nothing.
 */
#include "frontend/AudioDevice.h"

#include <SDL2/SDL.h>

#include <filesystem>
#include <set>
#include <string>

#include "platform/Log.h"

namespace castelli {

AudioDevice::AudioDevice() = default;

AudioDevice::~AudioDevice() {
    close();
}

namespace {

// Whether the machine has anything to play sound on: a sound card, or a sound server of the
// session. Without either, opening the device only fills the terminal with the sound
// library's complaints.
bool soundReachable() {
    if (SDL_getenv("SDL_AUDIODRIVER") || SDL_getenv("PULSE_SERVER")) return true;
    std::error_code ec;
    if (std::filesystem::exists("/dev/snd", ec)) return true;
    if (const char* runtime = SDL_getenv("XDG_RUNTIME_DIR")) {
        const std::filesystem::path dir(runtime);
        return std::filesystem::exists(dir / "pulse" / "native", ec) ||
               std::filesystem::exists(dir / "pipewire-0", ec);
    }
    return false;
}

}  // namespace

bool AudioDevice::open() {
    close();
    if (!soundReachable()) {
        logWarning("AUDIO", "no sound card or sound server; playing silently");
        return false;
    }
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            logWarning("AUDIO", std::string("no sound: ") + SDL_GetError());
            return false;
        }
        ownsAudio_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = 48000;
    want.format = AUDIO_F32SYS;
    want.channels = 2;
    want.samples = 1024;
    want.callback = &AudioDevice::callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the frequency may differ from the request, so the mixer and clips are built from
    // `have.freq`; SDL converts format and channel count itself. The device starts paused, so the
    // callback can't run before `mixer_` exists.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        logWarning("AUDIO", std::string("no sound device: ") + SDL_GetError());
        close();
        return false;
    }
    mixer_ = std::make_unique<Mixer>(have.freq, have.channels);
    sounds_ = makeGameSounds(have.freq);
    logDebug("AUDIO", std::string("sound on ") + SDL_GetCurrentAudioDriver() + " at " +
                          std::to_string(have.freq) + " Hz, " + std::to_string(int(have.channels)) +
                          " channels");
    SDL_PauseAudioDevice(device_, 0);
    return true;
}

void AudioDevice::close() {
    // The device goes first: that ends the callback, which uses `mixer_`. The audio subsystem is
    // shut down only if `open` started it, so another user of it keeps running.
    if (device_) SDL_CloseAudioDevice(device_);
    device_ = 0;
    mixer_.reset();
    if (ownsAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    ownsAudio_ = false;
}

void AudioDevice::callback(void* self, unsigned char* stream, int bytes) {
    auto* device = static_cast<AudioDevice*>(self);
    // 8192 bytes of stereo floats are 8192 / 4 / 2 = 1024 frames.
    const int frames = bytes / int(sizeof(float)) / device->mixer_->channels();
    device->mixer_->mix(reinterpret_cast<float*>(stream), frames);
}

void AudioDevice::play(std::string_view name, float volume, float pan) {
    if (!device_) return;
    // Looked up outside the lock, as the callback touches only the mixer.
    std::shared_ptr<const SoundClip> clip = sounds_.find(name);
    if (!clip) {
        static std::set<std::string, std::less<>> warned;
        if (warned.emplace(name).second)
            logWarning("AUDIO", "no sound named \"" + std::string(name) + "\"");
        return;
    }
    SDL_LockAudioDevice(device_);
    mixer_->play(std::move(clip), volume, pan);
    SDL_UnlockAudioDevice(device_);
}

void AudioDevice::setVolume(float volume) {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_->setMasterVolume(volume);
    SDL_UnlockAudioDevice(device_);
}

void AudioDevice::stopAll() {
    if (!device_) return;
    SDL_LockAudioDevice(device_);
    mixer_->stopAll();
    SDL_UnlockAudioDevice(device_);
}

}  // namespace castelli
