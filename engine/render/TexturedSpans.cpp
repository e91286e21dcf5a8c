#include "render/TexturedSpans.h"

#include <immintrin.h>

#include <algorithm>
#include <iterator>

namespace stage {

bool texturedSpansAvailable(const TexelSource& source)
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2 && source.width >= 2 && source.height >= 1;
}

namespace {

#define STAGE_AVX2 __attribute__((target("avx2")))
// The pieces of the loop: always inlined, so that their vectors stay in registers.
#define STAGE_AVX2_PIECE __attribute__((target("avx2"), always_inline)) inline

struct Shades {
    uint64_t tint;  // the rounding scales of blue, green, red and 255, 16 bits each
    uint8_t opacity;
};

// What every group of eight pixels of a quad uses, in registers.
struct Constants {
    __m256i weightMask;                             // 0x7f: bilinear; 0: nearest (the left/top texel of each pair)
    __m256i weightPairMask;                         // the same in both 16-bit halves
    __m256i laneStepX, laneStepY, stepX8, stepY8;  // position of lane i past the first; the step over eight pixels
    __m256i fourStepX, fourStepY;                   // from lanes (0, 1, 4, 5) to the next four pixels
    __m256i tint, opacity;                          // 16-bit channels, as kRoundingScales
};

// A group's texels, two pixels a register: pixels i and i + 4 in register i. For each pixel its
// four texels (left, right, left below, right below) side by side for each channel, made
// signed: the texel blocks' layout.
struct GroupTexels {
    __m256i of[4];
};

// a × b / 255 rounded, per 16-bit channel (inputs 0..255): with t = ab + 128, (t + (t >> 8)) >> 8
// is t × 257 >> 16.
STAGE_AVX2_PIECE __m256i mulDiv255(__m256i a, __m256i b)
{
    __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    return _mm256_mulhi_epu16(t, _mm256_set1_epi16(257));
}

// a × b / 255 rounded (mulDiv255) as one rounding multiply, (a × M + 2^14) >> 15, for every a in
// 0..255: the M of each b, found by trying those near b × 2^15 / 255 (one always fits).
struct RoundingScales {
    int16_t of[256];
};
constexpr RoundingScales findRoundingScales()
{
    RoundingScales scales{};
    for (int b = 0; b < 256; ++b) {
        scales.of[b] = -1;
        for (int m = std::max(0, b * 32768 / 255 - 3); m <= std::min(32767, b * 32768 / 255 + 3) && scales.of[b] < 0; ++m) {
            bool exact = true;
            for (int a = 0; a < 256 && exact; ++a) {
                const int t = a * b + 128;
                exact = (a * m + 16384) >> 15 == (t + (t >> 8)) >> 8;
            }
            if (exact)
                scales.of[b] = static_cast<int16_t>(m);
        }
    }
    return scales;
}
constexpr RoundingScales kRoundingScales = findRoundingScales();
static_assert(std::all_of(std::begin(kRoundingScales.of), std::end(kRoundingScales.of), [](int16_t m) { return m >= 0; }));

// Eight lanes of offsets stored, to be read back one load each: for the sixteen offsets of the
// texture's own pairs, cheaper than taking them out of the registers.
template <typename T>
STAGE_AVX2_PIECE void storeOffsets(__m256i offsets, T (&at)[8])
{
    _mm256_store_si256(reinterpret_cast<__m256i*>(at), offsets);
    asm("" : "+m"(at));
}

// Texel pairs straight from the texture: each pixel's pairs on its two rows by two 64-bit loads.
struct TexturePairs {
    static constexpr bool kMovesWeights = true;  // at the texture's edges
    const uint32_t* base;
    __m256i lastPair, maxY, stride;

    struct Located {
        alignas(32) uint32_t top[8], bottom[8];
    };

    // Where the samples at fixed-point positions (fx, fy) read; moves the weights of pairs that
    // reach past the left or right edge.
    STAGE_AVX2_PIECE void locate(__m256i fx, __m256i fy, __m256i& wx, Located& at) const
    {
        const __m256i zero = _mm256_setzero_si256();
        __m256i x = _mm256_srai_epi32(fx, 16);
        const __m256i y = _mm256_srai_epi32(fy, 16);
        // Pairs are read whole, so they must start inside [0, maxX - 1]: left of the texture the
        // pair (0, 1) weighted wholly left, right of it (maxX - 1, maxX) weighted wholly right.
        __m256i beforeFirst = _mm256_cmpgt_epi32(zero, x), afterLast = _mm256_cmpgt_epi32(x, lastPair);
        wx = _mm256_andnot_si256(_mm256_or_si256(beforeFirst, afterLast), wx);
        wx = _mm256_or_si256(wx, _mm256_and_si256(afterLast, _mm256_set1_epi32(128)));
        x = _mm256_min_epi32(_mm256_max_epi32(x, zero), lastPair);
        __m256i row1 = _mm256_min_epi32(_mm256_max_epi32(y, zero), maxY);
        __m256i row2 = _mm256_min_epi32(_mm256_max_epi32(_mm256_add_epi32(y, _mm256_set1_epi32(1)), zero), maxY);
        __m256i top = _mm256_add_epi32(_mm256_mullo_epi32(row1, stride), x);
        __m256i bottom = _mm256_add_epi32(top, _mm256_and_si256(_mm256_cmpgt_epi32(row2, row1), stride));
        storeOffsets(top, at.top);
        storeOffsets(bottom, at.bottom);
    }

    STAGE_AVX2_PIECE void fetch(const Located& at, int registers, GroupTexels& texels) const
    {
        const __m256i channels = _mm256_setr_epi8(0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15,  //
                                                  0, 4, 8, 12, 1, 5, 9, 13, 2, 6, 10, 14, 3, 7, 11, 15);
        for (int i = 0; i < registers; ++i) {
            const __m256i four = _mm256_inserti128_si256(_mm256_castsi128_si256(load(at.top[i], at.bottom[i])),
                                                         load(at.top[i + 4], at.bottom[i + 4]), 1);
            texels.of[i] = _mm256_xor_si256(_mm256_shuffle_epi8(four, channels), _mm256_set1_epi8(static_cast<char>(0x80)));
        }
    }

private:
    // The pair at i above the pair at j.
    STAGE_AVX2_PIECE __m128i load(uint32_t i, uint32_t j) const
    {
        __m128d lo = _mm_castsi128_pd(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(base + i)));
        return _mm_castpd_si128(_mm_loadh_pd(lo, reinterpret_cast<const double*>(base + j)));
    }
};

// Texel pairs from the area's blocks: both of a pixel's pairs by one 16-byte load, edges already
// clamped in the blocks.
struct BlockPairs {
    static constexpr bool kMovesWeights = false;
    const uint8_t* origin;
    __m256i lastXY, blockSteps;  // 16-bit pairs (x, y): the last block; the bytes from one block to the next

    struct Located {
        alignas(32) int32_t at[8];
    };

    // The whole texel positions are the high halves of (fx, fy): clamped and scaled as 16-bit
    // pairs, their block's offset is one multiply-add.
    STAGE_AVX2_PIECE void locate(__m256i fx, __m256i fy, Located& located) const
    {
        __m256i xy = _mm256_blend_epi16(_mm256_srli_epi32(fx, 16), fy, 0xaa);
        xy = _mm256_min_epi16(_mm256_max_epi16(xy, _mm256_set1_epi16(-1)), lastXY);
        // Eight offsets taken out of the register as four 64-bit halves: reading them back
        // through memory waited on the store.
        const __m256i offsets = _mm256_madd_epi16(xy, blockSteps);
        const __m128i lo = _mm256_castsi256_si128(offsets), hi = _mm256_extracti128_si256(offsets, 1);
        const uint64_t a = _mm_cvtsi128_si64(lo), b = _mm_extract_epi64(lo, 1), c = _mm_cvtsi128_si64(hi), d = _mm_extract_epi64(hi, 1);
        located.at[0] = static_cast<int32_t>(a), located.at[1] = static_cast<int32_t>(a >> 32);
        located.at[2] = static_cast<int32_t>(b), located.at[3] = static_cast<int32_t>(b >> 32);
        located.at[4] = static_cast<int32_t>(c), located.at[5] = static_cast<int32_t>(c >> 32);
        located.at[6] = static_cast<int32_t>(d), located.at[7] = static_cast<int32_t>(d >> 32);
    }

    STAGE_AVX2_PIECE void fetch(const Located& located, int registers, GroupTexels& texels) const
    {
        for (int i = 0; i < registers; ++i)
            texels.of[i] = _mm256_inserti128_si256(
                _mm256_castsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(origin + located.at[i]))),
                _mm_load_si128(reinterpret_cast<const __m128i*>(origin + located.at[i + 4])), 1);
    }
};

// Each pixel's bilinear weights as the bytes (128 - wx, wx, 128 - wy, wy) of its 32-bit lane,
// from wx and wy as the two 16-bit halves: 128 + 255 w is the pair of bytes (128 - w, w).
STAGE_AVX2_PIECE __m256i packedWeights(__m256i w)
{
    return _mm256_add_epi16(_mm256_mullo_epi16(w, _mm256_set1_epi16(255)), _mm256_set1_epi16(128));
}

// The samples of register I of a group's texels (pixels I and I + 4), less 128, per 32-bit
// channel: across each row, left × (128 - wx) + right × wx (one multiply-add of bytes), then
// down, top × (128 - wy) + bottom × wy (one of 16-bit values), / 16384 truncated as pixman sums
// the four weighted texels. The texels are signed (so that a weight of 128 fits a byte), which
// takes 128 × 128 × 128 off each sum, and 128 off the sample.
template <int I>
STAGE_AVX2_PIECE __m256i sampleTwo(__m256i texels, __m256i weights)
{
    constexpr char x0 = 4 * I, x1 = 4 * I + 1, y0 = 4 * I + 2, y1 = 4 * I + 3, none = -128;
    const __m256i across = _mm256_shuffle_epi8(weights, _mm256_setr_epi8(x0, x1, x0, x1, x0, x1, x0, x1, x0, x1, x0, x1, x0, x1, x0, x1,
                                                                          x0, x1, x0, x1, x0, x1, x0, x1, x0, x1, x0, x1, x0, x1, x0, x1));
    const __m256i down = _mm256_shuffle_epi8(weights, _mm256_setr_epi8(y0, none, y1, none, y0, none, y1, none, y0, none, y1, none, y0,
                                                                        none, y1, none, y0, none, y1, none, y0, none, y1, none, y0, none,
                                                                        y1, none, y0, none, y1, none));
    return _mm256_srai_epi32(_mm256_madd_epi16(_mm256_maddubs_epi16(across, texels), down), 14);
}

// Samples of registers (I, I + 1) as 16-bit channels 0..255: of the group's pixels (0, 1 | 4, 5)
// for I = 0, (2, 3 | 6, 7) for I = 2.
template <int I>
STAGE_AVX2_PIECE __m256i samplesOf(const GroupTexels& texels, __m256i weights)
{
    return _mm256_add_epi16(_mm256_packs_epi32(sampleTwo<I>(texels.of[I], weights), sampleTwo<I + 1>(texels.of[I + 1], weights)),
                            _mm256_set1_epi16(128));
}

// Samples are 0..255, so tint and opacity each take one rounding multiply (kRoundingScales).
template <bool Tint, bool Fade>
STAGE_AVX2_PIECE __m256i shade(__m256i s, const Constants& k)
{
    if (Tint)
        s = _mm256_mulhrs_epi16(s, k.tint);
    if (Fade)
        s = _mm256_mulhrs_epi16(s, k.opacity);
    return s;
}

STAGE_AVX2_PIECE __m256i over(__m256i s, __m256i d)
{
    const __m256i alphas = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                            6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
    __m256i alpha = _mm256_shuffle_epi8(s, alphas);
    return _mm256_add_epi16(s, mulDiv255(d, _mm256_sub_epi16(_mm256_set1_epi16(255), alpha)));
}

// The shaded samples at fixed-point positions (fx, fy), already moved back half a texel for
// bilinear sampling, as 16-bit channels: of the group's pixels (0, 1 | 4, 5) in `lo` and, when
// all eight are wanted, (2, 3 | 6, 7) in `hi`.
template <bool Tint, bool Fade, bool Eight, typename Texels>
STAGE_AVX2_PIECE void shadedSamples(const Constants& k, const Texels& texels, __m256i fx, __m256i fy, __m256i& lo, __m256i& hi)
{
    typename Texels::Located at;
    __m256i weights;
    if constexpr (Texels::kMovesWeights) {
        __m256i wx = _mm256_and_si256(_mm256_srai_epi32(fx, 9), k.weightMask);
        const __m256i wy = _mm256_and_si256(_mm256_srai_epi32(fy, 9), k.weightMask);
        texels.locate(fx, fy, wx, at);
        weights = packedWeights(_mm256_blend_epi16(wx, _mm256_slli_epi32(wy, 16), 0xaa));
    } else {
        // wx and wy are bits 9 to 15 of the positions, moved straight into the two halves.
        texels.locate(fx, fy, at);
        weights = packedWeights(
            _mm256_and_si256(_mm256_blend_epi16(_mm256_srli_epi32(fx, 9), _mm256_slli_epi32(fy, 7), 0xaa), k.weightPairMask));
    }
    GroupTexels group;
    texels.fetch(at, Eight ? 4 : 2, group);
    lo = shade<Tint, Fade>(samplesOf<0>(group, weights), k);
    if (Eight)
        hi = shade<Tint, Fade>(samplesOf<2>(group, weights), k);
}

// Eight destination pixels `d` with the samples at (fx, fy) blended on.
template <bool Tint, bool Fade, SpanBlend Blend, typename Texels>
STAGE_AVX2_PIECE __m256i blendEight(const Constants& k, const Texels& texels, __m256i fx, __m256i fy, __m256i d)
{
    __m256i lo, hi;
    shadedSamples<Tint, Fade, true>(k, texels, fx, fy, lo, hi);
    if (Blend == SpanBlend::Add)
        return _mm256_adds_epu8(_mm256_packus_epi16(lo, hi), d);
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(over(lo, _mm256_unpacklo_epi8(d, zero)), over(hi, _mm256_unpackhi_epi8(d, zero)));
}

// Pixels (0, 1 | 2, 3) of 16-bit channels as bytes, in order.
STAGE_AVX2_PIECE __m128i packFour(__m256i v) { return _mm256_castsi256_si128(_mm256_permute4x64_epi64(_mm256_packus_epi16(v, v), 0x08)); }

// Four destination pixels `d` with the samples at lanes 0, 1, 4 and 5 of (fx, fy) blended on:
// half the work of eight, for the ends of spans.
template <bool Tint, bool Fade, SpanBlend Blend, typename Texels>
STAGE_AVX2_PIECE __m128i blendFour(const Constants& k, const Texels& texels, __m256i fx, __m256i fy, __m128i d)
{
    __m256i lo, unused{};
    shadedSamples<Tint, Fade, false>(k, texels, fx, fy, lo, unused);
    if (Blend == SpanBlend::Add)
        return _mm_adds_epu8(packFour(lo), d);
    return packFour(over(lo, _mm256_cvtepu8_epi16(d)));
}

// `count` pixels from `dst` on, in a row that goes on to `rowEnd`.
template <bool Tint, bool Fade, SpanBlend Blend, typename Texels>
STAGE_AVX2_PIECE void blendSpan(const Constants& k, const Texels& texels, int32_t fx, int32_t fy, uint32_t* dst, int count,
                                const uint32_t* rowEnd)
{
    __m256i vx = _mm256_add_epi32(_mm256_set1_epi32(fx), k.laneStepX);
    __m256i vy = _mm256_add_epi32(_mm256_set1_epi32(fy), k.laneStepY);
    int x = 0;
    for (; x + 8 <= count; x += 8) {
        auto* at = reinterpret_cast<__m256i*>(dst + x);
        _mm256_storeu_si256(at, blendEight<Tint, Fade, Blend>(k, texels, vx, vy, _mm256_loadu_si256(at)));
        vx = _mm256_add_epi32(vx, k.stepX8);
        vy = _mm256_add_epi32(vy, k.stepY8);
    }
    const int left = count - x;
    if (left == 0)
        return;
    if (left <= 4) {
        // Lanes 0, 1, 4 and 5 take the next four pixels.
        vx = _mm256_add_epi32(vx, k.fourStepX);
        vy = _mm256_add_epi32(vy, k.fourStepY);
        const __m128i mask = _mm_cmpgt_epi32(_mm_set1_epi32(left), _mm_setr_epi32(0, 1, 2, 3));
        if (dst + x + 4 <= rowEnd) {
            auto* at = reinterpret_cast<__m128i*>(dst + x);
            const __m128i d = _mm_loadu_si128(at);
            _mm_storeu_si128(at, _mm_blendv_epi8(d, blendFour<Tint, Fade, Blend>(k, texels, vx, vy, d), mask));
            return;
        }
        auto* at = reinterpret_cast<int*>(dst + x);
        _mm_maskstore_epi32(at, mask, blendFour<Tint, Fade, Blend>(k, texels, vx, vy, _mm_maskload_epi32(at, mask)));
        return;
    }
    const __m256i mask = _mm256_cmpgt_epi32(_mm256_set1_epi32(left), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    if (dst + x + 8 <= rowEnd) {
        // The row goes on: a whole group is read and written back, unchanged past the span.
        auto* at = reinterpret_cast<__m256i*>(dst + x);
        __m256i d = _mm256_loadu_si256(at);
        _mm256_storeu_si256(at, _mm256_blendv_epi8(d, blendEight<Tint, Fade, Blend>(k, texels, vx, vy, d), mask));
        return;
    }
    auto* at = reinterpret_cast<int*>(dst + x);
    _mm256_maskstore_epi32(at, mask, blendEight<Tint, Fade, Blend>(k, texels, vx, vy, _mm256_maskload_epi32(at, mask)));
}

struct Job {
    const TexelSource* source;
    int32_t weightMask;
    const pixman_transform_t* transform;
    int dx, dy;
    int32_t positionShift;
    Shades shades;
    Surface* dest;
    std::span<const pixman_box32_t> boxes;
    RowBand band;
};

// One coordinate of the fixed-point sample position at a span's first pixel, as pixman finds it:
// rounded from the transform at the centre of pixel (x, y). Centres lie at whole pixels plus ½,
// so the rounding adds the same constant at every pixel and the rest is whole multiples, all
// wrapping to 32 bits: a span that starts further along a row samples as if stepped there.
struct RowOrigin {
    uint32_t perX, perY, constant;

    static RowOrigin of(const pixman_fixed_t (&row)[3])
    {
        const int64_t centre = ((static_cast<int64_t>(row[0]) + row[1]) * (pixman_fixed_1 / 2) + 0x8000) >> 16;
        return {static_cast<uint32_t>(row[0]), static_cast<uint32_t>(row[1]), static_cast<uint32_t>(centre + row[2])};
    }
    uint32_t at(int x, int y) const { return constant + perX * static_cast<uint32_t>(x) + perY * static_cast<uint32_t>(y); }
};

template <bool Tint, bool Fade, SpanBlend Blend, typename Texels>
STAGE_AVX2 void drawBoxes(const Job& job, const Texels& texels)
{
    const auto& m = job.transform->matrix;
    const __m256i lanes = _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7), fourSteps = _mm256_setr_epi32(0, 0, 0, 0, -2, -2, -2, -2);
    const Constants k{_mm256_set1_epi32(job.weightMask),
                      _mm256_set1_epi32(job.weightMask * 0x10001),
                      _mm256_mullo_epi32(lanes, _mm256_set1_epi32(m[0][0])),
                      _mm256_mullo_epi32(lanes, _mm256_set1_epi32(m[1][0])),
                      _mm256_set1_epi32(m[0][0] * 8),
                      _mm256_set1_epi32(m[1][0] * 8),
                      _mm256_mullo_epi32(fourSteps, _mm256_set1_epi32(m[0][0])),
                      _mm256_mullo_epi32(fourSteps, _mm256_set1_epi32(m[1][0])),
                      _mm256_set1_epi64x(static_cast<int64_t>(job.shades.tint)),
                      _mm256_set1_epi16(kRoundingScales.of[job.shades.opacity])};
    // What every row needs, in locals: the pixels written could alias the job for all the
    // compiler knows, and would have it read again on every row.
    const RowOrigin ox = RowOrigin::of(m[0]), oy = RowOrigin::of(m[1]);
    const int dx = job.dx, dy = job.dy, bandBegin = job.band.begin, bandEnd = job.band.end, width = job.dest->width();
    const uint32_t shift = static_cast<uint32_t>(job.positionShift);
    uint32_t* const pixels = job.dest->row(0);
    const size_t stride = static_cast<size_t>(job.dest->stride() / 4);
    const pixman_box32_t* const boxes = job.boxes.data();
    const size_t boxCount = job.boxes.size();
    for (size_t b = 0; b < boxCount; ++b) {
        const pixman_box32_t box = boxes[b];
        if (box.x1 >= box.x2)  // a row with no pixel centre inside the quad or inside its cuts
            continue;
        const int y1 = std::max(box.y1, bandBegin), y2 = std::min(box.y2, bandEnd);
        // The sample position at the box's first pixel on its first row, then a row's worth down
        // for each row after it.
        uint32_t ux = ox.at(box.x1 + dx, y1 + dy) + shift, uy = oy.at(box.x1 + dx, y1 + dy) + shift;
        uint32_t* row = pixels + static_cast<size_t>(y1) * stride;
        for (int y = y1; y < y2; ++y, ux += ox.perY, uy += oy.perY, row += stride)
            blendSpan<Tint, Fade, Blend>(k, texels, static_cast<int32_t>(ux), static_cast<int32_t>(uy), row + box.x1, box.x2 - box.x1,
                                         row + width);
    }
}

template <bool Tint, bool Fade, SpanBlend Blend>
STAGE_AVX2 void drawFromSource(const Job& job)
{
    const TexelSource& s = *job.source;
    if (s.blocks.origin) {
        const auto pair = [](int x, int y) { return static_cast<int>(static_cast<uint32_t>(y) << 16 | static_cast<uint16_t>(x)); };
        drawBoxes<Tint, Fade, Blend>(job, BlockPairs{s.blocks.origin, _mm256_set1_epi32(pair(s.width - 1, s.height - 1)),
                                                     _mm256_set1_epi32(pair(TexelBlocks::kBytesPerBlock, s.blocks.rowBytes))});
        return;
    }
    drawBoxes<Tint, Fade, Blend>(job, TexturePairs{s.pixels, _mm256_set1_epi32(s.width - 2), _mm256_set1_epi32(s.height - 1),
                                                   _mm256_set1_epi32(s.strideBytes / 4)});
}

uint64_t scalesOf(Color3B tint)
{
    const auto scale = [](uint8_t channel) { return static_cast<uint64_t>(static_cast<uint16_t>(kRoundingScales.of[channel])); };
    return scale(tint.b) | scale(tint.g) << 16 | scale(tint.r) << 32 | scale(255) << 48;
}

using BoxesDrawer = void (*)(const Job&);

template <bool Tint, bool Fade>
BoxesDrawer drawerFor(SpanBlend blend)
{
    return blend == SpanBlend::Add ? drawFromSource<Tint, Fade, SpanBlend::Add> : drawFromSource<Tint, Fade, SpanBlend::Over>;
}

}  // namespace

void drawTexturedSpans(const TexelSource& source, const pixman_transform_t& transform, int dx, int dy,
                       const SpanShading& shading, Surface& dest, std::span<const pixman_box32_t> boxes, RowBand band)
{
    const bool nearest = shading.sampling == Sampling::Nearest;
    Job job{&source,
            nearest ? 0 : 0x7f,
            &transform,
            dx,
            dy,
            // Bilinear samples the texels around the position; nearest the texel holding it, a
            // position on an edge counting as left of it.
            nearest ? -pixman_fixed_e : -pixman_fixed_1 / 2,
            {scalesOf(shading.tint), shading.opacity},
            &dest,
            boxes,
            band};
    const bool tint = shading.tint != Color3B::WHITE, fade = shading.opacity < 255;
    BoxesDrawer draw = tint ? (fade ? drawerFor<true, true>(shading.blend) : drawerFor<true, false>(shading.blend))
                            : (fade ? drawerFor<false, true>(shading.blend) : drawerFor<false, false>(shading.blend));
    draw(job);
}

}  // namespace stage
