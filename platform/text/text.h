// Text: basic types, wide run-time functions, CString.
#pragma once

#include "platform/text/types.h"
#include "platform/text/wide.h"
#include "platform/text/cstring.h"
