/*
 * Turns sprite sheet files into frames that can be looked up by name. A load resolves the path,
 * parses the JSON into plain entries, fetches the texture and checks the entries against it; only
 * then does it touch the shared state, so a refused sheet changes no frame. That state is two
 * containers kept in step: a sheet stays in _loadedSheets only while the frames it brought are
 * still in _frames under its path. Replacing or removing a frame therefore also strikes its sheet
 * off, and the next load reads that file again.
 */
#include "scene/SpriteFrameCache.h"

#include "core/Log.h"
#include "core/Value.h"
#include "io/FileUtils.h"
#include "io/Json.h"
#include "scene/Director.h"
#include "scene/SpriteFrame.h"
#include "scene/Texture2D.h"
#include "scene/TextureCache.h"

#include <filesystem>
#include <optional>
#include <vector>

namespace stage {

namespace {

// Null until the first getInstance() and again after destroyInstance(), so a later getInstance()
// starts with an empty cache.
SpriteFrameCache* gInstance = nullptr;

struct FrameEntry {
    std::string name;
    Rect rect;
    bool rotated = false;
    Vec2 offset;
    Size originalSize;
};

struct SheetContents {
    std::string texturePath;
    std::vector<FrameEntry> frames;
};

// The key a sheet is known by. Normalising folds spellings such as "ui/../a.json" and "a.json"
// into one key; an empty result means the file was not found.
std::string normalisedFullPath(const std::string& path)
{
    std::string full = FileUtils::getInstance().fullPathForFilename(path);
    return full.empty() ? full : std::filesystem::path(full).lexically_normal().string();
}

// A number field, or `fallback` when absent; nullopt when present but not a number.
std::optional<float> numberField(const Value& frame, const char* key, std::optional<float> fallback)
{
    // With nullopt as the fallback, an absent field looks the same as a wrongly typed one, which
    // is how readFrame makes x, y, w and h required.
    if (!frame.has(key))
        return fallback;
    const Value& v = frame[key];
    return v.isNumber() ? std::optional<float>(v.asFloat()) : std::nullopt;
}

std::optional<FrameEntry> readFrame(const std::string& name, const Value& frame, std::string& error)
{
    // Set up front so that each early return below carries it. It is left set on success too, so
    // callers must test the returned optional, not this text.
    error = "bad frame \"" + name + "\"";
    if (frame.getType() != Value::Type::Map)
        return std::nullopt;
    auto x = numberField(frame, "x", std::nullopt), y = numberField(frame, "y", std::nullopt);
    auto w = numberField(frame, "w", std::nullopt), h = numberField(frame, "h", std::nullopt);
    // Sizes are tested as !(v > 0) rather than v <= 0 so that a NaN is refused as well.
    if (!x || !y || !w || !h || *x < 0 || *y < 0 || !(*w > 0) || !(*h > 0))
        return std::nullopt;
    auto offsetX = numberField(frame, "offsetX", 0.0f), offsetY = numberField(frame, "offsetY", 0.0f);
    // The defaults read *w and *h, so this must stay below the check that both are present.
    auto sourceW = numberField(frame, "sourceW", *w), sourceH = numberField(frame, "sourceH", *h);
    if (!offsetX || !offsetY || !sourceW || !sourceH || !(*sourceW > 0) || !(*sourceH > 0))
        return std::nullopt;
    bool rotated = false;
    if (frame.has("rotated")) {
        if (frame["rotated"].getType() != Value::Type::Bool)
            return std::nullopt;
        rotated = frame["rotated"].asBool();
    }
    return FrameEntry{name, {*x, *y, *w, *h}, rotated, {*offsetX, *offsetY}, {*sourceW, *sourceH}};
}

// Expects a map, which the caller has checked. The first bad frame ends the reading with
// readFrame's message in `error`; an empty "frames" map is accepted and gives a sheet without
// frames.
std::optional<SheetContents> readSheet(const Value& document, std::string& error)
{
    const Value& texture = document["texture"];
    const Value& frames = document["frames"];
    if (texture.getType() != Value::Type::String || texture.asString().empty()) {
        error = "no \"texture\"";
        return std::nullopt;
    }
    if (frames.getType() != Value::Type::Map) {
        error = "no \"frames\"";
        return std::nullopt;
    }
    SheetContents sheet{texture.asString(), {}};
    for (const auto& [name, frame] : frames.asValueMap()) {
        auto entry = readFrame(name, frame, error);
        if (!entry)
            return std::nullopt;
        sheet.frames.push_back(*entry);
    }
    return sheet;
}

// A rotated frame swaps its sides: 10 × 20 upright covers 20 × 10 on the sheet. Touching the far
// edge is allowed, so x 90 with width 10 fits a texture 100 wide. Negative origins were already
// refused in readFrame.
bool fitsTexture(const FrameEntry& frame, const Texture2D& texture)
{
    const float width = frame.rotated ? frame.rect.size.height : frame.rect.size.width;
    const float height = frame.rotated ? frame.rect.size.width : frame.rect.size.height;
    return frame.rect.origin.x + width <= texture.getPixelsWide() && frame.rect.origin.y + height <= texture.getPixelsHigh();
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance()
{
    if (!gInstance)
        gInstance = new SpriteFrameCache();
    return gInstance;
}

// Releases the cache's hold on its frames; pointers obtained from getInstance() before this call
// dangle.
void SpriteFrameCache::destroyInstance()
{
    delete gInstance;
    gInstance = nullptr;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& jsonPath)
{
    const std::string sheetPath = normalisedFullPath(jsonPath);
    if (sheetPath.empty()) {
        STAGE_LOG_WARN("sprite sheet %s not found", jsonPath.c_str());
        return false;
    }
    // Being in the set means that no frame of this sheet has been removed or replaced since, so
    // there is nothing to restore.
    if (_loadedSheets.count(sheetPath))
        return true;

    // Returns false so that a failed step can log and leave in one statement.
    auto refuse = [&](const std::string& why) {
        STAGE_LOG_WARN("sprite sheet %s refused: %s", jsonPath.c_str(), why.c_str());
        return false;
    };
    const Value document = JsonReader::fromFile(sheetPath);
    if (document.getType() != Value::Type::Map)
        return refuse("not a JSON object");
    std::string error;
    auto sheet = readSheet(document, error);
    if (!sheet)
        return refuse(error);

    // An absolute "texture" path replaces the folder instead of being appended to it. Parts such
    // as ".." are folded later by the texture cache's own key.
    const std::string texturePath = (std::filesystem::path(sheetPath).parent_path() / sheet->texturePath).string();
    Texture2D* texture = Director::getInstance()->getTextureCache()->addImage(texturePath);
    if (!texture)
        return refuse("no texture " + sheet->texturePath);
    // A separate pass before anything is stored: one misplaced frame must not leave half a sheet
    // behind. The texture itself stays in the texture cache even when the sheet is refused here.
    for (const FrameEntry& entry : sheet->frames)
        if (!fitsTexture(entry, *texture))
            return refuse("frame \"" + entry.name + "\" lies outside " + sheet->texturePath);

    for (const FrameEntry& entry : sheet->frames) {
        SpriteFrame* frame = SpriteFrame::createWithTexture(texture, entry.rect, entry.rotated, entry.offset,
                                                            entry.originalSize);
        frame->setResourceName(entry.name);
        // Must run before the assignment below, which overwrites the old entry's sheet path.
        // Erasing does nothing for a frame added by hand, whose path is empty.
        if (auto old = _frames.find(entry.name); old != _frames.end())
            _loadedSheets.erase(old->second.sheet);  // that sheet is no longer whole
        _frames.insert_or_assign(entry.name, Entry{frame, sheetPath});
    }
    // Comes after the loop because a reload may replace frames left from this same sheet, and the
    // erase above would then strike out its own path.
    _loadedSheets.insert(sheetPath);
    return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& jsonPath) const
{
    const std::string sheetPath = normalisedFullPath(jsonPath);
    return !sheetPath.empty() && _loadedSheets.count(sheetPath) > 0;
}

// A frame that already has a resource name keeps it, even when it is registered here under a
// different one. A null frame is ignored.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name)
{
    if (!frame)
        return;
    if (frame->getResourceName().empty())
        frame->setResourceName(name);
    // emplace keeps an existing entry, so the old one has to go first. This also marks the sheet
    // it came from as no longer loaded.
    removeEntries([&](const std::string& key, const Entry&) { return key == name; });
    _frames.emplace(name, Entry{frame, {}});
}

// The cache keeps its reference and adds none for the caller, who must hold one to keep the frame
// beyond its removal.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const
{
    auto it = _frames.find(name);
    return it == _frames.end() ? nullptr : it->second.frame.get();
}

template <class Predicate>
void SpriteFrameCache::removeEntries(Predicate doomed)
{
    for (auto it = _frames.begin(); it != _frames.end();) {
        if (doomed(it->first, it->second)) {
            // The path is read from the entry, so this has to precede its erasure. Other frames of
            // the same sheet stay available.
            _loadedSheets.erase(it->second.sheet);
            it = _frames.erase(it);
        } else {
            ++it;
        }
    }
}

void SpriteFrameCache::removeSpriteFrameByName(const std::string& name)
{
    removeEntries([&](const std::string& key, const Entry&) { return key == name; });
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& jsonPath)
{
    const std::string sheetPath = normalisedFullPath(jsonPath);
    if (sheetPath.empty())
        return;
    removeEntries([&](const std::string&, const Entry& entry) { return entry.sheet == sheetPath; });
    // Needed for a sheet that brought no frames: with no entry to match, removeEntries would leave
    // it marked as loaded.
    _loadedSheets.erase(sheetPath);
}

void SpriteFrameCache::removeUnusedSpriteFrames()
{
    // A count of 1 is the cache's own RefPtr. A frame registered under two names counts at least 2
    // and stays.
    removeEntries([](const std::string&, const Entry& entry) { return entry.frame->getReferenceCount() == 1; });
}

void SpriteFrameCache::removeSpriteFrames()
{
    // Both must be emptied together, or a later load would return true without bringing any
    // frames.
    _frames.clear();
    _loadedSheets.clear();
}

}  // namespace stage
