// Resource-only modules: the host's button-image and menu modules are packs of resources, no code.
// A pack file begins with the line "TVXRES 1"; each resource follows as a line "TYPE NAME LENGTH"
// (TYPE "bitmap", "string" or a resource type number, NAME without blanks) and LENGTH bytes of data,
// a bitmap being a whole .bmp file, a string UTF-8 text named "#ID" that LoadStringW finds. LoadLibraryW/LoadLibraryExW load such a file as a module that exports
// nothing; FindResourceW finds its resources by name (compared without case, "#N" for number N).
#pragma once

#include <string>
#include <vector>

#include "win/wintypes.h"

// The data of a pack module's resource: a bitmap is given without its 14-byte file header, as a
// module's RT_BITMAP resource holds it. False when the module is no pack or has no such resource.
TVX_PLATFORM_API bool tvx_pack_resource(HMODULE module, UINT type, const std::wstring& name,
                                        std::vector<BYTE>* data);
// Parses pack bytes into (type, upper-cased name, data) entries; false for a malformed pack
// (nothing is returned then).
struct TvxPackEntry {
  UINT type;
  std::wstring name;
  std::vector<BYTE> data;
};
TVX_PLATFORM_API bool tvx_parse_resource_pack(const BYTE* bytes, size_t size, std::vector<TvxPackEntry>* out);
