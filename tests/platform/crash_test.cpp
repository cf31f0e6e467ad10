/*
 * Crashes forked children on purpose and checks, from the parent, how they ended and which dump
 * files they left. A child installs the handler with paths in the fixture's temporary folder, then
 * faults or raises a signal; the handler writes the minidump, adds the full dump if the question
 * is answered yes, and ends the child with a status the parent compares. The parent then reads the
 * files from the folder, which it made before the fork. The tests at the end install or query
 * without crashing, in the test process itself.
 */
#include "platform/crash.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "norv/core/scoped_variable.h"
#include "norv/core/temp_folder.h"

namespace norv::platform {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using testing_support::ScopedVariable;
using testing_support::TempFolder;

// Differs from the 1 that a failed install exits with, so a child that did not get its handler
// cannot pass as a crash.
constexpr int crash_status = 255;

// Each crash runs in a forked child ("fast" death tests), so the child's
// handlers and environment die with it.
class CrashDeathTest : public ::testing::Test {
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "fast"); }

    // Runs in the child. An assertion failing there would not reach the parent's result, so a
    // refused install ends the child with 1 and the exit status check fails.
    void install(CrashQuestion question) const
    {
        if (!install_crash_handler(folder_ / "minidump.dmp", folder_ / "fulldump.dmp", question))
            std::_Exit(1);
    }

    std::string minidump() const { return folder_.read("minidump.dmp"); }
    std::string fulldump() const { return folder_.read("fulldump.dmp"); }

    TempFolder folder_;
};

// The null check is off so that a sanitized build still makes the real faulting write, and the
// pointer itself is volatile so that the compiler cannot see it is null and drop or replace the
// store.
[[gnu::no_sanitize("null")]] void write_through_null()
{
    volatile int* volatile pointer = nullptr;
    *pointer = 1;
}

// Runs into the stack's guard page; the array keeps each frame large and the
// volatile use stops tail calls.
int recurse_without_end(int depth)
{
    static volatile bool go_on = true;
    volatile char frame[1024];
    frame[0] = static_cast<char>(depth);
    return go_on ? recurse_without_end(depth + 1) + frame[0] : 0;
}

// The bytes of the full dump's memory chunks, one after the other. Fails the
// test where the section leaves its format: "region" and "skipped" lines, and
// "chunk <address> <length>" lines each followed by that many bytes and a
// line end.
std::string chunk_bytes(const std::string& dump)
{
    const std::string heading = "\nmemory:\n";
    std::size_t at = dump.find(heading);
    if (at == std::string::npos) {
        ADD_FAILURE() << "no memory section";
        return {};
    }
    std::string bytes;
    for (at += heading.size(); at < dump.size();) {
        const std::size_t end = dump.find('\n', at);
        const std::string line = dump.substr(at, end - at);
        // A line without an end leaves end at npos; line then holds the rest of the dump, and at
        // must not be moved, since npos + 1 is 0.
        if (end == std::string::npos) {
            ADD_FAILURE() << "unfinished line: " << line;
            break;
        }
        at = end + 1;
        if (line.starts_with("region ") || line == "skipped")
            continue;
        unsigned long long address = 0;
        std::size_t length = 0;
        // The length test comes first and keeps the index in bounds: with 10 bytes left from at, a
        // length of 9 puts the line end at the last byte, while 10 would look past it.
        if (std::sscanf(line.c_str(), "chunk 0x%llx %zu", &address, &length) != 2 || length >= dump.size() - at ||
            dump[at + length] != '\n') {
            ADD_FAILURE() << "bad line: " << line;
            break;
        }
        // Taken by length, not up to a line end, because memory may itself hold line ends. Joining
        // the chunks also lets a search find text that two of them split.
        bytes += dump.substr(at, length);
        at += length + 1;
    }
    return bytes;
}

TEST_F(CrashDeathTest, SegmentationFaultWritesTheMinidumpAndEndsWith255)
{
    EXPECT_EXIT(
        {
            install(CrashQuestion::no);
            write_through_null();
        },
        ::testing::ExitedWithCode(crash_status), "Fatal Error\nWhoops! There's been an error");

    const std::string dump = minidump();
    EXPECT_THAT(dump, ::testing::StartsWith("norv minidump 1\nsignal: 11 SIGSEGV\n"));
    EXPECT_THAT(dump, HasSubstr("\naddress: 0x0000000000000000\n"));
    EXPECT_THAT(dump, HasSubstr("\nregisters:\n"));
    EXPECT_THAT(dump, ::testing::ContainsRegex("\n(rip|pc) 0x[0-9a-f]{16}\n"));
    // The backtrace holds frames of this test binary.
    const std::size_t backtrace = dump.find("\nbacktrace:\n");
    const std::size_t maps = dump.find("\nmaps:\n");
    ASSERT_NE(backtrace, std::string::npos);
    ASSERT_NE(maps, std::string::npos);
    // Cut off before the maps, where the binary's path could appear too and satisfy a search of
    // the whole dump.
    EXPECT_THAT(dump.substr(backtrace, maps - backtrace),
                ::testing::ContainsRegex("\n[^\n]*norv_platform_tests\\([^\n]*\\[0x[0-9a-f]+\\]\n"));
    EXPECT_THAT(dump, ::testing::ContainsRegex("\nstatus:\nName:\t[^\n]+\n"));
    EXPECT_FALSE(folder_.exists("fulldump.dmp"));
}

TEST_F(CrashDeathTest, EveryHandledSignalIsCaught)
{
    const struct {
        int signal;
        const char* line;
    } cases[] = {
        {SIGBUS, "signal: 7 SIGBUS\n"},
        {SIGILL, "signal: 4 SIGILL\n"},
        {SIGFPE, "signal: 8 SIGFPE\n"},
        {SIGABRT, "signal: 6 SIGABRT\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EXIT(
            {
                install(CrashQuestion::no);
                std::raise(c.signal);
            },
            ::testing::ExitedWithCode(crash_status), "");
        // The cases share one file; a dump left by the case before names another signal and would
        // fail here.
        EXPECT_THAT(minidump(), HasSubstr(c.line));
    }
}

TEST_F(CrashDeathTest, StackOverflowIsCaughtOnTheAlternateStack)
{
    EXPECT_EXIT(
        {
            install(CrashQuestion::no);
            recurse_without_end(0);
        },
        ::testing::ExitedWithCode(crash_status), "");
    EXPECT_THAT(minidump(), HasSubstr("signal: 11 SIGSEGV\n"));
}

TEST_F(CrashDeathTest, YesAddsTheFullDumpWithTheHeapsContent)
{
    EXPECT_EXIT(
        {
            install(CrashQuestion::yes);
            // Made at run time, so only the heap holds it, not the program file.
            auto* marker = new std::string(std::string("heap") + "-marker-" + std::to_string(4242));
            write_through_null();
            delete marker;
        },
        ::testing::ExitedWithCode(crash_status), "");

    const std::string full = fulldump();
    EXPECT_THAT(full, ::testing::StartsWith("norv fulldump 1\nsignal: 11 SIGSEGV\n"));
    EXPECT_THAT(full, ::testing::ContainsRegex("\nmemory:\nregion [0-9a-f]+-[0-9a-f]+ rw"));
    EXPECT_THAT(chunk_bytes(full), HasSubstr("heap-marker-4242"));
    EXPECT_THAT(minidump(), Not(HasSubstr("heap-marker-4242")));
}

// The question runs in a new run of this program, whose box answers as the
// environment says.
TEST_F(CrashDeathTest, AskedQuestionDecidesTheFullDump)
{
    for (const char* answer : {"yes", "no"}) {
        SCOPED_TRACE(answer);
        // The yes case leaves a full dump behind, which would make the no case fail.
        std::filesystem::remove(folder_ / "minidump.dmp");
        std::filesystem::remove(folder_ / "fulldump.dmp");
        EXPECT_EXIT(
            {
                setenv("NORV_MESSAGEBOX", answer, 1);
                install(CrashQuestion::ask);
                write_through_null();
            },
            ::testing::ExitedWithCode(crash_status), "Fatal Error\nWhoops!");
        EXPECT_THAT(minidump(), HasSubstr("signal: 11 SIGSEGV\n"));
        EXPECT_EQ(folder_.exists("fulldump.dmp"), std::string(answer) == "yes");
    }
}

TEST_F(CrashDeathTest, MissingFolderLosesTheDumpButStillEndsTheProcess)
{
    // The install has to succeed although the folder does not exist, or the child exits with 1;
    // the loss shows when the crash comes.
    EXPECT_EXIT(
        {
            if (!install_crash_handler(folder_ / "missing/minidump.dmp", folder_ / "missing/fulldump.dmp",
                                       CrashQuestion::yes))
                std::_Exit(1);
            write_through_null();
        },
        ::testing::ExitedWithCode(crash_status), "");
    EXPECT_FALSE(folder_.exists("missing"));
}

void earlier_handler(int) {}

TEST(Crash, UninstallPutsBackTheEarlierHandlersAfterAnyNumberOfInstalls)
{
    const TempFolder folder;
    const int signals[] = {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT};
    std::vector<void (*)(int)> kept;
    for (const int signal : signals)
        kept.push_back(std::signal(signal, earlier_handler));

    ASSERT_TRUE(install_crash_handler(folder / "a.dmp", folder / "b.dmp", CrashQuestion::no));
    // A second install finds the crash handler already in place; had it saved that as the earlier
    // one, the uninstall would not bring earlier_handler back.
    ASSERT_TRUE(install_crash_handler(folder / "c.dmp", folder / "d.dmp", CrashQuestion::no));
    uninstall_crash_handler();
    for (std::size_t i = 0; i < std::size(signals); ++i) {
        SCOPED_TRACE(signals[i]);
        // std::signal returns the handler it replaces, so one call checks what the uninstall left
        // and restores what the process had before the test.
        EXPECT_EQ(std::signal(signals[i], kept[i]), &earlier_handler);
    }
}

TEST(Crash, NameTooLongForTheHandlerInstallsNothing)
{
    // 5005 characters, more than the 4096 of Linux's PATH_MAX; each of the two names is tried with
    // a short partner.
    const std::string long_name = "/tmp/" + std::string(5000, 'x');
    EXPECT_FALSE(install_crash_handler(long_name, "/tmp/fulldump.dmp", CrashQuestion::no));
    EXPECT_FALSE(install_crash_handler("/tmp/minidump.dmp", long_name, CrashQuestion::no));
}

TEST(Crash, QuestionIsAskedUnlessTheEnvironmentAnswers)
{
    // Of the values tried, all but yes mean no, the empty one included; the null entry stands for
    // an unset variable and leads to asking.
    const struct {
        const char* override_answer;
        CrashQuestion question;
    } cases[] = {
        {"yes", CrashQuestion::yes}, {"no", CrashQuestion::no}, {"ok", CrashQuestion::no},
        {"", CrashQuestion::no},     {nullptr, CrashQuestion::ask},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.override_answer ? c.override_answer : "unset");
        const ScopedVariable override_answer("NORV_MESSAGEBOX", c.override_answer);
        EXPECT_EQ(crash_question_from_environment(), c.question);
    }
}

} // namespace
} // namespace norv::platform
