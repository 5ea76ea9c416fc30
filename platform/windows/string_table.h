// String resources: each module holds a table of texts by 16-bit id, which
// LoadStringW reads. The program registers its table at start-up (see
// shell/resources/string_resources.h); tests add their own under a module
// handle of their choosing. Safe to use from several threads.
#pragma once

#include <string_view>

#include "platform/text/types.h"

// Copies the string id of the module into buffer: at most cchBufferMax - 1
// characters (a longer string is cut) and a NUL. Returns the number of
// characters copied. A missing string, or a buffer of no room
// (cchBufferMax < 1, NULL buffer), gives 0 with the last error set
// (ERROR_RESOURCE_NAME_NOT_FOUND, ERROR_INVALID_PARAMETER) and writes nothing.
int LoadStringW(HINSTANCE hInstance, UINT uID, LPWSTR lpBuffer, int cchBufferMax);

namespace orvix::platform {

// Sets the text of string id in the module's table (the id is cut to 16
// bits, as resource ids are); an empty text stores an empty string.
void SetStringResource(HINSTANCE module, UINT id, std::u16string_view text);
// Removes every string of the module.
void ClearStringResources(HINSTANCE module);

}  // namespace orvix::platform
