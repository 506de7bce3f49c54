// The welding-symbol settings dialog (template 138) with its line-type combo, and the custom
// arrow-block selection (template 121) with the candidate blocks of the current drawing.
#pragma once

#include <vector>

#include "CTvxDialog.h"
#include "host.h"
#include "mfc/acui_userarrow.h"
#include "mfc/acui_lineweight.h"
#include "mfc/acui_truecolor.h"
#include "tvx_dpi.h"
#include "weld_settings.h"

// The block names that may serve as arrowheads, upper case, in block-table order: no external
// reference, none that Tvx_IsExcludedArrowBlock refuses.
void Tvx_GetArrowBlockNames(CStringArray& names);
// True for a name beginning with one of the exclusion prefixes (each compared in upper case) or
// holding "|".
bool Tvx_IsExcludedArrowBlock(const CString& upperName);

class CArrowBlockSelDialog : public CTvxDialog {
 public:
  enum { IDD = 121, kList = 500 };
  explicit CArrowBlockSelDialog(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  CString GetBlockName() const { return m_strName; }

 private:
  CString m_strName;
  CTvxDlgFont m_dlgFont;
};

// Colour texts of the weld record: a colour index in decimal, or "r,g,b".
AcCmColor Tvx_WeldColorFromText(const CString& text);
CString Tvx_WeldColorToText(const AcCmColor& color);
// The value check of the dialog's edits: not empty, a plain decimal, above zero (1e-6).
bool Tvx_IsWeldValueValid(const CString& text);

// The product's line types as an owner-drawn list with colour swatches.
class CDlgLine : public CComboBox {
 public:
  // Writes the document settings "TvxBound/TxLineNam" "Unknown", "TvxBound/AcLineNam"
  // "CONTINUOUS", "TvxBound/AcColor" 7 and "TvxBound/Index" 0.
  CDlgLine();
  ~CDlgLine() override;
  // Fills from the line-type entries 0..199; 6 and 7 only with the flag.
  void Fill(int flag);
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  CStringArray m_arrTexts;
  CStringArray m_arrNames;  // upper case
  std::vector<int> m_colors;
  CFont m_font;
  int m_nFontHeight = 0;
  int m_nFontHeight2 = 0;
  bool m_bSwatches = true;
  bool m_bUnknown = false;
  bool m_bPlain = true;
};

class CWeldSettingDlg : public CTvxDialog {
 public:
  enum { IDD = 138 };
  CWeldSettingDlg(CCfgWeldSettings* record, int flag, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;

  CCfgWeldSettings m_work;
  CCfgWeldSettings* m_pRecord;
  int m_nFlag;
  CDlgLine m_line;
  CAcUiUserArrowHeadComboBox m_arrow;
  CAcUiTrueColorComboBox m_textColor;
  CAcUiTrueColorComboBox m_symColor;
  CAcUiLineWeightComboBox m_weight;

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void ShowRecord();
  void SelectArrow(const CString& name);
  // The value check of one edit; on failure the message and the focus back on it.
  bool CheckEdit(int id);
  void OnArrowChanged();
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override;

 private:
  CTvxDlgFont m_dlgFont;
  bool m_bChecking = false;
};

// Runs dialog 138 on the record in this module's resources; the flag adds entries 6 and 7.
INT_PTR Tvx_RunWeldSettings(CCfgWeldSettings* record, int flag, CWnd* parent);
