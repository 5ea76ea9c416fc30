/*
 * Checks the wide printf family against a table of formats and expected texts, then checks that
 * output stops at the buffer's bound. Fmt runs one conversion and CASE turns it into a table row.
 * The bound tests fill buffers with '#' so that a write past the end shows.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/text/unicode.h"

namespace {

// The text is read back up to its terminator, so comparing its length with n also checks that the
// terminator stands right after the last counted character.
std::u16string Fmt(LPCWSTR fmt, ...) {
  std::vector<WCHAR> buf(WSPRINTF_MAX + 8, u'#');
  va_list ap;
  va_start(ap, fmt);
  int n = wvsprintfW(buf.data(), fmt, ap);
  va_end(ap);
  std::u16string out(buf.data());
  EXPECT_EQ(size_t(n), out.size()) << "result is the count written";
  return out;
}

struct Case {
  std::string label;
  std::u16string got, want;
};

// The conversion runs while the table is being built. Formats without arguments pass a 0 that is
// ignored, because the macro needs something after the format.
#define CASE(want, fmt, ...) Case{orvix::platform::ToUtf8(fmt), Fmt(fmt, __VA_ARGS__), want}

TEST(WideFormat, Conversions) {
  // Neither array has a terminator, so a precision of 2 must stop the read by itself and not look
  // for the end of the string.
  const char unterminated[3] = {'a', 'b', 'c'};
  const WCHAR unterminatedWide[3] = {u'x', u'y', u'z'};
  // Width is a minimum: %02x of 0x20AC still gives all four digits. Precision is applied before
  // width: %5.3d of 7 becomes 007, then two spaces and 007.
  const Case cases[] = {
      CASE(u"no escapes", u"no escapes", 0),
      CASE(u"100%", u"100%%", 0),
      CASE(u"42", u"%d", 42),
      CASE(u"-7", u"%i", -7),
      CASE(u"-2147483648", u"%d", INT_MIN),
      CASE(u"-1", u"%ld", int32_t(-1)),
      CASE(u"4294967295", u"%lu", 0xFFFFFFFFu),
      CASE(u"4294967295", u"%u", 0xFFFFFFFFu),
      CASE(u"ffffffff", u"%x", -1),
      CASE(u"BEEF", u"%X", 0xBEEF),
      CASE(u"%20", u"%%%02x", 0x20),
      CASE(u"%2d", u"%%%02x", u'-'),
      CASE(u"%e9", u"%%%02x", 0xE9),
      CASE(u"%20ac", u"%%%02x", 0x20AC),
      CASE(u"%00", u"%%%02x", 0),
      CASE(u"[   12|12   |-0012|+5| 5]", u"[%5d|%-5d|%05d|%+d|% d]", 12, 12, -12, 5, 5),
      CASE(u"[  007|0x1f|017]", u"[%5.3d|%#x|%#o]", 7, 0x1F, 15),
      CASE(u"[   ab|ab   ]", u"[%*s|%-*s]", 5, u"ab", 5, u"ab"),
      CASE(u"wide=narrow", u"%s=%S", u"wide", "narrow"),
      CASE(u"h\u00e9", u"%hs", "h\xe9"),
      CASE(u"\u00e9x", u"%c%c", u'\u00e9', u'x'),
      CASE(u"ab", u"%.2s", u"abc"),
      CASE(u"(null)", u"%s", static_cast<LPCWSTR>(nullptr)),
      CASE(u"ab|xy", u"%.2hs|%.2s", unterminated, unterminatedWide),
      CASE(u"-12345678901", u"%I64d", int64_t(-12345678901)),
      CASE(u"key=[v] n=3", u"%s=[%s] n=%d", u"key", u"v", 3),
      CASE(u"ends", u"ends%", 0),
  };
  for (const Case& c : cases) EXPECT_EQ(c.got, c.want) << c.label;
}

TEST(WideFormat, NeverWritesPastItsBound) {
  std::u16string longText(3000, u'x');
  std::vector<WCHAR> buf(WSPRINTF_MAX + 100, u'#');
  EXPECT_EQ(wsprintfW(buf.data(), u"%s", longText.c_str()), WSPRINTF_MAX);
  // The terminator comes on top of the WSPRINTF_MAX characters, so a caller's buffer needs room
  // for one more.
  EXPECT_EQ(buf[WSPRINTF_MAX], 0);
  EXPECT_EQ(buf[WSPRINTF_MAX + 1], u'#');

  // Huge widths and precisions are cut, neither overflowing nor padding past the bound.
  EXPECT_EQ(wsprintfW(buf.data(), u"%99999999999d", 1), WSPRINTF_MAX);
  EXPECT_EQ(wsprintfW(buf.data(), u"%.99999999999d", 1), WSPRINTF_MAX);
  // A negative width means left-aligned with its absolute value, but INT_MIN has no positive
  // counterpart in an int, so a plain negation would overflow.
  EXPECT_EQ(wsprintfW(buf.data(), u"%*d", INT_MIN, 1), WSPRINTF_MAX);
  EXPECT_EQ(buf[0], u'1');  // INT_MIN as a width means left-aligned

  WCHAR small[4] = {u'#', u'#', u'#', u'#'};
  // The size includes the terminator: 4 leaves room for three digits, and the result is the 3
  // written, not the 6 needed.
  EXPECT_EQ(wnsprintfW(small, 4, u"%d", 123456), 3);
  EXPECT_EQ(std::u16string(small), u"123");
  EXPECT_EQ(wnsprintfW(small, 0, u"%d", 1), 0);
  EXPECT_EQ(small[0], u'1');  // no room: nothing written

  // A null format gives an empty, terminated string.
  EXPECT_EQ(wsprintfW(buf.data(), nullptr), 0);
  EXPECT_EQ(buf[0], 0);
}

}  // namespace
