#pragma once
// Layouts: JSON documents stored under names ending in ".csb" (the format is in assets/FORMATS.md),
// each a node tree and a timeline. Reading never throws: a missing or damaged file gives null and
// one log line naming it; an unknown node kind is read as a plain node, a missing picture leaves
// its node without one (both logged).
//
//     Node* root = LayoutReader::createNode("HomeLayer.csb");
//     root->setContentSize(Director::getInstance()->getVisibleSize());
//     LayoutReader::relayout(root);          // edge-anchored nodes follow the real screen
//     ActionTimeline* timeline = LayoutReader::createTimeline("HomeLayer.csb");
//     root->runAction(timeline);
//     timeline->gotoFrameAndPause(0);

#include <string>
#include <string_view>

namespace stage {

class ActionTimeline;
class Node;

class LayoutReader {
public:
    // The node tree, autoreleased. The sprite sheets the layout names are loaded into the frame
    // cache first.
    static Node* createNode(const std::string& file);
    static Node* createNodeFromMemory(std::string_view text, const std::string& sourceName);

    // The layout's timeline, autoreleased, not running yet (an empty one when the layout has none).
    static ActionTimeline* createTimeline(const std::string& file);
    static ActionTimeline* createTimelineFromMemory(std::string_view text, const std::string& sourceName);

    // Both from one reading of the file; both null when it cannot be read.
    struct Layout {
        Node* root = nullptr;
        ActionTimeline* timeline = nullptr;
    };
    static Layout createLayout(const std::string& file);

    // After the root got its real size: every edge-anchored node below it moves and stretches to
    // keep its margins and shares, parents before children.
    static void relayout(Node* root);
};

}  // namespace stage
