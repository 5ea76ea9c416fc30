// The shell: notification tray and full-screen calls.
#pragma once

#include "platform/tray/notify_icon.h"
#include "platform/tray/shell_calls.h"
