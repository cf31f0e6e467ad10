/*
 * Checks that an atom stands for its text by a small index, that equal texts get equal indices and
 * that the empty text has index 0. The tests share one process, so indices depend on what has been
 * interned before; the test that expects exact numbers therefore runs in a fresh process and
 * reports through a string. The last tests put the shared table under load from several threads,
 * once with an atom held throughout and once with none alive between rounds, so that the table
 * itself comes and goes.
 */
#include "norv/core/atom.h"

#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "norv/core/fresh_process.h"
#include "norv/core/racing_threads.h"
#include "plain_text.h"

namespace norv {
namespace {

// Returns a line of text rather than using an EXPECT macro, because the caller runs in another
// process and hands back one string of failures. A match gives an empty string, so results can
// simply be joined with +=.
std::string expect_index(const char* what, const Atom& atom, std::int32_t expected)
{
    if (atom.get_index() == expected)
        return {};
    return std::string(what) + ": index " + std::to_string(atom.get_index()) + ", expected " +
           std::to_string(expected) + "\n";
}

TEST(Atom, EmptyTextIsIndexZeroInEveryForm)
{
    const char* empty = "";
    const Atom made_default;
    const Atom atoms[] = {Atom(""), Atom(String()), Atom(empty, empty), made_default};
    for (const Atom& atom : atoms) {
        EXPECT_EQ(atom.get_index(), 0);
        EXPECT_EQ(atom, made_default);
        EXPECT_TRUE(atom.get_name().empty());
    }
}

TEST(Atom, EqualExactlyWhenTheTextsAreEqual)
{
    const String name("atom_test.node");
    const char* range = "atom_test.node.tail";
    const Atom from_text("atom_test.node");
    const Atom from_string(name);
    // The first 14 characters of "atom_test.node.tail" are "atom_test.node". No terminator follows
    // them, so the range's end has to be respected.
    const Atom from_range(range, range + 14);
    const Atom other("atom_test.other");

    EXPECT_EQ(from_text, from_string);
    EXPECT_EQ(from_text, from_range);
    EXPECT_NE(from_text, other);
    EXPECT_EQ(text(from_range.get_name()), "atom_test.node");
    EXPECT_EQ(text(other.get_name()), "atom_test.other");
    // Ordered by first interning, not alphabetically.
    const Atom later("atom_test.a_later_text");
    // Holds only while both atoms are new to the table: the text sorts alphabetically before
    // "atom_test.other" but was interned after it.
    EXPECT_LT(other, later);
}

TEST(Atom, CopiesAndAssignmentCarryTheIndex)
{
    Atom atom("atom_test.copied");
    const Atom copy(atom);
    Atom assigned;
    assigned = atom;
    EXPECT_EQ(copy, atom);
    EXPECT_EQ(assigned, atom);

    atom.assign("atom_test.x", "atom_test.x" + 11);
    EXPECT_EQ(text(atom.get_name()), "atom_test.x");
    // The copy holds its own index, so giving the first atom a new text does not reach it.
    EXPECT_EQ(text(copy.get_name()), "atom_test.copied");
}

TEST(Atom, IndicesRestartInTheTableMadeAfterTheLastAtomDies)
{
    // Atoms left alive by other tests would shift the numbers, so the exact indices need a process
    // of their own.
    testing_support::expect_in_fresh_process([] {
        std::string failures;
        {
            const Atom empty;
            const Atom first("first");
            const Atom second("second");
            const Atom first_again("first");
            failures += expect_index("empty text", empty, 0);
            failures += expect_index("first new text", first, 1);
            failures += expect_index("second new text", second, 2);
            failures += expect_index("known text", first_again, 1);
            // "first" was known and used up no index, so the third new text gets 3 and not 4.
            failures += expect_index("third new text", Atom("third"), 3);
        }
        // No atom lives now: the table is gone and the next atom makes a new one.
        const Atom fresh("third");
        // "third" had index 3 in the old table. Getting 1 here shows that the numbering began
        // again.
        failures += expect_index("first text of the new table", fresh, 1);
        failures += expect_index("empty text in the new table", Atom(""), 0);
        if (text(fresh.get_name()) != "third")
            failures += "the new table has the wrong text at index 1\n";
        return failures;
    });
}

TEST(Atom, NameStaysValidWhileAnotherThreadInterns)
{
    const Atom held("atom_test.held");
    const String& name = held.get_name();
    // Both the String's address and its characters' address are remembered, since growth could
    // move either one.
    const char* const characters = name.data();

    // Keeping the atoms keeps their texts in the table. Until the join, only the interning thread
    // may touch this vector.
    std::vector<Atom> made;
    std::thread interning([&made] {
        for (int i = 0; i < 20000; ++i)
            made.emplace_back(("atom_test.interned." + std::to_string(i)).c_str());
    });
    // Reading names while the table grows takes the same lock as interning.
    for (int i = 0; i < 2000; ++i)
        ASSERT_EQ(text(held.get_name()), "atom_test.held");
    interning.join();

    EXPECT_EQ(&name, &held.get_name());
    EXPECT_EQ(name.data(), characters);
    EXPECT_EQ(text(name), "atom_test.held");
    ASSERT_EQ(made.size(), 20000u);
    EXPECT_EQ(text(made[12345].get_name()), "atom_test.interned.12345");
}

// No atom lives outside the threads, so the table is made and deleted over
// and over while the threads race.
TEST(Atom, TableComesAndGoesSafelyAcrossThreads)
{
    // Each thread uses a text of its own, so a wrong name would mean that threads got each other's
    // entries. Index 0 belongs to the empty text and must not be given to these.
    const int failures = testing_support::failures_on_threads(4, 2000, [](int thread) {
        const std::string mine = "atom_test.thread." + std::to_string(thread);
        const Atom atom(mine.c_str());
        const Atom copy(atom);
        return text(copy.get_name()) == mine && atom.get_index() != 0;
    });
    EXPECT_EQ(failures, 0);
}

TEST(Atom, WideAssignmentConvertsToUtf8OrLeavesTheAtomUnchanged)
{
    const struct {
        std::u16string wide;
        bool converts;
        const char* narrow;
    } cases[] = {
        {u"Level", true, "Level"},
        {u"Gr\u00f6\u00dfe \u6c34", true, "Gr\xc3\xb6\xc3\x9f" "e \xe6\xb0\xb4"},
        {u"", true, ""},
        {std::u16string(u"a") + char16_t(0xd800) + u"b", false, nullptr},
        {std::u16string(1, char16_t(0xdc00)), false, nullptr},
    };
    for (const auto& c : cases) {
        // The rows that fail to convert have no narrow text, and a null pointer must not reach
        // SCOPED_TRACE.
        SCOPED_TRACE(c.narrow ? c.narrow : "invalid UTF-16");
        Atom atom("atom_test.before");
        EXPECT_EQ(atom.assign(c.wide.data(), c.wide.data() + c.wide.size()), c.converts);
        // After a failed conversion the atom must still equal its earlier text, not the empty one.
        EXPECT_EQ(atom, c.converts ? Atom(c.narrow) : Atom("atom_test.before"));
    }
}

} // namespace
} // namespace norv
