/*
 * Checks an array that owns its elements, for float and for int: zero filling, copying,
 * self-assignment and moving. The fixture's helpers build the sequence 1, 2, 3 and so on and
 * compare an array with it. Tests reach them through this-> because the fixture is a dependent
 * base class in a typed suite.
 */
#include <gtest/gtest.h>

#include "norv/core/simple_array.h"

namespace norv {
namespace {

template <class T>
class SimpleArrayTest : public testing::Test {
protected:
    static SimpleArray<T> counting(std::size_t count)
    {
        SimpleArray<T> a(count);
        for (std::size_t i = 0; i < count; ++i)
            a[i] = static_cast<T>(i + 1);
        return a;
    }

    // The fatal count check returns from this helper before a shorter array is indexed past its
    // end; the calling test still goes on.
    static void expect_counting(const SimpleArray<T>& a, std::size_t count)
    {
        ASSERT_EQ(a.count(), count);
        for (std::size_t i = 0; i < count; ++i)
            EXPECT_EQ(a[i], static_cast<T>(i + 1));
    }
};

using ElementTypes = testing::Types<float, int>;
TYPED_TEST_SUITE(SimpleArrayTest, ElementTypes);

TYPED_TEST(SimpleArrayTest, StartsEmptyOrZeroed)
{
    const SimpleArray<TypeParam> empty;
    EXPECT_EQ(empty.count(), 0u);
    EXPECT_EQ(empty.data(), nullptr);

    const SimpleArray<TypeParam> zeros(3);
    ASSERT_EQ(zeros.count(), 3u);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(zeros[i], TypeParam{});
}

TYPED_TEST(SimpleArrayTest, CopiesOwnTheirElements)
{
    SimpleArray<TypeParam> original = this->counting(4);
    SimpleArray<TypeParam> copy(original);
    SimpleArray<TypeParam> assigned(2);
    assigned = original;
    EXPECT_NE(copy.data(), original.data());
    EXPECT_NE(assigned.data(), original.data());

    // Each array is written at a different index, so shared storage would show in the others:
    // copy[1] must still be 2 after original[1] becomes 70.
    copy[0] = 50;
    assigned[3] = 60;
    original[1] = 70;
    EXPECT_EQ(copy[0], TypeParam{50});
    EXPECT_EQ(copy[1], TypeParam{2});
    EXPECT_EQ(assigned[1], TypeParam{2});
    EXPECT_EQ(assigned[3], TypeParam{60});
    EXPECT_EQ(original[0], TypeParam{1});
    EXPECT_EQ(original[3], TypeParam{4});
}

TYPED_TEST(SimpleArrayTest, SelfAssignmentKeepsTheElements)
{
    SimpleArray<TypeParam> a = this->counting(3);
    const SimpleArray<TypeParam>& same = a;
    // An assignment that freed its old storage before copying would lose 1, 2, 3 here.
    a = same;
    this->expect_counting(a, 3);
}

TYPED_TEST(SimpleArrayTest, MovingHandsOverTheElements)
{
    SimpleArray<TypeParam> source = this->counting(5);
    // The same address after both moves shows that the storage changed hands and no elements were
    // copied.
    const TypeParam* elements = source.data();
    SimpleArray<TypeParam> target(std::move(source));
    EXPECT_EQ(target.data(), elements);
    this->expect_counting(target, 5);
    EXPECT_EQ(source.count(), 0u);
    EXPECT_EQ(source.data(), nullptr);

    SimpleArray<TypeParam> assigned(1);
    assigned = std::move(target);
    EXPECT_EQ(assigned.data(), elements);
    this->expect_counting(assigned, 5);
}

} // namespace
} // namespace norv
