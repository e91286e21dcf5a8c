#pragma once
// Sprite frames by name, most of them from sprite sheets: a PNG and a JSON list of its frames.
//
//   {
//     "texture": "sheet.png",
//     "frames": {
//       "name.png": {"x": 0, "y": 0, "w": 10, "h": 10, "rotated": false,
//                    "offsetX": 0, "offsetY": 0, "sourceW": 10, "sourceH": 10}
//     }
//   }
//
// "texture" is relative to the JSON file's folder. x, y, w, h: the frame's rectangle in sheet
// pixels, origin top left, w × h its upright size; a "rotated" frame is stored turned 90°
// clockwise and covers h × w pixels of the sheet. The untrimmed picture is sourceW × sourceH
// (default w × h) and the trimmed piece sits offsetX, offsetY (default 0, y up) from its centre.
// Only x, y, w and h are required. A sheet with any bad frame, or whose texture is missing, is
// refused whole with a log line naming the file.

#include "core/RefPtr.h"

#include <map>
#include <set>
#include <string>

namespace stage {

class SpriteFrame;

class SpriteFrameCache {
public:
    static SpriteFrameCache* getInstance();
    static void destroyInstance();

    // Loads a sheet once (an asset or absolute path); a loaded sheet is not read again. A frame
    // name already known is replaced. False when the sheet is missing or refused.
    bool addSpriteFramesWithFile(const std::string& jsonPath);
    bool isSpriteFramesWithFileLoaded(const std::string& jsonPath) const;
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;  // null if absent

    void removeSpriteFrameByName(const std::string& name);
    // The frames that sheet brought (those since replaced by another sheet stay).
    void removeSpriteFramesFromFile(const std::string& jsonPath);
    // Drops the frames nobody but the cache holds.
    void removeUnusedSpriteFrames();
    void removeSpriteFrames();
    size_t getSpriteFrameCount() const { return _frames.size(); }

private:
    SpriteFrameCache() = default;

    struct Entry {
        RefPtr<SpriteFrame> frame;
        std::string sheet;  // full path of the sheet it came from; empty when added by hand
    };
    // Removes the entries `doomed` picks; their sheets no longer count as loaded, so loading one
    // again brings its missing frames back.
    template <class Predicate>
    void removeEntries(Predicate doomed);

    std::map<std::string, Entry> _frames;
    std::set<std::string> _loadedSheets;
};

}  // namespace stage
