/*
 * Runs the background loader against sources made by the tests and checks its order, cancelling,
 * stopping and lifetimes. Requests queue up by name, and one thread opens them in turn through the
 * root source. GatedSource holds that thread inside open, which gives a test a known moment to
 * queue, destroy or stop. The loader gets a Forwarding object while the test keeps the real source
 * and its record of opened names. One loader may exist at a time, so each test has to let go of
 * its own before the next starts.
 */
#include "norv/resource/active_multithreaded.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <new>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/eventually.h"
#include "norv/core/expect_gluck.h"
#include "norv/core/temp_folder.h"
#include "norv/resource/archive.h"
#include "norv/resource/recording_source.h"
#include "norv/resource/source_chain.h"
#include "norv/resource/stream_text.h"
#include "norv/resource/zip_source.h"

namespace norv::resource {
namespace {

using namespace std::chrono_literals;
using Request = ActiveMultithreadedLoader::Request;
using testing_support::RecordingSource;
using testing_support::Names;
using testing_support::name;

// The engine's creators with a root of the test's choosing.
class LoaderChain : public ActiveMultithreaded::Creator {
public:
    explicit LoaderChain(const Factory& factory) : logs::Creator(String()), resource::Creator(factory) {}
};

// Holds the open of one name until the test releases it, so the test knows
// which request is being loaded.
class GatedSource : public Source {
public:
    GatedSource(std::string gated, RecordingSource::Contents contents)
        : gated_(std::move(gated)), recorder_(std::move(contents))
    {
    }

    bool list(Lister&, const FilesystemString&) override { return false; }
    std::unique_ptr<Resource> open(const FilesystemString& name) override
    {
        // Runs on the loader's thread. The wait gives up the mutex, so the test can look at
        // entered_ and set released_ while the thread stands here.
        if (name.get_text() == gated_.c_str()) {
            std::unique_lock lock(mutex_);
            entered_ = true;
            changed_.notify_all();
            changed_.wait(lock, [this] { return released_; });
        }
        // The name is recorded after the gate, so asked() does not show a request that is still
        // held.
        return recorder_.open(name);
    }

    bool wait_until_entered()
    {
        std::unique_lock lock(mutex_);
        // The condition is checked before sleeping, so an open that got here first is not missed.
        // A false result means ten seconds have passed.
        return changed_.wait_for(lock, 10s, [this] { return entered_; });
    }
    void release()
    {
        // released_ is not set back: the gate stays open for later requests, and a second call, as
        // in TearDown, changes nothing.
        const std::lock_guard lock(mutex_);
        released_ = true;
        changed_.notify_all();
    }
    Names asked() const { return recorder_.asked(); }

private:
    const std::string gated_;
    RecordingSource recorder_;
    std::mutex mutex_;
    std::condition_variable changed_;
    bool entered_ = false;
    bool released_ = false;
};

using testing_support::eventually;

bool finishes(const Request& request)
{
    return eventually([&request] { return request.is_done(); });
}

std::string loaded(Request& request)
{
    std::string bytes(static_cast<std::size_t>(request.get_size()), '\0');
    return request.read(bytes.data(), request.get_size()) == request.get_size() ? bytes : "<short read>";
}

class LoaderTest : public testing::Test {
protected:
    // A loader whose root is the gated source; the source stays with the test.
    void start(const std::string& gated, RecordingSource::Contents contents = {})
    {
        // The source comes first because the factory reaches it through this->source. A gated name
        // that no request uses holds nothing back.
        source = std::make_unique<GatedSource>(gated, std::move(contents));
        chain = std::make_unique<LoaderChain>([this] { return std::make_unique<testing_support::Forwarding>(*source); });
    }
    void TearDown() override
    {
        // Opens the gate before the chain goes, as destroying the loader waits for its thread,
        // which may still stand in open. The hook is static and would carry over into the next
        // test, so it is cleared once the loader is gone.
        if (source)
            source->release();
        chain.reset();
        ActiveMultithreadedLoader::after_finish_for_tests = nullptr;
    }

    std::unique_ptr<GatedSource> source;
    std::unique_ptr<LoaderChain> chain;
};

TEST_F(LoaderTest, ReadsWholeResourcesFromTheArchiveAndTheFolder)
{
    const testing_support::TempFolder folder;
    const std::string megabyte = testing_support::words(1 << 20, 1);
    const std::string entry = testing_support::words(300'000, 2);
    folder.write("content/models/big.mdl", megabyte);
    testing_support::make_archive(folder / "data.pak", {{"textures/wall.png", entry}});
    const LoaderChain loader([&folder] {
        auto root = std::make_unique<SourceChain>();
        root->add(std::make_unique<ZipSource>(FilesystemString((folder / "data.pak").c_str(), false)));
        root->add(wrap(make_prefix_source(FilesystemString((folder / "content/").c_str(), false)), make_file_source()));
        return std::unique_ptr<Source>(std::move(root));
    });

    Request from_folder(name("models/big.mdl"));
    Request from_archive(name("/textures/wall.png"));
    ASSERT_TRUE(finishes(from_folder));
    ASSERT_TRUE(finishes(from_archive));

    EXPECT_TRUE(from_folder.is_valid());
    EXPECT_EQ(from_folder.get_size(), 1 << 20);
    // Compared inside EXPECT_TRUE so that a failure does not print a megabyte.
    EXPECT_TRUE(std::string(from_folder.get_data(), megabyte.size()) == megabyte);
    EXPECT_TRUE(loaded(from_folder) == megabyte);
    EXPECT_TRUE(from_archive.is_valid());
    EXPECT_TRUE(loaded(from_archive) == entry);
}

TEST_F(LoaderTest, AMissingNameOrADamagedEntryFinishesNotValidAndTheThreadGoesOn)
{
    const testing_support::TempFolder folder;
    testing_support::make_archive(folder / "data.pak", {{"bad.xml", testing_support::words(1000, 3), false},
                                                       {"good.xml", "good", false}});
    std::string archive = folder.read("data.pak");
    // One flipped bit inside the entry's data leaves the name findable but breaks the checksum, so
    // the open itself fails.
    archive[testing_support::entry_data(archive, "bad.xml") + 10] ^= 1;
    folder.write("data.pak", archive);
    const LoaderChain loader([&folder] {
        return std::make_unique<ZipSource>(FilesystemString((folder / "data.pak").c_str(), false));
    });

    testing::internal::CaptureStdout();
    Request missing(name("missing.xml"));
    Request damaged(name("bad.xml"));
    Request good(name("good.xml"));
    // Requests are served in order, so when the last is done the two before it are as well.
    ASSERT_TRUE(finishes(good));
    const std::string logged = testing::internal::GetCapturedStdout();

    for (Request* request : {&missing, &damaged}) {
        EXPECT_TRUE(request->is_done());
        EXPECT_FALSE(request->is_valid());
        EXPECT_EQ(request->get_size(), 0);
    }
    EXPECT_NE(logged.find("bad.xml"), std::string::npos) << logged;
    EXPECT_NE(logged.find("norv::resource::ZipSource::open"), std::string::npos) << logged;
    EXPECT_TRUE(good.is_valid());
    EXPECT_EQ(loaded(good), "good");
}

TEST_F(LoaderTest, RequestsAreServedOneAtATimeInCreationOrder)
{
    start("first", {{"first", "1"}, {"b", "2"}, {"c", "3"}, {"a", "4"}});
    Request first(name("first"));
    ASSERT_TRUE(source->wait_until_entered());
    std::vector<std::unique_ptr<Request>> later;
    for (const char* text : {"b", "c", "a", "missing"})
        later.push_back(std::make_unique<Request>(name(text)));
    std::this_thread::sleep_for(20ms);
    EXPECT_EQ(source->asked(), Names{}) << "nothing else starts while the first loads";

    source->release();
    for (const auto& request : later)
        ASSERT_TRUE(finishes(*request));
    EXPECT_EQ(source->asked(), (Names{"first", "b", "c", "a", "missing"}));
    EXPECT_EQ(loaded(*later[2]), "4");
}

TEST_F(LoaderTest, AQueuedRequestDestroyedIsNeverOpened)
{
    start("first");
    Request first(name("first"));
    ASSERT_TRUE(source->wait_until_entered());
    auto dropped = std::make_unique<Request>(name("dropped"));
    Request third(name("third"));
    // first is still held, so dropped is destroyed while it waits in the queue. third stands
    // behind it: by the time third is done, dropped would have had its turn.
    dropped.reset();

    source->release();
    ASSERT_TRUE(finishes(third));
    EXPECT_EQ(source->asked(), (Names{"first", "third"}));
}

TEST_F(LoaderTest, DestroyingTheRequestBeingLoadedWaitsForTheLoad)
{
    start("slow", {{"slow", "bytes"}, {"next", "next"}});
    auto slow = std::make_unique<Request>(name("slow"));
    ASSERT_TRUE(source->wait_until_entered());
    EXPECT_FALSE(slow->is_done());
    EXPECT_FALSE(slow->is_valid());
    EXPECT_EQ(slow->get_size(), 0) << "nothing is read before the load is done";

    std::atomic<bool> destroyed{false};
    // The destructor blocks until the load is over, so it runs on a thread of its own while this
    // one keeps the gate shut.
    std::thread destroyer([&] {
        slow.reset();
        destroyed = true;
    });
    std::this_thread::sleep_for(50ms);
    EXPECT_FALSE(destroyed);
    source->release();
    destroyer.join();
    EXPECT_TRUE(destroyed);

    Request next(name("next"));
    ASSERT_TRUE(finishes(next));
    EXPECT_EQ(loaded(next), "next");
}

// The window thread's part of a race, played by the loader's hook in the
// moment between the thread finishing a request and letting go of it: the
// finished request is destroyed, and another is made and destroyed at its
// address, as an allocator that hands the address out again would have it.
struct AddressReuse {
    // Raw storage puts the lifetimes in the hook's hands: it can end one Request and build another
    // at the same address.
    alignas(Request) std::byte storage[sizeof(Request)];
    std::atomic<bool> done{false};
};
AddressReuse* address_reuse = nullptr;

void reuse_the_finished_address()
{
    AddressReuse& reuse = *address_reuse;
    // The hook runs again when a later request finishes; by then the storage holds no Request, and
    // destroying it twice would be undefined.
    if (reuse.done)
        return;
    std::launder(reinterpret_cast<Request*>(reuse.storage))->~Request();
    // This one enters the queue with the address of the request just finished and is destroyed at
    // once. A loader that took it for the finished one could leave it queued, as a pointer to a
    // dead object.
    Request* again = new (reuse.storage) Request(name("reused"));
    again->~Request();
    reuse.done = true;
}

TEST_F(LoaderTest, ARequestMadeAtAFinishedRequestsAddressLeavesTheQueueWhenDestroyed)
{
    AddressReuse reuse;
    address_reuse = &reuse;
    // Installed before the loader starts, so its thread cannot finish the first request without
    // the hook.
    ActiveMultithreadedLoader::after_finish_for_tests = reuse_the_finished_address;
    start("", {{"first", "1"}, {"reused", "2"}, {"after", "3"}});
    // The pointer is not kept: the hook destroys this object, and the test must not do so again.
    new (reuse.storage) Request(name("first"));
    ASSERT_TRUE(eventually([&reuse] { return reuse.done.load(); }));

    Request after(name("after"));
    ASSERT_TRUE(finishes(after));
    EXPECT_EQ(source->asked(), (Names{"first", "after"})) << "the destroyed request is never loaded";
}

TEST_F(LoaderTest, StoppingWithRequestsPendingFinishesThemNotValid)
{
    start("first", {{"first", "1"}, {"second", "2"}, {"third", "3"}});
    Request first(name("first"));
    ASSERT_TRUE(source->wait_until_entered());
    Request second(name("second"));
    Request third(name("third"));

    // Destroying the chain waits for the held load. Done on this thread, it would block before the
    // gate could be opened.
    std::thread stopper([this] { chain.reset(); });
    std::this_thread::sleep_for(50ms);
    source->release();
    stopper.join();

    EXPECT_TRUE(first.is_valid());
    EXPECT_EQ(loaded(first), "1");
    // The stop is almost surely asked for before the first load ends, which
    // leaves the others unread; either way each is done and whole or empty.
    for (Request* pending : {&second, &third}) {
        EXPECT_TRUE(pending->is_done());
        // Both contents are one byte long, so a valid request has size 1 and one left unread has
        // size 0.
        EXPECT_EQ(pending->get_size(), pending->is_valid() ? 1 : 0);
    }
    // The requests are destroyed after the loader and must not reach it.
}

TEST_F(LoaderTest, RequestsMayOutliveTheLoader)
{
    start("", {{"kept", "kept bytes"}});
    auto kept = std::make_unique<Request>(name("kept"));
    ASSERT_TRUE(finishes(*kept));
    chain.reset();
    EXPECT_EQ(loaded(*kept), "kept bytes");
    kept.reset();

    // With no loader to serve it, a new request is done from the start, so a caller that waits for
    // it does not hang.
    Request without_loader(name("kept"));
    EXPECT_TRUE(without_loader.is_done());
    EXPECT_FALSE(without_loader.is_valid());
}

TEST_F(LoaderTest, OnlyOneLoaderExistsAtATime)
{
    start("");
    // chain still lives here, so a second creator has to fail; after the reset below a new one can
    // start.
    testing_support::expect_gluck([] { ActiveMultithreaded::Creator second; },
                                  "norv::resource::ActiveMultithreaded::Creator::Creator",
                                  "ActiveMultithreadedLoader::loader already exist");
    chain.reset();
    const ActiveMultithreaded::Creator after;
    Request request(name("anything"));
    EXPECT_TRUE(finishes(request));
}

} // namespace
} // namespace norv::resource
