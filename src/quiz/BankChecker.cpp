/*
 * Reads a folder of quiz banks and page sets and gathers what is wrong with them as faults, each
 * with a file and a line, instead of stopping at the first. checkBanks turns each file into plain
 * records (BankInfo, PageInfo), then uses those records for the checks that need two files: twins,
 * links from questions to pages, and minimum sizes. While one bank is read, Checker keeps its
 * file, line index and record in members, and the helpers that take an XML node depend on them.
 * Nested castles are looked for once the castles are read, and the comparison with the game's own
 * parser runs last, on a bank that drew no fault. checkBanksCommand prints the faults and a
 * summary and returns 0 or 1.
 */
#include "quiz/BankChecker.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <map>
#include <optional>
#include <ostream>
#include <set>

#include "navigation/Castles.h"
#include "pages/PageTexts.h"
#include "platform/Resources.h"
#include "platform/XmlText.h"
#include "quiz/QuestionBank.h"

namespace castelli {
namespace fs = std::filesystem;
namespace {

// ---- what a bank holds, as far as the checker needs it ----

enum class BankKind { Dungeon, Rooms, Draft };

// Filled by readQuestion, which returns early for an item without text or without answers; the
// fields it did not reach then keep these defaults, and the item still counts as a question of its
// section.
struct QuestionInfo {
    int line = 0;
    // Counts the elements in the list of answers, including ones with a missing or misspelt
    // "name", so it can exceed what the game would accept.
    int answers = 0;
    // Zero-based, counted over answer elements only. compareSections adds 1 when it prints it.
    int rightIndex = -1;  // the one right answer, or -1 when there is none or more than one
    // What teaches it: the in-depth page it names, and the right answer's words.
    std::optional<std::string> page;  // attribute "pagina"
    // Empty when the question has no single right answer, which checkQuestionTaught takes as
    // nothing to look for.
    std::string rightText;            // the right answer, or its "nella-pagina" wording
    int rightLine = 0;
    bool pageWording = false;  // rightText comes from "nella-pagina"
    bool hasWhy = false;       // a <perche> after the answers
    Questions seen;            // the question as the checker read it
};

// compareRead uses this and QuestionInfo through one template, so both need a `line` and a `seen`
// of the type that the game's parser returns.
struct EnigmaInfo {
    int line = 0;
    Anagrams seen;  // the enigma as the checker read it
};

// One <domande> or <anagrammi> of a castle. The same struct serves both, so `questions` stays
// empty in an enigma section and the enigma fields stay empty in a question section. `enigmas`
// counts every element found, while `enigmaRecords` takes only those with a riddle and a solution
// and `validSolutions` only those that also pass the letter and length checks; the three can
// differ in size.
struct SectionInfo {
    bool present = false;
    int line = 0;
    std::vector<QuestionInfo> questions;
    std::vector<std::string> validSolutions;
    int enigmas = 0;
    std::vector<EnigmaInfo> enigmaRecords;  // every enigma with both parts
};

// Two elements with the same tag in one bank share one record, made by castleFor. `line` is then
// that of the first element.
struct CastleInfo {
    std::string tag;
    int line = 0;
    SectionInfo domande;
    SectionInfo anagrammi;
};

// `readable` means that the XML was parsed, not that the bank is without faults. The checks that
// run after reading skip a bank where it is false, since its empty castle list would otherwise
// bring a string of follow-up faults.
struct BankInfo {
    fs::path file;
    BankKind kind = BankKind::Draft;
    bool readable = false;
    int rootLine = 1;
    std::vector<CastleInfo> castles;  // in order of first appearance

    // Returns a pointer into `castles`, or null when the bank lacks that castle. The pointer holds
    // only as long as the vector is not added to.
    const CastleInfo* find(std::string_view tag) const {
        for (const CastleInfo& castle : castles) {
            if (castle.tag == tag) return &castle;
        }
        return nullptr;
    }
};

// `pages` stays empty when the file could not be read, is UTF-16 or UTF-32, or gave no page sets
// when parsed. The later page checks test it first and then say nothing more about the file.
struct PageInfo {
    fs::path file;
    std::optional<CastlePages> pages;
    int rootLine = 1;
};

std::string inQuotes(std::string_view s) {
    return "\"" + std::string(s) + "\"";
}

// "1 answer", "3 answers".
std::string counted(std::size_t n, std::string_view noun) {
    // The plural is formed by adding "s", so `noun` must be one that takes it. Zero counts as
    // plural: 0 gives "0 answers", 1 gives "1 answer".
    return std::to_string(n) + " " + std::string(noun) + (n == 1 ? "" : "s");
}

bool isCastleTag(std::string_view name) {
    return castleByBankTag(name) != nullptr;
}

// Joins the tags for a fault message, with " and " before the last: three tags a, b and c come out
// as "a, b and c".
std::string castleTagList() {
    std::string list;
    for (std::size_t i = 0; i < kCastles.size(); ++i) {
        if (i) list += i + 1 == kCastles.size() ? " and " : ", ";
        list += kCastles[i].bankTag;
    }
    return list;
}

// The first UTF-8 character of `s` that is not a letter A to Z in either case, or nothing.
std::optional<std::string> firstNonLetter(std::string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        char c = s[i];
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) continue;
        // Continuation bytes have the form 10xxxxxx. Taking them along keeps a letter of several
        // bytes whole in the message: in "caffè" the scan stops at the byte C3 at index 4, the
        // following A8 is added, and "è" is returned rather than half of it.
        std::size_t end = i + 1;
        while (end < s.size() && (static_cast<unsigned char>(s[end]) & 0xC0) == 0x80) ++end;
        return std::string(s.substr(i, end - i));
    }
    return std::nullopt;
}

// White space would be invisible between quotes in a fault message, so it is named in words.
std::string describeCharacter(const std::string& c) {
    if (c == " ") return "a space";
    if (c == "\n" || c == "\r") return "a line break";
    if (c == "\t") return "a tab";
    return inQuotes(c);
}

// The size test must come first: with a suffix longer than `s` the subtraction would wrap round
// and substr would throw.
bool endsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

// No size test is needed here, because substr shortens its count to what is left; a text shorter
// than the prefix simply compares unequal.
bool startsWith(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// "IT" or "EN" from a file named NAMEIT.xml or NAMEEN.xml, else nothing.
std::string languageOf(const fs::path& file) {
    // The stem is the name without its extension, so "Livello2IT.xml" gives "Livello2IT" and then
    // "IT". The comparison respects case.
    const std::string stem = file.stem().string();
    for (std::string_view code : {kItalian, kEnglish}) {
        if (endsWith(stem, code)) return std::string(code);
    }
    return {};
}

// A text folded for finding an answer in a page: runs of spaces and line breaks read as one
// space, and letters as lower case (A to Z, and the accented capitals of Latin-1 such as "È").
std::string foldForSearch(std::string_view text) {
    std::string out;
    // A run of white space is only remembered here and written when the next visible character
    // arrives. Spaces at the end are therefore dropped, and those at the start too, since nothing
    // is written while `out` is empty: "  Il\n re " becomes "il re".
    bool space = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space = true;
            continue;
        }
        if (space && !out.empty()) out.push_back(' ');
        space = false;
        if (c >= 'A' && c <= 'Z') {
            out.push_back(static_cast<char>(c - 'A' + 'a'));
        } else if (c == 0xC3 && i + 1 < text.size()) {
            // In UTF-8 the characters U+00C0 to U+00FF are the byte C3 and a second byte from 80
            // to BF, with each small letter 0x20 above its capital: "È" is C3 88 and becomes C3
            // A8, "è". The multiplication sign (C3 97) lies among the capitals but has no small
            // form, and "ß" (C3 9F) is already small, so both are left as they are.
            const unsigned char next = static_cast<unsigned char>(text[++i]);
            out.push_back(static_cast<char>(c));
            const bool capital = next >= 0x80 && next <= 0x9E && next != 0x97;
            out.push_back(static_cast<char>(capital ? next + 0x20 : next));
        } else {
            out.push_back(static_cast<char>(c));
        }
    }
    return out;
}

// The kind comes from the start of the file name alone, with case respected. It decides which
// checks apply: a draft is excused from the minimum sizes, and a rooms bank from the checks on
// enigmas against questions and from the game's reading of enigmas.
BankKind kindOf(const fs::path& file) {
    const std::string stem = file.stem().string();
    if (startsWith(stem, "ProvaReading")) return BankKind::Dungeon;
    if (startsWith(stem, "Livello2")) return BankKind::Rooms;
    return BankKind::Draft;
}

// Lists one folder without going into its subfolders. A missing folder gives an empty list and no
// fault, which lets a draft do without pages; checkBanks reports the files that it requires by
// name.
std::vector<fs::path> xmlFilesIn(const fs::path& dir) {
    std::vector<fs::path> files;
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) return files;
    for (const fs::directory_entry& entry : fs::directory_iterator(dir, ec)) {
        if (entry.path().extension() == ".xml" && entry.is_regular_file(ec)) {
            files.push_back(entry.path());
        }
    }
    // Directory iteration has no fixed order. Sorting makes the faults come out in the same order
    // on every run.
    std::sort(files.begin(), files.end());
    return files;
}

// ---- encoding ----

// Where a text stops being UTF-8 as the game reads it: the offset of the first byte of a bad
// sequence (a stray continuation byte, a truncated or overlong sequence, a surrogate or a code
// point past U+10FFFF), or npos when the text is clean.
std::size_t firstInvalidUtf8(std::string_view text, std::size_t from) {
    // Plain char may be signed, and then a byte such as C3 would be negative and pass the `b <
    // 0x80` test below as ASCII.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    std::size_t i = from;
    while (i < text.size()) {
        const unsigned char b = byte(i);
        std::size_t length = 0;
        // The smallest code point that needs a sequence of this length; a lower result is an
        // overlong form. C0 80, for instance, decodes to 0, below the 0x80 that two bytes must
        // reach, and is rejected.
        unsigned min = 0;
        unsigned cp = 0;
        if (b < 0x80) {
            ++i;
            continue;
        } else if ((b & 0xE0) == 0xC0) {
            length = 2, min = 0x80, cp = b & 0x1F;
        } else if ((b & 0xF0) == 0xE0) {
            length = 3, min = 0x800, cp = b & 0x0F;
        } else if ((b & 0xF8) == 0xF0) {
            length = 4, min = 0x10000, cp = b & 0x07;
        } else {
            return i;
        }
        // This test must stand before the loop, which reads up to `length - 1` bytes past `i`.
        if (i + length > text.size()) return i;
        for (std::size_t k = 1; k < length; ++k) {
            if ((byte(i + k) & 0xC0) != 0x80) return i;
            // Each continuation byte adds its low six bits. For "è", C3 A8, the lead byte gives 3
            // and the next gives 0x28, so the code point is 3 * 64 + 40 = 232, or U+00E8.
            cp = (cp << 6) | (byte(i + k) & 0x3F);
        }
        if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return i;
        i += length;
    }
    return std::string_view::npos;
}

// The encoding an XML declaration at the start of `text` names, lower case; empty when none.
std::string declaredEncoding(std::string_view text) {
    // A UTF-8 byte order mark may stand before the declaration, and the test for "<?xml" would
    // miss the declaration behind it.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (text.substr(0, 5) != "<?xml") return {};
    // Limits the search to the declaration, so that the word "encoding" further on in the text is
    // not taken for it. Without a closing "?>" the whole text is searched.
    const std::string_view declaration = text.substr(0, text.find("?>"));
    const std::size_t at = declaration.find("encoding");
    if (at == std::string_view::npos) return {};
    const std::size_t open = declaration.find_first_of("\"'", at);
    if (open == std::string_view::npos) return {};
    // XML allows either kind of quote, so the closing one must be the same character as the
    // opening one. From encoding='ISO-8859-1' the result is "iso-8859-1".
    const std::size_t close = declaration.find(declaration[open], open + 1);
    if (close == std::string_view::npos) return {};
    std::string name(declaration.substr(open + 1, close - open - 1));
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

// ---- the checker ----

class Checker {
  public:
    // Keeps a reference, so the report must outlive the checker. One checker serves a whole
    // folder, and its faults and totals add up there.
    explicit Checker(BankCheckReport& report) : report_(report) {}

    void fault(const fs::path& file, int line, std::string message) {
        report_.faults.push_back({file, line, std::move(message)});
    }

    // -- banks --

    BankInfo readBank(const fs::path& file) {
        // Reads one bank and runs the checks that need nothing but this file. The steps build on
        // each other: encoding, parsing, the walk over the castles, the search for nested castles,
        // the count of questions against solutions, and last the comparison with the game. The
        // record is returned even after a failure, with `readable` false.
        BankInfo bank;
        bank.file = file;
        bank.kind = kindOf(file);
        std::optional<std::string> text = readWholeFile(file);
        if (!text) {
            fault(file, 0, "cannot be read");
            return bank;
        }
        // Counts files whose bytes could be loaded, whether or not they turn out to be well-formed
        // XML.
        ++report_.bankFiles;
        file_ = file;
        bank_ = &bank;
        // The set holds node addresses, and a later document may place its nodes at the same ones.
        // Entries left over from the previous bank could then hide a nested castle.
        readCastles_.clear();
        LineIndex lines(*text);
        // Points at a local variable, as `bank_` does; both are reset before the function ends and
        // must not be used outside this span.
        lines_ = &lines;
        // The report already holds the faults of earlier files, so this bank's own are told apart
        // by the growth from here.
        const std::size_t faultsBefore = report_.faults.size();

        pugi::xml_document doc;
        // False only for UTF-16 and UTF-32. A UTF-8 file with some bad bytes is reported line by
        // line and still parsed, so its other faults show in the same run.
        const bool utf8 = reportEncoding(file, *text, lines);
        // Comments and processing instructions are kept so that the checker can see them; the
        // text is decoded as the game decodes it, as UTF-8 whatever it declares.
        pugi::xml_parse_result result;
        if (utf8) {
            result = doc.load_buffer(text->data(), text->size(),
                                     pugi::parse_default | pugi::parse_comments | pugi::parse_pi,
                                     pugi::encoding_utf8);
        }
        if (!utf8) {
            // a file the game cannot read at all, already reported
        } else if (!result) {
            fault(file, lines.lineAt(result.offset),
                  std::string("not well-formed XML: ") + result.description());
        } else {
            bank.readable = true;
            pugi::xml_node root = doc.document_element();
            bank.rootLine = lineOf(root);
            // A bank may consist of a single castle as its root element. Any other root is taken
            // as a container and searched for castles below it.
            if (isCastleTag(root.name())) {
                readCastle(root);
            } else {
                visitContainer(root);
            }
            // Must follow the reading above: it tells a nested castle from a proper one by whether
            // readCastle has entered it in `readCastles_`.
            reportNestedCastles(doc);
            checkQuestionsForSolutions(bank);
            // A bank with known faults would likely differ from the game's reading because of
            // them, and the same mistake would be reported twice. Any new fault, one on encoding
            // included, skips the comparison.
            if (report_.faults.size() == faultsBefore) compareWithGame(bank, *text);
        }
        lines_ = nullptr;
        bank_ = nullptr;
        return bank;
    }

    // Judges the size of a dungeon or rooms bank, castle by castle. checkBanks calls it just for
    // the banks that a complete folder must have.
    void checkMinimums(const BankInfo& bank) {
        if (!bank.readable || bank.kind == BankKind::Draft) return;
        for (const Castle& castle : kCastles) {
            const CastleInfo* info = bank.find(castle.bankTag);
            if (!info) {
                fault(bank.file, bank.rootLine,
                      "castle " + inQuotes(castle.bankTag) + " is missing");
                continue;
            }
            const int wantQuestions =
                bank.kind == BankKind::Dungeon ? kMinDungeonQuestions : kMinFinalQuestions;
            const int questions = static_cast<int>(info->domande.questions.size());
            if (questions < wantQuestions) {
                // Points at the section that is too small, or at the castle element when the
                // section is missing altogether. The enigma count below does the same.
                fault(bank.file, info->domande.present ? info->domande.line : info->line,
                      "castle " + inQuotes(info->tag) + " has " + counted(questions, "question") +
                          "; the game's banks hold at least " + std::to_string(wantQuestions));
            }
            if (bank.kind == BankKind::Dungeon && info->anagrammi.enigmas < kMinEnigmas) {
                fault(bank.file, info->anagrammi.present ? info->anagrammi.line : info->line,
                      "castle " + inQuotes(info->tag) + " has " +
                          counted(info->anagrammi.enigmas, "enigma") +
                          "; the game's banks hold at least " + std::to_string(kMinEnigmas));
            }
        }
    }

    // Twins are matched castle by castle by tag, so the order of the castles in the two files does
    // not matter. If either bank could not be read, nothing is compared, as that file has its own
    // fault already.
    void compareBanks(const BankInfo& it, const BankInfo& en) {
        if (!it.readable || !en.readable) return;
        for (const CastleInfo& castle : it.castles) {
            const CastleInfo* twin = en.find(castle.tag);
            if (!twin) {
                fault(it.file, castle.line,
                      "castle " + inQuotes(castle.tag) + " has no English twin in " +
                          en.file.filename().string());
                continue;
            }
            compareSections(it, en, castle, castle.domande, twin->domande, "domande");
            compareSections(it, en, castle, castle.anagrammi, twin->anagrammi, "anagrammi");
        }
        // The first loop covers the castles that both banks hold. This one only looks for castles
        // missing from the Italian bank, so no section is compared twice.
        for (const CastleInfo& castle : en.castles) {
            if (!it.find(castle.tag)) {
                fault(en.file, castle.line,
                      "castle " + inQuotes(castle.tag) + " has no Italian twin in " +
                          it.file.filename().string());
            }
        }
    }

    // -- pages --

    PageInfo readPages(const fs::path& file) {
        // Reads one page file and checks what can be judged from it alone. The parser's own
        // findings are passed on as faults first; the name, language and page sizes are checked
        // only if it delivered page sets.
        PageInfo info;
        info.file = file;
        std::optional<std::string> text = readWholeFile(file);
        if (!text) {
            fault(file, 0, "cannot be read");
            return info;
        }
        ++report_.pageFiles;
        if (!reportEncoding(file, *text, LineIndex(*text))) return info;
        PageFile parsed = parsePageFile(*text);
        for (const PageIssue& issue : parsed.issues) fault(file, issue.line, issue.message);
        info.rootLine = parsed.rootLine;
        if (!parsed.pages) return info;

        const std::string stem = file.stem().string();
        if (!castleByPagesKey(parsed.castle)) {
            fault(file, parsed.rootLine,
                  "castello=" + inQuotes(parsed.castle) + " is no castle's pages key");
        }
        if (parsed.language != kItalian && parsed.language != kEnglish) {
            fault(file, parsed.rootLine,
                  "lingua=" + inQuotes(parsed.language) + " is not IT or EN");
        }
        // The attributes inside the file and the file's name must agree. A file that holds
        // castello="X" and lingua="IT" has to be called XIT.xml; with another name it is reported
        // under the name it should have.
        if (stem != parsed.castle + parsed.language) {
            fault(file, parsed.rootLine,
                  "the file holds castello=" + inQuotes(parsed.castle) +
                      " lingua=" + inQuotes(parsed.language) + ", so the game looks for it as " +
                      parsed.castle + parsed.language + ".xml");
        }
        checkPageSet(file, parsed.pages->approfondimenti);
        for (const std::vector<Page>& set : parsed.pages->keySets) checkPageSet(file, set);
        // Moved out last, because the checks above still read `parsed.pages`.
        info.pages = std::move(parsed.pages);
        return info;
    }

    // Applies to the page files of a complete folder. All the key sets are judged, so one file can
    // bring several faults.
    void checkPageMinimums(const PageInfo& info) {
        if (!info.pages) return;
        const int inDepth = static_cast<int>(info.pages->approfondimenti.size());
        if (inDepth < kMinInDepthPages) {
            fault(info.file, info.rootLine,
                  "<approfondimenti> has " + counted(inDepth, "page") +
                      "; the game's sets hold at least " + std::to_string(kMinInDepthPages));
        }
        // The index of a set is also the number shown as its attribute n, so the first set is
        // n="0".
        for (std::size_t k = 0; k < info.pages->keySets.size(); ++k) {
            const int count = static_cast<int>(info.pages->keySets[k].size());
            if (count < kMinKeySetPages) {
                fault(info.file, info.rootLine,
                      "<chiave n=\"" + std::to_string(k) + "\"> has " + counted(count, "page") +
                          "; the game's sets hold at least " + std::to_string(kMinKeySetPages));
            }
        }
    }

    // Compares the in-depth pages and then each key set with the set of the same index in the
    // other language.
    void comparePages(const PageInfo& it, const PageInfo& en) {
        if (!it.pages || !en.pages) return;
        comparePageSet(it, en, it.pages->approfondimenti, en.pages->approfondimenti,
                       "<approfondimenti>");
        for (std::size_t k = 0; k < 3; ++k) {
            comparePageSet(it, en, it.pages->keySets[k], en.pages->keySets[k],
                           "<chiave n=\"" + std::to_string(k) + "\">");
        }
    }

    // Every question names the in-depth page that teaches it, that page states its right
    // answer, and the question carries its why line. Checked against the castle's pages in
    // the bank's language: always for the game's own content, and for a draft whose pages/
    // folder holds that castle's file.
    void checkPageLinks(const BankInfo& bank, const std::vector<PageInfo>& pageFiles) {
        // The language comes from the bank's file name. A bank whose name ends in neither code
        // cannot be matched to a page file and is left out of this check.
        const std::string language = languageOf(bank.file);
        if (!bank.readable || language.empty()) return;
        for (const CastleInfo& castle : bank.castles) {
            const Castle* known = castleByBankTag(castle.tag);
            if (!known) continue;
            // Page files are named after the castle's pages key and the language, the same form
            // that readPages demands of them.
            const std::string pagesName = std::string(known->pagesKey) + language + ".xml";
            auto found = std::find_if(pageFiles.begin(), pageFiles.end(), [&](const PageInfo& p) {
                return p.file.filename() == pagesName;
            });
            // No fault is raised here for a page file that is absent or could not be parsed:
            // checkBanks reports the absent one where it is required, and readPages has dealt with
            // the other.
            if (found == pageFiles.end() || !found->pages) continue;
            for (const QuestionInfo& question : castle.domande.questions) {
                checkQuestionTaught(bank.file, question, found->file, *found->pages);
            }
        }
    }

  private:
    void checkQuestionTaught(const fs::path& file, const QuestionInfo& question,
                             const fs::path& pagesFile, const CastlePages& pages) {
        // The why line is independent of the page link, so there is no return here and one
        // question can draw this fault and one about its page. From here on the tests depend on
        // each other: a page must be named, then exist, and only then can its text be searched.
        if (!question.hasWhy) {
            fault(file, question.line,
                  "question without its why line: add <" + std::string(kWhyElement) +
                      "> after the answers");
        }
        if (!question.page) {
            fault(file, question.line,
                  "question names no page: add " + std::string(kPageAttribute) +
                      "=\"...\" with the title of the in-depth page that teaches it");
            return;
        }
        const std::vector<Page>& inDepth = pages.approfondimenti;
        // The title must match exactly, byte for byte; unlike the search in the page's text, case
        // and spacing are not folded.
        auto page = std::find_if(inDepth.begin(), inDepth.end(),
                                 [&](const Page& p) { return p.title == *question.page; });
        if (page == inDepth.end()) {
            fault(file, question.line,
                  std::string(kPageAttribute) + "=" + inQuotes(*question.page) +
                      ": no in-depth page of " + pagesFile.filename().string() + " has that title");
            return;
        }
        // Has to come before the next test, which accepts an empty `rightText` silently because
        // readQuestion leaves it empty for a question without one single right answer. An empty
        // wording attribute is a different case and deserves its own fault.
        if (question.pageWording && question.rightText.empty()) {
            fault(
                file, question.rightLine,
                std::string(kPageWordingAttribute) +
                    "=\"\" is empty: give the page's words for the right answer, or leave it out");
            return;
        }
        // Both sides are folded the same way, so an answer "Il Re" is found in a page that breaks
        // the line between "il" and "re". Punctuation and accents still have to match.
        if (question.rightText.empty() ||
            foldForSearch(page->text).find(foldForSearch(question.rightText)) !=
                std::string::npos) {
            return;
        }
        fault(file, question.rightLine,
              "the page " + inQuotes(page->title) + " does not hold " +
                  (question.pageWording ? "the page's wording " : "the right answer ") +
                  inQuotes(question.rightText) +
                  ": reword one of them, or give the page's words in " + kPageWordingAttribute +
                  "=\"...\"");
    }

    // The game reads each castle of a bank anew with its own reader (quiz/QuestionBank). A
    // bank that passes every check above must read there exactly as it read here, or the
    // checks judged another bank than the one the player meets.
    void compareWithGame(const BankInfo& bank, std::string_view text) {
        std::set<std::string> failures;  // a fault of the whole text fails every castle alike
        // Goes through all the castles the game knows, not just those found in the bank, so a
        // castle that the game reads and the checks overlooked comes to light as well.
        for (const Castle& known : kCastles) {
            const std::string tag(known.bankTag);
            const CastleInfo* castle = bank.find(tag);
            // `castle` may be null here, and then no section is passed either; compareRead handles
            // both. The pointer to member tells the template which list of the section to compare.
            compareRead(bank.file, tag, castle, castle ? &castle->domande : nullptr,
                        &SectionInfo::questions, "domande", "question", parseQuestions(text, tag),
                        failures);
            // The rooms bank is read for its questions only.
            if (bank.kind == BankKind::Rooms) continue;
            compareRead(bank.file, tag, castle, castle ? &castle->anagrammi : nullptr,
                        &SectionInfo::enigmaRecords, "anagrammi", "enigma",
                        parseAnagrams(text, tag), failures);
        }
    }

    // `records` picks the section's records as the checks read them: `seen`, at `line`.
    template <typename Info, typename T>
    void compareRead(const fs::path& file, const std::string& tag, const CastleInfo* castle,
                     const SectionInfo* section, std::vector<Info> SectionInfo::*records,
                     std::string_view sectionName, std::string_view noun, const BankRead<T>& game,
                     std::set<std::string>& failures) {
        // A parse failure concerns the text and not one castle, and parsing is repeated for each
        // castle. The part before the first ": " is cut off so that the messages for different
        // castles become equal, and the set lets just the first through. The line number is part
        // of the key, so two failures at different places stay apart.
        if (game.status == BankStatus::Failed) {
            // "castle bisaccia: not well-formed XML: ..." names the first castle only.
            const std::size_t colon = game.problem.find(": ");
            const std::string problem =
                colon == std::string::npos ? game.problem : game.problem.substr(colon + 2);
            if (failures.insert(std::to_string(game.line) + " " + problem).second) {
                fault(file, game.line, "the game cannot read this bank: " + game.problem);
            }
            return;
        }
        const std::string what = "<" + std::string(sectionName) + "> of " + inQuotes(tag);
        const bool present = section && section->present;
        if (present != game.ok()) {
            // Takes the nearest line known: the section if the checks saw it, else the castle,
            // else 0 for the file as a whole.
            const int line = present ? section->line : (castle ? castle->line : 0);
            fault(file, line,
                  present ? "the game finds no " + what + " here"
                          : "the game reads a " + what + " that the checks did not see");
            return;
        }
        // Both sides agree that there is no such section. Past this point `section` is not null,
        // since `present` required it.
        if (!present) return;
        const std::vector<Info>& seen = section->*records;
        // With different counts the records could not be paired by position, and one extra item
        // would make all the later ones look different. So the counts are reported and the
        // comparison ends.
        if (game.records.size() != seen.size()) {
            fault(file, section->line,
                  "the game reads " + counted(game.records.size(), std::string(noun)) + " in " +
                      what + ", the checks read " + std::to_string(seen.size()));
            return;
        }
        for (std::size_t i = 0; i < seen.size(); ++i) {
            if (seen[i].seen == game.records[i]) continue;
            fault(file, seen[i].line,
                  std::string(noun) + " " + std::to_string(i + 1) + " of " + inQuotes(tag) + ": " +
                      readDifferently(seen[i].seen, game.records[i]));
        }
    }

    // Called for two questions already known to differ, to name the first difference: the text,
    // then the number of answers, then each answer's words and whether it counts as right. The
    // overload for enigmas does the same for riddle and solution.
    static std::string readDifferently(const Questions& seen, const Questions& game) {
        if (seen.domanda != game.domanda) {
            return "the game reads its text as " + inQuotes(game.domanda) + ", the checks read " +
                   inQuotes(seen.domanda);
        }
        if (seen.risposte.size() != game.risposte.size()) {
            return "the game reads " + counted(game.risposte.size(), "answer") +
                   ", the checks read " + std::to_string(seen.risposte.size());
        }
        for (std::size_t i = 0; i < seen.risposte.size(); ++i) {
            const std::string answer = "answer " + std::to_string(i + 1);
            if (seen.risposte[i] != game.risposte[i]) {
                return "the game reads " + answer + " as " + inQuotes(game.risposte[i]) +
                       ", the checks read " + inQuotes(seen.risposte[i]);
            }
            // Uses find because the maps are const and have no operator[]. An answer that the game
            // has no mark for counts as wrong, while one missing from the checker's own marks
            // counts as a difference.
            const auto mark = game.correct.find(game.risposte[i]);
            const bool right = mark != game.correct.end() && mark->second;
            const auto seenMark = seen.correct.find(seen.risposte[i]);
            if (seenMark == seen.correct.end() || seenMark->second != right) {
                return "the game judges " + answer + (right ? " right" : " wrong") +
                       ", the checks the other way";
            }
        }
        // Reached when the records are unequal in something the steps above do not look at.
        return "the game reads its answers differently";
    }

    static std::string readDifferently(const Anagrams& seen, const Anagrams& game) {
        // If the riddles agree, the difference is put down to the solution.
        if (seen.domanda != game.domanda) {
            return "the game reads its riddle as " + inQuotes(game.domanda) + ", the checks read " +
                   inQuotes(seen.domanda);
        }
        return "the game reads its solution as " + inQuotes(game.risposta) + ", the checks read " +
               inQuotes(seen.risposta);
    }

    // The game reads banks and pages as UTF-8 whatever they declare, so a file in another
    // encoding shows its letters wrong, or does not read at all. False for a file that cannot
    // be read as UTF-8 at all (UTF-16 or UTF-32).
    bool reportEncoding(const fs::path& file, std::string_view text, const LineIndex& lines) {
        // Recognises the wide encodings by their first bytes: the byte order marks FF FE and FE
        // FF, or a zero byte among the first two. Text without a mark is caught by the latter,
        // since "<?" is 3C 00 3F 00 in little-endian UTF-16 and starts with 00 3C in big-endian.
        // The zero test asks for four bytes, so an empty or tiny file passes it by.
        const std::string_view start = text.substr(0, 4);
        if (start.substr(0, 2) == "\xFF\xFE" || start.substr(0, 2) == "\xFE\xFF" ||
            (start.size() == 4 && (start[0] == '\0' || start[1] == '\0'))) {
            fault(file, 1,
                  "the file is UTF-16 or UTF-32: the game reads it as UTF-8 and finds nothing; "
                  "save it as UTF-8");
            return false;
        }
        // A wrong declaration is a fault but does not end the check, as the bytes may be UTF-8 all
        // the same. A file with no declaration is accepted.
        const std::string declared = declaredEncoding(text);
        if (!declared.empty() && declared != "utf-8" && declared != "utf8") {
            fault(file, 1,
                  "the file declares encoding " + inQuotes(declared) +
                      ": the game reads it as UTF-8; save it as UTF-8 and declare UTF-8");
        }
        // One fault a line, so a file saved in Latin-1 names each line to mend.
        int lastLine = 0;
        // Resumes one byte after each bad one, so the search moves forward every time and ends. A
        // Latin-1 "é" followed by a space is the byte E9, which announces three bytes; the space
        // is no continuation, so E9 is reported and the scan goes on at the space.
        for (std::size_t at = firstInvalidUtf8(text, 0); at != std::string_view::npos;
             at = firstInvalidUtf8(text, at + 1)) {
            const int line = lines.lineAt(static_cast<std::ptrdiff_t>(at));
            if (line == lastLine) continue;
            lastLine = line;
            char hex[8];
            // The cast keeps a byte above 7F from being widened as a negative number, so E9 prints
            // as 0xE9. The text takes four characters and the closing zero, which fits in `hex`.
            std::snprintf(hex, sizeof hex, "0x%02X", static_cast<unsigned char>(text[at]));
            fault(file, line,
                  std::string("byte ") + hex +
                      " is not UTF-8: the game shows it as a wrong letter; save the file as UTF-8");
        }
        return true;
    }

    // Needs `lines_`, which is set only while readBank runs.
    int lineOf(const pugi::xml_node& node) const { return lines_->lineOf(node); }
    // For faults found in a bank's XML. It takes the file from `file_`, so the page checks, which
    // leave that member alone, use the overload with a path.
    void fault(const pugi::xml_node& node, std::string message) {
        fault(file_, lineOf(node), std::move(message));
    }

    // Finds the record for this tag or appends one. Appending can move the vector's elements, so a
    // reference returned earlier is lost at the next new castle. readCastle may keep its reference
    // while it reads the sections, because nothing on that path calls this method again.
    CastleInfo& castleFor(const pugi::xml_node& node) {
        for (CastleInfo& castle : bank_->castles) {
            if (castle.tag == node.name()) return castle;
        }
        CastleInfo& castle = bank_->castles.emplace_back();
        castle.tag = node.name();
        castle.line = lineOf(node);
        return castle;
    }

    // Castles stand under the root, or under wrapping elements that hold castles.
    void visitContainer(const pugi::xml_node& root) {
        // Every element with a castle somewhere below it, found in one pass up from each castle.
        std::set<const void*> holders;
        forEachXmlElement(root, [&](const pugi::xml_node& node) {
            if (isCastleTag(node.name())) {
                // Climbs from the castle towards the root and marks each element passed. The climb
                // stops at the first one already marked, because its own ancestors were marked
                // along with it. With two castles under root/a/b, the first marks b and a, and the
                // second stops at b.
                for (pugi::xml_node up = node.parent(); up && up != root; up = up.parent()) {
                    if (!holders.insert(up.internal_object()).second) break;
                }
            }
            return true;
        });
        // Wrapping elements marked above are passed over without a fault. An element that is
        // neither a castle nor a holder of one is reported once, by its own name.
        forEachXmlElement(root, [&](const pugi::xml_node& node) {
            if (isCastleTag(node.name())) {
                readCastle(node);
                return false;
            }
            if (holders.count(node.internal_object())) return true;
            fault(node, "<" + std::string(node.name()) + "> is not a castle: castles are " +
                            castleTagList());
            return false;
        });
    }

    // The game reads an element named after a castle at any depth, so one that stands inside
    // a castle would be read as a castle of its own.
    void reportNestedCastles(pugi::xml_document& doc) {
        struct Walker : pugi::xml_tree_walker {
            Checker* checker;
            bool for_each(pugi::xml_node& node) override {
                if (node.type() != pugi::node_element || !isCastleTag(node.name())) return true;
                // Skips the castles already read as proper ones. What remains stands inside
                // another castle, at whatever depth: readCastle does not read such an element and
                // leaves it to this pass to report.
                if (checker->readCastles_.count(node.internal_object())) return true;
                checker->fault(node, "castle <" + std::string(node.name()) + "> inside <" +
                                         node.parent().name() +
                                         ">: the game reads it as a castle of its own");
                // Returning false would end pugixml's traversal, so later nested castles would go
                // unreported.
                return true;
            }
        } walker;
        walker.checker = this;
        doc.traverse(walker);
    }

    // Nodes that the game would count as items but that carry no content.
    bool reportStrayNode(const pugi::xml_node& node, std::string_view where) {
        // Returns true for a node it has reported, which callers use to move on to the next one.
        // Elements give false, as do other node types; callers that need elements test for that
        // themselves.
        switch (node.type()) {
            case pugi::node_comment:
                fault(node, "comment inside " + std::string(where) +
                                ": keep comments outside castle elements");
                return true;
            case pugi::node_pi:
                fault(node, "processing instruction inside " + std::string(where));
                return true;
            // pugixml drops text made only of white space unless told to keep it, and readBank
            // does not ask for it. The indentation between tags therefore does not show up as
            // stray text.
            case pugi::node_pcdata:
            case pugi::node_cdata:
                fault(node, "stray text inside " + std::string(where));
                return true;
            default:
                return false;
        }
    }

    // Files the sections of one castle element into its record. A castle found inside it is passed
    // over without a word here, because reportNestedCastles names it later.
    void readCastle(const pugi::xml_node& node) {
        readCastles_.insert(node.internal_object());
        CastleInfo& castle = castleFor(node);
        const std::string where = "castle <" + castle.tag + ">";
        for (pugi::xml_node child : node.children()) {
            if (reportStrayNode(child, where) || child.type() != pugi::node_element) continue;
            std::string_view name = child.name();
            if (name == "domande" || name == "anagrammi") {
                SectionInfo& section = name == "domande" ? castle.domande : castle.anagrammi;
                // Also true when the first section stood in an earlier element with the same tag,
                // as both share one record.
                if (section.present) {
                    fault(child, "a second <" + std::string(name) + "> for castle " +
                                     inQuotes(castle.tag) + " (the first is at line " +
                                     std::to_string(section.line) +
                                     "): the game reads only the last one");
                }
                // Starts again from an empty record, so that the last section replaces the earlier
                // ones as it does in the game and their items do not add up. The totals in the
                // report still include the items of the replaced section.
                section = SectionInfo{};
                section.present = true;
                section.line = lineOf(child);
                readSection(child, castle, section, name == "domande");
            } else if (!isCastleTag(name)) {
                fault(child, "<" + std::string(name) + "> in " + where +
                                 " is no section: sections are <domande> and <anagrammi>");
            }
        }
    }

    // Reads the items of one section in document order, which matters later: twins and the game's
    // records are compared by position. An incomplete item is counted too, so one broken question
    // does not also shift the numbers of those after it.
    void readSection(const pugi::xml_node& node, const CastleInfo& castle, SectionInfo& section,
                     bool questions) {
        const std::string where = "<" + std::string(node.name()) + "> of " + inQuotes(castle.tag);
        for (pugi::xml_node child : node.children()) {
            if (reportStrayNode(child, where) || child.type() != pugi::node_element) continue;
            if (questions) {
                section.questions.push_back(readQuestion(child));
                ++report_.questions;
            } else {
                readEnigma(child, section);
                ++section.enigmas;
                ++report_.enigmas;
            }
        }
        if (questions) reportRepeatedQuestions(node, castle);
    }

    // The game judges an answer against the first question of the castle with the same text,
    // so a later question with that text can never be answered right.
    void reportRepeatedQuestions(const pugi::xml_node& section, const CastleInfo& castle) {
        std::map<std::string, int> seen;  // question text -> line
        for (pugi::xml_node item : section.children()) {
            if (item.type() != pugi::node_element) continue;
            // The first element child is the question's text, the same one that readQuestion takes
            // as parts[0].
            const pugi::xml_node first = item.find_child(
                [](const pugi::xml_node& n) { return n.type() == pugi::node_element; });
            if (!first) continue;
            const std::string text = xmlWholeText(first);
            // Empty texts were reported by checkText; without this skip, two of them would also be
            // reported as repeats of each other.
            if (isXmlBlank(text)) continue;
            auto [it, inserted] = seen.emplace(text, lineOf(item));
            if (!inserted) {
                fault(item, "castle " + inQuotes(castle.tag) + " already asks " + inQuotes(text) +
                                " (line " + std::to_string(it->second) +
                                "): the game judges the answer against the first, so this one "
                                "can never be answered");
            }
        }
    }

    // The parts of an item by position: elements and text, with comments reported.
    std::vector<pugi::xml_node> partsOf(const pugi::xml_node& item, std::string_view where) {
        std::vector<pugi::xml_node> parts;
        for (pugi::xml_node child : item.children()) {
            if (child.type() == pugi::node_element) {
                parts.push_back(child);
            } else {
                reportStrayNode(child, where);
            }
        }
        return parts;
    }

    // The test for blank text comes first because front() and back() require a string that is not
    // empty.
    void checkText(const pugi::xml_node& node, const std::string& text, std::string_view what) {
        if (isXmlBlank(text)) {
            fault(node, std::string(what) + " is empty");
        } else if (isXmlSpace(text.front()) || isXmlSpace(text.back())) {
            fault(node, std::string(what) +
                            " starts or ends with spaces or line breaks, which the game shows: "
                            "write the text right against its tags");
        }
    }

    // A question may end with its why line, <perche>, which the game shows after the answer.
    // Returns how many of `parts` the question uses: 3 with the why line, else 2.
    std::size_t checkWhyLine(const std::vector<pugi::xml_node>& parts, QuestionInfo& question) {
        // The why line is recognised only as the third element, straight after the answers. The
        // size test must stand first, or parts[2] might not exist.
        if (parts.size() < 3 || std::string_view(parts[2].name()) != kWhyElement) return 2;
        question.hasWhy = true;
        const std::string why = xmlWholeText(parts[2]);
        checkText(parts[2], why, "why line");
        const int chars = countCharacters(why);
        if (chars > kMaxWhyChars) {
            fault(parts[2], "why line of " + counted(chars, "character") + "; it holds at most " +
                                std::to_string(kMaxWhyChars));
        }
        return 3;
    }

    // Takes the parts by position: the text, the list of answers, and perhaps the why line. It
    // reports what it finds wrong and carries on where it can, so one pass shows several mistakes
    // in a question. What it collects serves the later checks: `seen` for the game comparison,
    // `answers` and `rightIndex` for the twin, and the page and right answer for the page link.
    QuestionInfo readQuestion(const pugi::xml_node& node) {
        QuestionInfo question;
        question.line = lineOf(node);
        std::vector<pugi::xml_node> parts = partsOf(node, "a question");
        if (parts.empty()) {
            fault(node, "empty question: a question is its text, then its list of answers");
            return question;
        }
        question.seen.domanda = xmlWholeText(parts[0]);
        checkText(parts[0], question.seen.domanda, "question text");
        if (parts.size() < 2) {
            fault(node, "question without answers: its second element must list them");
            return question;
        }
        const std::size_t known = checkWhyLine(parts, question);
        // `known` is also the index of the first part too many. With a text, answers and some
        // other element it is 2, and parts[2] is reported; with a <perche> in third place it is 3,
        // and a fourth element is. Any further ones are not listed.
        if (parts.size() > known) {
            fault(parts[known],
                  "a question has its text, its answers and its <perche>; the game "
                  "ignores this one");
        }
        // An absent attribute leaves `page` without a value and leads to the advice to add one. An
        // attribute that is present but empty is kept as an empty title and looked up like any
        // other.
        if (pugi::xml_attribute page = node.attribute(kPageAttribute)) question.page = page.value();
        const pugi::xml_node list = parts[1];
        std::map<std::string, int> seen;  // answer text -> line
        int rights = 0;
        for (pugi::xml_node answer : list.children()) {
            if (reportStrayNode(answer, "a list of answers") ||
                answer.type() != pugi::node_element) {
                continue;
            }
            // Taken before the count goes up, so the index is zero-based. Stray nodes have been
            // skipped above and do not shift it.
            const int index = question.answers++;
            const std::string text = xmlWholeText(answer);
            checkText(answer, text, "answer");
            pugi::xml_attribute name = answer.attribute("name");
            question.seen.risposte.push_back(text);
            // A missing attribute has an empty value in pugixml, so such an answer is marked
            // wrong. emplace keeps the mark of the first answer when two have the same words; that
            // case is a fault of its own below.
            question.seen.correct.emplace(text, std::string_view(name.value()) == "vera");
            if (!name) {
                fault(answer,
                      "answer without attribute \"name\" (name=\"vera\" for the right "
                      "one, e.g. name=\"falsa\" for the others)");
            } else if (std::string_view(name.value()) == "vera") {
                ++rights;
                question.rightIndex = index;
                pugi::xml_attribute wording = answer.attribute(kPageWordingAttribute);
                // The wording attribute takes the place of the answer's own text in the page
                // search, for an answer that the page puts in other words. An empty one is kept,
                // so that checkQuestionTaught can report it.
                question.rightText = wording ? wording.value() : text;
                question.pageWording = static_cast<bool>(wording);
                question.rightLine = lineOf(answer);
            } else {
                std::string folded;
                for (char c : std::string_view(name.value())) {
                    if (!isXmlSpace(c)) folded.push_back(static_cast<char>(std::tolower(c)));
                }
                // The exact "vera" was dealt with in the branch above, so a match here is a near
                // miss such as "Vera" or "vera " with a space.
                if (folded == "vera") {
                    fault(answer, "name=" + inQuotes(name.value()) +
                                      " is not \"vera\": the game judges this answer wrong");
                }
            }
            auto [it, inserted] = seen.emplace(text, lineOf(answer));
            if (!inserted) {
                fault(answer, "two answers read " + inQuotes(text) + " (the first is at line " +
                                  std::to_string(it->second) + ")");
            }
        }
        if (question.answers < kMinAnswers || question.answers > kMaxAnswers) {
            fault(node, "question with " + counted(question.answers, "answer") +
                            "; a question has " + std::to_string(kMinAnswers) + " to " +
                            std::to_string(kMaxAnswers));
        }
        if (rights == 0) {
            fault(node, "question without a right answer: mark exactly one answer name=\"vera\"");
        } else if (rights > 1) {
            fault(node, "question with " + std::to_string(rights) +
                            " right answers: mark exactly one answer name=\"vera\"");
        }
        // With two right answers the fields hold the last one met. They are cleared so that
        // neither the comparison with the twin nor the page search works from an arbitrary choice.
        if (rights != 1) {
            question.rightIndex = -1;
            question.rightText.clear();
            question.pageWording = false;
        }
        return question;
    }

    // Reads a riddle and its solution. With fewer than two parts no record is made, though
    // readSection still counts the enigma; the fault raised here keeps the game comparison from
    // running on lists of unequal length.
    void readEnigma(const pugi::xml_node& node, SectionInfo& section) {
        std::vector<pugi::xml_node> parts = partsOf(node, "an enigma");
        if (parts.size() < 2) {
            fault(node, "enigma without a solution: an enigma is its riddle, then its solution");
            if (!parts.empty()) checkText(parts[0], xmlWholeText(parts[0]), "riddle");
            return;
        }
        checkText(parts[0], xmlWholeText(parts[0]), "riddle");
        if (parts.size() > 2) {
            fault(parts[2],
                  "an enigma has two parts, its riddle and its solution; the game "
                  "ignores this one");
        }
        const std::string solution = xmlWholeText(parts[1]);
        // Recorded before the solution is judged, since it stands for what was read and not for
        // what is acceptable.
        section.enigmaRecords.push_back({lineOf(node), {xmlWholeText(parts[0]), solution}});
        bool valid = true;
        if (std::optional<std::string> bad = firstNonLetter(solution)) {
            fault(parts[1], "solution " + inQuotes(solution) + " holds " + describeCharacter(*bad) +
                                ": a solution is letters A to Z only");
            valid = false;
        }
        // Checked even if a character was already refused, so a solution can draw both faults.
        // countCharacters is used so that an accented letter need not count as two.
        const int letters = countCharacters(solution);
        if (letters < kMinSolutionLetters || letters > kMaxSolutionLetters) {
            fault(parts[1], "solution " + inQuotes(solution) + " has " +
                                counted(letters, "letter") + "; a solution has " +
                                std::to_string(kMinSolutionLetters) + " to " +
                                std::to_string(kMaxSolutionLetters));
            valid = false;
        }
        // Nothing but letters A to Z gets this far, one byte each, so checkQuestionsForSolutions
        // may take the string's size as its number of letters.
        if (valid) section.validSolutions.push_back(solution);
    }

    // Every letter of a solution is won with a question never asked before, and two wrong
    // answers still leave a heart: a castle needs a question per letter plus two.
    void checkQuestionsForSolutions(const BankInfo& bank) {
        // Looks at the longest valid solution of each castle, as the one that needs the most
        // questions. Drafts are checked too.
        if (bank.kind == BankKind::Rooms) return;
        for (const CastleInfo& castle : bank.castles) {
            const std::string* longest = nullptr;
            for (const std::string& s : castle.anagrammi.validSolutions) {
                // With equal lengths the first solution stays, so the message names the one
                // nearest the top of the file.
                if (!longest || s.size() > longest->size()) longest = &s;
            }
            if (!longest) continue;
            // A solution of 8 letters needs 8 + 2 = 10 questions; a castle with 9 is reported and
            // one with 10 is not.
            const int need = static_cast<int>(longest->size()) + 2;
            const int have = static_cast<int>(castle.domande.questions.size());
            if (have < need) {
                fault(bank.file, castle.domande.present ? castle.domande.line : castle.line,
                      "castle " + inQuotes(castle.tag) + " has " + counted(have, "question") +
                          ", but its solution " + inQuotes(*longest) + " needs " +
                          std::to_string(need) + ": one per letter, plus two for wrong answers");
            }
        }
    }

    // `a` belongs to the Italian bank and `b` to the English one, and the messages depend on that
    // order. Apart from a section missing on the Italian side, faults are placed in the Italian
    // file and give the English file and line in brackets.
    void compareSections(const BankInfo& it, const BankInfo& en, const CastleInfo& castle,
                         const SectionInfo& a, const SectionInfo& b, const std::string& name) {
        const std::string what = "<" + name + "> of " + inQuotes(castle.tag);
        if (a.present != b.present) {
            if (a.present) {
                fault(it.file, a.line,
                      what + " has no English twin in " + en.file.filename().string());
            } else {
                fault(en.file, b.line,
                      what + " has no Italian twin in " + it.file.filename().string());
            }
            return;
        }
        if (!a.present) return;
        const std::string twinAt =
            " (" + en.file.filename().string() + ":" + std::to_string(b.line) + ")";
        // Questions are paired by position, so they are compared one by one only when both sides
        // have the same number.
        if (a.questions.size() != b.questions.size()) {
            fault(it.file, a.line,
                  what + " has " + counted(a.questions.size(), "question") + ", its English twin" +
                      twinAt + " has " + std::to_string(b.questions.size()));
        } else {
            for (std::size_t i = 0; i < a.questions.size(); ++i) {
                const QuestionInfo& q = a.questions[i];
                const QuestionInfo& t = b.questions[i];
                const std::string label =
                    "question " + std::to_string(i + 1) + " of " + inQuotes(castle.tag);
                const std::string at =
                    " (" + en.file.filename().string() + ":" + std::to_string(t.line) + ")";
                // The place of the right answer is compared only when the number of answers agrees
                // and each side has exactly one right answer. Indexes 0 and 2 are then reported as
                // answer 1 and answer 3.
                if (q.answers != t.answers) {
                    fault(it.file, q.line,
                          label + " has " + counted(q.answers, "answer") + ", its English twin" +
                              at + " has " + std::to_string(t.answers));
                } else if (q.rightIndex >= 0 && t.rightIndex >= 0 && q.rightIndex != t.rightIndex) {
                    fault(it.file, q.line,
                          label + ": the right answer is answer " +
                              std::to_string(q.rightIndex + 1) + ", in its English twin" + at +
                              " answer " + std::to_string(t.rightIndex + 1));
                }
            }
        }
        // Only the number of enigmas must agree; riddles and solutions are not compared between
        // the languages.
        if (a.enigmas != b.enigmas) {
            fault(it.file, a.line,
                  what + " has " + counted(a.enigmas, "enigma") + ", its English twin" + twinAt +
                      " has " + std::to_string(b.enigmas));
        }
    }

    // Counts the pages for the summary and holds each against three separate limits: the title's
    // characters, the text's characters and the lines it fills when wrapped. One page can break
    // all three.
    void checkPageSet(const fs::path& file, const std::vector<Page>& set) {
        for (const Page& page : set) {
            ++report_.pages;
            const int titleChars = countCharacters(page.title);
            if (titleChars > kPageTitleMaxChars) {
                fault(file, page.line,
                      "title of " + counted(titleChars, "character") + "; a title holds " +
                          std::to_string(kPageTitleMaxChars));
            }
            const int chars = countCharacters(page.text);
            if (chars > kPageMaxChars) {
                fault(file, page.line,
                      "page of " + counted(chars, "character") + "; a screen holds " +
                          std::to_string(kPageMaxChars));
            }
            const int lines = wrappedLineCount(page.text);
            if (lines > kPageMaxLines) {
                fault(file, page.line,
                      "page of " + counted(lines, "line") + " at " +
                          counted(kPageLineWidth, "character") + " a line; a screen holds " +
                          std::to_string(kPageMaxLines));
            }
        }
    }

    void comparePageSet(const PageInfo& it, const PageInfo& en, const std::vector<Page>& a,
                        const std::vector<Page>& b, const std::string& what) {
        if (a.size() != b.size()) {
            // An empty set has no first page to point at, and calling front() on it would be
            // undefined, so the root element's line stands in.
            const int line = a.empty() ? it.rootLine : a.front().line;
            fault(it.file, line,
                  what + " has " + counted(a.size(), "page") + ", its English twin in " +
                      en.file.filename().string() + " has " + std::to_string(b.size()));
            return;
        }
        for (std::size_t i = 0; i < a.size(); ++i) {
            // Pages are paired by position. What must agree is whether a page has a title, not the
            // words of it.
            if (a[i].title.empty() != b[i].title.empty()) {
                fault(it.file, a[i].line,
                      "page " + std::to_string(i + 1) + " of " + what +
                          (a[i].title.empty() ? " has no title, its English twin has one ("
                                              : " has a title, its English twin has none (") +
                          en.file.filename().string() + ":" + std::to_string(b[i].line) + ")");
            }
        }
    }

    BankCheckReport& report_;
    // This and the next two members describe the bank that readBank is working on. The pointers
    // are null between banks, while the path keeps its last value.
    fs::path file_;
    BankInfo* bank_ = nullptr;
    const LineIndex* lines_ = nullptr;
    // Nodes that readCastle has taken as castles, by their address in the current document.
    std::set<const void*> readCastles_;
};

// Files named NAME + "IT" and NAME + "EN" in one folder are twins.
template <typename Info, typename Compare, typename Lone>
void pairTwins(const std::vector<Info>& infos, Compare compare, Lone lone) {
    // Holds pointers into `infos`, which must stay unchanged while this runs. The map also orders
    // the work by file name.
    std::map<std::string, const Info*> byStem;
    for (const Info& info : infos) byStem[info.file.stem().string()] = &info;
    for (const auto& [stem, info] : byStem) {
        const bool italian = endsWith(stem, "IT");
        const bool english = endsWith(stem, "EN");
        if (!italian && !english) continue;
        // The name ends in one of the two codes, so it has at least the two characters cut off
        // here.
        const std::string base = stem.substr(0, stem.size() - 2);
        auto twin = byStem.find(base + (italian ? "EN" : "IT"));
        // A file without a twin is passed on whichever language it is in. A pair is compared from
        // its Italian side only, so "Livello2EN" is passed over and "Livello2IT" brings the one
        // comparison, with the Italian record as the first argument.
        if (twin == byStem.end()) {
            lone(*info, base + (italian ? "EN" : "IT") + ".xml");
        } else if (italian) {
            compare(*info, *twin->second);
        }
    }
}

}  // namespace

// Reads all the files first, because the checks on twins and page links need both sides at hand. A
// missing folder gives a report with that single fault.
BankCheckReport checkBanks(const fs::path& dir) {
    BankCheckReport report;
    Checker checker(report);
    std::error_code ec;
    if (!fs::is_directory(dir, ec)) {
        checker.fault(dir, 0, "no such folder");
        return report;
    }
    // A "banks" subfolder marks the complete content, where each expected file and each twin must
    // exist. Without it the folder counts as a draft: the banks lie directly in it, "pages" is
    // optional and missing files are not reported.
    const bool complete = fs::is_directory(dir / "banks", ec);
    const fs::path banksDir = complete ? dir / "banks" : dir;
    const fs::path pagesDir = dir / "pages";

    std::vector<BankInfo> banks;
    for (const fs::path& file : xmlFilesIn(banksDir)) banks.push_back(checker.readBank(file));
    std::vector<PageInfo> pages;
    for (const fs::path& file : xmlFilesIn(pagesDir)) pages.push_back(checker.readPages(file));

    // A draft may come in one language, so a missing twin is a fault only in a complete folder.
    // The parameter is generic because the same lambda serves banks and pages.
    auto lone = [&](const auto& info, const std::string& twinName) {
        if (complete) {
            checker.fault(info.file, 0,
                          "has no twin in the other language: " + twinName + " is missing");
        }
    };
    pairTwins(
        banks, [&](const BankInfo& it, const BankInfo& en) { checker.compareBanks(it, en); }, lone);
    pairTwins(
        pages, [&](const PageInfo& it, const PageInfo& en) { checker.comparePages(it, en); }, lone);
    for (const BankInfo& bank : banks) checker.checkPageLinks(bank, pages);

    if (complete) {
        // Goes by the names that must exist, not by the files found. If one of a pair is absent,
        // it is reported here and the remaining file has already been reported as having no twin;
        // if both are absent, only these faults show it.
        for (const char* base : {"ProvaReading", "Livello2"}) {
            for (std::string_view code : {kItalian, kEnglish}) {
                const std::string name = base + std::string(code) + ".xml";
                auto found = std::find_if(banks.begin(), banks.end(), [&](const BankInfo& b) {
                    return b.file.filename() == name;
                });
                if (found == banks.end()) {
                    checker.fault(banksDir / name, 0, "the bank is missing");
                } else {
                    checker.checkMinimums(*found);
                }
            }
        }
        // The same for the pages: one file for each castle and language.
        for (const Castle& castle : kCastles) {
            for (std::string_view code : {kItalian, kEnglish}) {
                const std::string name = std::string(castle.pagesKey) + std::string(code) + ".xml";
                auto found = std::find_if(pages.begin(), pages.end(), [&](const PageInfo& p) {
                    return p.file.filename() == name;
                });
                if (found == pages.end()) {
                    checker.fault(pagesDir / name, 0, "the page file is missing");
                } else {
                    checker.checkPageMinimums(*found);
                }
            }
        }
    }
    // A complete folder without files has already been faulted name by name above, so this covers
    // the draft folder, which would otherwise pass with nothing checked.
    if (banks.empty() && pages.empty() && !complete) {
        checker.fault(dir, 0, "no bank (*.xml) or page (pages/*.xml) files found");
    }
    return report;
}

// Prints a line per fault in the form file:line: message, without the line number when it is 0,
// and then a summary with the totals. Returns 0 when there are no faults and 1 otherwise, however
// many there are.
int checkBanksCommand(const fs::path& dir, std::ostream& out) {
    const BankCheckReport report = checkBanks(dir);
    for (const BankFault& fault : report.faults) {
        out << fault.file.string();
        if (fault.line > 0) out << ':' << fault.line;
        out << ": " << fault.message << '\n';
    }
    const std::string summary =
        "check-banks: " + counted(report.bankFiles, "bank file") + " (" +
        counted(report.questions, "question") + ", " + counted(report.enigmas, "enigma") + "), " +
        counted(report.pageFiles, "page file") + " (" + counted(report.pages, "page") + "): ";
    if (report.faults.empty()) {
        out << summary << "no faults\n";
        return 0;
    }
    out << summary << counted(report.faults.size(), "fault") << '\n';
    return 1;
}

}  // namespace castelli
