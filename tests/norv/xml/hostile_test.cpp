// Documents made to expand, to flood libxml2 or to be huge: both readers
// refuse them before they cost more than a linear pass, and neither hands on
// any expanded content.

#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/gluck.h"
#include "norv/xml/limits.h"
#include "norv/xml/parser/document.h"
#include "norv/xml/root.h"
#include "norv/xml/stream_resource.h"
#include "norv/xml/xml_test_support.h"

namespace norv::xml {
namespace {

using testing_support::text;

constexpr const char* declares = "error parsing resource (the document declares a DTD or entities)";

// Accepts everything and keeps the longest value it was handed.
class Anything : public ObjectANSI {
public:
    bool OnNode(StreamResourceImpl& parser, const String&) override
    {
        Anything child;
        const bool parsed = parser.ParseObject(child);
        longest = std::max(longest, child.longest);
        return parsed;
    }
    bool OnAttribute(StreamResourceImpl&, const String&, const String& value) override
    {
        longest = std::max(longest, value.size());
        return true;
    }

    std::size_t longest = 0;
};

// Nine levels of ten references each: 10^9 "lol" once expanded.
std::string laughs()
{
    std::string document = "<?xml version=\"1.0\"?>\n<!DOCTYPE Scene [\n<!ENTITY l0 \"lol\">\n";
    for (int i = 1; i <= 9; ++i) {
        document += "<!ENTITY l" + std::to_string(i) + " \"";
        for (int j = 0; j < 10; ++j)
            document += "&l" + std::to_string(i - 1) + ";";
        document += "\">\n";
    }
    return document + "]>\n<Scene a=\"&l9;\">&l9;</Scene>\n";
}

std::string attributes(int count)
{
    std::string document = "<Scene";
    for (int i = 0; i < count; ++i)
        document += " a" + std::to_string(i) + "=\"\"";
    return document + "/>";
}

// A document of exactly size bytes (at least 15): libxml2 takes no single
// run of text or blanks past 10,000,000 bytes, so the bulk is comments.
std::string padded(std::size_t size)
{
    const std::string comment = "<!--" + std::string(1016, 'x') + "-->\n";
    std::string document = "<Scene>";
    document.reserve(size);
    while (document.size() + comment.size() + 8 <= size)
        document += comment;
    document += std::string(size - 8 - document.size(), ' ');
    return document + "</Scene>";
}

// The text as UTF-16 with a byte order mark, big- or little-endian.
std::string utf16(const std::u16string& text, bool big_endian)
{
    std::string bytes;
    for (const char16_t unit : u"\ufeff" + text) {
        const char high = static_cast<char>(unit >> 8);
        const char low = static_cast<char>(unit & 0xff);
        bytes += big_endian ? std::string{high, low} : std::string{low, high};
    }
    return bytes;
}

struct HostileCase {
    const char* label;
    std::string document;
    std::string why; // what the streaming reader's refusal says
};

std::vector<HostileCase> hostile_cases()
{
    return {
        {"entities that expand a billion times", laughs(), declares},
        {"an external entity",
         "<!DOCTYPE Scene [<!ENTITY x SYSTEM \"file:///etc/passwd\">]><Scene a=\"1\">&x;</Scene>", declares},
        {"an external DTD", "<!DOCTYPE Scene SYSTEM \"http://example.com/scene.dtd\"><Scene/>", declares},
        {"a DTD that declares nothing", "<!DOCTYPE Scene><Scene/>", declares},
        {"a DTD after a byte order mark and a comment", "\xef\xbb\xbf<!-- c --><!DOCTYPE Scene []><Scene/>", declares},
        {"a DTD in UTF-16", utf16(u"<!DOCTYPE Scene [<!ENTITY e \"ee\">]><Scene a=\"&e;\"/>", true), declares},
        // Such text is refused even in a comment: the screen does not parse.
        {"a declaration inside a comment", "<Scene><!-- <!ENTITY e \"x\"> --></Scene>", declares},
        {"a hundred thousand attributes on one element", attributes(100000),
         "error parsing resource (an element has more than 1000 attributes)"},
        {"one attribute too many", attributes(max_attributes_per_element + 1),
         "error parsing resource (an element has more than 1000 attributes)"},
        {"a document past the size bound", padded(max_document_bytes + 1),
         "error parsing resource (the document is larger than 33554432 bytes)"},
        {"a NUL character", std::string("<Scene a=\"x\0y\"/>", 16),
         "error parsing resource (the document holds a NUL character)"},
        {"UCS-4", std::string("<\0\0\0S\0\0\0/\0\0\0>\0\0\0", 16),
         "error parsing resource (the document holds a NUL character)"},
        {"EBCDIC", "\x4c\x6f\xa7\x94\x40\xa5\x85\x99", "error parsing resource (the document is neither UTF-8 nor UTF-16)"},
    };
}

TEST(HostileDocument, TheStreamingReaderRefusesItNamingTheResource)
{
    for (const HostileCase& c : hostile_cases()) {
        SCOPED_TRACE(c.label);
        resource::MemoryResource stream(std::vector<char>(c.document.begin(), c.document.end()));
        StreamResource parser(&stream, FilesystemString("data/hostile.scene", true));
        Anything target;
        Root root(target, "Scene");
        try {
            parser.parse(root);
            ADD_FAILURE() << "no norv::GluckBadResource was thrown";
        } catch (const GluckBadResource& failure) {
            EXPECT_EQ(text(failure.get_where()), "norv::xml::StreamResourceImpl::ParseObject");
            EXPECT_EQ(text(failure.get_what()), c.why);
            EXPECT_EQ(text(failure.get_resource().get_text()), "data/hostile.scene");
        }
        EXPECT_LT(target.longest, 100u);
    }
}

// However the bytes are cut, the same refusal: what the screen looks for may
// straddle two reads.
TEST(HostileDocument, TheRefusalDoesNotDependOnHowTheBytesArrive)
{
    for (const HostileCase& c : hostile_cases()) {
        if (c.document.size() > 100000)
            continue;
        for (const int piece : {1, 3, 7, 16, 17, 4096}) {
            SCOPED_TRACE(std::string(c.label) + ", pieces of " + std::to_string(piece));
            testing_support::PiecesResource stream(c.document, piece);
            StreamResource parser(&stream);
            Anything target;
            Root root(target, "Scene");
            try {
                parser.parse(root);
                ADD_FAILURE() << "no norv::Gluck was thrown";
            } catch (const Gluck& failure) {
                EXPECT_EQ(text(failure.get_what()), c.why);
            }
        }
    }
}

// The bound counts every '=' between one '<' and the next, wherever it falls
// in the bytes and however they are cut: text of exactly 1,000 loads, one
// more is refused.
TEST(HostileDocument, EveryEqualsSignCountsTowardsTheBound)
{
    std::uint32_t state = 7;
    const auto next = [&state](int bound) {
        state = state * 214013u + 2531011u;
        return static_cast<int>((state >> 16) & 0x7fff) % bound;
    };
    for (int round = 0; round < 20; ++round) {
        const int equals = max_attributes_per_element + round % 2;
        std::string content;
        for (int i = 0; i < equals; ++i) {
            content += std::string(static_cast<std::size_t>(next(40)), "ab \n\t\"'"[next(7)]);
            content += '=';
        }
        const std::string document = "<Scene>" + content + "</Scene>";
        const int piece = 1 + next(5000);
        SCOPED_TRACE("round " + std::to_string(round) + ", pieces of " + std::to_string(piece));
        testing_support::PiecesResource stream(document, piece);
        StreamResource parser(&stream);
        Anything target;
        Root root(target, "Scene");
        if (equals <= max_attributes_per_element) {
            EXPECT_TRUE(parser.parse(root));
        } else {
            try {
                parser.parse(root);
                ADD_FAILURE() << "no norv::Gluck was thrown";
            } catch (const Gluck& failure) {
                EXPECT_EQ(text(failure.get_what()), "error parsing resource (an element has more than 1000 attributes)");
            }
        }
        EXPECT_EQ(static_cast<bool>(parser::Document(document.data(), static_cast<int>(document.size())).GetRoot()),
                  equals <= max_attributes_per_element);
    }
}

// '=' packed without any other byte, and many short tags whose '=' add up
// past the bound only if the count ran on from one '<' to the next.
TEST(HostileDocument, DenseEqualsSignsAndManyShortTags)
{
    std::string tags;
    for (int i = 0; i < 2 * max_attributes_per_element; ++i)
        tags += "<a b=\"=\"/>";
    const struct {
        std::string content;
        bool loads;
    } cases[] = {
        {std::string(max_attributes_per_element, '='), true},
        {std::string(max_attributes_per_element + 1, '='), false},
        {tags, true},
        {tags + std::string(max_attributes_per_element + 1, '='), false},
    };
    for (const auto& c : cases) {
        const std::string document = "<Scene>" + c.content + "</Scene>";
        for (const int piece : {1, 15, 16, 17, 999, 4096}) {
            SCOPED_TRACE(std::to_string(c.content.size()) + " bytes of content in pieces of " + std::to_string(piece));
            testing_support::PiecesResource stream(document, piece);
            StreamResource parser(&stream);
            Anything target;
            Root root(target, "Scene");
            if (c.loads) {
                EXPECT_TRUE(parser.parse(root));
                continue;
            }
            try {
                parser.parse(root);
                ADD_FAILURE() << "no norv::Gluck was thrown";
            } catch (const Gluck& failure) {
                EXPECT_EQ(text(failure.get_what()), "error parsing resource (an element has more than 1000 attributes)");
            }
        }
    }
}

TEST(HostileDocument, TheDocumentParserGivesANullRoot)
{
    for (const HostileCase& c : hostile_cases()) {
        SCOPED_TRACE(c.label);
        const parser::Document document(c.document.data(), static_cast<int>(c.document.size()));
        EXPECT_FALSE(document.GetRoot());
    }
}

// What the screen lets through still loads: the bounds themselves, comments,
// CDATA, UTF-16 either way round.
TEST(HostileDocument, DocumentsWithinTheBoundsLoad)
{
    const std::string documents[] = {
        attributes(max_attributes_per_element),
        "<?xml version=\"1.0\"?><!-- a <comment> --><Scene a=\"1\"><![CDATA[<x/>]]></Scene>",
        utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><Scene a=\"\u00e9\"/>", true),
        utf16(u"<?xml version=\"1.0\" encoding=\"UTF-16\"?><Scene a=\"\u00e9\"/>", false),
        padded(max_document_bytes),
    };
    for (const std::string& document : documents) {
        SCOPED_TRACE(document.substr(0, 40));
        Anything target;
        EXPECT_TRUE(testing_support::load(document, target, "Scene"));
        const parser::Document parsed(document.data(), static_cast<int>(document.size()));
        EXPECT_TRUE(parsed.GetRoot());
    }
}

// An encoding declaration would have libxml2 decode markup the screen never
// saw ("+ADw-" is '<' in UTF-7); it is ignored, so the bytes stay UTF-8.
TEST(HostileDocument, EncodingDeclarationsAreIgnored)
{
    const std::string hidden =
        "<?xml version=\"1.0\" encoding=\"UTF-7\"?>+ADw-+ACE-DOCTYPE Scene +AFs-+ADw-+ACE-ENTITY e "
        "+ACI-ee+ACI-+AD4-+AF0-+AD4-<Scene a=\"&e;\"/>";
    Anything target;
    EXPECT_THROW(testing_support::load(hidden, target, "Scene"), Gluck);
    EXPECT_EQ(target.longest, 0u);
    EXPECT_FALSE(parser::Document(hidden.data(), static_cast<int>(hidden.size())).GetRoot());

    const std::string latin = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?><Scene a=\"\xc3\xa9\"/>";
    const parser::Document document(latin.data(), static_cast<int>(latin.size()));
    EXPECT_EQ(text(document.GetRoot().GetAttribute("a")), "\xc3\xa9");
}

// libxml2 holds at most 10,000,000 bytes in one value; a longer one fails the
// load rather than reaching the loader cut or empty.
TEST(HostileDocument, AValueLongerThanLibxml2HoldsFailsTheLoad)
{
    const std::string document = "<Scene a=\"" + std::string(10000001, 'x') + "\"/>";
    Anything target;
    EXPECT_THROW(testing_support::load(document, target, "Scene"), Gluck);
    EXPECT_EQ(target.longest, 0u);
    EXPECT_FALSE(parser::Document(document.data(), static_cast<int>(document.size())).GetRoot());
}

} // namespace
} // namespace norv::xml
