// The involute gear dialog: model, part name and comment above a tab control with one page per
// kind of gear (external, internal); each page takes the gear's data, calculates it, recalls the
// last stored values and prints the calculation report.
#pragma once

#include <string>

#include "gear_calc.h"
#include "host.h"
#include "win/imm.h"

// What the dialog hands to the drawing.
struct CInvGearData {
  int kind = kTvxGearExternal;
  int group = 0;
  TvxGearResults results;
};

// An edit box that switches the input method while it has the focus (mode −1: leaves it alone,
// 0: closed and alphanumeric, otherwise open and native full-shape).
class CImeEditCtr : public CEdit {
 public:
  int m_nImeMode = -1;
  void OnSetFocusReflect();
  void OnKillFocus(CWnd* next) override;
  DECLARE_MESSAGE_MAP()

 private:
  bool m_saved = false;
  BOOL m_open = FALSE;
  DWORD m_conversion = 0, m_sentence = 0;
};

class CPage12Common : public CDialog {
 public:
  enum { IDD = 103 };
  CPage12Common(int kind, const wchar_t* pinLabel);

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  // Calculates from the boxes; alerts and clears the calculated flag on a failed check.
  void Calculate();
  TvxGearTexts Texts() const;
  void SetTexts(const TvxGearTexts& t);
  // The twelve values of a successful OK under the page's section.
  void Store() const;
  void Recall();

  int m_nKind;
  CString m_strPinLabel;
  CString m_z, m_alpha, m_m, m_d, m_db, m_W, m_M, m_x, m_k, m_dp, m_xm, m_s, m_da, m_df, m_ra, m_rf;
  int m_nInput = kTvxGivenW;
  int m_bCalculated = 0;
  TvxGearResults m_results;

 private:
  CImeEditCtr m_edits[12];
};

class CInvGearDrawDialog : public CDialog {
 public:
  enum { IDD = 102 };
  explicit CInvGearDrawDialog(CWnd* parent = nullptr);
  ~CInvGearDrawDialog() override;

  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  void OnOK() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) override;

  CPage12Common* Page(int kind) const { return kind == kTvxGearInternal ? m_pInternal : m_pExternal; }
  void ShowPage(int kind);
  void Print();

  CTabCtrl m_tab;
  CPage12Common* m_pExternal = nullptr;
  CPage12Common* m_pInternal = nullptr;
  int m_nKind = kTvxGearExternal;
  CString m_model, m_name, m_comment;
  int m_bGroup = 0;

 private:
  CImeEditCtr m_edits[3];
};

// The templates 102 and 103 and bitmap 111, registered for the module once.
void Gear_EnsureResources();

// The report of a page, line by line with the separator after each line.
std::wstring Gear_ReportText(int kind, const std::wstring& model, const std::wstring& name,
                             const std::wstring& comment, const TvxGearTexts& texts);
// Prints the report as one page on a printer DC; a job that cannot be started shows
// "プリンターエラー!" and answers false.
bool Gear_PrintReport(HDC hdc, const std::wstring& text);
