// Sockets.
#pragma once

#include "platform/net/winsock.h"
