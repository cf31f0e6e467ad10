/*
 * Checks how ValueReader takes strings and numbers out of an XML element, either from the named
 * properties under CustomProperties or from a child element. Each test parses a small text through
 * the fixture, which keeps the document and its root, and passes that root to the static readers.
 */
#include "quobble/kit/value_reader.h"

#include <string>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/xml/parser/document.h"

namespace {

using norv::testing_support::expect_gluck;

class Values : public ::testing::Test {
protected:
    // The returned reference is to the fixture's own root_, so the next Parse changes what an
    // earlier result refers to.
    const norv::xml::parser::Node& Parse(const std::string& text)
    {
        document_ = std::make_unique<norv::xml::parser::Document>(text.data(), static_cast<int>(text.size()));
        root_ = document_->GetRoot();
        return root_;
    }

    // Declared before root_, so the node is destroyed before its document.
    std::unique_ptr<norv::xml::parser::Document> document_;
    norv::xml::parser::Node root_;
};

TEST_F(Values, PropertiesAreAStringChildOrTheirOwnText)
{
    const norv::xml::parser::Node& item = Parse(R"(<Item><CustomProperties>
        <Property Name="a"><string>one</string></Property>
        <Property Name="b">two</Property>
        <Property Name="c"><string/></Property>
        <Property Name="d"/>
        <Property Name="a">later</Property>
    </CustomProperties></Item>)");
    struct Case {
        const char* name;
        const char* value;
        bool exists;
    };
    // The first of two properties with the same name wins, so "a" is "one". An empty property and
    // an absent one both read as "", and the exists check is what tells "d" from "e".
    const Case cases[] = {{"a", "one", true}, {"b", "two", true}, {"c", "", true}, {"d", "", true}, {"e", "", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const norv::String value = ValueReader::ReadCustomProperty(item, c.name);
        EXPECT_EQ(std::string(value.begin(), value.end()), c.value);
        EXPECT_EQ(ValueReader::IsCustomPropertyExist(item, c.name), c.exists);
    }
}

TEST_F(Values, AnElementWithoutCustomPropertiesIsAnError)
{
    const norv::xml::parser::Node& item = Parse("<Item><Width>3</Width></Item>");
    // Both readers refuse an element without the CustomProperties block instead of treating the
    // property as absent, and each names itself in the error.
    expect_gluck([&] { ValueReader::ReadCustomProperty(item, "weight"); }, "ValueReader::ReadCustomProperty",
                 "Unable to find CustomProperties");
    expect_gluck([&] { ValueReader::IsCustomPropertyExist(item, "weight"); }, "ValueReader::IsCustomPropertyExist",
                 "Unable to find CustomProperties");
}

TEST_F(Values, NumbersAreReadWhole)
{
    const norv::xml::parser::Node& item = Parse(R"(<Item><CustomProperties>
        <Property Name="blank"> </Property><Property Name="int">-7.9</Property>
        <Property Name="big">2147483647</Property><Property Name="float"> 2.5e1 </Property>
        <Property Name="max">3.4e38</Property></CustomProperties>
        <Width/><Height>0.25</Height></Item>)");
    // Blank text counts as 0, and spaces around a number are allowed. An int is cut towards zero,
    // so -7.9 gives -7 and not -8. The largest int must come out exactly, which a detour through
    // float would round to 2147483648.
    EXPECT_EQ(ValueReader::ReadIntProperty(item, "blank"), 0);
    EXPECT_EQ(ValueReader::ReadIntProperty(item, "int"), -7);
    EXPECT_EQ(ValueReader::ReadIntProperty(item, "big"), 2147483647);
    EXPECT_EQ(ValueReader::ReadFloatProperty(item, "float"), 25);
    EXPECT_EQ(ValueReader::ReadFloatProperty(item, "max"), 3.4e38f);
    EXPECT_EQ(ValueReader::ReadFloat(item, "Width"), 0);
    EXPECT_EQ(ValueReader::ReadFloat(item, "Height"), 0.25f);
    // The whole text has to be a plain decimal number. A reader like strtod would stop after "1.5"
    // in "1.5.2" and would take "0x10" as 16; here both are errors.
    for (const char* refused : {"1.5.2", "1,5", "0x10", "- 1", "e5", ".", "1e", "--1"}) {
        SCOPED_TRACE(refused);
        const std::string text = std::string("<Item><X>") + refused + "</X></Item>";
        expect_gluck([&] { ValueReader::ReadFloat(Parse(text), "X"); }, "ValueReader::ReadFloat", "Invalid number: X");
    }
}

} // namespace
