// Common dialogs of the framework answered from the event stream: file open/save (`file PATH...`,
// optionally `file PATH... filter=N`), colour (`color R,G,B`). An unanswered chooser (or `cancel`)
// returns IDCANCEL. Every chooser writes one transcript line: "[UI] <title>: <answer>" or
// "[UI] <title>: Cancel".
//
// A CFileDialog with OFN_ENABLETEMPLATE (explorer style, m_ofn.hInstance and lpTemplateName naming a
// registered dialog template) runs as windows: the file dialog "#32770" titled with the title holds
// the toolbar (ToolbarWindow32, kFileDlgToolbar), the shell view "SHELLDLL_DefView" (kFileDlgView)
// whose first child is the file list (SysListView32, kFileDlgList: the folder's files that match
// the current filter, list view with its header hidden until command kFileDlgDetailsView shows the
// details), the file-name edit (kFileDlgName), the type combo (kFileDlgTypes), IDOK and IDCANCEL;
// the CFileDialog object itself is the child dialog made from the template, at the dialog's
// top-left, below the standard controls in z-order. A template control kFileDlgPlaceholder marks
// where the standard controls go: the child grows by their size and its controls right of or below
// the placeholder move with it. The folder shown is lpstrInitialDir, else the current directory,
// and it is made current. Events: `select kFileDlgList NAME` selects a file (CDN_SELCHANGE to the
// child), `set kFileDlgName TEXT`, `ok` takes the names of the edit ("a.dwg" or "\"a\" \"b\""),
// `file PATH...` selects the paths and takes them at once; the template's controls take the usual
// events; `cancel` or no event cancels.
#pragma once

#include <string>
#include <vector>

#include "mfc/afxwin.h"

#define OFN_READONLY 0x00000001
#define OFN_OVERWRITEPROMPT 0x00000002
#define OFN_HIDEREADONLY 0x00000004
#define OFN_NOCHANGEDIR 0x00000008
#define OFN_ENABLEHOOK 0x00000020
#define OFN_ENABLETEMPLATE 0x00000040
#define OFN_ALLOWMULTISELECT 0x00000200
#define OFN_PATHMUSTEXIST 0x00000800
#define OFN_FILEMUSTEXIST 0x00001000
#define OFN_CREATEPROMPT 0x00002000
#define OFN_EXPLORER 0x00080000
#define OFN_ENABLESIZING 0x00800000

struct OPENFILENAMEW {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  LPCWSTR lpstrFilter;
  LPWSTR lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;
  LPWSTR lpstrFile;
  DWORD nMaxFile;
  LPWSTR lpstrFileTitle;
  DWORD nMaxFileTitle;
  LPCWSTR lpstrInitialDir;
  LPCWSTR lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  LPCWSTR lpstrDefExt;
  LPARAM lCustData;
  void* lpfnHook;
  LPCWSTR lpTemplateName;
};
using OPENFILENAME = OPENFILENAMEW;

// Notifications to the child template (WM_NOTIFY with OFNOTIFYW) and the messages it sends its parent.
#define CDN_FIRST (0U - 601U)
#define CDN_INITDONE (CDN_FIRST - 0U)
#define CDN_SELCHANGE (CDN_FIRST - 1U)
#define CDN_FOLDERCHANGE (CDN_FIRST - 2U)
#define CDN_FILEOK (CDN_FIRST - 5U)
#define CDN_TYPECHANGE (CDN_FIRST - 6U)
#define CDM_FIRST (WM_USER + 100)
#define CDM_GETSPEC (CDM_FIRST + 0)
#define CDM_GETFILEPATH (CDM_FIRST + 1)
#define CDM_GETFOLDERPATH (CDM_FIRST + 2)
#define CDM_SETCONTROLTEXT (CDM_FIRST + 4)
#define CDM_HIDECONTROL (CDM_FIRST + 5)
struct OFNOTIFYW {
  NMHDR hdr;
  OPENFILENAMEW* lpOFN;
  LPWSTR pszFile;
};
// Control ids of the explorer-style file dialog.
constexpr UINT kFileDlgPlaceholder = 0x045F;  // in a child template: where the standard controls go
constexpr UINT kFileDlgList = 0x0460;
constexpr UINT kFileDlgView = 0x0461;
constexpr UINT kFileDlgTypes = 0x0470;
constexpr UINT kFileDlgName = 0x0480;
constexpr UINT kFileDlgToolbar = 0x04A0;
constexpr UINT kFileDlgDetailsView = 40964;  // WM_COMMAND to the file dialog: the list in details view

// Reads the answer of a file chooser: the files of a `file` event. False: cancelled/unanswered.
TVX_PLATFORM_API bool tvx_take_file_answer(const std::wstring& title, std::vector<std::wstring>& paths,
                                           int* filterIndex);
TVX_PLATFORM_API BOOL GetOpenFileNameW(OPENFILENAMEW* ofn);
TVX_PLATFORM_API BOOL GetSaveFileNameW(OPENFILENAMEW* ofn);
#define GetOpenFileName GetOpenFileNameW
#define GetSaveFileName GetSaveFileNameW

class TVX_PLATFORM_API CFileDialog : public CDialog {
 public:
  CFileDialog(BOOL openFileDialog, LPCWSTR defExt = nullptr, LPCWSTR fileName = nullptr,
              DWORD flags = OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT, LPCWSTR filter = nullptr,
              CWnd* parent = nullptr, DWORD size = 0, BOOL vistaStyle = TRUE);
  INT_PTR DoModal() override;
  CString GetPathName() const;
  CString GetFileName() const;
  CString GetFileExt() const;
  CString GetFileTitle() const;
  CString GetFolderPath() const;
  POSITION GetStartPosition() const;
  CString GetNextPathName(POSITION& pos) const;
  BOOL GetReadOnlyPref() const { return FALSE; }
  OPENFILENAMEW& GetOFN() { return m_ofn; }
  OPENFILENAMEW m_ofn{};
  // Vista customisation: a radio group whose choice comes from the answer's `choice=N`.
  HRESULT AddRadioButtonList(DWORD id) {
    m_customIds.push_back(id);
    return S_OK;
  }
  HRESULT AddControlItem(DWORD, DWORD, LPCWSTR) { return S_OK; }
  HRESULT StartVisualGroup(DWORD, LPCWSTR) { return S_OK; }
  HRESULT EndVisualGroup() { return S_OK; }
  HRESULT SetSelectedControlItem(DWORD, DWORD item) {
    m_choice = item;
    return S_OK;
  }
  HRESULT GetSelectedControlItem(DWORD, DWORD* item) const {
    if (item) *item = m_choice;
    return S_OK;
  }
  // While a child template runs: texts and visibility of the file dialog's controls.
  void SetControlText(int id, LPCWSTR text);
  void HideControl(int id);

 protected:
  friend class TvxExplorerHost;
  // The child template's notifications (CDN_SELCHANGE, CDN_FOLDERCHANGE, CDN_INITDONE, CDN_FILEOK);
  // OnFileNameOK returning TRUE keeps the dialog open.
  virtual void OnFileNameChange() {}
  virtual void OnFolderChange() {}
  virtual void OnInitDone() {}
  virtual BOOL OnFileNameOK() { return FALSE; }
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  INT_PTR RunWithTemplate(const std::wstring& title);

  BOOL m_open;
  std::wstring m_filter, m_defExt, m_title;
  std::vector<std::wstring> m_paths;
  std::vector<wchar_t> m_buffer;
  std::vector<DWORD> m_customIds;
  DWORD m_choice = 0;
};

struct CHOOSECOLORW {
  DWORD lStructSize;
  HWND hwndOwner;
  HWND hInstance;
  COLORREF rgbResult;
  COLORREF* lpCustColors;
  DWORD Flags;
  LPARAM lCustData;
  void* lpfnHook;
  LPCWSTR lpTemplateName;
};
using CHOOSECOLOR = CHOOSECOLORW;
#define CC_RGBINIT 0x00000001
#define CC_FULLOPEN 0x00000002
#define CC_ANYCOLOR 0x00000100
TVX_PLATFORM_API BOOL ChooseColorW(CHOOSECOLORW* cc);
#define ChooseColor ChooseColorW

class TVX_PLATFORM_API CColorDialog : public CDialog {
 public:
  explicit CColorDialog(COLORREF init = 0, DWORD flags = 0, CWnd* parent = nullptr);
  INT_PTR DoModal() override;
  COLORREF GetColor() const { return m_cc.rgbResult; }
  void SetCurrentColor(COLORREF c) { m_cc.rgbResult = c; }
  CHOOSECOLORW m_cc{};

 private:
  COLORREF m_custom[16] = {};
};
