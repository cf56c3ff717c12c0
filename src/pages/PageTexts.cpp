/*
 * Turns the XML of a page file into page sets, and measures how much room a text takes.
 * loadCastlePages checks the key, loads the resource and hands it to parsePageFile, where a
 * PageReader walks from the root to sets to pages and collects faults with their lines instead of
 * stopping at the first. Only malformed XML or a wrong root leaves the result without pages.
 * loadCastlePages logs the faults and also refuses a file that names another castle or language.
 * The two counting functions share nothing with the reader.
 */
#include "pages/PageTexts.h"

#include <algorithm>

#include "navigation/Castles.h"
#include "platform/Log.h"
#include "platform/Resources.h"
#include "platform/XmlText.h"

namespace castelli {
namespace {

// Maps every space, tab and line break of a piece of file text to one space, so that pieces
// can be joined and folded once at the end.
void appendFolded(std::string& out, std::string_view piece) {
    for (char c : piece) out.push_back(isXmlSpace(c) ? ' ' : c);
}

// Collapses runs of spaces, drops spaces around the '\n' of <br/> and at both ends.
std::string foldSpaces(std::string_view s) {
    std::string out;
    bool pendingSpace = false;
    for (char c : s) {
        if (c == ' ') {
            pendingSpace = true;
            continue;
        }
        // A space is written only once another character follows it on the same line: "a  b \n c"
        // becomes "a b\nc", and a trailing space is never written.
        if (pendingSpace && c != '\n' && !out.empty() && out.back() != '\n') out.push_back(' ');
        pendingSpace = false;
        out.push_back(c);
    }
    return out;
}

// Serves one read only, because read moves file_ out to the caller. The text given to read must be
// the one given to the constructor, since lines_ turns positions in it into line numbers.
class PageReader {
  public:
    explicit PageReader(std::string_view xml) : lines_(xml) {}

    int lineOf(const pugi::xml_node& node) const { return lines_.lineOf(node); }
    void issue(const pugi::xml_node& node, std::string message) {
        file_.issues.push_back({lineOf(node), std::move(message)});
    }

    Page readPage(const pugi::xml_node& node) {
        Page page;
        page.line = lineOf(node);
        std::string title;
        appendFolded(title, node.attribute("titolo").value());
        page.title = foldSpaces(title);
        std::string raw;
        // A page's text can arrive in several nodes, split by br elements or CDATA, so the pieces
        // are joined first and folded once after the loop.
        for (pugi::xml_node child : node.children()) {
            switch (child.type()) {
                case pugi::node_pcdata:
                case pugi::node_cdata:
                    appendFolded(raw, child.value());
                    break;
                case pugi::node_element:
                    if (std::string_view(child.name()) == "br" && !child.first_child()) {
                        raw.push_back('\n');
                    } else {
                        issue(child, "only text and <br/> may stand in a page, not <" +
                                         std::string(child.name()) + ">");
                    }
                    break;
                default:
                    break;
            }
        }
        page.text = foldSpaces(raw);
        // Catches a page made only of br elements as well as one with no text. The page is
        // reported but still kept, so later pages keep their numbers.
        if (page.text.find_first_not_of('\n') == std::string::npos) issue(node, "empty page");
        return page;
    }

    std::vector<Page> readSet(const pugi::xml_node& set) {
        std::vector<Page> pages;
        for (pugi::xml_node child : set.children()) {
            if (child.type() == pugi::node_element) {
                if (std::string_view(child.name()) == "pagina") {
                    pages.push_back(readPage(child));
                } else {
                    issue(child, "unknown element <" + std::string(child.name()) + "> in <" +
                                     set.name() + ">: pages are <pagina> elements");
                }
            } else if (isXmlText(child)) {
                issue(child, std::string("stray text in <") + set.name() + ">");
            }
        }
        if (pages.empty()) issue(set, std::string("<") + set.name() + "> has no pages");
        return pages;
    }

    PageFile read(std::string_view xml) {
        pugi::xml_document doc;
        // UTF-8 whatever the file declares, as the question banks are read.
        pugi::xml_parse_result result =
            doc.load_buffer(xml.data(), xml.size(), pugi::parse_default, pugi::encoding_utf8);
        if (!result) {
            file_.issues.push_back({lines_.lineAt(result.offset),
                                    std::string("not well-formed XML: ") + result.description()});
            // file_ is a member, so without std::move it would be copied.
            return std::move(file_);
        }
        pugi::xml_node root = doc.document_element();
        file_.rootLine = lineOf(root);
        if (std::string_view(root.name()) != "pagine") {
            issue(root, "the root element is <" + std::string(root.name()) +
                            ">, a page file starts with <pagine>");
            return std::move(file_);
        }
        file_.castle = root.attribute("castello").value();
        file_.language = root.attribute("lingua").value();
        if (!root.attribute("castello")) issue(root, "<pagine> has no attribute \"castello\"");
        if (!root.attribute("lingua")) issue(root, "<pagine> has no attribute \"lingua\"");

        // Filled locally and handed over at the end, so file_.pages holds a value only when the
        // root was accepted.
        CastlePages pages;
        int approfondimentiLine = 0;
        // 0 means not seen yet, which serves both the duplicate check and the missing-set check;
        // this relies on real line numbers not being 0.
        std::array<int, 3> keyLines{};
        for (pugi::xml_node child : root.children()) {
            if (isXmlText(child)) {
                issue(child, "stray text in <pagine>");
                continue;
            }
            if (child.type() != pugi::node_element) continue;
            std::string_view name = child.name();
            if (name == "approfondimenti") {
                if (approfondimentiLine) {
                    issue(child, "a second <approfondimenti> (the first is at line " +
                                     std::to_string(approfondimentiLine) +
                                     "): only the last one is used");
                }
                approfondimentiLine = lineOf(child);
                pages.approfondimenti = readSet(child);
            } else if (name == "chiave") {
                std::string_view n = child.attribute("n").value();
                if (n != "0" && n != "1" && n != "2") {
                    issue(child, "<chiave> needs n=\"0\", n=\"1\" or n=\"2\"");
                    continue;
                }
                // The check above leaves a single digit, so "2" gives 2 and k stays inside both
                // arrays; "10" or a missing n was skipped.
                int k = n[0] - '0';
                if (keyLines[k]) {
                    issue(child, "a second <chiave n=\"" + std::string(n) +
                                     "\"> (the first is at line " + std::to_string(keyLines[k]) +
                                     "): only the last one is used");
                }
                keyLines[k] = lineOf(child);
                pages.keySets[k] = readSet(child);
            } else {
                issue(child, "unknown element <" + std::string(name) +
                                 "> in <pagine>: expected <approfondimenti> or <chiave>");
            }
        }
        if (!approfondimentiLine) issue(root, "no <approfondimenti> set");
        for (int k = 0; k < 3; ++k) {
            // Known only after the loop, so it is reported at the root's line; the set itself
            // stays an empty vector.
            if (!keyLines[k]) issue(root, "no <chiave n=\"" + std::to_string(k) + "\"> set");
        }
        file_.pages = std::move(pages);
        return std::move(file_);
    }

  private:
    LineIndex lines_;
    PageFile file_;
};

}  // namespace

// In "però" the last letter is the bytes C3 B2; B2 masks to 80 and is not counted, so 5 bytes give
// 4 characters.
int countCharacters(std::string_view text) {
    // Every byte that does not continue a UTF-8 sequence starts a character.
    return static_cast<int>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

int wrappedLineCount(std::string_view text, int width) {
    if (text.empty()) return 0;
    // Keeps the divisions by width below from dividing by zero.
    width = std::max(width, 1);
    int lines = 1;
    int used = 0;  // characters on the current line
    std::size_t pos = 0;
    // pos may equal the size after a closing separator; that pass finds an empty word and ends the
    // loop.
    while (pos <= text.size()) {
        std::size_t end = text.find_first_of(" \n", pos);
        if (end == std::string_view::npos) end = text.size();
        int length = countCharacters(text.substr(pos, end - pos));
        if (length > 0) {
            if (used > 0 && used + 1 + length <= width) {
                used += 1 + length;
            } else {
                if (used > 0) ++lines;
                // A word longer than a line is cut where the line ends.
                lines += (length - 1) / width;
                // A 25-letter word at width 10 takes 24 / 10 = 2 lines beyond its first and leaves
                // 24 % 10 + 1 = 5 used; 20 letters leave 10, a full line, not 0.
                used = (length - 1) % width + 1;
            }
        }
        if (end < text.size() && text[end] == '\n') {
            // A break at the very end counts too: "a\n" takes 2 lines.
            ++lines;
            used = 0;
        }
        pos = end + 1;
    }
    return lines;
}

PageFile parsePageFile(std::string_view xml) {
    return PageReader(xml).read(xml);
}

std::optional<CastlePages> loadCastlePages(std::string_view pagesKey,
                                           std::string_view languageCode) {
    const std::string name = std::string(pagesKey) + std::string(languageCode);
    if (!castleByPagesKey(pagesKey)) {
        std::string message(pagesKey);
        message += " is no castle's pages key";
        logWarning("PAGES", message);
        return std::nullopt;
    }
    std::optional<std::string> text = loadTextResource(name);
    if (!text) {
        logWarning("PAGES", "no page file '" + name + "'; no pages to show");
        return std::nullopt;
    }
    PageFile file = parsePageFile(*text);
    // Logged before the check on pages, so the cause stands ahead of the message that the file
    // cannot be read.
    for (const PageIssue& issue : file.issues) {
        logWarning("PAGES", name + ":" + std::to_string(issue.line) + ": " + issue.message);
    }
    if (!file.pages) {
        logWarning("PAGES", "page file '" + name + "' cannot be read; no pages to show");
        return std::nullopt;
    }
    // Catches a file saved under the wrong name, for example "morraEN" whose lingua is "IT".
    if (file.castle != pagesKey || file.language != languageCode) {
        logWarning("PAGES", "page file '" + name + "' holds castle '" + file.castle +
                                "' in language '" + file.language + "'; no pages to show");
        return std::nullopt;
    }
    return std::move(file.pages);
}

}  // namespace castelli
