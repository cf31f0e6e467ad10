/*
 * Tests the services the game keeps by type: the provider that owns and finds them, the delayed
 * calls, the loading signals and the registry of debug objects. Destructors and callbacks write to
 * a log, which turns lifetimes and call order into lists that can be compared. Delayed calls run
 * from Tick, the last posted first, and several tests pin down how that order behaves when calls
 * are kept, added or fail.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "game/application_service.h"
#include "game/debug_service.h"
#include "game/delayed_call_service.h"
#include "game/service_provider.h"
#include "game_test_support.h"

namespace game {
namespace {

using testing_support::Log;
using testing_support::Reports;

// Logs its deletion under its name, so a test can tell which of two services died and when. The
// log is held by reference, so it must be declared before the provider that owns the service.
class Counted : public Service {
public:
    Counted(std::string name, Log& log) : name_(std::move(name)), log_(log) {}
    ~Counted() override { log_.push_back("delete " + name_); }

private:
    std::string name_;
    Log& log_;
};

// First and Second differ only in type, which is what the provider goes by.
class First : public Counted {
    using Counted::Counted;
};
class Second : public Counted {
    using Counted::Counted;
};
class NeverRegistered : public Service {};

TEST(ServiceProviderTest, AServiceIsFoundByItsTypeAndNullOtherwise)
{
    Reports reports;
    Log log;
    ServiceProvider provider;
    auto first = std::make_unique<First>("first", log);
    // Ownership moves into the provider, so the plain pointer is kept for the comparison.
    First* registered = first.get();
    EXPECT_TRUE(provider.RegisterService(std::move(first)));
    EXPECT_EQ(provider.GetService<First>(), registered);
    EXPECT_EQ(provider.GetService<NeverRegistered>(), nullptr);
    EXPECT_TRUE(reports.contains("Couldn't find requested service"));
}

TEST(ServiceProviderTest, ARefusedSecondServiceIsDeletedAndTheFirstStays)
{
    Reports reports;
    Log log;
    ServiceProvider provider;
    provider.RegisterService(std::make_unique<First>("first", log));
    // The refused service is already deleted when the call returns; the one registered first isn't
    // in the log because it is still alive.
    EXPECT_FALSE(provider.RegisterService(std::make_unique<First>("again", log)));
    EXPECT_EQ(log, (Log{"delete again"}));
    EXPECT_TRUE(reports.contains("Service is already registered"));
}

TEST(ServiceProviderTest, ServicesDieInTheOrderOfTheirTypeIds)
{
    Log log;
    {
        // The block ends the provider's life before the log is read.
        ServiceProvider provider;
        // Ids follow first use, not registration.
        const bool second_first = ServiceTypeId<Second>() < ServiceTypeId<First>();
        provider.RegisterService(std::make_unique<Second>("second", log));
        provider.RegisterService(std::make_unique<First>("first", log));
        log.push_back(second_first ? "second id is lower" : "first id is lower");
    }
    // The type asked first for its id in this process has the lower one. That depends on the tests
    // run before and on which side of the comparison is evaluated first, so either order of ids is
    // accepted with its matching order of deletion.
    if (log[0] == "second id is lower")
        EXPECT_EQ(log, (Log{"second id is lower", "delete second", "delete first"}));
    else
        EXPECT_EQ(log, (Log{"first id is lower", "delete first", "delete second"}));
}

TEST(ServiceProviderTest, TypeIdsCountUpOnFirstUse)
{
    // Types local to this test can't have been given ids earlier, so the two ids must be
    // neighbours.
    struct A {};
    struct B {};
    const int a = ServiceTypeId<A>();
    const int b = ServiceTypeId<B>();
    EXPECT_EQ(b, a + 1);
    EXPECT_EQ(ServiceTypeId<A>(), a);
}

TEST(DelayedCallServiceTest, DueCallsRunLastPostedFirst)
{
    DelayedCallService calls;
    Log log;
    for (const char* name : {"first", "second", "third"})
        calls.Post([&log, name] { log.push_back(name); });
    calls.Tick(0);
    EXPECT_EQ(log, (Log{"third", "second", "first"}));
    // A call that has run is gone, so a second tick adds nothing.
    calls.Tick(1);
    EXPECT_EQ(log.size(), 3u);
}

TEST(DelayedCallServiceTest, ADelayedCallRunsOnceItsDelayIsUsedUp)
{
    DelayedCallService calls;
    int runs = 0;
    calls.PostDelayed(0.5, [&runs] { ++runs; });
    // Two ticks use up 0.4 of the 0.5, and the third brings the total to 0.6.
    calls.Tick(0.2);
    calls.Tick(0.2);
    EXPECT_EQ(runs, 0);
    calls.Tick(0.2);
    EXPECT_EQ(runs, 1);
}

TEST(DelayedCallServiceTest, ACallPostedByARunningCallRunsRightAfterItInTheSameTick)
{
    DelayedCallService calls;
    Log log;
    calls.Post([&log] { log.push_back("earlier"); });
    calls.Post([&] {
        log.push_back("poster");
        // The new call is now the last one posted, so it comes next, ahead of the call posted
        // before its poster.
        calls.Post([&log] { log.push_back("posted"); });
    });
    calls.Tick(0);
    EXPECT_EQ(log, (Log{"poster", "posted", "earlier"}));
}

TEST(DelayedCallServiceTest, KeptCallsFlipTheirOrderAtEveryTick)
{
    // Calls run from the end of the list, and a tick that keeps them turns the list round. A tick
    // of 0.4 finds A, B and runs B first. After one keeping tick the list is B, A, so A runs
    // first; after two it is A, B again.
    const struct {
        std::vector<double> ticks;
        Log expected;
    } cases[] = {
        {{0.4}, {"B", "A"}},
        {{0.2, 0.2}, {"A", "B"}},
        {{0.1, 0.1, 0.2}, {"B", "A"}},
    };
    for (const auto& c : cases) {
        DelayedCallService calls;
        Log log;
        calls.PostDelayed(0.3, [&log] { log.push_back("A"); });
        calls.PostDelayed(0.3, [&log] { log.push_back("B"); });
        for (double tick : c.ticks)
            calls.Tick(tick);
        EXPECT_EQ(log, c.expected) << c.ticks.size() << " ticks";
    }
}

TEST(DelayedCallServiceTest, ACallThatThrowsKeepsTheCallsNotYetDue)
{
    DelayedCallService calls;
    Log log;
    calls.PostDelayed(1, [&log] { log.push_back("A"); });
    calls.PostDelayed(1, [&log] { log.push_back("B"); });
    // The empty call is the last posted, so it is reached first and throws before A and B are
    // looked at.
    calls.Post(nullptr);
    EXPECT_THROW(calls.Tick(0), std::bad_function_call);
    // This tick doesn't throw, so the empty call is gone. A and B were not turned round by the
    // failed tick, so B still runs first.
    calls.Tick(1);
    EXPECT_EQ(log, (Log{"B", "A"}));
}

TEST(ApplicationServiceTest, LoadingPhasesSetTheFlagAndEmitTheirSignals)
{
    Reports reports;
    // A null application is reported, but the service can still be used for the loading phases.
    ApplicationService service(nullptr);
    EXPECT_TRUE(reports.contains("this->application"));
    Log log;
    // The callbacks read the flag while the signal is being emitted: it is set before
    // LoadingStarted and cleared before LoadingFinished.
    service.LoadingStarted.connect([&] { log.push_back(service.IsLoading() ? "started loading" : "started"); });
    service.LoadingFinished.connect([&] { log.push_back(service.IsLoading() ? "finished loading" : "finished"); });
    EXPECT_FALSE(service.IsLoading());
    service.BeginLoading();
    service.EndLoading();
    EXPECT_EQ(log, (Log{"started loading", "finished"}));
}

class View : public DebugObject {
public:
    explicit View(Log& log) : log_(log) {}
    ~View() override { log_.push_back("delete view"); }
    int GetDebugTypeId() const override { return DebugTypeId<View>(); }

private:
    // The log must outlive the service too, as the view that stays registered writes here when it
    // is deleted.
    Log& log_;
};

TEST(DebugServiceTest, AnObjectIsFoundByItsDebugTypeIdAndASecondIsDeleted)
{
    Reports reports;
    Log log;
    DebugService service;
    auto view = std::make_unique<View>(log);
    View* registered = view.get();
    EXPECT_TRUE(service.Register(std::move(view)));
    EXPECT_EQ(service.Find(DebugTypeId<View>()), registered);
    // The second view has the same type id, so it is refused and deleted within the call, and the
    // single log entry is its own.
    EXPECT_FALSE(service.Register(std::make_unique<View>(log)));
    EXPECT_EQ(log, (Log{"delete view"}));
    EXPECT_EQ(service.Find(DebugTypeId<View>() + 1000), nullptr);
}

} // namespace
} // namespace game
