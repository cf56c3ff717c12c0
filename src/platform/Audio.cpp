/*
 * Turns plays and stops of audio sources into events in a bounded log. The source methods check
 * their own state, then one helper fills in the event and passes it to the current engine. A read
 * index there marks what was handed out, so each drain returns only newer events.
 */
#include "platform/Audio.h"

#include "platform/Engine.h"
#include "platform/Log.h"

namespace castelli {
namespace {

void record(const AudioSource& source, const std::string& clip, float volume, bool oneShot,
            bool stop) {
    Engine* e = Engine::current();
    if (!e) return;
    AudioPlayEvent event;
    event.time = e->timeExact();
    event.source = &source.gameObject();
    event.objectName = source.gameObject().name();
    event.clip = clip;
    // The channel factor is fixed into the event: a looping source at 0.8 with ambience at 0.5
    // records 0.4.
    event.volume =
        volume * (source.loop ? AudioSource::ambienceVolume : AudioSource::effectsVolume);
    event.oneShot = oneShot;
    event.stop = stop;
    e->recordAudio(std::move(event));
}

}  // namespace

float AudioSource::effectsVolume = 1.0f;
float AudioSource::ambienceVolume = 1.0f;

void AudioSource::play() {
    if (clip.empty()) {
        logDebug("AUDIO", "'" + gameObject().name() + "' has no clip to play");
        return;
    }
    playing_ = true;
    record(*this, clip.name, volume, false, false);
}

void AudioSource::playOneShot(const AudioClip& oneShotClip, float volumeScale) {
    if (oneShotClip.empty()) return;
    record(*this, oneShotClip.name, volume * volumeScale, true, false);
}

void AudioSource::stop() {
    // One-shots never set this flag, so stopping a source that played only those records nothing.
    if (!playing_) return;
    playing_ = false;
    record(*this, clip.name, volume, false, true);
}

namespace {
// The audio log keeps at most this many plays.
constexpr std::size_t kAudioLogLimit = 1 << 16;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Audio

void Engine::recordAudio(AudioPlayEvent event) {
    if (audioLog_.size() >= kAudioLogLimit) {
        const std::size_t drop = kAudioLogLimit / 2;
        audioLog_.erase(audioLog_.begin(), audioLog_.begin() + static_cast<std::ptrdiff_t>(drop));
        // The index moves with the erased front: 40000 becomes 7232, while 10000 becomes 0 and the
        // undrained events among those dropped are lost.
        audioTaken_ = audioTaken_ > drop ? audioTaken_ - drop : 0;
    }
    audioLog_.push_back(std::move(event));
}

std::vector<AudioPlayEvent> Engine::takeAudioEvents() {
    std::vector<AudioPlayEvent> out(audioLog_.begin() + static_cast<std::ptrdiff_t>(audioTaken_),
                                    audioLog_.end());
    audioTaken_ = audioLog_.size();
    return out;
}

}  // namespace castelli
