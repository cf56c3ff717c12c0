// Fuzz target of the preference file: any bytes as preferences.json are read or refused
// cleanly, and what the store then holds survives being written and read back unchanged,
// one more value included (the writer never writes what the reader refuses).
//
// Seeds: preference files of our own (scripts/fuzz-seeds).
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "FuzzSupport.h"
#include "platform/Prefs.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (castelli::fuzz::quietLog(), true);
    (void)quiet;
    const std::filesystem::path dir = castelli::fuzz::scratchFolder();
    std::error_code ec;
    for (const auto& entry : std::filesystem::directory_iterator(dir, ec))
        std::filesystem::remove_all(entry.path(), ec);
    const std::filesystem::path path = dir / std::string(castelli::Prefs::kFileName);
    std::ofstream(path, std::ios::binary)
        .write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    castelli::Prefs store(path);
    nlohmann::json expected = store.toJson();
    store.setString("Lingua", "IT");
    expected["strings"]["Lingua"] = "IT";
    if (store.toJson() != expected) std::abort();
    castelli::Prefs again(path);
    if (again.toJson() != store.toJson()) std::abort();
    return 0;
}
