/*
 * Builds short mono sounds from simple waves and noise, keeps them by name and mixes the running
 * ones into a float stream. A Synth buffer starts silent, generators add tones at their start
 * times, and finish scales the sum and moves it out, so it comes last. The bank hands out shared
 * const clips, so a voice keeps its clip alive by itself. play only sets up a voice; mix reads,
 * pans, sums and limits the samples and frees voices that have run out.
 */
#include "frontend/Sound.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace castelli {
namespace {

constexpr float kTwoPi = 6.28318530718f;

// A tiny deterministic noise source, so every start makes the same sounds.
struct Noise {
    std::uint32_t state;
    float next() {
        // The state wraps modulo 2^32. Its top 24 bits, 0 to 16777215, are scaled to run from -1
        // to just under 1.
        state = state * 1664525u + 1013904223u;
        return float(state >> 8) / 8388608.0f - 1.0f;
    }
};

// A low-pass filter that carries its last output in y, so each signal needs its own instance, fed
// in order. At 420 Hz and a rate of 48000, a is about 0.053: each output moves 5.3 % of the way to
// the input.
struct OnePole {
    float a = 0.0f, y = 0.0f;
    OnePole(float cutoff, int rate) : a(1.0f - std::exp(-kTwoPi * cutoff / float(rate))) {}
    float operator()(float x) { return y += a * (x - y); }
};

// A quick rise and an exponential fall: `attack` and `decay` in seconds.
float pluck(float t, float attack, float decay) {
    if (t < 0.0f) return 0.0f;
    // The rise ends at 1, where the fall takes over without a jump. decay is a time constant: that
    // many seconds later about 37 % is left.
    if (t < attack) return t / attack;
    return std::exp(-(t - attack) / decay);
}

// The generators add to out, so their sounds may overlap, and what would run past the buffer is
// cut. As finish rescales the sum, gains within one sound are only weights against each other.
struct Synth {
    int rate;
    std::vector<float> out;

    explicit Synth(int sampleRate, float seconds)
        : rate(sampleRate), out(std::size_t(float(sampleRate) * seconds), 0.0f) {}

    float time(std::size_t i) const { return float(i) / float(rate); }

    // A bell-like note: a sine with a few soft partials.
    void bell(float start, float frequency, float decay, float gain) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i) - start;
            if (t < 0.0f) continue;
            const float e = pluck(t, 0.004f, decay);
            const float p = kTwoPi * frequency * t;
            out[i] += gain * e *
                      (std::sin(p) + 0.35f * std::sin(2.0f * p) * std::exp(-t * 6.0f) +
                       0.12f * std::sin(3.01f * p) * std::exp(-t * 10.0f));
        }
    }

    // A warm brass-like tone: a few harmonics of a sawtooth with a swell and a release.
    void horn(float start, float length, float frequency, float gain) {
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i) - start;
            if (t < 0.0f || t > length + 0.25f) continue;
            const float swell = std::min(t / 0.03f, 1.0f);
            const float release = t > length ? std::exp(-(t - length) / 0.07f) : 1.0f;
            const float vibrato =
                1.0f + 0.004f * std::sin(kTwoPi * 5.5f * t) * std::min(t / 0.2f, 1.0f);
            const float p = kTwoPi * frequency * vibrato * t;
            float s = 0.0f;
            // bright falls from 1 towards 0.55. Its power h - 1 leaves the first harmonic alone
            // while the sixth sinks to about 5 % of its starting level, so the tone darkens as it
            // is held.
            const float bright = 0.55f + 0.45f * std::exp(-t * 4.0f);
            for (int h = 1; h <= 6; ++h)
                s += std::sin(p * float(h)) / float(h) * std::pow(bright, float(h - 1));
            out[i] += gain * swell * release * s;
        }
    }

    // A soft triangle tone sliding from f0 to f1.
    void slide(float start, float length, float f0, float f1, float gain) {
        float phase = 0.0f;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i) - start;
            if (t < 0.0f || t > length + 0.15f) continue;
            const float k = std::clamp(t / length, 0.0f, 1.0f);
            const float f = f0 + (f1 - f0) * k;
            // Summing the phase sample by sample keeps the wave unbroken while f changes. Wrapped
            // to 0..1 it gives the triangle: 0 becomes 1, 0.25 becomes 0 and 0.5 becomes -1.
            phase += f / float(rate);
            phase -= std::floor(phase);
            const float tri = 4.0f * std::abs(phase - 0.5f) - 1.0f;
            const float env =
                std::min(t / 0.015f, 1.0f) * (t > length ? std::exp(-(t - length) / 0.05f) : 1.0f);
            out[i] += gain * env * tri;
        }
    }

    // A thump: low-passed noise and a falling low sine.
    void thump(float start, float cutoff, float body, float decay, float gain, std::uint32_t seed) {
        Noise noise{seed};
        OnePole lp(cutoff, rate), lp2(cutoff, rate);
        float phase = 0.0f;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = time(i) - start;
            if (t < 0.0f) continue;
            const float e = pluck(t, 0.003f, decay);
            const float n = lp2(lp(noise.next()));
            // The sine starts at 1.8 times body and settles in about a tenth of a second: a body
            // of 58 falls from 104 Hz to near 58 Hz.
            phase += body * (1.0f + 0.8f * std::exp(-t * 40.0f)) / float(rate);
            out[i] += gain * e * (2.2f * n + 0.6f * std::sin(kTwoPi * phase));
        }
    }

    // Brings the loudest sample to `peak` and fades the last milliseconds to silence.
    SoundClip finish(std::string name, float peak) {
        float loudest = 0.0f;
        for (float s : out) loudest = std::max(loudest, std::abs(s));
        // A silent buffer gets the factor 0 instead of a division by zero.
        const float k = loudest > 0.0f ? peak / loudest : 0.0f;
        // The fade lasts 5 ms, 240 samples at 48000: the first is scaled by 239/240, the last by
        // 0, so the clip ends without a click.
        const std::size_t fade = std::min(out.size(), std::size_t(rate / 200));
        for (std::size_t i = 0; i < out.size(); ++i) {
            out[i] *= k;
            const std::size_t left = out.size() - i;
            if (left <= fade) out[i] *= float(left - 1) / float(fade);
        }
        return {std::move(name), rate, std::move(out)};
    }
};

float note(int semitonesFromA4) {
    // Twelve semitones double the frequency: 3 gives C5, about 523 Hz, and -12 gives 220 Hz.
    return 440.0f * std::pow(2.0f, float(semitonesFromA4) / 12.0f);
}

}  // namespace

float softLimit(float x) {
    const float m = std::abs(x);
    if (m <= 0.8f) return x;
    // The curve leaves 0.8 with slope 1, so the join has no kink; an input of 1 gives about 0.95.
    return std::copysign(0.8f + 0.2f * std::tanh((m - 0.8f) / 0.2f), x);
}

// ---- the bank ----

void SoundBank::add(SoundClip clip) {
    // The name is copied before the clip is moved from. A clip of the same name is replaced, while
    // voices playing the old one keep it.
    std::string name = clip.name;
    clips_[name] = std::make_shared<const SoundClip>(std::move(clip));
}

std::shared_ptr<const SoundClip> SoundBank::find(std::string_view name) {
    if (const auto it = clips_.find(name); it != clips_.end()) return it->second;
    std::vector<std::shared_ptr<const SoundClip>> variants;
    // Variants count from 1, and the first missing number ends the search.
    for (int i = 0;; ++i) {
        const auto it = clips_.find(std::string(name) + std::to_string(i + 1));
        if (it == clips_.end()) break;
        variants.push_back(it->second);
    }
    if (variants.empty()) return nullptr;
    Turn& turn = turns_[std::string(name)];
    // A step of 1 to n - 1 places, varying from call to call: never the same one twice.
    const unsigned n = unsigned(variants.size());
    // Four variants are stepped by 2, 1, 3 and 2 places from index 0, which plays footstep3,
    // footstep4, footstep3, footstep1. With a single variant n - 1 would be a zero divisor, so the
    // step is skipped.
    if (n > 1) turn.last = (turn.last + 1 + (turn.count++ * 5u + 1u) % (n - 1)) % n;
    return variants[turn.last % n];
}

std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    for (const auto& [name, clip] : clips_) out.push_back(name);
    return out;
}

SoundBank makeGameSounds(int rate) {
    rate = std::clamp(rate, 8000, 192000);
    SoundBank bank;
    {
        // C6 E6 G6 C7, a bright rising arpeggio.
        Synth s(rate, 0.9f);
        const int steps[4] = {3, 7, 10, 15};
        for (int i = 0; i < 4; ++i)
            s.bell(0.075f * float(i), note(steps[i] + 12), 0.22f + 0.06f * float(i), 1.0f);
        bank.add(s.finish("right", 0.55f));
    }
    {
        // Two detuned low tones, filtered soft: a gentle "no".
        Synth s(rate, 0.5f);
        OnePole lp(420.0f, rate);
        for (std::size_t i = 0; i < s.out.size(); ++i) {
            const float t = s.time(i);
            const float f = 110.0f - 12.0f * std::min(t / 0.4f, 1.0f);
            // Each term is a sawtooth from -1 to 1: a phase of 2.25 turns gives 0.5.
            const float saw = 2.0f * (f * t - std::floor(f * t + 0.5f)) +
                              2.0f * (f * 1.013f * t - std::floor(f * 1.013f * t + 0.5f));
            const float env =
                std::min(t / 0.02f, 1.0f) * (t > 0.32f ? std::exp(-(t - 0.32f) / 0.05f) : 1.0f);
            s.out[i] = lp(saw) * env;
        }
        bank.add(s.finish("wrong", 0.42f));
    }
    {
        // G4 E4 C4 and a long low G3.
        Synth s(rate, 1.9f);
        const int steps[4] = {-2, -5, -9, -14};
        for (int i = 0; i < 4; ++i) {
            const float length = i == 3 ? 0.8f : 0.24f;
            const float f = note(steps[i]);
            s.slide(0.3f * float(i), length, f, i == 3 ? f * 0.94f : f * 0.985f, 1.0f);
        }
        bank.add(s.finish("game_over", 0.45f));
    }
    {
        // G4 G4 G4 C5 ... then the C major chord held.
        Synth s(rate, 2.0f);
        const float starts[4] = {0.0f, 0.13f, 0.26f, 0.42f};
        const int steps[4] = {-2, -2, -2, 3};
        for (int i = 0; i < 3; ++i) s.horn(starts[i], 0.08f, note(steps[i]), 0.8f);
        s.horn(starts[3], 1.1f, note(3), 0.8f);
        // The chord's notes enter 0.02 s apart, each shorter by as much, so all four release
        // together at 1.52 s and their tails end at 1.77 s, inside the buffer.
        s.horn(starts[3] + 0.02f, 1.08f, note(7), 0.55f);
        s.horn(starts[3] + 0.04f, 1.06f, note(10), 0.5f);
        s.horn(starts[3] + 0.06f, 1.04f, note(15), 0.35f);
        bank.add(s.finish("victory", 0.55f));
    }
    for (int v = 0; v < 4; ++v) {
        Synth s(rate, 0.16f);
        s.thump(0.0f, 380.0f + 90.0f * float(v), 72.0f + 9.0f * float(v),
                0.035f + 0.006f * float(v), 1.0f, 1234u + std::uint32_t(v) * 77u);
        // find needs these numbers to start at 1 and have no gaps.
        bank.add(s.finish("footstep" + std::to_string(v + 1), 0.30f));
    }
    {
        Synth s(rate, 0.3f);
        s.slide(0.0f, 0.16f, 220.0f, 520.0f, 0.6f);
        s.thump(0.0f, 900.0f, 120.0f, 0.04f, 0.3f, 99u);
        bank.add(s.finish("jump", 0.32f));
    }
    {
        Synth s(rate, 0.25f);
        s.thump(0.0f, 260.0f, 58.0f, 0.06f, 1.0f, 4242u);
        bank.add(s.finish("land", 0.42f));
    }
    {
        // A wooden double knock: the tiles are checked.
        Synth s(rate, 0.45f);
        s.bell(0.0f, note(10 + 12), 0.07f, 0.8f);
        s.bell(0.11f, note(15 + 12), 0.12f, 0.9f);
        s.thump(0.0f, 1500.0f, 180.0f, 0.015f, 0.25f, 7u);
        bank.add(s.finish("enigma_check", 0.4f));
    }
    {
        Synth s(rate, 0.06f);
        s.bell(0.0f, 1800.0f, 0.012f, 1.0f);
        s.thump(0.0f, 3000.0f, 400.0f, 0.006f, 0.3f, 3u);
        bank.add(s.finish("click", 0.3f));
    }
    return bank;
}

// ---- the mixer ----

Mixer::Mixer(int sampleRate, int channels, int maxVoices)
    : sampleRate_(std::max(sampleRate, 1)),
      channels_(std::clamp(channels, 1, 8)),
      voices_(std::size_t(std::max(maxVoices, 1))) {}

void Mixer::play(std::shared_ptr<const SoundClip> clip, float volume, float pan) {
    // SoundBank::find returns null for an unknown name, so its result can be passed in unchecked.
    if (!clip || clip->samples.empty() || clip->sampleRate <= 0) return;
    Voice* slot = nullptr;
    for (Voice& v : voices_)
        if (!v.clip) {
            slot = &v;
            break;
        }
    // started grows with each play, so the smallest value marks the oldest voice; the constructor
    // makes at least one.
    if (!slot)
        slot = &*std::min_element(
            voices_.begin(), voices_.end(),
            [](const Voice& a, const Voice& b) { return a.started < b.started; });
    pan = std::clamp(pan, -1.0f, 1.0f);
    volume = std::max(volume, 0.0f);
    // Equal-power panning: the centre is as loud as either side.
    const float angle = (pan + 1.0f) * 0.25f * 3.14159265f;
    slot->clip = std::move(clip);
    slot->position = 0.0;
    // A 24000 Hz clip in a 48000 Hz stream advances half a sample per frame, which keeps its pitch
    // and length.
    slot->step = double(slot->clip->sampleRate) / double(sampleRate_);
    slot->left = volume * std::cos(angle) * 1.41421356f;
    slot->right = volume * std::sin(angle) * 1.41421356f;
    slot->started = ++counter_;
}

void Mixer::stopAll() {
    for (Voice& v : voices_) v.clip.reset();
}

void Mixer::setMasterVolume(float volume) {
    master_ = std::clamp(volume, 0.0f, 1.0f);
}

int Mixer::activeVoices() const {
    return int(
        std::count_if(voices_.begin(), voices_.end(), [](const Voice& v) { return bool(v.clip); }));
}

void Mixer::mix(float* out, int frames) {
    if (!out || frames <= 0) return;
    std::fill(out, out + std::size_t(frames) * std::size_t(channels_), 0.0f);
    for (Voice& v : voices_) {
        if (!v.clip) continue;
        const std::vector<float>& s = v.clip->samples;
        for (int f = 0; f < frames; ++f) {
            const std::size_t i = std::size_t(v.position);
            if (i >= s.size()) {
                // The reset may free the samples s refers to, so the loop must end at once.
                v.clip.reset();
                break;
            }
            const float frac = float(v.position - double(i));
            // Position 2.25 mixes three quarters of sample 2 with one quarter of sample 3; after
            // the last sample the blend goes to silence.
            const float next = i + 1 < s.size() ? s[i + 1] : 0.0f;
            const float sample = s[i] + (next - s[i]) * frac;
            float* frame = out + std::size_t(f) * std::size_t(channels_);
            if (channels_ == 1) {
                frame[0] += sample * 0.5f * (v.left + v.right);
            } else {
                // With more than two channels the others stay silent.
                frame[0] += sample * v.left;
                frame[1] += sample * v.right;
            }
            v.position += v.step;
        }
        // A voice that ends exactly with this block is freed now, so activeVoices no longer counts
        // it.
        if (v.clip && std::size_t(v.position) >= s.size()) v.clip.reset();
    }
    const std::size_t n = std::size_t(frames) * std::size_t(channels_);
    // Limiting comes after the master volume, so turning that down also lessens the bending of
    // loud sums.
    for (std::size_t i = 0; i < n; ++i) out[i] = softLimit(out[i] * master_);
}

}  // namespace castelli
