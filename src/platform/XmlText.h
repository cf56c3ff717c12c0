// Walking an XML text read by pugixml, as every reader of the game's content files does it:
// the whole text of a node, the nodes in document order, the nodes that hold a position, and
// the line of a byte offset for messages.
//
// No walk keeps a stack, its own or the machine's: a damaged file may nest elements hundreds
// of thousands deep, and pugixml itself reads such a file without recursion.
#pragma once

#include <pugixml.hpp>  // the XML document reader

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace castelli {

/// The characters XML counts as white space: space, tab, line feed, carriage return.
constexpr bool isXmlSpace(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
/// True when `text` is empty or white space only.
bool isXmlBlank(std::string_view text);
/// True for a text node: plain text or a CDATA section.
bool isXmlText(const pugi::xml_node& node);

/// True for the nodes that hold a position among their siblings: elements, and text that is
/// not white space only (white space between elements is layout). Comments and processing
/// instructions hold none.
bool holdsXmlPosition(const pugi::xml_node& node);
/// The children of `node` that hold a position, in order.
std::vector<pugi::xml_node> xmlPositionalChildren(const pugi::xml_node& node);

/// The whole text of `node`: the text of all its descendants in document order, joined, with
/// character references decoded and nothing trimmed. A text node is its own text.
std::string xmlWholeText(const pugi::xml_node& node);

/// The node after `node` in document order below `root`: its first child when `descend`,
/// else the next node that is not below it; null past the last node below `root`.
pugi::xml_node xmlNextNode(const pugi::xml_node& node, const pugi::xml_node& root,
                           bool descend = true);

/// Visits the elements below `root` in document order; `visit(element)` returns whether to go
/// on into that element's children.
template <typename Visit>
void forEachXmlElement(const pugi::xml_node& root, Visit visit) {
    pugi::xml_node node = xmlNextNode(root, root);
    while (node) {
        const bool descend = node.type() == pugi::node_element && visit(node);
        node = xmlNextNode(node, root, descend);
    }
}

/// Turns byte offsets into a text (as pugixml reports them) into 1-based line numbers.
class LineIndex {
  public:
    explicit LineIndex(std::string_view text);
    /// The line that holds byte `offset`; 1 for offsets before the text or unknown (< 0), the
    /// last line for offsets past its end.
    int lineAt(std::ptrdiff_t offset) const;
    /// The line where `node` starts in the text it was parsed from.
    int lineOf(const pugi::xml_node& node) const { return lineAt(node.offset_debug()); }

  private:
    std::vector<std::size_t> lineStarts_;
};

}  // namespace castelli
