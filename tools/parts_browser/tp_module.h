// TvxParts: the modal browser in which a parts or symbol drawing is chosen from a library of base
// folders (dialog 101, CHaichi). Parts mode keeps its settings under "TvxParts/", symbol mode under
// "TvxSymbol/"; the choice goes to the current document's SelFile of the mode.
#pragma once

#include <memory>

#include "host.h"
#include "tvx_dpi.h"
#include "tvx_sldlst.h"

HINSTANCE Tp_Instance();
// The browser's template, icons and tree bitmap, registered for the module.
void Tp_EnsureResources();

// The browser's folder tree: one root per base folder, each with its whole sub-tree read at once.
class CDirTreeCtrl : public CTreeCtrl {
 public:
  // Adds the folder as the last root and reads its sub-tree; the root item.
  HTREEITEM AddBaseFolder(const CString& folder);
  // The folder path of an item, ending with one "\".
  CString ItemPath(HTREEITEM item) const;
  // Selects the item of a path below a base folder (every folder of it in the tree); false else.
  bool SelectPath(const CString& path);
  // The item of a folder, else the deepest enclosing item in the tree, else null.
  HTREEITEM FindFolderItem(const CString& path) const;
  // Removes the base folder holding the selection once the user agrees; false when nothing changed.
  bool RemoveSelectedBase();

  CStringArray m_folders;                // base folders, each ending with "\"
  CArray<HTREEITEM, HTREEITEM> m_roots;  // their root items, in the same order
  std::unique_ptr<CImageList> m_images;

 private:
  void Fill(HTREEITEM parent, const CString& folder);
  int BaseIndexOf(const CString& path) const;
};

class CHaichi : public CDialog, public CSldLstOwner {
 public:
  enum { IDD = 101 };
  CHaichi(int mode, CWnd* parent);
  ~CHaichi() override;

  int m_nMode;
  int m_nSizeIndex;
  CString m_strFolder;  // ends with "\"
  CString m_strChosen;
  CSldLst* m_pList = nullptr;
  CDirTreeCtrl* m_pTree = nullptr;
  CTvxDlgFont m_dlgFont;
  HICON m_hSmallIcon = nullptr;
  bool m_bSplitting = false;

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  void OnSize(UINT type, int cx, int cy) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
  BOOL OnSetCursor(CWnd* wnd, UINT hit, UINT msg) override;
  void OnLButtonDown(UINT flags, CPoint pt) override;
  void OnMouseMove(UINT flags, CPoint pt) override;
  void OnLButtonUp(UINT flags, CPoint pt) override;

 private:
  CRect SplitterRect();
  CString Key(const TCHAR* name) const;
  void LoadBaseFolders();
  void SaveBaseFolders();
  void FillList(const CString& folder);
  void ShowCount();
  void StoreWindow();
  void OnSelect();
  void OnCancelButton();
  void OnSizeSwitch();
  void OnAddBase();
  void OnRemoveBase();
  void OnJump();
  void Layout();
};

// Runs the browser in the mode over the host's frame (the body of dll_tvx_sel_ps).
void Tp_RunBrowser(int mode);
