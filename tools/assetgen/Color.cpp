/*
 * Parses hex colours and derives new ones from them, on straight RGBA channels in 0..1. Shading
 * goes through HSL: toHsl splits the colour, lightness and saturation are changed, and fromHsl
 * rebuilds it with the alpha carried over. Mixing works on the RGBA channels directly.
 */
#include "Color.h"

#include <algorithm>
#include <cmath>

namespace assetgen {

std::optional<Rgba> parseHexColor(const std::string& text)
{
    if (text.size() != 7 && text.size() != 9)
        return std::nullopt;
    if (text[0] != '#')
        return std::nullopt;
    // Alpha starts at 255, so the seven-character form comes out opaque.
    unsigned value[4] = {0, 0, 0, 255};
    // i steps over digit pairs, skipping the '#': in "#ff8000", i = 2 reads "80", which is 128 and
    // becomes about 0.502.
    for (size_t i = 0; i + 1 < text.size(); i += 2) {
        unsigned byte = 0;
        for (char c : text.substr(i + 1, 2)) {
            byte *= 16;
            if (c >= '0' && c <= '9')
                byte += c - '0';
            else if (c >= 'a' && c <= 'f')
                byte += c - 'a' + 10;
            else if (c >= 'A' && c <= 'F')
                byte += c - 'A' + 10;
            else
                return std::nullopt;
        }
        value[i / 2] = byte;
    }
    return Rgba{value[0] / 255.0, value[1] / 255.0, value[2] / 255.0, value[3] / 255.0};
}

namespace {

struct Hsl {
    double h, s, l;
};

Hsl toHsl(const Rgba& c)
{
    const double hi = std::max({c.r, c.g, c.b});
    const double lo = std::min({c.r, c.g, c.b});
    const double l = (hi + lo) / 2;
    // Greys have no hue; returning here also avoids dividing by a zero spread below.
    if (hi - lo < 1e-9)
        return {0, 0, l};
    const double d = hi - lo;
    const double s = l > 0.5 ? d / (2 - hi - lo) : d / (hi + lo);
    double h;
    // Hue is counted in sixths of the circle. The 6 keeps it positive: (1, 0, 0.5) gives -0.5 + 6
    // = 5.5.
    if (hi == c.r)
        h = (c.g - c.b) / d + (c.g < c.b ? 6 : 0);
    else if (hi == c.g)
        h = (c.b - c.r) / d + 2;
    else
        h = (c.r - c.g) / d + 4;
    return {h / 6, s, l};
}

// Channel value at hue position t: rises from p to q, holds q, falls back, then stays at p.
// Callers shift a 0..1 hue by a third at most, so one wrap is enough.
double hueToChannel(double p, double q, double t)
{
    if (t < 0)
        t += 1;
    if (t > 1)
        t -= 1;
    if (t < 1.0 / 6)
        return p + (q - p) * 6 * t;
    if (t < 0.5)
        return q;
    if (t < 2.0 / 3)
        return p + (q - p) * (2.0 / 3 - t) * 6;
    return p;
}

Rgba fromHsl(const Hsl& c, double alpha)
{
    if (c.s < 1e-9)
        return {c.l, c.l, c.l, alpha};
    // q is the highest channel and p the lowest, with l midway: l = 0.75, s = 1 gives q = 1, p =
    // 0.5.
    const double q = c.l < 0.5 ? c.l * (1 + c.s) : c.l + c.s - c.l * c.s;
    const double p = 2 * c.l - q;
    return {hueToChannel(p, q, c.h + 1.0 / 3), hueToChannel(p, q, c.h), hueToChannel(p, q, c.h - 1.0 / 3), alpha};
}

}  // namespace

// Expects amount within -1..1, where the ends give black and white: lightness 0.75 becomes 0.6 at
// 0.2 and 0.875 at -0.5.
Rgba shadeColor(const Rgba& color, double amount)
{
    Hsl hsl = toHsl(color);
    if (amount >= 0) {
        hsl.l *= 1 - amount;
        // Darker pastels look muddy unless they gain a little saturation.
        hsl.s = std::min(1.0, hsl.s * (1 + amount * 0.25));
    } else {
        hsl.l += (1 - hsl.l) * -amount;
    }
    return fromHsl(hsl, color.a);
}

// t is not clamped; values outside 0..1 extrapolate.
Rgba mixColor(const Rgba& a, const Rgba& b, double t)
{
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

}  // namespace assetgen
