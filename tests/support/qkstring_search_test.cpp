#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>

#include "platform/text/unicode.h"
#include "qkstring_text.h"

namespace {

using orvix::platform::ToUtf8;
using Text = std::optional<std::u16string>;

std::string Show(const Text& t) { return t ? "\"" + ToUtf8(*t) + "\"" : "null"; }

TEST(QKStringSearch, GetAt) {
  const struct {
    LPCWSTR text;
    UINT index;
    WCHAR want;
  } cases[] = {
      {nullptr, 0, 0}, {u"", 0, 0}, {u"abc", 0, u'a'}, {u"abc", 2, u'c'}, {u"abc", 3, 0}, {u"abc", UINT_MAX, 0},
  };
  for (const auto& c : cases) EXPECT_EQ(Str(c.text).GetAt(c.index), c.want) << c.index;
}

TEST(QKStringSearch, Substrings) {
  const CQKString hello(u"hello");
  const CQKString null(nullptr);
  const CQKString nul = WithNul(std::u16string(u"ab\0cd", 5));
  const struct {
    const char* what;
    CQKString got;
    Text want;
  } cases[] = {
      {"Left 0", hello.Left(0), u""},
      {"Left 2", hello.Left(2), u"he"},
      {"Left length", hello.Left(5), u"hello"},
      {"Left past", hello.Left(99), u"hello"},
      {"Left of null", null.Left(0), kNull},
      {"Left 3 of null", null.Left(3), kNull},
      {"Mid 1", hello.Mid(1), u"ello"},
      {"Mid 1,2", hello.Mid(1, 2), u"el"},
      {"Mid 1,99", hello.Mid(1, 99), u"ello"},
      {"Mid at length", hello.Mid(5), u""},
      {"Mid past length", hello.Mid(6), u""},
      {"Mid of null", null.Mid(0), u""},
      {"Right 2", hello.Right(2), u"lo"},
      {"Right 0", hello.Right(0), u""},
      {"Right -3", hello.Right(-3), u""},
      {"Right INT_MIN", hello.Right(INT_MIN), u""},
      {"Right past", hello.Right(9), u"hello"},
      {"Right 0 of null", null.Right(0), u""},
      {"Left across a NUL", nul.Left(4), u"ab"},
      {"Mid across a NUL", nul.Mid(1), u"b"},
      {"Mid from a NUL", nul.Mid(2), u""},
      {"Right behind a NUL", nul.Right(2), u"cd"},
  };
  for (const auto& c : cases) EXPECT_EQ(TextOf(c.got), c.want) << c.what << ": " << Show(TextOf(c.got));
  EXPECT_EQ(TextOf(hello), u"hello");
}

TEST(QKStringSearch, Find) {
  const struct {
    LPCWSTR text, find;
    int start, want;
  } cases[] = {
      {u"abcabc", u"bc", 0, 1},  {u"abcabc", u"bc", 2, 4}, {u"abcabc", u"bc", -5, 1}, {u"abcabc", u"bc", 5, -1},
      {u"abc", u"", 3, 3},       {u"abc", u"a", 3, -1},    {u"abc", u"", 4, -1},      {u"abc", u"A", 0, -1},
      {u"abc", u"abcd", 0, -1},  {nullptr, u"", 0, -1},    {u"", u"", 0, 0},
      {u"abc", nullptr, 1, 1},  // a NULL text is the empty one
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Str(c.text).Find(c.find, c.start), c.want)
        << Show(c.text ? Text(c.text) : kNull) << " find " << Show(c.find ? Text(c.find) : kNull) << " from " << c.start;
  }
  EXPECT_EQ(Str(u"abc").Find(u'c', 0), 2);
  EXPECT_EQ(Str(u"abc").Find(WCHAR(0), 1), 1);
  EXPECT_EQ(WithNul(std::u16string(u"a\0b", 3)).Find(u"b", 0), 2);
}

TEST(QKStringSearch, ReverseFindAndFindOneOf) {
  const struct {
    LPCWSTR text, find;
    int want;
  } reverse[] = {
      {u"aaa", u"aa", 1}, {u"aaa", u"", 3}, {u"aaa", u"b", -1}, {u"abcabc", u"abc", 3},
      {nullptr, u"a", -1}, {u"abc", nullptr, 3},
  };
  for (const auto& c : reverse) EXPECT_EQ(Str(c.text).ReverseFind(c.find), c.want) << (c.find ? ToUtf8(c.find) : "NULL");

  const struct {
    LPCWSTR text, set;
    int want;
  } oneOf[] = {
      {u"hello", u"xyz", -1}, {u"hello", u"", -1}, {u"hello", nullptr, -1}, {u"hello", u"ol", 2},
      {u"hello", u"h", 0},    {nullptr, u"a", -1},
  };
  for (const auto& c : oneOf) EXPECT_EQ(Str(c.text).FindOneOf(c.set), c.want) << (c.set ? ToUtf8(c.set) : "NULL");
  // A NUL inside the text is no member of any set.
  EXPECT_EQ(WithNul(std::u16string(u"a\0b", 3)).FindOneOf(u"b"), 2);
  EXPECT_EQ(WithNul(std::u16string(u"a\0b", 3)).FindOneOf(u"x"), -1);
}

TEST(QKStringSearch, TrimmingRemovesBlanksOnly) {
  const struct {
    LPCWSTR text;
    Text left, right, both;
  } cases[] = {
      {u"  a b  ", u"a b  ", u"  a b", u"a b"},
      {u" \tx\n ", u"\tx\n ", u" \tx\n", u"\tx\n"},
      {u"\u00a0x\u00a0", u"\u00a0x\u00a0", u"\u00a0x\u00a0", u"\u00a0x\u00a0"},
      {u"     ", u"", u"", u""},
      {u"", u"", u"", u""},
      {nullptr, kNull, kNull, kNull},
  };
  for (const auto& c : cases) {
    CQKString l(c.text), r(c.text), b(c.text);
    EXPECT_EQ(TextOf(l.TrimLeft()), c.left);
    EXPECT_EQ(TextOf(r.TrimRight()), c.right);
    EXPECT_EQ(TextOf(b.Trim()), c.both);
  }
}

TEST(QKStringSearch, CaseChangesTouchAsciiOnly) {
  CQKString upper(u"abc \u00e9\u00e0 xyz AZ 09");
  upper.MakeUpper();
  EXPECT_EQ(TextOf(upper), u"ABC \u00e9\u00e0 XYZ AZ 09");
  CQKString lower(u"ABC \u00c9\u00c0 XYZ az @[");
  lower.MakeLower();
  EXPECT_EQ(TextOf(lower), u"abc \u00c9\u00c0 xyz az @[");
  CQKString null(nullptr);
  null.MakeUpper();
  null.MakeTitleCase();
  EXPECT_EQ(TextOf(null), kNull);
}

TEST(QKStringSearch, TitleCase) {
  const struct {
    LPCWSTR text, want;
  } cases[] = {
      {u"the lord of the rings", u"The Lord of the Rings"},
      {u"THE WIND IN THE WILLOWS", u"The Wind in the Willows"},
      {u"of mice and men", u"Of Mice and Men"},
      {u"stop. the end", u"Stop. The End"},
      {u"why? and! or", u"Why? And! Or"},
      {u"a tale with a twist", u"A Tale with a Twist"},
      {u"don't", u"Don'T"},
      {u"mp3player", u"Mp3Player"},
      {u"end.   \"the\" quote", u"End.   \"The\" Quote"},
      {u"caf\u00e9 society", u"Caf\u00e9 Society"},
      {u"INTO THE WOODS", u"Into the Woods"},
      {u"", u""},
  };
  for (const auto& c : cases) {
    CQKString s(c.text);
    s.MakeTitleCase();
    EXPECT_EQ(TextOf(s), c.want) << ToUtf8(c.text);
  }
}

TEST(QKStringSearch, CompareNoCase) {
  const struct {
    LPCWSTR text, other;
    int sign;
  } cases[] = {
      {nullptr, nullptr, 0}, {nullptr, u"", -1}, {nullptr, u"a", -1}, {u"", nullptr, 1},
      {u"abc", nullptr, 1},  {u"Hello", u"hELLO", 0}, {u"a", u"B", -1}, {u"b", u"A", 1},
      {u"A", u"_", 1},  // folded to lower case: 'a' sorts after '_'
  };
  for (const auto& c : cases) {
    const int got = Str(c.text).CompareNoCase(c.other);
    EXPECT_EQ((got > 0) - (got < 0), c.sign) << (c.text ? ToUtf8(c.text) : "null") << " vs "
                                             << (c.other ? ToUtf8(c.other) : "NULL");
  }
}

TEST(QKStringSearch, Format) {
  CQKString s(nullptr);
  EXPECT_EQ(s.Format(u"%d", 42), 2);
  EXPECT_EQ(TextOf(s), u"42");
  EXPECT_EQ(s.Format(u"no escapes"), 10);
  EXPECT_EQ(TextOf(s), u"no escapes");

  // A longer result is cut at 2,048 characters.
  const std::u16string longText(3000, u'x');
  EXPECT_EQ(s.Format(u"%s!", longText.c_str()), 2048);
  EXPECT_EQ(TextOf(s), std::u16string(2048, u'x'));

  // The string's own text may be an argument, even when the buffer grows.
  CQKString own(u"abc");
  EXPECT_EQ(own.Format(u"%s-%s", static_cast<LPCWSTR>(own), static_cast<LPCWSTR>(own)), 7);
  EXPECT_EQ(TextOf(own), u"abc-abc");

  EXPECT_EQ(own.Format(nullptr), 0);
  EXPECT_EQ(TextOf(own), u"");
}

}  // namespace
