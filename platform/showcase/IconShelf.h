#pragma once
// A shelf of painted balloons and stars along the bottom of the screen that the finger scrolls
// sideways: a horizontal scroll view with bounce and inertia.

namespace stage::ui {
class ScrollView;
}

namespace festoria::showcase {

inline constexpr float kIconShelfHeight = 120;

// `width` points wide, kIconShelfHeight tall, anchored at its lower left.
stage::ui::ScrollView* createIconShelf(float width, float scale);

}  // namespace festoria::showcase
