// The device platform as the system's code sees it: every area's face.
#pragma once

#include "platform/text/text.h"
#include "platform/process/process.h"
#include "platform/net/net.h"
#include "platform/threads/threads.h"
#include "platform/gdi/gdi.h"
#include "platform/input/input.h"
#include "platform/registry/registry.h"
#include "platform/windows/windowing.h"
#include "platform/tray/tray.h"
#include "platform/ole/ole.h"
