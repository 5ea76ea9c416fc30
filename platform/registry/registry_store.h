// The registry's persistent store: one REGEDIT4 text file (registry_file.h).
//
// Location: $ORVIX_REGISTRY, else $XDG_STATE_HOME/orvix/registry.reg, else
// ~/.local/state/orvix/registry.reg; the directory is made (mode 0700) at the
// first change. Guarantees:
// - Write-through: a change is in the file before its call returns. The new
//   file is written beside the old one, flushed to disk and renamed over it,
//   so a crash or power loss leaves the old file or the new one.
// - Processes sharing the file lose no change: a change takes an exclusive
//   lock (flock on "<file>.lock"), reads the file again, applies itself and
//   writes the result. Reads see the file as it is at the call.
// - A file that cannot be parsed is reported on standard error, renamed to
//   "<file>.damaged" (or ".damaged.2", ...; never over an earlier one), and
//   the registry goes on empty. A file that cannot be read is reported and
//   left alone; changes then fail with ERROR_CANTWRITE, as do changes that
//   cannot be written. A failed change leaves the registry as it was.
// Layer-internal; the test API is in registry_control.h.
#pragma once

#include <functional>
#include <string>

#include "platform/registry/registry_tree.h"

namespace orvix::platform {

// Runs read over the registry's current content; the store's lock is held
// meanwhile, so read must not call back into the registry.
void ReadRegistry(const std::function<void(const RegTree&)>& read);

// Applies change to the current content under the file lock and writes the
// result through when change returns ERROR_SUCCESS and altered something.
// Returns change's result, or the write's error.
LONG ChangeRegistry(const std::function<LONG(RegTree&)>& change);

}  // namespace orvix::platform
