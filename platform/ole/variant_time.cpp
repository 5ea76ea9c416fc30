#include "platform/ole/variant_time.h"

#include <cmath>
#include <cstdint>

namespace orvix::platform {
namespace {

constexpr int64_t kMsPerDay = 86'400'000;

// Days from 1 January 1970 to the date, and back (the Gregorian calendar
// counted in 400-year eras, which keeps negative years exact).
int64_t DaysFromCivil(int64_t y, int m, int d) {
  y -= m <= 2;
  const int64_t era = (y >= 0 ? y : y - 399) / 400;
  const int64_t yoe = y - era * 400;
  const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

void CivilFromDays(int64_t z, int64_t& y, int& m, int& d) {
  z += 719468;
  const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
  const int64_t doe = z - era * 146097;
  const int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  const int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  const int64_t mp = (5 * doy + 2) / 153;
  d = int(doy - (153 * mp + 2) / 5 + 1);
  m = int(mp < 10 ? mp + 3 : mp - 9);
  y = yoe + era * 400 + (m <= 2);
}

const int64_t kEpoch = DaysFromCivil(1899, 12, 30);

// Wide enough for every valid date and small enough for exact int64 days.
constexpr double kLowestDate = -700000.0;
constexpr double kHighestDate = 3000000.0;

}  // namespace

int DaysInMonth(int year, int month) {
  static constexpr int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12) return 0;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return kDays[month - 1] + (month == 2 && leap);
}

}  // namespace orvix::platform

using namespace orvix::platform;

INT VariantTimeToSystemTime(DOUBLE vtime, SYSTEMTIME* st) {
  if (!st || !(vtime > kLowestDate && vtime < kHighestDate)) return FALSE;
  const double whole = std::trunc(vtime);
  int64_t day = int64_t(whole);
  int64_t ms = std::llround(std::fabs(vtime - whole) * double(kMsPerDay));
  if (ms >= kMsPerDay) {  // rounded up into the next calendar day
    ms -= kMsPerDay;
    ++day;
  }
  int64_t year;
  int month, dayOfMonth;
  CivilFromDays(kEpoch + day, year, month, dayOfMonth);
  if (year < kFirstDateYear || year > kLastDateYear) return FALSE;
  st->wYear = WORD(year);
  st->wMonth = WORD(month);
  st->wDay = WORD(dayOfMonth);
  // 30 December 1899 was a Saturday.
  st->wDayOfWeek = WORD(((day + 6) % 7 + 7) % 7);
  st->wHour = WORD(ms / 3'600'000);
  st->wMinute = WORD(ms / 60'000 % 60);
  st->wSecond = WORD(ms / 1000 % 60);
  st->wMilliseconds = WORD(ms % 1000);
  return TRUE;
}

INT SystemTimeToVariantTime(const SYSTEMTIME* st, DOUBLE* pvtime) {
  if (!st || !pvtime) return FALSE;
  if (st->wYear < kFirstDateYear || st->wYear > kLastDateYear) return FALSE;
  if (st->wDay < 1 || st->wDay > DaysInMonth(st->wYear, st->wMonth)) return FALSE;
  if (st->wHour > 23 || st->wMinute > 59 || st->wSecond > 59 || st->wMilliseconds > 999) return FALSE;
  const int64_t day = DaysFromCivil(st->wYear, st->wMonth, st->wDay) - kEpoch;
  const int64_t ms = ((int64_t(st->wHour) * 60 + st->wMinute) * 60 + st->wSecond) * 1000 + st->wMilliseconds;
  const double fraction = double(ms) / double(kMsPerDay);
  *pvtime = day >= 0 ? double(day) + fraction : double(day) - fraction;
  return TRUE;
}
