// The real launcher runs programs with their arguments as a list: no shell splits or expands them.

#include "services/ProgramLauncher.h"

#include <gtest/gtest.h>

namespace festoria::services {
namespace {

TEST(SpawnLauncher, PassesEachArgumentAsItIs)
{
    SpawnLauncher launcher;
    EXPECT_EQ(launcher.output({"printf", "[%s]", "a b", "$(id)", "*", "; echo no"}),
              std::optional<std::string>("[a b][$(id)][*][; echo no]"));
}

TEST(SpawnLauncher, TellsWhetherAProgramCouldRun)
{
    SpawnLauncher launcher;
    EXPECT_TRUE(launcher.start({"true"}));
    EXPECT_FALSE(launcher.start({"festoria-no-such-program"}));
    EXPECT_FALSE(launcher.start({}));
    EXPECT_EQ(launcher.output({"false"}), std::nullopt);
    EXPECT_EQ(launcher.output({"festoria-no-such-program"}), std::nullopt);
}

}  // namespace
}  // namespace festoria::services
