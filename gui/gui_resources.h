// The shell's help menu, the host's resource modules, the theme colour, the module colour table and
// the small text and bitmap functions behind button definitions and button images.
#pragma once

#include "host.h"
#include "tb_bitmap.h"
#include "tvx_lines.h"

// The owner-drawn help menu of the tool box's and the command dialog's context menus: item 33000
// opens help entry (id - 33000).
class CMyMenu : public CMenu {
 public:
  static constexpr UINT kFirstId = 33000;
  static constexpr UINT kLastId = 33009;
  static constexpr int kItemWidth = 154;
  static constexpr int kItemHeight = 20;
  ~CMyMenu() override;
  // Creates the pop-up when there is none; whether the item bitmap exists (0 without a menu).
  BOOL BuildHelpMenu();
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  void DrawItem(LPDRAWITEMSTRUCT dis) override;

  CStringArray m_texts;
  HBITMAP m_bitmap = nullptr;
  int m_nItems = 0;
};

// The host's button-image and menu modules, found once at set-up. The modules stay loaded.
class CMyResource {
 public:
  static constexpr int kPairs = 4;
  CMyResource();
  ~CMyResource();
  CString m_folder;
  CString m_paths[kPairs][2];
  HMODULE m_modules[kPairs][2] = {};
  int m_bLoaded = 0;
};
CMyResource* Tvx_GetResource();
void Tvx_CreateResource();
void Tvx_DeleteResource();

// Empties the help files and fills entry 0 with the GUI folder's Help.chm; gives the drawing-management
// product the path of the GUI's paper-size file. 0 when the GUI module is not on the search path.
int Tvx_InitHelpTopics();

// Toolbar image background for the host's colour theme (COLORTHEME 1 light).
COLORREF Tvx_GetThemeBackColor();

// The module's colour table of the host colour indices 0..255 (filled once at set-up); 0 for an
// index outside it.
void Tvx_FillGuiColorTable();
COLORREF Tvx_GuiColor(int index);

// (Tvx_CopyNthLine, a field of a line-feed separated text: tvx_lines.h.)
// The first field of a comma-separated line (a field in double quotes may hold commas; a doubled
// quote stays in it) and the rest after its comma; true when a rest follows.
bool Tvx_SplitFirstField(const TCHAR* line, CString& first, CString& rest);
// (Tvx_DibColorCount, the colours of a bitmap's colour table: cmddlg.h.)
// (Tvx_ReplaceGreyEntry, the grey entry of a colour table: tb_bitmap.h.)
