// The symbol selection window PMR_MAIN: the classification tree of a library, the folder's slide and
// path, the symbols of the folder with the chosen one's slide, three splitters, and the commands
// Open and Cancel that hand the chosen symbol to the variable window or end the selection, and the
// maintenance of the library: folders and symbol entries added, changed, deleted, folders moved.
#pragma once

#include <string>

#include "mfc/forms.h"

namespace dao {
class Database;
}

class PmrMain {
 public:
  PmrMain();
  // Shows the window modally; returns once it has closed.
  void Run();
  vb::Form& Form() { return m_form; }

  // The load sequence, activation, the commands and the close, callable on their own (tests).
  void OnLoad();
  void OnActivate();
  void OpenSelectedSymbol();
  void CancelSelection();
  void ToolbarClick(const std::wstring& key);
  void OnClose();

  // Arrangement.
  void LayoutMainWindow();
  void OnResize();
  void ToggleToolbar();
  void ToggleStatusBar();
  void GripPress(vb::ImageBox* grip);
  void GripMove(vb::ImageBox* grip, float x, float y);
  void GripRelease(vb::ImageBox* grip);

  // The tree.
  void RefreshTree();
  void AddSecondTreeRoot();
  void LoadFolderLevel(int id, bool second = false);
  void NodeClick(vb::Node* node);
  void ShowFolder();

  // The symbol list.
  void FillSymbolList();
  void ListClick();
  void ListMouseDown(int button);
  void ListMouseUp();
  void SlidePressed();
  void SlideReleased();

  // Library maintenance: the pop-up's and the Edit menu's items. Add, change and delete work on the
  // current folder after a pop-up over the tree (PopupSource 1), else on the symbol entry.
  void AddCommand();
  void ChangeCommand();
  void DeleteCommand();
  void CutFolder();
  void PasteFolder();

  // Window fields.
  bool FormLoading = false;
  bool OkCan = false;
  bool FrameFollowsSplitter = true;
  bool bFrameMov = false, bTreeMov = false, bPdfMov = false;
  int PasteMode = 0;
  int CutFolderID = 0;
  std::wstring CutDbPath;  // the library the marked folder belongs to
  bool Loading = false;
  bool Restoring = false;
  int CurNodeIndex = 0;
  int HeldButton = 0;
  int PopupSource = 0;
  bool SymbolClicked = false;
  bool SlideArmed = false;

  vb::Toolbar* m_toolbar;
  vb::StatusBar* m_status;
  vb::Frame* m_treeFrame;
  vb::TreeView* m_tree;
  vb::ImageBox* m_treeImg;
  vb::PictureBox* m_treePic;
  vb::SlideView* m_treeSlide;
  vb::ImageBox* m_splitImg;
  vb::PictureBox* m_splitPic;
  vb::Frame* m_pdfFrame;
  vb::ListBox* m_list;
  vb::ImageBox* m_pdfImg;
  vb::PictureBox* m_pdfPic;
  vb::SlideView* m_pdfSlide;
  vb::ImageList* m_images;
  vb::Menu *m_mnuFile, *m_mnuEdit, *m_mnuDisp, *m_mnuDispTB, *m_mnuDispSB, *m_mnuPop;

 private:
  void EndRefresh();
  // Runs the entry editor for `job` out of the topmost layer; the job it reports back.
  int RunEntryEditor(int job);
  void DeleteFolder();
  void DeleteSymbolEntry();
  // True when `target` is the folder `id` or lies below it in the library.
  static bool IsWithin(dao::Database* db, int target, int id);
  vb::Form m_form;
};
