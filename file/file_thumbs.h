// CThumbDlg (template 104): every entry of the open and save dialog's list as a tile, drawings with
// their preview and texts, folders with an icon, in a compact and a detailed view.
#pragma once

#include <memory>
#include <vector>

#include "file_preview.h"
#include "host.h"
#include "tvx_dpi.h"

class CNewFileDialog;
class CThumbDlg;

// The index-th field (from 0) of a text split at `separator`, or with `toEnd` everything from that
// field on; empty when there are fewer fields. At most 255 characters.
CString Tvx_GetTextField(const CString& text, int index, bool toEnd, TCHAR separator);

// Where a tile's parts go, from its rectangle, every offset scaled from 96 dpi.
struct TvxTileLayout {
  POINT folderIcon;
  RECT folderText;
  RECT image;
  RECT text;    // compact view
  RECT labels;  // detailed view
  RECT values;
};
// view 0 compact, 1 detailed.
TvxTileLayout Tvx_ThumbTileLayout(int view, const RECT& tile, const CTvxDpi& dpi);
// The column width and item height of a view's list.
SIZE Tvx_ThumbTileSize(int view, const CTvxDpi& dpi);

class CMyBtnLst : public CListBox {
 public:
  CMyBtnLst() = default;
  void Setup(CThumbDlg* owner, int view, int columnWidth, int itemHeight);
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;

 private:
  CThumbDlg* m_pOwner = nullptr;
  int m_nView = 0;
  int m_nColumnWidth = 0;
  int m_nItemHeight = 0;
};

class CThumbDlg : public CDialog {
 public:
  enum { IDD = 104 };
  explicit CThumbDlg(CNewFileDialog* parent);
  ~CThumbDlg() override;

  void SetViewMode(int view);
  const CString& GetResult() const { return m_strResult; }

  // For the tiles.
  bool IsInitialising() const { return m_bInitialising; }
  int ItemCount() const { return m_nItemCount; }
  // The tile's cached text, built from the file list on first use (`built` tells).
  const CString& TileText(int index, bool* built = nullptr);
  CDwgPreview* SharedPreview(CWnd* owner);
  CNewFileDialog* FileDialog() const { return m_pParent; }
  HICON FolderIcon() const { return m_hFolderIcon; }

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
  void OnSysCommand(UINT id, LPARAM l) override;
  void OnDestroy() override;

 private:
  CMyBtnLst& CurrentList() { return m_lists[m_nView]; }
  void KeepRect();
  void ShowTileName();

  CNewFileDialog* m_pParent;
  bool m_bInitialising = true;
  HICON m_hSmallIcon = nullptr, m_hFolderIcon = nullptr;
  int m_nView = 0;
  CMyBtnLst m_lists[2];
  int m_columns[5] = {-1, -1, -1, -1, -1};  // name, size, date, paper size, remarks
  int m_nItemCount = 0;
  SIZE m_minSize{0, 0};
  int m_nSelection = -1;
  std::vector<CString> m_texts;
  std::unique_ptr<CDwgPreview> m_pPreview;
  CTvxDlgFont m_dlgFont;
  CString m_strResult;
  bool m_bMaximise = false;
};
