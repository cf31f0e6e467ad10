/*
 * Reads a parsed libxml2 tree through Node, a thin handle on one tree node. Lookups walk the
 * attribute or sibling lists anew on each call and hand back copied strings or further handles.
 * Nothing here frees a node: the tree goes with its Document, and handles into it are stale from
 * then on. A null handle reads as empty, except in GetValue and GetValueW, which throw when there
 * is nothing to read.
 */
#include "norv/xml/parser/node.h"

#include <cstring>

#include <libxml/tree.h>

#include "norv/core/code_page.h"
#include "norv/core/gluck.h"

namespace norv::xml::parser {

namespace {

xmlNode* as_xml(void* node)
{
    return static_cast<xmlNode*>(node);
}

bool has_name(const xmlChar* stored, const String& name)
{
    if (stored == nullptr)
        return false;
    const char* text = reinterpret_cast<const char*>(stored);
    // The lengths are compared first, which keeps memcmp inside both texts: "item" against "items"
    // stops at 4 != 5.
    return std::strlen(text) == name.size() && std::memcmp(text, name.data(), name.size()) == 0;
}

// Takes over a text libxml2 allocated; null reads as empty.
String adopt(xmlChar* text)
{
    if (text == nullptr)
        return String();
    String result(reinterpret_cast<const char*>(text));
    xmlFree(text);
    return result;
}

WString widen(const String& text, const char* where)
{
    WString wide;
    if (!convert::to_wide(text, wide))
        throw Gluck(where, "Text is not valid UTF-8");
    return wide;
}

// Skips text, comments and blanks before the first element; a null node has no children, so the
// loops over it simply do not run.
xmlNode* first_element(void* node)
{
    return node != nullptr ? xmlFirstElementChild(as_xml(node)) : nullptr;
}

} // namespace

// The local name, without any namespace prefix.
String Node::GetName() const
{
    if (node_ == nullptr || as_xml(node_)->name == nullptr)
        return String();
    return reinterpret_cast<const char*>(as_xml(node_)->name);
}

String Node::GetAttribute(const String& name) const
{
    if (node_ == nullptr)
        return String();
    for (xmlAttr* attribute = as_xml(node_)->properties; attribute != nullptr; attribute = attribute->next) {
        // Only local names are compared, so of p:id and id the one written first is found. An
        // attribute with an empty value and a missing one both come back empty.
        if (has_name(attribute->name, name))
            return adopt(xmlNodeListGetString(attribute->doc, attribute->children, 1));
    }
    return String();
}

std::vector<std::pair<String, String>> Node::GetAttributes() const
{
    std::vector<std::pair<String, String>> attributes;
    if (node_ == nullptr)
        return attributes;
    for (xmlAttr* attribute = as_xml(node_)->properties; attribute != nullptr; attribute = attribute->next) {
        attributes.emplace_back(reinterpret_cast<const char*>(attribute->name),
                                adopt(xmlNodeListGetString(attribute->doc, attribute->children, 1)));
    }
    return attributes;
}

WString Node::GetAttributeW(const String& name) const
{
    return widen(GetAttribute(name), "norv::xml::parser::Node::GetAttributeW");
}

Node Node::GetChild(const String& name) const
{
    for (xmlNode* child = first_element(node_); child != nullptr; child = xmlNextElementSibling(child)) {
        if (has_name(child->name, name))
            return Node(child);
    }
    return Node();
}

bool Node::HasChild(const String& name) const
{
    return static_cast<bool>(GetChild(name));
}

std::vector<Node> Node::GetChildren(const String& name) const
{
    std::vector<Node> children;
    for (xmlNode* child = first_element(node_); child != nullptr; child = xmlNextElementSibling(child)) {
        if (has_name(child->name, name))
            children.push_back(Node(child));
    }
    return children;
}

std::vector<Node> Node::GetAllChildren() const
{
    std::vector<Node> children;
    for (xmlNode* child = first_element(node_); child != nullptr; child = xmlNextElementSibling(child))
        children.push_back(Node(child));
    return children;
}

// Unlike GetAllChildren, this keeps text, comments and the blanks between tags: for "<a> <b/>
// </a>" it returns three nodes, GetAllChildren one.
std::vector<Node> Node::GetAllNodes() const
{
    std::vector<Node> nodes;
    for (xmlNode* child = node_ != nullptr ? as_xml(node_)->children : nullptr; child != nullptr; child = child->next)
        nodes.push_back(Node(child));
    return nodes;
}

bool Node::IsElement() const
{
    return node_ != nullptr && as_xml(node_)->type == XML_ELEMENT_NODE;
}

bool Node::IsText() const
{
    return node_ != nullptr && (as_xml(node_)->type == XML_TEXT_NODE || as_xml(node_)->type == XML_CDATA_SECTION_NODE);
}

String Node::GetText() const
{
    return IsText() ? adopt(xmlNodeGetContent(as_xml(node_))) : String();
}

// True for a child of any kind, not just text; it is the condition under which GetValue does not
// throw for want of data.
bool Node::HasValue() const
{
    return node_ != nullptr && as_xml(node_)->children != nullptr;
}

String Node::GetValue() const
{
    return value("norv::xml::parser::Node::GetValue");
}

WString Node::GetValueW() const
{
    const char* where = "norv::xml::parser::Node::GetValueW";
    return widen(value(where), where);
}

String Node::value(const char* where) const
{
    if (node_ == nullptr || as_xml(node_)->children == nullptr)
        throw Gluck(where, "No data in " + GetName());
    // Only the first child is read, so "<a>one<b/>two</a>" gives "one". If that child is an
    // element, the text of everything inside it is gathered.
    return adopt(xmlNodeGetContent(as_xml(node_)->children));
}

} // namespace norv::xml::parser
