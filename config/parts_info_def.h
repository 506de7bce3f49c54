// The parts-table definition as the settings sheet edits it: the parts-information items (name,
// prompt, column title, width, alignment), the display types (named selections of items), their
// keys below "PartsTable/" in the common settings, the check before saving and the item grid of
// the parts-table page.
#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "host.h"

class CPartsInfoItem {
 public:
  // The alignment's name ("左上" .. "右下" for 1..9), empty outside 1..9.
  CString GetAlignName() const;

  CString m_strName;  // empty for the quantity item
  CString m_strPrompt;
  CString m_strTitle;
  CString m_strWidth;
  int m_nTextBase = 1;
  CString m_strValue;
  BYTE m_bFlag = 0;
};

// The code of an alignment name (exact comparison); 1 for any other text.
int Tvx_AlignCode(const CString& name);
// The nine alignment names in code order.
const TCHAR* const* Tvx_AlignNames();

class CPartsDisplayType {
 public:
  // Name emptied, list freed (missing, which counts as empty).
  void Clear();
  // Clears, then the name and a list of the given items (not owned).
  void Set(const CString& name, const std::vector<CPartsInfoItem*>& items);

  CString m_strName;
  std::unique_ptr<std::vector<CPartsInfoItem*>> m_pItems;
};

class CPartsInfoDef {
 public:
  void Clear();
  // Mode 1: the default items; 2: one display type "Default" with every item; 0: both.
  void SetDefaults(int mode);
  void Load();
  void Save() const;

  // The item grid of the parts-table page: six columns (check, name, prompt, title, width,
  // alignment), each row carrying its item as item data.
  void FillGrid(CListCtrl* grid) const;
  void ReadGrid(CListCtrl* grid);
  void AddItemRow(CListCtrl* grid);
  void DeleteSelectedRows(CListCtrl* grid);

  // Creates or replaces (name ignoring case) a display type from the checked rows (none without
  // a grid).
  void SetDisplayType(const CString& name, CListCtrl* grid);
  void DeleteDisplayType(const CString& name);
  // The item list of the first display type of that name (ignoring case); null when none.
  const std::vector<CPartsInfoItem*>* FindDisplayType(const CString& name) const;

  // True when the definition may be saved; otherwise false and the message.
  bool Check(CString& message) const;

  std::vector<std::unique_ptr<CPartsInfoItem>> m_items;
  std::vector<std::unique_ptr<CPartsDisplayType>> m_types;
  std::vector<int> m_numbers;  // only ever emptied here

 private:
  // Frees the item after removing it from every display type's list.
  void ForgetItem(CPartsInfoItem* item);
};

// Grid column indices of an edit kind (1 text, 2 number, 3 alignment choice), in column order.
void Tvx_GetColumnsOfKind(int kind, std::vector<int>& columns);
// (item name, column title) of each grid row whose name is neither empty nor "BALLOONNO" (ignoring
// case) and whose title is not empty: the parts-list creation dialog's columns.
void Tvx_CollectDialogColumns(CListCtrl* grid, std::vector<std::pair<CString, CString>>& columns);
// True when the row height is not below the smallest one the text height allows (4/3 of it plus
// twice the vertical margin, a zero margin counting as 0.06); otherwise false and the message.
bool Tvx_CheckRowHeight(const CString& rowHeight, const CString& verticalMargin, const CString& textHeight,
                        CString& message);
// "PartsTable/TextColorIndex" written as "%d".
void Tvx_SetPartsTextColor(short colour);
