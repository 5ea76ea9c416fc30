// Windows, messages, dialogs, message boxes and resources.
#pragma once

#include "platform/windows/window_types.h"
#include "platform/windows/window.h"
#include "platform/windows/messages.h"
#include "platform/windows/dialog.h"
#include "platform/windows/resources.h"
#include "platform/windows/message_box.h"
#include "platform/windows/quit.h"
#include "platform/windows/string_table.h"
#include "platform/windows/device_user.h"
#include "platform/windows/device_control.h"
