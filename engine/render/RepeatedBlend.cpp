#include "render/RepeatedBlend.h"

#include "render/PixelMath.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace stage {

namespace {

uint32_t overOnce(uint32_t s, uint32_t d)
{
    const uint32_t keep = 255 - pixel::alphaOf(s);
    const auto channel = [&](int shift) {
        return std::min(255u, ((s >> shift) & 0xff) + pixel::mulDiv255((d >> shift) & 0xff, keep)) << shift;
    };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

uint32_t addOnce(uint32_t s, uint32_t d)
{
    const auto channel = [&](int shift) { return std::min(255u, ((s >> shift) & 0xff) + ((d >> shift) & 0xff)) << shift; };
    return channel(24) | channel(16) | channel(8) | channel(0);
}

template <SpanBlend Blend>
uint32_t blendTimes(uint32_t s, uint32_t d, int times)
{
    for (int i = 0; i < times; ++i)
        d = Blend == SpanBlend::Over ? overOnce(s, d) : addOnce(s, d);
    return d;
}

#if defined(__SSE2__)
// a × b / 255 rounded, on 16-bit lanes holding 8-bit values.
__m128i mulDiv255(__m128i a, __m128i b)
{
    const __m128i t = _mm_add_epi16(_mm_mullo_epi16(a, b), _mm_set1_epi16(128));
    return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
}

// kGroup pixels at `dst` with as many source pixels at `src` blended on `times` times. The
// pairs of pixels are blended side by side, so that each pair's chain of blends waits less on
// the one before.
constexpr int kGroup = 16;

template <SpanBlend Blend>
void blendGroup(const uint32_t* src, uint32_t* dst, int times)
{
    constexpr int kVectors = kGroup / 4;
    const __m128i* from = reinterpret_cast<const __m128i*>(src);
    __m128i* to = reinterpret_cast<__m128i*>(dst);
    __m128i sv[kVectors];
    __m128i any = _mm_setzero_si128(), all = _mm_set1_epi32(-1);
    for (int v = 0; v < kVectors; ++v) {
        sv[v] = _mm_loadu_si128(from + v);
        any = _mm_or_si128(any, sv[v]);
        all = _mm_and_si128(all, sv[v]);
    }
    // Most of a stamp is clear all round or solid inside: clear pixels (all zero) change nothing,
    // and solid ones drawn OVER leave just themselves.
    if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, _mm_setzero_si128())) == 0xffff)
        return;
    const __m128i alphas = _mm_set1_epi32(static_cast<int>(0xff000000u));
    if (Blend == SpanBlend::Over && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(all, alphas), alphas)) == 0xffff) {
        for (int v = 0; v < kVectors; ++v)
            _mm_storeu_si128(to + v, sv[v]);
        return;
    }
    __m128i dv[kVectors];
    for (int v = 0; v < kVectors; ++v)
        dv[v] = _mm_loadu_si128(to + v);
    if (Blend == SpanBlend::Add) {
        for (int i = 0; i < times; ++i)
            for (int v = 0; v < kVectors; ++v)
                dv[v] = _mm_adds_epu8(sv[v], dv[v]);
    } else {
        const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255);
        __m128i s[2 * kVectors], d[2 * kVectors], keep[2 * kVectors];
        for (int v = 0; v < kVectors; ++v) {
            s[2 * v] = _mm_unpacklo_epi8(sv[v], zero), s[2 * v + 1] = _mm_unpackhi_epi8(sv[v], zero);
            d[2 * v] = _mm_unpacklo_epi8(dv[v], zero), d[2 * v + 1] = _mm_unpackhi_epi8(dv[v], zero);
        }
        for (int j = 0; j < 2 * kVectors; ++j)
            keep[j] = _mm_sub_epi16(full, _mm_shufflehi_epi16(_mm_shufflelo_epi16(s[j], 0xff), 0xff));
        for (int i = 0; i < times; ++i)
            for (int j = 0; j < 2 * kVectors; ++j)
                d[j] = _mm_min_epi16(_mm_add_epi16(s[j], mulDiv255(d[j], keep[j])), full);  // pixman's sums saturate
        for (int v = 0; v < kVectors; ++v)
            dv[v] = _mm_packus_epi16(d[2 * v], d[2 * v + 1]);
    }
    for (int v = 0; v < kVectors; ++v)
        _mm_storeu_si128(to + v, dv[v]);
}
#endif

template <SpanBlend Blend>
void blendRow(const uint32_t* src, uint32_t* dst, int count, int times)
{
    int i = 0;
#if defined(__SSE2__)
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
#else
    for (; i < count; ++i)
        dst[i] = blendTimes<Blend>(src[i], dst[i], times);
#endif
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
