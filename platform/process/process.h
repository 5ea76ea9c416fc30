// Process: debugger output, last error, system message texts.
#pragma once

#include "platform/process/debug_output.h"
#include "platform/process/last_error.h"
#include "platform/process/system_messages.h"
