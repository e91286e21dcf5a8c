#pragma once
// The curve a keyframe eases along towards the next keyframe: "linear", any curve of time/Ease.h
// by its name there ("sineIn", "backOut", "elasticOut", ...), or "none", which holds the value
// until the next keyframe. Power and elastic curves take a parameter (the rate, the period).

#include <optional>
#include <string>

namespace stage {

class TimelineEase {
public:
    // Null for a name that is not a curve; a parameter is ignored by curves without one.
    static std::optional<TimelineEase> fromName(const std::string& name, std::optional<float> parameter = {});
    static TimelineEase linear();
    static TimelineEase hold();

    const char* getName() const;
    float getParameter() const { return _parameter; }
    bool isHold() const;
    // Progress 0..1 through the curve (backs and elastics overshoot on the way).
    float apply(float progress) const;

    bool operator==(const TimelineEase& other) const = default;

    struct Curve;

private:
    TimelineEase(const Curve* curve, float parameter) : _curve(curve), _parameter(parameter) {}

    const Curve* _curve;
    float _parameter;
};

}  // namespace stage
