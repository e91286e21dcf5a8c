// Pictures of the cake step for the eye, built from the real layouts with the engine on three
// screens (the 640 x 960 design, a tall phone, a 4:3 tablet): the cake chooser, the tiered stand
// plain and decorated (designs, a topper, preset cream on all five places at their scales, a
// stroke of spread cream, a tray), and the figure stand with a standing figure and with a figure
// on its base cake. They go to <build>/cakeart/; the test checks that the cakes show where the
// stands and cards are.

#include "CakeStage.h"

#include <cmath>
#include <filesystem>
#include <string>

using namespace cakeart;

namespace {

const std::string kShots = std::string(FESTORIA_RESOURCES) + "/../cakeart/";

struct Screen {
    const char* name;
    stage::Size frame;
};

const Screen kScreens[] = {{"design", {640, 960}}, {"phone", {1080, 1920}}, {"tablet", {1536, 2048}}};

class CakeArtPicturesTest : public CakeStage, public testing::WithParamInterface<Screen> {
protected:
    CakeArtPicturesTest() : CakeStage(GetParam().frame) { std::filesystem::create_directories(kShots); }

    void save(const std::string& name)
    {
        stage.step();
        const std::string file = kShots + name + "_" + GetParam().name + ".png";
        ASSERT_TRUE(stage.saveScreenshot(file)) << file;
    }
    // A picture on the stand at a point of the stand's space.
    static stage::Sprite* put(stage::Node* stand, const std::string& path, stage::Vec2 at, float scale = 1, int z = 2)
    {
        stage::Sprite* sprite = stage::Sprite::create(path);
        EXPECT_NE(sprite, nullptr) << path;
        if (!sprite)
            return nullptr;
        sprite->setPosition(at);
        sprite->setScale(scale);
        stand->addChild(sprite, z);
        return sprite;
    }
    static void picture(stage::Node* root, const std::string& node, const std::string& path)
    {
        auto* sprite = dynamic_cast<stage::Sprite*>(root->findNodeByName(node));
        ASSERT_NE(sprite, nullptr) << node;
        sprite->setTexture(path);
        sprite->setVisible(true);
    }
    // The stand is drawn opaque at a point of its space (the background shows through nowhere).
    void expectOpaque(stage::Node* stand, stage::Vec2 at, const char* what)
    {
        EXPECT_EQ(stage.pixelAt(stand->convertToWorldSpace(at)).a, 255) << what;
    }
    void expectCakeAt(stage::Node* stand, stage::Vec2 at, stage::Color4B background, const char* what)
    {
        const stage::Color4B shown = stage.pixelAt(stand->convertToWorldSpace(at));
        EXPECT_FALSE(shown.r == background.r && shown.g == background.g && shown.b == background.b) << what;
    }
};

TEST_P(CakeArtPicturesTest, TieredStandPlainAndDecorated)
{
    stage::Node* root = show("CakeDecLayer.csb");
    ASSERT_NE(root, nullptr);
    stage::Node* stand = root->findNodeByName("eatContainer");
    stand->setVisible(true);
    save("b_tiered_plain");

    const int designs[kTiers] = {12, 12, 12, 12, 12};
    for (int t = 0; t < kTiers; ++t) {
        const std::string tier = std::to_string(t);
        picture(root, "cake" + tier + "_1", kPictures7 + "cake/cake" + tier + "/cake" + std::to_string(designs[t]) + ".png");
        root->findNodeByName("cake" + tier)->setVisible(false);
    }
    picture(root, "tray_big", kPictures6 + "tray/tray2.png");
    stage::Sprite* couple = put(stand, kPictures7 + "toppers/toppers3.png", root->findNodeByName("cake_topper_1")->getPosition());
    save("c_tiered_wedding");
    couple->setVisible(false);

    // Five designs, the preset rosettes of list index 10 on every place, a stroke of spread cream.
    const int colourful[kTiers] = {0, 22, 3, 8, 19};
    const stage::Vec2 places[kTiers] = {{299, 272}, {304, 367}, {304, 471}, {305, 570}, {313, 658}};
    const float scales[kTiers] = {1.0f, 0.9f, 0.72f, 0.63f, 0.5f};
    const char* const pieces[kTiers] = {"9", "11", "13", "17", "19"};
    for (int t = 0; t < kTiers; ++t) {
        const std::string tier = std::to_string(t);
        picture(root, "cake" + tier + "_1", kPictures7 + "cake/cake" + tier + "/cake" + std::to_string(colourful[t]) + ".png");
        put(stand, kPictures6 + "cream/cream" + pieces[t] + ".png", places[t], scales[t]);
    }
    for (int step = 0; step < 30; ++step)
        for (int copy = 0; copy < 5; ++copy)
            put(stand, kPictures6 + "cream/cream6.png", {140 + step * 10.5f, 190 + 12 * std::sin(step * 0.5f)});
    picture(root, "tray_big", kPictures6 + "tray/tray0.png");
    put(stand, kPictures7 + "toppers/toppers0.png", root->findNodeByName("cake_topper_0")->getPosition());
    save("c_tiered_decorated");

    const stage::Color4B background = stage.pixelAt({5, 480});
    for (int t = 0; t < kTiers; ++t) {
        expectOpaque(stand, places[t], "preset place");
        expectCakeAt(stand, {places[t].x - 60 * scales[t], places[t].y}, background, "tier beside the preset piece");
    }
}

TEST_P(CakeArtPicturesTest, FigureStandStandingAndOnTheBaseCake)
{
    stage::Node* root = show("PersonCakeDecLayer.csb");
    ASSERT_NE(root, nullptr);
    stage::Node* stand = root->findNodeByName("eatContainer");
    picture(root, "tray_big", kPictures6 + "tray/tray7.png");
    stage::Sprite* figure = put(stand, kPictures6 + "cake topping/cake-topping0.png", {230, 430}, 1, 0);
    ASSERT_NE(figure, nullptr);
    const stage::Vec2 toppers[] = {{150, 120}, {240, 300}, {170, 420}, {230, 560}, {200, 220}};
    for (int i = 0; i < 5; ++i)
        put(stand, kPictures6 + "toppers/toppers" + std::to_string(i * 4) + ".png", toppers[i], 0.8f, 0);
    save("d_figure_standing");
    const stage::Color4B background = stage.pixelAt({5, 480});
    expectCakeAt(stand, {230, 430}, background, "standing figure");

    figure->setTexture(kPictures6 + "cake topping/cake-topping7.png");
    figure->setPosition({229, 519});
    picture(root, "cake_in", kPictures6 + "cake/cake12.png");
    put(stand, kPictures6 + "cream/cream22.png", {239, 264}, 1, 0);
    for (int step = 0; step < 24; ++step)
        for (int copy = 0; copy < 5; ++copy)
            put(stand, kPictures6 + "cream/cream23.png", {40 + step * 15.5f, 180}, 1, 0);
    save("d_figure_on_cake");
    expectCakeAt(stand, {229, 519}, background, "figure on the base cake");
    expectOpaque(stand, {239, 264}, "preset cream");
}

TEST_P(CakeArtPicturesTest, Chooser)
{
    stage::Node* root = show("ChooseCakeLayer.csb");
    ASSERT_NE(root, nullptr);
    for (const char* name : {"0", "1", "light"})
        root->findNodeByName(name)->setVisible(true);
    save("a_chooser");
    const stage::Color4B background = stage.pixelAt({5, 480});
    for (const char* name : {"0", "1"})
    {
        stage::Node* card = root->findNodeByName(name);
        expectCakeAt(card, {card->getContentSize().width / 2, card->getContentSize().height / 2}, background, name);
    }
}

INSTANTIATE_TEST_SUITE_P(Screens, CakeArtPicturesTest, testing::ValuesIn(kScreens),
                         [](const testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

}  // namespace
