#pragma once

#include <cstdint>

namespace fw::media {

// Bounds that keep a hostile file from making us allocate absurd frames: a decoded frame has
// sides of at most 8192 pixels and at most the pixels of an 8K picture; a shown picture (after
// its aspect ratio) at most twice each.
constexpr std::int32_t kMaxFrameSide = 8192;
constexpr std::int64_t kMaxFramePixels = std::int64_t{8192} * 4320;
constexpr std::int64_t kMaxShownSide = 2 * std::int64_t{kMaxFrameSide};
constexpr std::int64_t kMaxShownPixels = 2 * kMaxFramePixels;

}  // namespace fw::media
