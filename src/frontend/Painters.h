// How the start-up painters (glyphs, pictures, materials' textures) run: on threads of their
// own, or, built with CASTELLI_ONE_THREAD (a web page has no threads), on the thread that
// first waits for their work.
#pragma once

#include <algorithm>
#include <future>
#include <thread>

namespace castelli {

#ifdef CASTELLI_ONE_THREAD
inline constexpr std::launch kPainting = std::launch::deferred;
#else
inline constexpr std::launch kPainting = std::launch::async;
#endif

/// How many threads may share one painting job.
inline unsigned paintingThreads() {
#ifdef CASTELLI_ONE_THREAD
    return 1;
#else
    return std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
#endif
}

}  // namespace castelli
