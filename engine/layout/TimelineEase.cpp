/*
 * Looks up the easing curves of timeline keyframes by name and applies them. Every TimelineEase
 * points at one entry of the constant table kCurves and carries its own parameter, so copies are
 * cheap and the pointer stays valid for the whole run. fromName(), linear() and hold() pick the
 * entry; apply() then calls whichever function that entry holds.
 */
#include "layout/TimelineEase.h"

#include "time/Ease.h"

namespace stage {

// Each entry sets exactly one of the two function pointers and leaves the other null; apply()
// relies on that.
struct TimelineEase::Curve {
    const char* name;
    float (*plain)(float);
    float (*withParameter)(float, float);
    float defaultParameter;
};

namespace {

using Curve = TimelineEase::Curve;

// Zero at any progress, even 1, so the value never starts towards the next keyframe's.
float holdCurve(float) { return 0; }

// The first two entries are the ones with their own constructors.
constexpr Curve kCurves[] = {
    {"linear", ease::linear, nullptr, 0},
    {"none", holdCurve, nullptr, 0},
    {"powerIn", nullptr, ease::powerIn, 2},
    {"powerOut", nullptr, ease::powerOut, 2},
    {"powerInOut", nullptr, ease::powerInOut, 2},
    {"sineIn", ease::sineIn, nullptr, 0},
    {"sineOut", ease::sineOut, nullptr, 0},
    {"sineInOut", ease::sineInOut, nullptr, 0},
    {"quadraticIn", ease::quadraticIn, nullptr, 0},
    {"quadraticOut", ease::quadraticOut, nullptr, 0},
    {"quadraticInOut", ease::quadraticInOut, nullptr, 0},
    {"cubicIn", ease::cubicIn, nullptr, 0},
    {"cubicOut", ease::cubicOut, nullptr, 0},
    {"cubicInOut", ease::cubicInOut, nullptr, 0},
    {"quarticIn", ease::quarticIn, nullptr, 0},
    {"quarticOut", ease::quarticOut, nullptr, 0},
    {"quarticInOut", ease::quarticInOut, nullptr, 0},
    {"quinticIn", ease::quinticIn, nullptr, 0},
    {"quinticOut", ease::quinticOut, nullptr, 0},
    {"quinticInOut", ease::quinticInOut, nullptr, 0},
    {"circularIn", ease::circularIn, nullptr, 0},
    {"circularOut", ease::circularOut, nullptr, 0},
    {"circularInOut", ease::circularInOut, nullptr, 0},
    {"exponentialIn", ease::exponentialIn, nullptr, 0},
    {"exponentialOut", ease::exponentialOut, nullptr, 0},
    {"exponentialInOut", ease::exponentialInOut, nullptr, 0},
    {"backIn", ease::backIn, nullptr, 0},
    {"backOut", ease::backOut, nullptr, 0},
    {"backInOut", ease::backInOut, nullptr, 0},
    {"elasticIn", nullptr, ease::elasticIn, ease::kDefaultElasticPeriod},
    {"elasticOut", nullptr, ease::elasticOut, ease::kDefaultElasticPeriod},
    {"elasticInOut", nullptr, ease::elasticInOut, ease::kDefaultElasticPeriod},
    {"bounceIn", ease::bounceIn, nullptr, 0},
    {"bounceOut", ease::bounceOut, nullptr, 0},
    {"bounceInOut", ease::bounceInOut, nullptr, 0},
};

}  // namespace

std::optional<TimelineEase> TimelineEase::fromName(const std::string& name, std::optional<float> parameter)
{
    for (const Curve& curve : kCurves) {
        if (name != curve.name)
            continue;
        // A period or rate of zero or less has no curve; the default stands in for it.
        const bool usable = curve.withParameter && parameter && *parameter > 0;
        // "powerIn" with no parameter, -1 or NaN gets 2; with 3 it gets 3. "sineIn" with 3 stores
        // 0, so it still equals a "sineIn" written without one.
        return TimelineEase(&curve, usable ? *parameter : curve.defaultParameter);
    }
    return std::nullopt;
}

// Entry 0 must stay "linear" and entry 1 "none", since linear(), hold() and isHold() find them by
// index.
TimelineEase TimelineEase::linear() { return TimelineEase(&kCurves[0], 0); }

TimelineEase TimelineEase::hold() { return TimelineEase(&kCurves[1], 0); }

const char* TimelineEase::getName() const { return _curve->name; }

// Compares addresses, so an ease from fromName("none") counts as a hold as well.
bool TimelineEase::isHold() const { return _curve == &kCurves[1]; }

float TimelineEase::apply(float progress) const
{
    return _curve->plain ? _curve->plain(progress) : _curve->withParameter(progress, _parameter);
}

}  // namespace stage
