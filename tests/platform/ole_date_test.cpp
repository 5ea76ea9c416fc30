#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "platform/platform.h"
#include "platform/text/unicode.h"

namespace {

using orvix::platform::ToUtf8;

constexpr double kOneMs = 1.0 / 86'400'000;

SYSTEMTIME Time(WORD y, WORD mo, WORD d, WORD h = 0, WORD mi = 0, WORD s = 0, WORD ms = 0) {
  SYSTEMTIME st{};
  st.wYear = y;
  st.wMonth = mo;
  st.wDay = d;
  st.wHour = h;
  st.wMinute = mi;
  st.wSecond = s;
  st.wMilliseconds = ms;
  return st;
}

// The fields that describe the moment (day of week checked separately).
bool SameMoment(const SYSTEMTIME& a, const SYSTEMTIME& b) {
  return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
         a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

std::u16string ToText(DATE date) {
  BSTR text = nullptr;
  HRESULT hr = VarBstrFromDate(date, LOCALE_USER_DEFAULT, 0, &text);
  std::u16string out = hr == S_OK ? std::u16string(text) : u"<failed>";
  SysFreeString(text);
  return out;
}

// One moment in every form: its text, its date value and its SYSTEMTIME.
struct Moment {
  std::u16string text;
  DATE date;
  SYSTEMTIME st;
  WORD dayOfWeek;  // 0 = Sunday
};

TEST(OleDate, RoundTripsAcrossTheRange) {
  const Moment moments[] = {
      {u"1/1/100 12:00:00 AM", -657434.0, Time(100, 1, 1), 5},
      {u"1/1/100 11:59:59 PM", -657434.0 - 86399.0 / 86400, Time(100, 1, 1, 23, 59, 59), 5},
      {u"10/15/1582 6:00:00 PM", -115858.75, Time(1582, 10, 15, 18), 5},
      {u"12/29/1899 6:00:00 AM", -1.25, Time(1899, 12, 29, 6), 5},
      {u"12/30/1899 12:00:00 AM", 0.0, Time(1899, 12, 30), 6},
      {u"12/30/1899 12:00:00 PM", 0.5, Time(1899, 12, 30, 12), 6},
      {u"3/1/1900 12:00:01 AM", 61.0 + 1.0 / 86400, Time(1900, 3, 1, 0, 0, 1), 4},
      {u"2/29/2000 11:59:59 PM", 36585.0 + 86399.0 / 86400, Time(2000, 2, 29, 23, 59, 59), 2},
      {u"12/25/2026 3:04:05 PM", 46381.0 + (15 * 3600 + 4 * 60 + 5) / 86400.0, Time(2026, 12, 25, 15, 4, 5), 5},
      {u"12/31/9999 11:59:59 PM", 2958465.0 + 86399.0 / 86400, Time(9999, 12, 31, 23, 59, 59), 5},
  };
  for (const Moment& m : moments) {
    SCOPED_TRACE(ToUtf8(m.text));
    DATE parsed = -1e9;
    ASSERT_EQ(VarDateFromStr(m.text.c_str(), LOCALE_USER_DEFAULT, 0, &parsed), S_OK);
    EXPECT_NEAR(parsed, m.date, kOneMs / 2);

    SYSTEMTIME st{};
    ASSERT_TRUE(VariantTimeToSystemTime(parsed, &st));
    EXPECT_TRUE(SameMoment(st, m.st));
    EXPECT_EQ(st.wDayOfWeek, m.dayOfWeek);

    DATE back = -1e9;
    ASSERT_TRUE(SystemTimeToVariantTime(&m.st, &back));
    EXPECT_NEAR(back, m.date, kOneMs / 2);
    EXPECT_EQ(ToText(back), m.text);
  }
}

TEST(OleDate, MillisecondsAndRounding) {
  // SYSTEMTIME keeps milliseconds through the date value; the text drops them.
  SYSTEMTIME in = Time(2026, 7, 4, 9, 30, 15, 123), out{};
  DATE date;
  ASSERT_TRUE(SystemTimeToVariantTime(&in, &date));
  ASSERT_TRUE(VariantTimeToSystemTime(date, &out));
  EXPECT_TRUE(SameMoment(in, out));
  EXPECT_EQ(ToText(date), u"7/4/2026 9:30:15 AM");

  // Rounding to the millisecond carries into the next calendar day, on
  // both sides of the epoch (before it, the fraction still runs forward).
  const struct {
    DATE date;
    SYSTEMTIME want;
  } carries[] = {
      {36526.0 - kOneMs / 4, Time(2000, 1, 1)},
      {-1.0 - (1.0 - kOneMs / 4), Time(1899, 12, 30)},
      {-0.5, Time(1899, 12, 30, 12)},
  };
  for (const auto& c : carries) {
    ASSERT_TRUE(VariantTimeToSystemTime(c.date, &out)) << c.date;
    EXPECT_TRUE(SameMoment(out, c.want)) << c.date;
  }
}

TEST(OleDate, LooserTextForms) {
  const struct {
    LPCWSTR text;
    DATE want;
  } cases[] = {
      {u"  1/2/2026  ", 46024.0},
      {u"1/2/2026\t12:00 AM", 46024.0},
      {u"1/2/2026 12:00 pm", 46024.5},
      {u"1/2/2026 18:00", 46024.75},
      {u"01/02/2026 6:00:00PM", 46024.75},
      {u"15:30", (15 * 60 + 30) / 1440.0},
      {u"3:04 am", (3 * 60 + 4) / 1440.0},
  };
  for (const auto& c : cases) {
    DATE date = -1e9;
    EXPECT_EQ(VarDateFromStr(c.text, LOCALE_USER_DEFAULT, 0, &date), S_OK) << ToUtf8(c.text);
    EXPECT_NEAR(date, c.want, kOneMs / 2) << ToUtf8(c.text);
  }
}

TEST(OleDate, RejectedTextLeavesTheDateAlone) {
  const struct {
    LPCWSTR text;
    HRESULT want;
  } cases[] = {
      {nullptr, DISP_E_TYPEMISMATCH},
      {u"", DISP_E_TYPEMISMATCH},
      {u"   ", DISP_E_TYPEMISMATCH},
      {u"yesterday", DISP_E_TYPEMISMATCH},
      {u"1/2", DISP_E_TYPEMISMATCH},
      {u"1/2/2026 noon", DISP_E_TYPEMISMATCH},
      {u"1/2/2026x", DISP_E_TYPEMISMATCH},
      {u"1/2/2026 5", DISP_E_TYPEMISMATCH},
      {u"13/1/2026", DISP_E_TYPEMISMATCH},
      {u"0/1/2026", DISP_E_TYPEMISMATCH},
      {u"2/30/2026", DISP_E_TYPEMISMATCH},
      {u"2/29/1900", DISP_E_TYPEMISMATCH},
      {u"1/1/2026 24:00", DISP_E_TYPEMISMATCH},
      {u"1/1/2026 0:30 PM", DISP_E_TYPEMISMATCH},
      {u"1/1/2026 13:00 AM", DISP_E_TYPEMISMATCH},
      {u"1/1/2026 12:60", DISP_E_TYPEMISMATCH},
      {u"1/1/2026 12:00:60", DISP_E_TYPEMISMATCH},
      {u"1/1/10000", DISP_E_OVERFLOW},
      {u"12/31/99", DISP_E_OVERFLOW},
      {u"1/1/999999999999999999999", DISP_E_OVERFLOW},
  };
  for (const auto& c : cases) {
    DATE date = 1234.5;
    EXPECT_EQ(VarDateFromStr(c.text, LOCALE_USER_DEFAULT, 0, &date), c.want) << (c.text ? ToUtf8(c.text) : "NULL");
    EXPECT_EQ(date, 1234.5);
  }
  EXPECT_EQ(VarDateFromStr(u"1/1/2026", LOCALE_USER_DEFAULT, 0, nullptr), E_INVALIDARG);
}

TEST(OleDate, OutOfRangeValuesAreRefused) {
  const SYSTEMTIME badTimes[] = {
      Time(99, 12, 31), Time(10000, 1, 1), Time(2026, 0, 1),        Time(2026, 13, 1),
      Time(2026, 4, 31), Time(2026, 1, 0), Time(2026, 1, 1, 24),     Time(2026, 1, 1, 0, 60),
      Time(2026, 1, 1, 0, 0, 60),          Time(2026, 1, 1, 0, 0, 0, 1000),
  };
  for (const SYSTEMTIME& st : badTimes) {
    DATE date = 1234.5;
    EXPECT_FALSE(SystemTimeToVariantTime(&st, &date)) << st.wYear << "-" << st.wMonth << "-" << st.wDay;
    EXPECT_EQ(date, 1234.5);
  }

  const DATE badDates[] = {-657435.0, 2958466.0, 1e300, -1e300, std::numeric_limits<double>::quiet_NaN(),
                           std::numeric_limits<double>::infinity()};
  for (DATE date : badDates) {
    SYSTEMTIME st = Time(1, 2, 3);
    EXPECT_FALSE(VariantTimeToSystemTime(date, &st)) << date;
    EXPECT_EQ(st.wYear, 1);
    BSTR text = nullptr;
    EXPECT_EQ(VarBstrFromDate(date, LOCALE_USER_DEFAULT, 0, &text), DISP_E_OVERFLOW) << date;
    EXPECT_EQ(text, nullptr);
  }
}

TEST(OleString, AllocAndFree) {
  BSTR s = SysAllocString(u"date");
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(std::u16string(s), u"date");
  SysFreeString(s);
  SysFreeString(nullptr);
  EXPECT_EQ(SysAllocString(nullptr), nullptr);
}

}  // namespace
