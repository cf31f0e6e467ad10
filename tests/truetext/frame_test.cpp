// Starting and stopping the library, faces shared by name, the cache's
// eviction, streams and the FreeType error messages.

#include <stdexcept>

#include "ftcache.h"
#include "ftutils.h"
#include "truetext/face.h"
#include "truetext/layouter.h"
#include "truetext_test_support.h"

namespace {

using namespace truetext_test;
using TrueText::ftcache::globals;

using FrameTest = TrueTextTest;

// Uses TEST instead of the fixture because it starts and stops the library itself.
TEST(FrameLifecycle, InitShutdownInitLeavesEveryGlobalNullBetween)
{
    TrueText::init();
    EXPECT_TRUE(TrueText::is_initialised());
    EXPECT_NE(globals().manager, nullptr);
    EXPECT_NE(globals().cmaps, nullptr);
    EXPECT_NE(globals().images, nullptr);
    EXPECT_NE(globals().registry, nullptr);
    { const TrueText::Face face = face_of(sans); }
    TrueText::shutdown();
    EXPECT_EQ(globals().library, nullptr);
    EXPECT_EQ(globals().manager, nullptr);
    EXPECT_EQ(globals().cmaps, nullptr);
    EXPECT_EQ(globals().images, nullptr);
    EXPECT_EQ(globals().registry, nullptr);
    TrueText::init();
    const TrueText::Font font(face_of(sans));
    EXPECT_EQ(font.get_size(), 10.0f);
    // font is still alive here and is destroyed at the end of the test, so releasing a font after
    // the library has stopped must work too.
    TrueText::shutdown();
    TrueText::shutdown(); // a second stop does nothing
    EXPECT_FALSE(TrueText::is_initialised());
}

TEST(FrameErrors, TextsAreFreeTypesOwnList)
{
    // 0xFE is a code without an entry and -1 is outside the list altogether; both fall back to the
    // same text.
    const struct {
        int code;
        const char* text;
    } cases[] = {
        {0x00, "no error"},
        {0x01, "cannot open resource"},
        {0x02, "unknown file format"},
        {0x17, "invalid pixel size"},
        {0xFE, "Unknown error"},
        {-1, "Unknown error"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(narrow(TrueText::ftutils::error_text(c.code)), c.text) << c.code;
    // The code is printed as at least two upper-case hex digits, the line number in decimal.
    EXPECT_EQ(narrow(TrueText::ftutils::format_error(0x02, u"src\\FaceImpl", 58)),
              "FreeType error: 0x02 - unknown file format at src\\FaceImpl:58");
    EXPECT_EQ(narrow(TrueText::ftutils::format_error(0xFE, u"src\\Layouter", 30)),
              "FreeType error: 0xFE - Unknown error at src\\Layouter:30");
}

// The counters show which factory ran. By the time b is made the name already has an entry, so b's
// own factory is not called and one stream serves both faces.
TEST_F(FrameTest, FacesOfOneNameShareTheEntryAndTheFirstFactory)
{
    int first = 0;
    int second = 0;
    const TrueText::Face a = face_of(sans, &first);
    const TrueText::Face b = face_of(sans, &second);
    EXPECT_EQ(a.get_id(), b.get_id());
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 0);
    EXPECT_EQ(globals().registry->faces.size(), 1u);
    EXPECT_EQ(globals().registry->streams.size(), 1u);
}

TEST_F(FrameTest, EvictedFacesAreOpenedAgainAndNeverMoreThanTwoStreamsHeld)
{
    // Three faces compete for two open streams, so opening the third has to close one. The
    // counters tell how often each face was opened.
    int calls[3] = {};
    const std::string paths[3] = {sans, mono, sans_bold};
    std::vector<TrueText::Font> fonts;
    for (int i = 0; i < 3; ++i) {
        fonts.emplace_back(face_of(paths[i], &calls[i]));
        EXPECT_LE(globals().registry->streams.size(), 2u);
    }
    EXPECT_EQ(calls[0], 1);
    // The first face was evicted by the third; using its font reopens it,
    // and its layout reads the live face, not the closed one.
    const TrueText::Layouter layouter(TrueText::DefaultBreakPolicy::instance(), fonts[0]);
    const int width = layouter.measure_word(u"AV").width;
    EXPECT_EQ(calls[0], 2);
    EXPECT_LE(globals().registry->streams.size(), 2u);
    // Going round three fonts with two places keeps pushing faces out, so the first one has to be
    // opened again and its count rises above 2.
    for (int round = 0; round < 3; ++round) {
        for (const TrueText::Font& font : fonts) {
            EXPECT_GT(font.get_max_advance(), 0.0f);
            EXPECT_LE(globals().registry->streams.size(), 2u);
        }
    }
    EXPECT_EQ(layouter.measure_word(u"AV").width, width);
    EXPECT_GT(calls[0], 2);
}

TEST_F(FrameTest, BytesThatAreNoFontNameFaceImplLine58AndLeaveNothingHeld)
{
    // Too short to hold a header, FreeType reads past the end of the stream.
    const struct {
        std::vector<unsigned char> bytes;
        const char* message;
    } cases[] = {
        {{}, "FreeType error: 0x55 - invalid stream operation at src\\FaceImpl:58"},
        {{'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'},
         "FreeType error: 0x55 - invalid stream operation at src\\FaceImpl:58"},
        {std::vector<unsigned char>(4096, 0xFF), "FreeType error: 0x02 - unknown file format at src\\FaceImpl:58"},
    };
    for (const auto& c : cases) {
        // The size in the name gives each case an entry of its own (junk0, junk10, junk4096). With
        // a shared name, a later case could be served by an earlier case's factory.
        EXPECT_EQ(TRUETEXT_ERROR_MESSAGE(TrueText::Face("junk" + std::to_string(c.bytes.size()), bytes_factory(c.bytes))),
                  c.message);
        EXPECT_TRUE(globals().registry->streams.empty());
    }
    // Faces already open stay usable.
    const TrueText::Font font(face_of(sans));
    EXPECT_GT(font.get_max_advance(), 0.0f);
}

TEST_F(FrameTest, TruncatedFontsFailCleanly)
{
    const std::vector<unsigned char> whole = read_file(sans);
    for (const std::size_t length : {std::size_t{12}, std::size_t{200}, std::size_t{4000}, whole.size() / 2}) {
        const std::vector<unsigned char> cut(whole.begin(), whole.begin() + static_cast<long>(length));
        // Both outcomes are accepted: a cut font may open and lay out, or it may fail with a
        // FreeType error. Another kind of exception is not caught here and fails the test.
        try {
            const TrueText::Font font(TrueText::Face("cut" + std::to_string(length), bytes_factory(cut)));
            const TrueText::Layouter layouter(TrueText::DefaultBreakPolicy::instance(), font);
            layouter.layout(u"Quobble AV", 100, 0);
        } catch (const TrueText::Error& error) {
            // rfind with position 0 can match at the start alone, so this checks the prefix
            // without fixing which error a given length causes.
            EXPECT_EQ(narrow(error.get_message()).rfind("FreeType error: 0x", 0), 0u) << narrow(error.get_message());
        }
        EXPECT_LE(globals().registry->streams.size(), 2u);
    }
}

TEST_F(FrameTest, AFactoryThatThrowsPassesItsExceptionOnOutsideFreeType)
{
    const TrueText::StreamFactory failing = []() -> std::shared_ptr<TrueText::Stream> {
        throw std::runtime_error("Failed to load TrueType font face.");
    };
    try {
        TrueText::Face("missing.ttf", failing);
        // Without this line a constructor that returned normally would pass unnoticed.
        FAIL() << "no exception";
    } catch (const std::runtime_error& error) {
        EXPECT_STREQ(error.what(), "Failed to load TrueType font face.");
    }
    // The failed call must leave neither a pending entry nor a stream behind for the next face to
    // run into.
    EXPECT_EQ(globals().pending, nullptr);
    EXPECT_TRUE(globals().registry->streams.empty());
}

TEST_F(FrameTest, AFactoryFailingOnReopenThrowsFromTheCallThatReopens)
{
    auto bytes = std::make_shared<std::vector<unsigned char>>(read_file(sans));
    auto broken = std::make_shared<bool>(false);
    // The factory holds bytes and broken through shared pointers, so it can run again later and
    // the test can switch its failure on and off in between.
    const TrueText::Font font(TrueText::Face("flaky", [bytes, broken]() -> std::shared_ptr<TrueText::Stream> {
        if (*broken)
            throw std::runtime_error("gone");
        return std::make_shared<TrueText::MemoryStream>(bytes->data(), bytes->size());
    }));
    // These two faces take both places and push the first one out, so the next use of font has to
    // call its factory again.
    const TrueText::Font other1(face_of(mono));
    const TrueText::Font other2(face_of(sans_bold));
    *broken = true;
    EXPECT_THROW(font.get_max_advance(), std::runtime_error);
    EXPECT_EQ(globals().pending, nullptr);
    *broken = false;
    // The failure is not remembered: once the factory works again, the same font opens on its next
    // use.
    EXPECT_GT(font.get_max_advance(), 0.0f);
}

TEST_F(FrameTest, AStreamStillOpenUnderAnotherFaceIsRefused)
{
    const std::vector<unsigned char> bytes = read_file(sans);
    auto stream = std::make_shared<TrueText::MemoryStream>(bytes.data(), bytes.size());
    const TrueText::Face first("one", [stream] { return stream; });
    // Both factories return the same stream object, and the first face still has it open. The
    // second face is refused, since two faces reading one stream would move each other's position.
    EXPECT_EQ(TRUETEXT_ERROR_MESSAGE(TrueText::Face("two", [stream] { return stream; })),
              "FreeType error: 0x55 - invalid stream operation at src\\FaceImpl:58");
    EXPECT_EQ(globals().registry->streams.size(), 1u);
    // The refusal must not close the shared stream or drop the first face's hold on it.
    const TrueText::Font font(first);
    EXPECT_GT(font.get_max_advance(), 0.0f);
}

} // namespace
