#pragma once
// A row of three hearts read from a layout built in memory, beating and bobbing one after another
// on the layout's own looping timeline.

namespace stage {
class Node;
}

namespace festoria::showcase {

inline constexpr float kHeartBannerWidth = 300, kHeartBannerHeight = 90;

// The layout's root (anchored at its lower left), its timeline already playing; null when the
// layout cannot be read.
stage::Node* createHeartBanner(float scale);

}  // namespace festoria::showcase
