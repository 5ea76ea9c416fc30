// Input injection: mouse and keyboard events into the device, its key state
// and scan codes.
#pragma once

#include "platform/input/key_input.h"
#include "platform/input/mouse_input.h"
#include "platform/input/virtual_keys.h"
