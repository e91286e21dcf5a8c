// Every easing curve at its ends and its middle, plain and as an action.

#include "TimeTestSupport.h"
#include "time/Actions.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

namespace stage::testing {
namespace {

// One row serves two suites: `curve` and `half` are checked directly, and rows with a `wrap` are
// also run as an action on a node.
struct EaseCase {
    std::string name;
    // A std::function because some rows hold plain functions and others lambdas that fix an
    // exponent or a period.
    std::function<float(float)> curve;
    float half;  // the value at progress 0.5
    std::function<ActionInterval*(ActionInterval*)> wrap;  // the ease action, if there is one
};

std::ostream& operator<<(std::ostream& out, const EaseCase& c) { return out << c.name; }

// Turns an ease class into a factory the table can store, since a template's create cannot be
// named without its class.
template <class E>
std::function<ActionInterval*(ActionInterval*)> action()
{
    return [](ActionInterval* a) { return E::create(a); };
}
// The same for eases that take a number, kept by value in the factory because the table outlives
// this call.
template <class E>
std::function<ActionInterval*(ActionInterval*)> action(float parameter)
{
    return [parameter](ActionInterval* a) { return E::create(a, parameter); };
}

// Subtracted from 0 for backIn, which dips below its start, and added to 1 for backOut, which
// overshoots its end.
constexpr float kBackHalf = 0.0876975f;    // 0.25 × (1.70158 - 2.70158 / 2)
constexpr float kElasticHalf = 0.015625f;  // 2^-5 × sin(5π/6)

// Most Out curves mirror their In curve, so the two middles add up to 1, as 0.25 and 0.75 do for
// the quadratic pair. The power pair does not: powerOut takes the root, 0.5^(1/2) = 0.7071. The
// InOut curves pass through 0.5 because their halves mirror each other.
const EaseCase kCases[] = {
    {"linear", ease::linear, 0.5f, nullptr},  // null: a timeline curve without an action
    {"powerIn", [](float t) { return ease::powerIn(t, 2); }, 0.25f, action<EaseIn>(2)},
    {"powerOut", [](float t) { return ease::powerOut(t, 2); }, 0.70710678f, action<EaseOut>(2)},
    {"powerInOut", [](float t) { return ease::powerInOut(t, 3); }, 0.5f, action<EaseInOut>(3)},
    {"sineIn", ease::sineIn, 0.29289322f, action<EaseSineIn>()},
    {"sineOut", ease::sineOut, 0.70710678f, action<EaseSineOut>()},
    {"sineInOut", ease::sineInOut, 0.5f, action<EaseSineInOut>()},
    {"quadraticIn", ease::quadraticIn, 0.25f, action<EaseQuadraticActionIn>()},
    {"quadraticOut", ease::quadraticOut, 0.75f, action<EaseQuadraticActionOut>()},
    {"quadraticInOut", ease::quadraticInOut, 0.5f, action<EaseQuadraticActionInOut>()},
    {"cubicIn", ease::cubicIn, 0.125f, nullptr},
    {"cubicOut", ease::cubicOut, 0.875f, nullptr},
    {"cubicInOut", ease::cubicInOut, 0.5f, nullptr},
    {"quarticIn", ease::quarticIn, 0.0625f, nullptr},
    {"quarticOut", ease::quarticOut, 0.9375f, nullptr},
    {"quarticInOut", ease::quarticInOut, 0.5f, nullptr},
    {"quinticIn", ease::quinticIn, 0.03125f, nullptr},
    {"quinticOut", ease::quinticOut, 0.96875f, nullptr},
    {"quinticInOut", ease::quinticInOut, 0.5f, nullptr},
    {"circularIn", ease::circularIn, 0.13397460f, nullptr},
    {"circularOut", ease::circularOut, 0.86602540f, nullptr},
    {"circularInOut", ease::circularInOut, 0.5f, nullptr},
    {"exponentialIn", ease::exponentialIn, 0.03125f, action<EaseExponentialIn>()},
    {"exponentialOut", ease::exponentialOut, 0.96875f, action<EaseExponentialOut>()},
    {"exponentialInOut", ease::exponentialInOut, 0.5f, action<EaseExponentialInOut>()},
    {"backIn", ease::backIn, -kBackHalf, action<EaseBackIn>()},
    {"backOut", ease::backOut, 1 + kBackHalf, action<EaseBackOut>()},
    {"backInOut", ease::backInOut, 0.5f, action<EaseBackInOut>()},
    {"elasticIn", [](float t) { return ease::elasticIn(t); }, -kElasticHalf, action<EaseElasticIn>()},
    {"elasticOut", [](float t) { return ease::elasticOut(t); }, 1 + kElasticHalf, action<EaseElasticOut>()},
    {"elasticInOut", [](float t) { return ease::elasticInOut(t); }, 0.5f, action<EaseElasticInOut>()},
    {"elasticOutPeriod", [](float t) { return ease::elasticOut(t, 0.45f); }, 0.97606111f, action<EaseElasticOut>(0.45f)},
    {"bounceIn", ease::bounceIn, 0.234375f, action<EaseBounceIn>()},
    {"bounceOut", ease::bounceOut, 0.765625f, action<EaseBounceOut>()},
    {"bounceInOut", ease::bounceInOut, 0.5f, action<EaseBounceInOut>()},
};

std::vector<EaseCase> withActions()
{
    std::vector<EaseCase> cases;
    // A null `wrap` is an empty std::function, which converts to false; calling it would throw, so
    // those rows must not reach EaseActions.
    std::copy_if(std::begin(kCases), std::end(kCases), std::back_inserter(cases), [](const EaseCase& c) { return bool(c.wrap); });
    return cases;
}

class Eases : public FrameTest, public ::testing::WithParamInterface<EaseCase> {};
// A type of its own, so that it can be instantiated with the shorter list while sharing the
// fixture.
class EaseActions : public Eases {};

TEST_P(Eases, StartAtZeroPassTheirMiddleAndEndExactlyAtOne)
{
    EXPECT_EQ(GetParam().curve(0), 0.0f);
    EXPECT_NEAR(GetParam().curve(0.5f), GetParam().half, 2e-6f);
    // The ends are compared exactly, unlike the middle: an action stops on the value at 1, and a
    // rounding error there would leave its target beside its goal.
    EXPECT_EQ(GetParam().curve(1), 1.0f);
}

TEST_P(EaseActions, BendTheProgressOfTheInnerAction)
{
    Node* node = runningNode();
    node->runAction(GetParam().wrap(MoveBy::create(1.0f, {100, 0})));
    runFrames(30);
    // The move spans 100 points, so x is the curve's value in percent; for backIn it is about
    // -8.77, behind the start.
    EXPECT_NEAR(node->getPositionX(), 100 * GetParam().half, 1e-3f);
    runFrames(30);
    EXPECT_EQ(node->getPositionX(), 100);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Shared by both suites, so a curve carries the same name in each.
auto caseName = [](const auto& info) { return info.param.name; };
INSTANTIATE_TEST_SUITE_P(Curves, Eases, ::testing::ValuesIn(kCases), caseName);
INSTANTIATE_TEST_SUITE_P(Curves, EaseActions, ::testing::ValuesIn(withActions()), caseName);

TEST(EaseCurves, ExponentialOutAndElasticOutFollowTheirFormulas)
{
    for (float t : {0.1f, 0.3f, 0.7f, 0.9f}) {
        EXPECT_NEAR(ease::exponentialOut(t), 1 - std::pow(2.0f, -10 * t), 1e-6f) << t;
        // The shift of 0.075 is a quarter of the period 0.3. At t = 0.3 the sine is at 3π/2, so
        // the value is 1 - 2^-3 = 0.875.
        EXPECT_NEAR(ease::elasticOut(t, 0.3f), std::pow(2.0f, -10 * t) * std::sin((t - 0.075f) * 2 * kPi / 0.3f) + 1, 1e-5f) << t;
    }
}

TEST(EaseCurves, BackOutOvershootsByAboutTenPercent)
{
    float peak = 0;
    // The peak lies inside the range, near progress 0.58, so the curve is sampled in steps of
    // 0.001 instead of being read at a fixed point.
    for (int i = 0; i <= 1000; ++i)
        peak = std::max(peak, ease::backOut(i / 1000.0f));
    EXPECT_NEAR(peak, 1.1f, 0.005f);
}

}  // namespace
}  // namespace stage::testing
