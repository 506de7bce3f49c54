// The settings sheet's function page and what its buttons open: the drawing-management settings,
// and the export and restore of the settings files with their profile and file choices.
#pragma once

#include "CTvxDialog.h"
#include "cfg_pages.h"
#include "host.h"
#include "mfc/collections.h"
#include "tvx_dpi.h"

class CFunctionSheet : public CTabSheetDialog {
 public:
  enum { IDD = 136 };
  explicit CFunctionSheet(CWnd* parent = nullptr);
  void LoadPage() override;
  void SavePage() override;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
};

// "Dornelの動作設定": the hand-off's file-dialog emulation, wait and network-save flags.
class CDlgDrn : public CTvxDialog {
 public:
  enum { IDD = 123 };
  explicit CDlgDrn(CWnd* parent);
  BOOL OnInitDialog() override;

  int m_nSendType = 2;
  int m_nFlags = 0;
  int m_nWait = 500;
  CTvxDlgFont m_dlgFont;

 protected:
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void EnableWait(BOOL on);
};

// The export's profile choice (several profiles).
class CProfileSelectDialog : public CTvxDialog {
 public:
  enum { IDD = 139 };
  CProfileSelectDialog(const CString& current, const CStringArray& profiles, CWnd* parent);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override {}

  CString m_strCurrent;
  CStringArray m_arrProfiles;
  CString m_strChosen;
  CTvxDlgFont m_dlgFont;

 protected:
  void OnOK() override;
};

// The restore's target profile and one file per settings group.
class CRegCfgNewDialog : public CTvxDialog {
 public:
  enum { IDD = 140 };
  explicit CRegCfgNewDialog(CWnd* parent);
  void SetUp(const CString& folder, const CString& current, const CStringArray& profiles);
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;
  // The group's file and its source profile; false when the group is not chosen.
  bool GetGroupFile(int group, CString& file, CString& source) const;

  CString m_strFolder;
  CString m_strCurrent;
  CStringArray m_arrProfiles;
  CString m_strTarget;
  CString m_strChoices[6];
  CTvxDlgFont m_dlgFont;
  CButton m_btnOK;
  CComboBox m_cmbProfile;

 protected:
  void OnOK() override;
  // Groups shown: five, six with drawing-management support.
  int GroupCount() const;
};

// The profile names a group's files in the folder carry, sorted, "旧Ver" last when a file of an
// older version (no profile in its name) is there.
void Tvx_ListGroupFiles(const CString& folder, int group, CStringArray& names);

// The function page's two actions, with the settings sheet as the parent of their boxes.
void Tvx_ExportSettings(CWnd* sheet);
void Tvx_RestoreSettings(CWnd* sheet);
