// The device's case mapping for UTF-16 units: ASCII, Latin-1, Latin
// Extended-A and Additional, Greek, Cyrillic, Armenian and the full-width
// Latin letters. Units outside these blocks map to themselves.
#include "platform/text/unicode.h"

namespace orvix::platform {
namespace {

struct Range {
  WCHAR first;  // first upper-case unit
  WCHAR last;   // last upper-case unit
  int delta;    // lower = upper + delta
  int step;     // 1: every unit of the range; 2: every other unit from first
};

// Upper -> lower. Sorted by first unit.
constexpr Range kRanges[] = {
    {0x0041, 0x005A, 32, 1},   {0x00C0, 0x00D6, 32, 1},   {0x00D8, 0x00DE, 32, 1},
    {0x0100, 0x012E, 1, 2},    {0x0132, 0x0136, 1, 2},    {0x0139, 0x0147, 1, 2},
    {0x014A, 0x0176, 1, 2},    {0x0179, 0x017D, 1, 2},    {0x0386, 0x0386, 38, 1},
    {0x0388, 0x038A, 37, 1},   {0x038C, 0x038C, 64, 1},   {0x038E, 0x038F, 63, 1},
    {0x0391, 0x03A1, 32, 1},   {0x03A3, 0x03AB, 32, 1},   {0x0400, 0x040F, 80, 1},
    {0x0410, 0x042F, 32, 1},   {0x0460, 0x0480, 1, 2},    {0x048A, 0x04BE, 1, 2},
    {0x04C1, 0x04CD, 1, 2},    {0x04D0, 0x052E, 1, 2},    {0x0531, 0x0556, 48, 1},
    {0x1E00, 0x1E94, 1, 2},    {0x1EA0, 0x1EFE, 1, 2},    {0xFF21, 0xFF3A, 32, 1},
};

bool InRange(const Range& r, int c) {
  return c >= r.first && c <= r.last && (r.step == 1 || (c - r.first) % 2 == 0);
}

}  // namespace

WCHAR LowerUnit(WCHAR c) {
  if (c < 0x80) return (c >= u'A' && c <= u'Z') ? WCHAR(c + 32) : c;
  if (c == 0x0130) return u'i';
  if (c == 0x0178) return 0x00FF;
  for (const Range& r : kRanges) {
    if (InRange(r, c)) return WCHAR(c + r.delta);
  }
  return c;
}

WCHAR UpperUnit(WCHAR c) {
  if (c < 0x80) return (c >= u'a' && c <= u'z') ? WCHAR(c - 32) : c;
  if (c == 0x00FF) return 0x0178;
  for (const Range& r : kRanges) {
    int upper = c - r.delta;
    if (upper >= 0 && InRange(r, upper) && upper != 0x0130) return WCHAR(upper);
  }
  return c;
}

}  // namespace orvix::platform
