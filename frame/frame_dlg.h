// The frame dialog (template 254): paper, orientation, frame type, outline and template files.
#pragma once

#include "frame_lists.h"
#include "host.h"
#include "tvx_dpi.h"

// Width and height of a paper text ("297 420" or "297.0 420.0"), each to the tenth: mode 0
// "%d.%d %d.%d", mode 1 "%5d.%d %5d.%d". A text without a blank, or another mode, comes back
// trimmed.
CString Tvx_NormalizePaperText(const CString& text, int mode);
// A row's line as the frame types keep it: paper, the two trimmed numbers of the size column
// joined by single blanks, a blank and the template column.
CString Tvx_FrameRowLine(const CString& paper, const CString& size, const CString& templ);

// What the dialog opens on: paper type (0 A, 1 B, 2 user), orientation (0 landscape, 1 portrait) and
// row, from the paper's extent in whole millimetres; standard sizes and user papers match within
// less than 5 mm. Nothing matching gives A, the orientation of the extent and row 0.
void Tvx_FramePreselect(int e, int f, const CStringArray& userPapers, int* type, int* orient, int* row);

class CFrmDlg : public CDialog {
 public:
  enum { IDD = 254 };
  explicit CFrmDlg(CWnd* parent);
  ~CFrmDlg() override;

  // "%5d.0 %5d.0" of size n (0..5) of series 0 (A) or 1 (B), the long side first; "  000.0   000.0"
  // for anything else.
  static CString StdPaperSize(int series, int number, int orientation);

  int FillPaperList(int type, int orientation, int frameType);
  void UpdateControls();
  bool SaveData();
  CString RowLine(int row) const;

  CString m_strTemplate;   // result: absolute path, may be empty
  CString m_strFrameName;  // result: empty for none
  CString m_strGuiFolder, m_strCfgFolder, m_strTemplateFolder;
  CArray<CFrmDt*> m_types;
  CStringArray m_userPapers;
  CTvxDlgFont m_dlgFont;
  bool m_bInit = true;
  int m_nResult = 0;
  double m_dWidth = 0, m_dHeight = 0;
  int m_nPaperType = 0, m_nOrient = 0, m_nFrameType = 0;
  BOOL m_bShowOutline = FALSE;
  int m_nRow = -1;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnPaperType(UINT id);
  void OnOrientation(UINT id);
  void OnShowOutline();
  void OnFrameTypeChange();
  void OnAddUserPaper();
  void OnDeleteUserPaper();
  void OnAddFrameType();
  void OnDeleteFrameType();
  void OnAssignTemplate();
  void OnRemoveTemplate();
  void OnListDblClk(NMHDR* nm, LRESULT* result);
  void OnListItemChanged(NMHDR* nm, LRESULT* result);
  DECLARE_MESSAGE_MAP()

 private:
  CListCtrl* List() const;
  CComboBox* Combo() const;
  int SelectedRow() const;
  void SelectRow(int row);
  CString OrientWord() const;
  CString LookupTemplate(const CString& paper, const CString& size) const;
  void Refill(int row);
};
