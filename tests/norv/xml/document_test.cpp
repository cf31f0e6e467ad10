/*
 * Checks the XML Document and the Node handles walked from its root. Each test parses a short
 * text, takes the root and asks it for names, attributes, values and children. Absence is mostly
 * answered quietly, with an empty string, an empty list or a null node, while asking for the value
 * of a node without one throws. Input that cannot be parsed gives a null root, and a null node
 * answers the same questions as any other.
 */
#include "norv/xml/parser/document.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/xml/xml_test_support.h"

namespace norv::xml::parser {
namespace {

using testing_support::text;

// The length is passed explicitly, so the bytes may hold NULs. Callers often pass a temporary that
// is gone before the Document is walked, so the tests also need it not to refer back to those
// bytes.
Document parse(const std::string& bytes)
{
    return Document(bytes.data(), static_cast<int>(bytes.size()));
}

// Keeps the order of the nodes, so one comparison checks how many there are, which and in what
// order.
std::vector<std::string> names(const std::vector<Node>& nodes)
{
    std::vector<std::string> result;
    for (const Node& node : nodes)
        result.push_back(text(node.GetName()));
    return result;
}

TEST(Document, WalksElementsAttributesAndValues)
{
    const Document document = parse(R"(<L n="5" e=""><v>5</v><x/></L>)");
    const Node root = document.GetRoot();
    ASSERT_TRUE(root);
    EXPECT_EQ(text(root.GetName()), "L");
    EXPECT_EQ(text(root.GetAttribute("n")), "5");
    // Names are case-sensitive. A missing attribute and an empty one both read as "", so only the
    // list from GetAttributes below shows that e exists.
    EXPECT_EQ(text(root.GetAttribute("N")), "");
    EXPECT_EQ(text(root.GetAttribute("e")), "");
    EXPECT_EQ(text(root.GetChild("v").GetValue()), "5");
    const auto attributes = root.GetAttributes();
    ASSERT_EQ(attributes.size(), 2u);
    EXPECT_EQ(text(attributes[0].first) + "=" + text(attributes[0].second), "n=5");
    EXPECT_EQ(text(attributes[1].first) + "=" + text(attributes[1].second), "e=");
    EXPECT_TRUE(root.GetChild("v").HasValue());
    EXPECT_FALSE(root.GetChild("x").HasValue());
    EXPECT_TRUE(root.HasChild("x"));
    EXPECT_FALSE(root.HasChild("X"));
    // The message names the element and the location names the method, so the narrow and the wide
    // getter are told apart.
    norv::testing_support::expect_gluck([&] { root.GetChild("x").GetValue(); }, "norv::xml::parser::Node::GetValue",
                                  "No data in x");
    norv::testing_support::expect_gluck([&] { root.GetChild("x").GetValueW(); }, "norv::xml::parser::Node::GetValueW",
                                  "No data in x");
}

// Names match whole: neither a longer name nor a shorter one answers.
TEST(Document, NamesMatchWholeNotByPrefix)
{
    // The ab element stands before a on purpose: a lookup that accepted a prefix would stop there
    // and find no attribute i.
    const Document document = parse(R"(<r xy="1"><ab/><a i="1"/><abc i="2"/></r>)");
    const Node root = document.GetRoot();
    EXPECT_EQ(text(root.GetChild("a").GetAttribute("i")), "1");
    EXPECT_EQ(names(root.GetChildren("a")), (std::vector<std::string>{"a"}));
    EXPECT_EQ(text(root.GetChild("abc").GetAttribute("i")), "2");
    EXPECT_FALSE(root.HasChild("abcd"));
    EXPECT_EQ(text(root.GetAttribute("x")), "");
    EXPECT_EQ(text(root.GetAttribute("xyz")), "");
    EXPECT_EQ(text(root.GetAttribute("xy")), "1");
}

TEST(Document, ChildrenAreElementsOnly)
{
    // libxml2 gives character data the node name "text", so a lookup by name alone would confuse
    // it with a real text element. Both occur here, and only the element may answer.
    const Document document = parse("<L>text<!-- c --><a i=\"1\"/>more<b/><text>t</text><a i=\"2\"/></L>");
    const Node root = document.GetRoot();
    EXPECT_EQ(names(root.GetAllChildren()), (std::vector<std::string>{"a", "b", "text", "a"}));
    const std::vector<Node> a = root.GetChildren("a");
    ASSERT_EQ(a.size(), 2u);
    EXPECT_EQ(text(a[0].GetAttribute("i")), "1");
    EXPECT_EQ(text(a[1].GetAttribute("i")), "2");
    EXPECT_EQ(text(root.GetChild("text").GetValue()), "t");
    EXPECT_EQ(names(root.GetChildren("text")), (std::vector<std::string>{"text"}));

    const Document text_only = parse("<L>words</L>");
    EXPECT_FALSE(text_only.GetRoot().HasChild("text"));
    EXPECT_TRUE(text_only.GetRoot().GetChildren("text").empty());
    EXPECT_EQ(text(text_only.GetRoot().GetValue()), "words");
}

// Each child as "<name" for an element, its text for character data, "?"
// for anything else.
std::vector<std::string> contents(const Node& node)
{
    std::vector<std::string> result;
    for (const Node& child : node.GetAllNodes()) {
        EXPECT_FALSE(child.IsElement() && child.IsText());
        // For other kinds the text is appended to the "?", so the bare "?" expected below also
        // shows that comments and processing instructions give no text.
        result.push_back(child.IsElement() ? "<" + text(child.GetName())
                         : child.IsText()  ? text(child.GetText())
                                           : "?" + text(child.GetText()));
    }
    return result;
}

TEST(Document, AllNodesAreEveryKindInDocumentOrder)
{
    // The reference does not split its run: "a &amp; b" is one node. CDATA counts as text and its
    // markup stays literal, hence "<x/>", where an element would have given "<x".
    const Document document = parse("<L>a &amp; b<!-- c --><a>in</a><?pi x?><![CDATA[<x/>]]></L>");
    EXPECT_EQ(contents(document.GetRoot()), (std::vector<std::string>{"a & b", "?", "<a", "?", "<x/>"}));
    EXPECT_EQ(contents(document.GetRoot().GetChild("a")), (std::vector<std::string>{"in"}));
    EXPECT_TRUE(Node().GetAllNodes().empty());
    EXPECT_FALSE(Node().IsElement());
    EXPECT_FALSE(Node().IsText());
}

TEST(Document, DecodesReferencesAndUtf16)
{
    const Document document = parse("<L a=\"x&amp;y&lt;&quot;\" w=\"Grüße😀\"><v>a&amp;b&lt;c</v><w>Grüße</w></L>");
    const Node root = document.GetRoot();
    EXPECT_EQ(text(root.GetAttribute("a")), "x&y<\"");
    EXPECT_EQ(text(root.GetChild("v").GetValue()), "a&b<c");
    const WString wide = root.GetAttributeW("w");
    // The units are spelled out because the emoji, U+1F600, lies outside the basic plane and takes
    // the surrogate pair d83d de00: six characters become seven units.
    EXPECT_EQ(std::u16string(wide.begin(), wide.end()),
              (std::u16string{u'G', u'r', 0x00fc, 0x00df, u'e', 0xd83d, 0xde00}));
    const WString value = root.GetChild("w").GetValueW();
    EXPECT_EQ(std::u16string(value.begin(), value.end()), u"Grüße");
}

TEST(Document, MalformedBytesGiveANullRootThatIsSafeToUse)
{
    const std::string inputs[] = {"", "garbage", "<L>", "<L></M>", "<L a=\"1/>", "<L/><M/>",
                                  "<L a=\"\xff\"/>", std::string(100000, '<')};
    for (const std::string& input : inputs) {
        SCOPED_TRACE(input.substr(0, 20));
        const Node root = parse(input).GetRoot();
        EXPECT_FALSE(root);
    }
    // Nesting this deep must end in a null root too; a parser that recursed without a limit could
    // exhaust the stack.
    std::string deep;
    for (int i = 0; i < 100000; ++i)
        deep += "<a>";
    EXPECT_FALSE(parse(deep).GetRoot());
    // A null pointer with a positive length and a negative length both count as malformed input.
    EXPECT_FALSE(Document(nullptr, 10).GetRoot());
    EXPECT_FALSE(Document("<L/>", -1).GetRoot());

    const Node null;
    EXPECT_EQ(text(null.GetName()), "");
    EXPECT_EQ(text(null.GetAttribute("a")), "");
    EXPECT_TRUE(null.GetAttributes().empty());
    EXPECT_FALSE(null.HasValue());
    EXPECT_TRUE(null.GetAttributeW("a").empty());
    EXPECT_FALSE(null.GetChild("a"));
    EXPECT_FALSE(null.HasChild("a"));
    EXPECT_TRUE(null.GetChildren("a").empty());
    EXPECT_TRUE(null.GetAllChildren().empty());
    // A null node has an empty name, so the message ends right after "in ".
    norv::testing_support::expect_gluck([&] { null.GetValue(); }, "norv::xml::parser::Node::GetValue", "No data in ");
}

} // namespace
} // namespace norv::xml::parser
