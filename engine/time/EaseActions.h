/*
 * Bends an action's progress: update() sends the raw progress through the virtual ease(), and the
 * inner action is updated with whatever comes out. EaseCurve answers ease() with the static
 * apply() of its template argument, a small struct that also says whether a parameter is taken or
 * needed and which struct runs backwards. Plain and Tuned build those structs from free functions,
 * so a new ease takes a declaration, a one-line struct and an alias, but no new class body.
 */
#pragma once
// Ease actions: wrap an interval action and bend its progress along an easing curve (Ease.h).
// EaseBackOut::create(MoveTo::create(0.5f, {100, 0})) overshoots the point and settles on it.
//
// Every ease is an EaseCurve<C>, where C names the curve, its parameter and the curve that plays
// it backwards; the usual names are aliases at the end.

#include "core/RefPtr.h"
#include "time/ActionInterval.h"
#include "time/Ease.h"

namespace stage {

// The base of all eases: it lasts as long as the action it wraps.
class ActionEase : public ActionInterval {
public:
    ActionInterval* getInnerAction() const { return _inner; }
    ActionEase* clone() const override = 0;
    ActionEase* reverse() const override { return nullptr; }
    void startWithTarget(Node* target) override;
    void stop() override;
    // The eased value isn't clamped, so a curve that overshoots hands the inner action a progress
    // outside 0 to 1, and the inner update() must cope with it.
    void update(float progress) override { _inner->update(ease(progress)); }

protected:
    explicit ActionEase(ActionInterval* action);
    virtual float ease(float progress) const = 0;

    RefPtr<ActionInterval> _inner;
};

template <class Curve>
class EaseCurve : public ActionEase {
public:
    // Only for curves that work without a given parameter: EaseElasticIn::create(move) uses the
    // default period, while EaseIn::create(move) doesn't compile.
    static EaseCurve* create(ActionInterval* action)
        requires(!Curve::kNeedsParameter)
    {
        // A null action gives a null ease, because the constructor reads the action's duration.
        // Plain curves get 0 here, which their apply() ignores.
        return action ? makeAutoreleased<EaseCurve>(action, Curve::kDefaultParameter) : nullptr;
    }
    static EaseCurve* create(ActionInterval* action, float parameter)
        requires(Curve::kTakesParameter)
    {
        return action ? makeAutoreleased<EaseCurve>(action, parameter) : nullptr;
    }
    EaseCurve(ActionInterval* action, float parameter) : ActionEase(action), _parameter(parameter) {}

    // The rate or the period.
    float getParameter() const { return _parameter; }
    // Clones the inner action too, since it keeps the start state of its run: two eases sharing
    // one would overwrite each other's. Calls the constructor rather than create(), which some
    // curves offer only with a parameter and others only without.
    EaseCurve* clone() const override { return makeAutoreleased<EaseCurve>(_inner->clone(), _parameter); }
    // The inner action reversed, under the mirrored curve (in becomes out).
    ActionEase* reverse() const override
    {
        // Some actions have no reverse, MoveTo for one, and then neither has the ease around them.
        ActionInterval* back = _inner->reverse();
        // The parameter goes over unchanged: EaseIn with rate 3 becomes EaseOut with rate 3 around
        // the reversed action.
        return back ? makeAutoreleased<EaseCurve<typename Curve::Reverse>>(back, _parameter) : nullptr;
    }

protected:
    float ease(float progress) const override { return Curve::apply(progress, _parameter); }

private:
    float _parameter;
};

namespace curve {

// A curve with a fixed shape. apply() takes a second argument only so that EaseCurve can call both
// kinds alike, and drops it.
template <float (*F)(float), class R>
struct Plain {
    static constexpr bool kTakesParameter = false, kNeedsParameter = false;
    static constexpr float kDefaultParameter = 0;
    using Reverse = R;
    static float apply(float t, float) { return F(t); }
};

// A parameter that has no default and must be given.
inline constexpr float kRequired = -1.0f;

// A curve with a parameter. Passing kRequired as Default sets kNeedsParameter, which rules out the
// one-argument create(); PowerIn does that, while ElasticIn passes a real period and keeps both
// forms.
template <float (*F)(float, float), float Default, class R>
struct Tuned {
    static constexpr bool kTakesParameter = true, kNeedsParameter = Default == kRequired;
    static constexpr float kDefaultParameter = Default;
    using Reverse = R;
    static float apply(float t, float parameter) { return F(t, parameter); }
};

// Declared ahead because pairs name each other: PowerIn needs PowerOut as its Reverse and the
// other way round. A declared name is enough there, as Reverse is only an alias.
struct PowerIn; struct PowerOut; struct PowerInOut;
struct SineIn; struct SineOut; struct SineInOut;
struct QuadraticIn; struct QuadraticOut; struct QuadraticInOut;
struct ExponentialIn; struct ExponentialOut; struct ExponentialInOut;
struct BackIn; struct BackOut; struct BackInOut;
struct ElasticIn; struct ElasticOut; struct ElasticInOut;
struct BounceIn; struct BounceOut; struct BounceInOut;

struct PowerIn : Tuned<ease::powerIn, kRequired, PowerOut> {};
struct PowerOut : Tuned<ease::powerOut, kRequired, PowerIn> {};
// In-out curves are their own mirror, so reversing one keeps its class.
struct PowerInOut : Tuned<ease::powerInOut, kRequired, PowerInOut> {};
struct SineIn : Plain<ease::sineIn, SineOut> {};
struct SineOut : Plain<ease::sineOut, SineIn> {};
struct SineInOut : Plain<ease::sineInOut, SineInOut> {};
struct QuadraticIn : Plain<ease::quadraticIn, QuadraticOut> {};
struct QuadraticOut : Plain<ease::quadraticOut, QuadraticIn> {};
struct QuadraticInOut : Plain<ease::quadraticInOut, QuadraticInOut> {};
struct ExponentialIn : Plain<ease::exponentialIn, ExponentialOut> {};
struct ExponentialOut : Plain<ease::exponentialOut, ExponentialIn> {};
struct ExponentialInOut : Plain<ease::exponentialInOut, ExponentialInOut> {};
struct BackIn : Plain<ease::backIn, BackOut> {};
struct BackOut : Plain<ease::backOut, BackIn> {};
struct BackInOut : Plain<ease::backInOut, BackInOut> {};
struct ElasticIn : Tuned<ease::elasticIn, ease::kDefaultElasticPeriod, ElasticOut> {};
struct ElasticOut : Tuned<ease::elasticOut, ease::kDefaultElasticPeriod, ElasticIn> {};
struct ElasticInOut : Tuned<ease::elasticInOut, ease::kDefaultElasticPeriod, ElasticInOut> {};
struct BounceIn : Plain<ease::bounceIn, BounceOut> {};
struct BounceOut : Plain<ease::bounceOut, BounceIn> {};
struct BounceInOut : Plain<ease::bounceInOut, BounceInOut> {};

}  // namespace curve

// create(action, rate)
using EaseIn = EaseCurve<curve::PowerIn>;
using EaseOut = EaseCurve<curve::PowerOut>;
using EaseInOut = EaseCurve<curve::PowerInOut>;
// create(action)
using EaseSineIn = EaseCurve<curve::SineIn>;
using EaseSineOut = EaseCurve<curve::SineOut>;
using EaseSineInOut = EaseCurve<curve::SineInOut>;
using EaseQuadraticActionIn = EaseCurve<curve::QuadraticIn>;
using EaseQuadraticActionOut = EaseCurve<curve::QuadraticOut>;
using EaseQuadraticActionInOut = EaseCurve<curve::QuadraticInOut>;
using EaseExponentialIn = EaseCurve<curve::ExponentialIn>;
using EaseExponentialOut = EaseCurve<curve::ExponentialOut>;
using EaseExponentialInOut = EaseCurve<curve::ExponentialInOut>;
using EaseBackIn = EaseCurve<curve::BackIn>;
using EaseBackOut = EaseCurve<curve::BackOut>;
using EaseBackInOut = EaseCurve<curve::BackInOut>;
using EaseBounceIn = EaseCurve<curve::BounceIn>;
using EaseBounceOut = EaseCurve<curve::BounceOut>;
using EaseBounceInOut = EaseCurve<curve::BounceInOut>;
// create(action) with the period 0.3, or create(action, period)
using EaseElasticIn = EaseCurve<curve::ElasticIn>;
using EaseElasticOut = EaseCurve<curve::ElasticOut>;
using EaseElasticInOut = EaseCurve<curve::ElasticInOut>;

}  // namespace stage
