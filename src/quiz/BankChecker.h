// The checker of the question banks and page texts: `castelli check-banks [DIR]`.
//
// It reads the files as the game does (positions, exact names) and reports every fault that
// would make a question unanswerable, an enigma unsolvable, a page unreadable on a phone or
// one language differ from the other, with file and line. docs/content.md lists the rules.
//
// Two layouts are understood. A folder with a banks/ sub-folder is the game's assets folder:
// banks in DIR/banks/*.xml, pages in DIR/pages/*.xml, and the content must also be complete
// (four banks, five castles, both languages, the minimum counts below). Any other folder is
// a set of drafts: banks in DIR/*.xml, pages in DIR/pages/*.xml, each checked on its own and
// against its twin in the other language where that twin is there.
#pragma once

#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace castelli {

/// Limits of a question and an enigma.
inline constexpr int kMinAnswers = 2;
inline constexpr int kMaxAnswers = 4;
inline constexpr int kMinSolutionLetters = 4;
inline constexpr int kMaxSolutionLetters = 12;

/// What ties a question to what teaches it: the attribute of <domanda> naming the title of
/// the in-depth page that states its answer, the attribute of the right answer giving the
/// page's own wording where it differs, and the why line after the answers, shown once the
/// question is answered. The game's question reader passes over all three.
inline constexpr const char* kPageAttribute = "pagina";
inline constexpr const char* kPageWordingAttribute = "nella-pagina";
inline constexpr const char* kWhyElement = "perche";
inline constexpr int kMaxWhyChars = 160;

/// Minimum counts of the game's own content, per castle and language.
inline constexpr int kMinDungeonQuestions = 24;  ///< "domande" of ProvaReading
inline constexpr int kMinEnigmas = 3;            ///< "anagrammi" of ProvaReading
inline constexpr int kMinFinalQuestions = 8;     ///< "domande" of Livello2
inline constexpr int kMinInDepthPages = 6;       ///< pages of <approfondimenti>
inline constexpr int kMinKeySetPages = 3;        ///< pages of each <chiave>

/// One fault: where it is and what is wrong. `line` is 0 for a fault of a whole file.
struct BankFault {
    std::filesystem::path file;
    int line = 0;
    std::string message;
};

/// Everything the checker found, and how much content it looked at.
struct BankCheckReport {
    std::vector<BankFault> faults;  ///< in file order, files in name order
    int bankFiles = 0;
    int pageFiles = 0;
    int questions = 0;
    int enigmas = 0;
    int pages = 0;
};

/// Checks the banks and pages under `dir` (layouts above).
BankCheckReport checkBanks(const std::filesystem::path& dir);

/// The command: prints "FILE:LINE: message" per fault and a one-line summary on `out`;
/// returns 0 when everything is clean, 1 otherwise.
int checkBanksCommand(const std::filesystem::path& dir, std::ostream& out);

}  // namespace castelli
