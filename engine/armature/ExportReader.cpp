/*
 * Checks a parsed export and builds armatures and their animations from it. Reading goes from the
 * outside in: armatures with their bones and displays come first, because movements refer to bones
 * by name and to displays by index. Each reader wraps its JSON object in a field helper that
 * checks types and ranges, and passes down a text saying where it is. The first fault throws,
 * which unwinds every level, so a half-read export never reaches the caller.
 */
#include "armature/ExportReader.h"

#include "core/Log.h"
#include "core/Value.h"
#include "io/Json.h"

#include <cmath>
#include <set>

namespace stage {

namespace {

// Thrown inside the reader only; read() turns it into a log line.
struct FormatError {
    std::string message;
};

// Messages grow with the depth, such as "armature 0 'hero' bone 2 'arm': parent torso is not an
// earlier bone".
[[noreturn]] void fail(const std::string& where, const std::string& what) { throw FormatError{where + ": " + what}; }

// One JSON object and where it sits in the document, for the error message.
class Fields {
public:
    Fields(const Value& value, std::string where) : _where(std::move(where))
    {
        if (value.getType() != Value::Type::Map)
            fail(_where, "not an object");
        // Points into the given value without copying it, so the document must outlive this
        // object.
        _map = &value.asValueMap();
    }

    const std::string& where() const { return _where; }
    bool has(const char* key) const { return _map->count(key) != 0; }
    const Value& at(const char* key) const
    {
        auto it = _map->find(key);
        // A missing key reads as the null value, so callers that must tell absent from present ask
        // has() first.
        return it == _map->end() ? Value::null() : it->second;
    }

    float number(const char* key, float fallback) const
    {
        if (!has(key))
            return fallback;
        const Value& value = at(key);
        if (!value.isNumber())
            fail(_where, std::string(key) + " is not a number");
        const float result = value.asFloat();
        // A number can be valid in the text and still be too large for a float. Stopping it here
        // keeps infinities out of the poses.
        if (!std::isfinite(result))
            fail(_where, std::string(key) + " is out of range");
        return result;
    }

    int integer(const char* key, int fallback, int low, int high) const
    {
        if (!has(key))
            return fallback;
        return integerValue(at(key), key, low, high);
    }

    int integerValue(const Value& value, const std::string& key, int low, int high) const
    {
        // Reals with no fraction count as whole: 3.0 passes as 3, 3.5 is refused. NaN fails too,
        // as it never equals itself.
        const bool whole = value.getType() == Value::Type::Integer ||
                           (value.getType() == Value::Type::Real && std::trunc(value.asDouble()) == value.asDouble());
        if (!whole)
            fail(_where, key + " is not a whole number");
        const double number = value.asDouble();
        // Compared as a double, before the cast, because casting a double outside the range of int
        // is undefined. Both ends are allowed.
        if (number < low || number > high)
            fail(_where, key + " is out of range");
        return static_cast<int>(number);
    }

    bool flag(const char* key, bool fallback) const
    {
        if (!has(key))
            return fallback;
        if (at(key).getType() != Value::Type::Bool)
            fail(_where, std::string(key) + " is not true or false");
        return at(key).asBool();
    }

    std::string text(const char* key, const std::string& fallback) const
    {
        if (!has(key))
            return fallback;
        if (at(key).getType() != Value::Type::String)
            fail(_where, std::string(key) + " is not a string");
        return at(key).asString();
    }

    std::string name(const char* key = "name") const
    {
        // Missing and empty names end the same way, so an empty string can serve as the fallback
        // here.
        std::string result = text(key, "");
        if (result.empty())
            fail(_where, std::string("no ") + key);
        return result;
    }

    const ValueVector& array(const char* key, bool required) const
    {
        // Shared by all calls and static, because a reference to it is returned.
        static const ValueVector none;
        if (!has(key)) {
            if (required)
                fail(_where, std::string("no ") + key);
            return none;
        }
        if (at(key).getType() != Value::Type::Vector)
            fail(_where, std::string(key) + " is not a list");
        return at(key).asValueVector();
    }

private:
    const ValueMap* _map = nullptr;
    std::string _where;
};

// The fallback is what makes easing inherit: a keyframe without its own takes the movement's, and
// a movement without one takes "linear".
TweenFunction easingAt(const Fields& fields, TweenFunction fallback)
{
    if (!fields.has("tweenEasing"))
        return fallback;
    const std::string name = fields.text("tweenEasing", "");
    std::optional<TweenFunction> easing = tweenFunctionByName(name);
    // An unknown name is refused instead of falling back, so a misspelt easing shows up at load.
    if (!easing)
        fail(fields.where(), "unknown tweenEasing " + name);
    return *easing;
}

// A display index: -1 (none) or one of the bone's displays.
int displayIndexAt(const Fields& fields, const char* key, int fallback, const BoneData& bone)
{
    // Three displays allow -1 to 2; a bone without displays allows only -1. The bone's displays
    // must therefore be read before any index into them.
    return fields.integer(key, fallback, -1, static_cast<int>(bone.displays.size()) - 1);
}

DisplayData readDisplay(const Value& value, const std::string& where)
{
    Fields fields(value, where);
    DisplayData display;
    display.displayName = fields.name();
    display.skin.position = {fields.number("x", 0), fields.number("y", 0)};
    display.skin.rotation = fields.number("rotation", 0);
    display.skin.scaleX = fields.number("scaleX", 1);
    display.skin.scaleY = fields.number("scaleY", 1);
    display.skin.anchor = {fields.number("anchorX", 0.5f), fields.number("anchorY", 0.5f)};
    return display;
}

// Reads one bone against those already in the armature, which must not yet contain this one.
BoneData readBone(const Value& value, const ArmatureData& armature, const std::string& where)
{
    Fields fields(value, where);
    BoneData bone;
    bone.name = fields.name();
    // From here on messages carry the bone's name as well as its number.
    const std::string here = where + " '" + bone.name + "'";
    if (armature.getBoneIndex(bone.name) >= 0)
        fail(here, "a second bone of that name");
    bone.parentName = fields.text("parent", "");
    if (!bone.parentName.empty()) {
        // Only earlier bones are found, so a parent's index is always lower than its child's. That
        // rules out cycles and self-parenting, and lets bones be handled in list order with
        // parents first. A bone without a parent skips this lookup.
        bone.parentIndex = armature.getBoneIndex(bone.parentName);
        if (bone.parentIndex < 0)
            fail(here, "parent " + bone.parentName + " is not an earlier bone");
    }
    bone.position = {fields.number("x", 0), fields.number("y", 0)};
    bone.rotation = fields.number("rotation", 0);
    bone.scaleX = fields.number("scaleX", 1);
    bone.scaleY = fields.number("scaleY", 1);
    bone.zOrder = fields.integer("z", 0, -1000000, 1000000);
    const ValueVector& displays = fields.array("displays", false);
    for (size_t i = 0; i < displays.size(); ++i)
        bone.displays.push_back(readDisplay(displays[i], here + " display " + std::to_string(i)));
    // Without an explicit index the first display is shown, or none if the list is empty.
    bone.displayIndex = displayIndexAt(fields, "displayIndex", bone.displays.empty() ? -1 : 0, bone);
    return bone;
}

std::shared_ptr<ArmatureData> readArmature(const Value& value, const std::string& folder, const std::string& where)
{
    Fields fields(value, where);
    auto armature = std::make_shared<ArmatureData>();
    armature->name = fields.name();
    armature->folder = folder;
    const std::string here = where + " '" + armature->name + "'";
    const ValueVector& bones = fields.array("bones", true);
    // Each bone is added before the next is read, since the next may name it as parent and must
    // not repeat its name.
    for (size_t i = 0; i < bones.size(); ++i)
        armature->bones.push_back(readBone(bones[i], *armature, here + " bone " + std::to_string(i)));
    return armature;
}

Color3B colorAt(const Fields& fields)
{
    if (!fields.has("color"))
        return Color3B::WHITE;
    const ValueVector& rgb = fields.array("color", true);
    // The size is checked before the three elements are indexed below.
    if (rgb.size() != 3)
        fail(fields.where(), "color is not [r, g, b]");
    return {static_cast<uint8_t>(fields.integerValue(rgb[0], "red", 0, 255)),
            static_cast<uint8_t>(fields.integerValue(rgb[1], "green", 0, 255)),
            static_cast<uint8_t>(fields.integerValue(rgb[2], "blue", 0, 255))};
}

FrameData readFrame(const Value& value, const MovementData& movement, const BoneData& bone, TweenFunction easing,
                    const std::string& where)
{
    Fields fields(value, where);
    // The number has no sensible default, so its absence is an error and the fallback passed below
    // is never used.
    if (!fields.has("frame"))
        fail(where, "no frame");
    FrameData frame;
    // A keyframe may lie on the movement's last frame but not past it, which is why the duration
    // must be read first.
    frame.frame = fields.integer("frame", 0, 0, movement.duration);
    frame.position = {fields.number("x", 0), fields.number("y", 0)};
    frame.rotation = fields.number("rotation", 0);
    frame.scaleX = fields.number("scaleX", 1);
    frame.scaleY = fields.number("scaleY", 1);
    // An absent "display" leaves the field as FrameData sets it, which keeps it distinct from an
    // explicit -1, meaning show nothing.
    if (fields.has("display"))
        frame.displayIndex = displayIndexAt(fields, "display", -1, bone);
    frame.opacity = static_cast<uint8_t>(fields.integer("opacity", 255, 0, 255));
    frame.color = colorAt(fields);
    frame.easing = easingAt(fields, easing);
    return frame;
}

// Reads one movement of an armature whose bones are complete. Tracks are stored only for the bones
// that the movement names, and trackOfBone leads from a bone's index to its track.
MovementData readMovement(const Value& value, const ArmatureData& armature, const std::string& where)
{
    Fields fields(value, where);
    MovementData movement;
    movement.name = fields.name();
    const std::string here = where + " '" + movement.name + "'";
    // A movement without a duration gets 0, which then leaves room for just one keyframe per
    // track, at frame 0.
    movement.duration = fields.integer("duration", 0, 0, ExportReader::kMaxFrames);
    movement.loop = fields.flag("loop", false);
    movement.durationTo = fields.integer("durationTo", 0, 0, ExportReader::kMaxFrames);
    const TweenFunction easing = easingAt(fields, tweenFunctionByName("linear").value());
    // Starts with -1, no track, for every bone. With three bones of which only the last is
    // animated, it ends as -1, -1, 0.
    movement.trackOfBone.assign(armature.bones.size(), -1);

    if (fields.has("bones") && fields.at("bones").getType() != Value::Type::Map)
        fail(here, "bones is not an object");
    for (const auto& [boneName, track] : fields.at("bones").asValueMap()) {
        const std::string trackWhere = here + " bone '" + boneName + "'";
        const int boneIndex = armature.getBoneIndex(boneName);
        if (boneIndex < 0)
            fail(trackWhere, "no such bone");
        // Empty tracks are refused because poseAt reads the first keyframe without checking that
        // there is one.
        if (track.getType() != Value::Type::Vector || track.asValueVector().empty())
            fail(trackWhere, "not a list of keyframes");
        MovementBoneData bone{boneIndex, {}};
        for (const Value& frameValue : track.asValueVector()) {
            bone.frames.push_back(readFrame(frameValue, movement, armature.bones[boneIndex], easing,
                                            trackWhere + " keyframe " + std::to_string(bone.frames.size())));
            // Frames must rise strictly: 0, 5, 5 fails at the third. poseAt searches the list by
            // halving and divides by the distance between neighbours, so unsorted or equal frames
            // would break it.
            if (bone.frames.size() > 1 && bone.frames.back().frame <= bone.frames[bone.frames.size() - 2].frame)
                fail(trackWhere, "keyframes out of order");
        }
        // Taken before the push, the list's size is the index the new track is about to get.
        movement.trackOfBone[boneIndex] = static_cast<int>(movement.bones.size());
        movement.bones.push_back(std::move(bone));
    }
    return movement;
}

ExportData readExport(const Value& document, const std::string& folder)
{
    Fields fields(document, "export");
    ExportData data;
    data.frameRate = fields.number("frameRate", 24);
    // Zero is excluded and 1000 is allowed.
    if (!(data.frameRate > 0 && data.frameRate <= 1000))
        fail("export", "frameRate is out of range");

    for (const Value& sheet : fields.array("sheets", false)) {
        if (sheet.getType() != Value::Type::String || sheet.asString().empty())
            fail("export", "a sheet is not a file name");
        data.sheets.push_back(sheet.asString());
    }

    const ValueVector& armatures = fields.array("armatures", true);
    for (size_t i = 0; i < armatures.size(); ++i) {
        auto armature = readArmature(armatures[i], folder, "armature " + std::to_string(i));
        // Animations find their armature by name, so names must be unique within the export.
        for (const auto& earlier : data.armatures)
            if (earlier->name == armature->name)
                fail("armature '" + armature->name + "'", "a second armature of that name");
        data.armatures.push_back(std::move(armature));
    }

    // Kept parallel to the armatures: entry i belongs to armature i. Each armature gets one, and
    // those that the export doesn't animate keep an empty movement list.
    std::vector<std::shared_ptr<AnimationData>> animations;
    for (const auto& armature : data.armatures) {
        auto animation = std::make_shared<AnimationData>();
        animation->name = armature->name;
        animation->frameRate = data.frameRate;
        animations.push_back(std::move(animation));
    }
    std::set<std::string> animated;
    const ValueVector& animationList = fields.array("animations", false);
    for (size_t i = 0; i < animationList.size(); ++i) {
        const std::string where = "animation " + std::to_string(i);
        Fields animation(animationList[i], where);
        // The "armature" field says whose animation this is; the order of the two lists need not
        // match.
        const std::string name = animation.name("armature");
        size_t target = 0;
        while (target < data.armatures.size() && data.armatures[target]->name != name)
            ++target;
        // The search ran off the end, so the name matched nothing; target must not be used as an
        // index past this check.
        if (target == data.armatures.size())
            fail(where, "no armature " + name);
        // insert() reports false for a name already present, so a second entry is refused instead
        // of being merged into the first.
        if (!animated.insert(name).second)
            fail(where, "a second animation of armature " + name);
        const ValueVector& movements = animation.array("movements", true);
        for (size_t m = 0; m < movements.size(); ++m) {
            MovementData movement = readMovement(movements[m], *data.armatures[target],
                                                 where + " movement " + std::to_string(m));
            // Checked against the movements stored so far, before this one joins them, as
            // movements are looked up by name.
            if (animations[target]->getMovement(movement.name))
                fail(where, "a second movement " + movement.name);
            animations[target]->movements.push_back(std::move(movement));
        }
    }
    data.animations.assign(animations.begin(), animations.end());
    return data;
}

}  // namespace

std::optional<ExportData> ExportReader::read(std::string_view text, const std::string& sourceName,
                                             const std::string& folder)
{
    try {
        return readExport(JsonReader::fromMemory(text, sourceName), folder);
    } catch (const FormatError& error) {
        // Only the reader's own errors are caught. By now the partly built data has been
        // destroyed, and the caller gets an empty optional.
        STAGE_LOG_WARN("armature export %s refused: %s", sourceName.c_str(), error.message.c_str());
        return std::nullopt;
    }
}

}  // namespace stage
