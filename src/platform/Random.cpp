/*
 * Maps raw draws of an mt19937 onto integers and floats; the other draws all go through next(), so
 * the seed and the order of calls fix the results. One generator is shared by the process, without
 * a lock around its draws, and each thread can have its own, seeded from a common atomic counter.
 * Set that counter before a thread first calls thisThread().
 */
#include "platform/Random.h"

#include <atomic>
#include <chrono>
#include <memory>

namespace castelli {
namespace {

std::atomic<std::uint32_t>& seedCounter() {
    static std::atomic<std::uint32_t> counter{static_cast<std::uint32_t>(
        std::chrono::steady_clock::now().time_since_epoch().count() & 0x7fffffff)};
    return counter;
}

}  // namespace

Random::Random(std::uint32_t seed) : engine_(seed) {}

void Random::seed(std::uint32_t seed) {
    engine_.seed(seed);
}

std::uint32_t Random::next() {
    return static_cast<std::uint32_t>(engine_());
}

int Random::range(int minInclusive, int maxExclusive) {
    if (maxExclusive <= minInclusive) return minInclusive;
    const std::uint64_t span =
        static_cast<std::uint64_t>(static_cast<std::int64_t>(maxExclusive) - minInclusive);
    // Lemire's multiply-shift with rejection: unbiased and one draw in the common case.
    std::uint64_t product = static_cast<std::uint64_t>(next()) * span;
    std::uint32_t low = static_cast<std::uint32_t>(product);
    if (low < span) {
        // This is 2^32 mod span: for span 6 it is 4, so low words 0 to 3 are redrawn. It is always
        // below span, which lets the outer test skip the division.
        const std::uint32_t threshold = static_cast<std::uint32_t>((0x100000000ull - span) % span);
        while (low < threshold) {
            product = static_cast<std::uint64_t>(next()) * span;
            low = static_cast<std::uint32_t>(product);
        }
    }
    return static_cast<int>(minInclusive + static_cast<std::int64_t>(product >> 32));
}

float Random::value() {
    return static_cast<float>(next() / 4294967295.0);
}

float Random::rangeFloat(float minInclusive, float maxInclusive) {
    return minInclusive + (maxInclusive - minInclusive) * value();
}

Random& Random::shared() {
    static Random generator;
    return generator;
}

Random& Random::thisThread() {
    thread_local std::unique_ptr<Random> generator;
    // fetch_add returns the old count, so after seedAll(7) the next two threads to arrive get
    // seeds 8 and 9.
    if (!generator) generator = std::make_unique<Random>(seedCounter().fetch_add(1) + 1);
    return *generator;
}

void Random::setThreadSeedBase(std::uint32_t base) {
    seedCounter().store(base);
}

void Random::seedAll(std::uint32_t seed) {
    shared().seed(seed);
    setThreadSeedBase(seed);
}

}  // namespace castelli
