#pragma once
// Keyframe easings of armature movements, by the names the export uses.

#include <optional>
#include <string>

namespace stage {

// Maps progress 0..1 between two keyframes to the share of the change shown.
using TweenFunction = float (*)(float);

// "linear", the curves of stage::ease by their function names ("sineIn", "backOut",
// "elasticInOut", ...), or "none" (null: the keyframe holds until the next one). Nothing for an
// unknown name.
std::optional<TweenFunction> tweenFunctionByName(const std::string& name);

}  // namespace stage
