// Translation of 32-bit pixels with 8-bit channels at shifts 16, 8 and 0
// (the screen's 32-bit images) into output channels of at most 8 bits, by
// computing each channel eight pixels at a time with vector instructions.
// Gives, pixel for pixel, what the channel lookups give for the same pair
// (nearest value: (c * max + 127) / 255, shifted, in the output byte order),
// at a fraction of their cost. Stateless; any thread.
#pragma once

#include "engine/pixel_format.h"

// True when ConvertXrgb8888 serves the pair: the input as above, and an
// output of 8, 16 or 32 bits whose maxima are all 255 or less.
bool CanConvertXrgb8888(const PixelFormat& in, const PixelFormat& out);

// Same arguments and row stepping as the channel converters: src is the
// top-left input pixel, input rows begin srcStride / 4 pixels apart, output
// rows are packed.
void ConvertXrgb8888(const PixelFormat& out, const void* src, void* dst, int srcStride, int width,
                     int rows);
