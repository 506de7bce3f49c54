// The customisation module's reader of the host's menu files and button strings: any bytes as a
// menu text (the code page the file is read in) through the two passes, every toolbar's listing and
// the "all" listing, and each line as a button string of the host's resource module.
#include <cstddef>
#include <cstdint>
#include <string>

#include "cst_images.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  CString text = tvx_ansi_to_wide(bytes).c_str();
  CstMenuLists lists;
  Tvx_ParseMenuText(text, lists);
  std::size_t listed = 0;
  for (int i = -1; i <= static_cast<int>(lists.toolbars.size()); ++i) listed += Tvx_MenuToolbarButtons(lists, i).size();
  // Every toolbar lists buttons of the menu only.
  if (lists.buttons.empty() && listed != 0) __builtin_trap();
  CString entry;
  Tvx_AcadButtonEntry(text, entry);
  CString unescaped = text;
  unescaped.Replace(L"\\n", L"\n");
  Tvx_AcadButtonEntry(unescaped, entry);
  return 0;
}
