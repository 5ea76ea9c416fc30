// The system's message texts: FormatMessageW over the layer's own table of
// texts for the error codes that the platform functions set (GetLastError)
// and the socket codes, and LocalFree for the text it allocates.
//
// Supported: FORMAT_MESSAGE_FROM_SYSTEM, with or without
// FORMAT_MESSAGE_ALLOCATE_BUFFER; FORMAT_MESSAGE_IGNORE_INSERTS is accepted
// and changes nothing, since no text holds an insert. Every language gives
// the same texts. Each text is one sentence ending in "\r\n".
#pragma once

#include <cstdarg>

#include "platform/text/types.h"

#define FORMAT_MESSAGE_ALLOCATE_BUFFER 0x00000100
#define FORMAT_MESSAGE_IGNORE_INSERTS 0x00000200
#define FORMAT_MESSAGE_FROM_STRING 0x00000400
#define FORMAT_MESSAGE_FROM_HMODULE 0x00000800
#define FORMAT_MESSAGE_FROM_SYSTEM 0x00001000
#define FORMAT_MESSAGE_ARGUMENT_ARRAY 0x00002000
#define FORMAT_MESSAGE_MAX_WIDTH_MASK 0x000000FF

#define LANG_NEUTRAL 0x00
#define LANG_USER_DEFAULT 0x0400
#define LANG_SYSTEM_DEFAULT 0x0800

// With FORMAT_MESSAGE_ALLOCATE_BUFFER, lpBuffer is really an LPWSTR* that
// receives a new NUL-terminated text (release it with LocalFree); without
// it, the text and a NUL go into lpBuffer, which holds nSize characters.
// Returns the number of characters, the NUL not counted; 0 on failure, with
// the last error set (ERROR_MR_MID_NOT_FOUND for a code without a text,
// ERROR_INSUFFICIENT_BUFFER, ERROR_INVALID_PARAMETER) and nothing allocated
// or written.
DWORD FormatMessageW(DWORD dwFlags, LPCVOID lpSource, DWORD dwMessageId, DWORD dwLanguageId, LPWSTR lpBuffer,
                     DWORD nSize, va_list* Arguments);

// Releases memory that the layer allocated for the caller (FormatMessageW);
// NULL does nothing. Returns NULL.
HLOCAL LocalFree(HLOCAL hMem);

namespace orvix::platform {

// The text for a code, NULL when the system has none.
LPCWSTR SystemMessageText(DWORD code);

}  // namespace orvix::platform
