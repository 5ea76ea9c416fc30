// OLE Automation dates and strings.
#pragma once

#include "platform/ole/bstr.h"
#include "platform/ole/date_text.h"
#include "platform/ole/hresult.h"
#include "platform/ole/variant_time.h"
