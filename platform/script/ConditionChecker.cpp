/*
 * Decides whether one parsed condition holds right now and words what was found instead, for use
 * in messages. The public entry dispatches on the kind of check, and the overload for that kind
 * reads the scene, store, files, sounds or host and returns a plain verdict. Negation is applied
 * afterwards in one place, so the overloads know nothing of it. Nothing here waits or steps
 * frames. A sound check that matches is the one that changes state, as it moves the shared sound
 * watch on.
 */
#include "script/ConditionChecker.h"

#include "io/FileUtils.h"
#include "io/Image.h"
#include "io/UserDefault.h"
#include "scene/Scene.h"
#include "script/NodeLookup.h"
#include "script/ScriptHost.h"
#include "script/ScriptText.h"
#include "script/SoundWatch.h"
#include "testkit/HeadlessStage.h"
#include "ui/Widget.h"

#include <algorithm>
#include <cmath>
#include <filesystem>

namespace festoria::script {

namespace {

bool compare(int actual, Comparison comparison, int expected)
{
    switch (comparison) {
    case Comparison::Equal: return actual == expected;
    case Comparison::AtLeast: return actual >= expected;
    case Comparison::AtMost: return actual <= expected;
    }
    // Reached only if the value is none of the enumerators; the comparison then fails.
    return false;
}

std::string writablePath(const std::string& path) { return stage::FileUtils::getInstance().getWritablePath() + path; }

std::string noNodeNamed(const std::string& name) { return "no node named " + quoted(name); }

std::string joinedQuoted(const std::vector<std::string>& texts)
{
    std::string joined;
    for (const std::string& text : texts)
        joined += (joined.empty() ? "" : ", ") + quoted(text);
    return joined;
}

// The store's value under the key, read as the type the script wrote; an absent key reads as the
// store's default for that type.
struct StoreReading {
    bool matches;
    std::string asRead;
};

// The alternative held by the expected value selects the getter, so the same key can be read as a
// bool, int, float or text depending on how the script wrote the value. Besides the result it
// returns the value as text, for the message.
StoreReading readStore(const std::string& key, const StoreValue& expected)
{
    stage::UserDefault& store = stage::UserDefault::getInstance();
    return std::visit(
        [&](const auto& value) -> StoreReading {
            using T = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<T, bool>) {
                const bool actual = store.getBoolForKey(key);
                return {actual == value, actual ? "true" : "false"};
            } else if constexpr (std::is_same_v<T, int>) {
                const int actual = store.getIntegerForKey(key);
                return {actual == value, std::to_string(actual)};
            } else if constexpr (std::is_same_v<T, float>) {
                const float actual = store.getFloatForKey(key);
                // The tolerance is relative for values above 1 in size and absolute below:
                // expecting 1000 accepts about 0.1 either way, expecting 0.5 accepts 0.0001. An
                // exact comparison would fail on values that lost digits when stored as text or
                // converted from the script's number.
                return {std::fabs(actual - value) <= 1e-4f * std::max(1.0f, std::fabs(value)), formatNumber(actual)};
            } else {
                const std::string actual = store.getStringForKey(key);
                return {actual == value, quoted(actual)};
            }
        },
        expected);
}

}  // namespace

// The visit picks the overload for the alternative held, so a new kind of check does not compile
// until it has an overload here. The method cannot be const because the sound overload moves the
// watch.
Verdict ConditionChecker::evaluate(const Condition& condition)
{
    Verdict verdict = std::visit([this](const auto& check) { return (*this)(check); }, condition.check);
    // This inequality of two bools flips the result when the condition is negated. The found text
    // stays as it is, since it describes what is there and not whether that was wanted.
    verdict.holds = verdict.holds != condition.negated;
    return verdict;
}

Verdict ConditionChecker::operator()(const check::Scene& check) const
{
    // The transition is tested before the name is asked for, so no scene name matches until it is
    // over. As the raw verdict is false, a negated scene check holds during a transition.
    if (_host.isTransitionRunning())
        return {false, "a transition running"};
    const std::string name = _host.sceneClassName();
    return {name == check.className, name.empty() ? "no scene" : "scene " + name};
}

Verdict ConditionChecker::operator()(const check::NodeVisible& check) const
{
    stage::Node* scene = _stage.currentScene();
    if (findVisibleNode(scene, check.name))
        return {true, quoted(check.name) + " visible"};
    // The second lookup serves the message, telling a hidden node from a missing one. Both give
    // false, so the negated form written as `hidden` in a script holds for a missing node too.
    return {false, findAnyNode(scene, check.name) ? quoted(check.name) + " hidden" : noNodeNamed(check.name)};
}

Verdict ConditionChecker::operator()(const check::PictureVisible& check) const
{
    if (findVisiblePicture(_stage.currentScene(), check.path))
        return {true, "a visible sprite showing " + quoted(check.path)};
    return {false, "no visible sprite showing " + quoted(check.path)};
}

Verdict ConditionChecker::operator()(const check::NodeExists& check) const
{
    if (findAnyNode(_stage.currentScene(), check.name))
        return {true, "a node named " + quoted(check.name)};
    return {false, noNodeNamed(check.name)};
}

Verdict ConditionChecker::operator()(const check::WidgetEnabled& check) const
{
    // A visible node is preferred to a hidden one of the same name, so a hidden duplicate earlier
    // in the tree does not decide the check.
    stage::Node* node = findNodeToCheck(_stage.currentScene(), check.name);
    if (!node)
        return {false, noNodeNamed(check.name)};
    const auto* widget = dynamic_cast<const stage::ui::Widget*>(node);
    // A node of that name that is no widget fails for both `enabled` and `disabled`, as it has no
    // such state to compare.
    if (!widget)
        return {false, quoted(check.name) + ", a node that is not a widget"};
    return {widget->isEnabled() == check.enabled, quoted(check.name) + (widget->isEnabled() ? " enabled" : " disabled")};
}

Verdict ConditionChecker::operator()(const check::NodeCount& check) const
{
    const int count = countNodes(_stage.currentScene(), check.name);
    return {compare(count, check.comparison, check.count),
            std::to_string(count) + (count == 1 ? " node" : " nodes") + " named " + quoted(check.name)};
}

Verdict ConditionChecker::operator()(const check::Store& check) const
{
    const StoreReading reading = readStore(check.key, check.value);
    // The entries are searched for the wording alone: the verdict is already settled by the typed
    // reading. An absent key can therefore match, when the default it reads as equals the expected
    // value, and the message then says that the key was absent.
    for (const auto& entry : stage::UserDefault::getInstance().getAllEntries())
        if (entry.key == check.key)
            return {reading.matches, check.key + " = " + reading.asRead + " (stored as " + entry.type + " " +
                                         entry.value + ")"};
    return {reading.matches, check.key + " absent, reading as " + reading.asRead};
}

Verdict ConditionChecker::operator()(const check::File& check) const
{
    std::error_code error;
    // The overload with an error code does not throw for a path that cannot be examined; such a
    // path counts as no file.
    if (std::filesystem::exists(writablePath(check.path), error))
        return {true, "the file " + quoted(check.path)};
    return {false, "no file " + quoted(check.path) + " in the writable folder"};
}

Verdict ConditionChecker::operator()(const check::ImageSize& check) const
{
    const auto data = stage::FileUtils::getInstance().getDataFromFile(writablePath(check.path));
    if (!data)
        return {false, "no file " + quoted(check.path) + " in the writable folder"};
    static constexpr uint8_t kPngSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The length is tested first, since comparing the eight signature bytes against shorter data
    // would read past its end. An empty or cut-off file thus becomes "not a readable PNG".
    const bool png = data->size() >= sizeof kPngSignature && std::equal(std::begin(kPngSignature), std::end(kPngSignature), data->begin());
    // Decoding is tried only after the signature matched, so a picture in another format fails
    // this check even if the decoder could read it.
    const auto image = png ? stage::Image::decode(data->data(), data->size()) : std::nullopt;
    if (!image)
        return {false, quoted(check.path) + " not a readable PNG"};
    return {image->width() == check.width && image->height() == check.height,
            quoted(check.path) + " a PNG of " + std::to_string(image->width()) + " x " + std::to_string(image->height())};
}

Verdict ConditionChecker::operator()(const check::FileCount& check) const
{
    const int count = static_cast<int>(stage::FileUtils::getInstance().listFiles(writablePath(check.dir)).size());
    return {compare(count, check.comparison, check.count),
            std::to_string(count) + (count == 1 ? " file" : " files") + " in " + quoted(check.dir)};
}

Verdict ConditionChecker::operator()(const check::Sound& check)
{
    // No value means that no sound output is being recorded, which is different from an empty
    // list, where recording works but no effect has started.
    const auto started = _sounds.effectsSinceLastHeld();
    if (!started)
        return {false, "no recorded sound output"};
    if (std::find(started->begin(), started->end(), check.path) == started->end())
        return {false, started->empty() ? "no effect started since the last sound check"
                                        : "effects " + joinedQuoted(*started) + " started since the last sound check"};
    // The watch moves on only after a match. A failed check leaves the list as it was, so
    // repeating the check later still sees the effects that started before. This happens before
    // negation is applied, so a match inside `not` also moves it.
    _sounds.markHeld();
    return {true, "the effect " + quoted(check.path) + " started"};
}

Verdict ConditionChecker::operator()(const check::Music& check)
{
    const auto music = _sounds.musicPlaying();
    if (!music)
        return {false, "no recorded sound output"};
    // An empty name means that nothing is playing, so a check with an empty path holds in silence.
    return {*music == check.path, music->empty() ? "no music playing" : "music " + quoted(*music) + " playing"};
}

Verdict ConditionChecker::operator()(const check::Dialog& check) const
{
    const std::vector<std::string> open = _host.openDialogTexts();
    // The whole text must be equal; a part of a dialog's text does not match. One matching dialog
    // among several open ones is enough.
    const bool shown = std::find(open.begin(), open.end(), check.text) != open.end();
    return {shown, open.empty() ? "no dialog open" : "dialogs " + joinedQuoted(open) + " open"};
}

Verdict ConditionChecker::operator()(const check::Position& check) const
{
    const stage::Node* node = findNodeToCheck(_stage.currentScene(), check.name);
    if (!node)
        return {false, noNodeNamed(check.name)};
    const stage::Vec2 position = node->getPosition();
    // The tolerance is a radius, not a limit per axis: with a tolerance of 5, being off by (3, 4)
    // still holds and by (4, 4) does not. The position compared is the node's own, without the
    // conversion to world space that gesture targets go through.
    return {position.distance(check.position) <= check.tolerance, quoted(check.name) + " at " + formatPoint(position)};
}

Verdict ConditionChecker::operator()(const check::Scale& check) const
{
    const stage::Node* node = findNodeToCheck(_stage.currentScene(), check.name);
    if (!node)
        return {false, noNodeNamed(check.name)};
    const float x = node->getScaleX(), y = node->getScaleY();
    // Both axes must be near the one expected scale, so a node stretched to (1, 1.5) does not pass
    // as scaled 1 with a tolerance of 0.1.
    const bool near = std::fabs(x - check.scale) <= check.tolerance && std::fabs(y - check.scale) <= check.tolerance;
    return {near, quoted(check.name) + " scaled " + formatPoint({x, y})};
}

Verdict ConditionChecker::operator()(const check::Ended&) const
{
    const bool ended = _host.hasEnded();
    return {ended, ended ? "the application ended" : "the application running"};
}

}  // namespace festoria::script
