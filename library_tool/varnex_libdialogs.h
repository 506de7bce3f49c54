// The library maintenance dialogs: the folder and symbol entry editor Pmr_TBlEdt and the library
// file chooser Pmr_FileFrm with its lazily read disk folder tree below PmrHome.
#pragma once

#include <string>

#include "mfc/forms.h"

// The jobs of the entry editor (the shared TblEdtMode); 0 after a cancel.
enum { kEditAddFolder = 1, kEditChangeFolder = 2, kEditAddEntry = 3, kEditChangeEntry = 4 };

// The file chooser. The caller loads it (the tree opens down to the folder of FileChoice), sets its
// caption and pattern, shows it modally and reads FileChoice: the file relative to PmrHome, empty
// after Cancel.
class PmrFileFrm {
 public:
  PmrFileFrm();
  vb::Form& Form() { return m_form; }
  // Load, caption, pattern, modal show: the chooser as its callers use it.
  void Run(const std::wstring& caption, const std::wstring& pattern);

  void OnLoad();
  // Reads one level of the disk below `path` (ending in a backslash) under its node, once.
  void AddDiskFolderLevel(const std::wstring& path);
  void NodeExpand(vb::Node* node);
  void NodeCollapse(vb::Node* node);
  void NodeClick(vb::Node* node);
  void FileClick();
  void OnOK();
  void OnCancel();

  vb::TreeView* Tree() { return m_tree; }
  vb::TextBox* NameBox() { return m_text; }
  vb::FileListBox* FileList() { return m_file; }
  vb::SlideView* Slide() { return m_slide; }

  bool Loading = false;
  std::wstring CurDirKey;

 private:
  // Lists the files of a folder (kept without its final backslash, but for a drive's root).
  void ShowFolder(const std::wstring& folder);

  vb::Form m_form;
  vb::TreeView* m_tree;
  vb::ImageList* m_images;
  vb::TextBox* m_text;
  vb::FileListBox* m_file;
  vb::SlideView* m_slide;
  vb::CommandButton* m_ok;
  vb::CommandButton* m_cancel;
  std::wstring m_home;
  bool m_chosen = false;
};

// The editor of one folder or symbol entry for the job in TblEdtMode.
class PmrTblEdt {
 public:
  PmrTblEdt();
  vb::Form& Form() { return m_form; }
  // Loads and shows it modally; TblEdtMode tells afterwards what was saved.
  void Run();

  void OnLoad();
  void Browse3();
  void Browse4();
  void SaveFolder();
  void SaveSymbolEntry();
  void OnOK();
  void OnCancel();

  vb::Label* Head(int row) { return m_head[row - 1]; }
  vb::Label* Name1() { return m_name1; }
  vb::TextBox* Name(int row) { return m_name[row - 2]; }

  bool SaveDone = false;

 private:
  // Runs the file chooser; the box gets the choice, an empty companion box the choice with its
  // last three characters replaced by `companionExt`.
  void Browse(vb::TextBox* box, const wchar_t* caption, const wchar_t* pattern, vb::TextBox* companion,
              const wchar_t* companionExt);
  void ShowRow4(bool shown);

  vb::Form m_form;
  vb::Label* m_head[4];
  vb::Label* m_name1;
  vb::TextBox* m_name[3];  // Name2 to Name4
  vb::CommandButton* m_srch3;
  vb::CommandButton* m_srch4;
  vb::CommandButton* m_ok;
  vb::CommandButton* m_cancel;
};

// The name of a definition's slide or a slide's definition: exactly three characters cut (as many
// as there are) and `ext` appended.
std::wstring CompanionName(const std::wstring& name, const std::wstring& ext);
