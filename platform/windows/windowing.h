// Windows, messages, dialogs, message boxes and resources.
#pragma once

#include "platform/windows/message_box.h"
#include "platform/windows/quit.h"
#include "platform/windows/string_table.h"
