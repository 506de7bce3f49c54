// The welding-symbol dialog (428, "溶接記号"): every field of one symbol, the upper side's fields
// above a line that stands for the reference line and the lower side's below it; the edition
// combo chooses the layout object that shows and labels the fields (weld_dlglayout.h).
#pragma once

#include <memory>

#include "CTvxDialog.h"
#include "tvx_dpi.h"
#include "tvx_iconstatic.h"
#include "weld_dlglayout.h"

class CWeldSymDialog : public CTvxDialog, public CWeldSideHost {
 public:
  enum { IDD = 428, kResultAddLeader = 10 };
  CWeldSymDialog(CWeldSymInfo* info, bool modify, bool flip, CWnd* parent = nullptr);
  ~CWeldSymDialog() override;

  bool GetFlip() const { return m_bFlip; }
  CWeldSideControls GetSideControls(int side) override;
  CWeldGUICtrl* CurrentLayout() const { return m_pLayout; }

  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  void OnDestroy() override;

  void HideFields();
  void LoadInfo(const CWeldSymInfo& info);
  void LoadSide(const CWeldSideInfo& side, bool upper);

  // The controls, for the dialog's tests.
  CWeldSwitchingButton m_siteWork, m_around, m_tail, m_addUpper, m_addLower;
  CWeldSymButton m_symUpper, m_symLower;
  CTvxBtn m_idUpper, m_idLower;
  CTvxIconStatic m_stagger;
  CComboBoxEx m_contourUpper, m_contourLower;
  CComboBox m_finishUpper, m_finishLower, m_edition;
  CButton m_partialUpper, m_partialLower;
  CMFCButton m_ok, m_cancel, m_clear, m_recall, m_swap, m_addLeader;

 protected:
  void InitControls();
  bool ReadInfo();
  void SelectLayout(int index);
  void UpdateAddFields(int side);
  void UpdateFinish(int side);
  void UpdateSizeParen(int side);
  void UpdateAddSizeParen(int side);
  void OpenPalette(int side);

  void OnAddLeader();
  void OnClear();
  void OnRecall();
  void OnSwap();
  void OnSymbolUpper();
  void OnSymbolLower();
  void OnEditionChange();
  void OnIdLineUpper();
  void OnIdLineLower();
  void OnContourUpper();
  void OnContourLower();
  void OnAddUpper();
  void OnAddLower();
  void OnDepthUpper();
  void OnDepthLower();
  void OnAddDepthUpper();
  void OnAddDepthLower();
  void OnNoteChange();
  void OnTail();
  DECLARE_MESSAGE_MAP()

 private:
  CWeldSymInfo* m_pInfo;
  bool m_bModify;
  bool m_bFlip;
  CWeldGUICtrl* m_pLayout = nullptr;
  COLORREF m_clrFace;
  CRect m_home[2], m_shifted[2];  // [side]: 0 lower, 1 upper
  std::vector<HICON> m_icons;
  CTvxDlgFont m_dlgFont;
};

// True when nothing is left of the text once white space (the full-width blank included) is
// trimmed from both ends.
bool Weld_IsBlank(const CString& text);
