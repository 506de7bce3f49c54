// The parts dialogs of the placement command: dialog 150 (the values of one part, typed, taken
// from a parts-list file or, for the parts number, computed from the drawing) and dialog 151 (one
// row of a parts-list file). Both work on the caller's items; neither touches the drawing.
#pragma once

#include <vector>

#include "CTvxDialog.h"
#include "host.h"
#include "parts_infolist.h"
#include "tvx_dpi.h"

class CPartsInfoDef;
class CPartsInfoItem;
class CPartsRefBlock;

// The module's resources: its own instance when loaded as a module, else the main program's.
HINSTANCE Tvx_PartsInstance();
// Registers templates 150 and 151 for that instance when they are not there yet.
void Tvx_EnsurePartsDialogTemplates();
const TvxDlgTemplate& Tvx_PartsInfoInsDlgTemplate();
const TvxDlgTemplate& Tvx_PartsListDlgTemplate();

// An item whose Name is BALLOONNO, without regard to case.
bool Tvx_IsBalloonNoItem(const CPartsInfoItem* item);

// Layout helpers of the two resizable dialogs: a child's rectangle in the dialog's client
// coordinates; OK and Cancel at `bottom` above the client's bottom with the gap between them
// centred; the smallest size the user can drag to (none while zero).
CRect Tvx_ChildClientRect(const CWnd* dialog, UINT id);
void Tvx_LayoutOkCancel(CWnd* dialog, int gap, int bottom);
void Tvx_ApplyMinTrackSize(MINMAXINFO* mmi, int width, int height);

class CPartsInfoInsDialog : public CTvxDialog {
 public:
  enum { IDD = 150 };
  enum Result { kNone = 0, kExecute = 1, kTakeFromDrawing = 2 };
  static constexpr int kNoDefinition = 3;

  CPartsInfoInsDialog(CPartsInfoDef* definition, CPartsRefBlock* refBlock, int highestNumber,
                      CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  int GetResult() const { return m_nResult; }
  int GetHighestNumber() const { return m_nHighestNumber; }
  void ShowValues();
  void CommitValues();

  CPartsInfoDef* m_pDefinition;
  CPartsRefBlock* m_pRefBlock;
  int m_nHighestNumber;
  int m_nRightMargin = 0;
  int m_nBottomMargin = 0;
  int m_nButtonGap = 0;
  int m_nButtonBottom = 0;
  int m_nMinWidth = 0;
  int m_nMinHeight = 0;
  bool m_bLayoutReady = false;
  int m_nResult = kNone;
  CTvxDlgFont m_dlgFont;
  CPartsInfoInsListCtrl m_list;

 protected:
  void OnOK() override;
  void OnTakeFromDrawing();
  void OnGetPartsNumber();
  void OnPartsListRef();
  void EndWith(int result);
  void LayoutControls();
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
  DECLARE_MESSAGE_MAP()
};

class CPartsListDialog : public CTvxDialog {
 public:
  enum { IDD = 151 };
  static constexpr int kNoItems = 3;

  CPartsListDialog(std::vector<CPartsInfoItem*>* items, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  void LoadGroup(const CString& path);

  std::vector<CPartsInfoItem*>* m_pItems;
  int m_nComboRightMargin = 0;
  int m_nListRightMargin = 0;
  int m_nListBottomMargin = 0;
  int m_nButtonGap = 0;
  int m_nButtonBottom = 0;
  int m_nMinWidth = 0;
  int m_nMinHeight = 0;
  CStringArray m_files;
  CTvxDlgFont m_dlgFont;
  CComboBox m_combo;
  CListCtrl m_list;

 protected:
  void OnOK() override;
  void OnGroupChange();
  bool ApplySelectedRow();
  void OnListDblClk(NMHDR* nm, LRESULT* result);
  void LayoutControls();
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
  DECLARE_MESSAGE_MAP()
};
