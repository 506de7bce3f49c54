// The display-type settings of the table commands: dialog 124 edits every stored display type (and
// stores the whole set) or, for a drawn table, only that table's type; dialog 125 asks for the name
// of a new type and the type it starts as a copy of.
#pragma once

#include <vector>

#include "CTvxDialog.h"
#include "host.h"
#include "mfc/acui_truecolor.h"
#include "table_collist.h"
#include "table_inplace.h"
#include "table_linecmb.h"
#include "table_types.h"
#include "tvx_dpi.h"

// Registers the templates 124 and 125 once.
void Tvx_RegisterTypeDialogResources();

// Writes the types in list order at indexes 0, 1, ... after deleting every stored one; a type that
// fails to store takes no index. The count stored becomes "TableFrame/DisplayTypeLot".
int TableFrame_StoreTypes(const TableTypeList& types);

class CTableStyleSettingDialog : public CTvxDialog {
 public:
  enum { IDD = 124 };
  static constexpr int kCannotStart = 3;

  // Create mode (editMode false): every stored type, `edited` unused. Edit mode: the type of a
  // drawn table, changed in place by a successful "更新".
  CTableStyleSettingDialog(const CString& name, bool editMode, CTableDisplayType* edited, CWnd* parent);
  ~CTableStyleSettingDialog() override;

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  // Only the width changes; the column list and its group widen with it.
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;

  CColSettingListCtrl& Columns() { return m_columns; }
  const TableTypeList* Types() const { return m_pTypes; }
  const CString& Caption() const { return m_caption; }

 protected:
  LRESULT OnNcHitTest(CPoint pt) override;

 private:
  CTableDisplayType* FindEntry(const CString& name) const;
  CString SelectedName() const;
  void SelectName(const CString& name);
  void FillFromSelection();
  void Fill(CTableDisplayType* type);
  bool Validate();
  void TakeValues(CTableDisplayType& type);
  void OnUpdate();
  void UpdateEdited();
  void UpdateList();
  void OnAdd();
  void OnDelete();
  void Error(const CString& text);
  void SavePlacement();

  CString m_name;
  bool m_bEditMode;
  CTableDisplayType* m_pEdited;  // borrowed, edit mode
  TableTypeList* m_pTypes = nullptr;  // owned, create mode
  CString m_caption;
  CColSettingListCtrl m_columns;
  CURealNumEdit m_rowHeight, m_horzMargin, m_vertMargin, m_startRows, m_textHeight;
  CTvxLineCmb m_lineType;
  CAcUiTrueColorComboBox m_color;
  CTvxDlgFont m_font;
  CSize m_initialSize, m_lastSize;
  bool m_bSized = false;
};

class CTableStyleNewNameDialog : public CTvxDialog {
 public:
  enum { IDD = 125 };

  // The names offered as copy source, "<空>" first.
  CTableStyleNewNameDialog(CWnd* parent, const CStringArray* names);

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  const CString& GetName() const { return m_strName; }
  // Empty when "<空>" was chosen.
  const CString& GetCopySource() const { return m_strCopySource; }

 private:
  bool Accept();

  const CStringArray* m_pNames;
  CString m_strName, m_strCopySource;
  CTvxDlgFont m_font;
};
