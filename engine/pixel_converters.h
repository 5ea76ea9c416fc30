// Row converters: translate a rectangle of pixels, row by row, from the input
// PixelFormat into the output one through a table of pixel_tables.h.
//
// Every converter and CopyPixelRows take the same eight arguments:
//   table   the packed or palette lookup (one-table converters) or the
//           channel lookup block (channel converters), built for the same
//           input format and the converter's output depth;
//   in      the input format (read by the channel converters only);
//   out     the output format (read by CopyPixelRows only);
//   src     the rectangle's top-left input pixel;
//   dst     the output buffer, width * rows output pixels, rows packed;
//   srcStride  bytes from one input row to the next;
//   width, rows  of the rectangle in pixels.
// Pixels are unsigned integers of their width in machine order on both sides;
// any change of byte order is already in the table. The converters step the
// input by whole pixels (the stride is taken down to a multiple of the input
// pixel size); CopyPixelRows steps it by the stride in bytes. Nothing is
// checked or reported; a row count of 0 or below converts nothing.
// No state, no lock: calls may run at once on different output buffers.
//
// A one-table converter indexes its table by the whole input pixel, so every
// input value must be below the table's entry count; 32-bit input therefore
// goes to the channel converters (no builder makes a table for it).
#pragma once

#include "engine/pixel_format.h"
#include "engine/pixel_tables.h"

using PixelRowConverter = void (*)(const void* table, const PixelFormat* in, const PixelFormat* out,
                                   const void* src, void* dst, int srcStride, int width, int rows);

#define ORVIX_PIXEL_CONVERTER(name)                                                            \
  void name(const void* table, const PixelFormat* in, const PixelFormat* out, const void* src, \
            void* dst, int srcStride, int width, int rows)

ORVIX_PIXEL_CONVERTER(ConvertByLookup8to8);
ORVIX_PIXEL_CONVERTER(ConvertByLookup8to16);
ORVIX_PIXEL_CONVERTER(ConvertByLookup8to32);
ORVIX_PIXEL_CONVERTER(ConvertByLookup16to8);
ORVIX_PIXEL_CONVERTER(ConvertByLookup16to16);
ORVIX_PIXEL_CONVERTER(ConvertByLookup16to32);
ORVIX_PIXEL_CONVERTER(ConvertByLookup32to8);
ORVIX_PIXEL_CONVERTER(ConvertByLookup32to16);
ORVIX_PIXEL_CONVERTER(ConvertByLookup32to32);

ORVIX_PIXEL_CONVERTER(ConvertByChannelLookups8to8);
ORVIX_PIXEL_CONVERTER(ConvertByChannelLookups8to16);
ORVIX_PIXEL_CONVERTER(ConvertByChannelLookups8to32);
ORVIX_PIXEL_CONVERTER(ConvertByChannelLookups16to8);
ORVIX_PIXEL_CONVERTER(ConvertByChannelLookups16to16);
ORVIX_PIXEL_CONVERTER(ConvertByChannelLookups16to32);
ORVIX_PIXEL_CONVERTER(ConvertByChannelLookups32to8);
ORVIX_PIXEL_CONVERTER(ConvertByChannelLookups32to16);
ORVIX_PIXEL_CONVERTER(ConvertByChannelLookups32to32);

// Copies width * (out->bitsPerPixel / 8) bytes per row: for two equal formats.
ORVIX_PIXEL_CONVERTER(CopyPixelRows);

#undef ORVIX_PIXEL_CONVERTER

// One entry of PixelConverterTable: a builder (indexes 0 to 8) or a
// converter (9 to 26).
union PixelRoutine {
  PixelTableBuilder build;
  PixelRowConverter convert;
};

// With d = 0, 1, 2 for 8, 16 and 32 bits per pixel: the builder of kind k
// (0 packed, 1 palette, 2 channel) for output depth o at 3k + d(o); the
// one-table converter for input depth i and output depth o at 9 + 3d(i) + d(o);
// the channel converter at 18 + 3d(i) + d(o). CopyPixelRows is not listed.
constexpr int kPixelConverterCount = 27;
extern const PixelRoutine PixelConverterTable[kPixelConverterCount];
