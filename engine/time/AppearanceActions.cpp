/*
 * Turns an interval's progress into the opacity, colour or visibility of the target. Starting an
 * action records what the target has at that moment, and update() works from that record and the
 * progress alone, so rounding doesn't build up from frame to frame. startWithTarget() therefore
 * has to run before update(). Fades and tints mix their values in channelAt(); Blink switches
 * visibility and puts it back in stop().
 */
#include "time/AppearanceActions.h"

#include "scene/Node.h"

#include <algorithm>
#include <cmath>

namespace stage {

namespace {
// Eases may overshoot: keep channels in range. Rounds, so the end value is exact.
uint8_t channelAt(float from, float to, float progress)
{
    const float value = progress == 1 ? to : from + (to - from) * progress;
    // Clamped after rounding and before the cast, which would otherwise wrap. From 0 to 255,
    // progress 0.5 gives 127.5 and so 128; progress 1.1 gives 281, held at 255.
    return static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L));
}
}  // namespace

// --- fades ---------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return makeAutoreleased<FadeTo>(duration, opacity); }

FadeTo::FadeTo(float duration, uint8_t opacity) : _endOpacity(opacity) { initWithDuration(duration); }

void FadeTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    // Read at the start, not at creation, so a fade later in a sequence begins at the opacity the
    // earlier actions left.
    _startOpacity = target->getOpacity();
}

void FadeTo::update(float progress) { _target->setOpacity(channelAt(_startOpacity, _endOpacity, progress)); }

FadeIn* FadeIn::create(float duration) { return makeAutoreleased<FadeIn>(duration); }
FadeTo* FadeIn::reverse() const { return FadeOut::create(_duration); }

FadeOut* FadeOut::create(float duration) { return makeAutoreleased<FadeOut>(duration); }
FadeTo* FadeOut::reverse() const { return FadeIn::create(_duration); }

// --- tints ---------------------------------------------------------------------------------------

TintTo* TintTo::create(float duration, const Color3B& color) { return makeAutoreleased<TintTo>(duration, color); }

TintTo::TintTo(float duration, const Color3B& color) : _endColor(color) { initWithDuration(duration); }

void TintTo::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startColor = target->getColor();
}

void TintTo::update(float progress)
{
    _target->setColor({channelAt(_startColor.r, _endColor.r, progress), channelAt(_startColor.g, _endColor.g, progress),
                       channelAt(_startColor.b, _endColor.b, progress)});
}

TintBy* TintBy::create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
{
    return makeAutoreleased<TintBy>(duration, deltaRed, deltaGreen, deltaBlue);
}

TintBy::TintBy(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue)
    : _delta{deltaRed, deltaGreen, deltaBlue}
{
    initWithDuration(duration);
}

void TintBy::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _startColor = target->getColor();
}

void TintBy::update(float progress)
{
    auto channel = [progress](uint8_t start, int16_t delta) {
        // The sum is an int and isn't clamped here, only the mixed result is. Start 200 with delta
        // 100 aims at 300, so the channel is at 250 halfway and stays at 255 from about progress
        // 0.55.
        return channelAt(start, static_cast<float>(start + delta), progress);
    };
    _target->setColor({channel(_startColor.r, _delta[0]), channel(_startColor.g, _delta[1]),
                       channel(_startColor.b, _delta[2])});
}

// --- blinking ------------------------------------------------------------------------------------

Blink* Blink::create(float duration, int times) { return makeAutoreleased<Blink>(duration, times); }

// At least one blink, which also keeps update() from dividing by zero.
Blink::Blink(float duration, int times) : _times(std::max(1, times)) { initWithDuration(duration); }

void Blink::startWithTarget(Node* target)
{
    ActionInterval::startWithTarget(target);
    _originalVisible = target->isVisible();
}

void Blink::stop()
{
    // Needed because update(1) can leave the target hidden: with 2 blinks the remainder at the end
    // is 0, the hidden half. The check covers an action that has no target.
    if (_target)
        _target->setVisible(_originalVisible);
    ActionInterval::stop();
}

void Blink::update(float progress)
{
    // Each blink is hidden for its first half and shown for its second.
    const float slice = 1.0f / static_cast<float>(_times);
    // With 2 blinks a slice is 0.5: progress 0.6 leaves 0.1, which is hidden, and 0.8 leaves 0.3,
    // which is shown.
    const float within = std::fmod(progress, slice);
    _target->setVisible(within > slice / 2);
}

}  // namespace stage
