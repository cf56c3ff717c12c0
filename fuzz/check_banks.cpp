// Fuzz target of `castelli check-banks` on a whole assets folder: the input is cut at NUL
// bytes into the files of a folder (the four banks, then the pages of Bisaccia in both
// languages), and the checker must report on it cleanly, every fault in one of those files
// and on one of its lines.
//
// Seeds: the shipped banks and pages of Bisaccia joined so (scripts/fuzz-seeds).
#include <cstdint>
#include <cstdlib>
#include <fstream>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "FuzzSupport.h"
#include "quiz/BankChecker.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const char* const kFiles[] = {
        "banks/ProvaReadingIT.xml", "banks/ProvaReadingEN.xml", "banks/Livello2IT.xml",
        "banks/Livello2EN.xml",     "pages/bisacciaIT.xml",     "pages/bisacciaEN.xml",
    };
    const std::filesystem::path dir = castelli::fuzz::scratchFolder();
    std::error_code ec;
    std::filesystem::remove_all(dir / "banks", ec);
    std::filesystem::remove_all(dir / "pages", ec);
    std::filesystem::create_directories(dir / "banks");
    std::filesystem::create_directories(dir / "pages");

    std::map<std::string, int> lines;  // file name -> lines in it
    std::string_view rest(reinterpret_cast<const char*>(data), size);
    for (const char* name : kFiles) {
        if (rest.empty()) break;
        const std::size_t cut = rest.find('\0');
        const std::string_view text = rest.substr(0, cut);
        std::ofstream(dir / name, std::ios::binary)
            .write(text.data(), static_cast<std::streamsize>(text.size()));
        lines[(dir / name).string()] = castelli::fuzz::lineCount(text);
        rest = cut == std::string_view::npos ? std::string_view() : rest.substr(cut + 1);
    }

    const castelli::BankCheckReport report = castelli::checkBanks(dir);
    for (const castelli::BankFault& fault : report.faults) {
        if (fault.message.empty()) std::abort();
        const auto it = lines.find(fault.file.string());
        // A fault of a whole file (line 0) may name a file that is missing from the folder.
        if (it == lines.end()) {
            if (fault.line != 0 && fault.line != 1) std::abort();
            continue;
        }
        castelli::fuzz::expectLine(fault.line, it->second, true);
    }
    return 0;
}
