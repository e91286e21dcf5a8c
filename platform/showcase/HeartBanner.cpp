/*
 * Turns one layout text into a moving banner. The painted hearts go into the frame cache first,
 * then the same text is read twice, once for the node tree and once for its timeline, and the
 * timeline is run on the tree. Node names join the two halves, and frame names join the sprites to
 * their pictures, so a rename has to be made on both sides.
 */
#include "showcase/HeartBanner.h"

#include "layout/ActionTimeline.h"
#include "layout/LayoutReader.h"
#include "scene/Node.h"
#include "showcase/PaintedFrames.h"
#include "showcase/Pictures.h"

#include <string>

namespace festoria::showcase {

namespace {

// Given to the reader along with the text in both calls; no file of this name is written here.
constexpr char kSourceName[] = "showcase/hearts.csb";

// Each heart swells and rises in turn, a quarter of the round after the one before; the round's
// last frame repeats its first, so the loop has no seam.
constexpr char kLayout[] = R"({
  "version": 1,
  "root": {"type": "Node", "name": "hearts", "size": [300, 90], "children": [
    {"type": "Sprite", "name": "heart1", "picture": "showcase/heartPink", "resource": "frame", "position": [50, 40]},
    {"type": "Sprite", "name": "heart2", "picture": "showcase/heartLilac", "resource": "frame", "position": [150, 40]},
    {"type": "Sprite", "name": "heart3", "picture": "showcase/heartMint", "resource": "frame", "position": [250, 40]}
  ]},
  "timeline": {
    "fps": 60, "duration": 120,
    "animations": [{"name": "beat", "start": 0, "end": 120}],
    "tracks": [
      {"node": "heart1", "property": "scale", "keyframes": [
        {"frame": 0, "value": 1, "ease": "sineOut"}, {"frame": 15, "value": 1.2, "ease": "sineIn"}, {"frame": 40, "value": 1}]},
      {"node": "heart1", "property": "position", "keyframes": [
        {"frame": 0, "value": [50, 40], "ease": "sineInOut"}, {"frame": 20, "value": [50, 52], "ease": "sineInOut"},
        {"frame": 45, "value": [50, 40]}]},
      {"node": "heart2", "property": "scale", "keyframes": [
        {"frame": 30, "value": 1, "ease": "sineOut"}, {"frame": 45, "value": 1.2, "ease": "sineIn"}, {"frame": 70, "value": 1}]},
      {"node": "heart2", "property": "position", "keyframes": [
        {"frame": 30, "value": [150, 40], "ease": "sineInOut"}, {"frame": 50, "value": [150, 52], "ease": "sineInOut"},
        {"frame": 75, "value": [150, 40]}]},
      {"node": "heart3", "property": "scale", "keyframes": [
        {"frame": 60, "value": 1, "ease": "sineOut"}, {"frame": 75, "value": 1.2, "ease": "sineIn"}, {"frame": 100, "value": 1}]},
      {"node": "heart3", "property": "position", "keyframes": [
        {"frame": 60, "value": [250, 40], "ease": "sineInOut"}, {"frame": 80, "value": [250, 52], "ease": "sineInOut"},
        {"frame": 105, "value": [250, 40]}]}
    ]
  }
})";

}  // namespace

stage::Node* createHeartBanner(float scale)
{
    // The layout's sprites ask for these names as they are read, so the frames have to be there
    // already.
    addPaintedFrame("showcase/heartPink", paintHeart(palette::kBalloonPink, scale), scale);
    addPaintedFrame("showcase/heartLilac", paintHeart(palette::kBalloonLilac, scale), scale);
    addPaintedFrame("showcase/heartMint", paintHeart(palette::kBalloonMint, scale), scale);
    stage::Node* root = stage::LayoutReader::createNodeFromMemory(kLayout, kSourceName);
    stage::ActionTimeline* timeline = stage::LayoutReader::createTimelineFromMemory(kLayout, kSourceName);
    // Either half alone is of no use, so the banner is given up unless both were read.
    if (!root || !timeline)
        return nullptr;
    root->runAction(timeline);
    // Plays frames 0 to 120 and loops: two seconds at 60 frames a second. The hearts start at
    // frames 0, 30 and 60, half a second apart, and the last is back at rest by frame 105, so a
    // short pause comes before the next round.
    timeline->play("beat", true);
    return root;
}

}  // namespace festoria::showcase
