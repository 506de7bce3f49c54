// The tool box's records in the registry: user sets, tab records and button definitions, the tab
// colours and the colour table behind them, and the first set-up of the default tabs.
//
// Layout below the profile key (numbers REG_DWORD, texts REG_SZ):
//   Settings                 Current (user set in use, 0..99), DispMsg, Version
//   Settings\User%02d        Name, TabLot (1..16), InitAllTab
//   Settings\User%02d\Tab%02d  Enabled, TabText, Color, PalOuter, PalInner, BtnLot, Btn%02d
//   Settings\User%02d\TB1    BtnLot, BtnUse, Btn%02d (the drawing-aids toolbar's layout)
// A button definition is five fields separated by line feeds: image kind, bitmap, name, help, macro.
#pragma once

#include "host.h"
#include "mfc/collections.h"
#include "tvx_colortable.h"

// The stored word that stands for the short product name inside button definitions.
#define TVX_PRODUCT_WORD L"Tolvex"
// PalOuter / PalInner value meaning "no colour stored".
constexpr DWORD kTvxPalNotSet = 0x27FFFFFF;
// Tab positions of a tool box and button definitions of one tab.
constexpr int kTvxToolTabs = 16;
constexpr int kTvxToolButtons = 99;
// Caption index of a caption that is none of the default captions.
constexpr int kTvxNoCaptionIndex = 9999;
// Tab captions keep at most this many characters; button fields and definitions 255.
constexpr int kTvxCaptionMax = 79;
constexpr int kTvxFieldMax = 255;

// The fixed definitions.
extern const TCHAR* const kTvxSeparatorDef;  // "3\n_SEP_\n_SEP_\n_SEP_\n_SEP_"
extern const TCHAR* const kTvxCancelDef;     // the cancel button that fills up a short tab
// Bitmaps of the two state buttons: the draft mode and the visibility of draft lines.
#define TVX_BMP_HOJOMODE L"TB_802.BMP"
#define TVX_BMP_VISIBLE L"TB_803.BMP"

// Field 0..4 of a definition: the text after the index-th line feed up to the next one; empty when
// the definition has fewer fields; cut to 255 characters.
CString Tvx_ButtonField(const TCHAR* definition, int index);
// Whether the definition is a separator (its first seven characters are "3\n_SEP_").
bool Tvx_IsSeparatorDef(const TCHAR* definition);
// Dispatch mode of one definition for the button press: 2 empty or plain macro, 0 the macro begins
// with "^3"/"^C" cancels, -2 it cancels and runs a command that works on a pre-selection.
int Tvx_DispatchMode(const TCHAR* definition);

// The key of the user set in use: profile key + "\Settings\User%02d" with Current; empty when
// Current is missing or 100 or more. With create set and no set in use: set 00, and Current = 0 is
// written (the Settings key is created).
CString Tvx_GetUserSetKey(int create);
// TabLot of the user set in use: 8 when the value is missing, 7 when the set's key does not open,
// values above 16 taken as 16.
int Tvx_GetTabLot();
// Position of the caption among the eight default captions (exact comparison), else 9999.
int Tvx_TabCaptionIndex(const TCHAR* caption);
// The default caption of an index 0..7; null for any other index.
const TCHAR* Tvx_DefaultTabCaption(int index);
// The sixteen colour-table indices of a colour set (the set number clamped to 0..3).
void Tvx_GetTabColorSet(int set, int out[kTvxToolTabs]);

// (CColorTable and Tvx_ColorTable, the module's colour table: tvx_colortable.h.)

// Outer and inner colours of the sixteen tab positions for a colour set.
void Tvx_GetTabColorsOfSet(int set, COLORREF outer[kTvxToolTabs], COLORREF inner[kTvxToolTabs]);

// The registry half of a tool box panel: the tab record it shows, read by LoadButtons and written
// back by WriteBack (the panel calls it when it is destroyed). The panel's window code shows
// m_caption in its tab window and gives the tab window m_outer / m_inner after a load, and keeps
// m_caption equal to the tab window's caption before the write-back.
class CToolCmdRecord {
 public:
  explicit CToolCmdRecord(int tab = 0) : m_nTab(tab) {}

  // Reads the tab record of the user set in use. 1 when the tab key exists and, for an enabled tab,
  // at least one definition was read. `setKey`: the user set's key when the caller has just read
  // it (Tvx_GetUserSetKey(0)), else null.
  int LoadButtons(const CString* setKey = nullptr);
  // Writes the tab record back when the last load read it whole. 1 when written.
  int WriteBack();
  // Computes the dispatch modes of the definitions (positions past them keep their modes).
  void ComputeModes();
  // The caption index of the current caption (kept in m_captionIndex).
  int UpdateCaptionIndex();

  int GetCount() const { return static_cast<int>(m_defs.GetSize()); }
  CString GetDefinition(int i) const { return (i >= 0 && i < GetCount()) ? m_defs[i] : CString(); }
  int GetMode(int i) const { return (i >= 0 && i < kTvxToolButtons) ? m_modes[i] : 0; }
  // Command id of the button at a position: 2101 + 100 * tab + position.
  int CommandId(int position) const { return 2101 + 100 * m_nTab + position; }

  int m_nTab = 0;
  CStringArray m_defs;
  int m_modes[kTvxToolButtons] = {};
  int m_bEnabled = 0;
  COLORREF m_outer = 0, m_inner = 0;
  CString m_caption;  // the tab window's caption, at most 79 characters
  int m_captionIndex = kTvxNoCaptionIndex;
  int m_bWriteBack = 0;
  CString m_keyPath;  // user set key + "\Tab%02d\"
  // The short product name put in place of the product word by the last load (empty: none was).
  CString m_shortName;
};

// mode 0: the first set-up of the default tabs in the user set in use (once, guarded by
// InitAllTab). mode 1: the dispatch modes of every given panel (null entries skipped).
void Tvx_InitToolBoxTabs(int mode, CToolCmdRecord* const panels[kTvxToolTabs] = nullptr);

// The customisation module notifies the GUI window named by the Settings value HWND after its
// commands changed the set: 1120 (wParam the tab, or -1 for the tab list) and 1121 (the drawing-aids
// toolbar). The GUI window stores its handle there while it runs and reloads on them, so that what
// it writes back at exit is what the commands stored.
constexpr UINT kTvxMsgTabsChanged = WM_USER + 96;     // 1120
constexpr UINT kTvxMsgToolbarChanged = WM_USER + 97;  // 1121
void Tvx_StoreGuiWindow(HWND window);
// Deletes HWND when it still names this window (another GUI may have taken its place).
void Tvx_ForgetGuiWindow(HWND window);

// Calling stub of TvxCst's dll_tvx_initRegBtn (the module only when loaded; 0 after the
// cannot-found messages when the module or the export is missing).
int thunk_tvx_initRegBtn(int mode, int slot, int captionIndex, int force);
// Calling stubs of TvxCst's tab and button editors and its user-set chooser (non-zero when they
// changed the registry; 0 after the cannot-found messages).
int thunk_tvx_customBtn(HWND window, int tab);
int thunk_tvx_customProf(HWND window);
// TvxCst's file and stretch modes (the negations of TvxFileMode and TvxStretchMode) applied to the
// stored buttons: 1 when either export changed a definition.
int Tvx_ApplyFileAndStretchModes();
