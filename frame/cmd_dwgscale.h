// DWGSCALE: a new drawing scale for the drawing, with the limits, the frame, the line-type scale,
// the dimension styles, the object-scale stamps and the annotations following it.
#pragma once

#include "host.h"
#include "tvx_dpi.h"

// The value with 4 places in decimal units (its trailing zeros follow the drawing's DIMZIN).
void Tvx_FormatScaleValue(double value, TCHAR* buffer, size_t size);
// The two numbers of a scale a : b made usual: 0 when both are above 0 (then a = b above 1 gives
// 1 : 1, and otherwise, when neither is 1, the smaller side becomes 1); 1 or 2 for the first field
// not above 0, the values then unchanged.
int Tvx_NormalizeScale(double* a, double* b);
// The stamp pass: every stamped entity of the set keeps its scale's ratio to the drawing scale.
void Tvx_RebaseObjectScales(const ads_name ss, double s0, double s1);

class CFuncDWGSC;

class CDscDlg : public CDialog {
 public:
  enum { IDD = 139 };
  CDscDlg(CFuncDWGSC* owner, CWnd* parent);

  bool CheckScale();
  int LoadScaleList();
  bool SaveScaleList();

  CFuncDWGSC* m_pOwner;
  bool m_bInit = true;
  int m_nResult = 0;
  double m_dA = -1, m_dB = -1;
  int m_nTextMode = 1;
  double m_dScale = 0;
  CString m_strSeparator;
  CTvxDlgFont m_dlgFont;

 protected:
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  void OnRegister();
  void OnDelete();
  void OnSelect();
  void OnDblClk();
  void OnTextMode(UINT id);
  DECLARE_MESSAGE_MAP()
};

class CFuncDWGSC {
 public:
  virtual ~CFuncDWGSC() = default;
  int Run();

  CString m_strGuiFolder, m_strCfgFolder;
  double m_dScale = 1.0;  // the current scale: the old one, from the limits' change the new one
  CString m_strSeparator = L"/";
};
