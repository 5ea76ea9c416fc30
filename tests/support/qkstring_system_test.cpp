#include <gtest/gtest.h>

#include <string>

#include "platform/platform.h"
#include "platform/text/unicode.h"
#include "qkstring_text.h"

namespace {

using orvix::platform::DebugCapture;
using orvix::platform::ToUtf8;

TEST(QKStringSystem, GetLastErrorText) {
  // Right after a failed call: the system's text for it, line break kept.
  WCHAR buffer[8];
  EXPECT_EQ(LoadStringW(reinterpret_cast<HINSTANCE>(uintptr_t(0x7e57)), 1, buffer, 8), 0);
  EXPECT_EQ(TextOf(CQKString::GetLastErrorText()), u"The resource name was not found in the module.\r\n");

  SetLastError(ERROR_NO_MORE_ITEMS);
  EXPECT_EQ(TextOf(CQKString::GetLastErrorText()), u"There are no more items.\r\n");

  SetLastError(0x7FFF1234);  // no text for it
  EXPECT_EQ(TextOf(CQKString::GetLastErrorText()), u"");
}

SYSTEMTIME Marker() {
  SYSTEMTIME st{};
  st.wYear = 1234;
  st.wMonth = 5;
  return st;
}

TEST(QKStringSystem, ToSystemTime) {
  {
    DebugCapture capture;
    SYSTEMTIME st = Marker();
    EXPECT_TRUE(Str(u"12/25/2026 3:04:05 PM").ToSystemTime(&st, 0));
    EXPECT_EQ(st.wYear, 2026);
    EXPECT_EQ(st.wMonth, 12);
    EXPECT_EQ(st.wDay, 25);
    EXPECT_EQ(st.wHour, 15);
    EXPECT_EQ(st.wMinute, 4);
    EXPECT_EQ(st.wSecond, 5);
    EXPECT_TRUE(capture.Texts().empty());
  }

  const struct {
    LPCWSTR text;
    HRESULT forced;  // S_OK: the text is read as it is
    std::u16string diagnostic;
  } failures[] = {
      {u"not a date", S_OK, u"CQKString::ToSystemTime() Failed - Type Mismatch\n"},
      {nullptr, S_OK, u"CQKString::ToSystemTime() Failed - Type Mismatch\n"},
      {u"1/1/10000", S_OK, u"CQKString::ToSystemTime() Failed - Overflow\n"},
      {u"1/1/2026", E_OUTOFMEMORY, u"CQKString::ToSystemTime() Failed\n"},
  };
  for (const auto& f : failures) {
    DebugCapture capture;
    orvix::platform::SetDateTextFailure(f.forced);
    SYSTEMTIME st = Marker();
    EXPECT_FALSE(Str(f.text).ToSystemTime(&st, 0));
    orvix::platform::SetDateTextFailure(S_OK);
    EXPECT_EQ(st.wYear, 1234);
    EXPECT_EQ(st.wMonth, 5);
    ASSERT_EQ(capture.Texts().size(), 1u) << capture.Joined();
    EXPECT_EQ(capture.Texts()[0], f.diagnostic);
  }
}

TEST(QKStringSystem, FromSystemTime) {
  SYSTEMTIME st{};
  st.wYear = 2026;
  st.wMonth = 7;
  st.wDay = 4;
  st.wHour = 21;
  st.wMinute = 5;

  CQKString s(nullptr);
  EXPECT_TRUE(s.FromSystemTime(&st, 0));
  EXPECT_EQ(TextOf(s), u"7/4/2026 9:05:00 PM");

  // Text and SYSTEMTIME agree both ways.
  SYSTEMTIME back{};
  EXPECT_TRUE(s.ToSystemTime(&back, 0));
  EXPECT_EQ(back.wYear, 2026);
  EXPECT_EQ(back.wHour, 21);
  EXPECT_EQ(back.wMinute, 5);

  DebugCapture capture;
  const SYSTEMTIME invalid[] = {{2026, 2, 0, 30, 0, 0, 0, 0}, {2026, 13, 0, 1, 0, 0, 0, 0}, {99, 1, 0, 1, 0, 0, 0, 0},
                                {2026, 1, 0, 1, 24, 0, 0, 0}};
  for (const SYSTEMTIME& bad : invalid) {
    CQKString kept(u"unchanged");
    EXPECT_FALSE(kept.FromSystemTime(&bad, 0)) << bad.wYear << "-" << bad.wMonth << "-" << bad.wDay;
    EXPECT_EQ(TextOf(kept), u"unchanged");
  }
  EXPECT_TRUE(capture.Texts().empty());
}

class QKStringLoad : public ::testing::Test {
 protected:
  HINSTANCE module = reinterpret_cast<HINSTANCE>(uintptr_t(0x10ad));
  void TearDown() override { orvix::platform::ClearStringResources(module); }
};

TEST_F(QKStringLoad, LoadString) {
  orvix::platform::SetStringResource(module, 1, u"Loaded");
  orvix::platform::SetStringResource(module, 2, std::u16string(1500, u'y'));

  CQKString s(nullptr);
  EXPECT_TRUE(s.LoadString(module, 1));
  EXPECT_EQ(TextOf(s), u"Loaded");
  EXPECT_TRUE(s.LoadString(module, 2));
  EXPECT_EQ(TextOf(s), std::u16string(1023, u'y'));

  // Nothing loaded leaves the text empty, whatever it held.
  CQKString old(u"old text");
  EXPECT_FALSE(old.LoadString(module, 3));
  EXPECT_EQ(TextOf(old), u"");
  CQKString null(nullptr);
  EXPECT_FALSE(null.LoadString(module, 3));
  EXPECT_EQ(TextOf(null), u"");
}

}  // namespace
