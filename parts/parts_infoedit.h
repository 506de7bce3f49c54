// Dialog 153, the parts-information editor: the folders of parts drawings as a tree, the slides of
// a folder's drawings, and the item values embedded in the selected drawing. Mode 0 edits and
// saves the values; mode 1 is the chooser of the parts placement, which leaves the chosen drawing
// in the document setting "TvxParts/SelFile" (and "TvxParts/ViewMode": 0 tree, 1 slide list).
#pragma once

#include "CTvxDialog.h"
#include "host.h"
#include "parts_dirtree.h"
#include "parts_infolist.h"
#include "tvx_dpi.h"
#include "tvx_sldlst.h"

class CPartsInfoDef;

const TvxDlgTemplate& Tvx_EmbeddedPartsInfoDlgTemplate();

class CEmbeddedPartsInfoDialog : public CTvxDialog, public CSldLstOwner {
 public:
  enum { IDD = 153 };
  enum Mode { kEditor = 0, kChooser = 1 };

  CEmbeddedPartsInfoDialog(CPartsInfoDef* definition, int mode, const CString& startPath, CWnd* parent = nullptr);

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;

  void LoadBaseFolders();
  void SaveBaseFolders();
  void ShowPath(const CString& path);
  void ShowValues();
  void CommitValues();
  void FillItemList();
  void UpdatePositionLabel();
  bool HasUnsavedEdits() const;

  int m_nThumbSize = 0;
  CTvxDlgFont m_dlgFont;
  CPartsInfoDef* m_pDefinition;
  int m_nMode;
  CString m_strCurrentPath;
  int m_nRightMargin = 0;
  int m_nBottomMargin = 0;
  int m_nMinWidth = 0;
  int m_nMinHeight = 0;
  bool m_bLayoutReady = false;
  CStringArray m_shownValues;

  CDirTreeCtrl m_tree;
  CSlideView m_slideView;
  CSldLst m_slides;
  CPartsInfoInsListCtrl m_list;

 protected:
  void OnSave();
  void OnChoose();
  void OnCloseButton();
  void OnAddFolder();
  void OnDeleteFolder();
  void OnJump();
  void OnDetails();
  void OnSizeSwitch();
  void OnPartsListRef();
  void OnSlideSelChange();
  void OnSlideDblClk();
  void OnTreeSelChanged(NMHDR* nm, LRESULT* result);
  void OnTreeDblClk(NMHDR* nm, LRESULT* result);
  void OnOK() override;
  void OnCancel() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
  void LayoutControls();
  void SaveWindowState();
  void WriteBaseFolders(int oldCount);
  DECLARE_MESSAGE_MAP()
};

// The editor in mode 0 for the configuration module (body of dll_tvx_emps_info); returns 1.
int Tvx_RunPartsInfoEditor(HWND parent);
