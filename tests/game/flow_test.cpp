/*
 * Checks how a flow manager reads a graph of named entries from XML and walks it. An exit name is
 * looked up in an entry and leads to a plain entry, to one that first empties the queue ("$"), or
 * to whatever is queued ("#Advance"); an entry with a selector passes straight on through the exit
 * its selector names. Triggers hear of entered entries and can queue others. Problems on the way
 * are reported and mostly give a null entry, so tests compare both the result and the collected
 * messages. Selector and trigger factories have to be set before the step that needs them.
 */
#include "game/flow/manager.h"

#include <map>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "game/root.h"
#include "game_test_support.h"

namespace game::flow {
namespace {

using norv::xml::testing_support::load;
using testing_support::Log;
using testing_support::Reports;
using testing_support::text;

// The targets "Nowhere" and "None" do not exist on purpose: the file still loads, and the gap
// shows when the exit is followed. "Picker" and "Picker2" lead to each other through "again" to
// form a loop.
const char* const flow_file = "<Flow Start='Menu'>"
                              "<Entry Name='Menu'>"
                              "<Screen><Resource Path='data/Menu.screen'/></Screen>"
                              "<Exit Name='Store' Entry='Store'/>"
                              "<Exit Name='Game' Entry='$Game'/>"
                              "<Exit Name='Next' Entry='#Advance'/>"
                              "<Exit Name='Lost' Entry='Nowhere'/>"
                              "<Exit Name='Pick' Entry='Picker'/>"
                              "</Entry>"
                              "<Entry Name='Store'><Screen><Resource Path='data/store.screen'/></Screen></Entry>"
                              "<Entry Name='Game'><Screen><Resource Path='data/game.screen'/></Screen></Entry>"
                              "<Entry Name='Picker'><Selector Name='ask'/>"
                              "<Exit Name='toStore' Entry='Store'/><Exit Name='again' Entry='Picker2'/></Entry>"
                              "<Entry Name='Picker2'><Selector Name='ask'/><Exit Name='again' Entry='Picker'/></Entry>"
                              "<Trigger Name='watch'><Exit Name='fire' Entry='Game'/><Exit Name='odd' Entry='None'/>"
                              "</Trigger>"
                              "</Flow>";

// Answers the exit it is told.
class FixedSelector : public Selector {
public:
    // With a fixed answer the path is known in advance: "toStore" leaves "Picker" at once, while
    // "again" goes round the loop.
    explicit FixedSelector(std::string exit) : exit_(std::move(exit)) {}
    void SetRoot(Root&) override {}
    norv::String GetExit() override { return norv::String(exit_.c_str()); }

private:
    std::string exit_;
};

// Logs every entry it is told of; fires its callback's exit on "Store".
class WatchingTrigger : public Trigger {
public:
    // The callback and the log are kept as references, so both must outlive any call to the
    // trigger.
    WatchingTrigger(TriggerCallback& callback, Log& log) : callback_(callback), log_(log) {}
    void OnEnterEntry(EntryDefinition& entry) override
    {
        log_.push_back("enter " + text(entry.GetName()));
        if (entry.GetName() == "Store") {
            // The two bad exits fire first: "odd" leads to an entry that does not exist and
            // "missing" is no exit of the trigger. "fire" must still work after them.
            callback_.FireExit("odd");
            callback_.FireExit("missing");
            callback_.FireExit("fire");
        }
    }

private:
    TriggerCallback& callback_;
    Log& log_;
};

// Loads the shared flow for each test. The member order matters: the reports exist before the
// manager and are destroyed after it, and so is the root that the manager points to.
class FlowTest : public testing::Test {
protected:
    FlowTest()
    {
        norv::xml::testing_support::ensure_log();
        EXPECT_TRUE(load(flow_file, manager, "Flow"));
        manager.SetRoot(&root);
    }

    void use_selector(std::string exit)
    {
        SelectorFactory selectors;
        // The key matches the Name of the Selector element. The exit is captured by value, so a
        // creator called after this function returns still has it.
        selectors["ask"] = [exit] { return std::make_unique<FixedSelector>(exit); };
        manager.SetSelectorFactory(selectors);
    }

    std::string follow(const char* from, const char* exit)
    {
        // The null entry is turned into the text "null", so a table can hold both outcomes.
        EntryDefinition* next = manager.FollowExit(manager.FindEntry(from), exit);
        return next != nullptr ? text(next->GetName()) : "null";
    }

    Reports reports;
    Root root{nullptr};
    Manager manager;
};

TEST_F(FlowTest, TheStartEntryComesFirstWithItsScreenFile)
{
    EntryDefinition* start = manager.GetStartEntry();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(text(start->GetName()), "Menu");
    EXPECT_EQ(text(manager.GetCurrentName()), "Menu");
    auto* screen = dynamic_cast<StaticResourceScreenReference*>(start->GetScreenReference());
    ASSERT_NE(screen, nullptr);
    // The file says "data/Menu.screen"; the path comes back in lower case.
    EXPECT_EQ(text(screen->GetPath().get_text()), "data/menu.screen");
    // An entry with a selector has no screen of its own, so callers must expect null here.
    EXPECT_EQ(manager.FindEntry("Picker")->GetScreenReference(), nullptr);
}

TEST_F(FlowTest, ExitsLeadToTheirEntriesOrNowhere)
{
    // An empty report means that no message is checked. "Next" fails because nothing is queued,
    // "store" because exit names are case-sensitive, and "Pick" because this test sets no selector
    // factory.
    const struct {
        const char* exit;
        const char* expected;
        const char* report;
    } cases[] = {
        {"Store", "Store", ""},
        {"Game", "Game", ""},
        {"Next", "null", "Cannot advance when queue is empty"},
        {"Lost", "null", "Cannot find named entry"},
        {"store", "null", "Unknown exit name"},
        {"Pick", "null", "Selector factory couldn't create needed selector"},
    };
    for (const auto& c : cases) {
        // Cleared for each case, or a message left by an earlier one could satisfy a later check.
        reports.messages.clear();
        EXPECT_EQ(follow("Menu", c.exit), c.expected) << c.exit;
        if (*c.report != '\0') {
            EXPECT_TRUE(reports.contains(c.report)) << c.exit;
        }
    }
    // A null entry, such as a failed lookup might pass in, is reported and answered with null.
    EXPECT_EQ(manager.FollowExit(nullptr, "Store"), nullptr);
    EXPECT_TRUE(reports.contains("We have troubles with screen flow configuration"));
}

TEST_F(FlowTest, ADollarTargetEmptiesTheQueueFirst)
{
    // Entering "Store" leaves it in the queue, which the next step relies on.
    manager.EnterEntry(manager.FindEntry("Store"));
    // "#Advance" takes what is queued.
    EXPECT_EQ(follow("Menu", "Next"), "Store");
    // Queued again because "#Advance" took the first one out.
    manager.EnterEntry(manager.FindEntry("Store"));
    EXPECT_EQ(follow("Menu", "Game"), "Game");
    // The queue is empty again, so "Next" gives null; had "$Game" left it alone, this would be
    // "Store".
    EXPECT_EQ(follow("Menu", "Next"), "null");
}

TEST_F(FlowTest, ASelectorPassesItsEntryOnToWhereItsExitLeads)
{
    use_selector("toStore");
    // "Pick" leads to "Picker", whose selector answers "toStore", so the caller gets "Store" and
    // does not see "Picker".
    EXPECT_EQ(follow("Menu", "Pick"), "Store");
}

TEST_F(FlowTest, ASelectorChainThatComesBackStopsAndEntersNothing)
{
    use_selector("again");
    // The chain runs Picker, Picker2, Picker. The second arrival at "Picker" ends it with null and
    // a report; without that check it would go round for ever.
    EXPECT_EQ(follow("Menu", "Pick"), "null");
    EXPECT_TRUE(reports.contains("Selector chain comes back to an entry it passed"));
}

TEST_F(FlowTest, TriggersAreToldEveryEnteredEntryAndFireTheirExits)
{
    Log log;
    TriggerFactory triggers;
    triggers["watch"] = [&log](TriggerCallback& callback, Root&) {
        return std::make_unique<WatchingTrigger>(callback, log);
    };
    manager.SetTriggerFactory(triggers);
    // The first entry is what starts the triggers, so the factory has to be set before this call.
    manager.GetStartEntry();
    // The trigger queues "Game" while "Store" is being entered, below it.
    EXPECT_EQ(follow("Menu", "Store"), "Store");
    // "Game" is missing here because the trigger has only queued it; the step itself still
    // returned "Store".
    EXPECT_EQ(log, (Log{"enter Menu", "enter Store"}));
    // The two reports differ: an exit whose target does not exist, and a name that is no exit of
    // the trigger.
    EXPECT_TRUE(reports.contains("Cannot find named entry"));
    EXPECT_TRUE(reports.contains("Cannot find named exit"));
    EXPECT_EQ(manager.TakeQueuedEntry()->GetName(), "Game");
}

TEST_F(FlowTest, WithoutItsTriggerCreatorATriggerEntryOnlyReports)
{
    // The file loaded without a creator for "watch"; the lack of one is reported when the start
    // entry is asked for.
    manager.GetStartEntry();
    EXPECT_TRUE(reports.contains("Trigger factory failed to create trigger"));
}

TEST(FlowFileTest, AMissingStartEntryGivesNoStart)
{
    Reports reports;
    Manager manager;
    // Loading does not check the start name, so it succeeds; GetStartEntry is what reports and
    // returns null.
    ASSERT_TRUE(load("<Flow Start='Gone'><Entry Name='Menu'/></Flow>", manager, "Flow"));
    EXPECT_EQ(manager.GetStartEntry(), nullptr);
    EXPECT_TRUE(reports.contains("Couldn't locate start entry"));
}

TEST(FlowFileTest, AnEntryWithTwoScreensOrAScreenAndASelectorIsReported)
{
    Reports reports;
    Manager manager;
    ASSERT_TRUE(load("<Flow Start='A'><Entry Name='A'><Screen><Resource Path='a'/></Screen>"
                     "<Screen><Resource Path='b'/></Screen></Entry></Flow>",
                     manager, "Flow"));
    // Exactly one report for the doubled screen, which does not fail the load. The later screen
    // replaces the first, so the path is "b".
    EXPECT_EQ(reports.messages, (Log{"!this->screenReference.get()"}));
    auto* screen = dynamic_cast<StaticResourceScreenReference*>(manager.FindEntry("A")->GetScreenReference());
    EXPECT_EQ(text(screen->GetPath().get_text()), "b");
    Manager both;
    ASSERT_TRUE(load("<Flow Start='A'><Entry Name='A'><Screen><Resource Path='a'/></Screen><Selector Name='s'/>"
                     "</Entry></Flow>",
                     both, "Flow"));
    // The reports gather messages from both managers: one for the two screens and one more for the
    // screen beside a selector.
    EXPECT_EQ(reports.messages.size(), 2u);
}

TEST(FlowFileTest, UnknownNamesAndDuplicateEntriesFailTheFile)
{
    norv::xml::testing_support::ensure_log();
    Reports reports;
    // Unlike a bad target, an unknown attribute or element fails the load at every level tried
    // here: flow, entry, exit, screen, selector and trigger. So do a repeated entry name and a
    // wrong root element.
    const char* documents[] = {
        "<Flow Start='A' Other='x'/>",
        "<Flow><Other/></Flow>",
        "<Flow><Entry Name='A' Other='x'/></Flow>",
        "<Flow><Entry Name='A'><Other/></Entry></Flow>",
        "<Flow><Entry Name='A'><Exit Name='x' Entry='y' Other='z'/></Entry></Flow>",
        "<Flow><Entry Name='A'><Exit Name='x'><Other/></Exit></Entry></Flow>",
        "<Flow><Entry Name='A'><Screen><Resource Path='a' Other='b'/></Screen></Entry></Flow>",
        "<Flow><Entry Name='A'><Screen><Other/></Screen></Entry></Flow>",
        "<Flow><Entry Name='A'><Selector Name='s' Other='x'/></Entry></Flow>",
        "<Flow><Trigger Name='t' Other='x'/></Flow>",
        "<Flow><Trigger Name='t'><Other/></Trigger></Flow>",
        "<Flow><Entry Name='A'/><Entry Name='A'/></Flow>",
        "<Other/>",
    };
    for (const char* document : documents) {
        // A new manager for each document, so that an entry "A" left from an earlier one cannot
        // cause the duplicate.
        Manager manager;
        EXPECT_FALSE(load(document, manager, "Flow")) << document;
    }
    EXPECT_TRUE(reports.contains("Duplicate key"));
}

TEST(FlowFileTest, ALongSelectorChainRunsWithoutRecursion)
{
    norv::xml::testing_support::ensure_log();
    std::string document = "<Flow Start='e0'>";
    // Entry e0 passes to e1 and so on up to e49999, which passes to e50000. Following them by
    // recursion would nest 50000 calls deep and could exhaust the stack.
    const int length = 50000;
    for (int i = 0; i < length; ++i)
        document += "<Entry Name='e" + std::to_string(i) + "'><Selector Name='s'/><Exit Name='go' Entry='e" +
                    std::to_string(i + 1) + "'/></Entry>";
    // The last entry has no selector, so the chain ends there.
    document += "<Entry Name='e" + std::to_string(length) + "'/></Flow>";
    Manager manager;
    ASSERT_TRUE(load(document, manager, "Flow"));
    Root root(nullptr);
    manager.SetRoot(&root);
    SelectorFactory selectors;
    selectors["s"] = [] { return std::make_unique<FixedSelector>("go"); };
    manager.SetSelectorFactory(selectors);
    // The start entry is passed through its selectors too, so the answer is e50000 and not e0.
    EntryDefinition* start = manager.GetStartEntry();
    ASSERT_NE(start, nullptr);
    EXPECT_EQ(text(start->GetName()), "e" + std::to_string(length));
}

} // namespace
} // namespace game::flow
