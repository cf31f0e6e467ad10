/*
 * Checks that norv::Gluck exceptions keep their texts when copied, and that a log writes each item
 * whole and under its own lock. For the locking tests RecordingLog takes the place of a real log:
 * operator<< locks it, calls write() or a hook, and unlocks it, while the recorder keeps what
 * arrived in order. Other tests capture standard output to see what the log made by a creator
 * prints. The current log is shared by the process, so the test of its absence needs a fresh one.
 */
#include "norv/core/gluck.h"
#include "norv/core/log.h"

#include <atomic>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "norv/core/fresh_process.h"
#include "norv/core/racing_threads.h"
#include "plain_text.h"

namespace norv {
namespace {

// A log that records what reaches it and checks that every call comes while
// the calling thread holds the log's lock.
class RecordingLog : public logs::Log {
public:
    void lock() override
    {
        // The real lock comes first, so the counters are changed by its holder; unlock() changes
        // them before letting go for the same reason.
        Log::lock();
        ++depth_;
        ++locks;
    }
    void unlock() override
    {
        --depth_;
        ++unlocks;
        Log::unlock();
    }

    void write(const char* first, const char* last) override
    {
        enter();
        if (throw_on_write)
            throw std::runtime_error("write failed");
        // Give another writer the chance to come in, were the lock not held.
        std::this_thread::yield();
        written.append(first, last);
        leave();
    }
    void on_notice() override { record('n'); }
    void on_error() override { record('e'); }
    void on_warning() override { record('w'); }

    std::string written;
    int locks = 0;
    int unlocks = 0;
    bool throw_on_write = false;
    // Atomic, because it gets set just when the lock has failed to keep callers apart, perhaps by
    // several at once.
    std::atomic<bool> unguarded{false};

private:
    void record(char hook)
    {
        enter();
        written += hook;
        leave();
    }
    // Notes a call made while the lock is not held, or while another call is between enter() and
    // leave(). fetch_add answers the count before adding, so anything but 0 means that someone
    // else is inside.
    void enter()
    {
        if (depth_ == 0 || inside_.fetch_add(1) != 0)
            unguarded = true;
    }
    void leave() { inside_.fetch_sub(1); }

    int depth_ = 0;
    std::atomic<int> inside_{0};
};

TEST(Gluck, CarriesWhereAndWhatThroughCopiesAndBaseCatches)
{
    try {
        const Gluck original("norv::lib3d::node::Emitter::update_buffer", "VertexBuffer::update() failed");
        // original is destroyed as the exception leaves the block, so the thrown copy must still
        // have both texts without it.
        throw Gluck(original);
    } catch (const Gluck& caught) {
        EXPECT_EQ(text(caught.get_where()), "norv::lib3d::node::Emitter::update_buffer");
        EXPECT_EQ(text(caught.get_what()), "VertexBuffer::update() failed");
    }
}

TEST(Gluck, CopiedBadResourceKeepsWhereWhatResourceAndFlag)
{
    for (const bool lower_case : {true, false}) {
        SCOPED_TRACE(lower_case ? "lower-cased name" : "name as is");
        const GluckBadResource original("norv::xml::Root::parse", "Unable to find key ",
                                        FilesystemString("Data\\Bad.XML", lower_case));
        try {
            throw GluckBadResource(original);
        } catch (const Gluck& caught) {
            // The cast succeeds because the thrown object keeps its full type, although the
            // handler names the base.
            const auto* bad = dynamic_cast<const GluckBadResource*>(&caught);
            ASSERT_NE(bad, nullptr);
            EXPECT_EQ(text(bad->get_where()), "norv::xml::Root::parse");
            EXPECT_EQ(text(bad->get_what()), "Unable to find key ");
            // Backslashes become slashes either way; the flag decides just whether capitals are
            // lowered.
            EXPECT_EQ(text(bad->get_resource().get_text()), lower_case ? "data/bad.xml" : "Data/Bad.XML");
            EXPECT_EQ(bad->get_resource().is_lower_case(), lower_case);
        }
    }
}

TEST(LogDeathTest, MissingBeforeTheCreatorAndExceptionsDoNotPrint)
{
    testing_support::expect_in_fresh_process([] {
        std::string failures;
        ::testing::internal::CaptureStdout();
        try {
            throw GluckBadResource("where", "what", FilesystemString("x", true));
        } catch (const Gluck&) {
        }
        try {
            logs::log();
            failures += "log() answered before any creator ran\n";
        } catch (const Gluck& gluck) {
            if (text(gluck.get_where()) != "norv::logs::log")
                failures += "where: " + text(gluck.get_where()) + "\n";
            if (text(gluck.get_what()) != "Log char don't exists")
                failures += "what: " + text(gluck.get_what()) + "\n";
        }
        const std::string printed = ::testing::internal::GetCapturedStdout();
        if (!printed.empty())
            failures += "printed: " + printed + "\n";
        return failures;
    });
}

TEST(LogDeathTest, OutputIsCompleteWhenTheProcessDiesRightAfterWriting)
{
    // The fast style forks at the check, so the child uses the same output name as the parent. The
    // threadsafe style would run the test again from its start and draw another random name, and
    // the parent would look for a file the child never wrote.
    GTEST_FLAG_SET(death_test_style, "fast");
    const std::filesystem::path output =
        std::filesystem::temp_directory_path() / ("norv_log_" + std::to_string(std::random_device()()) + ".txt");
    // The child's standard output is a file, which the C library buffers
    // fully; dying with _Exit flushes nothing for it.
    EXPECT_EXIT(
        {
            if (std::freopen(output.c_str(), "w", stdout) == nullptr)
                std::_Exit(2);
            const logs::Creator creator("Quobble");
            logs::log() << "last words\n" << 7 << " and no line end";
            std::_Exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    // Opened after the child has died, so it holds just what the log had pushed out by then.
    std::ifstream file(output);
    const std::string written((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "last words\n7 and no line end");
    std::filesystem::remove(output);
}

TEST(Log, StandardOutputLogPrintsEachItemExactly)
{
    const logs::Creator creator("");
    const String name("engine string");
    const char with_zero[] = {'a', '\0', 'b'};
    // Items are joined without separators, so -3, 0 and INT_MIN print as -30-2147483648.
    const struct {
        const char* what;
        std::function<void(logs::Log&)> write;
        const char* printed;
    } cases[] = {
        {"chain", [](logs::Log& log) { log << 7 << " " << 0.5 << "\n"; }, "7 0.5\n"},
        {"ints", [](logs::Log& log) { log << -3 << 0 << INT_MIN; }, "-30-2147483648"},
        {"doubles", [](logs::Log& log) { log << 1e20 << " " << 0.1 << " " << -2.0; }, "1e+20 0.1 -2"},
        {"engine string", [&name](logs::Log& log) { log << name; }, "engine string"},
        {"stops at a zero", [&with_zero](logs::Log& log) { log << String(with_zero, with_zero + 3); }, "a"},
        {"tags", [](logs::Log& log) { log << logs::error << logs::warning << ""; }, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ::testing::internal::CaptureStdout();
        c.write(logs::log());
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.printed);
    }
}

TEST(Log, SecondCreatorReplacesTheLog)
{
    const logs::Creator first("");
    logs::Log& before = logs::log();
    const logs::Creator second("Quobble");
    EXPECT_NE(&logs::log(), &before);
    ::testing::internal::CaptureStdout();
    logs::log() << "still printed";
    // Replacing the current log must not destroy the old one, because references such as before
    // can still be in use.
    before << " and the old one too";
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "still printed and the old one too");
}

TEST(Log, EveryItemIsWrittenUnderItsOwnLock)
{
    RecordingLog log;
    // Six items take six locks. The tags arrive as e and w, and 12 followed by 2.5 reads as 122.5.
    log << logs::error << "text" << String(" more") << 12 << 2.5 << logs::warning;
    EXPECT_EQ(log.written, "etext more122.5w");
    EXPECT_EQ(log.locks, 6);
    EXPECT_EQ(log.unlocks, 6);
    EXPECT_FALSE(log.unguarded);
}

TEST(Log, LockIsReleasedWhenWritingThrows)
{
    RecordingLog log;
    log.throw_on_write = true;
    EXPECT_THROW(log << "lost", std::runtime_error);
    EXPECT_THROW(log << 1, std::runtime_error);
    EXPECT_EQ(log.locks, 2);
    EXPECT_EQ(log.unlocks, 2);
    // Another thread has to ask, since asking from the thread that took the lock would prove
    // nothing. The counts are compared before this, because unlock() here adds one to unlocks
    // while try_lock() is not counted.
    std::thread other([&log] { EXPECT_TRUE(log.try_lock()); log.unlock(); });
    other.join();
}

TEST(Log, ItemsFromTwoThreadsInterleaveButNeverSplit)
{
    RecordingLog log;
    // Two threads write 1000 items of 4 letters each, 8000 letters in all. A write that broke into
    // another item would show below as a mixed group of 4.
    testing_support::failures_on_threads(2, 1000, [&log](int thread) {
        log << (thread == 0 ? "aaaa" : "bbbb");
        return true;
    });

    EXPECT_FALSE(log.unguarded);
    ASSERT_EQ(log.written.size(), 8000u);
    for (std::size_t at = 0; at < log.written.size(); at += 4) {
        const std::string item = log.written.substr(at, 4);
        ASSERT_TRUE(item == "aaaa" || item == "bbbb") << "at " << at << ": " << item;
    }
}

TEST(FormatToBuffer, AnswersTheFullLengthAndCutsToTheBuffer)
{
    // The full text 42-abc-0.5 has 10 characters. The 8 bytes hold 7 of them and the closing zero,
    // while the answer is still 10.
    char buffer[8];
    EXPECT_EQ(format_to_buffer(buffer, sizeof buffer, "%d-%s-%g", 42, "abc", 0.5), 10);
    EXPECT_STREQ(buffer, "42-abc-");
    EXPECT_EQ(format_to_buffer(buffer, sizeof buffer, "%g", 1.5), 3);
    EXPECT_STREQ(buffer, "1.5");
}

} // namespace
} // namespace norv
