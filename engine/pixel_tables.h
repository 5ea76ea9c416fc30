// Lookup tables that translate pixels from one PixelFormat (the input) into
// another (the output), for output pixels of 8, 16 or 32 bits.
//
// Three kinds, one builder per output depth (the number in the name):
//  - packed lookup: one entry per input pixel value (2^bpp entries, none when
//    the input has 32 bits or more), each the whole output pixel; for
//    true-colour input of at most 16 bits per pixel;
//  - palette lookup: one entry per colour number of the system palette (2^bpp
//    entries), each the whole output pixel; for input of at most 8 bits;
//  - channel lookups: one block of (redMax + 1) + (greenMax + 1) +
//    (blueMax + 1) entries of the input format, the red, green and blue
//    tables one after the other; entry j of a channel's table is that
//    channel's output value for input value j, already shifted into place,
//    so that three entries ORed together give the output pixel.
// Every entry is final: scaled to the output maxima, shifted to the output
// shifts, and byte-swapped when the two formats' big-endian flags differ.
//
// A table is held by one pointer of the caller's, null while there is none.
// A build frees what the pointer holds (C run-time free), mallocs the new
// table and stores it there; when the allocation fails the pointer is left
// null. The caller frees the last table. The builders keep no state and take
// no lock; a table must not be rebuilt while a converter reads it.
//
// The packed and channel builders divide by the input maxima, which must be
// at least 1. Scaling is done in 64-bit arithmetic, so any maxima up to
// 65,535 scale to the nearest output value.
#pragma once

#include "engine/pixel_format.h"

// Signature shared by the nine builders: the address of the caller's table
// pointer, the input format and the output format.
using PixelTableBuilder = void (*)(void** table, const PixelFormat* in, const PixelFormat* out);

void BuildPackedLookup8(void** table, const PixelFormat* in, const PixelFormat* out);
void BuildPackedLookup16(void** table, const PixelFormat* in, const PixelFormat* out);
void BuildPackedLookup32(void** table, const PixelFormat* in, const PixelFormat* out);

// Reads the system palette (GetSystemPaletteEntries on the screen's device
// context). Colour numbers the palette did not fill, or past its 256 entries,
// give black. When the palette cannot be read at all, the table stays
// allocated with its entries unwritten. Only the input's bits-per-pixel and
// big-endian flag are read.
void BuildPaletteLookup8(void** table, const PixelFormat* in, const PixelFormat* out);
void BuildPaletteLookup16(void** table, const PixelFormat* in, const PixelFormat* out);
void BuildPaletteLookup32(void** table, const PixelFormat* in, const PixelFormat* out);

void BuildChannelLookups8(void** table, const PixelFormat* in, const PixelFormat* out);
void BuildChannelLookups16(void** table, const PixelFormat* in, const PixelFormat* out);
void BuildChannelLookups32(void** table, const PixelFormat* in, const PixelFormat* out);

// Fill one channel's table: inMax + 1 entries, entry j being
// ((j * outMax + inMax / 2) / inMax) << outShift, cut to the entry width and
// byte-swapped when swap is nonzero. Maxima 0..65535 (inMax at least 1),
// shift 0..255 (32 or more gives 0).
void FillChannelLookup8(BYTE* table, int inMax, int outMax, int outShift);
void FillChannelLookup16(WORD* table, int inMax, int outMax, int outShift, int swap);
void FillChannelLookup32(DWORD* table, int inMax, int outMax, int outShift, int swap);
