// The services of a script run: album and permission answers in the next frame as the script
// says, saved pictures in the run's writable folder, no program ever started, and the game's
// advertising break over each scripted advertising answer, to the frame.

#include "AdLoadingLayerBase.h"
#include "ServicesTestSupport.h"
#include "Zq_adLoadingLayer.h"
#include "io/Image.h"
#include "scene/Director.h"
#include "scene/Scene.h"
#include "services/ScriptedAdCard.h"
#include "services/ScriptedServices.h"
#include "testkit/HeadlessStage.h"

#include <gtest/gtest.h>

#include <optional>
#include <vector>

namespace festoria::services {
namespace {

using testing::entriesOf;
using testing::TemporaryWritableFolder;
using Mode = script::AdsAnswer::Mode;

// Runs the scripted services inside a headless stage, where time moves only when a test calls
// step(), so each answer can be pinned to a frame. The fixture starts a scene, then installs the
// services as the platform's, which is how the game's own advertising break reaches them. A test
// sets an answer, makes a request and steps frames until the callback has been heard. Files go to
// a temporary writable folder that lasts as long as the fixture.
class ScriptedServicesTest : public ::testing::Test {
protected:
    ScriptedServicesTest()
    {
        _stage.run(_scene);
        _stage.step();
        PlatformServices::install(&services);
    }
    // Uninstalling happens in the destructor body, before the members go, so the platform never
    // points at destroyed services.
    ~ScriptedServicesTest() override { PlatformServices::install(nullptr); }

    // Declared first, so the writable path is set before the stage and services are built and
    // reset only after they are gone.
    TemporaryWritableFolder writable;
    stage::testkit::HeadlessStage _stage;
    stage::Scene* _scene = stage::Scene::create();
    ScriptedServices services{_stage.view()};
};

struct AlbumCase {
    const char* name;
    std::optional<script::AlbumAnswer> answer;  // none: what a run starts with
    bool saved;
};

class ScriptedAlbumTest : public ScriptedServicesTest, public ::testing::WithParamInterface<AlbumCase> {};

TEST_P(ScriptedAlbumTest, TheAnswerComesInTheNextFrameWithThePictureInTheRunsFolder)
{
    if (GetParam().answer)
        services.answer(*GetParam().answer);
    std::vector<bool> answers;
    // The pixel buffer is 4 * 3 pixels of 4 bytes, 48 in all.
    services.saveToAlbum(stage::Image(4, 3, std::vector<uint8_t>(4 * 3 * 4, 200)),
                         [&](bool saved) { answers.push_back(saved); }, "FestoriaPhoto");
    // The callback must not run inside the request itself, even though the answer is already
    // known.
    EXPECT_TRUE(answers.empty());
    _stage.step();
    EXPECT_EQ(answers, std::vector<bool>{GetParam().saved});
    // Five more frames would show a callback that fires twice.
    _stage.step(5);
    EXPECT_EQ(answers.size(), 1u);

    const std::vector<std::string> files = entriesOf(writable / "album/FestoriaPhoto");
    // Stops here on a wrong count, since files[0] is read below. For a failed save the folder may
    // be missing, which also lists as empty.
    ASSERT_EQ(files.size(), GetParam().saved ? 1u : 0u);
    if (GetParam().saved) {
        const auto picture = stage::Image::load(writable / ("album/FestoriaPhoto/" + files[0]));
        ASSERT_TRUE(picture);
        EXPECT_EQ(picture->width(), 4);
    }
}

INSTANTIATE_TEST_SUITE_P(Answers, ScriptedAlbumTest,
                         ::testing::Values(AlbumCase{"at_first", std::nullopt, true},
                                           AlbumCase{"ok", script::AlbumAnswer::Ok, true},
                                           AlbumCase{"fail", script::AlbumAnswer::Fail, false}),
                         [](const ::testing::TestParamInfo<AlbumCase>& info) { return std::string(info.param.name); });

TEST_F(ScriptedServicesTest, PermissionsAreAnsweredInTheNextFrameAsTheScriptLastSaid)
{
    std::vector<std::pair<int, bool>> answers;
    const auto record = [&](int code, bool granted) { answers.emplace_back(code, granted); };
    services.requestRuntimePermissions(7, 1, record);
    // Request 7 is still waiting when the answer changes, yet it is granted: the answer is fixed
    // when the request is made, not when it is delivered.
    services.answer(script::PermissionAnswer::Deny);
    services.requestRuntimePermissions(8, 1, record);
    EXPECT_TRUE(answers.empty());
    _stage.step();
    services.answer(script::PermissionAnswer::Grant);
    services.requestRuntimePermissions(9, 1, record);
    _stage.step(3);
    EXPECT_EQ(answers, (std::vector<std::pair<int, bool>>{{7, true}, {8, false}, {9, true}}));
}

TEST_F(ScriptedServicesTest, WebPagesAndMailStartNoProgramAndMailGoesToTheOutbox)
{
    services.showMoreGame();
    services.openUrl("https://example.org/");
    const std::string picture = writable / "card.png";
    // The picture must exist on disk before it can be attached; 2 * 2 pixels of 4 bytes make the
    // 16.
    ASSERT_TRUE(stage::Image(2, 2, std::vector<uint8_t>(16, 255)).savePng(picture));
    services.sendEmailAndFilePic("Party", "Come!", picture);
    const std::vector<std::string> outbox = entriesOf(writable / "outbox");
    ASSERT_EQ(outbox.size(), 1u);
    // The message folder's name is not known beforehand, so it is taken from the listing.
    EXPECT_NE(testing::readFile(writable / ("outbox/" + outbox[0] + "/message.txt")).find("Party"), std::string::npos);
}

// The game's break over scripted advertising: the frame its done-callback runs, the overlay having
// come on before frame 1. It asks in frame 90 (1.5 s), ends in the frame an advertisement closes,
// in the frame after a failure was heard, and at 3 whole seconds (frame 180) without one.
constexpr int kAsk = 90;
constexpr int kGiveUp = 180;
// A late advertisement stays up for this fixed time, because the seconds in a Late answer are its
// loading delay.
constexpr int kLateShow = int(ScriptedAdvertising::kLateShowSeconds * 60);

struct BreakCase {
    const char* name;
    std::optional<script::AdsAnswer> answer;  // none: what a run starts with
    bool cardSeen;
    int doneFrame;
};

class ScriptedBreakTest : public ScriptedServicesTest, public ::testing::WithParamInterface<BreakCase> {};

TEST_P(ScriptedBreakTest, TheBreakEndsOnceWhenTheAnswerSaysSo)
{
    const BreakCase& c = GetParam();
    if (c.answer)
        services.answer(*c.answer);
    std::vector<int> doneAt;
    int frame = 0;
    bool cardSeen = false;
    // Set before the break starts; it captures this test's locals by reference, so the break has
    // to end within the loop below.
    AdLoadingLayerBase::loadingDoneCallback = [&] { doneAt.push_back(frame); };
    AdLoadingLayerBase::showLoading<Zq_adLoadingLayer>(false, nullptr, Zq_adLoadingLayer::kZOrder);
    // 720 frames outlast the longest case, which ends at 90 + 600 = 690, and leave 30 to catch a
    // second callback.
    while (frame < 12 * 60) {
        ++frame;  // the one running
        _stage.step();
        // Sticky, because the card is gone again by the time the loop ends.
        cardSeen |= _scene->getChildByName(ScriptedAdCard::kNodeName) != nullptr;
    }
    EXPECT_EQ(doneAt, std::vector<int>{c.doneFrame});
    EXPECT_EQ(cardSeen, c.cardSeen);
    EXPECT_EQ(AdLoadingLayerBase::s_currentInstance, nullptr);
    EXPECT_EQ(_scene->getChildByName(ScriptedAdCard::kNodeName), nullptr);
    EXPECT_FALSE(services.isFullScreenShowing());
}

// A failure asked for in frame 90 is heard in 91 and ends the break in 92. An advertisement on
// screen holds off the limit: show_2 ends at 90 + 120 = 210, past 180. In late_1 the card comes at
// 150 and closes at 330, while late_2 would load only at 210, after the break gave up, so no card
// is seen.
INSTANTIATE_TEST_SUITE_P(
    Answers, ScriptedBreakTest,
    ::testing::Values(BreakCase{"at_first", std::nullopt, false, kAsk + 2},
                      BreakCase{"fail", script::AdsAnswer{Mode::Fail}, false, kAsk + 2},
                      BreakCase{"none", script::AdsAnswer{Mode::None}, false, kGiveUp},
                      BreakCase{"show_2", script::AdsAnswer{Mode::Show, 2}, true, kAsk + 2 * 60},
                      BreakCase{"show_10", script::AdsAnswer{Mode::Show, 10}, true, kAsk + 10 * 60},
                      BreakCase{"late_1", script::AdsAnswer{Mode::Late, 1}, true, kAsk + 60 + kLateShow},
                      BreakCase{"late_2", script::AdsAnswer{Mode::Late, 2}, false, kGiveUp}),
    [](const ::testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace festoria::services
