#include "platform/ole/date_text.h"

#include <atomic>
#include <cstdint>
#include <optional>

#include "platform/ole/variant_time.h"
#include "platform/text/unicode.h"

namespace {

using orvix::platform::DaysInMonth;

// Numbers are read with saturation, so that an absurdly long run of digits
// is still a (too large) number rather than an overflow of ours.
constexpr int64_t kSaturated = 1'000'000'000;

class Reader {
 public:
  explicit Reader(LPCOLESTR text) : m_p(text) {}

  void SkipBlanks() {
    while (*m_p == u' ' || *m_p == u'\t') ++m_p;
  }
  bool Take(WCHAR c) {
    if (*m_p != c) return false;
    ++m_p;
    return true;
  }
  std::optional<int64_t> Number() {
    if (*m_p < u'0' || *m_p > u'9') return std::nullopt;
    int64_t value = 0;
    for (; *m_p >= u'0' && *m_p <= u'9'; ++m_p) {
      value = value * 10 + (*m_p - u'0');
      if (value > kSaturated) value = kSaturated;
    }
    return value;
  }
  // "AM" or "PM" in any case: 0 for AM, 12 for PM, nothing otherwise.
  std::optional<int> Meridiem() {
    WCHAR first = WCHAR(m_p[0] | 0x20);
    if ((first != u'a' && first != u'p') || WCHAR(m_p[1] | 0x20) != u'm') return std::nullopt;
    m_p += 2;
    return first == u'p' ? 12 : 0;
  }
  bool AtEnd() const { return *m_p == 0; }
  bool AtDigit() const { return *m_p >= u'0' && *m_p <= u'9'; }

 private:
  LPCOLESTR m_p;
};

struct Fields {
  int64_t year = 1899, month = 12, day = 30;
  int64_t hour = 0, minute = 0, second = 0;
};

// Reads the time after its hour and the ':' behind it.
bool ReadTime(Reader& in, Fields& f) {
  auto minute = in.Number();
  if (!minute) return false;
  f.minute = *minute;
  if (in.Take(u':')) {
    auto second = in.Number();
    if (!second) return false;
    f.second = *second;
  }
  in.SkipBlanks();
  if (auto offset = in.Meridiem()) {
    if (f.hour < 1 || f.hour > 12) return false;
    f.hour = f.hour % 12 + *offset;
  }
  return f.hour <= 23 && f.minute <= 59 && f.second <= 59;
}

HRESULT Parse(LPCOLESTR text, DATE* out) {
  Reader in(text);
  Fields f;
  in.SkipBlanks();
  auto first = in.Number();
  if (!first) return DISP_E_TYPEMISMATCH;
  if (in.Take(u'/')) {
    auto day = in.Number();
    if (!day || !in.Take(u'/')) return DISP_E_TYPEMISMATCH;
    auto year = in.Number();
    if (!year) return DISP_E_TYPEMISMATCH;
    f.month = *first;
    f.day = *day;
    f.year = *year;
    in.SkipBlanks();
    if (in.AtDigit()) {
      auto hour = in.Number();
      if (!in.Take(u':')) return DISP_E_TYPEMISMATCH;
      f.hour = *hour;
      if (!ReadTime(in, f)) return DISP_E_TYPEMISMATCH;
    }
  } else if (in.Take(u':')) {
    f.hour = *first;
    if (!ReadTime(in, f)) return DISP_E_TYPEMISMATCH;
  } else {
    return DISP_E_TYPEMISMATCH;
  }
  in.SkipBlanks();
  if (!in.AtEnd() || f.month < 1 || f.month > 12) return DISP_E_TYPEMISMATCH;
  if (f.year < orvix::platform::kFirstDateYear || f.year > orvix::platform::kLastDateYear) return DISP_E_OVERFLOW;
  if (f.day < 1 || f.day > DaysInMonth(int(f.year), int(f.month))) return DISP_E_TYPEMISMATCH;

  SYSTEMTIME st{};
  st.wYear = WORD(f.year);
  st.wMonth = WORD(f.month);
  st.wDay = WORD(f.day);
  st.wHour = WORD(f.hour);
  st.wMinute = WORD(f.minute);
  st.wSecond = WORD(f.second);
  return SystemTimeToVariantTime(&st, out) ? S_OK : DISP_E_TYPEMISMATCH;
}

std::atomic<HRESULT>& ForcedFailure() {
  static auto* failure = new std::atomic<HRESULT>(S_OK);
  return *failure;
}

}  // namespace

void orvix::platform::SetDateTextFailure(HRESULT hr) { ForcedFailure() = hr; }

HRESULT VarDateFromStr(LPCOLESTR strIn, LCID, ULONG, DATE* pdateOut) {
  if (!pdateOut) return E_INVALIDARG;
  if (HRESULT forced = ForcedFailure(); FAILED(forced)) return forced;
  if (!strIn) return DISP_E_TYPEMISMATCH;
  return Parse(strIn, pdateOut);
}

HRESULT VarBstrFromDate(DATE dateIn, LCID, ULONG, BSTR* pbstrOut) {
  if (!pbstrOut) return E_INVALIDARG;
  SYSTEMTIME st;
  if (!VariantTimeToSystemTime(dateIn, &st)) return DISP_E_OVERFLOW;
  const int hour12 = st.wHour % 12 == 0 ? 12 : st.wHour % 12;
  std::u16string text = orvix::platform::FormatWide(u"%d/%d/%d %d:%02d:%02d %s", int(st.wMonth), int(st.wDay),
                                                    int(st.wYear), hour12, int(st.wMinute), int(st.wSecond),
                                                    st.wHour < 12 ? u"AM" : u"PM");
  BSTR result = SysAllocString(text.c_str());
  if (!result) return E_OUTOFMEMORY;
  *pbstrOut = result;
  return S_OK;
}
