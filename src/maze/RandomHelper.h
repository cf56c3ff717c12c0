// The per-thread random generator that the wrong-key pages, the choice of the enigma and the
// hiding of the right key draw from.
#pragma once

#include "platform/Random.h"

namespace castelli {

class RandomHelper {
  public:
    /// The calling thread's generator: made on the thread's first call with a seed taken from
    /// one counter incremented atomically (so two threads never share a seed), the same one on
    /// every later call. `range(0, n)` draws from 0 to n - 1. `--seed N` sets the counter.
    static Random& Instance() { return Random::thisThread(); }
};

}  // namespace castelli
