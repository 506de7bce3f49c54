// The folder tree of the parts-information editor: one root item per base folder, sub-folders and
// drawings loaded when a folder first expands (folders first, names without case).
#pragma once

#include <memory>

#include "host.h"

class CDirTreeCtrl : public CTreeCtrl {
 public:
  // The record each item owns (freed when the item goes).
  struct ItemRecord {
    bool isFile = false;
    CString displayName;
    CString fullPath;
  };

  HTREEITEM AddRootFolder(const CString& folder);
  // The folder of the selection (or of the first root), with one final backslash; "" when empty.
  CString GetSelectedFolder() const;
  // A drawing's path as it is, a folder's with a final backslash.
  CString GetSelectedPath() const;
  bool IsFileSelected() const;
  // Selects the path below its base folder; not quiet, a path missing from an out-of-date tree
  // offers to rebuild it.
  bool SelectPath(const CString& path, bool quiet);
  bool FindPathBelow(HTREEITEM item, const CString& path);
  // Removes the base folder holding the selection after the user agrees.
  bool DeleteSelectedRoot();
  ItemRecord* RecordOf(HTREEITEM item) const;

  CStringArray m_folders;            // base folders, in display order
  CArray<HTREEITEM, HTREEITEM> m_roots;  // their root items, in the same order

 protected:
  void PreSubclassWindow() override;
  void OnItemExpanding(NMHDR* nm, LRESULT* result);
  void OnDeleteItem(NMHDR* nm, LRESULT* result);
  bool LoadChildren(ItemRecord* record, HTREEITEM item);
  static int CompareItems(LPARAM a, LPARAM b, LPARAM);
  HTREEITEM SelectedOrFirst() const;
  HTREEITEM InsertRecord(HTREEITEM parent, const CString& text, std::unique_ptr<ItemRecord> record);
  std::unique_ptr<CImageList> m_imageList;
  DECLARE_MESSAGE_MAP()
};
