/*
 * Checks conversion between text and typed values: numbers, vectors, booleans, atoms, paths and
 * the two kinds of string. Most tests give the target a known value first and then look at both
 * the returned flag and the target, because a failed conversion may leave the target alone, zero
 * it or fill part of it, depending on type and text. The tables of cases go through
 * expect_converts, which picks the comparison by the target's type. The last test writes values as
 * text and reads them back.
 */
#include "norv/core/converter.h"

#include <initializer_list>
#include <string>

#include <gtest/gtest.h>

namespace norv::converter {
namespace {

// These overloads let expect_converts compare any target type. Floating-point values must match
// exactly, with no tolerance.
void expect_same(int a, int b) { EXPECT_EQ(a, b); }
void expect_same(unsigned a, unsigned b) { EXPECT_EQ(a, b); }
void expect_same(float a, float b) { EXPECT_EQ(a, b); }
void expect_same(double a, double b) { EXPECT_EQ(a, b); }
void expect_same(bool a, bool b) { EXPECT_EQ(a, b); }

void expect_same(const math::Vector2<float>& a, const math::Vector2<float>& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
}

void expect_same(const math::Vector3<float>& a, const math::Vector3<float>& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.z, b.z);
}

void expect_same(const math::Rect<float>& a, const math::Rect<float>& b)
{
    EXPECT_EQ(a.x, b.x);
    EXPECT_EQ(a.y, b.y);
    EXPECT_EQ(a.width, b.width);
    EXPECT_EQ(a.height, b.height);
}

// Converting `text` into a target that held `before`.
template <class T>
struct Case {
    const char* text;
    bool converts;
    // The value expected in the target afterwards, also when the conversion fails.
    T after;
};

template <class T>
void expect_converts(const T& before, std::initializer_list<Case<T>> cases)
{
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string("text \"") + c.text + "\"");
        // Each row starts from a new copy, so what one conversion stores cannot hide in the next.
        T target = before;
        EXPECT_EQ(convert(String(c.text), &target), c.converts);
        expect_same(target, c.after);
    }
}

TEST(Converter, NumberTargetsReadANumberFromTheStart)
{
    // Reading stops at the first character that does not belong to the number. Failure has two
    // forms: "abc" stores 0, while empty text, blanks or a lone sign leave the 777 in place. A
    // caller that relies on its default must therefore look at the result.
    expect_converts<int>(777, {
        {"12abc", true, 12},
        {"+5", true, 5},
        {"abc", false, 0},
        {"", false, 777},
        {"   ", false, 777},
        {"-", false, 777},
    });
    expect_converts<unsigned>(777, {
        {"7", true, 7},
        {"-5", false, 0},
    });
    // An exponent without digits makes the whole text fail; "1e" is not read as 1.
    expect_converts<double>(777, {
        {".5", true, 0.5},
        {"5.", true, 5},
        {"1e3", true, 1000},
        {"2.5E-1", true, 0.25},
        {"1e", false, 777},
    });
    expect_converts<float>(777, {
        {"-.5x", true, -0.5f},
        {"1e", false, 777},
    });
}

TEST(Converter, VectorComponentsFollowOneAnother)
{
    // Components are stored as they are read: "1.5" sets x and then fails for want of y, which
    // keeps its 7. Text after the last component is ignored.
    expect_converts<math::Vector2<float>>({7, 7}, {
        {"1.5,2", true, {1.5f, 2}},
        {"1 2 3", true, {1, 2}},
        {"1.5", false, {1.5f, 7}},
        {"", false, {7, 7}},
    });
    expect_converts<math::Vector3<float>>({7, 7, 7}, {
        {"1 2 3", true, {1, 2, 3}},
        {"1,2,3", true, {1, 2, 3}},
        {"1  2  3", true, {1, 2, 3}},
        {"1 2", false, {1, 2, 7}},
    });
    // A rectangle is stored whole or not at all, unlike the vectors above.
    expect_converts<math::Rect<float>>({7, 7, 7, 7}, {
        {"1 2 30 40", true, {1, 2, 30, 40}},
        {"1 2 3", false, {7, 7, 7, 7}},
    });
}

TEST(Converter, BooleansAreWholeWords)
{
    expect_converts<bool>(false, {
        {"TRUE", true, true},
        {"1", true, true},
        {"True", true, true},
        {"true", true, true},
    });
    // The target starts as true so that a stored false can be told from a failure that leaves it
    // alone. Even one space around the word makes it fail.
    expect_converts<bool>(true, {
        {"false", true, false},
        {"0", true, false},
        {"FALSE", true, false},
        {"yes", false, true},
        {" true", false, true},
        {"true ", false, true},
        {"", false, true},
    });
}

TEST(Converter, WideTextReadsTheSameWays)
{
    int i = 777;
    // U+3000 is the wide ideographic space; it is skipped before the number like an ordinary
    // blank.
    EXPECT_TRUE(convert(WString(u"\u300012abc"), &i));
    EXPECT_EQ(i, 12);
    EXPECT_FALSE(convert(WString(u"-"), &i));
    EXPECT_EQ(i, 12);

    float f = 0;
    EXPECT_TRUE(convert(WString(u"0.9"), &f));
    // Wide text builds its fraction from digits times 0.1f. For "0.9" that gives the float just
    // above the one nearest to 0.9, so comparing with 0.9f would fail.
    EXPECT_EQ(f, 9 * 0.1f);
    double d = 0;
    EXPECT_TRUE(convert(WString(u"2.5E-1"), &d));
    EXPECT_EQ(d, 0.25);

    bool b = false;
    EXPECT_TRUE(convert(WString(u"True"), &b));
    EXPECT_TRUE(b);
    EXPECT_FALSE(convert(WString(u"yes"), &b));
    EXPECT_TRUE(b);
}

TEST(Converter, TextTargetsTakeAPrivateCopy)
{
    const String text("Big Box");
    String narrow;
    EXPECT_TRUE(convert(text, &narrow));
    EXPECT_EQ(narrow, "Big Box");
    // Plain assignment would share the buffer; convert must give the target characters of its own.
    EXPECT_NE(narrow.data(), text.data());

    const WString wide_text(u"Gro\u00df");
    WString wide;
    EXPECT_TRUE(convert(wide_text, &wide));
    EXPECT_EQ(wide, u"Gro\u00df");
    EXPECT_NE(wide.data(), wide_text.data());
}

TEST(Converter, NarrowAndWideTextConvertThroughUtf8)
{
    WString wide(u"kept");
    EXPECT_TRUE(convert(String("Gro\xc3\x9f"), &wide));
    EXPECT_EQ(wide, u"Gro\u00df");
    // The valid "bad " before the faulty byte must not show up in the target. convert::to_wide
    // empties its target on failure, but convert keeps the old text.
    EXPECT_FALSE(convert(String("bad \xff"), &wide));
    EXPECT_EQ(wide, u"Gro\u00df");

    String narrow("kept");
    EXPECT_TRUE(convert(WString(u"Gro\u00df"), &narrow));
    EXPECT_EQ(narrow, "Gro\xc3\x9f");
    const char16_t lone_surrogate[] = {u'a', 0xd800, 0};
    EXPECT_FALSE(convert(WString(lone_surrogate), &narrow));
    EXPECT_EQ(narrow, "Gro\xc3\x9f");
}

TEST(Converter, AtomsInternTheWholeText)
{
    Atom atom;
    EXPECT_TRUE(convert(String("Position"), &atom));
    EXPECT_EQ(atom, Atom("Position"));
    // Wide text is interned in its UTF-8 form, so it gives the same atom as the narrow spelling.
    EXPECT_TRUE(convert(WString(u"Gro\u00df"), &atom));
    EXPECT_EQ(atom, Atom("Gro\xc3\x9f"));

    const char16_t lone_surrogate[] = {0xdc00, 0};
    EXPECT_FALSE(convert(WString(lone_surrogate), &atom));
    EXPECT_EQ(atom, Atom("Gro\xc3\x9f"));

    String name;
    EXPECT_TRUE(convert(Atom("Rotation"), &name));
    EXPECT_EQ(name, "Rotation");
}

TEST(Converter, PathsKeepTheTargetsLowerCaseFlag)
{
    // The flag belongs to the target and not to the text: it survives the conversion and decides
    // whether the new path is lowered. Backslashes become slashes either way.
    FilesystemString lower(String(), true);
    EXPECT_TRUE(convert(String("Data\\Sounds\\Hit.WAV"), &lower));
    EXPECT_EQ(lower.get_text(), "data/sounds/hit.wav");
    EXPECT_TRUE(lower.is_lower_case());

    FilesystemString as_is(String(), false);
    EXPECT_TRUE(convert(String("Data\\Sounds\\Hit.WAV"), &as_is));
    EXPECT_EQ(as_is.get_text(), "Data/Sounds/Hit.WAV");
    EXPECT_FALSE(as_is.is_lower_case());
}

TEST(Converter, SavedValuesReadBack)
{
    String text("flag=");
    // append_text adds to what is there, so the "flag=" prefix stays.
    append_text(text, true);
    EXPECT_EQ(text, "flag=true");
    String no;
    append_text(no, false);
    EXPECT_EQ(no, "false");

    String position;
    append_text(position, math::Vector3<float>{1, 2.5f, -3});
    EXPECT_EQ(position, "1 2.5 -3");
    String wide_range;
    // Floats are written briefly, as 0.1 and not 0.100000001, and the sign of a negative zero is
    // kept.
    append_text(wide_range, math::Vector3<float>{0.1f, 1e20f, -0.0f});
    EXPECT_EQ(wide_range, "0.1 1e+20 -0");

    bool flag = false;
    // Skips the five characters of "flag=", since a boolean has to be the whole text.
    EXPECT_TRUE(convert(text.substr(5), &flag));
    EXPECT_TRUE(flag);
    math::Vector3<float> read;
    EXPECT_TRUE(convert(position, &read));
    expect_same(read, {1, 2.5f, -3});
}

} // namespace
} // namespace norv::converter
