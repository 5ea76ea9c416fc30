#include "engine/pixel_tables.h"

#include <cstdint>
#include <cstdlib>

namespace {

// Shifts by 32 or more give 0 (the formats carry shifts up to 255).
DWORD ShiftLeft(DWORD value, unsigned shift) { return shift >= 32 ? 0 : value << shift; }
DWORD ShiftRight(DWORD value, unsigned shift) { return shift >= 32 ? 0 : value >> shift; }

// Nearest output value for a channel value; 64-bit so that no product of two
// 16-bit maxima overflows.
DWORD Scale(DWORD value, DWORD inMax, DWORD outMax) {
  return static_cast<DWORD>((static_cast<uint64_t>(value) * outMax + inMax / 2) / inMax);
}

template <typename Entry>
Entry ToEntry(DWORD value, bool swap) {
  Entry entry = static_cast<Entry>(value);
  if constexpr (sizeof(Entry) == 2) {
    if (swap) entry = __builtin_bswap16(entry);
  } else if constexpr (sizeof(Entry) == 4) {
    if (swap) entry = __builtin_bswap32(entry);
  }
  return entry;
}

// 2^bitsPerPixel, none for 32 bits or more.
size_t EntryCount(const PixelFormat* in) {
  return in->bitsPerPixel >= 32 ? 0 : size_t{1} << in->bitsPerPixel;
}

template <typename Entry>
Entry* Replace(void** table, size_t count) {
  if (*table != nullptr) free(*table);
  *table = malloc(count * sizeof(Entry));
  return static_cast<Entry*>(*table);
}

bool SwapBytes(const PixelFormat* in, const PixelFormat* out) {
  return in->bigEndian != out->bigEndian;
}

DWORD Compose(const PixelFormat* out, DWORD red, DWORD green, DWORD blue) {
  return ShiftLeft(red, out->redShift) | ShiftLeft(green, out->greenShift) |
         ShiftLeft(blue, out->blueShift);
}

template <typename Entry>
void BuildPacked(void** table, const PixelFormat* in, const PixelFormat* out) {
  const size_t count = EntryCount(in);
  Entry* entries = Replace<Entry>(table, count);
  if (entries == nullptr) return;
  const bool swap = SwapBytes(in, out);
  for (size_t i = 0; i < count; ++i) {
    const DWORD pixel = static_cast<DWORD>(i);
    const DWORD r = ShiftRight(pixel, in->redShift) & in->redMax;
    const DWORD g = ShiftRight(pixel, in->greenShift) & in->greenMax;
    const DWORD b = ShiftRight(pixel, in->blueShift) & in->blueMax;
    entries[i] = ToEntry<Entry>(
        Compose(out, Scale(r, in->redMax, out->redMax), Scale(g, in->greenMax, out->greenMax),
                Scale(b, in->blueMax, out->blueMax)),
        swap);
  }
}

constexpr UINT kPaletteSize = 256;

template <typename Entry>
void BuildPalette(void** table, const PixelFormat* in, const PixelFormat* out) {
  const size_t count = EntryCount(in);
  Entry* entries = Replace<Entry>(table, count);
  if (entries == nullptr) return;

  // Colour numbers that the palette does not fill stay black.
  PALETTEENTRY palette[kPaletteSize] = {};
  HDC screen = GetDC(nullptr);
  const UINT filled = GetSystemPaletteEntries(screen, 0, kPaletteSize, palette);
  ReleaseDC(nullptr, screen);
  if (filled == 0) return;

  const bool swap = SwapBytes(in, out);
  for (size_t i = 0; i < count; ++i) {
    const PALETTEENTRY colour = i < kPaletteSize ? palette[i] : PALETTEENTRY{};
    entries[i] = ToEntry<Entry>(
        Compose(out, Scale(colour.peRed, 255, out->redMax),
                Scale(colour.peGreen, 255, out->greenMax), Scale(colour.peBlue, 255, out->blueMax)),
        swap);
  }
}

template <typename Entry>
void FillChannel(Entry* table, int inMax, int outMax, int outShift, bool swap) {
  for (int j = 0; j <= inMax; ++j) {
    table[j] = ToEntry<Entry>(ShiftLeft(Scale(static_cast<DWORD>(j), static_cast<DWORD>(inMax),
                                              static_cast<DWORD>(outMax)),
                                        static_cast<unsigned>(outShift)),
                              swap);
  }
}

template <typename Entry, typename Filler>
void BuildChannels(void** table, const PixelFormat* in, const PixelFormat* out, Filler fill) {
  const size_t count = size_t{in->redMax} + in->greenMax + in->blueMax + 3;
  Entry* entries = Replace<Entry>(table, count);
  if (entries == nullptr) return;
  const int swap = SwapBytes(in, out) ? 1 : 0;
  fill(entries, in->redMax, out->redMax, out->redShift, swap);
  fill(entries + in->redMax + 1, in->greenMax, out->greenMax, out->greenShift, swap);
  fill(entries + in->redMax + in->greenMax + 2, in->blueMax, out->blueMax, out->blueShift, swap);
}

}  // namespace

void BuildPackedLookup8(void** table, const PixelFormat* in, const PixelFormat* out) {
  BuildPacked<BYTE>(table, in, out);
}
void BuildPackedLookup16(void** table, const PixelFormat* in, const PixelFormat* out) {
  BuildPacked<WORD>(table, in, out);
}
void BuildPackedLookup32(void** table, const PixelFormat* in, const PixelFormat* out) {
  BuildPacked<DWORD>(table, in, out);
}

void BuildPaletteLookup8(void** table, const PixelFormat* in, const PixelFormat* out) {
  BuildPalette<BYTE>(table, in, out);
}
void BuildPaletteLookup16(void** table, const PixelFormat* in, const PixelFormat* out) {
  BuildPalette<WORD>(table, in, out);
}
void BuildPaletteLookup32(void** table, const PixelFormat* in, const PixelFormat* out) {
  BuildPalette<DWORD>(table, in, out);
}

void BuildChannelLookups8(void** table, const PixelFormat* in, const PixelFormat* out) {
  BuildChannels<BYTE>(table, in, out, [](BYTE* t, int inMax, int outMax, int shift, int) {
    FillChannelLookup8(t, inMax, outMax, shift);
  });
}
void BuildChannelLookups16(void** table, const PixelFormat* in, const PixelFormat* out) {
  BuildChannels<WORD>(table, in, out, FillChannelLookup16);
}
void BuildChannelLookups32(void** table, const PixelFormat* in, const PixelFormat* out) {
  BuildChannels<DWORD>(table, in, out, FillChannelLookup32);
}

void FillChannelLookup8(BYTE* table, int inMax, int outMax, int outShift) {
  FillChannel(table, inMax, outMax, outShift, false);
}
void FillChannelLookup16(WORD* table, int inMax, int outMax, int outShift, int swap) {
  FillChannel(table, inMax, outMax, outShift, swap != 0);
}
void FillChannelLookup32(DWORD* table, int inMax, int outMax, int outShift, int swap) {
  FillChannel(table, inMax, outMax, outShift, swap != 0);
}
