// Saved objects read back with the same fields, whatever their text holds.

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/converter.h"
#include "norv/xml/stream_writer.h"
#include "norv/xml/xml_test_support.h"

namespace norv::xml {
namespace {

using testing_support::MemoryOutputStream;

struct Item : ObjectANSI {
    bool OnAttribute(StreamResourceImpl&, const String& name, const String& value) override
    {
        // The converter's answer is returned as it is, so text that doesn't convert fails the load
        // just as an unknown name does.
        if (name == "label")
            return converter::convert(value, &label);
        if (name == "count")
            return converter::convert(value, &count);
        return false;
    }
    void SaveAttributes(Writer& writer) override
    {
        // The names must match those OnAttribute compares with; a name changed on one side only
        // would be refused on reading.
        writer.write_attribute("label", label);
        writer.write_attribute("count", count);
    }

    String label;
    int count = 0;
};

// Keeps the player's name in UTF-16, the rest in 8-bit text and numbers.
struct Profile : ObjectANSI, ObjectUnicode {
    bool OnAttribute(StreamResourceImpl&, const WString& name, const WString& value) override
    {
        // Answering false for the other names matters: the wide facet is asked first, and only
        // what it declines reaches the 8-bit overload below.
        if (name != u"player")
            return false;
        player = value;
        return true;
    }
    bool OnAttribute(StreamResourceImpl&, const String& name, const String& value) override
    {
        if (name == "title")
            return converter::convert(value, &title);
        if (name == "level")
            return converter::convert(value, &level);
        if (name == "scale")
            return converter::convert(value, &scale);
        if (name == "sound")
            return converter::convert(value, &sound);
        if (name == "position")
            return converter::convert(value, &position);
        return false;
    }
    bool OnNode(StreamResourceImpl& parser, const String& name) override
    {
        if (name != "Item")
            return false;
        // The item is added before it is read, so it is filled in place. The reference stays valid
        // during ParseObject because an Item never touches this vector; it must not be kept beyond
        // the call, as the next emplace_back may move the items.
        items.emplace_back();
        return parser.ParseObject(items.back());
    }
    void SaveAttributes(Writer& writer) override
    {
        writer.write_attribute("title", title);
        // Written from UTF-16 among 8-bit attributes; on loading, this is the one name the wide
        // overload takes.
        writer.write_attribute_wide(u"player", player.begin(), player.end());
        writer.write_attribute("level", level);
        writer.write_attribute("scale", scale);
        writer.write_attribute("sound", sound);
        writer.write_attribute("position", position);
    }
    void SaveNodes(Writer& writer) override
    {
        // Saved in vector order and appended in document order, which lets the test compare items
        // by index.
        for (Item& item : items)
            writer.write_element("Item", item);
    }

    String title;
    WString player;
    // The starting values of level, scale and sound differ from what the test saves, so a field
    // that is never read back shows up.
    int level = 0;
    double scale = 0;
    bool sound = false;
    math::Vector3<float> position;
    std::vector<Item> items;
};

Item make_item(const char* label, int count)
{
    Item item;
    item.label = label;
    item.count = count;
    return item;
}

TEST(RoundTrip, SavedObjectsReadBackEqual)
{
    Profile saved;
    // Line breaks and tabs written raw in an attribute would be read back as spaces, so they
    // survive only as character references. The last two characters sit at the edges of what XML
    // holds: U+FFFD, just below the refused U+FFFE, and U+10FFFF, the highest code point.
    saved.title = "R&D <\"quoted\"> & 'single' > Grüße\n\ttabbed\r \x7f\xc2\x85\xef\xbf\xbd\xf4\x8f\xbf\xbf";
    saved.player = u"Zoë \"Ace\" O'Neil <3 & 😀";
    saved.level = -42;
    // 0.125 and the coordinates below are exact in binary, so comparing with == is sound.
    saved.scale = 0.125;
    saved.sound = true;
    saved.position = {1.5f, -2.0f, 3.25f};
    // The last label is empty: it must come back as an empty string and still leave an item with
    // count 4.
    saved.items = {make_item("a&b", 1), make_item("<tag>", 2), make_item("it's \"it\"", 3), make_item("", 4)};

    MemoryOutputStream out;
    StreamWriter writer(out);
    writer.write_element("Profile", saved);

    Profile loaded;
    // Stops the test if the load fails, since the comparisons would then say little, and prints
    // the saved bytes.
    ASSERT_TRUE(testing_support::load(out.bytes, loaded, "Profile")) << out.bytes;
    EXPECT_EQ(loaded.title, saved.title);
    EXPECT_EQ(loaded.player, saved.player);
    EXPECT_EQ(loaded.level, saved.level);
    EXPECT_EQ(loaded.scale, saved.scale);
    EXPECT_EQ(loaded.sound, saved.sound);
    EXPECT_EQ(loaded.position, saved.position);
    // An assertion and not an expectation, because the loop indexes both vectors by the saved
    // size.
    ASSERT_EQ(loaded.items.size(), saved.items.size());
    for (std::size_t i = 0; i < saved.items.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(loaded.items[i].label, saved.items[i].label);
        EXPECT_EQ(loaded.items[i].count, saved.items[i].count);
    }
}

} // namespace
} // namespace norv::xml
