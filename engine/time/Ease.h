#pragma once
// Easing curves over progress 0..1: each maps 0 to 0 and 1 to exactly 1. The "in" curves start
// slowly, the "out" ones end slowly, "in-out" do both. Back and elastic curves overshoot on the
// way. Used by the ease actions and by the layout timelines' keyframes.

namespace stage::ease {

float linear(float t);

// t to the power `rate` (and its out and in-out mirrors).
float powerIn(float t, float rate);
float powerOut(float t, float rate);
float powerInOut(float t, float rate);

float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);

float quadraticIn(float t);
float quadraticOut(float t);
float quadraticInOut(float t);

float cubicIn(float t);
float cubicOut(float t);
float cubicInOut(float t);

float quarticIn(float t);
float quarticOut(float t);
float quarticInOut(float t);

float quinticIn(float t);
float quinticOut(float t);
float quinticInOut(float t);

float circularIn(float t);
float circularOut(float t);
float circularInOut(float t);

float exponentialIn(float t);
float exponentialOut(float t);
float exponentialInOut(float t);

// Overshoot 1.70158 (about 10% past the end).
float backIn(float t);
float backOut(float t);
float backInOut(float t);

constexpr float kDefaultElasticPeriod = 0.3f;
float elasticIn(float t, float period = kDefaultElasticPeriod);
float elasticOut(float t, float period = kDefaultElasticPeriod);
float elasticInOut(float t, float period = kDefaultElasticPeriod);

float bounceIn(float t);
float bounceOut(float t);
float bounceInOut(float t);

}  // namespace stage::ease
