/*
 * Checks how a registry path is split into root and subkey, and how values are read from the
 * processor key, whose answers come from a cpuinfo-style text file. The splitting cases need no
 * setup, while the reading cases share a fixture that writes such a file into a temporary folder
 * and points the platform layer at it. Reads answer with a bool and fill an output argument, so
 * the reading tests check both.
 */
#include "norv/core/registry.h"

#include <string>

#include <gtest/gtest.h>

#include "norv/core/temp_folder.h"
#include "plain_text.h"

namespace norv::registry {
namespace {

using testing_support::TempFolder;

TEST(Registry, SplitTakesTheFirstMatchingRootAndOneSeparator)
{
    // Where no root matches, the subkey must be empty too. HKEY_USERSX gives an empty subkey
    // because its X is taken as the separator.
    const struct {
        const char* path;
        std::optional<Root> root;
        const char* subkey;
    } cases[] = {
        {"HKEY_CURRENT_USER\\Software", Root::current_user, "Software"},
        {"HKEY_CLASSES_ROOT\\.txt", Root::classes_root, ".txt"},
        {"HKEY_CURRENT_CONFIG\\System\\x", Root::current_config, "System\\x"},
        {"HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION", Root::local_machine, "HARDWARE\\DESCRIPTION"},
        {"HKEY_USERS\\.DEFAULT", Root::users, ".DEFAULT"},
        {"HKEY_LOCAL_MACHINE", Root::local_machine, ""},
        // Any one character after the name counts as the separator.
        {"HKEY_USERS/a\\b", Root::users, "a\\b"},
        {"HKEY_USERSX", Root::users, ""},
        // Names match byte for byte.
        {"hkey_users\\a", std::nullopt, ""},
        {"HKEY_FOO\\x", std::nullopt, ""},
        {"", std::nullopt, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path);
        const SplitPath split = split_path(c.path);
        EXPECT_EQ(split.root, c.root);
        EXPECT_EQ(text(split.subkey), c.subkey);
    }
}

constexpr char processor0[] = "HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";

class RegistryReadTest : public ::testing::Test {
protected:
    RegistryReadTest()
    {
        // Two processors, split by a blank line. The speed 2999.7 must read back as 3000, so it is
        // rounded and not cut. The second processor has an empty model name, which must count as a
        // failed read.
        folder_.write("cpuinfo", "processor\t: 0\n"
                                 "model name\t: Test CPU 9000\n"
                                 "cpu MHz\t\t: 2999.7\n"
                                 "\n"
                                 "processor\t: 1\n"
                                 "model name\t:\n"
                                 "cpu MHz\t\t: 1000\n");
        platform::set_cpuinfo_path(folder_ / "cpuinfo");
    }
    // The path is held outside the fixture, so it is replaced here, before folder_ and its file
    // go: a destructor's body runs ahead of the members' destructors.
    ~RegistryReadTest() override { platform::set_cpuinfo_path(""); }

    TempFolder folder_;
};

TEST_F(RegistryReadTest, ReadsTheProcessorsNameAndSpeed)
{
    String name;
    std::uint32_t megahertz = 0;
    EXPECT_TRUE(read_string(processor0, "ProcessorNameString", name));
    EXPECT_TRUE(read_dword(processor0, "~MHz", megahertz));
    EXPECT_EQ(text(name), "Test CPU 9000");
    EXPECT_EQ(megahertz, 3000u);
}

TEST_F(RegistryReadTest, FailuresLeaveTheValueAsItWas)
{
    constexpr char processor1[] = "HKEY_LOCAL_MACHINE\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\1";
    enum Reader { as_text, as_number };
    // The rows spoil a good read in different ways: an unknown root, a known root without this
    // key, a value name that is not answered, a value read as the wrong type, and processor 1's
    // empty name.
    const struct {
        const char* path;
        const char* value_name;
        Reader reader;
    } cases[] = {
        {"HKEY_FOO\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "ProcessorNameString", as_text},
        {"HKEY_FOO\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "~MHz", as_number},
        {"HKEY_CURRENT_USER\\HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0", "~MHz", as_number},
        {processor0, "Identifier", as_text},
        {processor0, "~MHz", as_text},
        {processor0, "ProcessorNameString", as_number},
        {processor1, "ProcessorNameString", as_text},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.path) + " " + c.value_name);
        if (c.reader == as_text) {
            // The starting values, "kept" here and 77 below, match nothing in the file, so a
            // reader that wrote its output before failing would show.
            String name("kept");
            EXPECT_FALSE(read_string(c.path, c.value_name, name));
            EXPECT_EQ(text(name), "kept");
        } else {
            std::uint32_t number = 77;
            EXPECT_FALSE(read_dword(c.path, c.value_name, number));
            EXPECT_EQ(number, 77u);
        }
    }
}

} // namespace
} // namespace norv::registry
