/*
 * Feeds small XML documents to the stream parser and checks which hooks of the target object are
 * called, in what order, and how the load ends: true, false, or a thrown Gluck. The parser calls
 * OnNode on the target, which passes a child object back to ParseObject; that nested call reads
 * the child's attributes, children and end before the parent goes on. Recorders append to one
 * shared list, so a single comparison checks both content and order, and shows where a refused
 * load stopped. Refusals are read from captured standard output, which needs ensure_log
 * beforehand.
 */
#include "norv/xml/stream_resource.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/expect_gluck.h"
#include "norv/core/gluck.h"
#include "norv/xml/root.h"
#include "norv/xml/xml_test_support.h"

namespace norv::xml {
namespace {

using testing_support::ensure_log;
using testing_support::load;
using testing_support::text;

// Expected as the place of failure for malformed documents and for too deep nesting alike, so both
// kinds can only be told apart by their text.
constexpr const char* parse_object = "norv::xml::StreamResourceImpl::ParseObject";
constexpr const char* libxml_prefix = "Libxml2 refused to parse document: ";

bool refused_name(const String& name)
{
    // The empty check has to come first, since it guards name[0]. "xTint" is refused, while
    // "xmlns" and "xmlns:q" pass although they start with 'x'.
    return !name.empty() && name[0] == 'x' && !text(name).starts_with("xmlns");
}

// Accepts every attribute and child element whose name does not start with
// 'x' (namespace declarations aside); an element named "Reject" answers false at its end. Calls go to a
// shared list as "@name=value", "<child" and "/element".
class Recorder : public ObjectANSI {
public:
    // The list is held by reference and must outlive the recorder; children get the same one,
    // which is what puts nested calls in a single sequence.
    Recorder(std::string name, std::vector<std::string>& calls) : name_(std::move(name)), calls_(calls) {}

    bool OnNode(StreamResourceImpl& parser, const String& name) override
    {
        // Refusing before anything is recorded keeps the refused name out of the list: it shows up
        // in the log only.
        if (refused_name(name))
            return false;
        calls_.push_back("<" + text(name));
        children_.push_back(std::make_unique<Recorder>(text(name), calls_));
        // The child's whole subtree is read inside this call, so its "/name" entry lands before
        // the parent's next entry. Its result is passed on, so a refusal deep down fails each
        // level above it.
        return parser.ParseObject(*children_.back());
    }
    bool OnAttribute(StreamResourceImpl&, const String& name, const String& value) override
    {
        if (refused_name(name))
            return false;
        calls_.push_back("@" + text(name) + "=" + text(value));
        return true;
    }
    bool OnEndNode(StreamResourceImpl&) override
    {
        // The entry is made before the answer, so "/Reject" is in the list even though that
        // element then fails the load.
        calls_.push_back("/" + name_);
        return name_ != "Reject";
    }

private:
    std::string name_;
    std::vector<std::string>& calls_;
    // Owns the child recorders until the parent goes; the pointers keep a child's address the same
    // when the vector grows.
    std::vector<std::unique_ptr<Recorder>> children_;
};

// The call throws the reader's Gluck for a document libxml2 gives up on.
template <class Call>
void expect_refused_document(Call&& call)
{
    try {
        call();
        // ADD_FAILURE records the failure without throwing, so the handler below doesn't mistake
        // it for the expected Gluck.
        ADD_FAILURE() << "no norv::Gluck was thrown";
    } catch (const Gluck& gluck) {
        EXPECT_EQ(text(gluck.get_where()), parse_object);
        // rfind with position 0 can match only at the start, so this is a prefix test; libxml2's
        // own wording after the prefix is left open.
        EXPECT_EQ(text(gluck.get_what()).rfind(libxml_prefix, 0), 0u) << text(gluck.get_what());
    }
}

// The first two are parse answering true or false, the third is an exception: an object's refusal
// is an ordinary result, a malformed document is not.
enum class Outcome { loaded, refused, gluck };

struct ReaderCase {
    const char* label;
    std::string document;
    const char* root_name;
    Outcome outcome;
    std::vector<std::string> calls; // checked unless the outcome is a Gluck
    // The exact text the load prints, line end included; like the calls, it isn't compared when a
    // Gluck is expected.
    std::string log;
};

// A refused case lists the calls up to the refusal and nothing after. For
// "<Scene><A><xB/></A><D/></Scene>" the list is just "<A": xB is refused before it is recorded, A
// gets no end call, and D is never reached. The log holds "xB" once, without the names of the
// elements around it. When the root name doesn't match, the log names the element found in the
// document, "Scene", not the expected "scene", and no hook is called.
const ReaderCase reader_cases[] = {
    {"one empty element", R"(<Scene Name="a"/>)", "Scene", Outcome::loaded, {"@Name=a", "/Scene"}, ""},
    {"root name is case-sensitive", R"(<Scene Name="a"/>)", "scene", Outcome::refused, {}, "Scene\n"},
    {"attributes in document order", R"(<Scene b="2" a="1"></Scene>)", "Scene", Outcome::loaded,
     {"@b=2", "@a=1", "/Scene"}, ""},
    {"unknown attribute fails the load", R"(<Scene Name="a" xTint="1"/>)", "Scene", Outcome::refused,
     {"@Name=a"}, "xTint\n"},
    {"comments, text and instructions are skipped",
     "<?xml version=\"1.0\"?>\n<!-- c --><Scene>text<!-- c --><A k=\"1\">inner</A>tail<?pi x?>"
     "<![CDATA[<B/>]]></Scene>\n<!-- after -->",
     "Scene", Outcome::loaded, {"<A", "@k=1", "/A", "/Scene"}, ""},
    {"a child consumes its subtree", "<Scene><A><B/><B><C/></B></A><D/></Scene>", "Scene", Outcome::loaded,
     {"<A", "<B", "/B", "<B", "<C", "/C", "/B", "/A", "<D", "/D", "/Scene"}, ""},
    {"an empty element ends after its attributes", R"(<Scene><A k="1" l="2"/><D/></Scene>)", "Scene",
     Outcome::loaded, {"<A", "@k=1", "@l=2", "/A", "<D", "/D", "/Scene"}, ""},
    {"references in values are resolved", R"(<Scene t="a&amp;b&lt;c&gt;&quot;&apos;&#233;"/>)", "Scene",
     Outcome::loaded, {"@t=a&b<c>\"'\xc3\xa9", "/Scene"}, ""},
    {"namespace declarations come first, names keep their prefix",
     R"(<Scene b="0"><A q:k="1" xmlns:q="urn:q" l="2"/><B xmlns="urn:d" m="3"/></Scene>)", "Scene",
     Outcome::loaded, {"@b=0", "<A", "@xmlns:q=urn:q", "@q:k=1", "@l=2", "/A", "<B", "@xmlns=urn:d", "@m=3", "/B",
                       "/Scene"}, ""},
    {"plain attributes, then one with a prefix", R"(<Scene xmlns:q="urn:q"><A l="2" q:k="1" m="3"/></Scene>)",
     "Scene", Outcome::loaded, {"@xmlns:q=urn:q", "<A", "@l=2", "@q:k=1", "@m=3", "/A", "/Scene"}, ""},
    {"unknown element deep down logs only its name", "<Scene><A><xB/></A><D/></Scene>", "Scene",
     Outcome::refused, {"<A"}, "xB\n"},
    {"unknown attribute of a child", R"(<Scene><A xk="1"/></Scene>)", "Scene", Outcome::refused, {"<A"},
     "xk\n"},
    {"an end hook that answers false fails the load", "<Scene><Reject/><D/></Scene>", "Scene",
     Outcome::refused, {"<Reject", "/Reject"}, "Reject\n"},
    {"truncated inside an element", "<Scene><A>", "Scene", Outcome::gluck, {}, ""},
    {"truncated inside a start tag", R"(<Scene a="1)", "Scene", Outcome::gluck, {}, ""},
    {"mismatched end tag", "<Scene><A></Scene>", "Scene", Outcome::gluck, {}, ""},
    {"two document elements", "<Scene/><Scene/>", "Scene", Outcome::gluck, {}, ""},
    {"undefined entity", "<Scene>&bogus;</Scene>", "Scene", Outcome::gluck, {}, ""},
    {"repeated attribute", R"(<Scene a="1" a="2"/>)", "Scene", Outcome::gluck, {}, ""},
    {"invalid UTF-8 in a value", "<Scene a=\"\xff\xfe\"/>", "Scene", Outcome::gluck, {}, ""},
    {"not XML at all", "garbage", "Scene", Outcome::gluck, {}, ""},
};

TEST(StreamResource, ReadsDocumentsIntoObjects)
{
    // Must run before the first capture: the refused cases compare logged names, and without a log
    // there would be none.
    ensure_log();
    for (const ReaderCase& c : reader_cases) {
        SCOPED_TRACE(c.label);
        std::vector<std::string> calls;
        Recorder target("Scene", calls);
        if (c.outcome == Outcome::gluck) {
            expect_refused_document([&] { load(c.document, target, c.root_name); });
            // How many calls precede the error depends on how far libxml2 has read ahead, so the
            // list isn't compared here.
            continue;
        }
        ::testing::internal::CaptureStdout();
        // The result is kept in a variable so that the capture ends before any expectation runs; a
        // failure message would otherwise vanish into the captured text.
        const bool loaded = load(c.document, target, c.root_name);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.log);
        EXPECT_EQ(loaded, c.outcome == Outcome::loaded);
        EXPECT_EQ(calls, c.calls);
    }
}

// Far longer than the reader keeps at once, so that the nodes of elements
// already read are freed and made again: starts and ends must still be told
// apart, also for elements with an end tag and no children.
TEST(StreamResource, TellsStartsFromEndsAcrossALongDocument)
{
    std::string document = "<Scene>";
    std::vector<std::string> expected;
    for (int i = 0; i < 5000; ++i) {
        const std::string k = std::to_string(i);
        // Each round holds a B with an end tag and no children, a self-closing C, and a B around a
        // C. "<B></B>" and "<C/>" must both give one start and one end.
        document += "<A k=\"" + k + "\"><B></B><C/><B><C></C></B></A>\n";
        // Eleven entries a round, so 5000 rounds and the final "/Scene" make 55001; a single start
        // taken for an end would shift the rest.
        expected.insert(expected.end(), {"<A", "@k=" + k, "<B", "/B", "<C", "/C", "<B", "<C", "/C", "/B", "/A"});
    }
    document += "</Scene>";
    expected.push_back("/Scene");
    std::vector<std::string> calls;
    Recorder target("Scene", calls);
    EXPECT_TRUE(load(document, target, "Scene"));
    EXPECT_EQ(calls, expected);
}

// Both facets: the UTF-16 one knows "Name" and "Straße", the 8-bit one
// records whatever reaches it.
class WideRecorder : public ObjectANSI, public ObjectUnicode {
public:
    bool OnAttribute(StreamResourceImpl&, const WString& name, const WString& value) override
    {
        // A false answer here doesn't fail the load yet: the attribute is then offered to the
        // 8-bit overload, which is how "Other" arrives there.
        if (name != u"Name")
            return false;
        wide_value = value;
        return true;
    }
    bool OnNode(StreamResourceImpl& parser, const WString& name) override
    {
        if (name != u"Straße")
            return false;
        // A local child is enough, because ParseObject has read the element to its end when it
        // returns. Recorder has no wide facet, so the attribute k="ß" comes through in 8-bit text.
        Recorder child("Straße", narrow_calls);
        return parser.ParseObject(child);
    }
    bool OnAttribute(StreamResourceImpl&, const String& name, const String& value) override
    {
        narrow_calls.push_back("@" + text(name) + "=" + text(value));
        return true;
    }
    bool OnNode(StreamResourceImpl&, const String& name) override
    {
        narrow_calls.push_back("<" + text(name));
        // Recorded, then refused by the last facet asked, so this answer does fail the load.
        return false;
    }

    WString wide_value;
    std::vector<std::string> narrow_calls;
};

TEST(StreamResource, AsksTheWideFacetFirstInUtf16)
{
    ensure_log();
    WideRecorder target;
    ::testing::internal::CaptureStdout();
    const bool loaded = load("<Scene Name=\"Grüße😀\" Other=\"1\"><Straße k=\"ß\"/><Other/></Scene>", target, "Scene");
    // Only the element named Other is logged. The attribute of the same name was refused by the
    // wide facet but taken by the 8-bit one, so it counts as accepted.
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Other\n");
    EXPECT_FALSE(loaded);
    // Spelled as code units: the emoji U+1F600 lies beyond 16 bits and must arrive as the pair
    // 0xd83d, 0xde00, which makes seven units for six characters.
    const std::u16string expected = {u'G', u'r', 0x00fc, 0x00df, u'e', 0xd83d, 0xde00};
    EXPECT_EQ(std::u16string(target.wide_value.begin(), target.wide_value.end()), expected);
    // "Name" and "<Straße" are missing because the wide facet took them; "/Straße" comes from the
    // child recorder, which shares this list.
    const std::vector<std::string> narrow_calls = {"@Other=1", "@k=ß", "/Straße", "<Other"};
    EXPECT_EQ(target.narrow_calls, narrow_calls);

    WideRecorder broken;
    // The byte 0xc3 opens a two-byte UTF-8 sequence, but 0x28 can't continue one, so libxml2
    // rejects the document before a value can be converted to UTF-16.
    expect_refused_document([&] { load("<Scene Name=\"\xc3\x28\"/>", broken, "Scene"); });
}

TEST(Object, FacetsBelongToTheObjectNotToItsValue)
{
    const WideRecorder original;
    WideRecorder copy(original);
    // Each object must answer with pointers into itself. Had the copy taken over the original's
    // pointers, hooks called on the copy would reach the original. Assignment is checked
    // separately, since it could overwrite pointers that construction had set correctly.
    EXPECT_EQ(copy.ansi(), static_cast<ObjectANSI*>(&copy));
    EXPECT_EQ(copy.unicode(), static_cast<ObjectUnicode*>(&copy));
    copy = original;
    EXPECT_EQ(copy.ansi(), static_cast<ObjectANSI*>(&copy));
    EXPECT_EQ(copy.unicode(), static_cast<ObjectUnicode*>(&copy));

    // The list is borrowed only because the constructor needs one; what matters is that a class
    // without the wide base answers null.
    Recorder narrow_only("Scene", copy.narrow_calls);
    EXPECT_EQ(narrow_only.unicode(), nullptr);
}

// Gives depth elements inside each other: nested(2) is "<a><a></a></a>".
std::string nested(int depth)
{
    std::string document;
    for (int i = 0; i < depth; ++i)
        document += "<a>";
    for (int i = 0; i < depth; ++i)
        document += "</a>";
    return document;
}

TEST(StreamResource, NestingIsBounded)
{
    std::vector<std::string> calls;
    Recorder shallow("a", calls);
    // The last depth that loads; one more level, below, is refused by ParseObject with a text of
    // its own.
    EXPECT_TRUE(load(nested(StreamResourceImpl::max_nesting - 1), shallow, "a"));

    Recorder deep("a", calls);
    norv::testing_support::expect_gluck([&] { load(nested(StreamResourceImpl::max_nesting), deep, "a"); },
                                        parse_object, "Elements are nested more than 256 levels deep");

    Recorder deepest("a", calls);
    // Far beyond the bound the error carries libxml2's prefix instead: the library gives up on the
    // document before ParseObject's own limit is reported.
    expect_refused_document([&] { load(nested(100000), deepest, "a"); });
}

// libxml2's reader reports these as extra content at the end.
TEST(StreamResource, ADocumentWithoutAnElementSaysSo)
{
    // No bytes, white space, a lone UTF-8 byte order mark, and a declaration with a comment: none
    // has a root element, and they must all give the same message.
    for (const char* document : {"", " \n\t", "\xef\xbb\xbf", "<?xml version=\"1.0\"?>\n<!-- only -->\n"}) {
        SCOPED_TRACE(document);
        std::vector<std::string> calls;
        Recorder target("Scene", calls);
        norv::testing_support::expect_gluck([&] { load(document, target, "Scene"); }, parse_object,
                                            "Libxml2 refused to parse document: Document is empty or has no root "
                                            "element\n");
    }
    std::vector<std::string> calls;
    Recorder target("Scene", calls);
    // The counterpart: content that really follows the root keeps libxml2's own message, so the
    // two situations stay distinguishable.
    norv::testing_support::expect_gluck([&] { load("<Scene/><Scene/>", target, "Scene"); }, parse_object,
                                        "Libxml2 refused to parse document: Extra content at the end of the "
                                        "document\n");
}

// Every failure of the document itself names the resource when the parser
// knows it; the texts stay those of an unnamed parser.
TEST(StreamResource, FailuresNameTheResource)
{
    const struct {
        const char* label;
        std::string document;
        const char* root_name;
        std::string what;
    } cases[] = {
        {"malformed", "<Scene><A></Scene>", "Scene",
         "Libxml2 refused to parse document: Opening and ending tag mismatch"},
        {"empty", "", "Scene", "Libxml2 refused to parse document: Document is empty or has no root element"},
        {"nested too deep", nested(StreamResourceImpl::max_nesting), "a",
         "Elements are nested more than 256 levels deep"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        resource::MemoryResource stream(std::vector<char>(c.document.begin(), c.document.end()));
        // The parser is built by hand because the name under test is given to its constructor.
        StreamResource parser(&stream, FilesystemString("data/scenes/level1.xml", true));
        std::vector<std::string> calls;
        Recorder target(c.root_name, calls);
        Root root(target, c.root_name);
        try {
            parser.parse(root);
            // Only GluckBadResource is caught below, so a plain Gluck without a resource name
            // would escape and fail the test as well.
            ADD_FAILURE() << "no norv::GluckBadResource was thrown";
        } catch (const GluckBadResource& failure) {
            EXPECT_EQ(text(failure.get_where()), parse_object);
            EXPECT_EQ(text(failure.get_what()).rfind(c.what, 0), 0u) << text(failure.get_what());
            EXPECT_EQ(text(failure.get_resource().get_text()), "data/scenes/level1.xml");
        }
    }
}

// Run alone, as ctest runs each test, no log exists: a refusal still only
// fails the load.
TEST(StreamResource, ARefusalFailsTheLoadAlsoWithoutALog)
{
    std::vector<std::string> calls;
    Recorder target("Scene", calls);
    // One refusal for each place it can happen: a child element, an attribute, and the name of the
    // root. Each must answer false and not throw.
    EXPECT_FALSE(load("<Scene><xA/></Scene>", target, "Scene"));
    EXPECT_FALSE(load(R"(<Scene xa="1"/>)", target, "Scene"));
    EXPECT_FALSE(load("<Other/>", target, "Scene"));
}

TEST(StreamResource, ReadsThroughTheStream)
{
    const std::string document = R"(<Scene Name="a"><A k="1"/></Scene>)";
    std::vector<std::string> calls;
    Recorder target("Scene", calls);
    testing_support::PiecesResource trickle(document, 1);
    StreamResource parser(&trickle);
    Root root(target, "Scene");
    EXPECT_TRUE(parser.parse(root));
    const std::vector<std::string> expected = {"@Name=a", "<A", "@k=1", "/A", "/Scene"};
    // The comparison has to come before the failing loads, which use the same target and may add
    // to the list.
    EXPECT_EQ(calls, expected);

    // What the stream throws comes out of parse, not through libxml2's frames,
    // whether libxml2 is starting or well into the document.
    for (const int fail_after : {0, 12}) {
        SCOPED_TRACE(fail_after);
        testing_support::PiecesResource failing(document, 1, fail_after);
        StreamResource failing_parser(&failing);
        Root failing_root(target, "Scene");
        // The stream's own place and text must arrive unchanged, not reworded as a refusal by
        // libxml2.
        norv::testing_support::expect_gluck([&] { failing_parser.parse(failing_root); }, "test::PiecesResource::read",
                                            "disk failed");
    }

    StreamResource without_stream(nullptr);
    // With no stream to read, parse answers false and doesn't throw.
    EXPECT_FALSE(without_stream.parse(root));
}

} // namespace
} // namespace norv::xml
