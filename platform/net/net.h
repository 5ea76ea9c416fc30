// Sockets.
#pragma once

