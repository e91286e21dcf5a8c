/*
 * Draws a transformed picture over a 32-bit surface with bilinear filtering, eight pixels at a
 * time with AVX2. bilinearOver() walks the rows of each box and finds the sample position of the
 * first pixel; blendSpan() steps that position along the row, and blendEight() fetches, filters
 * and composites. Positions are 16.16 fixed point, and colours are treated as premultiplied by
 * alpha. Callers must check bilinearOverAvailable() first, since the AVX2 instructions fault on a
 * processor without them.
 */
#include "render/BilinearOver.h"

#include <immintrin.h>

#include <algorithm>
#include <cstring>

namespace stage {

bool bilinearOverAvailable()
{
    static const bool available = __builtin_cpu_supports("avx2");
    return available;
}

namespace {

#define STAGE_AVX2 __attribute__((target("avx2")))

// Spreads a 7-bit weight held in each 32-bit lane over that pixel's four 16-bit channels, for the
// pixels that unpacklo (first) or unpackhi (second) of the same register select.
STAGE_AVX2 inline void spreadWeights(__m256i w32, __m256i& lo, __m256i& hi)
{
    __m256i both = _mm256_or_si256(w32, _mm256_slli_epi32(w32, 16));
    lo = _mm256_unpacklo_epi32(both, both);
    hi = _mm256_unpackhi_epi32(both, both);
}

// Bilinear blend of four texels per pixel, in 16-bit channels (results 0..255).
STAGE_AVX2 inline __m256i interpolate(__m256i tl, __m256i tr, __m256i bl, __m256i br, __m256i wx, __m256i wy8)
{
    // Weights run from 0 to 127 out of 128, so a row's result is at most 255 × 128 = 32640 and
    // fits a signed 16-bit lane.
    __m256i top = _mm256_add_epi16(_mm256_slli_epi16(tl, 7), _mm256_mullo_epi16(_mm256_sub_epi16(tr, tl), wx));
    __m256i bottom = _mm256_add_epi16(_mm256_slli_epi16(bl, 7), _mm256_mullo_epi16(_mm256_sub_epi16(br, bl), wx));
    // wy8 is the vertical weight times 256, and mulhrs divides by 32768 with rounding, which
    // together scale the difference by weight / 128. Halfway between 0 and 255, the sum is 255 ×
    // 64 = 16320, and (16320 + 64) >> 7 gives 128.
    __m256i v = _mm256_add_epi16(top, _mm256_mulhrs_epi16(_mm256_sub_epi16(bottom, top), wy8));
    return _mm256_srai_epi16(_mm256_add_epi16(v, _mm256_set1_epi16(64)), 7);
}

// a × b / 255 rounded, per 16-bit channel (inputs 0..255).
STAGE_AVX2 inline __m256i mulDiv255(__m256i a, __m256i b)
{
    // The largest sum, 255 × 255 + 128 = 65153, still fits 16 unsigned bits, hence the logical
    // shifts.
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

STAGE_AVX2 inline __m256i over(__m256i s, __m256i d, __m256i opacity, bool modulate)
{
    if (modulate)
        s = mulDiv255(s, opacity);
    __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    return _mm256_add_epi16(s, mulDiv255(d, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
}

struct Sampler {
    const int* base;
    int stridePixels, maxX, maxY;
};

STAGE_AVX2 inline __m256i clampLanes(__m256i v, int hi)
{
    return _mm256_min_epi32(_mm256_max_epi32(v, _mm256_setzero_si256()), _mm256_set1_epi32(hi));
}
STAGE_AVX2 inline __m256i lowChannels(__m256i v) { return _mm256_unpacklo_epi8(v, _mm256_setzero_si256()); }
STAGE_AVX2 inline __m256i highChannels(__m256i v) { return _mm256_unpackhi_epi8(v, _mm256_setzero_si256()); }

// Eight destination pixels: fixed-point sample positions (ux, uy) in, blended pixels stored to dst.
STAGE_AVX2 inline void blendEight(const Sampler& s, __m256i ux, __m256i uy, uint32_t* dst, __m256i opacity, bool modulate)
{
    const __m256i half = _mm256_set1_epi32(0x8000), one = _mm256_set1_epi32(1);
    // Texel centres lie at .5, so half a texel comes off before splitting into index and weight.
    // Position 1.25 becomes 0.75: left texel 0, weight 96 of 128.
    __m256i fx = _mm256_sub_epi32(ux, half), fy = _mm256_sub_epi32(uy, half);
    __m256i wx = _mm256_and_si256(_mm256_srai_epi32(fx, 9), _mm256_set1_epi32(0x7f));
    __m256i wy = _mm256_and_si256(_mm256_srai_epi32(fy, 9), _mm256_set1_epi32(0x7f));
    __m256i x1 = _mm256_srai_epi32(fx, 16), y1 = _mm256_srai_epi32(fy, 16);
    // The right and lower neighbours are taken before clamping. At position 0.25 the pair is -1
    // and 0, and both clamp to texel 0, repeating the edge; clamping first would mix in texel 1.
    __m256i x2 = _mm256_add_epi32(x1, one), y2 = _mm256_add_epi32(y1, one);
    x1 = clampLanes(x1, s.maxX), x2 = clampLanes(x2, s.maxX);
    __m256i stride = _mm256_set1_epi32(s.stridePixels);
    __m256i row1 = _mm256_mullo_epi32(clampLanes(y1, s.maxY), stride), row2 = _mm256_mullo_epi32(clampLanes(y2, s.maxY), stride);
    __m256i tl = _mm256_i32gather_epi32(s.base, _mm256_add_epi32(row1, x1), 4);
    __m256i tr = _mm256_i32gather_epi32(s.base, _mm256_add_epi32(row1, x2), 4);
    __m256i bl = _mm256_i32gather_epi32(s.base, _mm256_add_epi32(row2, x1), 4);
    __m256i br = _mm256_i32gather_epi32(s.base, _mm256_add_epi32(row2, x2), 4);

    __m256i wxLo, wxHi, wyLo, wyHi;
    spreadWeights(wx, wxLo, wxHi);
    spreadWeights(_mm256_slli_epi32(wy, 8), wyLo, wyHi);
    __m256i d = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(dst));
    // The unpack instructions work within each 128-bit half, and so does packus, so the pixels
    // come back in their original order.
    __m256i outLo = over(interpolate(lowChannels(tl), lowChannels(tr), lowChannels(bl), lowChannels(br), wxLo, wyLo),
                         lowChannels(d), opacity, modulate);
    __m256i outHi = over(interpolate(highChannels(tl), highChannels(tr), highChannels(bl), highChannels(br), wxHi, wyHi),
                         highChannels(d), opacity, modulate);
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(dst), _mm256_packus_epi16(outLo, outHi));
}

STAGE_AVX2 void blendSpan(const Sampler& s, int32_t ux, int32_t uy, int32_t stepX, int32_t stepY, uint32_t* dst, int count,
                          uint8_t opacity)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(ux), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(stepX)));
    __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(uy), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(stepY)));
    const __m256i stepX8 = _mm256_set1_epi32(stepX * 8), stepY8 = _mm256_set1_epi32(stepY * 8);
    const __m256i alpha = _mm256_set1_epi16(opacity);
    const bool modulate = opacity < 255;
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        blendEight(s, vx, vy, dst + x, alpha, modulate);
        vx = _mm256_add_epi32(vx, stepX8);
        vy = _mm256_add_epi32(vy, stepY8);
    }
    // The last one to seven pixels go through a buffer of eight, so nothing past the span is read
    // or written. A span of 19 takes two full rounds and a tail of 3; the spare lanes' results are
    // dropped.
    if (x < count) {
        uint32_t tail[8];
        std::memcpy(tail, dst + x, (count - x) * 4u);
        blendEight(s, vx, vy, tail, alpha, modulate);
        std::memcpy(dst + x, tail, (count - x) * 4u);
    }
}

}  // namespace

// Uses only the top two rows of the matrix, so the transform must be affine. Nothing here clips
// the area, so it must lie within dest.
void bilinearOver(const TexelSource& source, const pixman_transform_t& t, int dx, int dy, uint8_t opacity, Surface& dest,
                  const Region& area)
{
    const Sampler sampler{reinterpret_cast<const int*>(source.pixels), source.strideBytes / 4, source.width - 1, source.height - 1};
    const auto& m = t.matrix;
    for (const pixman_box32_t& box : area.boxes()) {
        for (int y = box.y1; y < box.y2; ++y) {
            // Fixed-point position of the span's first pixel centre, as pixman computes it.
            int64_t px = static_cast<int64_t>(box.x1 + dx) * pixman_fixed_1 + pixman_fixed_1 / 2;
            int64_t py = static_cast<int64_t>(y + dy) * pixman_fixed_1 + pixman_fixed_1 / 2;
            // The product needs 64 bits before the shift. Under an identity matrix, pixel 3 sits
            // at 3.5 and so samples texel 3 alone.
            int32_t ux = static_cast<int32_t>(((m[0][0] * px + m[0][1] * py) >> 16) + m[0][2]);
            int32_t uy = static_cast<int32_t>(((m[1][0] * px + m[1][1] * py) >> 16) + m[1][2]);
            // One pixel to the right adds the matrix's first column to the position, so those two
            // entries are the steps.
            blendSpan(sampler, ux, uy, m[0][0], m[1][0], dest.row(y) + box.x1, box.x2 - box.x1, opacity);
        }
    }
}

}  // namespace stage
