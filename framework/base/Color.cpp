/*
 * Packs colours as 0x00RRGGBB. RGB holds each component at 0..255 before shifting it into place.
 * HSV reduces hue to one turn, picks one of six sectors and feeds the rounded fractions through
 * RGB. ColorValue reads the largest component back as a fraction.
 */
#include "Color.h"

#include <algorithm>
#include <cmath>

namespace fw {

namespace {

int ClampComponent(int v) noexcept { return std::clamp(v, 0, 255); }

double ClampFraction(double v) noexcept {
    // NaN would pass through std::clamp unchanged, so it counts as zero here.
    if (std::isnan(v)) return 0.0;
    return std::clamp(v, 0.0, 1.0);
}

int ToComponent(double fraction) noexcept {
    return static_cast<int>(std::lround(ClampFraction(fraction) * 255.0));
}

}  // namespace

Color RGB(int r, int g, int b) noexcept {
    return (static_cast<Color>(ClampComponent(r)) << 16) | (static_cast<Color>(ClampComponent(g)) << 8) |
           static_cast<Color>(ClampComponent(b));
}

Color HSV(double h, double s, double v) noexcept {
    s = ClampFraction(s);
    v = ClampFraction(v);
    if (!std::isfinite(h)) h = 0.0;
    h -= std::floor(h);  // hue is a turn: 1.25 is 0.25
    const double sector = h * 6.0;
    // A tiny negative hue can round to exactly 1.0, giving sector 6; % 6 folds that into sector 0.
    const int i = static_cast<int>(std::floor(sector)) % 6;
    const double f = sector - std::floor(sector);
    const double p = v * (1.0 - s);
    const double q = v * (1.0 - s * f);
    const double t = v * (1.0 - s * (1.0 - f));
    double r = v, g = t, b = p;
    switch (i) {
        // Example: h = 0.5, s = v = 1 lands in sector 3 with f = 0, so p = 0 and q = 1, which
        // gives cyan (0, 255, 255).
        case 0: r = v; g = t; b = p; break;
        case 1: r = q; g = v; b = p; break;
        case 2: r = p; g = v; b = t; break;
        case 3: r = p; g = q; b = v; break;
        case 4: r = t; g = p; b = v; break;
        default: r = v; g = p; b = q; break;
    }
    return RGB(ToComponent(r), ToComponent(g), ToComponent(b));
}

double ColorValue(Color c) noexcept {
    return std::max({Red(c), Green(c), Blue(c)}) / 255.0;
}

}  // namespace fw
