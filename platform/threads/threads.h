// Threads and timing.
#pragma once

