// KestrunSav, the symbol save tool: the folder and name under which the block-save commands of the
// symbol module write a block as a symbol or parts drawing. The request and the answer are the
// values of the shared settings record (app "Tolvex2019\TVXKESTRUNSEL", section "Settings").
#pragma once

#include <string>
#include <vector>

#include "mfc/forms.h"

extern const wchar_t kKestrunApp[];
extern const wchar_t kKestrunSection[];

// A setting of the record; a text longer than `limit` counts as missing (never cut).
std::wstring KestrunSav_Setting(const wchar_t* key, size_t limit = 255);

// The folder holding KestrunSav.exe, walked up from `blockHome` (empty: the program's folder); ends
// with "\".
std::wstring KestrunSav_HomeFolder(const std::wstring& blockHome, const std::wstring& programFolder);
// Whether a typed name is one file's name in the chosen folder: no folder separator, drive colon,
// wildcard or control character, not dots and blanks alone (".." climbs out of the folder).
bool KestrunSav_PlainName(const std::wstring& name);
// 1 symbol, 2 parts, from the PartsFlg text (missing: parts).
int KestrunSav_Mode(const std::wstring& partsFlg);
// The folder the window opens on: the stored one when it exists, else BLOCK\SYMBOL or BLOCK\PARTS,
// BLOCK, the home folder; ends with "\".
std::wstring KestrunSav_StartFolder(const std::wstring& stored, const std::wstring& home, int mode);
// One entry per drive of the drive table, A to Z: "C:\ [LABEL]", a removable drive's root alone,
// a network drive's remote name or "NET DRIVE".
std::vector<std::wstring> KestrunSav_DriveEntries();

class KestrunSavFrm {
 public:
  KestrunSavFrm(int mode, const std::wstring& folder, const std::wstring& slide,
                const std::vector<std::wstring>& drives);
  // Shows the window modally; returns once it has closed (saved, cancelled or closed otherwise).
  void Run();
  vb::Form& Form() { return m_form; }

 private:
  void OnLoad();
  void FillPath();
  void AddSubFolders(vb::Node* node);
  void OnNodeClick(vb::Node* node);
  void OnTreeDblClick();
  void OnFileClick();
  void OnSave();
  void OnCancel();
  void WriteAnswer(const std::wstring& path, const std::wstring& result);

  vb::Form m_form;
  vb::TreeView* m_tree;
  vb::ImageList* m_images;
  vb::SlideView* m_savSlide;
  vb::Label* m_nameHdr;
  vb::TextBox* m_name;
  vb::Label* m_extHdr;
  vb::FileListBox* m_files;
  vb::SlideView* m_lstSld;
  vb::PictureBox* m_lstPic;
  vb::CommandButton* m_save;
  vb::CommandButton* m_cancel;

  int m_mode;
  std::wstring m_folder;  // always ends with "\"
  std::wstring m_slide;
  std::vector<std::wstring> m_drives;
  bool m_driveReady = false;
  int m_lastNode = 0;
  bool m_filling = false;
  bool m_answered = false;
};

// The program's run: reads the request, shows the window, answers. Exit status 0.
int KestrunSav_Main();
