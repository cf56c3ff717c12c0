// Random numbers: the engine's seedable generator and the per-thread generators.
//
// The mapping from raw 32-bit draws to ranges is our own (not std::uniform_*_distribution,
// whose algorithm differs between standard libraries), so a seed gives the same game on
// every machine.
#pragma once

#include <cstdint>
#include <random>

namespace castelli {

class Random {
  public:
    /// A generator started from `seed`.
    explicit Random(std::uint32_t seed = 5489u);

    /// Restarts the sequence from `seed`.
    void seed(std::uint32_t seed);
    /// One raw uniform 32-bit draw.
    std::uint32_t next();
    /// Moves on by `count` raw draws without making them: the draws after are the same as if
    /// they had been made, at a fraction of the cost.
    void discard(unsigned long long count) { engine_.discard(count); }
    /// Uniform integer in [minInclusive, maxExclusive); gives minInclusive when the range is empty.
    int range(int minInclusive, int maxExclusive);
    /// Uniform float in [minInclusive, maxInclusive], both bounds reachable.
    float rangeFloat(float minInclusive, float maxInclusive);
    /// Uniform float in [0, 1], both bounds reachable.
    float value();

    /// The engine's shared seedable generator (maze generation, the game's draws).
    static Random& shared();
    /// The calling thread's generator, created on the thread's first call with the seed
    /// taken from an atomically incremented counter.
    static Random& thisThread();
    /// Sets the counter the per-thread seeds come from (`--seed`); by default it starts from
    /// the clock. Threads that already have their generator keep it.
    static void setThreadSeedBase(std::uint32_t base);
    /// Seeds the shared generator and the per-thread counter together (`--seed N`).
    static void seedAll(std::uint32_t seed);

  private:
    std::mt19937 engine_;
};

}  // namespace castelli
