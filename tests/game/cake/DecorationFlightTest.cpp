// The shared flight of a decoration from its icon to its place, on the frame clock: where it
// starts (the icon's position moved by half its size), how it grows, that it lands hidden but
// kept exactly on time, and that a missing picture flies nothing.

#include "cake/DecorationFlight.h"
#include "support/RunningLayer.h"
#include "support/TestAssets.h"

#include "scene/Sprite.h"

#include <gtest/gtest.h>

using stage::Vec2;

namespace {

constexpr int kLandingFrame = 36;  // 0.6 s
constexpr int kGrownFrame = 30;    // 0.5 s

struct FlightCase {
    const char* name;
    float startScale;
    float targetScale;
};

void PrintTo(const FlightCase& flight, std::ostream* out) { *out << flight.name; }

class DecorationFlightTest : public testing::TestWithParam<FlightCase> {
protected:
    DecorationFlightTest()
    {
        assets.addPicture("deco.png", 40, 40);
        // The root and the icon's list sit in different, moved and scaled spaces.
        root = scene.addNode({640, 960}, {0, 0}, {20, 30});
        stage::Node* list = scene.addNode({400, 100}, {0, 0}, {100, 50});
        list->setScale(0.5f);
        icon = scene.addNode({100, 80}, {0.5f, 0.5f}, {150, 60}, list);
    }
    Vec2 worldOf(stage::Node* node) const { return node->convertToWorldSpaceAR({0, 0}); }

    TestAssets assets;  // first: the stage reads from its root
    RunningLayer scene;
    stage::Node* root = nullptr;
    stage::Node* icon = nullptr;
};

void expectNear(Vec2 actual, Vec2 expected)
{
    EXPECT_NEAR(actual.x, expected.x, 0.01f);
    EXPECT_NEAR(actual.y, expected.y, 0.01f);
}

}  // namespace

TEST_P(DecorationFlightTest, JumpsFromTheIconsCentreAndLandsHiddenButKeptAfterSixTenthsOfASecond)
{
    const FlightCase& flight = GetParam();
    const Vec2 target{300, 500};  // in the root's space
    int landings = 0;
    stage::Sprite* flying = DecorationFlight::fly("deco.png", icon, root, target, flight.targetScale,
                                                  [&] { ++landings; }, flight.startScale);
    ASSERT_NE(flying, nullptr);
    EXPECT_EQ(flying->getParent(), root);
    EXPECT_FLOAT_EQ(flying->getScale(), flight.startScale);
    expectNear(worldOf(flying), icon->getParent()->convertToWorldSpace(icon->getPosition() + Vec2{50, 40}));

    scene.stage().step(kGrownFrame);
    EXPECT_FLOAT_EQ(flying->getScale(), flight.targetScale);
    scene.stage().step(kLandingFrame - kGrownFrame - 1);
    EXPECT_EQ(landings, 0);
    EXPECT_TRUE(flying->isVisible());
    scene.stage().step();
    EXPECT_EQ(landings, 1);
    EXPECT_FALSE(flying->isVisible());
    EXPECT_EQ(flying->getParent(), root);
    expectNear(flying->getPosition(), target);
    scene.stage().step(60);
    EXPECT_EQ(landings, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, DecorationFlightTest,
                         testing::Values(FlightCase{"Decoration", 0.5f, 1.0f}, FlightCase{"Topper", 0.5f, 0.8f},
                                         FlightCase{"Figure", 0.25f, 1.0f}),
                         [](const testing::TestParamInfo<FlightCase>& info) { return info.param.name; });

TEST(DecorationFlight, AMissingPictureFliesNothingAndNeverLands)
{
    TestAssets assets;
    RunningLayer scene;
    stage::Node* root = scene.addNode({640, 960}, {0, 0}, {0, 0});
    stage::Node* icon = scene.addNode({100, 80}, {0.5f, 0.5f}, {100, 100});
    bool landed = false;
    EXPECT_EQ(DecorationFlight::fly("missing.png", icon, root, {300, 500}, 1.0f, [&] { landed = true; }), nullptr);
    EXPECT_TRUE(root->getChildren().empty());
    scene.stage().step(60);
    EXPECT_FALSE(landed);
}
