// Figures placed in layouts: the "Armature" kind loads the export and builds the figure.

#include "ArmatureTestSupport.h"

#include "layout/LayoutReader.h"

namespace stage {
namespace {

using namespace armaturetest;

// The layout reader knows the kind from the start.
using ArmatureLayoutKindTest = ArmatureTest;

TEST_F(ArmatureLayoutKindTest, ALayoutPlacesAFigureFromItsExportAndPlaysItsMovement)
{
    Node* root = LayoutReader::createNodeFromMemory(R"({"root": {"children": [
        {"type": "Armature", "name": "currentModle", "file": "figure/figure.ExportJson",
         "animation": "slide", "loop": true, "position": [10, 20]}]}})",
                                                    "Pose.csb");
    ASSERT_NE(root, nullptr);
    auto* figure = dynamic_cast<Armature*>(root->getChildByName("currentModle"));
    ASSERT_NE(figure, nullptr);
    EXPECT_TRUE(store().isArmatureFileLoaded(kExportPath));
    EXPECT_EQ(figure->getArmatureData()->name, "figure");  // from the file's name
    EXPECT_EQ(figure->getPosition(), Vec2(10, 20));
    EXPECT_EQ(figure->getAnimation()->getCurrentMovementID(), "slide");

    Scene* scene = Scene::create();
    scene->addChild(root);
    stage->run(scene);
    stage->step(1 + 60);  // two rounds of the looped "slide"
    EXPECT_TRUE(figure->getAnimation()->isPlaying());
    EXPECT_TRUE(nearColor(at(60, 70), kRed));  // the body, moved by the node's position
}

TEST_F(ArmatureLayoutKindTest, AnArmatureThatCannotBeBuiltLeavesAPlainNodeAndALogLine)
{
    const char* cases[] = {
        R"({"type": "Armature", "name": "a"})",
        R"({"type": "Armature", "name": "a", "file": "nowhere.ExportJson"})",
        R"({"type": "Armature", "name": "a", "file": "figure/figure.ExportJson", "armature": "other"})",
    };
    for (const char* entry : cases) {
        SCOPED_TRACE(entry);
        ::testing::internal::CaptureStderr();
        Node* root = LayoutReader::createNodeFromMemory(std::string(R"({"root": {"children": [)") + entry + "]}}",
                                                        "Broken.csb");
        EXPECT_FALSE(::testing::internal::GetCapturedStderr().empty());
        ASSERT_NE(root, nullptr);
        Node* standIn = root->getChildByName("a");
        ASSERT_NE(standIn, nullptr);
        EXPECT_EQ(dynamic_cast<Armature*>(standIn), nullptr);
    }
}

}  // namespace
}  // namespace stage
