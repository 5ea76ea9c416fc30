#include "support/qkstring.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Shows the buffer's capacity, which the class keeps to itself.
class Probe : public CQKString {
 public:
  using CQKString::CQKString;
  using CQKString::operator=;
  DWORD Capacity() const { return m_nAllocLength; }
  const WCHAR* Data() const { return m_pszData; }
};

std::u16string Text(const CQKString& s) { return static_cast<LPCWSTR>(s); }
std::u16string Chars(size_t n, WCHAR c = u'x') { return std::u16string(n, c); }

TEST(QKString, NullAndEmptyStates) {
  Probe null(nullptr);
  EXPECT_EQ(null.GetLength(), 0);
  EXPECT_EQ(static_cast<LPCWSTR>(null), nullptr);

  Probe empty(u"");
  ASSERT_NE(empty.Data(), nullptr);
  EXPECT_EQ(empty.Capacity(), 16u);
  EXPECT_EQ(empty.Data()[0], 0);

  Probe nullCopy(null), emptyCopy(empty);
  EXPECT_EQ(nullCopy.Data(), nullptr);
  ASSERT_NE(emptyCopy.Data(), nullptr);
  EXPECT_NE(emptyCopy.Data(), empty.Data());  // a buffer of its own
  EXPECT_EQ(emptyCopy.GetLength(), 0);

  Probe text(u"hello");
  text = static_cast<LPCWSTR>(nullptr);
  EXPECT_EQ(text.Data(), nullptr);
  EXPECT_EQ(text.GetLength(), 0);
  Probe other(u"x");
  other = null;  // assigning a null string
  EXPECT_EQ(other.Data(), nullptr);
}

TEST(QKString, CapacitiesFollowTheGrowthRule) {
  struct Case {
    const char* what;
    std::u16string start;  // u"\uffff" stands for a null string
    int op;                // 0 assign, 1 append, 2 AppendChar, 3 GetBuffer
    std::u16string text;   // op 3: its length is the count
    int length;
    DWORD capacity;
  };
  const std::u16string kNull = u"\uffff";
  const Case cases[] = {
      {"5 characters", kNull, 0, u"abcde", 5, 21},
      {"append within room", u"abc", 1, u"def", 6, 19},
      {"append 6 to 5", u"abcde", 1, u"ghijkl", 11, 21},
      {"append past room", u"abc", 1, Chars(16), 19, 35},
      {"append to null", kNull, 1, u"abc", 3, 19},
      {"AppendChar on null", kNull, 2, u"z", 1, 18},
      {"AppendChar asks for one more", Chars(3), 2, u"z", 4, 19},
      {"GetBuffer(10) on null", kNull, 3, Chars(10), 0, 27},
      {"GetBuffer(260) on empty", u"", 3, Chars(260), 0, 277},
      {"65,536 is inside the limit", u"", 3, Chars(65535), 0, 65552},
      {"assign a text of 65,536", u"", 0, Chars(65536), 65536, 65552},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Probe s(c.start == kNull ? nullptr : c.start.c_str());
    switch (c.op) {
      case 0: s = c.text.c_str(); break;
      case 1: s += c.text.c_str(); break;
      case 2: s.AppendChar(c.text[0]); break;
      case 3: ASSERT_NE(s.GetBuffer(int(c.text.size())), nullptr); break;
    }
    EXPECT_EQ(s.GetLength(), c.length);
    EXPECT_EQ(s.Capacity(), c.capacity);
    if (c.op != 3) {
      EXPECT_EQ(Text(s).size(), size_t(c.length));
    }
  }

  // A shorter text reuses the buffer, whatever it held behind the terminator;
  // growth keeps the old buffer's whole capacity and zeroes the rest.
  Probe s(u"abcdef");
  s.GetBuffer(283);
  EXPECT_EQ(s.Capacity(), 300u);
  s = u"a";
  EXPECT_EQ(s.Capacity(), 300u);
  EXPECT_EQ(Text(s), u"a");
  Probe g(u"abcdef");
  g = u"ab";
  const WCHAR* grown = g.GetBuffer(40);
  EXPECT_EQ(std::u16string(grown, 7), std::u16string(u"ab\0def\0", 7));
  for (int i = 7; i < 57; ++i) EXPECT_EQ(grown[i], 0) << i;
  EXPECT_EQ(g.GetLength(), 2);
}

TEST(QKString, DirectWriting) {
  Probe s(nullptr);
  WCHAR* buf = s.GetBuffer(10);
  ASSERT_NE(buf, nullptr);
  for (int i = 0; i < 27; ++i) EXPECT_EQ(buf[i], 0);
  EXPECT_EQ(s.GetLength(), 0);
  for (int i = 0; i < 5; ++i) buf[i] = WCHAR(u'a' + i);
  EXPECT_EQ(s.ReleaseBuffer(-1), 5);
  EXPECT_EQ(Text(s), u"abcde");
  EXPECT_EQ(s.ReleaseBuffer(3), 3);
  EXPECT_EQ(Text(s), u"abc");

  // A length past the buffer is cut to capacity - 1, NULs before it count.
  buf = s.GetBuffer(10);
  buf[1] = 0;
  EXPECT_EQ(s.ReleaseBuffer(1000), 26);
  EXPECT_EQ(s.Data()[26], 0);
  EXPECT_EQ(s.ReleaseBuffer(27), 26);

  Probe null(nullptr);
  EXPECT_EQ(null.ReleaseBuffer(-1), 0);
  EXPECT_EQ(null.ReleaseBuffer(5), 0);
  EXPECT_EQ(null.Data(), nullptr);
}

TEST(QKString, Equality) {
  const CQKString null(nullptr), empty(u""), upper(u"Port"), lower(u"pORT"), other(u"Pert");
  EXPECT_TRUE(null == null);
  EXPECT_TRUE(null == empty);
  EXPECT_FALSE(empty == null);  // not symmetric
  EXPECT_TRUE(empty == empty);
  EXPECT_FALSE(null == upper);
  EXPECT_FALSE(upper == null);
  EXPECT_TRUE(upper == lower);
  EXPECT_TRUE(upper != other);
  EXPECT_FALSE(upper != lower);
  EXPECT_TRUE(CQKString(u"\u00c4rger") == CQKString(u"\u00e4RGER"));

  struct Case {
    const CQKString* s;
    LPCWSTR text;
    BOOL equal;
  };
  const Case cases[] = {
      {&null, nullptr, TRUE}, {&null, u"", TRUE},      {&null, u"a", FALSE},
      {&empty, nullptr, TRUE}, {&empty, u"", TRUE},    {&upper, nullptr, FALSE},
      {&upper, u"PORT", TRUE}, {&upper, u"Por", FALSE}, {&upper, u"Ports", FALSE},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.s->EqualsNoCase(c.text), c.equal) << (c.s == &null ? "null" : "") << " vs "
                                                  << (c.text ? "text" : "NULL");
  }
}

TEST(QKString, AppendingAndAssigningItsOwnText) {
  Probe s(u"hello");
  s = static_cast<LPCWSTR>(s);  // its own whole text
  EXPECT_EQ(Text(s), u"hello");
  const Probe& same = s;
  s = same;
  EXPECT_EQ(Text(s), u"hello");
  s = static_cast<LPCWSTR>(s) + 2;  // a part of its own buffer
  EXPECT_EQ(Text(s), u"llo");

  // Growing while the text is the string's own buffer: copied first.
  Probe t(Chars(16, u'a').c_str());
  ASSERT_EQ(t.Capacity(), 32u);
  t += static_cast<LPCWSTR>(t);
  EXPECT_EQ(Text(t), Chars(32, u'a'));
  EXPECT_EQ(t.Capacity(), 48u);

  Probe n(nullptr);
  n += nullptr;
  EXPECT_EQ(n.Data(), nullptr);
  n += u"ab";
  EXPECT_EQ(Text(n), u"ab");
  n += nullptr;  // taken as the empty text
  EXPECT_EQ(Text(n), u"ab");
  EXPECT_EQ(Text(n.AppendChar(u'c')), u"abc");
  CQKString joined = n + u"def";
  EXPECT_EQ(Text(joined), u"abcdef");
  EXPECT_EQ(Text(n), u"abc");
}

TEST(QKString, RequestsAboveTheLimitChangeNothing) {
  const std::u16string tooLong = Chars(65537);
  Probe s(u"keep");
  const WCHAR* before = s.Data();
  s = tooLong.c_str();
  EXPECT_EQ(Text(s), u"keep");
  s += Chars(65533).c_str();  // 4 + 65,533 = 65,537
  EXPECT_EQ(Text(s), u"keep");
  EXPECT_EQ(s.GetBuffer(65536), nullptr);
  EXPECT_EQ(s.GetBuffer(0x7fffffff), nullptr);
  EXPECT_EQ(s.GetBuffer(-2), nullptr);
  EXPECT_EQ(s.AllocBuffer(65537), FALSE);
  EXPECT_EQ(s.Data(), before);
  EXPECT_EQ(s.GetLength(), 4);

  Probe fromLong(tooLong.c_str());
  EXPECT_EQ(fromLong.Data(), nullptr);

  Probe full(Chars(65535).c_str());
  full.AppendChar(u'y');  // asks for 65,537
  EXPECT_EQ(full.GetLength(), 65535);
  Probe almost(Chars(65534).c_str());
  almost.AppendChar(u'y');
  EXPECT_EQ(almost.GetLength(), 65535);
  s += Chars(65532).c_str();  // exactly 65,536
  EXPECT_EQ(s.GetLength(), 65536);
}

}  // namespace
