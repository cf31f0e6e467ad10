/*
 * Checks how Balance reads its numbers from data/balance.xml and what it falls back on. Each case
 * writes the file, calls Reset and compares what the next Instance call holds. The values live in
 * a shared object that reads the file once, so a changed file has no effect before a Reset.
 */
#include "quobble/profiles/balance.h"

#include <array>
#include <string>

#include <gtest/gtest.h>

#include "game_files.h"

namespace {

// Resets on both sides of a test: first to drop values read earlier, last so that this test's
// values do not reach the next one.
class BalanceFile : public GameFiles {
protected:
    BalanceFile() { Balance::Reset(); }
    ~BalanceFile() override { Balance::Reset(); }
};

// The order here must match the expected arrays in the cases, as they are compared by place.
std::array<int, 6> values(const Balance& balance)
{
    return {balance.GetManaPerMonsterTap(), balance.GetManaPerMonsterTapInRedZone(), balance.GetManaPerFishTap(),
            balance.GetMoneybagsScore(),    balance.GetEpicfailScore(),             balance.GetZenPrice()};
}

// Nothing is escaped, so the value must not hold quotes or other XML marks.
std::string setting(const char* name, const char* value)
{
    return std::string("<Property Name=\"") + name + "\" Value=\"" + value + "\"/>";
}

TEST_F(BalanceFile, ValuesTheFileLacksOrCannotGiveKeepTheirDefaults)
{
    struct Case {
        const char* name;
        const char* content; // null: no file
        std::array<int, 6> expected;
    };
    const std::string all = "<Balance>" + setting("ManaPerMonsterTap", "3") +
                            setting("ManaPerMonsterTapInRedZone", "4") + setting("ManaPerFishTap", "6") +
                            setting("MoneybagsScore", "60000") + setting("EpicfailScore", "16000") +
                            setting("ZenPrice", "1000") + "</Balance>";
    const std::string only_price = "<Balance>" + setting("ZenPrice", "42") + "</Balance>";
    const std::string bad_values = "<Balance>" + setting("ManaPerFishTap", "abc") +
                                   setting("MoneybagsScore", "1e999") + setting("EpicfailScore", "7.9") +
                                   "</Balance>";
    // "abc" and "1e999" leave their defaults, 5 and 50000, while "7.9" is cut to 7. A file that is
    // not well formed changes nothing, even where a property was complete.
    const Case cases[] = {
        {"missing", nullptr, {2, 1, 5, 50000, 15000, 500000}},
        {"every value", all.c_str(), {3, 4, 6, 60000, 16000, 1000}},
        {"only the price", only_price.c_str(), {2, 1, 5, 50000, 15000, 42}},
        {"not numbers", bad_values.c_str(), {2, 1, 5, 50000, 7, 500000}},
        {"broken", "<Balance><Property Name=\"ZenPrice\" Value=\"1\"/>", {2, 1, 5, 50000, 15000, 500000}},
        {"another root", "<Other><Property Name=\"ZenPrice\" Value=\"1\"/></Other>",
         {2, 1, 5, 50000, 15000, 500000}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No round deletes the file, so the case without one has to stay first.
        if (c.content != nullptr)
            Write("data/balance.xml", c.content);
        Balance::Reset();
        EXPECT_EQ(values(Balance::Instance()), c.expected);
    }
}

TEST_F(BalanceFile, TheFileIsReadOnce)
{
    Write("data/balance.xml", "<Balance>" + setting("ZenPrice", "1") + "</Balance>");
    const Balance& first = Balance::Instance();
    Write("data/balance.xml", "<Balance>" + setting("ZenPrice", "2") + "</Balance>");
    // The same object with the old price: the second write went unread.
    EXPECT_EQ(&Balance::Instance(), &first);
    EXPECT_EQ(Balance::Instance().GetZenPrice(), 1);
}

} // namespace
