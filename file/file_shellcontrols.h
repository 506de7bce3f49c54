// The shell controls of the open and save dialog: the sortable list header, the file list, the
// folder tree and the folder box. They hold shell id lists, not paths.
#pragma once

#include "file_shellitems.h"
#include "host.h"

// The file list's header: push-button faces, the sorted column darker with a triangle.
class CSortHeaderCtrl : public CHeaderCtrl {
 public:
  CSortHeaderCtrl() = default;
  ~CSortHeaderCtrl() override = default;
  void SetSortMark(int column, bool ascending);
  int GetSortColumn() const { return m_nSortCol; }
  bool IsAscending() const { return m_bAscending; }
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  // The triangle of the sorted column in the item rectangle, corners in drawing order.
  static void SortTriangle(const RECT& item, bool ascending, POINT corners[3]);
  // The text's rectangle inside the button face `inner` of the item rectangle `item`.
  static RECT TextRect(const RECT& item, const RECT& inner, bool sorted);

 protected:
  void OnLButtonUp(UINT flags, CPoint pt) override;

 private:
  int m_nSortCol = -1;
  bool m_bAscending = true;
};

// One row of the file list.
struct TvxListRecord {
  LPITEMIDLIST id = nullptr;  // relative to the listed folder
  ULONG attributes = 0;
  TCHAR paper[50] = {};
  TCHAR remarks[500] = {};
  bool textsRead = false;
};

class CShellListCtr : public CListCtrl {
 public:
  static constexpr ULONG kAttributes = SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_SHARE | SFGAO_LINK | SFGAO_GHOSTED |
                                       SFGAO_DROPTARGET | 0x77;
  CShellListCtr();
  ~CShellListCtr() override;

  int InsertSortColumn(int column, LPCTSTR heading, int format, int width, int subItem);
  void SetSortState(int column, bool ascending);
  void Sort(int column, bool ascending);
  // Lists the folder: folders and the items the filter lets through. The folder and its list
  // stay the caller's.
  void Fill(IShellFolder* folder, LPCITEMIDLIST folderList, LPCTSTR spec, LPCTSTR remarks, LPCTSTR namePattern);
  bool AddItemByName(LPCTSTR name);
  static int CALLBACK CompareItems(LPARAM a, LPARAM b, LPARAM list);

  IShellFolder* GetFolder() const { return m_pFolder; }
  LPCITEMIDLIST GetFolderList() const { return m_pidlFolder; }
  TvxListRecord* GetRecord(int index) const;
  // The record's full path ("" without one), name in the folder, and the lazily read texts.
  CString ItemPath(const TvxListRecord* record) const;
  void ReadTexts(TvxListRecord* record) const;
  int GetSortColumn() const { return m_nSortCol; }
  bool IsAscending() const { return m_bAscending; }
  // The text of a cell as the list shows it.
  CString CellText(int index, int column);
  CSortHeaderCtrl& Header() { return m_header; }

 protected:
  void PreSubclassWindow() override;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void FreeRecord(TvxListRecord* record);
  void FreeAll();
  void OnDestroy() override;
  int CompareColumn(TvxListRecord* a, TvxListRecord* b);
  bool Insert(LPITEMIDLIST id, const TCHAR* paper, const TCHAR* remarks, bool read);

  IShellFolder* m_pFolder = nullptr;
  LPCITEMIDLIST m_pidlFolder = nullptr;
  CSortHeaderCtrl m_header;
  int m_nSortCol = 0;
  bool m_bAscending = true;
  IMalloc* m_pMalloc = nullptr;
};

// One node of the folder tree.
struct TvxTreeNode {
  IShellFolder* folder = nullptr;  // the node's own folder (a reference held)
  LPITEMIDLIST id = nullptr;       // relative to the parent
  LPITEMIDLIST absolute = nullptr;
  ULONG attributes = 0;
};

class CShellTreeCtrl : public CTreeCtrl {
 public:
  static constexpr ULONG kAttributes = SFGAO_HASSUBFOLDER | SFGAO_FILESYSTEM | SFGAO_FOLDER | SFGAO_SHARE | 0x177;
  CShellTreeCtrl() = default;
  ~CShellTreeCtrl() override;

  HTREEITEM InsertFolder(LPCITEMIDLIST parentList, LPCITEMIDLIST id, IShellFolder* parentFolder, HTREEITEM parent,
                         HTREEITEM after, IMalloc* malloc);
  bool FillChildren(LPCITEMIDLIST list, IShellFolder* folder, HTREEITEM node);
  bool SelectPath(LPCTSTR path);
  // Takes the list over.
  bool SelectFolder(LPITEMIDLIST absolute);
  bool FindFolder(IMalloc* malloc, LPCITEMIDLIST absolute, HTREEITEM* out);
  void RefreshSelected();
  bool CreateSubfolder(LPCTSTR name);
  void RenameChild(LPCITEMIDLIST oldId, LPCITEMIDLIST newId, LPCTSTR newName);
  static int CALLBACK CompareFolders(LPARAM a, LPARAM b, LPARAM folder);

  TvxTreeNode* GetNode(HTREEITEM item) const;
  TvxTreeNode* GetSelectedNode() const { return GetNode(GetSelectedItem()); }
  // The selected folder's parsing name; "" without one or for a folder without a file-system path.
  CString GetSelectedPath() const;
  // Inserts the desktop root (the dialog calls it once its tree exists).
  void InsertRoot();

 protected:
  void PreSubclassWindow() override;
  BOOL OnChildNotify(UINT msg, WPARAM wParam, LPARAM lParam, LRESULT* result) override;

 private:
  void SortNode(HTREEITEM node);
  void FreeNodes(HTREEITEM first);
  void OnDestroy() override;
};

struct TvxComboData {
  IShellFolder* parent = nullptr;  // a reference held; none for the desktop
  LPITEMIDLIST relative = nullptr;
  LPITEMIDLIST absolute = nullptr;
};

struct CShellComboBoxItem {
  LPITEMIDLIST id = nullptr;
  int indent = 0;
  int image = 0, selectedImage = 0, overlay = 0;
  CString name;
  TvxComboData* data = nullptr;
};

class CShellComboBox : public CComboBoxEx {
 public:
  CShellComboBox();
  ~CShellComboBox() override;
  void ShowFolder(LPCITEMIDLIST absolute);
  // A new copy of the selected item's list, or null.
  LPITEMIDLIST GetSelectedFolder();
  void AttachImageList();
  void FillRoot();
  void SelectFolder(LPCITEMIDLIST absolute);
  const std::vector<CShellComboBoxItem*>& Entries() const { return m_entries; }
  // The indent of each item of the control.
  std::vector<int> ShownIndents() const { return m_shownIndents; }

 protected:
  void PreSubclassWindow() override;
  void OnDestroy() override;

 private:
  void AddChildren(IShellFolder* folder, LPCITEMIDLIST list, int indent);
  void FreeItemData(TvxComboData* data);
  void InsertShown(const CString& text, int image, int selImage, int indent, TvxComboData* data);

  IMalloc* m_pMalloc = nullptr;
  HIMAGELIST m_hImages = nullptr;
  LPITEMIDLIST m_pidlComputer = nullptr;
  std::vector<CShellComboBoxItem*> m_entries;
  std::vector<TvxComboData*> m_levelData;  // the path levels' records of the items shown
  std::vector<int> m_shownIndents;
};
