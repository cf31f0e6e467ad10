/*
 * Checks the lookup of phrases by key: how a key is split, which provider is asked, and what comes
 * back when there is none. A recording provider stands in as the source of phrases and keeps the
 * questions for comparison. Registration needs a living Creator, so the fixture holds one, and the
 * last test does without the fixture to show what happens otherwise.
 */
#include "norv/core/string_table.h"
#include "plain_text.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace norv::strings {
namespace {

const std::u16string not_found = u"--- Not Found ---";

// Hides the global text() for unqualified calls in this namespace, so that one is reached as
// ::text.
std::u16string text(const WString& s)
{
    return std::u16string(s.begin(), s.end());
}

struct Asked {
    std::string group, section, key;
    bool operator==(const Asked&) const = default;
};

// Answers every key with its own text and records what it was asked.
class RecordingProvider : public Provider {
public:
    explicit RecordingProvider(const char16_t* answer) : answer_(answer) {}

    const WString& text(const Atom& group, const Atom& section, const Atom& key) const override
    {
        // The leading :: is needed, since this member function's own name would hide the global
        // one.
        asked.push_back({::text(group.get_name()), ::text(section.get_name()),
                         ::text(key.get_name())});
        return answer_;
    }

    // Mutable because the overridden text() is const and still has to record.
    mutable std::vector<Asked> asked;

private:
    WString answer_;
};

class StringTableTest : public testing::Test {
protected:
    Creator creator;
};

TEST_F(StringTableTest, KeysSplitAtTheLastTwoSlashes)
{
    // Missing parts become "default", but a part that is present and empty stays empty: "c" has
    // section "default", "/c" has section "". Extra slashes stay in the group, so "x/a/b/c" has
    // group "x/a".
    const struct {
        const char* key;
        Asked asked;
    } cases[] = {
        {"c", {"default", "default", "c"}},
        {"b/c", {"default", "b", "c"}},
        {"a/b/c", {"a", "b", "c"}},
        {"x/a/b/c", {"x/a", "b", "c"}},
        {"", {"default", "default", ""}},
        {"/c", {"default", "", "c"}},
        {"a//", {"a", "", ""}},
    };
    RecordingProvider provider(u"phrase");
    set_provider(&provider);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        // Records pile up from row to row. Once cleared, the comparison with a one-element vector
        // also proves that get() asks just once.
        provider.asked.clear();
        EXPECT_EQ(text(get(c.key)), u"phrase");
        EXPECT_EQ(provider.asked, std::vector<Asked>{c.asked});
    }
}

TEST_F(StringTableTest, NothingIsFoundBeforeAProviderOrAfterItDies)
{
    EXPECT_EQ(text(get("game_quit")), not_found);

    auto provider = std::make_unique<RecordingProvider>(u"Quit?");
    set_provider(provider.get());
    EXPECT_EQ(text(get("game_quit")), u"Quit?");

    // The provider dies while still registered, and the next lookup must not reach it.
    provider.reset();
    EXPECT_EQ(text(get("game_quit")), not_found);
}

TEST_F(StringTableTest, ALaterProviderReplacesTheEarlier)
{
    RecordingProvider first(u"first");
    RecordingProvider second(u"second");
    set_provider(&first);
    set_provider(&second);
    EXPECT_EQ(text(get("k")), u"second");
    EXPECT_TRUE(first.asked.empty());
}

TEST_F(StringTableTest, ASecondCreatorLeavesTheFirstOnesSlot)
{
    RecordingProvider provider(u"kept");
    { const Creator second; }
    set_provider(&provider);
    EXPECT_EQ(text(get("k")), u"kept");
}

TEST(StringTable, WithoutACreatorNothingIsFound)
{
    RecordingProvider provider(u"unused");
    // With no Creator alive, the provider is dropped and not kept for later: the Creator made
    // below still finds nothing.
    set_provider(&provider);
    EXPECT_EQ(text(get("k")), not_found);

    const Creator creator;
    EXPECT_EQ(text(get("k")), not_found);
    EXPECT_TRUE(provider.asked.empty());
}

} // namespace
} // namespace norv::strings
