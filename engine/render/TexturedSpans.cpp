#include "render/TexturedSpans.h"

#include "render/PixelMath.h"

#include <immintrin.h>

namespace stage {

bool texturedSpansAvailable(const TexelSource& source)
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 && source.width >= 2 && source.height >= 1;
}

namespace {

#define STAGE_AVX2 __attribute__((target("avx2")))

struct Sampler {
    const uint32_t* base;
    int stridePixels, maxX, maxY;
    int32_t weightMask;  // 0x7f: bilinear; 0: nearest (the left/top texel of each pair)
};

struct Shades {
    uint32_t tint;  // 0xffRRGGBB
    uint8_t opacity;
};

// Spreads a weight held in each 32-bit lane over that pixel's four 16-bit channels, for the
// pixels that unpacklo (first) or unpackhi (second) of the same register select.
STAGE_AVX2 inline void spreadWeights(__m256i w32, __m256i& lo, __m256i& hi)
{
    __m256i both = _mm256_or_si256(w32, _mm256_slli_epi32(w32, 16));
    lo = _mm256_unpacklo_epi32(both, both);
    hi = _mm256_unpackhi_epi32(both, both);
}

// a × b / 255 rounded, per 16-bit channel (inputs 0..255).
STAGE_AVX2 inline __m256i mulDiv255(__m256i a, __m256i b)
{
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// Two pixels' texel pairs, [left0 right0 left1 right1], from offsets i and j.
STAGE_AVX2 inline __m128i loadPairs(const uint32_t* base, int32_t i, int32_t j)
{
    __m128d lo = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + i)));
    return _mm_castpd_si128(_mm_loadh_pd(lo, reinterpret_cast<const double*>(base + j)));
}

// Texel pairs of pixels (a, b) in the low lane and (c, d) in the high lane.
STAGE_AVX2 inline __m256i loadPairs(const uint32_t* base, const int32_t* at, int a, int b, int c, int d)
{
    return _mm256_inserti128_si256(_mm256_castsi128_si256(loadPairs(base, at[a], at[b])), loadPairs(base, at[c], at[d]), 1);
}

// One row of four pixels' texel pairs interpolated across by wx: 16-bit channels scaled by 128.
STAGE_AVX2 inline __m256i acrossPairs(__m256i pairs, __m256i wx)
{
    const __m256i lefts = _mm256_shuffle_epi32(pairs, _MM_SHUFFLE(3, 1, 2, 0));  // [l0 l1 r0 r1] per lane
    __m256i left = _mm256_unpacklo_epi8(lefts, _mm256_setzero_si256());
    __m256i right = _mm256_unpackhi_epi8(lefts, _mm256_setzero_si256());
    return _mm256_add_epi16(_mm256_slli_epi16(left, 7), _mm256_mullo_epi16(_mm256_sub_epi16(right, left), wx));
}

// (top × (128 - wy) + bottom × wy) / 16384 truncated, as pixman sums the four weighted texels.
STAGE_AVX2 inline __m256i downRows(__m256i top, __m256i bottom, __m256i wy)
{
    __m256i diff = _mm256_sub_epi16(bottom, top);
    // floor(diff × wy / 128) from the 32-bit product's two halves.
    __m256i step = _mm256_or_si256(_mm256_slli_epi16(_mm256_mulhi_epi16(diff, wy), 9),
                                   _mm256_srli_epi16(_mm256_mullo_epi16(diff, wy), 7));
    return _mm256_srli_epi16(_mm256_add_epi16(top, step), 7);
}

template <bool Tint, bool Fade>
STAGE_AVX2 inline __m256i shade(__m256i s, __m256i tint, __m256i opacity)
{
    if (Tint)
        s = mulDiv255(s, tint);
    if (Fade)
        s = mulDiv255(s, opacity);
    return s;
}

STAGE_AVX2 inline __m256i over(__m256i s, __m256i d)
{
    __m256i alpha = _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(s, 0xff), 0xff);
    return _mm256_add_epi16(s, mulDiv255(d, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
}

// Eight destination pixels `d` with the samples at fixed-point positions (fx, fy), already moved
// back half a texel for bilinear sampling, blended on.
template <bool Tint, bool Fade, SpanBlend Blend>
STAGE_AVX2 inline __m256i blendEight(const Sampler& s, __m256i fx, __m256i fy, __m256i d, __m256i tint, __m256i opacity)
{
    const __m256i zero = _mm256_setzero_si256(), weightMask = _mm256_set1_epi32(s.weightMask);
    const __m256i lastPair = _mm256_set1_epi32(s.maxX - 1), maxY = _mm256_set1_epi32(s.maxY);
    __m256i wx = _mm256_and_si256(_mm256_srai_epi32(fx, 9), weightMask);
    __m256i wy = _mm256_and_si256(_mm256_srai_epi32(fy, 9), weightMask);
    __m256i x = _mm256_srai_epi32(fx, 16), y = _mm256_srai_epi32(fy, 16);
    // Pairs are read whole, so they must start inside [0, maxX - 1]: left of the texture the pair
    // (0, 1) weighted wholly left, right of it (maxX - 1, maxX) weighted wholly right.
    __m256i beforeFirst = _mm256_cmpgt_epi32(zero, x), afterLast = _mm256_cmpgt_epi32(x, lastPair);
    wx = _mm256_andnot_si256(_mm256_or_si256(beforeFirst, afterLast), wx);
    wx = _mm256_or_si256(wx, _mm256_and_si256(afterLast, _mm256_set1_epi32(128)));
    x = _mm256_min_epi32(_mm256_max_epi32(x, zero), lastPair);
    __m256i row1 = _mm256_min_epi32(_mm256_max_epi32(y, zero), maxY);
    __m256i row2 = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(y, _mm256_set1_epi32(1)), zero), maxY);
    __m256i top = _mm256_add_epi32(_mm256_mullo_epi32(row1, _mm256_set1_epi32(s.stridePixels)), x);
    __m256i bottom = _mm256_add_epi32(top, _mm256_and_si256(_mm256_cmpgt_epi32(row2, row1), _mm256_set1_epi32(s.stridePixels)));
    alignas(32) int32_t topAt[8], bottomAt[8];
    _mm256_store_si256(reinterpret_cast<__m256i*>(topAt), top);
    _mm256_store_si256(reinterpret_cast<__m256i*>(bottomAt), bottom);

    // Pixels (0, 1 | 4, 5) and (2, 3 | 6, 7), the order unpacklo and unpackhi keep.
    __m256i wxLo, wxHi, wyLo, wyHi;
    spreadWeights(wx, wxLo, wxHi);
    spreadWeights(wy, wyLo, wyHi);
    __m256i lo = downRows(acrossPairs(loadPairs(s.base, topAt, 0, 1, 4, 5), wxLo),
                          acrossPairs(loadPairs(s.base, bottomAt, 0, 1, 4, 5), wxLo), wyLo);
    __m256i hi = downRows(acrossPairs(loadPairs(s.base, topAt, 2, 3, 6, 7), wxHi),
                          acrossPairs(loadPairs(s.base, bottomAt, 2, 3, 6, 7), wxHi), wyHi);
    lo = shade<Tint, Fade>(lo, tint, opacity);
    hi = shade<Tint, Fade>(hi, tint, opacity);
    if (Blend == SpanBlend::Add)
        return _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), d);
    if (_mm256_testz_si256(_mm256_or_si256(lo, hi), _mm256_or_si256(lo, hi)))
        return d;  // all transparent: nothing to blend
    return _mm256_packus_epi16(over(lo, _mm256_unpacklo_epi8(d, zero)), over(hi, _mm256_unpackhi_epi8(d, zero)));
}

template <bool Tint, bool Fade, SpanBlend Blend>
STAGE_AVX2 void blendSpan(const Sampler& s, int32_t fx, int32_t fy, int32_t stepX, int32_t stepY, uint32_t* dst, int count,
                          const Shades& shades)
{
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7);
    __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(fx), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(stepX)));
    __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(fy), _mm256_mullo_epi32(lanes, _mm256_set1_epi32(stepY)));
    const __m256i stepX8 = _mm256_set1_epi32(stepX * 8), stepY8 = _mm256_set1_epi32(stepY * 8);
    const __m256i tint = _mm256_unpacklo_epi8(_mm256_set1_epi32(static_cast<int>(shades.tint)), _mm256_setzero_si256());
    const __m256i opacity = _mm256_set1_epi16(shades.opacity);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        auto* at = reinterpret_cast<__m256i*>(dst + x);
        _mm256_storeu_si256(at, blendEight<Tint, Fade, Blend>(s, vx, vy, _mm256_loadu_si256(at), tint, opacity));
        vx = _mm256_add_epi32(vx, stepX8);
        vy = _mm256_add_epi32(vy, stepY8);
    }
    if (x < count) {
        const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(count - x), lanes);
        auto* at = reinterpret_cast<int*>(dst + x);
        __m256i d = blendEight<Tint, Fade, Blend>(s, vx, vy, _mm256_maskload_epi32(at, mask), tint, opacity);
        _mm256_maskstore_epi32(at, mask, d);
    }
}

struct Job {
    Sampler sampler;
    const pixman_transform_t* transform;
    int dx, dy;
    int32_t positionShift;
    Shades shades;
    Surface* dest;
    std::span<const pixman_box32_t> boxes;
};

template <bool Tint, bool Fade, SpanBlend Blend>
STAGE_AVX2 void drawBoxes(const Job& job)
{
    const auto& m = job.transform->matrix;
    for (const pixman_box32_t& box : job.boxes) {
        for (int y = box.y1; y < box.y2; ++y) {
            // Fixed-point position of the span's first pixel centre, as pixman computes it.
            int64_t px = static_cast<int64_t>(box.x1 + job.dx) * pixman_fixed_1 + pixman_fixed_1 / 2;
            int64_t py = static_cast<int64_t>(y + job.dy) * pixman_fixed_1 + pixman_fixed_1 / 2;
            int32_t ux = static_cast<int32_t>(((m[0][0] * px + m[0][1] * py) >> 16) + m[0][2]);
            int32_t uy = static_cast<int32_t>(((m[1][0] * px + m[1][1] * py) >> 16) + m[1][2]);
            blendSpan<Tint, Fade, Blend>(job.sampler, ux + job.positionShift, uy + job.positionShift, m[0][0], m[1][0],
                                         job.dest->row(y) + box.x1, box.x2 - box.x1, job.shades);
        }
    }
}

using BoxesDrawer = void (*)(const Job&);

template <bool Tint, bool Fade>
BoxesDrawer drawerFor(SpanBlend blend)
{
    return blend == SpanBlend::Add ? drawBoxes<Tint, Fade, SpanBlend::Add> : drawBoxes<Tint, Fade, SpanBlend::Over>;
}

}  // namespace

void drawTexturedSpans(const TexelSource& source, const pixman_transform_t& transform, int dx, int dy,
                       const SpanShading& shading, Surface& dest, std::span<const pixman_box32_t> boxes)
{
    const bool nearest = shading.sampling == Sampling::Nearest;
    Job job{{source.pixels, source.strideBytes / 4, source.width - 1, source.height - 1, nearest ? 0 : 0x7f},
            &transform,
            dx,
            dy,
            // Bilinear samples the texels around the position; nearest the texel holding it, a
            // position on an edge counting as left of it.
            nearest ? -pixman_fixed_e : -pixman_fixed_1 / 2,
            {pixel::pack(255, shading.tint.r, shading.tint.g, shading.tint.b), shading.opacity},
            &dest,
            boxes};
    const bool tint = shading.tint != Color3B::WHITE, fade = shading.opacity < 255;
    BoxesDrawer draw = tint ? (fade ? drawerFor<true, true>(shading.blend) : drawerFor<true, false>(shading.blend))
                            : (fade ? drawerFor<false, true>(shading.blend) : drawerFor<false, false>(shading.blend));
    draw(job);
}

}  // namespace stage
