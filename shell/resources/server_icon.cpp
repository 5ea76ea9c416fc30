// Icon 104: a 16 x 16 picture of a screen sending its picture, 8 bits per
// pixel. Drawn below as text, one character per pixel.
#include <array>

#include "shell/resources/program_resources.h"

namespace {

constexpr int kSize = 16;

constexpr const char* kRows[kSize] = {
    "................",
    ".############...",
    ".#llllllllll#...",
    ".#llllllllll#.g.",
    ".#lwwllllll.#g..",
    ".#lwwwllll..#.g.",
    ".#lllllll..l#..g",
    ".#llllll..ll#.g.",
    ".#llllll.lll#g..",
    ".#llllllllll#.g.",
    ".############...",
    "......kk........",
    "......kk........",
    "....kkkkkk......",
    "................",
    "................",
};

// Index 0 is the background; the rest are the picture's colours (0x00RRGGBB).
constexpr uint32_t kPalette[] = {0xFFFFFF, 0x1F3A93, 0x6FA8DC, 0xF5F5F5, 0x2E8B57, 0x707070};

constexpr uint8_t IndexOf(char c) {
  switch (c) {
    case '#': return 1;
    case 'l': return 2;
    case 'w': return 3;
    case 'g': return 4;
    case 'k': return 5;
    default: return 0;
  }
}

constexpr std::array<uint8_t, kSize * kSize> Pixels() {
  std::array<uint8_t, kSize * kSize> pixels{};
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) pixels[y * kSize + x] = IndexOf(kRows[y][x]);
  }
  return pixels;
}

constexpr bool RowsAreSquare() {
  for (const char* row : kRows) {
    int n = 0;
    while (row[n]) ++n;
    if (n != kSize) return false;
  }
  return true;
}
static_assert(RowsAreSquare(), "every row of the icon holds 16 pixels");

constexpr std::array<uint8_t, kSize * kSize> kPixels = Pixels();

}  // namespace

const orvix::platform::IconImage g_serverIcon = {
    kSize, kSize, 8, kPalette, static_cast<int>(std::size(kPalette)), kPixels.data(),
};
