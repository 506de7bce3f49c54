// Dialog 152 "部品表作成": the parts of the drawing as parts-list rows under a display type's
// columns, edited, reordered and written to a CSV file; OK hands the columns, rows and layout
// options to the parts-list command and marks the edited values for writing back.
#pragma once

#include <vector>

#include "CTvxDialog.h"
#include "host.h"
#include "parts_bomlist.h"
#include "parts_refblock.h"
#include "tvx_dpi.h"

class CPartsInfoDef;
class CPartsInfoItem;

using CBomRows = std::vector<std::vector<CString>>;

struct CPlaceBomResult {
  CString DisplayType;
  bool VisibleHead = false;
  int WrapRows = 0;
  int BaseType = 0;
  int Direction = 0;
};

class CPlaceBomDialog : public CTvxDialog {
 public:
  enum { IDD = 152 };
  static constexpr int kRangeSelect = 4;
  static constexpr int kMissingInput = 3;

  // The caller's list of all references is emptied into the dialog's copy.
  CPlaceBomDialog(CPartsRefBlock* refBlock, AcDbObjectIdArray& allRefs, bool* selectAll, CPartsInfoDef* definition,
                  std::vector<CPartsInfoItem*>* columns, CBomRows* rows, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void GetResult(CPlaceBomResult& out) const;
  void FillList();
  // False when the file cannot be written; *refused then names the first character Shift-JIS
  // lacks (0 for another failure), and no file was touched.
  bool WriteCsv(const CString& path, wchar_t* refused = nullptr);

  CPartsRefBlock* m_pRefBlock;
  AcDbObjectIdArray m_allRefs;
  bool* m_pSelectAll;
  CPartsInfoDef* m_pDefinition;
  std::vector<CPartsInfoItem*>* m_pColumns;
  CBomRows* m_pRows;
  CPlaceBomResult m_result;
  std::vector<CPartsListRow> m_groups;  // the rows' part instances (item data)
  int m_nMinWidth = 0, m_nMinHeight = 0;
  bool m_bLayoutReady = false;
  CTvxDlgFont m_dlgFont;
  CComboBox m_types;
  CBomListCtrl m_list;

 protected:
  void OnOK() override;
  void OnTypeChange();
  void OnUp();
  void OnDown();
  void OnInsert();
  void OnDelete();
  void OnReset();
  void OnCsv();
  void OnSelectAll();
  void OnRangeSelect();
  void StoreOptions();
  std::vector<int> SelectedRows() const;
  void SwapRows(int a, int b);
  void LayoutControls(int dx, int dy);
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
  DECLARE_MESSAGE_MAP()
};

const TvxDlgTemplate& Tvx_PlaceBomDlgTemplate();
