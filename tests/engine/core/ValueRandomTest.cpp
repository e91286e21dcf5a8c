/*
 * Checks the loosely typed Value and the seeded random source. Value conversions do not fail: what
 * cannot be converted gives zero, false or something empty, and numbers that are too large stop at
 * the end of the range. Random sequences depend on the seed alone, so a run can be repeated
 * exactly.
 */
#include "core/Random.h"
#include "core/Value.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

namespace stage {
namespace {

TEST(ValueTest, LenientConversions)
{
    struct Case { Value value; int asInt; double asDouble; bool asBool; std::string asString; };
    // Fractions are cut off, so 2.5 gives 2, and text is read as a number first, so "3.75" gives
    // 3. Text that is no number counts as 0 and false. A container converts like null, even when
    // it has elements.
    const Case cases[] = {
        {Value(), 0, 0.0, false, ""},
        {Value(true), 1, 1.0, true, "true"},
        {Value(42), 42, 42.0, true, "42"},
        {Value(2.5), 2, 2.5, true, "2.5"},
        {Value("3.75"), 3, 3.75, true, "3.75"},
        {Value("text"), 0, 0.0, false, "text"},
        {Value(ValueVector{Value(1)}), 0, 0.0, false, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.asString);
        EXPECT_EQ(c.value.asInt(), c.asInt);
        EXPECT_DOUBLE_EQ(c.value.asDouble(), c.asDouble);
        EXPECT_EQ(c.value.asBool(), c.asBool);
        EXPECT_EQ(c.value.asString(), c.asString);
    }
}

TEST(ValueTest, NumbersOutsideTheIntegerRangeSaturate)
{
    // Casting a double that does not fit to an integer is undefined in C++, so the value has to be
    // clamped before the cast.
    EXPECT_EQ(Value(1e300).asInt64(), INT64_MAX);
    EXPECT_EQ(Value(-1e300).asInt64(), INT64_MIN);
    // 1e12 fits in 64 bits but not in 32, so the narrow conversion needs a limit of its own.
    EXPECT_EQ(Value(1e12).asInt(), INT32_MAX);
    EXPECT_EQ(Value("-5e9").asInt(), INT32_MIN);
    // NaN is not nearer to either end, so it gives 0.
    EXPECT_EQ(Value(std::nan("")).asInt(), 0);
    EXPECT_EQ(Value("inf").asInt64(), INT64_MAX);
}

TEST(ValueTest, MapLookupAndContainers)
{
    Value doc(ValueMap{{"name", Value("cake")}, {"tiers", Value(ValueVector{Value(1), Value(2)})}});
    EXPECT_EQ(doc["name"].asString(), "cake");
    EXPECT_EQ(doc["tiers"].asValueVector().size(), 2u);
    EXPECT_TRUE(doc["missing"].isNull());
    EXPECT_TRUE(doc["name"]["nested"].isNull());  // lookup in a non-map is harmless
    EXPECT_TRUE(doc["name"].asValueMap().empty());
    EXPECT_TRUE(doc.has("tiers"));
}

TEST(RandomTest, SameSeedSameSequenceOtherSeedOtherSequence)
{
    Random a(7), b(7), c(8);
    std::vector<uint32_t> sa, sb, sc;
    for (int i = 0; i < 16; ++i) {
        sa.push_back(a.nextU32());
        sb.push_back(b.nextU32());
        sc.push_back(c.nextU32());
    }
    // Equal seeds must agree on all 16 draws. For the other seed one different draw is enough.
    EXPECT_EQ(sa, sb);
    EXPECT_NE(sa, sc);
}

TEST(RandomTest, RangesStayInBounds)
{
    // The fixed seed makes the 2000 draws the same in each run. The integer range includes both
    // ends, so all five values from -2 to 2 must turn up, while the float range leaves out its
    // upper end.
    Random r(1);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) {
        int v = r.range(-2, 2);
        ASSERT_GE(v, -2);
        ASSERT_LE(v, 2);
        seen.insert(v);
        float f = r.uniform(0.5f, 1.5f);
        ASSERT_GE(f, 0.5f);
        ASSERT_LT(f, 1.5f);
    }
    EXPECT_EQ(seen.size(), 5u);
}

TEST(RandomTest, GlobalRandGoesThroughTheSeededSource)
{
    srand(99);
    int first = rand();
    // Seeding again with the same number must bring back the same first draw.
    srand(99);
    EXPECT_EQ(rand(), first);
    EXPECT_GE(first, 0);
    EXPECT_LE(first, kRandMax);
}

}  // namespace
}  // namespace stage
