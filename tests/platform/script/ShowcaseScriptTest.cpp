// A script against the real showcase application, launched as the executable launches it: its
// star follows a dragged finger, grows under a pinch, and the back key ends the application.

#include "ScriptTestSupport.h"

#include "showcase/ShowcaseApp.h"

#include <sstream>

namespace festoria::script::testing {
namespace {

class ShowcaseScript : public ScriptTest {};

TEST_F(ShowcaseScript, DrivesTheShowcaseThroughItsLaunch)
{
    showcase::ShowcaseApp application;
    EngineHost host = EngineHost::launching(application);
    const ScriptResult result = run("expect scene ShowcaseScene\n"
                                    "expect visible star\n"
                                    "drag star to 100,150 in 0.2\n"
                                    "expect position star 100,150\n"
                                    "set multitouch on\n"
                                    "pinch star by 2 in 0.3\n"
                                    "expect scale star 2 tolerance 0.02\n"
                                    "shot showcase\n"
                                    "key back\n"
                                    "expect ended\n",
                                    host);
    EXPECT_EQ(result.output, "5 passed, 0 failed\n");
    EXPECT_EQ(result.exitCode, kScriptPassed);
    EXPECT_TRUE(std::filesystem::exists(shotsFolder() / "showcase.png"));
}

}  // namespace
}  // namespace festoria::script::testing
