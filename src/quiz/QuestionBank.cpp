/*
 * Turns the XML text of a bank into the question or enigma records of one castle, or into a
 * problem text with its line. LoadQuestions and LoadAnagrams build the resource name and go
 * through loadAndLog, which fetches the text, calls the matching parse function and logs the
 * outcome. Both parse functions run the template parseSections with their own section name and
 * record reader. A reader fills one record by position or returns a Fault, and one Fault ends the
 * whole read. Nothing is kept between calls.
 */
#include "quiz/QuestionBank.h"

#include <optional>
#include <string>

#include "navigation/Castles.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/XmlText.h"

namespace castelli {
namespace {

constexpr std::string_view kQuestionSection = "domande";
constexpr std::string_view kEnigmaSection = "anagrammi";
constexpr std::string_view kRightMark = "vera";

/// What went wrong with one record, and where.
struct Fault {
    // Holds no castle name; parseSections puts "castle TAG: " in front of it.
    std::string what;
    // A node rather than a line number, so the line is worked out only when a fault occurs. It
    // points into the parsed document and must be used while that document lives.
    pugi::xml_node where;
};

// The first position is the question text and the second the answer list; further positions are
// ignored. On a fault `out` may be half filled, so the caller must discard it. An empty answer
// list is accepted and gives a question without answers.
std::optional<Fault> readQuestion(const pugi::xml_node& node, std::size_t position,
                                  Questions& out) {
    // Positions count from 0 in the code but from 1 in messages: position 2 is reported as
    // "question 3".
    const std::string label = "question " + std::to_string(position + 1);
    std::vector<pugi::xml_node> parts = xmlPositionalChildren(node);
    if (parts.empty()) return Fault{label + " has no question text", node};
    if (parts.size() < 2) return Fault{label + " has no answer list", node};
    out.domanda = xmlWholeText(parts[0]);
    std::vector<pugi::xml_node> answers = xmlPositionalChildren(parts[1]);
    out.risposte.resize(answers.size());
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const pugi::xml_node& answer = answers[i];
        // The attribute must be present on wrong answers too. The comparison with "vera" is exact
        // and case-sensitive, so any other value, even an empty one, marks the answer wrong.
        pugi::xml_attribute mark = answer.attribute("name");
        if (!mark) {
            return Fault{label + ", answer " + std::to_string(i + 1) + " has no attribute \"name\"",
                         answer};
        }
        std::string text = xmlWholeText(answer);
        bool right = std::string_view(mark.value()) == kRightMark;
        // Answers are judged by their text, so two equal texts in one question could not be told
        // apart. emplace leaves an existing entry alone and reports false, which exposes the
        // duplicate. The text is copied here because it is moved into `risposte` below.
        if (!out.correct.emplace(text, right).second) {
            return Fault{label + " has two answers '" + text + "'", answer};
        }
        out.risposte[i] = std::move(text);
    }
    return std::nullopt;
}

std::optional<Fault> readEnigma(const pugi::xml_node& node, std::size_t position, Anagrams& out) {
    const std::string label = "enigma " + std::to_string(position + 1);
    std::vector<pugi::xml_node> parts = xmlPositionalChildren(node);
    if (parts.empty()) return Fault{label + " has no riddle", node};
    if (parts.size() < 2) return Fault{label + " has no solution", node};
    out.domanda = xmlWholeText(parts[0]);
    out.risposta = xmlWholeText(parts[1]);
    return std::nullopt;
}

/// Reads every section named `sectionName` of the castle `castleTag`, in document order;
/// each one replaces the records of the one before.
template <typename T, typename ReadRecord>
BankRead<T> parseSections(std::string_view xml, std::string_view castleTag,
                          std::string_view sectionName, ReadRecord readRecord) {
    // The status starts as Failed, so the early returns below need only fill in the problem and,
    // where there is one, the line.
    BankRead<T> result;
    std::string castle = "castle ";
    castle += castleTag;
    if (!castleByBankTag(castleTag)) {
        if (castleTag.empty()) {
            result.problem = "no castle to read";
        } else {
            result.problem.append(1, '\'').append(castleTag).append("' is not a castle's bank tag");
        }
        return result;
    }

    pugi::xml_document doc;
    // Whitespace-only text is kept so that an element holding only spaces or line breaks
    // keeps them; xmlPositionalChildren() leaves such text out of the positions.
    pugi::xml_parse_result parsed = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed) {
        result.problem = castle + ": not well-formed XML: " + parsed.description();
        result.line = LineIndex(xml).lineAt(parsed.offset);
        return result;
    }
    // pugixml accepts several top-level elements, which XML forbids, and itself rejects a document
    // with none. A count other than 1 therefore means two or more here, and the second one gives
    // the line to report.
    std::size_t roots = 0;
    pugi::xml_node secondRoot;
    for (pugi::xml_node top = doc.first_child(); top; top = top.next_sibling()) {
        if (top.type() == pugi::node_element && ++roots == 2) secondRoot = top;
    }
    if (roots != 1) {
        result.problem = castle + ": not well-formed XML: more than one root element";
        result.line = LineIndex(xml).lineOf(secondRoot);
        return result;
    }

    bool found = false;
    for (pugi::xml_node node = xmlNextNode(doc, doc); node; node = xmlNextNode(node, doc)) {
        if (node.type() != pugi::node_element || sectionName != node.name()) continue;
        pugi::xml_node parent = node.parent();
        // Only the direct parent is compared: a section wrapped in another element inside the
        // castle is passed over, while the castle itself may sit at any depth.
        if (parent.type() != pugi::node_element || castleTag != parent.name()) continue;

        found = true;
        std::vector<pugi::xml_node> items = xmlPositionalChildren(node);
        // Records are built apart and moved into the result once the whole section has been read.
        // A section without items still counts as found and ends as Ok with no records.
        std::vector<T> records(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (std::optional<Fault> fault = readRecord(items[i], i, records[i])) {
                // A failed read holds nothing, not even the sections read before the fault.
                result.records.clear();
                result.problem = castle + ": " + fault->what;
                result.line = LineIndex(xml).lineOf(fault->where);
                return result;
            }
        }
        result.records = std::move(records);
    }
    result.status = found ? BankStatus::Ok : BankStatus::NoSection;
    return result;
}

template <typename T>
BankRead<T> loadAndLog(std::string_view resourceName, std::string_view castleTag,
                       BankRead<T> (*parse)(std::string_view, std::string_view)) {
    BankRead<T> result;
    std::optional<std::string> text = loadTextResource(resourceName);
    if (!text) {
        result.problem = "castle " + std::string(castleTag) + ": bank not found";
    } else {
        result = parse(*text, castleTag);
    }
    if (result.status == BankStatus::Failed) {
        logWarning("BANK", describeBankFailure(resourceName, result.problem, result.line));
    } else {
        logDebug("BANK",
                 std::string(resourceName) + ": castle " + std::string(castleTag) +
                     (result.ok() ? ": " + std::to_string(result.records.size()) + " records"
                                  : ": no section"));
    }
    return result;
}

}  // namespace

std::string describeBankFailure(std::string_view resourceName, std::string_view problem, int line) {
    std::string out = std::string(resourceName) + ": " + std::string(problem);
    if (line > 0) out += " (line " + std::to_string(line) + ")";
    return out;
}

BankRead<Questions> parseQuestions(std::string_view xml, std::string_view castleTag) {
    return parseSections<Questions>(xml, castleTag, kQuestionSection, readQuestion);
}

BankRead<Anagrams> parseAnagrams(std::string_view xml, std::string_view castleTag) {
    return parseSections<Anagrams>(xml, castleTag, kEnigmaSection, readEnigma);
}

BankRead<Questions> LoadQuestions(std::string_view bankBaseName, std::string_view languageCode,
                                  std::string_view castleTag) {
    const std::string resource = std::string(bankBaseName) + std::string(languageCode);
    return loadAndLog<Questions>(resource, castleTag, parseQuestions);
}

BankRead<Anagrams> LoadAnagrams(std::string_view languageCode, std::string_view castleTag) {
    const std::string resource = std::string(kDungeonBank) + std::string(languageCode);
    return loadAndLog<Anagrams>(resource, castleTag, parseAnagrams);
}

}  // namespace castelli
