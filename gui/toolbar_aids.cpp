// The drawing-aids toolbar (see toolbar_aids.h).
#include "toolbar_aids.h"

#include <cstdlib>

#include "cdrag.h"
#include "cmddlg.h"
#include "gui_app.h"
#include "gui_helpers.h"
#include "tb_handler.h"
#include "toolbox_reg.h"
#include "tvx_bind.h"
#include "tvx_cstexports.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#ifdef TVX_GUI_TABBAR
#include "tabbar_frame.h"
#endif

namespace {

// image -> command id and OSMODE bit (snaps only).
const UINT kIds[26] = {3901, 3902, 3903, 3904, 3905, 3906, 3907, 3908, 3909, 3910, 3911, 3912, 3913,
                       3915, 3916, 3917, 3919, 3920, 3921, 3922, 3924, 3925, 3926, 3927, 3928, 3929};
// Indexed by id - 3902, so 3905 finds 8. Every bit lies below kOff, so toggling a snap cannot
// touch the off bit.
const int kSnapBits[12] = {1, 32, 2, 8, 512, 4096, 4, 16, 256, 128, 8192, 64};  // 3902..3913
// The OSMODE bit that suspends the running snaps while the chosen ones stay stored in the lower
// bits.
constexpr int kOff = 0x4000;

// The Options dialog's tab switcher: polls every 200 ms for the dialog, at most 50 times.
constexpr UINT_PTR kOptionsTimer = 6515;
int g_optionsPolls = 0;

// A frozen mode is one the bar must not show or change; an absent setting falls back to 0, not
// frozen.
bool Frozen(const TCHAR* key) {
  return Tvx_GetCfgCurInt(key, 0) != 0;
}

// In the texts sent, a line feed acts as Enter, and a leading apostrophe lets the command run
// inside another one.
void Type(const CString& text) {
  Tvx_SendCommandString(text);
}

CString Formatted(const TCHAR* format, int value) {
  CString s;
  s.Format(format, value);
  return s;
}

// A variable as an int: reals truncated, texts by their decimal value; 0 when it cannot be read.
int ReadVar(const TCHAR* name, CString* text = nullptr) {
  resbuf rb{};
  if (Tvx_GetVar(name, &rb) != RTNORM) return 0;
  switch (rb.restype) {
    case RTREAL:
      return static_cast<int>(rb.resval.rreal);
    case RTSHORT:
      return rb.resval.rint;
    case RTLONG:
      return static_cast<int>(rb.resval.rlong);
    case RTSTR: {
      int v = rb.resval.rstring ? _wtoi(rb.resval.rstring) : 0;
      if (text && rb.resval.rstring) *text = rb.resval.rstring;
      // The host allocated this string for the caller, so it is freed here, after the number and
      // the text have been taken from it.
      acutDelString(rb.resval.rstring);
      return v;
    }
    default:
      return 0;
  }
}

// OSMODE set under a write lock of the current document.
void ApplyOsmode(int value) {
  AcApDocument* doc = acDocManager->curDocument();
  // The flag pairs the unlock with a lock that was really obtained; without a document or a lock
  // the value is still set.
  bool locked = doc && acDocManager->lockDocument(doc, AcAp::kWrite) == Acad::eOk;
  Tvx_SetOsmode(value & 0xFFFF);
  if (locked) acDocManager->unlockDocument(doc);
}

int thunk_tvx_customTB(HWND window, int bar, int flag) {
  auto fn = Tvx_Bind<PFN_dll_tvx_customTB>(L"TvxCst.arx", "dll_tvx_customTB", nullptr);
  // A function that cannot be bound yields 0, which LoadLayout treats like a cancelled edit.
  return fn ? fn(window, bar, flag) : 0;
}

CString Tb1Key(int create) {
  CString set = Tvx_GetUserSetKey(create);
  // An empty key stays empty, so callers can test for it instead of opening a bare TB1 path.
  return set.IsEmpty() ? set : set + L"\\TB1";
}

// The stored layout; empty when there is none (or it is refused).
std::vector<int> ReadStoredLayout() {
  CTvxRegKey key;
  CString path = Tb1Key(0);
  if (path.IsEmpty() || !key.Open(path, 0)) return {};
  int use = static_cast<int>(key.GetDword(L"BtnUse", static_cast<DWORD>(-1)));
  // A missing count reads as -1 and is refused here too.
  if (use <= 1 || use > 100) return {};
  std::vector<int> layout;
  for (int i = 0; i < use; ++i) {
    CString name;
    name.Format(L"Btn%02d", i);
    // A missing entry reads as -2, which Tvx_AidsLayoutValid refuses, so one gap discards the
    // whole stored layout.
    layout.push_back(static_cast<int>(key.GetDword(name, static_cast<DWORD>(-2))));
  }
  return Tvx_AidsLayoutValid(layout) ? layout : std::vector<int>{};
}

// Separators go out as 0xFFFFFFFF and turn back into -1 when read. Entries left over from a longer
// layout do no harm, because reading stops at BtnUse.
void WriteLayout(const std::vector<int>& layout) {
  CTvxRegKey key;
  CString path = Tb1Key(1);
  if (path.IsEmpty() || !key.Open(path, 1)) return;
  key.SetDword(L"BtnUse", static_cast<DWORD>(layout.size()));
  for (size_t i = 0; i < layout.size(); ++i) {
    CString name;
    name.Format(L"Btn%02d", static_cast<int>(i));
    key.SetDword(name, static_cast<DWORD>(layout[i]));
  }
}

// These images (ids 3915 to 3920, 3928 and 3929) start an action and have no lasting state, so
// they become plain buttons instead of check buttons.
bool IsPushImage(int image) {
  return (image >= 13 && image <= 17) || image == 24 || image == 25;
}

// The Options tab switcher's poll (AutoCAD's dialog of that title, its "Tab1" tab control).
void CALLBACK PollOptionsDialog(HWND hwnd, UINT, UINT_PTR id, DWORD) {
  // At 200 ms a tick the search lasts about 10 seconds; holding Esc ends it early.
  if (++g_optionsPolls > 50 || (::GetAsyncKeyState(VK_ESCAPE) & 0x8000)) {
    ::KillTimer(hwnd, id);
    return;
  }
  HWND fg = ::GetForegroundWindow();
  HWND dlg = ::FindWindowW(nullptr, L"オプション");
  // The dialog counts only when it, or a window directly below it, is in the foreground; otherwise
  // the timer tries again.
  if (!dlg || (dlg != fg && ::GetParent(fg) != dlg)) return;
  HWND tab = ::FindWindowExW(dlg, nullptr, nullptr, L"Tab1");
  if (!tab) return;
  ::KillTimer(hwnd, id);
  RECT rc{};
  ::GetClientRect(tab, &rc);
  // Probes along the tab row at y = 8, with x at 0, 32, 64 and so on, until the hit test reports
  // index 6, the seventh tab. That point is then clicked. The timer is already stopped, so this
  // happens at most once per start.
  for (int x = 0; x < rc.right; x += 32) {
    TCHITTESTINFO hit{};
    hit.pt = POINT{x, 8};
    if (::SendMessageW(tab, TCM_HITTEST, 0, reinterpret_cast<LPARAM>(&hit)) != 6) continue;
    ::SendMessageW(tab, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 8));
    ::SendMessageW(tab, WM_LBUTTONUP, 0, MAKELPARAM(x, 8));
    ::PostMessageW(dlg, WM_KEYDOWN, VK_TAB, 0);
    ::PostMessageW(dlg, WM_KEYUP, VK_TAB, 0);
    return;
  }
}

void StartOptionsSwitcher() {
  CTBHandler* handler = Tvx_App().m_pHandler;
  // The timer belongs to the handler window, so without that window there is no switching.
  // Starting again reuses the same timer id and begins a fresh count.
  if (!handler || !handler->GetSafeHwnd()) return;
  g_optionsPolls = 0;
  ::SetTimer(handler->m_hWnd, kOptionsTimer, 200, &PollOptionsDialog);
}

}  // namespace

const std::vector<int>& Tvx_DefaultAidsLayout() {
  // All 26 images in order with three separators, 29 entries in all.
  static const std::vector<int> layout = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, -1, 13,
                                          14, 15, -1, 16, 17, 18, 19, -1, 20, 21, 22, 23, 24, 25};
  return layout;
}

bool Tvx_AidsLayoutValid(const std::vector<int>& layout) {
  if (layout.size() > 100) return false;
  int buttons = 0, separators = 0;
  for (int v : layout) {
    // The upper limit 25 is the last index of kIds, so an accepted image always has a command id.
    // Repeated images are allowed.
    if (v < -1 || v > 25) return false;
    (v < 0 ? separators : buttons)++;
  }
  return buttons >= 2 && separators <= buttons + 5;
}

UINT Tvx_AidsCommandId(int image) {
  return image >= 0 && image < 26 ? kIds[image] : 0;
}

int Tvx_AidsSnapBit(UINT id) {
  return id >= 3902 && id <= 3913 ? kSnapBits[id - 3902] : 0;
}

int Tvx_AidsToggleSnap(int osmode, int bit) {
  // With the off bit set the old choice is dropped: 0x4021 with bit 1 gives 1, not 0x20. Without
  // it the bit simply flips: 35 with bit 32 gives 3.
  int v = (osmode & kOff) ? 0 : osmode;
  v ^= bit;
  if (v & bit) v &= 0x3FFF;
  return v;
}

int& Tvx_AidsOsmodeCopy() {
  // Starts at 1, the same default ReadModes uses for DynSelMode.
  static int value = 0;
  return value;
}

int& Tvx_AidsDynSelCopy() {
  static int value = 1;
  return value;
}

// Picks a layout, then rebuilds the window's buttons from it. Mode 2 runs the editor first and
// then reads what is stored; mode 3 writes the default over the stored layout. A refused or absent
// layout falls back to the default without being written.
int CAToolBar1::LoadLayout(int mode) {
  if (mode == 2 && !thunk_tvx_customTB(m_hWnd, 1, 0)) return -1;
  std::vector<int> layout;
  int result = 0;
  if (mode == 3) {
    layout = Tvx_DefaultAidsLayout();
    WriteLayout(layout);
  } else {
    layout = ReadStoredLayout();
    result = layout.empty() ? 0 : 1;
    if (layout.empty()) layout = Tvx_DefaultAidsLayout();
  }
  // Without a window the stored layout may already have been reset, but there are no buttons to
  // build.
  if (!GetSafeHwnd()) return result;
  m_saved.clear();
  // Deleting the first button moves the others down, so index 0 is repeated until the call fails.
  while (DeleteButton(0)) {
  }
  const bool flat = (GetStyle() & TBSTYLE_FLAT) != 0;
  std::vector<TBBUTTON> buttons;
  for (int image : layout) {
    TBBUTTON b{};
    if (image < 0) {
      // For a separator iBitmap is its width in pixels, not an image number.
      b.iBitmap = flat ? 6 : 8;
      b.fsStyle = TBSTYLE_SEP;
    } else {
      b.iBitmap = image;
      b.idCommand = static_cast<int>(Tvx_AidsCommandId(image));
      b.fsState = TBSTATE_ENABLED;
      b.fsStyle = IsPushImage(image) ? TBSTYLE_BUTTON : TBSTYLE_CHECK;
    }
    buttons.push_back(b);
  }
  AddButtons(static_cast<int>(buttons.size()), buttons.data());
  AutoSize();
  m_bResizePending = 1;
  // SaveButtons calls with mode 0 and does the remaining steps itself.
  if (mode == 0) return result;
#ifdef TVX_GUI_TABBAR
  // The host toolbar follows the new layout.
  CAToolBar::SaveButtons();
  ReadModes();
  FitHostToolbar();
  return result;
#else
  HWND host = m_hHost && ::IsWindow(m_hHost) ? m_hHost : FindHostWindow();
  if (!host) return 0;
  CreateButtons();
  // The base version is named on purpose: the override would call LoadLayout again and rebuild the
  // buttons a second time.
  CAToolBar::SaveButtons();
  ReadModes();
  RECT rc{};
  ::GetClientRect(host, &rc);
  SetWindowPos(nullptr, 0, -2, rc.right, rc.bottom, SWP_NOZORDER | SWP_NOACTIVATE);
  if (CTvxDispatch bar = GetHostToolbar()) {
    // Saving through the host's objects is best effort; a COM error is swallowed and the new
    // buttons stay.
    try {
      CTvxDispatch group = bar.Object(L"Parent").Object(L"Parent");
      group.Call(L"Save", CTvxVariant(0));
      group.Call(L"Save", CTvxVariant(1));
    } catch (const _com_error&) {
    }
  }
  return result;
#endif
}

// Refreshes the members from the host's variables and the common settings, then redraws every
// group. The buttons must already exist for their states to show.
void CAToolBar1::ReadModes() {
  int snap = ReadVar(L"SNAPMODE"), grid = ReadVar(L"GRIDMODE");
  m_nOrtho = ReadVar(L"ORTHOMODE") ? 1 : 0;
  m_nOsmode = ReadVar(L"OSMODE");
  m_nHighlight = ReadVar(L"HIGHLIGHT") ? 1 : 0;
  CString dragText;
  int drag = ReadVar(L"DRAGMODE", &dragText);
  if (!dragText.IsEmpty()) acutPrintf(L"\n%s = [%s]", L"DRAGMODE", dragText.GetString());
  m_nSnapLock = Tvx_GetCfgCmnInt(L"SnapLockMode", 0);
  m_nDynSel = Tvx_GetCfgCmnInt(L"DynSelMode", 1);
  int sum = (snap ? 1 : 0) + (grid ? 1 : 0);
  // The sum counts the modes that are on: 0 gives state 0, 2 gives state 1, and a single one gives
  // the mixed state 2.
  m_nSnapGrid = sum == 0 ? 0 : sum == 2 ? 1 : 2;
  // The mixed look is set only until button 3922 is first pressed; from then on the button shows
  // plain on or off.
  if (m_nSnapGrid == 2 && !m_bSnapGridUsed && GetSafeHwnd() &&
      !SendMessage(TB_ISBUTTONINDETERMINATE, 3922, 0))
    Indeterminate(3922, TRUE);
  // While frozen, the member keeps its old value and UpdateButtons leaves button 3926 alone.
  if (!Frozen(L"FreezeDragMode")) m_nDrag = drag ? 1 : 0;
  UpdateButtons(0);
}

void CAToolBar1::UpdateButtons(UINT id) {
  const bool all = id == 0;
  if (GetSafeHwnd()) {
    if ((all || (id >= 3901 && id <= 3913)) && !Frozen(L"FreezeOsMode")) {
      // With the off bit set, 3901 is checked and all snaps are shown unchecked, although their
      // bits stay in the member. For 0x4003, buttons 3902 and 3904 show again once the off bit is
      // cleared.
      bool off = m_nOsmode == 0 || (m_nOsmode & kOff);
      CheckButton(3901, off);
      for (UINT b = 3902; b <= 3913; ++b) CheckButton(static_cast<int>(b), !off && (m_nOsmode & Tvx_AidsSnapBit(b)));
    }
    if (all || id == 3921) CheckButton(3921, m_nOrtho);
    if ((all || id == 3922) && m_bSnapGridUsed) CheckButton(3922, m_nSnapGrid == 1);
    if (all || id == 3924) CheckButton(3924, m_nSnapLock);
    if (all || id == 3925) CheckButton(3925, m_nHighlight);
    if ((all || id == 3926) && !Frozen(L"FreezeDragMode")) CheckButton(3926, m_nDrag);
    if (all || id == 3927) CheckButton(3927, m_nDynSel);
  }
  // Updated even without a window, so the copies follow the members while the bar is hidden.
  Tvx_AidsOsmodeCopy() = m_nOsmode;
  Tvx_AidsDynSelCopy() = m_nDynSel;
}

// The two host variables are set inside one document lock; the common settings need none. A drag
// member of 1 is written as DRAGMODE 2, the automatic setting.
void CAToolBar1::ApplyDragModes() {
  Tvx_SetCfgCmnInt(L"SnapLockMode", m_nSnapLock);
  AcApDocument* doc = acDocManager->curDocument();
  bool locked = doc && acDocManager->lockDocument(doc, AcAp::kWrite) == Acad::eOk;
  Tvx_SetDragMode(m_nDrag ? 2 : 0);
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(m_nHighlight);
  acedSetVar(L"HIGHLIGHT", &rb);
  if (locked) acDocManager->unlockDocument(doc);
  Tvx_SetCfgCmnInt(L"DynSelMode", m_nDynSel);
}

void CAToolBar1::RestoreOsmode() {
  ApplyOsmode(m_nOsmode);
}

void CAToolBar1::OnButton(UINT id) {
  const bool frozen = Frozen(L"FreezeOsMode");
  // A nonzero bit means the id is one of the snaps 3902 to 3913; all other ids go to the switch.
  if (int bit = Tvx_AidsSnapBit(id)) {
    m_nOsmode = Tvx_AidsToggleSnap(m_nOsmode, bit);
    // Stored even when frozen, in contrast to 3901 below; freezing stops only the write to OSMODE.
    Tvx_SetCfgCurInt(L"TvxOsmodeType", m_nOsmode);
    if (!frozen) ApplyOsmode(m_nOsmode);
  } else {
    switch (id) {
      case 3901:
        // With no snaps chosen there is nothing to suspend. Otherwise the off bit flips and the
        // choice survives: 0x23 becomes 0x4023 and then 0x23 again.
        if (m_nOsmode != 0) {
          m_nOsmode ^= kOff;
          if (!frozen) {
            Tvx_SetCfgCurInt(L"TvxOsmodeType", m_nOsmode);
            ApplyOsmode(m_nOsmode);
          }
        }
        break;
      case 3915:
        Tvx_SetCfgCurInt(L"IsTT", 1);
        Type(L"'TvxVSnapCmd\n_TT\n");
        break;
      case 3916:
#ifdef TVX_GUI_TABBAR
        Tvx_ApparentIntersectionButton();
        break;
#endif
        // This flips the bit in the member and the stored setting only; OSMODE itself is not
        // written here.
        m_nOsmode ^= 0x800;
        Tvx_SetCfgCurInt(L"TvxOsmodeType", m_nOsmode);
        Tvx_SetCfgCurInt(L"IsAppint", 1);
        Type(L"'Tvx_VSnapCmd\n_APPINT\n");
        break;
      case 3917:
        Tvx_SetCfgCurInt(L"IsFrom", 1);
        Type(L"'Tvx_KitenCmd\n_FROM\n");
        break;
      case 3919:
        Tvx_SetCfgCurInt(L"IsXYFilter", 1);
        // A point filter: Y comes from the last point (@), and the host then asks for the
        // remaining coordinates. 3920 does the same with X.
        Type(L".Y @\n");
        break;
      case 3920:
        Tvx_SetCfgCurInt(L"IsXYFilter", 2);
        Type(L".X @\n");
        break;
      case 3921:
        // Flipped first, so the typed number is the new state.
        m_nOrtho = !m_nOrtho;
        Type(Formatted(L"'orthomode\n%d\n", m_nOrtho));
        break;
      case 3922: {
        m_bSnapGridUsed = 1;
        // Both on turns both off; both off or mixed turns both on. The mixed state therefore never
        // results from a press.
        int state = m_nSnapGrid == 1 ? 0 : 1;
        m_nSnapGrid = state;
        if (GetSafeHwnd()) Indeterminate(3922, FALSE);
        CString text;
        text.Format(L"'gridmode\n%d\n'snapmode\n%d\n", state, state);
        Type(text);
        break;
      }
      case 3924:
        m_nSnapLock = !m_nSnapLock;
        Tvx_SetCfgCmnInt(L"SnapLockMode", m_nSnapLock);
        Type(Formatted(L"'SnapLockMode\n%d\n", m_nSnapLock));
        break;
      case 3925:
        m_nHighlight = !m_nHighlight;
        Type(Formatted(L"'highlight\n%d\n", m_nHighlight));
        break;
      case 3926: {
        m_nDrag = !m_nDrag;
        CDrag* work = nullptr;
        auto curWork = Tvx_Bind<PFN_dll_CurWork_DragCtrl>(TVX_MODULE_DLL, "dll_CurWork_DragCtrl", nullptr);
        // A drag in progress gets the new mode directly in its object. Otherwise the DragMode
        // command is typed with its short answers, a for automatic and of for off.
        if (curWork && curWork(acDocManager->curDocument(), &work) && work)
          work->m_bDragMode2 = m_nDrag;
        else
          Type(CString(L"'DragMode\n") + (m_nDrag ? L"a" : L"of") + L"\n");
        break;
      }
      case 3927:
        m_nDynSel = !m_nDynSel;
        Type(Formatted(L"'DynSelMode\n%d\n", m_nDynSel));
        break;
      case 3928:
        Type(L"'DDSELECT\n");
        break;
      case 3929:
        // Started before the command is sent, so the polling is already running when the dialog
        // opens.
        StartOptionsSwitcher();
        Type(L"'_.DDSELECT\n");
        break;
      default:
        break;
    }
  }
  m_bPressed = 1;
  // The host's idle pass refreshes the bars' command-UI states.
  if (CWinApp* app = acedGetAcadWinApp()) app->OnIdle(0);
  // Runs after the idle pass, so this bar's own states are set last. A snap id or 3901 redraws the
  // whole snap group, because those buttons depend on one value.
  UpdateButtons(id);
}

int CAToolBar1::SaveButtons() {
  // The buttons are built first, because the size and the check states set below apply to existing
  // buttons.
  LoadLayout(0);
  CAToolBar::SaveButtons();
  if (GetSafeHwnd()) {
    bool large = Tvx_IsLargeToolbarButtons();
    SetButtonSize(large ? CSize(g_tvxDpi.Scale(39), g_tvxDpi.Scale(38)) : CSize(g_tvxDpi.Scale(23), g_tvxDpi.Scale(22)));
  }
  ReadModes();
  return 1;
}

void CAToolBar1::UpdateForDocument(int, AcApDocument*) {
  // Only these two members are read again; the others keep their values, and the redraw shows them
  // all.
  m_nSnapLock = Tvx_GetCfgCmnInt(L"SnapLockMode", 0);
  m_nOrtho = ReadVar(L"ORTHOMODE") ? 1 : 0;
  UpdateButtons(0);
}

// The setting is stored first; 1 only when the bar has a window to show it.
TVX_EXPORT int dll_SetDynselMode_Tool(int mode) {
  // Set here as well as in UpdateButtons, which is not reached when the bar has no window.
  Tvx_AidsDynSelCopy() = mode;
  Tvx_SetCfgCmnInt(L"DynSelMode", mode);
  CAToolBar1* bar = Tvx_App().m_pBar1;
  if (!bar || !bar->GetSafeHwnd()) return 0;
  bar->m_nDynSel = mode;
  bar->UpdateButtons(3927);
  return 1;
}

TVX_EXPORT int dll_SetSnapLockMode_Tool(int mode) {
  // Stored before the window test, so a bar created later picks the value up in ReadModes.
  Tvx_SetCfgCmnInt(L"SnapLockMode", mode);
  CAToolBar1* bar = Tvx_App().m_pBar1;
  if (!bar || !bar->GetSafeHwnd()) return 0;
  bar->m_nSnapLock = mode;
  bar->UpdateButtons(3924);
  return 1;
}

void Tvx_StopOptionsSwitcher() {
  // The timer must be stopped on the window that started it. Stopping one that is not running has
  // no effect.
  if (CTBHandler* handler = Tvx_App().m_pHandler; handler && handler->GetSafeHwnd())
    ::KillTimer(handler->m_hWnd, kOptionsTimer);
}
