#include "render/RepeatedBlend.h"

#include <immintrin.h>

#include <algorithm>

namespace stage {

bool repeatedBlendAvailable()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

namespace {

#define STAGE_AVX2 __attribute__((target("avx2")))

// Pixels go in groups of kGroup: the chains of blends of its four vectors run side by side, so
// each waits less on the one before.
constexpr int kGroup = 16;

// a × b / 255 rounded, on 16-bit lanes holding 8-bit values.
STAGE_AVX2 inline __m256i mulDiv255(__m256i a, __m256i b)
{
    const __m256i t = _mm256_add_epi16(_mm256_mullo_epi16(a, b), _mm256_set1_epi16(128));
    return _mm256_srli_epi16(_mm256_add_epi16(t, _mm256_srli_epi16(t, 8)), 8);
}

// A group of pixels at `dst` with as many source pixels at `src` blended on `times` times.
template <SpanBlend Blend>
STAGE_AVX2 void blendGroup(const uint32_t* src, uint32_t* dst, int times)
{
    const __m256i* from = reinterpret_cast<const __m256i*>(src);
    __m256i* to = reinterpret_cast<__m256i*>(dst);
    const __m256i s0 = _mm256_loadu_si256(from), s1 = _mm256_loadu_si256(from + 1);
    // Most of a stamp is clear all round or solid inside: clear pixels (all zero) change nothing,
    // and solid ones drawn OVER leave just themselves.
    const __m256i zero = _mm256_setzero_si256();
    if (_mm256_testz_si256(_mm256_or_si256(s0, s1), _mm256_set1_epi32(-1)))
        return;
    const __m256i alphas = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i solid = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_and_si256(s0, s1), alphas), alphas);
    if (Blend == SpanBlend::Over && _mm256_movemask_epi8(solid) == -1) {
        _mm256_storeu_si256(to, s0);
        _mm256_storeu_si256(to + 1, s1);
        return;
    }
    __m256i d0 = _mm256_loadu_si256(to), d1 = _mm256_loadu_si256(to + 1);
    if (Blend == SpanBlend::Add) {
        for (int i = 0; i < times; ++i)
            d0 = _mm256_adds_epu8(s0, d0), d1 = _mm256_adds_epu8(s1, d1);
    } else {
        const __m256i full = _mm256_set1_epi16(255);
        const __m256i alphaWords = _mm256_setr_epi8(6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15,  //
                                                    6, 7, 6, 7, 6, 7, 6, 7, 14, 15, 14, 15, 14, 15, 14, 15);
        const __m256i s[4] = {_mm256_unpacklo_epi8(s0, zero), _mm256_unpackhi_epi8(s0, zero), _mm256_unpacklo_epi8(s1, zero),
                              _mm256_unpackhi_epi8(s1, zero)};
        __m256i d[4] = {_mm256_unpacklo_epi8(d0, zero), _mm256_unpackhi_epi8(d0, zero), _mm256_unpacklo_epi8(d1, zero),
                        _mm256_unpackhi_epi8(d1, zero)};
        __m256i keep[4];
        for (int j = 0; j < 4; ++j)
            keep[j] = _mm256_sub_epi16(full, _mm256_shuffle_epi8(s[j], alphaWords));
        for (int i = 0; i < times; ++i)
            for (int j = 0; j < 4; ++j)
                d[j] = _mm256_min_epi16(_mm256_add_epi16(s[j], mulDiv255(d[j], keep[j])), full);  // pixman's sums saturate
        d0 = _mm256_packus_epi16(d[0], d[1]), d1 = _mm256_packus_epi16(d[2], d[3]);
    }
    _mm256_storeu_si256(to, d0);
    _mm256_storeu_si256(to + 1, d1);
}

template <SpanBlend Blend>
STAGE_AVX2 void blendRow(const uint32_t* src, uint32_t* dst, int count, int times)
{
    int i = 0;
    for (; i + kGroup <= count; i += kGroup)
        blendGroup<Blend>(src + i, dst + i, times);
    if (i < count) {  // the row's last pixels, through a group of their own
        uint32_t from[kGroup] = {}, to[kGroup] = {};
        const size_t rest = static_cast<size_t>(count - i);
        std::copy_n(src + i, rest, from);
        std::copy_n(dst + i, rest, to);
        blendGroup<Blend>(from, to, times);
        std::copy_n(to, rest, dst + i);
    }
}

}  // namespace

void blendRepeatedly(const uint32_t* source, int sourceStridePixels, int dx, int dy, SpanBlend blend, int times, Surface& dest,
                     std::span<const pixman_box32_t> boxes)
{
    for (const pixman_box32_t& box : boxes)
        for (int y = box.y1; y < box.y2; ++y) {
            const uint32_t* src = source + static_cast<ptrdiff_t>(y + dy) * sourceStridePixels + (box.x1 + dx);
            uint32_t* dst = dest.row(y) + box.x1;
            if (blend == SpanBlend::Over)
                blendRow<SpanBlend::Over>(src, dst, box.x2 - box.x1, times);
            else
                blendRow<SpanBlend::Add>(src, dst, box.x2 - box.x1, times);
        }
}

}  // namespace stage
