// Process: command line, console output, debugger output, last error, system
// message texts, and ending the program from outside.
#pragma once

#include "platform/process/command_line.h"
#include "platform/process/console_output.h"
#include "platform/process/debug_output.h"
#include "platform/process/exit_request.h"
#include "platform/process/last_error.h"
#include "platform/process/system_messages.h"
