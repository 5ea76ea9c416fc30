// The registry: the device's registry functions over a persistent file.
#pragma once

#include "platform/registry/reg_functions.h"
#include "platform/registry/registry_control.h"
