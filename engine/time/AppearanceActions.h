/*
 * Declares interval actions that change how a node looks. Constructor arguments describe the
 * change, while the start values are filled in by startWithTarget(), so one action can be started
 * again and then works from the target's new state. clone() passes on only the arguments, never
 * the start values or the progress.
 */
#pragma once
// Opacity, colour and blinking.

#include "core/Color.h"
#include "time/ActionInterval.h"

#include <cstdint>

namespace stage {

// Moves opacity from the target's current value to a fixed one. It has no reverse() of its own, as
// the opacity to go back to isn't known until it starts; FadeIn and FadeOut name each other
// instead.
class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    FadeTo(float duration, uint8_t opacity);
    FadeTo* clone() const override { return create(_duration, _endOpacity); }
    void startWithTarget(Node* target) override;
    void update(float progress) override;

protected:
    // Replaced by the target's opacity at each start; the 255 only holds until then.
    uint8_t _startOpacity = 255;
    uint8_t _endOpacity;
};

// To full opacity from whatever the target has.
class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    // Fixes just the end. The target isn't made transparent first, so one already at 255 shows no
    // change.
    explicit FadeIn(float duration) : FadeTo(duration, 255) {}
    FadeIn* clone() const override { return create(_duration); }
    FadeTo* reverse() const override;  // FadeOut
};

// To transparent from whatever the target has.
class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    explicit FadeOut(float duration) : FadeTo(duration, 0) {}
    FadeOut* clone() const override { return create(_duration); }
    FadeTo* reverse() const override;  // FadeIn
};

class TintTo : public ActionInterval {
public:
    static TintTo* create(float duration, const Color3B& color);
    static TintTo* create(float duration, uint8_t red, uint8_t green, uint8_t blue) { return create(duration, {red, green, blue}); }
    TintTo(float duration, const Color3B& color);
    TintTo* clone() const override { return create(_duration, _endColor); }
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    Color3B _startColor, _endColor;
};

// Adds to each channel of the colour the target starts with (clamped to 0..255).
class TintBy : public ActionInterval {
public:
    static TintBy* create(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    TintBy(float duration, int16_t deltaRed, int16_t deltaGreen, int16_t deltaBlue);
    TintBy* clone() const override { return create(_duration, _delta[0], _delta[1], _delta[2]); }
    // Negates the deltas, which restores the old colour only where no channel was clamped: 200
    // plus 100 stops at 255, and taking 100 away then gives 155.
    TintBy* reverse() const override { return create(_duration, -_delta[0], -_delta[1], -_delta[2]); }
    void startWithTarget(Node* target) override;
    void update(float progress) override;

private:
    // Red, green, blue. Signed and wider than a channel, so a delta can darken and can span the
    // full range from -255 to 255.
    int16_t _delta[3];
    Color3B _startColor;
};

// Hides and shows the target `times` times; it ends as visible as it started.
class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    Blink(float duration, int times);
    Blink* clone() const override { return create(_duration, _times); }
    // Same as clone(): the hide and show pattern is the same when reversed, and the visibility to
    // restore is read at the start.
    Blink* reverse() const override { return create(_duration, _times); }
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;

private:
    int _times;
    // What stop() restores, read from the target at each start.
    bool _originalVisible = true;
};

}  // namespace stage
