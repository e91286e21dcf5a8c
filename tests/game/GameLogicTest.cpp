// Step progression over the persistent store, including restarts that read the same store file.

#include "GameLogic.h"

#include "support/TestFiles.h"

#include "io/UserDefault.h"

#include <gtest/gtest.h>

using stage::UserDefault;

namespace {

// Checks that finishing the pending step unlocks it and makes the next one pending, and that this
// progress outlives a restart. The fixture points the process-wide store at a file in its own
// temporary folder; finish() plays through a step, and restart() drops the in-memory state but
// keeps the file. The tests then compare what the logic reports with lists drawn from the three
// step names. The names have to be handed over before a step is finished, since their order
// decides what comes next.
const std::vector<std::string> kSteps{"A", "B", "C"};

class GameLogicTest : public testing::Test {
protected:
    GameLogicTest() { UserDefault::getInstance().setStorePath(storePath()); }
    // This body runs before the folder member is destroyed, so the shared store no longer points
    // at store.json by then.
    ~GameLogicTest() override { UserDefault::getInstance().setStorePath(folder.path() + "elsewhere.json"); }

    std::string storePath() const { return folder.path() + "store.json"; }

    // A new process: the store is read back from its file and the in-memory state is fresh.
    GameLogic& restart()
    {
        // The path leaves the store file and comes back, so what is read afterwards comes from
        // that file and not from entries kept in memory.
        UserDefault::getInstance().setStorePath(folder.path() + "elsewhere.json");
        UserDefault::getInstance().setStorePath(storePath());
        logic = GameLogic();
        logic.initStepNames(kSteps);
        return logic;
    }

    // What a step's "next" button does.
    void finish(const std::string& step)
    {
        // The current step has to be set first, because the comparison reads it. With B pending,
        // finishing A fails the comparison and unlocks nothing.
        logic.setCurrentStep(step);
        if (logic.getCurrentStep() == logic.getWillUnlockStep())
            logic.unlockStep();
        // Runs for a replayed step too, and must then leave the pending step as it was.
        logic.setWillUnlockStep();
    }

    std::vector<std::string> unlocked() const
    {
        std::vector<std::string> names;
        for (const std::string& step : kSteps)
            if (logic.isStepUnlock(step))
                names.push_back(step);
        return names;
    }

    TempFolder folder;
    GameLogic logic;
};

TEST_F(GameLogicTest, FirstVisitMakesTheFirstStepPendingAndStoresNothingElse)
{
    EXPECT_FALSE(logic.isUnlockAllstep());
    logic.initStepNames(kSteps);
    EXPECT_EQ(logic.getAllStepNames(), kSteps);
    EXPECT_EQ(logic.getWillUnlockStep(), "A");

    const auto entries = UserDefault::getInstance().getAllEntries();
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].key, "_willUnlockStep");
    EXPECT_EQ(entries[0].value, "A");
    EXPECT_FALSE(UserDefault::getInstance().isDirty());  // flushed
}

TEST_F(GameLogicTest, FinishingThePendingStepUnlocksItAndMakesTheNextPendingAcrossRestarts)
{
    struct Row {
        const char* moment;
        const char* finished;  // nullptr: just a restart
        std::vector<std::string> unlocked;
        std::string pending;
        bool all;
    } rows[] = {
        {"A finished", "A", {"A"}, "B", false},
        {"restart", nullptr, {"A"}, "B", false},
        {"B finished", "B", {"A", "B"}, "C", false},
        {"A replayed", "A", {"A", "B"}, "C", false},
        {"C finished", "C", {"A", "B", "C"}, "", true},
        {"restart after all", nullptr, {"A", "B", "C"}, "", true},
        {"A replayed at the end", "A", {"A", "B", "C"}, "", true},
    };
    logic.initStepNames(kSteps);
    // The rows share one logic object and one store, so each starts from the state the row before
    // it left.
    for (const Row& row : rows) {
        SCOPED_TRACE(row.moment);
        if (row.finished)
            finish(row.finished);
        else
            restart();
        EXPECT_EQ(unlocked(), row.unlocked);
        EXPECT_EQ(logic.getWillUnlockStep(), row.pending);
        EXPECT_EQ(logic.isUnlockAllstep(), row.all);
    }
}

TEST_F(GameLogicTest, FinishingAStepThatIsNotPendingUnlocksNothingAndKeepsThePendingStep)
{
    logic.initStepNames(kSteps);
    finish("A");
    finish("B");  // pending C
    finish("A");  // A is unlocked, its next (B) too
    EXPECT_EQ(logic.getWillUnlockStep(), "C");
    finish("Unknown");
    EXPECT_EQ(logic.getWillUnlockStep(), "C");
    EXPECT_EQ(unlocked(), (std::vector<std::string>{"A", "B"}));
}

TEST_F(GameLogicTest, TheFirstNonEmptyListIsKept)
{
    // An empty list does not count as the first one: kSteps is still accepted after it, while X
    // and Y come too late.
    logic.initStepNames({});
    EXPECT_TRUE(logic.getAllStepNames().empty());
    EXPECT_EQ(logic.getWillUnlockStep(), "");
    logic.initStepNames(kSteps);
    logic.initStepNames({"X", "Y"});
    EXPECT_EQ(logic.getAllStepNames(), kSteps);
    EXPECT_EQ(logic.getWillUnlockStep(), "A");
}

TEST_F(GameLogicTest, ARestartBeforeTheFirstStepIsFinishedKeepsItPending)
{
    logic.initStepNames(kSteps);
    logic.setCurrentStep("A");  // chosen, then left through the home button
    restart();
    // The current step is not restored after a restart, but the pending one is.
    EXPECT_EQ(logic.getCurrentStep(), "");
    EXPECT_EQ(logic.getWillUnlockStep(), "A");
    EXPECT_TRUE(unlocked().empty());
}

}  // namespace
