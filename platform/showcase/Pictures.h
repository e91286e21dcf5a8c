#pragma once
// The showcase's pictures, painted in code. `scale` is pixels per design point, so the pictures
// stay sharp at any frame size; each returns an autoreleased surface whose size in points is
// the picture's size given here.

#include "core/Color.h"

namespace stage {
class Surface;
}

namespace festoria::showcase {

// Pastel palette shared by the pictures and the scene.
namespace palette {
inline constexpr stage::Color4B kSunFace{255, 222, 115, 255};
inline constexpr stage::Color4B kSunRays{255, 190, 120, 255};
inline constexpr stage::Color4B kBalloonPink{255, 170, 196, 255};
inline constexpr stage::Color4B kBalloonMint{150, 226, 196, 255};
inline constexpr stage::Color4B kBalloonLilac{196, 176, 246, 255};
inline constexpr stage::Color4B kStar{255, 214, 120, 255};
inline constexpr stage::Color4B kSkyTop{160, 214, 250, 255};
inline constexpr stage::Color4B kSkyBottom{255, 226, 232, 255};
inline constexpr stage::Color4B kHill{170, 222, 150, 255};
inline constexpr stage::Color4B kTitle{255, 255, 255, 255};
inline constexpr stage::Color4B kTitleOutline{240, 130, 170, 255};
inline constexpr stage::Color4B kTitleShadow{200, 110, 170, 200};
}  // namespace palette

stage::Surface* paintSun(float scale);                              // 220 × 220 points
stage::Surface* paintBalloon(stage::Color4B color, float scale);    // 120 × 230 points, knot at the bottom of the body
stage::Surface* paintStar(float scale);                             // 120 × 120 points
stage::Surface* paintSparkle(float scale);                          // 48 × 48 points, a four-pointed twinkle
stage::Surface* paintCloud(float scale);                            // 200 × 100 points
stage::Surface* paintHill(float width, float height, float scale);  // a rolling green hill, width × height points
// Diagonal stripes, `period` points per stripe pair, width × height points; shifting the pattern
// by `period` / sin(45°) along x shows the same picture.
stage::Surface* paintStripes(float width, float height, float period, float scale);
stage::Surface* paintDisc(float diameter, float scale);             // white, the clip's stencil
stage::Surface* paintRing(float diameter, float thickness, float scale);  // the round window's frame
stage::Surface* paintHeart(stage::Color4B color, float scale);      // 64 × 58 points
stage::Surface* paintSoftDot(float scale);                          // 32 × 32 points, white fading out from the middle
// The flower figure's parts.
stage::Surface* paintStem(float scale);      // 14 × 170 points, upright
stage::Surface* paintLeaf(float scale);      // 80 × 40 points, pointing right, its base at the left
stage::Surface* paintPetals(float scale);    // 130 × 130 points, a ring of petals
stage::Surface* paintBlossomFace(float scale);  // 60 × 60 points, the smiling middle

}  // namespace festoria::showcase
