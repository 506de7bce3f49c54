// The section-property command's dialogs: results (141), materials (142) and detection limits
// (143).
#pragma once

#include "host.h"
#include "section_material.h"
#include "section_report.h"
#include "tvx_dpi.h"

// Result codes of the result dialog: each button closes it so that the command acts and opens
// it again.
enum TvxMp1Result { kMp1Cancel = 0, kMp1Ok = 1, kMp1NewPoint = 2, kMp1Material = 3, kMp1Print = 4, kMp1Unit = 5 };

class CMp1Dlg : public CDialog {
 public:
  enum { IDD = 141 };
  explicit CMp1Dlg(TvxSectionRecord* record, CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  TvxSectionRecord* m_pRecord;
  int m_nResult = kMp1Cancel;
  int m_bShowPoint = 0;
  bool m_bInitialising = true;
  CTvxDlgFont m_dlgFont;

 private:
  void Fill();
  void CloseWith(int result);
};

class CMp2Dlg : public CDialog {
 public:
  enum { IDD = 142 };
  explicit CMp2Dlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  CString m_strCfgFolder;
  TvxMaterialTable m_table;
  CString m_strName, m_strDensity;  // the material chosen with OK
  bool m_bOk = false;
  bool m_bInitialising = true;
  CTvxDlgFont m_dlgFont;

 private:
  void OnSelChange();
  void OnRegister();
  void OnDelete();
  CString LineText(int index);
};

class CMp3Dlg : public CDialog {
 public:
  enum { IDD = 143 };
  explicit CMp3Dlg(CWnd* parent = nullptr);
  BOOL OnInitDialog() override;
  void OnOK() override;
  void OnCancel() override;

  CString m_strUpper, m_strLower;
  bool m_bOk = false;
  bool m_bInitialising = true;
  CTvxDlgFont m_dlgFont;
};

// Registers templates 141 to 144 for the module's instance when they are not there yet.
void Tvx_EnsureSectionTemplates();
