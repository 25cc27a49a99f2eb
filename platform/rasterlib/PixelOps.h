// Per-pixel helpers over B, G, R, A pixels.
#pragma once

#include "platform/rasterlib/RasterImage.h"

namespace rasterlib {

enum class AlphaUse {
    Opaque,   // every A is 255
    Padding,  // every A is 0: the fourth byte carries nothing, the image is opaque
    Mixed     // real transparency
};

AlphaUse ClassifyAlpha(const PixelView& view);

// Copies rows (width * 4 bytes each) from one buffer to another.
void CopyPixels(const PixelView& from, const PixelTarget& to);

void SetAlpha(const PixelTarget& target, uint8_t alpha);

// a * b / 255 rounded to the nearest, exact for every pair of bytes.
inline uint8_t MulDiv255(uint32_t a, uint32_t b)
{
    const uint32_t t = a * b + 128;
    return uint8_t((t + (t >> 8)) >> 8);
}

// Colour channels multiplied by A / 255 in place, and the way back.
void Premultiply(const PixelTarget& target);
void Unpremultiply(const PixelTarget& target);

// Blends every pixel over white and makes it opaque, for formats without alpha.
void CompositeOverWhite(const PixelTarget& target);

}  // namespace rasterlib
