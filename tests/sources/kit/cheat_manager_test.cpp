#include "quobble/kit/cheat_manager.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/converter.h"
#include "norv/input/event.h"
#include "norv/input/listener.h"
#include "norv/input/manager.h"

namespace {

using norv::input::Event;
using norv::input::Manager;

// Each text as the keyboard sends it: one typed-character event per UTF-16
// unit, delivered through the input manager as the game delivers input.
void type(const std::string& text, const char* device = "Keyboard")
{
    norv::WString units;
    ASSERT_TRUE(norv::converter::convert(norv::String(text.c_str()), &units));
    for (const char16_t unit : units) {
        Manager::push_event(Event(device, norv::WString(&unit, &unit + 1), 0));
        Manager::dispatch_events();
    }
}

class Cheats : public ::testing::Test {
protected:
    Cheats() { CheatManager::Reset(); }
    ~Cheats() override { CheatManager::Reset(); }

    // Records each completion of the code as its text.
    void Watch(CheatCode& code)
    {
        code.GetCallbacks().connect([this, &code] {
            completed_.push_back({code.GetCode().begin(), code.GetCode().end()});
        });
    }

    Manager::Creator input_;
    std::vector<std::string> completed_;
};

TEST_F(Cheats, TypedCodesRunTheirCallbacks)
{
    struct Case {
        const char* typed;
        std::vector<std::string> completed;
    };
    const Case cases[] = {
        {"qoltravu", {"qoltravu"}},
        {"QolTRAVU", {"qoltravu"}},
        {"xxqoltravuxx", {"qoltravu"}},
        {"dumplevro", {"dumplevro"}},
        // A wrong letter starts over.
        {"qoltrxavu", {}},
        {"qoltrxqoltravu", {"qoltravu"}},
        // The second q is not taken as a new start.
        {"qqoltravu", {}},
        {"qoltravuqoltravu", {"qoltravu", "qoltravu"}},
        // A non-ASCII letter only starts the codes over.
        {"qoltr\xc3\xa9" "avu", {}},
        {"qoltr\xc3\xa9qoltravu", {"qoltravu"}},
        // Half a surrogate pair at a time, the same.
        {"qoltr\xf0\x9f\x98\x80qoltravu", {"qoltravu"}},
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        CheatManager::Reset();
        CheatManager& cheats = CheatManager::Instance();
        Watch(cheats.GetManaCode());
        Watch(cheats.GetMapCode());
        completed_.clear();
        type(c.typed);
        EXPECT_EQ(completed_, c.completed);
    }
}

TEST_F(Cheats, CodesProgressIndependentlyOnTheSameKeys)
{
    CheatManager& cheats = CheatManager::Instance();
    Watch(cheats.AddCheat(std::make_unique<CheatCode>("vruzoLetemFly")));
    Watch(cheats.AddCheat(std::make_unique<CheatCode>("fly")));
    Watch(cheats.AddCheat(std::make_unique<CheatCode>("vruzo")));
    type("vruzoletemfly");
    // Those that end on the same key run in the order they were added.
    EXPECT_EQ(completed_, (std::vector<std::string>{"vruzo", "vruzoletemfly", "fly"}));
}

TEST_F(Cheats, ACodeWithoutCallbacksCompletesSilentlyAndStartsOver)
{
    CheatManager& cheats = CheatManager::Instance();
    Watch(cheats.GetMapCode());
    type("qoltravu");
    cheats.GetManaCode().GetCallbacks().connect([this] { completed_.push_back("late"); });
    type("vu");
    EXPECT_EQ(completed_, (std::vector<std::string>{}));
    type("qoltravu");
    EXPECT_EQ(completed_, (std::vector<std::string>{"late"}));
}

// The listener after the manager sees every key.
class Witness : public norv::input::Listener {
public:
    void on_event(Event& event) override { seen += event.handled ? 'h' : '.'; }
    std::string seen;
};

TEST_F(Cheats, TheEventIsLeftUnhandledAndOtherDevicesAreIgnored)
{
    CheatManager& cheats = CheatManager::Instance();
    Watch(cheats.GetManaCode());
    Witness witness;
    type("qoltravu");
    EXPECT_EQ(witness.seen, "........");
    type("qoltravu", "Mouse");
    Manager::push_event(Event("Keyboard", "Q", true, 1));
    Manager::dispatch_events();
    EXPECT_EQ(completed_, (std::vector<std::string>{"qoltravu"}));
}

} // namespace
