/*
 * Watches the keyboard and mouse messages of the drawing window and notes in the current
 * document's settings how the user ended an input. Tvx_CmdFilterWinMsg reads the CheckRButton bits
 * to decide what to record in ResultButton, and which clicks or keys to swallow and replace by a
 * cancel. It also enforces the snap lock on left clicks and stores the point of a click it takes
 * over, which dll_tvx_getHookLClickPoint later returns. The filter is registered once and has to
 * be removed before the module unloads.
 */
#include "input_watch.h"

#include <cmath>
#include <cwctype>
#include <string>

#include "doc_reactor.h"
#include "drag_filter.h"
#include "hub_host.h"
#include "tvx_bind.h"
#include "tvx_pick.h"
#include "tvxdll_exports.h"

namespace {

bool g_registered = false;
TvxRightClickMode g_rightClick;

// Bits of CheckRButton. Bit 0x1 both records and takes over the right click, as kWatchRecord is
// 0x7; a value of 0x8 takes over left clicks without the recording of Esc or right clicks.
constexpr int kWatchRight = 0x1;
constexpr int kWatchRecord = 0x1 | 0x2 | 0x4;
constexpr int kWatchLeftTakeOver = 0x8;
constexpr int kWatchEnterCancel = 0x10;
constexpr int kWatchEnterRecord = 0x20;

CTvxCfg* CurMap() {
  return g_pTvxDocReactor ? g_pTvxDocReactor->DocCfg(nullptr) : nullptr;
}
CTvxCfg* CmnMap() {
  return g_pTvxDocReactor ? g_pTvxDocReactor->CommonCfg() : nullptr;
}

// Without a reactor or map the default is returned.
int GetCur(const wchar_t* key, int def) {
  int v = def;
  if (CTvxCfg* map = CurMap()) Tvx_CfgGetInt(*map, key, &v, def);
  return v;
}
void SetCur(const wchar_t* key, int value) {
  if (CTvxCfg* map = CurMap()) Tvx_CfgSetInt(*map, key, value);
}
int GetCmn(const wchar_t* key, int def) {
  int v = def;
  if (CTvxCfg* map = CmnMap()) Tvx_CfgGetInt(*map, key, &v, def);
  return v;
}

// CMDNAMES upper-cased; false when it cannot be read as a string.
bool CmdNames(std::wstring* out) {
  resbuf rb{};
  if (acedGetVar(L"CMDNAMES", &rb) != RTNORM || rb.restype != RTSTR) return false;
  *out = rb.resval.rstring ? rb.resval.rstring : L"";
  acutDelString(rb.resval.rstring);
  for (wchar_t& c : *out) c = static_cast<wchar_t>(std::towupper(c));
  return true;
}

int ReadShort(const wchar_t* name, int fallback) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return fallback;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return static_cast<int>(rb.resval.rlong);
  // A string value is of no use here but still has to be freed.
  if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
  return fallback;
}

void SendCancel() {
  Tvx_SendCommandString(L"\x03");
}

bool OsnapRunning() {
  CString modes;
  // With OSMODE unreadable, 0 is converted instead.
  Tvx_OsmodeToString(modes, ReadShort(L"OSMODE", 0));
  return modes != L"NON";
}

}  // namespace

TvxRightClickMode& Tvx_RightClickMode() {
  return g_rightClick;
}

void Tvx_InstallInputWatch() {
  if (g_registered) return;
  g_registered = acedRegisterFilterWinMsg(Tvx_CmdFilterWinMsg);
}

void Tvx_RemoveInputWatch() {
  if (!g_registered) return;
  acedRemoveFilterWinMsg(Tvx_CmdFilterWinMsg);
  g_registered = false;
  // Forgets the cached version check, so a new installation reads it again.
  g_rightClick = TvxRightClickMode{};
}

int Tvx_IsZoomPanRunning() {
  std::wstring names;
  if (!CmdNames(&names)) return 0;
  // A substring search, so a transparent call such as LINE'ZOOM counts too. Unreadable names count
  // as not running.
  return names.find(L"ZOOM") != std::wstring::npos || names.find(L"PAN") != std::wstring::npos ? 1 : 0;
}

int Tvx_IsRightClickEnter(TvxRightClickMode* mode) {
  bool readNow = false;
  // The value -1 means not read yet; the version check is done only on this first call.
  // SHORTCUTMENU is read again on later calls, since the user can change it at any time.
  if (mode->shortcutMenu == -1) {
    mode->shortcutMenu = ReadShort(L"SHORTCUTMENU", 1);
    readNow = true;
    resbuf rb{};
    std::wstring ver = L"1";
    if (acedGetVar(L"ACADVER", &rb) == RTNORM && rb.restype == RTSTR) {
      ver = rb.resval.rstring ? rb.resval.rstring : L"";
      acutDelString(rb.resval.rstring);
    }
    for (wchar_t& c : ver) c = static_cast<wchar_t>(std::towupper(c));
    if (ver.compare(0, 5, L"15.0H") == 0) mode->enabled = 0;
  }
  if (!mode->enabled) return 0;
  if (!readNow) mode->shortcutMenu = ReadShort(L"SHORTCUTMENU", 1);
  return mode->shortcutMenu == 0 ? 1 : 0;
}

void Tvx_ClickPointToUcs(double out[3], const MSG* msg) {
  POINT pixel;
  // The coordinates are signed 16-bit values, so the cast keeps a negative pixel negative.
  pixel.x = static_cast<short>(LOWORD(msg->lParam));
  pixel.y = static_cast<short>(HIWORD(msg->lParam));
  double world[3] = {0, 0, 0};
  acedCoordFromPixelToWorld(-1, pixel, world);
  resbuf from{}, to{};
  // From the display system (2) to the UCS (1).
  from.restype = RTSHORT;
  from.resval.rint = 2;
  to.restype = RTSHORT;
  to.resval.rint = 1;
  double ucs[3] = {world[0], world[1], world[2]};
  acedTrans(world, &from, &to, 0, ucs);
  resbuf dir{};
  double vd[3] = {0, 0, 1};
  if (acedGetVar(L"VIEWDIR", &dir) == RTNORM && (dir.restype == RT3DPOINT || dir.restype == RTPOINT))
    for (int k = 0; k < 3; ++k) vd[k] = dir.restype == RTPOINT && k == 2 ? 0.0 : dir.resval.rpoint[k];
  // Along the viewing direction onto the plane z = 0 of the UCS.
  if (std::fabs(vd[2]) > 1e-12) {
    // With the point (5, 0, 2) and the direction (1, 0, 1), t is 2 and the result (3, 0, 0). If
    // the view lies in the UCS plane the division is skipped and z is simply dropped.
    double t = ucs[2] / vd[2];
    ucs[0] -= t * vd[0];
    ucs[1] -= t * vd[1];
  }
  ucs[2] = 0.0;
  for (int k = 0; k < 3; ++k) out[k] = ucs[k];
}

void Tvx_StoreLClickPoint(const double point[3]) {
  if (!g_pTvxDocReactor) return;
  CDocData* data = g_pTvxDocReactor->DocData(Tvx_HostCurrentDocument());
  if (!data) return;
  data->lastLeftClick.set(point[0], point[1], point[2]);
}

// Returning true swallows the message; false lets the host handle it.
bool Tvx_CmdFilterWinMsg(MSG* msg) {
  bool middle = GetAsyncKeyState(VK_MBUTTON) != 0;
  if (!acDocManager || !acDocManager->curDocument()) return false;
  HWND view = adsw_acadDocWnd();
  if (!view || !msg || msg->hwnd != view) return false;
  std::wstring names;
  bool namesRead = CmdNames(&names);
  // Zoom and pan need their clicks and keys themselves, so nothing is recorded or swallowed while
  // they run.
  if (namesRead && (names.find(L"ZOOM") != std::wstring::npos || names.find(L"PAN") != std::wstring::npos))
    return false;
  int check = GetCur(L"CheckRButton", 0);
  int snapLock = GetCmn(L"SnapLockMode", 0);
  bool recording = (check & kWatchRecord) != 0;

  switch (msg->message) {
    case WM_KEYDOWN: {
      WPARAM key = msg->wParam;
      if (key == VK_RETURN && middle) return true;
      if (key == VK_RETURN && (check & (kWatchEnterCancel | kWatchEnterRecord))) {
        if (Tvx_IsZoomPanRunning()) return false;
        // ResultButton codes: 1 left click, 2 right click, 3 Esc, 4 Enter.
        SetCur(L"ResultButton", 4);
        if (check & kWatchEnterCancel) {
          SendCancel();
          return true;
        }
        return false;
      }
      if (key == VK_ESCAPE && recording) SetCur(L"ResultButton", 3);
      return false;
    }
    case WM_LBUTTONDOWN: {
      if (middle) return true;
      if (snapLock == 1) {
        // Cleared first, so that it is 1 only for a click that passed the snap check.
        SetCur(L"SNAPLOCKCHK", 0);
        if (!namesRead || names.empty() || GetCur(L"FreezeSnapLock", 0) == 1) return false;
        // Object snap is running but the last input point caught nothing: the click is refused
        // with a message and the command goes on waiting.
        if (OsnapRunning() && g_nLastOsnapMask == 0) {
          CString caption = thunk_getTvxProductName() + L" - OSNAP LOCK -";
          MessageBoxW(adsw_acadMainWnd(), L"キャッチ点が見つかりません.", caption.GetString(),
                      MB_OK | MB_ICONWARNING);
          return true;
        }
        SetCur(L"SNAPLOCKCHK", 1);
      }
      SetCur(L"ResultTmp", 1);
      if (check & kWatchLeftTakeOver) {
        double point[3];
        Tvx_ClickPointToUcs(point, msg);
        // Point and button are stored before the cancel is sent, so they are in place when the
        // cancelled input returns.
        Tvx_StoreLClickPoint(point);
        Tvx_SetLastPoint(point);
        SetCur(L"ResultButton", 1);
        SendCancel();
        return true;
      }
      if (recording) SetCur(L"ResultButton", 1);
      return false;
    }
    case WM_RBUTTONDOWN:
      if (!recording) return false;
      if (Tvx_IsZoomPanRunning() || middle) return false;
      SetCur(L"ResultButton", 2);
      // If a right click means Enter, the cancel goes out on button down; otherwise on button up
      // below. The two conditions exclude each other, so one click does not cancel twice.
      if (Tvx_IsRightClickEnter(&g_rightClick) && (check & kWatchRight)) {
        SendCancel();
        return true;
      }
      return false;
    case WM_RBUTTONUP:
      if (!recording) return false;
      // Dimension commands keep their button-up message.
      if (Tvx_IsZoomPanRunning() || middle || names.find(L"DIM") != std::wstring::npos) return false;
      if ((check & kWatchRight) && !Tvx_IsRightClickEnter(&g_rightClick)) {
        SendCancel();
        return true;
      }
      return false;
    default:
      return false;
  }
}

// A null document means the current one. On 0 the output is not written.
TVX_EXPORT int dll_tvx_getHookLClickPoint(AcApDocument* doc, double* point) {
  if (!g_pTvxDocReactor || !point) return 0;
  CDocData* data = g_pTvxDocReactor->DocData(doc ? doc : Tvx_HostCurrentDocument());
  if (!data) return 0;
  point[0] = data->lastLeftClick.x;
  point[1] = data->lastLeftClick.y;
  point[2] = data->lastLeftClick.z;
  return 1;
}
