#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "platform/platform.h"
#include "platform/text/unicode.h"

namespace {

TEST(WideText, CompareAndFold) {
  EXPECT_LT(wcscmp(u"PORT", u"port"), 0);
  EXPECT_LT(wcscmp(u"-", u"0"), 0);
  EXPECT_LT(wcscmp(u"ab", u"abc"), 0);
  EXPECT_GT(wcscmp(u"\uffff", u"a"), 0);
  EXPECT_EQ(_wcsicmp(u"Port", u"pORT"), 0);
  EXPECT_GT(_wcsicmp(u"A", u"_"), 0);  // folded to lower case: 'a' > '_'
  EXPECT_EQ(_wcsicmp(u"\u00c4rger", u"\u00e4RGER"), 0);

  WCHAR text[] = u"K\u00c4Y\0Z\u0410";
  EXPECT_EQ(CharLowerBuffW(text, 6), 6u);
  EXPECT_EQ(std::u16string(text, 6), std::u16string(u"k\u00e4y\0z\u0430", 6));
}

TEST(WideText, Utf8RoundTrip) {
  std::u16string text = u"a\u00e9\u20ac\U0001F600";
  EXPECT_EQ(orvix::platform::ToUtf8(text), "a\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80");
  EXPECT_EQ(orvix::platform::FromUtf8(orvix::platform::ToUtf8(text)), text);
  EXPECT_EQ(orvix::platform::FromUtf8("\xff"), u"\ufffd");
}

TEST(CStringTest, ValueSemantics) {
  CString a(u"device");
  CString b = a;
  b.MakeUpper();
  EXPECT_EQ(a, u"device");
  EXPECT_EQ(b, u"DEVICE");
  CString c;
  EXPECT_TRUE(c.IsEmpty());
  EXPECT_EQ(std::u16string(static_cast<LPCWSTR>(c)), u"");
  CString fromNull(static_cast<LPCWSTR>(nullptr));
  EXPECT_TRUE(fromNull.IsEmpty());
  CString narrow("Orvix Svr PPC");
  EXPECT_EQ(narrow.GetLength(), 13);
  EXPECT_EQ(narrow, u"Orvix Svr PPC");
  CString part(u"key:value", 3);
  EXPECT_EQ(part, u"key");
  c.Format(u"%d", 5900);
  EXPECT_EQ(c, u"5900");
}

TEST(CStringTest, SelfAssignmentFromOwnBuffer) {
  CString s(u"abcdef");
  s = static_cast<LPCWSTR>(s) + 2;
  EXPECT_EQ(s, u"cdef");
}

TEST(CStringTest, DirectWriting) {
  CString s(u"old");
  LPWSTR buf = s.GetBuffer(10);
  buf[0] = u'n';
  buf[1] = u'e';
  buf[2] = u'w';
  buf[3] = u'e';
  buf[4] = 0;
  s.ReleaseBuffer();
  EXPECT_EQ(s, u"newe");
  s.GetBuffer(10);
  s.ReleaseBuffer(2);
  EXPECT_EQ(s, u"ne");
}

TEST(CStringTest, CopiesFromSeveralThreads) {
  CString shared(u"Pocket PC");
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&shared] {
      for (int i = 0; i < 2000; ++i) {
        CString copy = shared;
        copy += u"!";
        ASSERT_EQ(copy.GetLength(), 10);
      }
    });
  }
  for (auto& t : threads) t.join();
  EXPECT_EQ(shared, u"Pocket PC");
}

TEST(DebugOutput, CaptureSeesTexts) {
  orvix::platform::DebugCapture capture;
  OutputDebugStringW(u"hello\n");
  EXPECT_TRUE(capture.Contains(u"hello"));
  EXPECT_EQ(capture.Joined(), "hello\n");
}

}  // namespace
