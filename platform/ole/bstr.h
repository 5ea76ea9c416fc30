// OLE strings (BSTR): UTF-16 text in a block of the OLE allocator, which
// keeps the length in front of the characters and a NUL behind them.
#pragma once

#include "platform/text/types.h"

// A new BSTR holding a copy of text up to its NUL; NULL for a NULL text or
// when memory runs out.
BSTR SysAllocString(LPCOLESTR text);
// Releases a BSTR that this allocator made; NULL does nothing.
void SysFreeString(BSTR text);
