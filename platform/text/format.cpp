// The device's wide formatter (wsprintfW family).
#include <algorithm>
#include <cstdio>
#include <string>

#include "platform/process/console_output.h"
#include "platform/text/unicode.h"
#include "platform/text/wide.h"

namespace orvix::platform {
namespace {

// Widths and precisions beyond this are cut to it; no result needs more.
constexpr int kFieldLimit = 1 << 16;

struct Spec {
  bool left = false, plus = false, blank = false, zero = false, alt = false;
  int width = 0;
  int precision = -1;
  int size = 32;  // argument width in bits
  bool narrow = false;
};

class Sink {
 public:
  Sink(std::u16string& out, size_t max) : out_(out), room_(max) {}
  void Put(WCHAR c) {
    if (room_) {
      out_.push_back(c);
      --room_;
    }
  }
  void Repeat(WCHAR c, int n) {
    for (int i = 0; i < n && room_; ++i) Put(c);
  }
  bool Full() const { return room_ == 0; }

 private:
  std::u16string& out_;
  size_t room_;
};

void PutPadded(Sink& sink, const Spec& spec, const std::u16string& body, size_t prefixLen) {
  int pad = spec.width - int(body.size());
  if (pad <= 0) {
    for (WCHAR c : body) sink.Put(c);
    return;
  }
  if (spec.left) {
    for (WCHAR c : body) sink.Put(c);
    sink.Repeat(u' ', pad);
  } else if (spec.zero && prefixLen != size_t(-1)) {
    for (size_t i = 0; i < prefixLen; ++i) sink.Put(body[i]);
    sink.Repeat(u'0', pad);
    for (size_t i = prefixLen; i < body.size(); ++i) sink.Put(body[i]);
  } else {
    sink.Repeat(u' ', pad);
    for (WCHAR c : body) sink.Put(c);
  }
}

void FormatInteger(Sink& sink, Spec spec, WCHAR type, uint64_t bits) {
  bool isSigned = (type == u'd' || type == u'i');
  bool negative = false;
  uint64_t magnitude = bits;
  if (spec.size == 32) magnitude &= 0xFFFFFFFFu;
  if (spec.size == 16) magnitude &= 0xFFFFu;
  if (isSigned) {
    int64_t v = spec.size == 64 ? int64_t(bits) : spec.size == 16 ? int16_t(bits) : int32_t(bits);
    negative = v < 0;
    magnitude = negative ? uint64_t(0) - uint64_t(v) : uint64_t(v);
  }
  unsigned base = (type == u'x' || type == u'X') ? 16 : type == u'o' ? 8 : 10;
  const char* digitChars = type == u'X' ? "0123456789ABCDEF" : "0123456789abcdef";
  std::u16string digits;
  do {
    digits.insert(digits.begin(), WCHAR(digitChars[magnitude % base]));
    magnitude /= base;
  } while (magnitude);
  if (spec.precision >= 0) {
    if (spec.precision == 0 && digits == u"0") digits.clear();
    if (int(digits.size()) < spec.precision) digits.insert(0, spec.precision - digits.size(), u'0');
    spec.zero = false;
  }
  std::u16string prefix;
  if (negative) prefix = u"-";
  else if (isSigned && spec.plus) prefix = u"+";
  else if (isSigned && spec.blank) prefix = u" ";
  if (spec.alt && bits != 0 && base == 16) prefix += type == u'X' ? u"0X" : u"0x";
  if (spec.alt && base == 8 && (digits.empty() || digits[0] != u'0')) prefix += u"0";
  PutPadded(sink, spec, prefix + digits, prefix.size());
}

// A field number: digits, cut to kFieldLimit.
int ReadField(const WCHAR*& p) {
  int value = 0;
  for (; *p >= u'0' && *p <= u'9'; ++p) value = std::min(value * 10 + (*p - u'0'), kFieldLimit);
  return value;
}

int ClampField(int value) { return value < -kFieldLimit ? -kFieldLimit : std::min(value, kFieldLimit); }

// The characters of a string argument, reading no further than a precision
// allows: such a string need not be terminated.
template <typename Char>
size_t BoundedLength(const Char* s, int precision) {
  size_t n = 0;
  while ((precision < 0 || n < size_t(precision)) && s[n]) ++n;
  return n;
}

}  // namespace

void FormatWide(std::u16string& out, size_t max, LPCWSTR fmt, va_list ap) {
  Sink sink(out, max);
  if (!fmt) return;
  for (const WCHAR* p = fmt; *p && !sink.Full(); ++p) {
    if (*p != u'%') {
      sink.Put(*p);
      continue;
    }
    ++p;
    if (*p == u'%') {
      sink.Put(u'%');
      continue;
    }
    Spec spec;
    for (;; ++p) {
      if (*p == u'-') spec.left = true;
      else if (*p == u'+') spec.plus = true;
      else if (*p == u' ') spec.blank = true;
      else if (*p == u'0') spec.zero = true;
      else if (*p == u'#') spec.alt = true;
      else break;
    }
    if (*p == u'*') {
      spec.width = ClampField(va_arg(ap, int));
      if (spec.width < 0) spec.left = true, spec.width = -spec.width;
      ++p;
    } else {
      spec.width = ReadField(p);
    }
    if (*p == u'.') {
      ++p;
      spec.precision = 0;
      if (*p == u'*') {
        spec.precision = ClampField(va_arg(ap, int));
        ++p;
      } else {
        spec.precision = ReadField(p);
      }
    }
    if (*p == u'l') {
      ++p;
      if (*p == u'l') spec.size = 64, ++p;
    } else if (*p == u'h') {
      spec.size = 16;
      spec.narrow = true;
      ++p;
    } else if (p[0] == u'I' && p[1] == u'6' && p[2] == u'4') {
      spec.size = 64;
      p += 3;
    } else if (*p == u'w') {
      ++p;
    }
    WCHAR type = *p;
    switch (type) {
      case u'd': case u'i': case u'u': case u'x': case u'X': case u'o': {
        uint64_t bits = spec.size == 64 ? va_arg(ap, uint64_t) : uint64_t(va_arg(ap, uint32_t));
        FormatInteger(sink, spec, type, bits);
        break;
      }
      case u'c': case u'C': {
        WCHAR c = WCHAR(va_arg(ap, int));
        if (type == u'C' || spec.narrow) c = WCHAR(uint8_t(c));
        PutPadded(sink, spec, std::u16string(1, c), size_t(-1));
        break;
      }
      case u's': case u'S': {
        std::u16string text;
        if (type == u'S' || spec.narrow) {
          const char* s = va_arg(ap, const char*);
          if (!s) s = "(null)";
          text = FromNarrow(std::string(s, BoundedLength(s, spec.precision)).c_str());
        } else {
          const WCHAR* s = va_arg(ap, const WCHAR*);
          if (!s) s = u"(null)";
          text.assign(s, BoundedLength(s, spec.precision));
        }
        PutPadded(sink, spec, text, size_t(-1));
        break;
      }
      case u'p': {
        spec.alt = false;
        spec.size = 64;
        spec.width = spec.width ? spec.width : 16;
        spec.zero = true;
        FormatInteger(sink, spec, u'X', uint64_t(uintptr_t(va_arg(ap, void*))));
        break;
      }
      case 0:
        return;
      default:
        // An unknown conversion is written as it stands.
        sink.Put(type);
        break;
    }
  }
}

std::u16string FormatWide(LPCWSTR fmt, ...) {
  std::u16string out;
  va_list ap;
  va_start(ap, fmt);
  FormatWide(out, size_t(-1), fmt, ap);
  va_end(ap);
  return out;
}

}  // namespace orvix::platform

using orvix::platform::FormatWide;

int wvnsprintfW(LPWSTR buf, int cch, LPCWSTR fmt, va_list ap) {
  if (!buf || cch <= 0) return 0;
  std::u16string out;
  FormatWide(out, size_t(cch - 1), fmt, ap);
  out.copy(buf, out.size());
  buf[out.size()] = 0;
  return int(out.size());
}

int wnsprintfW(LPWSTR buf, int cch, LPCWSTR fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = wvnsprintfW(buf, cch, fmt, ap);
  va_end(ap);
  return n;
}

int wvsprintfW(LPWSTR buf, LPCWSTR fmt, va_list ap) { return wvnsprintfW(buf, WSPRINTF_MAX + 1, fmt, ap); }

int wsprintfW(LPWSTR buf, LPCWSTR fmt, ...) {
  va_list ap;
  va_start(ap, fmt);
  int n = wvsprintfW(buf, fmt, ap);
  va_end(ap);
  return n;
}

int wprintf(LPCWSTR fmt, ...) {
  std::u16string out;
  va_list ap;
  va_start(ap, fmt);
  FormatWide(out, size_t(-1), fmt, ap);
  va_end(ap);
  std::string bytes = orvix::platform::ToUtf8(out);
  return orvix::platform::WriteToConsole(stdout, bytes) ? int(out.size()) : -1;
}
