// GDI and the screen.
#pragma once

#include "platform/gdi/metrics.h"
