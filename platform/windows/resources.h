// Resources: each module's store of dialogs and icons (string tables are
// LoadStringW's, string_table.h).
//
// There is no resource compiler: a program registers its resources as data
// (AddResource) before it looks them up, and the data must live as long as
// the process. Names and types are integer ids (MAKEINTRESOURCEW) or texts
// (compared without regard to case). A NULL module means the program's own.
//
// What the data is, by type:
//   RT_DIALOG  a DLGTEMPLATEW (dialog.h); LoadResource gives its address,
//              which DialogBoxIndirectParamW takes as it is;
//   RT_ICON    an orvix::platform::IconImage; LoadIconW finds it.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/text/types.h"

#define RT_ICON MAKEINTRESOURCEW(3)
#define RT_DIALOG MAKEINTRESOURCEW(5)

// NULL when the module has no such resource.
HRSRC FindResourceW(HMODULE module, LPCWSTR name, LPCWSTR type);
// The resource's data; NULL for a NULL resource.
HGLOBAL LoadResource(HMODULE module, HRSRC resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);
// The same handle for every load of one icon; NULL when it is missing.
// Icons are never destroyed.
HICON LoadIconW(HINSTANCE instance, LPCWSTR name);

namespace orvix::platform {

// An icon image: width x height pixels, top row first, each pixel one byte
// indexing the palette (0x00RRGGBB) when bitsPerPixel is 8.
struct IconImage {
  int width;
  int height;
  int bitsPerPixel;
  const uint32_t* palette;
  int paletteSize;
  const uint8_t* pixels;
};

// The program's own module: the instance its entry is given and its
// resources are registered under.
HINSTANCE ProgramInstance();

// Registers (or replaces) a resource of a module. Thread-safe.
void AddResource(HMODULE module, LPCWSTR type, LPCWSTR name, const void* data, size_t size);

// The image behind an icon handle, or nullptr.
const IconImage* IconFromHandle(HICON icon);

}  // namespace orvix::platform
