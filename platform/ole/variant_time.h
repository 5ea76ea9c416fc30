// OLE Automation dates (DATE): a double whose whole part counts days from
// 30 December 1899 (0.0) and whose fraction is the time of day (0.25 is
// 06:00). Before that day the whole part is negative while the fraction
// still runs forward from midnight: -1.25 is 29 December 1899, 06:00.
// Dates run from 1 January 100 to 31 December 9999, on the Gregorian
// calendar throughout; times resolve to the millisecond.
#pragma once

#include "platform/text/types.h"

// Fills *st (day of week included, 0 = Sunday) from the date, rounded to the
// nearest millisecond. Returns FALSE, leaving *st alone, for a date outside
// the range or not a number.
INT VariantTimeToSystemTime(DOUBLE vtime, SYSTEMTIME* st);
// The date of *st (wDayOfWeek is not read). Returns FALSE, leaving *pvtime
// alone, when *st is no valid date and time in the range.
INT SystemTimeToVariantTime(const SYSTEMTIME* st, DOUBLE* pvtime);

namespace orvix::platform {

constexpr int kFirstDateYear = 100;
constexpr int kLastDateYear = 9999;

// Days in the month (1 to 12) of the year, on the Gregorian calendar.
int DaysInMonth(int year, int month);

}  // namespace orvix::platform
