// libFuzzer target: any bytes as a shell id list: the walker of the records, and the folder
// functions that read a list (names, attributes, order, binding) on what it accepts.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "win/shell.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring joined;
  if (!tvx_shell_walk_idlist(data, size, &joined)) return 0;
  // Accepted: the list is in the bytes with its terminator; use a copy from the shell allocator.
  void* copy = CoTaskMemAlloc(size);
  std::memcpy(copy, data, size);
  auto* list = static_cast<LPCITEMIDLIST>(copy);
  IShellFolder* desktop = nullptr;
  if (SUCCEEDED(SHGetDesktopFolder(&desktop))) {
    STRRET name;
    if (SUCCEEDED(desktop->GetDisplayNameOf(list, SHGDN_FORPARSING, &name))) CoTaskMemFree(name.pOleStr);
    ULONG attributes = ~0u;
    desktop->GetAttributesOf(1, &list, &attributes);
    desktop->CompareIDs(0, list, list);
    tvx_shell_idlist_path(list);
    desktop->Release();
  }
  CoTaskMemFree(copy);
  return 0;
}
