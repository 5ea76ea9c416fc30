// Dates as text in the user's default locale.
//
// The device's locale writes a date as month/day/year with a 12-hour time:
//   "12/25/2026 3:04:05 PM"   "1/1/100 12:00:00 AM"
// month and day without leading zeros, the year in full, the hour 1 to 12,
// minutes and seconds of two digits, then AM or PM. VarBstrFromDate always
// writes this whole form (milliseconds are dropped, not rounded).
//
// VarDateFromStr reads that form and a few looser ones: blanks (space, tab)
// around the parts; a date alone (midnight); a time alone (on 30 December
// 1899, the date 0); minutes and seconds of any digit count, the seconds
// optional; AM and PM in any letter case, or a 24-hour time without them.
// The year is always taken as written. It answers:
//   S_OK                 with *pdateOut set;
//   DISP_E_TYPEMISMATCH  for a NULL or unreadable text, a month, day, hour,
//                        minute or second that does not exist;
//   DISP_E_OVERFLOW      for a year outside 100 to 9999;
//   E_INVALIDARG         for a NULL pdateOut.
// VarBstrFromDate answers DISP_E_OVERFLOW for a date outside the range,
// E_INVALIDARG for a NULL pbstrOut and E_OUTOFMEMORY when no string can be
// made; only S_OK sets *pbstrOut.
//
// The locale and the flags are accepted and not otherwise used: the device
// has one locale, and these conversions know no flags.
#pragma once

#include "platform/ole/bstr.h"
#include "platform/ole/hresult.h"
#include "platform/text/types.h"

#define LOCALE_USER_DEFAULT 0x0400
#define LOCALE_SYSTEM_DEFAULT 0x0800

HRESULT VarDateFromStr(LPCOLESTR strIn, LCID lcid, ULONG dwFlags, DATE* pdateOut);
HRESULT VarBstrFromDate(DATE dateIn, LCID lcid, ULONG dwFlags, BSTR* pbstrOut);

namespace orvix::platform {

// Test API: makes every VarDateFromStr answer hr (a failure) without reading
// its text, for callers' handling of failures the text cannot produce;
// S_OK restores reading.
void SetDateTextFailure(HRESULT hr);

}  // namespace orvix::platform
