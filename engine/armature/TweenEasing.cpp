/*
 * Resolves easing names to plain function pointers by scanning a constant table from the top with
 * a case-sensitive comparison. The result has three states: a function, a null function for
 * "none", and no value for a name the table lacks. A caller therefore tests the optional first and
 * the pointer second.
 */
#include "armature/TweenEasing.h"

#include "time/Ease.h"

namespace stage {

namespace {

struct NamedTween {
    const char* name;
    // A plain pointer has no room for default arguments, so a curve with a second parameter does
    // not fit. The elastic entries go through lambdas without captures, which convert to this type
    // and let the call fill in the period.
    TweenFunction function;
};

// The elastic curves take a period; keyframes use the default one.
constexpr NamedTween kTweens[] = {
    {"none", nullptr},
    {"linear", ease::linear},
    {"sineIn", ease::sineIn},
    {"sineOut", ease::sineOut},
    {"sineInOut", ease::sineInOut},
    {"quadraticIn", ease::quadraticIn},
    {"quadraticOut", ease::quadraticOut},
    {"quadraticInOut", ease::quadraticInOut},
    {"cubicIn", ease::cubicIn},
    {"cubicOut", ease::cubicOut},
    {"cubicInOut", ease::cubicInOut},
    {"quarticIn", ease::quarticIn},
    {"quarticOut", ease::quarticOut},
    {"quarticInOut", ease::quarticInOut},
    {"quinticIn", ease::quinticIn},
    {"quinticOut", ease::quinticOut},
    {"quinticInOut", ease::quinticInOut},
    {"circularIn", ease::circularIn},
    {"circularOut", ease::circularOut},
    {"circularInOut", ease::circularInOut},
    {"exponentialIn", ease::exponentialIn},
    {"exponentialOut", ease::exponentialOut},
    {"exponentialInOut", ease::exponentialInOut},
    {"backIn", ease::backIn},
    {"backOut", ease::backOut},
    {"backInOut", ease::backInOut},
    {"elasticIn", [](float t) { return ease::elasticIn(t); }},
    {"elasticOut", [](float t) { return ease::elasticOut(t); }},
    {"elasticInOut", [](float t) { return ease::elasticInOut(t); }},
    {"bounceIn", ease::bounceIn},
    {"bounceOut", ease::bounceOut},
    {"bounceInOut", ease::bounceInOut},
};

}  // namespace

std::optional<TweenFunction> tweenFunctionByName(const std::string& name)
{
    for (const NamedTween& tween : kTweens)
        if (name == tween.name)
            return tween.function;
    return std::nullopt;
}

}  // namespace stage
