/*
 * Checks registry queries that are answered from a cpuinfo text file instead of a real registry.
 * The fixture writes a small table into a temporary folder and points the reader at it, and the
 * tests then ask for a root, subkey and value name. A query gives a string or a number when the
 * processor's entry has the field, and nullopt otherwise. The last test leaves the fixture out and
 * asks about the machine it runs on.
 */
#include "platform/registry.h"

#include <string>

#include <gtest/gtest.h>

#include "norv/core/temp_folder.h"

namespace norv::platform {
namespace {

using testing_support::TempFolder;

// Two x86 entries and one, as on other machines, with neither field.
constexpr char cpuinfo[] = "processor\t: 0\n"
                           "vendor_id\t: GenuineTest\n"
                           "model name\t: Test CPU 9000 @ 2.40GHz\n"
                           "cpu MHz\t\t: 2399.5\n"
                           "flags\t\t: fpu: vme\n"
                           "\n"
                           "processor\t: 1\n"
                           "model name\t:   Second  Core \n"
                           "cpu MHz\t\t: 800.499\n"
                           "\n"
                           "processor\t: 2\n"
                           "BogoMIPS\t: 48.00\n";

constexpr char processor0[] = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
constexpr char processor1[] = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\1";
constexpr char processor2[] = "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\2";

class RegistryTest : public ::testing::Test {
protected:
    RegistryTest()
    {
        folder_.write("cpuinfo", cpuinfo);
        set_cpuinfo_path(folder_ / "cpuinfo");
    }
    // The path is set outside the fixture and would outlive it. The body runs before folder_ is
    // destroyed, so by then the reader no longer points into the folder.
    ~RegistryTest() override { set_cpuinfo_path(""); }

    TempFolder folder_;
};

// Speeds round to the nearest whole number: 2399.5 gives 2400, where cutting off would give 2399,
// and 800.499 gives 800. Names lose the spaces around them but keep those inside, so "Second
// Core" still has two.
TEST_F(RegistryTest, AnswersTheProcessorsNameAndRoundedSpeed)
{
    const struct {
        const char* subkey;
        const char* value_name;
        // The expected values are spelled as std::string and std::uint32_t so that the kind of
        // value is compared as well as its content.
        RegistryValue expected;
    } cases[] = {
        {processor0, "ProcessorNameString", std::string("Test CPU 9000 @ 2.40GHz")},
        {processor0, "~MHz", std::uint32_t{2400}},
        {processor1, "ProcessorNameString", std::string("Second  Core")},
        {processor1, "~MHz", std::uint32_t{800}},
        // Registry names ignore case.
        {"hardware\\description\\system\\centralprocessor\\1", "processornamestring", std::string("Second  Core")},
        {processor1, "~mhz", std::uint32_t{800}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.subkey) + " " + c.value_name);
        EXPECT_EQ(query_registry(RegistryRoot::local_machine, c.subkey, c.value_name), c.expected);
    }
}

// Processor 2 has an entry but neither field, and processor 3 has no entry. The index must match
// as text: "00" and "+0" would both read as 0 if they were merely parsed as numbers. A trailing
// backslash or a subkey without an index matches nothing either.
TEST_F(RegistryTest, EverythingElseDoesNotExist)
{
    const struct {
        RegistryRoot root;
        const char* subkey;
        const char* value_name;
    } cases[] = {
        {RegistryRoot::current_user, processor0, "ProcessorNameString"},
        {RegistryRoot::local_machine, processor0, "VendorIdentifier"},
        {RegistryRoot::local_machine, processor0, ""},
        {RegistryRoot::local_machine, processor2, "ProcessorNameString"},
        {RegistryRoot::local_machine, processor2, "~MHz"},
        {RegistryRoot::local_machine, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\3", "~MHz"},
        {RegistryRoot::local_machine, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\00", "~MHz"},
        {RegistryRoot::local_machine, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\+0", "~MHz"},
        {RegistryRoot::local_machine, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0\\", "~MHz"},
        {RegistryRoot::local_machine, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\", "~MHz"},
        {RegistryRoot::local_machine, "HARDWARE\\DESCRIPTION\\System\\CentralProcessor", "~MHz"},
        {RegistryRoot::local_machine, "SOFTWARE\\Quobble", "~MHz"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.subkey) + " " + c.value_name);
        EXPECT_EQ(query_registry(c.root, c.subkey, c.value_name), std::nullopt);
    }
}

TEST_F(RegistryTest, SpeedThatIsNotANumberDoesNotExist)
{
    // The whole text has to be a number that fits: "2400 MHz" starts with one but goes on, and
    // 1e12 is far above the 4294967295 a std::uint32_t can hold.
    for (const char* speed : {"fast", "-1", "2400 MHz", "1e12", ""}) {
        SCOPED_TRACE(speed);
        // The constructor set the path while the good table was in place, so a reader that had
        // kept that table would answer 2400 here.
        folder_.write("cpuinfo", std::string("processor : 0\ncpu MHz : ") + speed + "\n");
        EXPECT_EQ(query_registry(RegistryRoot::local_machine, processor0, "~MHz"), std::nullopt);
    }
}

TEST(Registry, MachinesOwnTableNamesProcessorZero)
{
    const auto name = query_registry(RegistryRoot::local_machine, processor0, "ProcessorNameString");
    // Some machines list no model name, which is no failure of the query, so the test is skipped
    // there.
    if (!name)
        GTEST_SKIP() << "this machine's /proc/cpuinfo has no model name";
    EXPECT_FALSE(std::get<std::string>(*name).empty());
}

} // namespace
} // namespace norv::platform
