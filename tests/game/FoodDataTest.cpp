// The choices carried between step scenes: their defaults at launch and the rules of the list of
// party effects.

#include "FoodData.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Read while the program loads, before any test or scene can have made a choice.
const int cakeAtLaunch = FoodData::getCakerIndex();
const int flowerAtLaunch = FoodData::getFlowerIndex();
const std::vector<int> effectsAtLaunch = FoodData::particleIndexs;

// Puts the process-wide choices back, so the other tests in this executable see the defaults.
class FoodDataTest : public testing::Test {
protected:
    void TearDown() override
    {
        FoodData::setCakeIndex(0);
        FoodData::setFlowerIndex(0);
        FoodData::particleIndexs.clear();
    }
};

TEST_F(FoodDataTest, NothingIsChosenAtLaunch)
{
    EXPECT_EQ(cakeAtLaunch, 0);
    EXPECT_EQ(flowerAtLaunch, 0);
    EXPECT_TRUE(effectsAtLaunch.empty());
}

TEST_F(FoodDataTest, TheLastChoiceStaysUntilTheNextOne)
{
    FoodData::setCakeIndex(1);
    FoodData::setFlowerIndex(3);
    EXPECT_EQ(FoodData::getCakerIndex(), 1);
    EXPECT_EQ(FoodData::cakeIndex, 1);
    EXPECT_EQ(FoodData::getFlowerIndex(), 3);

    // A later visit to the cake chooser picks the figure cake; the bouquet is left alone.
    FoodData::setCakeIndex(0);
    EXPECT_EQ(FoodData::getCakerIndex(), 0);
    EXPECT_EQ(FoodData::getFlowerIndex(), 3);
}

TEST_F(FoodDataTest, EffectsAreListedOnceInTheOrderTheyWereSwitchedOn)
{
    struct Switch {
        bool on;
        int effect;
    };
    struct Case {
        const char* name;
        std::vector<Switch> switches;
        std::vector<int> listed;
    } cases[] = {
        {"on, on, first off", {{true, 2}, {true, 0}, {false, 2}}, {0}},
        {"on again while listed", {{true, 2}, {true, 0}, {false, 2}, {true, 0}}, {0}},
        {"off from the middle keeps the order", {{true, 4}, {true, 1}, {true, 3}, {false, 1}}, {4, 3}},
        {"off and on again goes to the end", {{true, 0}, {true, 1}, {false, 0}, {true, 0}}, {1, 0}},
        {"off when not listed", {{true, 3}, {false, 2}}, {3}},
        {"every effect", {{true, 0}, {true, 1}, {true, 2}, {true, 3}, {true, 4}}, {0, 1, 2, 3, 4}},
    };
    for (const Case& c : cases) {
        FoodData::particleIndexs.clear();
        for (const Switch& s : c.switches) {
            if (s.on)
                FoodData::addParticleIndex(s.effect);
            else
                FoodData::removeParticleIndex(s.effect);
        }
        EXPECT_EQ(FoodData::particleIndexs, c.listed) << c.name;
    }
}

}  // namespace
