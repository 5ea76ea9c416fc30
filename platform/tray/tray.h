// The shell: notification tray and full-screen calls.
#pragma once

