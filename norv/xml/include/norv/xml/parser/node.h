#pragma once
// A handle on one node of a parsed Document, valid while the document lives;
// mostly an element, though GetAllNodes hands out text and other nodes too. A
// null handle stands for a missing node and answers like an element without
// name, attributes or children.

#include <utility>
#include <vector>

#include "norv/core/basic_string.h"

namespace norv::xml::parser {

class Node {
public:
    Node() = default;

    explicit operator bool() const { return node_ != nullptr; }

    // Texts are UTF-8 as stored; names match byte for byte, case included.
    String GetName() const;
    // Empty when absent, the same as present with an empty value.
    String GetAttribute(const String& name) const;
    // Every attribute as (name, value), in document order.
    std::vector<std::pair<String, String>> GetAttributes() const;
    // Throws norv::Gluck when the text is not valid UTF-8.
    WString GetAttributeW(const String& name) const;

    // The first element child of that name, or a null handle.
    Node GetChild(const String& name) const;
    bool HasChild(const String& name) const;
    std::vector<Node> GetChildren(const String& name) const;
    std::vector<Node> GetAllChildren() const;
    // Every child node in document order, text, comments and the like too.
    std::vector<Node> GetAllNodes() const;

    bool IsElement() const;
    // Text or CDATA: character data, which comments are not.
    bool IsText() const;
    // The character data of a text node; empty for any other node.
    String GetText() const;

    // Whether GetValue finds a first child to read.
    bool HasValue() const;
    // The text of the first child; throws norv::Gluck ("No data in " and the
    // name) when there is none.
    String GetValue() const;
    WString GetValueW() const;

private:
    friend class Document;

    // A libxml2 node; null gives a null handle.
    explicit Node(void* node) : node_(node) {}

    // The first child's text; where names the caller in the Gluck.
    String value(const char* where) const;

    void* node_ = nullptr;
};

} // namespace norv::xml::parser
