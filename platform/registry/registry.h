// The registry.
#pragma once

