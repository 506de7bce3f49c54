// The Block Viewer's small dialogs: the double-click action and the new name of a block.
#pragma once

#include "host.h"
#include "tvx_dpi.h"

// "- Block Viewerの設定 -": what a double click on a cell does (0 nothing, 1 block edit, 2 insert,
// 3 explode insert; a button's value is its id - 1259).
class CSettingDlg : public CDialog {
 public:
  static constexpr UINT IDD = 140;
  static constexpr UINT kFirstRadio = 1259;
  explicit CSettingDlg(CWnd* parent = nullptr);
  void SetValue(int value) { m_value = value; }
  int GetValue() const { return m_value; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

  int m_value = 2;
  CTvxDlgFont m_font;
};

// "- ブロック名変更 -": the current name (read-only) and the new one.
class CRenameDialog : public CDialog {
 public:
  static constexpr UINT IDD = 130;
  explicit CRenameDialog(CWnd* parent = nullptr);
  CString m_currentName;
  CString m_newName;

 protected:
  BOOL OnInitDialog() override;
  void DoDataExchange(CDataExchange* dx) override;

  CTvxDlgFont m_font;
};

// Registers the module's small dialog templates once (the viewer's cell and drag image included).
void Tvx_RegisterViewerTemplates();
