// Process: debugger output, last error.
#pragma once

#include "platform/process/debug_output.h"
#include "platform/process/last_error.h"
