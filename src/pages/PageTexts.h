// Page texts of the castles: the in-depth set of each castle and the three page sets that the
// wrong keys of its rooms show, in one file per castle and language (assets/pages/morraIT.xml).
//
// A file looks like this (docs/content.md has the rules for writing one):
//
//   <pagine castello="morra" lingua="IT">
//     <approfondimenti>
//       <pagina titolo="Sotto il Monte Calvario">Morra De Sanctis sorge ...</pagina>
//     </approfondimenti>
//     <chiave n="0"> <pagina titolo="...">...</pagina> ... </chiave>
//     <chiave n="1"> ... </chiave>
//     <chiave n="2"> ... </chiave>
//   </pagine>
//
// Unlike the question banks, page text may be wrapped freely in the file: every run of spaces
// and line breaks reads as one space, and an empty element <br/> starts a new line.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace castelli {

/// One screenful of text.
struct Page {
    std::string title;  ///< short heading shown above the text; may be empty
    std::string text;   ///< the body, spaces folded; '\n' where the file had <br/>
    int line = 0;       ///< line of the page in its file, for messages
};

/// All page sets of one castle in one language.
struct CastlePages {
    std::vector<Page> approfondimenti;         ///< the in-depth set: "Testo0", "Testo1", ...
    std::array<std::vector<Page>, 3> keySets;  ///< the wrong-key sets "Panel0" to "Panel2"
};

/// A phone shows one page without scrolling when its text holds at most this many characters
/// and takes at most kPageMaxLines lines wrapped at kPageLineWidth characters (the UI font
/// size of the page panels); a title fits on one line of kPageTitleMaxChars characters.
inline constexpr int kPageMaxChars = 420;
inline constexpr int kPageLineWidth = 60;
inline constexpr int kPageMaxLines = 8;
inline constexpr int kPageTitleMaxChars = 40;

/// Number of characters (UTF-8 code points) in `text`.
int countCharacters(std::string_view text);
/// Lines that `text` takes when wrapped at spaces to `width` characters; '\n' breaks a line.
int wrappedLineCount(std::string_view text, int width = kPageLineWidth);

/// Something wrong in a page file, at a line of it.
struct PageIssue {
    int line = 0;
    std::string message;
};

/// What a page file holds, and everything that is wrong with it.
struct PageFile {
    std::optional<CastlePages> pages;  ///< nothing when the file cannot be used at all
    std::string castle;                ///< attribute "castello" of the root (a pages key)
    std::string language;              ///< attribute "lingua" of the root ("IT", "EN")
    int rootLine = 1;                  ///< line of the root element
    std::vector<PageIssue> issues;     ///< every fault found, in file order
};

/// Reads the text of a page file. A text that does not parse or has another root than
/// "pagine" yields no pages; smaller faults are listed in `issues` and the rest is kept.
PageFile parsePageFile(std::string_view xml);

/// The page sets of the castle with pages key `pagesKey` ("morra") in `languageCode` ("IT"),
/// from the resource pagesKey + code. A missing or damaged file, or one that names another
/// castle or language, logs a warning and gives nothing.
std::optional<CastlePages> loadCastlePages(std::string_view pagesKey,
                                           std::string_view languageCode);

}  // namespace castelli
