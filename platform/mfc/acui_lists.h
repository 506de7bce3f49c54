// The host UI library's line type and plot style name combo boxes (the line weight box is
// acui_lineweight.h): plain item lists with item data and look-ups by value. ByLayer and ByBlock
// lead each list while their options are on (the default). The lists are (re)made when the box
// gets its window and whenever an option changes.
#pragma once

#include <string>
#include <vector>

#include "db/dbmain.h"
#include "mfc/controls.h"

class TVX_PLATFORM_API CAcUiListComboBase : public CComboBox {
 public:
  void PreSubclassWindow() override;
  void SetUseByLayer(bool on);
  void SetUseByBlock(bool on);
  bool GetUseByLayer() const { return m_byLayer; }
  bool GetUseByBlock() const { return m_byBlock; }

 protected:
  // Fills the list (the box is empty when this runs).
  virtual void Fill() = 0;
  void Refill();
  bool m_byLayer = true, m_byBlock = true;
};

// Item data: the line type record's id; the records of the working database in table order,
// ByLayer and ByBlock first as the options allow.
class TVX_PLATFORM_API CAcUiLineTypeComboBox : public CAcUiListComboBase {
 public:
  // The item of the line type, -1 when it is not listed.
  int FindLinetype(AcDbObjectId id) const;
  // Selects the line type's item; false (selection kept) when it is not listed.
  bool SetLinetype(AcDbObjectId id);
  // The selected item's line type; null without a selection.
  AcDbObjectId GetLinetype() const;

 protected:
  void Fill() override;

 private:
  std::vector<AcDbObjectId> m_ids;
};

// The plot style names: ByLayer and ByBlock as the options allow, then "Normal" and the names
// added; found by name ignoring case.
class TVX_PLATFORM_API CAcUiPlotStyleNamesComboBox : public CAcUiListComboBase {
 public:
  int FindName(const wchar_t* name) const;
  // Appends a name not yet listed; its item.
  int AddName(const wchar_t* name);
  bool SetName(const wchar_t* name);
  // The selected item's text; empty without a selection.
  CString GetName() const;

 protected:
  void Fill() override;

 private:
  std::vector<std::wstring> m_added;
};
