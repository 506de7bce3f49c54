// CNewFileDialog (template 101): the system's open and save dialog with the shell folder tree, the
// folder box and the file list of drawings with their paper size and remarks. Four modes: open,
// save, batch plot and the choice for another module.
#pragma once

#include <memory>

#include "CSplitterFrameBar.h"
#include "CTvxBtn.h"
#include "file_coolbtn.h"
#include "file_names.h"
#include "file_preview.h"
#include "file_shellcontrols.h"
#include "host.h"
#include "tvx_dpi.h"

enum TvxFileDialogMode { kTvxDlgOpen = 0, kTvxDlgSave = 1, kTvxDlgPlot = 2, kTvxDlgMulti = 3 };

// A file "exists" when the first match of a search for it has a size above 0.
bool Tvx_FileExistsNonEmpty(const CString& path);
// The type index's list pattern, saved extension and pattern extension.
const TCHAR* Tvx_TypeListPattern(int type);
const TCHAR* Tvx_TypeSaveExtension(int type);
// The module-wide last fixed-paper choice (1 when the module is loaded).
int& Tvx_LastFixedPaper();

// The dialog's settings under the "File" key, with the defaults of a missing value.
struct TvxDialogSettings {
  int widths[6] = {120, 65, 65, 120, 75, 200};
  int shown[5] = {1, 0, 1, 1, 1};  // size, type, date, paper size, remarks
  int sortColumn = 0, sortOrder = 0;
  int fldMode = 1;
  CString folder;
  int splitter = -1;
  CString searchText;
  CStringArray registered;
  int selLine = 1, viewLine = 1, cnvMode = 0;
};
void Tvx_LoadDialogSettings(TvxDialogSettings& s);
// `withFolders`: also Lot and Dir%02d; `folder` non-null: also Folder.
void Tvx_SaveDialogSettings(const TvxDialogSettings& s, bool withFolders, const CString* folder);

// What the commands and exports take from the dialog besides the folder and the names.
struct TvxDialogResult {
  int type = 0, version = 0, fixedPaper = 0;
  CString remarks;
};
// Shows the dialog in `mode` (parent null: the host's frame) as the module's current file dialog,
// with the module's resources. On OK the selected folder (no trailing backslash) and files of the
// module's state and `result` are filled; true for OK.
bool Tvx_RunFileDialog(int mode, HWND parent, const TCHAR* title, TvxDialogResult* result);

// The exports other modules find by name; the caller releases the list. Null for Cancel.
TVX_EXPORT resbuf* dll_tvx_openmulti(HWND parent, const TCHAR* title);
TVX_EXPORT resbuf* dll_tvx_openplotex(HWND parent);

class CNewFileDialog : public CDialog {
 public:
  enum { IDD = 101 };
  CNewFileDialog(int mode, CWnd* parent, const TCHAR* title = nullptr);
  ~CNewFileDialog() override;

  int GetFileNames(CStringArray& out) const;
  const CString& GetFolder() const { return m_strResultFolder; }
  int GetFileType() const { return m_nFileType; }
  int GetSaveVersion() const { return m_nSaveVersion; }
  const CString& GetRemarks() const { return m_strResultRemarks; }
  int GetFixedPaper() const { return m_nFixedPaper; }
  const CString& GetTitle() const { return m_strTitle; }
  int GetMode() const { return m_nMode; }

  CString GetCurrentFolder() const;
  CString GetItemFileName(int index) const;
  CListCtrl* GetListWindow() { return &m_list; }
  bool IsSizeShown() const { return m_s.shown[0] != 0; }
  bool IsDateShown() const { return m_s.shown[2] != 0; }
  bool IsPaperShown() const { return m_s.shown[3] != 0; }
  bool IsRemarksShown() const { return m_s.shown[4] != 0; }
  bool IsDrawingItem(int index) const;
  void OpenItem(int index);

  // Registered folders: the jump menu's folder items, and the arrow menu's states just before it
  // shows (the menu is returned).
  void FillJumpMenu(CMenu* popup) const;
  CMenu* PrepareDirMenu(CMenu* menu);
  const CStringArray& GetRegisteredFolders() const { return m_s.registered; }
  // Imports an older remarks file of the folder: the number of drawings that took remarks, -1 when
  // the file is empty, missing or cannot be opened.
  int ImportLegacyRemarks(const CString& path, const CString& folder, int mode);

 protected:
  void DoDataExchange(CDataExchange* dx) override;
  BOOL OnInitDialog() override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override;
  void OnCancel() override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnPaint() override;
  void OnDestroy() override;
  void OnTypeChanged();
  void OnVersionChanged();
  void OnBack();
  void OnUp();
  void OnPaperToggle();
  void OnRemarksToggle();
  void OnSettings();
  void OnRefreshInfo();
  void OnPrintList();  // file_print.cpp
  void OnComboChanged();
  void OnNewFolder();
  void OnDirJump();
  void OnDirCommand(UINT id);
  void OnDirAdd();
  void OnDirDelete();
  void OnDirRemoveMissing();
  void OnImportLegacy();
  DECLARE_MESSAGE_MAP()

 private:
  void ParseNames();
  void MakeNamePattern();
  void FillList(const TCHAR* spec, const CString& search, const CString& pattern);
  void FillForSelection();
  void UpdateCount();
  void Refresh();
  void OnTreeSelChanged();
  void OnListClick();
  void OnListDblClk();
  bool IsListFile(int index) const;
  // Context menus, label edits, embedding, thumbnails (file_contextmenu.cpp, file_dialog_info.cpp,
  // file_thumbs.cpp).
  void OnListRClick();
  void OnTreeRClick();
  void OnEndLabelEdit(const NMLVDISPINFOW* info);
  void OnEmbedRemarks();
  void OnThumbnails();
  BOOL OnWndMsg(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void ShowColumn(int column, bool show);
  void MoveControls(int d);
  void SaveSettings(bool withFolders, bool withFolder);
  bool EnterOnPath();
  void EndWithOk();
  bool SelectTypedFolder(const CString& path);
  void Message(const CString& text, UINT type);
  CString FullPath(const CString& folder, const CString& name) const;
  int SelectedType() const;

  int m_nMode;
  CString m_strTitle;
  TvxDialogSettings m_s;
  CString m_strInitialFolder, m_strInitialName;
  CString m_strResultFolder, m_strResultRemarks;
  CStringArray m_names;
  CString m_strNamePattern;
  int m_nFixedPaper = 0;
  bool m_bOkPressed = false;
  int m_nFileType = 0, m_nSaveVersion = 0;
  std::vector<LPITEMIDLIST> m_history;  // folders shown, oldest first (absolute lists)
  std::vector<CWnd*> m_relays;
  CTvxDlgFont m_dlgFont;
  std::unique_ptr<CDwgPreview> m_pPreview;
  CString m_strPreviewPath, m_strLoadedPreview;
  RECT m_rcPreview{};

  CShellComboBox m_combo;
  CShellTreeCtrl m_tree;
  CShellListCtr m_list;
  CTvxBtn m_btnBack, m_btnUp, m_btnNewFolder, m_btnPaper, m_btnRemarks, m_btnSettings, m_btnRefresh;
  CSplitterFrameBar m_splitter;
  CCoolBtn m_btnDirJump;
};
