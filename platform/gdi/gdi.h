// GDI and the screen.
#pragma once

#include "platform/gdi/bitblt.h"
#include "platform/gdi/bitmap_types.h"
#include "platform/gdi/cursor_draw.h"
#include "platform/gdi/desktop_window.h"
#include "platform/gdi/device_context.h"
#include "platform/gdi/dib_section.h"
#include "platform/gdi/metrics.h"
#include "platform/gdi/palette.h"
