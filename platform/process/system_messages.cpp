#include "platform/process/system_messages.h"

#include <cstdlib>
#include <cstring>

#include "platform/process/last_error.h"
#include "platform/text/wide.h"

namespace orvix::platform {
namespace {

struct MessageText {
  DWORD code;
  LPCWSTR text;
};

// One text for every code that a platform function of this layer sets, and
// for the socket codes. A code added to last_error.h or to the socket
// header needs its text here (a test checks this).
constexpr MessageText kTexts[] = {
    {0, u"The operation completed successfully.\r\n"},
    {2, u"The file, registry key or value was not found.\r\n"},
    {3, u"The path was not found.\r\n"},
    {5, u"Access is denied.\r\n"},
    {6, u"The handle is not valid.\r\n"},
    {8, u"There is not enough memory for this operation.\r\n"},
    {13, u"The data is not valid.\r\n"},
    {14, u"The system has run out of memory.\r\n"},
    {50, u"This request is not supported.\r\n"},
    {87, u"A parameter is not valid.\r\n"},
    {122, u"The buffer is too small for the data.\r\n"},
    {183, u"The item already exists.\r\n"},
    {234, u"More data is available than the buffer holds.\r\n"},
    {258, u"The wait timed out.\r\n"},
    {259, u"There are no more items.\r\n"},
    {317, u"The system has no message text for this code.\r\n"},
    {1010, u"The registry key is not valid.\r\n"},
    {1012, u"The registry could not be read.\r\n"},
    {1013, u"The registry could not be written.\r\n"},
    {1018, u"The registry key has been marked for deletion.\r\n"},
    {1400, u"The window handle is not valid.\r\n"},
    {1407, u"The window class was not found.\r\n"},
    {1410, u"The window class already exists.\r\n"},
    {1411, u"The window class does not exist.\r\n"},
    {1413, u"The index is not valid.\r\n"},
    {1421, u"The control was not found.\r\n"},
    {1444, u"The thread identifier is not valid.\r\n"},
    {1460, u"The operation timed out.\r\n"},
    {1812, u"The module has no resources.\r\n"},
    {1813, u"The resource type was not found in the module.\r\n"},
    {1814, u"The resource name was not found in the module.\r\n"},
    {10004, u"A blocking socket call was interrupted.\r\n"},
    {10009, u"The socket handle is not valid.\r\n"},
    {10013, u"Access to the socket was denied.\r\n"},
    {10014, u"A socket call was given a bad address.\r\n"},
    {10022, u"A socket call was given an invalid argument.\r\n"},
    {10024, u"Too many sockets are open.\r\n"},
    {10035, u"The socket operation would block.\r\n"},
    {10036, u"A blocking socket operation is in progress.\r\n"},
    {10038, u"The handle is not a socket.\r\n"},
    {10039, u"A destination address is required.\r\n"},
    {10040, u"The message is larger than the socket buffer.\r\n"},
    {10042, u"The socket option is not known or not supported.\r\n"},
    {10043, u"The protocol is not supported.\r\n"},
    {10045, u"The socket operation is not supported.\r\n"},
    {10047, u"The address family is not supported.\r\n"},
    {10048, u"The socket address is already in use.\r\n"},
    {10049, u"The socket address is not available on this device.\r\n"},
    {10050, u"The network is down.\r\n"},
    {10051, u"The network cannot be reached.\r\n"},
    {10052, u"The connection was dropped by a network reset.\r\n"},
    {10053, u"The connection was aborted on this device.\r\n"},
    {10054, u"The connection was reset by the remote host.\r\n"},
    {10055, u"No buffer space is available for the socket.\r\n"},
    {10056, u"The socket is already connected.\r\n"},
    {10057, u"The socket is not connected.\r\n"},
    {10058, u"The socket has been shut down.\r\n"},
    {10060, u"The connection timed out.\r\n"},
    {10061, u"The connection was refused.\r\n"},
    {10064, u"The remote host is down.\r\n"},
    {10065, u"The remote host cannot be reached.\r\n"},
    {10091, u"The network subsystem is not ready.\r\n"},
    {10092, u"The requested socket library version is not supported.\r\n"},
    {10093, u"The socket library has not been started.\r\n"},
    {10101, u"The connection is shutting down.\r\n"},
    {11001, u"The host was not found.\r\n"},
    {11002, u"The host was not found, or the name server did not answer.\r\n"},
    {11003, u"The name server failed for good.\r\n"},
    {11004, u"The name is valid but has no address.\r\n"},
};

}  // namespace

LPCWSTR SystemMessageText(DWORD code) {
  for (const MessageText& entry : kTexts) {
    if (entry.code == code) return entry.text;
  }
  return nullptr;
}

}  // namespace orvix::platform

DWORD FormatMessageW(DWORD dwFlags, LPCVOID, DWORD dwMessageId, DWORD, LPWSTR lpBuffer, DWORD nSize, va_list*) {
  if (!(dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) || (dwFlags & (FORMAT_MESSAGE_FROM_STRING | FORMAT_MESSAGE_FROM_HMODULE)) ||
      !lpBuffer) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  LPCWSTR text = orvix::platform::SystemMessageText(dwMessageId);
  if (!text) {
    SetLastError(ERROR_MR_MID_NOT_FOUND);
    return 0;
  }
  const size_t length = wcslen(text);
  if (dwFlags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    auto* copy = static_cast<LPWSTR>(std::malloc((length + 1) * sizeof(WCHAR)));
    if (!copy) {
      SetLastError(ERROR_NOT_ENOUGH_MEMORY);
      return 0;
    }
    std::memcpy(copy, text, (length + 1) * sizeof(WCHAR));
    *reinterpret_cast<LPWSTR*>(lpBuffer) = copy;
  } else {
    if (nSize < length + 1) {
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return 0;
    }
    std::memcpy(lpBuffer, text, (length + 1) * sizeof(WCHAR));
  }
  return DWORD(length);
}

HLOCAL LocalFree(HLOCAL hMem) {
  std::free(hMem);
  return nullptr;
}
