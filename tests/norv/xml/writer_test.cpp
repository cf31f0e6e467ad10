/*
 * Saves small objects through StreamWriter into memory and compares the exact bytes. write_element
 * calls back into the object's SaveAttributes, SaveNodes and SaveValue, and these call the writer
 * again, recursively for children. Much of what is checked is escaping, which differs between
 * attribute values and text, and what has been written when a value is refused. Characters XML
 * cannot hold raise a Gluck, while UTF-16 with an unpaired surrogate is answered with false.
 */
#include "norv/xml/writer.h"

#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/xml/stream_writer.h"
#include "norv/xml/xml_test_support.h"

namespace norv::xml {
namespace {

using testing_support::MemoryOutputStream;

// An element with 8-bit attributes, children and optional text.
struct Element : Object {
    Element(std::string name, std::vector<std::pair<std::string, std::string>> attributes = {},
            std::vector<Element> children = {}, std::string value = {})
        : name(std::move(name)), attributes(std::move(attributes)), children(std::move(children)),
          value(std::move(value))
    {
    }

    void SaveAttributes(Writer& writer) override
    {
        // The value goes in as a pointer range, so a NUL inside it reaches the writer; passed as a
        // C string, the value would end there and look valid.
        for (const auto& [key, text] : attributes)
            writer.write_attribute(String(key.c_str()), text.data(), text.data() + text.size());
    }
    void SaveNodes(Writer& writer) override
    {
        for (Element& child : children)
            writer.write_element(String(child.name.c_str()), child);
    }
    void SaveValue(Writer& writer) override
    {
        // Skipping the call for an empty value leaves the element without content, and it closes
        // as "<E/>".
        if (!value.empty())
            writer.write_value(value.data(), static_cast<int>(value.size()));
    }

    std::string name;
    std::vector<std::pair<std::string, std::string>> attributes;
    std::vector<Element> children;
    std::string value;
};

// Takes a copy because the Save hooks aren't const, while the cases in the table are.
std::string save(Element element)
{
    MemoryOutputStream out;
    StreamWriter writer(out);
    writer.write_element(String(element.name.c_str()), element);
    return out.bytes;
}

struct WriterCase {
    const char* label;
    Element element;
    std::string bytes;
};

TEST(Writer, WritesIndentedElements)
{
    // The quotes follow the value. One with double quotes but no apostrophe is put in apostrophes
    // unescaped; with both, as in it's "x", double quotes enclose it and the inner ones become
    // &quot;. Tab and line feed are escaped in values but stay raw in text, where '>' is escaped
    // instead; a carriage return is escaped in both. Children go on lines of their own, one tab
    // deeper per level, while text stays on the line of its tags.
    const WriterCase cases[] = {
        {"attributes only", Element("E", {{"a", "1"}, {"b", "2"}}), "<E a=\"1\" b=\"2\"/>\n"},
        {"nothing at all", Element("E"), "<E/>\n"},
        {"a child", Element("P", {}, {Element("C", {{"a", "1"}})}), "<P>\n\t<C a=\"1\"/>\n</P>\n"},
        {"grandchildren",
         Element("P", {{"p", "0"}}, {Element("C", {}, {Element("D"), Element("D")}), Element("C")}),
         "<P p=\"0\">\n\t<C>\n\t\t<D/>\n\t\t<D/>\n\t</C>\n\t<C/>\n</P>\n"},
        {"a double quote takes apostrophes", Element("E", {{"a", "say \"hi\""}}), "<E a='say \"hi\"'/>\n"},
        {"both quotes", Element("E", {{"a", "it's \"x\""}}), "<E a=\"it's &quot;x&quot;\"/>\n"},
        {"an apostrophe alone", Element("E", {{"a", "it's"}}), "<E a=\"it's\"/>\n"},
        {"empty value", Element("E", {{"a", ""}}), "<E a=\"\"/>\n"},
        {"markup characters in values", Element("E", {{"a", "R&D <b> x>y"}}), "<E a=\"R&amp;D &lt;b> x>y\"/>\n"},
        {"markup characters with apostrophes", Element("E", {{"a", "\"<&'"}}), "<E a=\"&quot;&lt;&amp;'\"/>\n"},
        {"line breaks and tabs in values", Element("E", {{"a", "1\n2\t3\r"}}),
         "<E a=\"1&#10;2&#9;3&#13;\"/>\n"},
        {"non-ASCII stays as it is", Element("E", {{"a", "Grüße"}}), "<E a=\"Grüße\"/>\n"},
        {"text on one line", Element("E", {{"a", "1"}}, {}, "text"), "<E a=\"1\">text</E>\n"},
        {"text without attributes", Element("E", {}, {}, "text"), "<E>text</E>\n"},
        {"markup characters in text", Element("E", {}, {}, "a<b & c>d \"'"), "<E>a&lt;b &amp; c&gt;d \"'</E>\n"},
        {"a carriage return in text", Element("E", {}, {}, "a\r\n\tb"), "<E>a&#13;\n\tb</E>\n"},
        {"text of a child", Element("P", {}, {Element("C", {}, {}, "5")}), "<P>\n\t<C>5</C>\n</P>\n"},
    };
    for (const WriterCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(save(c.element), c.bytes);
    }
}

// Nothing of the refused text is written: the open tag stays as it was.
TEST(Writer, RefusesTextThatXmlCannotHold)
{
    // The NUL case gives its length, as the string would otherwise stop after "a". The surrogate
    // case is U+D800 in three bytes: it follows the UTF-8 bit pattern but is no valid character.
    // U+FFFE and U+FFFF are well-formed UTF-8, so only XML's own character rules exclude them.
    const std::pair<const char*, std::string> cases[] = {
        {"a control character", "a\x01z"},
        {"NUL", std::string("a\0z", 3)},
        {"escape", "\x1b[0m"},
        {"bytes that are not UTF-8", "\xff\xfe"},
        {"a cut sequence", "Gr\xc3"},
        {"an encoded surrogate", "\xed\xa0\x80"},
        {"U+FFFE", "\xef\xbf\xbe"},
        {"U+FFFF", "\xef\xbf\xbf"},
    };
    for (const auto& [label, bad] : cases) {
        SCOPED_TRACE(label);
        MemoryOutputStream out;
        StreamWriter writer(out);
        // A good attribute precedes the bad one, to show that what was already written stays.
        Element attribute("E", {{"a", "1"}, {"b", bad}});
        norv::testing_support::expect_gluck([&] { writer.write_element("E", attribute); },
                                            "norv::xml::Writer::write_attribute",
                                            "Attribute b holds a character XML cannot hold");
        // Not even the space and the name of b are there, so the value is checked before any part
        // of the attribute goes out.
        EXPECT_EQ(out.bytes, "<E a=\"1\"");

        MemoryOutputStream text_out;
        StreamWriter text_writer(text_out);
        Element text("E", {{"a", "1"}}, {}, bad);
        norv::testing_support::expect_gluck([&] { text_writer.write_element("E", text); },
                                            "norv::xml::Writer::write_value",
                                            "The text holds a character XML cannot hold");
        // The missing '>' shows that the text is checked before the start tag is closed.
        EXPECT_EQ(text_out.bytes, "<E a=\"1\"");
    }
}

// Writes one attribute of each typed form.
struct Typed : Object {
    void SaveAttributes(Writer& writer) override
    {
        // Booleans are written as words, not as 1 and 0.
        writer.write_attribute("b", true);
        writer.write_attribute("f", false);
        // The three components share one attribute, separated by spaces, and whole numbers have no
        // decimal point: "1 2.5 -3".
        writer.write_attribute("v", math::Vector3<float>{1.0f, 2.5f, -3.0f});
        // Must come out as "0.1", without the digits of the nearest binary value.
        writer.write_attribute("d", 0.1);
        writer.write_attribute("g", 1e20);
        writer.write_attribute("i", -7);
        writer.write_attribute("s", String("x&y"));
        // A string literal converts to bool more readily than to a class such as String, so
        // without a suitable overload this would be written as "true".
        writer.write_attribute("l", "literal");
    }
};

TEST(Writer, FormatsTypedValues)
{
    MemoryOutputStream out;
    StreamWriter writer(out);
    Typed typed;
    writer.write_element("T", typed);
    EXPECT_EQ(out.bytes,
              "<T b=\"true\" f=\"false\" v=\"1 2.5 -3\" d=\"0.1\" g=\"1e+20\" i=\"-7\" s=\"x&amp;y\" "
              "l=\"literal\"/>\n");
}

// Writes UTF-16 attributes; a value with an unpaired surrogate is refused.
struct Wide : Object {
    void SaveAttributes(Writer& writer) override
    {
        const std::u16string plain = u"Grüße😀";
        const std::u16string quoted = u"\"ß\"";
        // 0xd800 is the first half of a surrogate pair and needs a second half after it; 'b' isn't
        // one, so the value has no UTF-8 form.
        const char16_t broken[] = {u'a', 0xd800, u'b'};
        results.push_back(writer.write_attribute_wide(u"n", plain.data(), plain.data() + plain.size()));
        results.push_back(writer.write_attribute_wide(u"Straße", quoted.data(), quoted.data() + quoted.size()));
        results.push_back(writer.write_attribute_wide(u"x", broken, broken + 3));
        results.push_back(writer.write_attribute("w", WString(plain.data(), plain.data() + plain.size())));
        results.push_back(writer.write_attribute("q", WString(u"it's \"1\"")));
        results.push_back(writer.write_attribute("y", WString(broken, broken + 3)));
        // Here the value is fine and the name is at fault: the byte 0xff never occurs in UTF-8.
        results.push_back(writer.write_attribute("\xff", WString(u"1")));
    }

    // The hook returns nothing, so the writer's answers are kept here for the test to compare.
    std::vector<bool> results;
};

TEST(StreamWriter, WritesWideTextAsUtf8)
{
    MemoryOutputStream out;
    StreamWriter writer(out);
    Wide wide;
    EXPECT_TRUE(writer.write_element_wide(u"W", wide));
    // x, y and the attribute with the bad name leave no trace, and the ones after x are written as
    // usual: a false answer doesn't spoil the element.
    EXPECT_EQ(out.bytes, "<W n=\"Grüße😀\" Straße='\"ß\"' w=\"Grüße😀\" q=\"it's &quot;1&quot;\"/>\n");
    // The third, sixth and seventh answers are false: the two broken values and the bad name.
    EXPECT_EQ(wide.results, (std::vector<bool>{true, true, false, true, true, false, false}));
}

// A UTF-16 value XML cannot hold is refused as 8-bit ones are, before any of
// it is written.
struct WideControl : Object {
    // U+0001 is valid UTF-16 and converts without trouble, so it is XML's character rule that
    // refuses it, with a Gluck instead of the false that an unpaired surrogate gets.
    void SaveAttributes(Writer& writer) override { writer.write_attribute("c", WString(u"a\u0001z")); }
};

TEST(StreamWriter, RefusesWideTextThatXmlCannotHold)
{
    MemoryOutputStream out;
    StreamWriter writer(out);
    WideControl control;
    norv::testing_support::expect_gluck([&] { writer.write_element("W", control); },
                                        "norv::xml::Writer::write_attribute",
                                        "Attribute c holds a character XML cannot hold");
    // Only the opened tag is there; the attribute's name has not been written either.
    EXPECT_EQ(out.bytes, "<W");
}

} // namespace
} // namespace norv::xml
