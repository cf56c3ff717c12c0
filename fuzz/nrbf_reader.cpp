// Fuzz target of the save-file reader: any bytes must be read or refused cleanly, and a
// stream that is read must come back as the same record once written and read again.
//
// The seed files in fuzz/corpus/nrbf_reader are writer output; the test
// Nrbf.FuzzSeedsAreWriterOutput checks them and makes them again with
// CASTELLI_WRITE_FUZZ_SEEDS=1.
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "save/Nrbf.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string reason;
    std::optional<castelli::PlayerData> read =
        castelli::readPlayerData(std::span(data, size), &reason);
    if (!read) {
        if (reason.empty()) std::abort();  // a refusal always says why
        return 0;
    }
    std::optional<castelli::PlayerData> again =
        castelli::readPlayerData(castelli::writePlayerData(*read), &reason);
    if (!again) std::abort();
    // Compare the clock by its bits, so that -0 and 0 are told apart.
    if (std::bit_cast<std::uint32_t>(again->time) != std::bit_cast<std::uint32_t>(read->time) ||
        again->appoggio != read->appoggio || again->numero != read->numero ||
        again->vite != read->vite) {
        std::abort();
    }
    return 0;
}
