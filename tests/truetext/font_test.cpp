// Fonts: defaults, copies, sizes looked up at each use, hostile sizes.

#include <cmath>
#include <limits>

#include "bare_freetype.h"
#include "truetext_test_support.h"

namespace {

using namespace truetext_test;

using FontTest = TrueTextTest;

TEST_F(FontTest, AFreshFontIsWhiteAtTenPointsWithoutOutlineOrShadow)
{
    const TrueText::Font font(face_of(sans));
    EXPECT_EQ(font.get_size(), 10.0f);
    EXPECT_EQ(font.get_color(), (TrueText::Color{255, 255, 255, 255}));
    EXPECT_FALSE(font.outline().enabled);
    EXPECT_EQ(font.outline().width, 1.0f);
    EXPECT_EQ(font.outline().color, (TrueText::Color{255, 255, 255, 255}));
    EXPECT_FALSE(font.shadow().enabled);
    EXPECT_EQ(font.shadow().offset_x, 0);
    EXPECT_EQ(font.shadow().offset_y, 0);
    // Alpha comes first, so the default shadow is black at about half strength.
    EXPECT_EQ(font.shadow().color, (TrueText::Color{127, 0, 0, 0}));
}

TEST_F(FontTest, ACopyIsSeparateWhileACopiedHandleShares)
{
    TrueText::Font font(face_of(sans));
    font.set_size(14);
    font.set_color({255, 1, 2, 3});
    font.shadow().set_enabled(true);
    // copy() takes the current settings into a state of its own and keeps the same face, so later
    // changes on either side stay there.
    const TrueText::Font copy = font.copy();
    copy.outline().set_enabled(true);
    copy.outline().set(3.0f, {255, 0, 0, 0});
    copy.shadow().set(2, 2, {255, 9, 9, 9});
    EXPECT_EQ(copy.get_size(), 14.0f);
    EXPECT_EQ(copy.get_color(), font.get_color());
    EXPECT_EQ(copy.get_face_id(), font.get_face_id());
    EXPECT_TRUE(copy.shadow().enabled);
    EXPECT_FALSE(font.outline().enabled);
    EXPECT_EQ(font.outline().width, 1.0f);
    EXPECT_EQ(font.shadow().offset_x, 0);

    // Plain copying makes a second handle to the same state. The setters are const because they
    // change that state and not the handle, so even a const handle can change what font sees.
    const TrueText::Font shared = font;
    shared.outline().set_enabled(true);
    shared.set_size(30);
    EXPECT_TRUE(font.outline().enabled);
    EXPECT_EQ(font.get_size(), 30.0f);
}

TEST_F(FontTest, MaxAdvanceIsTheFacesAtThatPixelSize)
{
    for (const std::string& path : {sans, mono, cjk}) {
        const TrueText::Font font = font_of(path, 20);
        const BareFreeType bare(read_file(path), 20);
        // FreeType gives max_advance in 26.6; the integer division drops the fraction before the
        // conversion to float.
        EXPECT_EQ(font.get_max_advance(), static_cast<float>(bare.face()->size->metrics.max_advance / 64)) << path;
    }
}

TEST_F(FontTest, SizesFreeTypeCannotTakeAreRefusedWithItsMessage)
{
    const TrueText::Font font(face_of(sans));
    // NaN is in the list because its comparisons with < and > are both false, so a plain range
    // check would let it through.
    const float sizes[] = {-1.0f, std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(),
                           70000.0f, 1e30f};
    for (const float size : sizes) {
        EXPECT_EQ(TRUETEXT_ERROR_MESSAGE(font.set_size(size)),
                  "FreeType error: 0x17 - invalid pixel size at src\\FontImpl:92")
            << size;
    }
    // A refused size must not leave the font unusable: a valid one is accepted afterwards.
    font.set_size(12);
    EXPECT_GT(font.get_max_advance(), 0.0f);
}

} // namespace
