// The parts-information definition as far as the hub writes its defaults into the common settings:
// items (name, prompt, title, column width, text base) and display types naming items in order.
#pragma once

#include <memory>
#include <vector>

#include "mfc/cstring.h"

class CTvxCfg;

struct CPartsInfoItem {
  CString Name;
  CString Prompt;
  CString Title;
  CString ColWidth;
  int TextBase = 1;  // 1 top left .. 9 bottom right
};

struct CPartsDisplayType {
  CString Name;
  std::vector<const CPartsInfoItem*> Items;  // borrowed from the definition, in column order
};

class CPartsInfoDef {
 public:
  // 0 items and display types, 1 the items only, 2 the display types only (one "Default" type
  // listing the items the definition holds at that moment).
  void SetDefaults(int what);
  // Deletes the keys of the old definition from the map and writes this one.
  void WriteToCfg(CTvxCfg& map) const;

  std::vector<std::unique_ptr<CPartsInfoItem>> m_items;
  std::vector<std::unique_ptr<CPartsDisplayType>> m_types;
};

// Stored name of a text base number ("左上" .. "右下"); the empty text for any other number.
const wchar_t* Tvx_TextBaseName(int textBase);
