// The new-folder dialog of the open and save dialog (template 102) and the registered folders'
// menus and commands.
#pragma once

#include "host.h"
#include "tvx_dpi.h"

constexpr int kTvxMaxRegisteredFolders = 20;
// Menu resource 106: the jump menu's pop-up, whose placeholder item gives way to the folders.
constexpr UINT kTvxJumpMenu = 106, kTvxJumpFirst = 32773, kTvxJumpLast = 32793;
constexpr UINT kTvxDirAdd = 32769, kTvxDirDelete = 32770, kTvxDirRemoveMissing = 32771;

// True for an existing directory.
bool Tvx_IsDirectory(const CString& path);
// The folder-jump button's face (light grey shows as button face).
constexpr UINT kTvxJumpBitmap = 129;
// Registers menu 106 and bitmap 129 for the module once.
void Tvx_FileEnsureFolderResources();

class CNewFolderHelpDlg : public CDialog {
 public:
  enum { IDD = 102 };
  explicit CNewFolderHelpDlg(CWnd* parent);
  void SetParentFolder(const CString& path) { m_strParent = path; }
  const CString& GetFolderName() const { return m_strName; }

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;

 private:
  CString m_strParent;
  CString m_strName;
  CEdit m_edit;
};
