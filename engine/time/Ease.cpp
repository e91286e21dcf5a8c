/*
 * Computes easing curves from a few base formulas in double. Most public functions take a base
 * curve and either return it directly or pass it through outOf() or inOutOf(), which derive the
 * other forms by mirroring. Elastic and bounce are written in their out form, so there the in form
 * is the derived one. The functions keep no state, and the results aren't clamped: back and
 * elastic leave 0..1 on the way.
 */
#include "time/Ease.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Computed in double and rounded once, so the ends come out exact.
namespace stage::ease {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kBackOvershoot = 1.70158;
// Larger because inOutOf() halves the height of a curve: about 2.595 dips 20% below 0, which
// halved is again the 10% of the plain back curve.
constexpr double kBackInOutOvershoot = kBackOvershoot * 1.525;

// Out and in-out forms from an in curve: out(t) = 1 - in(1 - t); in-out runs in, then out, at
// double speed. The ends are pinned: 1 - in(1) may round a hair away from 0.
template <class In>
float outOf(In in, double t)
{
    // Mirroring twice gives the first curve back, so this also turns an out curve into its in
    // form. For t squared, 0.25 gives 1 - 0.5625 = 0.4375.
    return t == 0 || t == 1 ? static_cast<float>(t) : static_cast<float>(1 - in(1 - t));
}

template <class In>
float inOutOf(In in, double t)
{
    if (t == 0 || t == 1)
        return static_cast<float>(t);
    // For t squared, 0.25 gives 0.25 / 2 = 0.125 and 0.75 gives 1 - 0.125 = 0.875. The halves meet
    // at 0.5.
    return static_cast<float>(t < 0.5 ? in(2 * t) / 2 : 1 - in(2 - 2 * t) / 2);
}

double power(double t, double exponent) { return std::pow(t, exponent); }
double sine(double t) { return 1 - std::cos(t * kPi / 2); }
// The limit keeps the root real when t is past 1. At 0.6 the result is 1 - 0.8 = 0.2.
double circular(double t) { return 1 - std::sqrt(std::max(0.0, 1 - t * t)); }
// The power alone would give 1/1024 at 0, so the start is pinned.
double exponential(double t) { return t == 0 ? 0 : std::pow(2.0, 10 * (t - 1)); }
// Negative until t passes overshoot / (overshoot + 1), about 0.63 for the plain curve; that is the
// pull back before the move.
double back(double t, double overshoot) { return t * t * ((overshoot + 1) * t - overshoot); }

double bounce(double t)  // the out form: four falling arcs
{
    // k is d squared, so the first arc reaches exactly 1 at 1 / d. The later arcs touch 1 at both
    // ends and dip to 0.75, 0.9375 and 0.984375, a quarter of the depth each time.
    constexpr double k = 7.5625, d = 2.75;
    if (t < 1 / d)
        return k * t * t;
    if (t < 2 / d) {
        t -= 1.5 / d;
        return k * t * t + 0.75;
    }
    if (t < 2.5 / d) {
        t -= 2.25 / d;
        return k * t * t + 0.9375;
    }
    t -= 2.625 / d;
    return k * t * t + 0.984375;
}

double elastic(double t, double period)  // the out form: a decaying swing around the end
{
    // The swing hasn't died out at 1: with period 0.3 the formula gives about 1.0005 there.
    if (t == 0 || t == 1)
        return t;
    // The period is measured in progress and must not be 0. The curve first crosses 1 at a quarter
    // period, 0.075 for 0.3, then every half period.
    return std::pow(2.0, -10 * t) * std::sin((t - period / 4) * 2 * kPi / period) + 1;
}

}  // namespace

float linear(float t) { return t; }

float powerIn(float t, float rate) { return static_cast<float>(power(t, rate)); }
// The inverse of powerIn(), not the outOf() mirror: at rate 2, 0.25 gives 0.5, where
// quadraticOut() gives 0.4375.
float powerOut(float t, float rate) { return static_cast<float>(power(t, 1.0 / rate)); }
float powerInOut(float t, float rate)
{
    return inOutOf([rate](double x) { return power(x, rate); }, t);
}

float sineIn(float t) { return static_cast<float>(sine(t)); }
// Direct form of the mirrored sine curve, since 1 - sine(1 - t) is the sine of a quarter turn
// times t.
float sineOut(float t) { return static_cast<float>(std::sin(t * kPi / 2)); }
float sineInOut(float t) { return static_cast<float>(-(std::cos(kPi * t) - 1) / 2); }

float quadraticIn(float t) { return static_cast<float>(power(t, 2)); }
float quadraticOut(float t) { return outOf([](double x) { return power(x, 2); }, t); }
float quadraticInOut(float t) { return inOutOf([](double x) { return power(x, 2); }, t); }

float cubicIn(float t) { return static_cast<float>(power(t, 3)); }
float cubicOut(float t) { return outOf([](double x) { return power(x, 3); }, t); }
float cubicInOut(float t) { return inOutOf([](double x) { return power(x, 3); }, t); }

float quarticIn(float t) { return static_cast<float>(power(t, 4)); }
float quarticOut(float t) { return outOf([](double x) { return power(x, 4); }, t); }
float quarticInOut(float t) { return inOutOf([](double x) { return power(x, 4); }, t); }

float quinticIn(float t) { return static_cast<float>(power(t, 5)); }
float quinticOut(float t) { return outOf([](double x) { return power(x, 5); }, t); }
float quinticInOut(float t) { return inOutOf([](double x) { return power(x, 5); }, t); }

float circularIn(float t) { return static_cast<float>(circular(t)); }
float circularOut(float t) { return outOf(circular, t); }
float circularInOut(float t) { return inOutOf(circular, t); }

float exponentialIn(float t) { return static_cast<float>(exponential(t)); }
// Only the end needs pinning: the formula gives exactly 0 at 0 but 1 - 1/1024 at 1.
float exponentialOut(float t) { return t == 1 ? 1 : static_cast<float>(1 - std::pow(2.0, -10.0 * t)); }
float exponentialInOut(float t) { return inOutOf(exponential, t); }

float backIn(float t) { return static_cast<float>(back(t, kBackOvershoot)); }
float backOut(float t)
{
    return outOf([](double x) { return back(x, kBackOvershoot); }, t);
}
float backInOut(float t)
{
    return inOutOf([](double x) { return back(x, kBackInOutOvershoot); }, t);
}

float elasticIn(float t, float period)
{
    // elastic() is already the out form, so mirroring it yields the in form.
    return outOf([period](double x) { return elastic(x, period); }, t);
}
float elasticOut(float t, float period) { return static_cast<float>(elastic(t, period)); }
float elasticInOut(float t, float period)
{
    // Each half swings over half the time: the in half mirrors the out curve.
    return inOutOf([period](double x) { return 1 - elastic(1 - x, period); }, t);
}

float bounceIn(float t) { return outOf(bounce, t); }
float bounceOut(float t) { return static_cast<float>(bounce(t)); }
// The lambda first turns bounce() into its in form, which inOutOf() expects.
float bounceInOut(float t) { return inOutOf([](double x) { return 1 - bounce(1 - x); }, t); }

}  // namespace stage::ease
