#include "quiz/QuestionBank.h"

#include <pugixml.hpp>  // the XML document reader

#include <algorithm>
#include <optional>
#include <string>

#include "navigation/Castles.h"
#include "platform/Log.h"
#include "platform/Resources.h"

namespace castelli {
namespace {

constexpr std::string_view kQuestionSection = "domande";
constexpr std::string_view kEnigmaSection = "anagrammi";
constexpr std::string_view kRightMark = "vera";

/// Whitespace-only text keeps its bytes inside a text content, but between elements it is
/// layout, not a node: it must not shift the positions.
bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

bool isText(const pugi::xml_node& node) {
    return node.type() == pugi::node_pcdata || node.type() == pugi::node_cdata;
}

bool countsAsNode(const pugi::xml_node& node) {
    if (node.type() == pugi::node_element) return true;
    if (!isText(node)) return false;
    std::string_view value = node.value();
    return !std::all_of(value.begin(), value.end(), isXmlSpace);
}

/// The children of `node` that hold a position, in order.
std::vector<pugi::xml_node> positionalChildren(const pugi::xml_node& node) {
    std::vector<pugi::xml_node> out;
    for (pugi::xml_node child = node.first_child(); child; child = child.next_sibling()) {
        if (countsAsNode(child)) out.push_back(child);
    }
    return out;
}

/// All descendant text of `node`, concatenated in document order; walked without recursion
/// so a deeply nested bank cannot exhaust the stack.
std::string textContent(const pugi::xml_node& node) {
    if (isText(node)) return node.value();
    std::string out;
    pugi::xml_node current = node.first_child();
    while (current) {
        if (isText(current)) out += current.value();
        if (current.first_child()) {
            current = current.first_child();
            continue;
        }
        while (current && current != node && !current.next_sibling()) current = current.parent();
        if (!current || current == node) break;
        current = current.next_sibling();
    }
    return out;
}

/// The next node after `node` in document order (pre-order), or null.
pugi::xml_node nextInDocument(pugi::xml_node node) {
    if (node.first_child()) return node.first_child();
    while (node && !node.next_sibling()) node = node.parent();
    return node ? node.next_sibling() : pugi::xml_node();
}

int lineOf(std::string_view xml, const pugi::xml_node& node) {
    std::ptrdiff_t offset = node.offset_debug();
    if (offset < 0) return 0;
    offset = std::min<std::ptrdiff_t>(offset, static_cast<std::ptrdiff_t>(xml.size()));
    return 1 + static_cast<int>(std::count(xml.begin(), xml.begin() + offset, '\n'));
}

int lineAtOffset(std::string_view xml, std::ptrdiff_t offset) {
    offset = std::clamp<std::ptrdiff_t>(offset, 0, static_cast<std::ptrdiff_t>(xml.size()));
    return 1 + static_cast<int>(std::count(xml.begin(), xml.begin() + offset, '\n'));
}

/// What went wrong with one record, and where.
struct Fault {
    std::string what;
    pugi::xml_node where;
};

std::optional<Fault> readQuestion(const pugi::xml_node& node, std::size_t position,
                                  Questions& out) {
    const std::string label = "question " + std::to_string(position + 1);
    std::vector<pugi::xml_node> parts = positionalChildren(node);
    if (parts.empty()) return Fault{label + " has no question text", node};
    if (parts.size() < 2) return Fault{label + " has no answer list", node};
    out.domanda = textContent(parts[0]);
    std::vector<pugi::xml_node> answers = positionalChildren(parts[1]);
    out.risposte.resize(answers.size());
    for (std::size_t i = 0; i < answers.size(); ++i) {
        const pugi::xml_node& answer = answers[i];
        pugi::xml_attribute mark = answer.attribute("name");
        if (!mark) {
            return Fault{label + ", answer " + std::to_string(i + 1) + " has no attribute \"name\"",
                         answer};
        }
        std::string text = textContent(answer);
        bool right = std::string_view(mark.value()) == kRightMark;
        if (!out.correct.emplace(text, right).second) {
            return Fault{label + " has two answers '" + text + "'", answer};
        }
        out.risposte[i] = std::move(text);
    }
    return std::nullopt;
}

std::optional<Fault> readEnigma(const pugi::xml_node& node, std::size_t position, Anagrams& out) {
    const std::string label = "enigma " + std::to_string(position + 1);
    std::vector<pugi::xml_node> parts = positionalChildren(node);
    if (parts.empty()) return Fault{label + " has no riddle", node};
    if (parts.size() < 2) return Fault{label + " has no solution", node};
    out.domanda = textContent(parts[0]);
    out.risposta = textContent(parts[1]);
    return std::nullopt;
}

/// Reads every section named `sectionName` of the castle `castleTag`, in document order;
/// each one replaces the records of the one before.
template <typename T, typename ReadRecord>
BankRead<T> parseSections(std::string_view xml, std::string_view castleTag,
                          std::string_view sectionName, ReadRecord readRecord) {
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
    // keeps them; positionalChildren() leaves such text out of the positions.
    pugi::xml_parse_result parsed = doc.load_buffer(
        xml.data(), xml.size(), pugi::parse_default | pugi::parse_ws_pcdata, pugi::encoding_utf8);
    if (!parsed) {
        result.problem = castle + ": not well-formed XML: " + parsed.description();
        result.line = lineAtOffset(xml, parsed.offset);
        return result;
    }
    std::size_t roots = 0;
    pugi::xml_node secondRoot;
    for (pugi::xml_node top = doc.first_child(); top; top = top.next_sibling()) {
        if (top.type() == pugi::node_element && ++roots == 2) secondRoot = top;
    }
    if (roots != 1) {
        result.problem = castle + ": not well-formed XML: more than one root element";
        result.line = lineOf(xml, secondRoot);
        return result;
    }

    bool found = false;
    for (pugi::xml_node node = doc.first_child(); node; node = nextInDocument(node)) {
        if (node.type() != pugi::node_element || sectionName != node.name()) continue;
        pugi::xml_node parent = node.parent();
        if (parent.type() != pugi::node_element || castleTag != parent.name()) continue;

        found = true;
        std::vector<pugi::xml_node> items = positionalChildren(node);
        std::vector<T> records(items.size());
        for (std::size_t i = 0; i < items.size(); ++i) {
            if (std::optional<Fault> fault = readRecord(items[i], i, records[i])) {
                // A failed read holds nothing, not even the sections read before the fault.
                result.records.clear();
                result.problem = castle + ": " + fault->what;
                result.line = lineOf(xml, fault->where);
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
