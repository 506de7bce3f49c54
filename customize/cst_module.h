// The customisation module's shared state and operations on the GUI's registry model.
//
// Below the profile key (numbers REG_DWORD, texts REG_SZ):
//   Settings                    Current, HWND, Result, Version, TabMode
//   Settings\User%02d           Name, TabLot, InitAllTab
//   Settings\User%02d\Tab%02d   Enabled, TabText, Color, PalOuter, PalInner, BtnLot, Btn%02d
// A button definition is five lines: kind, image, tooltip, description, macro.
#pragma once

#include <vector>

#include "host.h"
#include "tvx_imagesources.h"

// Limits of the model: counts read from the registry are kept inside them.
constexpr int kCstTabs = 16;
constexpr int kCstButtons = 99;
constexpr int kCstUserSets = 10;
constexpr DWORD kCstModelVersion = 3501;
// Message 1120 (WM_USER + 96): tabs or buttons of the set changed; wParam the tab or -1.
constexpr UINT kCstReloadMessage = WM_USER + 96;
// Message 1121 (WM_USER + 97): the layout of a toolbar changed; wParam the toolbar.
constexpr UINT kCstToolbarMessage = WM_USER + 97;

extern const TCHAR* const kCstSeparatorDef;  // "3\n_SEP_\n_SEP_\n_SEP_\n_SEP_"
extern const TCHAR* const kCstCancelDef;     // the cancel button of a new tab

// One record of the catalogue: number (-1 separator, 0 empty slot), image (null: "TB_%03d.BMP" of
// the number) and command (null: a button without command).
struct CstCatalogRecord {
  int number;
  const TCHAR* image;
  const TCHAR* command;
};

// The records of catalogue tab 0..7 (tab 6 in its form for the drawing-management support).
std::vector<CstCatalogRecord> Tvx_CatalogRecords(int tab, bool dornelSupport);
// The standard caption of tab 0..7; null for any other.
const TCHAR* Tvx_StandardTabCaption(int tab);
// Default colour number of a tab slot: 10, 40, 70, 100, 130, 210, 160, 190 for slots 0..7, else
// (30 * slot + 10) AND 0xFE.
int Tvx_DefaultTabColor(int slot);
// The bare command of a macro: trimmed, upper case, without leading "^C", cut at a following "^C",
// then without leading apostrophes, underscores and dots.
CString Tvx_NormalizeMacroCommand(const TCHAR* macro);
// The command of the catalogue record with this number; null when there is none (or no command).
const TCHAR* Tvx_CatalogCommand(int number);

// A menu file's lists: one toolbar per entry ("name\nfirst\nlast", indexes into the buttons) and the
// image entries of every button in the file.
struct CstMenuLists {
  std::vector<CString> toolbars;
  std::vector<CString> buttons;
};

// The image-source object: where button images and texts come from, and the catalogue operations
// that need the GUI module's strings.
class CMyResource {
 public:
  CMyResource();
  ~CMyResource();
  CMyResource(const CMyResource&) = delete;
  CMyResource& operator=(const CMyResource&) = delete;

  bool IsReady() const { return m_bReady != 0; }
  HMODULE GuiModule() const { return m_sources.modules[3][0]; }
  const CString& ImageFolder() const { return m_sources.folder; }

  // String 2000 + number of the GUI module ("description\ntooltip"); empty when missing.
  CString ButtonText(int number) const;
  // The definition of a record: "NULL" for an empty slot, the separator, or the five fields; empty
  // when the GUI module has no text for the number.
  CString MakeButtonFromRecord(const CstCatalogRecord& record) const;
  // The definition of a button number with the catalogue's command for it ("^C" without one).
  CString MakeButtonFromNumber(int number) const;
  // The definitions of catalogue tab 0..7 up to the first empty one, empty slots skipped.
  void GetCatalogButtons(int tab, std::vector<CString>& out) const;
  // Writes default tabs into the current user set (see dll_tvx_initRegBtn); the number written,
  // -1 without GUI module or image folder.
  int InitRegBtn(int layout, int slot, int source, int force);

  // The system's images for choice 0..7 (a catalogue tab), count - 2 (the user images) or count - 1
  // (all); the length of the image list.
  int ListSystemImages(int choice, int count);
  // The host's images: group 0 the button strings with ids from..to (0: 10000 and 11000), groups 1
  // and 2 the buttons of the menu file's toolbar `from` (every button at or past the last toolbar).
  int ListAutoCADImages(int group, int from, int to);
  // Draws a toolbar bitmap file stretched into the rectangle: "OK" or the message why not.
  static CString DrawToolbarBitmap(CDC* dc, const CString& path, int x, int y, int width, int height);
  static CString DrawToolbarBitmap(CDC* dc, const CString& path, const CRect& r) {
    return DrawToolbarBitmap(dc, path, r.left, r.top, r.Width(), r.Height());
  }

  TvxImageSources m_sources;
  int m_bReady = 0;
  // The last listing: its image entries, the count per group (-1 when not listed) and its group.
  std::vector<CString> m_images;
  int m_counts[TvxImageSources::kGroups] = {-1, -1, -1, -1};
  int m_lastGroup = -1;
  // The menu file read last and its group (-1 none): listing another toolbar does not reread it.
  CstMenuLists m_menu;
  int m_menuGroup = -1;
  // The image dialog's choices for its next opening (-1 unset; view 0 icons, 1 details).
  int m_iconGroup = -1;
  int m_iconSub = -1;
  int m_iconCaret = -1;
  int m_iconView = 0;
};
CMyResource* Tvx_CstResource();
void Tvx_CreateCstResource();
void Tvx_DeleteCstResource();
HINSTANCE Tvx_CstInstance();
// The product name followed by "2019": the caption of the module's message boxes.
const CString& Tvx_CstTitle();
// A message box over the host's frame with the product title as its caption.
int Tvx_CstMessage(const TCHAR* text, UINT type = MB_OK);

// "%s\Settings" of the profile key.
CString Tvx_CstSettingsKey();
// The path of the current user set; with create and none current, User00 is made current and
// named "初期設定01". Empty without a current set.
CString Tvx_GetCurrentUserKey(int create);
// A count value of the model: missing 0, a negative value 0, above the limit the limit.
int Tvx_ReadCount(HKEY key, const TCHAR* name, int limit);
// The whole text value, or false when it is missing or no text. (Definitions over 255 characters
// are kept as they are by every rewrite.)
bool Tvx_ReadText(HKEY key, const TCHAR* name, CString& out);

// The stored-button rewrites on one definition (true when the definition was rewritten). A
// definition of fewer than five lines or over 255 characters is never touched.
bool Tvx_FileModeDefinition(const CString& def, int flag, CString& out);
bool Tvx_StretchModeDefinition(const CString& def, int flag, CString& out);
// Step 3 of the upgrade on one definition: the renumbering and the open/save rewrite.
bool Tvx_UpgradeDefinition(const CString& def, int fileMode, CString& out);
// Drops the drawing-management buttons of one tab's list (with the separator before the first);
// true when any was dropped.
bool Tvx_RemoveDornelFromList(std::vector<CString>& list);

// The registry walks at start-up and behind the mode exports.
int Tvx_UpgradeQuickTabButtons();
void Tvx_RemoveDornelButtons();
int Tvx_ChangeFileMode(int flag);
int Tvx_ChangeStretchMode(int flag);

// The tab dialog (tab -1) or the button dialog of a tab, then 1120 to the GUI window after a
// stored change; 1 after a stored change.
int Tvx_CustomizeTabOrButtons(HWND parent, HWND gui, int tab, const TCHAR* caption);
// The tab dialog over the parent; 1 after a stored change.
int Tvx_RunTabDialog(HWND parent);
// The user-set dialog; 1 after a stored change.
int Tvx_RunProfileDialog(HWND parent);
