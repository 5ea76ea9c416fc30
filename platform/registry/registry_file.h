// The registry file's text: the registry editor's export format, REGEDIT4.
//
//   REGEDIT4
//
//   [HKEY_LOCAL_MACHINE\SOFTWARE\Kestrane\Orvix Svr]
//   "Port"=dword:00001710
//   "Server Name"="Pocket PC"
//   @="the key's unnamed value"
//   "Blob"=hex:01,02,03
//   "Path"=hex(2):25,00,00,00
//
// Text is UTF-8. Every key has its own section (keys without values too, so
// they survive); a root's section is written only when the root has values.
// A value is written as "text" only when that gives back its exact bytes (a
// REG_SZ of UTF-16 units with one terminating NUL at the end and no control
// characters), as dword: only for a REG_DWORD of exactly 4 bytes, and as
// hex(type): otherwise (hex: for REG_BINARY), so types and bytes survive
// exactly. In quoted texts '\' and '"' are escaped with '\'. Long hex lists
// continue on the next line after a trailing '\'. Lines starting with ';'
// are comments. Layer-internal.
#pragma once

#include <string>
#include <string_view>

#include "platform/registry/registry_tree.h"

namespace orvix::platform {

struct RegFileError {
  int line = 0;  // 1-based line of the text where parsing failed
  std::string reason;
};

std::string FormatRegistryFile(const RegTree& tree);

// Parses the whole text into tree; false (tree unspecified) with the place
// and reason when the text is not a registry file this format describes.
bool ParseRegistryFile(std::string_view text, RegTree& tree, RegFileError& error);

}  // namespace orvix::platform
