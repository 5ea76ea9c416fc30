// CQKString: system message texts, dates and string resources.
#include "support/qkstring.h"

#include "platform/platform.h"

namespace {

// Room for a loaded string, its terminator included.
constexpr int kLoadRoom = 1024;

}  // namespace

CQKString CQKString::GetLastErrorText() {
  // Read before anything else can touch the thread's last error.
  const DWORD code = GetLastError();
  CQKString text(u"");
  LPWSTR message = nullptr;
  if (FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM, nullptr, code,
                     LANG_USER_DEFAULT, reinterpret_cast<LPWSTR>(&message), 0, nullptr) != 0) {
    text = message;
    LocalFree(message);
  }
  return text;
}

BOOL CQKString::ToSystemTime(SYSTEMTIME* time, DWORD flags) const {
  DATE date = 0;
  const HRESULT hr = VarDateFromStr(m_pszData, LOCALE_USER_DEFAULT, flags, &date);
  if (FAILED(hr)) {
    if (hr == DISP_E_TYPEMISMATCH) OutputDebugStringW(u"CQKString::ToSystemTime() Failed - Type Mismatch\n");
    else if (hr == DISP_E_OVERFLOW) OutputDebugStringW(u"CQKString::ToSystemTime() Failed - Overflow\n");
    else OutputDebugStringW(u"CQKString::ToSystemTime() Failed\n");
    return FALSE;
  }
  return VariantTimeToSystemTime(date, time) ? TRUE : FALSE;
}

BOOL CQKString::FromSystemTime(const SYSTEMTIME* time, DWORD flags) {
  // A SYSTEMTIME that is no valid date has no text: the text stays as it is.
  DATE date = 0;
  if (!SystemTimeToVariantTime(time, &date)) return FALSE;
  BSTR text = nullptr;
  const HRESULT hr = VarBstrFromDate(date, LOCALE_USER_DEFAULT, flags, &text);
  if (hr == S_OK) *this = text;
  SysFreeString(text);
  return hr == S_OK;
}

BOOL CQKString::LoadString(HINSTANCE instance, UINT id) {
  LPWSTR buffer = GetBuffer(kLoadRoom);
  if (!buffer) return FALSE;
  const int count = LoadStringW(instance, id, buffer, kLoadRoom);
  // Nothing loaded leaves the text empty, whatever the buffer held before.
  if (count <= 0) buffer[0] = 0;
  ReleaseBuffer(-1);
  return count > 0;
}
