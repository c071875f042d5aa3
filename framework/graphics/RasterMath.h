#pragma once

#include "framework/base/Color.h"

#include <cstdint>

namespace fw {

// Products of two 32-bit coordinate differences can exceed 64 bits.
__extension__ typedef __int128 Wide;

// a / b rounded towards negative infinity, for b > 0.
constexpr Wide FloorDiv(Wide a, Wide b) noexcept {
    const Wide q = a / b;
    return (a % b != 0 && a < 0) ? q - 1 : q;
}

// One colour component seen through a mask component: 0 lets the source through, 255 keeps
// the destination, a grey mixes them in proportion, rounded to the nearest.
constexpr std::uint32_t MixComponent(std::uint32_t source, std::uint32_t destination, std::uint32_t mask) noexcept {
    // 255 is odd, so the exact quotient never ends in one half and + 127 rounds to the nearest.
    return (source * (255u - mask) + destination * mask + 127u) / 255u;
}

// A source pixel drawn over a destination pixel through a mask pixel, component by component.
constexpr Color BlendThroughMask(Color source, Color destination, Color mask) noexcept {
    mask &= 0xFFFFFFu;
    if (mask == 0u) return source;
    if (mask == 0xFFFFFFu) return destination;
    Color out = 0;
    for (int shift = 0; shift <= 16; shift += 8) {
        out |= MixComponent((source >> shift) & 255u, (destination >> shift) & 255u, (mask >> shift) & 255u) << shift;
    }
    return out;
}

}  // namespace fw
