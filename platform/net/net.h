// Sockets.
#pragma once

#include "platform/net/socket_events.h"
#include "platform/net/winsock.h"
