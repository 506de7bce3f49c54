// Dialogs: creation from templates given as data, modal loops fed by the event stream, the dialog
// manager's keys, DDX/DDV.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cwchar>
#include <thread>

#include "ed/cmdproc.h"
#include "ed/events.h"
#include "ed/msgbox.h"
#include "mfc/afxwin.h"
#include "mfc/threads.h"
#include "mfc/commctrl.h"
#include "mfc/resources.h"
#include "mfc/ui_events.h"
#include "mfc/wndimpl.h"

using namespace tvx::ui;

const CRuntimeClass CDialog::classCDialog = {"CDialog", sizeof(CDialog), 0xFFFF, nullptr, &CWnd::classCWnd};

namespace {

std::vector<HWND>& ModalStack() {
  static std::vector<HWND> s;
  return s;
}

// The thread that loads the framework is the command thread: it owns the pump and the event stream.
const std::thread::id g_commandThread = std::this_thread::get_id();

// Modal dialogs whose loop runs on a worker thread (guarded by the UI lock, like the modal stack).
std::vector<HWND>& WorkerModals() {
  static std::vector<HWND> s;
  return s;
}

bool IsWorkerModal(HWND h) {
  auto& w = WorkerModals();
  return std::find(w.begin(), w.end(), h) != w.end();
}

constexpr int kDefIdSlot = -1000;  // extra slot of a dialog: its default push button id

// The dialog manager's answers that call out, each out of line: the messages it passes on to the
// default procedure then cost it no more than its switch.
[[gnu::noinline]] LRESULT DialogDefId(WndRec* r, HWND hwnd) {
  auto it = r->extra.find(kDefIdSlot);
  UINT id = it != r->extra.end() ? static_cast<UINT>(it->second) : (GetDlgItem(hwnd, IDOK) ? IDOK : 0);
  return id ? MAKELRESULT(id, DC_HASDEFID) : 0;
}

[[gnu::noinline]] LRESULT DialogSetDefId(WndRec* r, WPARAM wParam) {
  r->extra[kDefIdSlot] = static_cast<LONG_PTR>(wParam);
  return TRUE;
}

[[gnu::noinline]] LRESULT DialogClose(HWND hwnd) {
  // The dialog manager turns closing into Cancel.
  PostMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
  return 0;
}

[[gnu::noinline]] LRESULT DialogEraseBackground(HWND hwnd, WPARAM wParam) {
  HBRUSH b =
      reinterpret_cast<HBRUSH>(SendMessageW(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
  RECT rc;
  GetClientRect(hwnd, &rc);
  FillRect(reinterpret_cast<HDC>(wParam), &rc, b ? b : GetSysColorBrush(COLOR_BTNFACE));
  return TRUE;
}

LRESULT CALLBACK DialogClassProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
  WndRec* r = Get(hwnd);
  if (!r) return 0;
  switch (msg) {
    case WM_INITDIALOG:
      return TRUE;
    case DM_GETDEFID:
      return DialogDefId(r, hwnd);
    case DM_SETDEFID:
      return DialogSetDefId(r, wParam);
    case WM_CLOSE:
      return DialogClose(hwnd);
    case WM_ERASEBKGND:
      return DialogEraseBackground(hwnd, wParam);
    case WM_COMMAND:
      return 0;
  }
  return tvx::ui::DefWindowProcOf(r, hwnd, msg, wParam, lParam);
}

bool Ended(HWND h) {
  WndRec* r = Get(h);
  return !r || r->modalEnded;
}

struct BaseUnits {
  int x, y;
};

BaseUnits UnitsFor(const LOGFONTW& lf) {
  // The dialog manager's average width of the alphabet and the font height.
  static const std::wstring alphabet = L"abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
  int w = 0;
  for (wchar_t c : alphabet) w += tvx_font_char_width(lf, c);
  int h = lf.lfHeight < 0 ? -lf.lfHeight : (lf.lfHeight ? lf.lfHeight : 12);
  return {(w / 26 + 1) / 2, h};
}

}  // namespace

HWND tvx_current_modal_dialog() {
  UiLock uiLock;
  auto& s = ModalStack();
  while (!s.empty() && !IsWindow(s.back())) s.pop_back();
  return s.empty() ? nullptr : s.back();
}
int tvx_modal_depth() {
  UiLock uiLock;
  return static_cast<int>(ModalStack().size());
}

void tvx::ui::DeliverWorkerModalEvent() {
  static bool delivering = false;
  if (delivering || std::this_thread::get_id() != g_commandThread) return;
  UiLock uiLock;
  HWND dlg = tvx_current_modal_dialog();
  if (!dlg || !IsWorkerModal(dlg) || Ended(dlg)) return;
  delivering = true;
  std::wstring verb;
  std::vector<std::wstring> args;
  if (!tvx_ui_next_event(verb, args)) {
    tvx_ui_note(L"[UI] dialog \"" + tvx_window_text(dlg) + L"\" not answered: Cancel");
    SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dlg, IDCANCEL)));
    if (!Ended(dlg)) EndDialog(dlg, IDCANCEL);
  } else if (!tvx_ui_dispatch(verb, args)) {
    std::wstring line = L"[UI] event not applicable to \"" + tvx_window_text(dlg) + L"\": " + verb;
    for (auto& a : args) line += L" " + a;
    tvx_ui_note(line);
    tvx_ui_refused(line.substr(5));
  }
  delivering = false;
}

namespace tvx::ui {
void RegisterDialogClass() {
  RegisterBuiltinClass(L"#32770", DialogClassProc);
}
}  // namespace tvx::ui

BOOL EndDialog(HWND dlg, INT_PTR result) {
  UiLock uiLock;
  WndRec* r = Get(dlg);
  if (!r) return FALSE;
  r->modalEnded = true;
  r->modalResult = result;
  // A modeless dialog is only hidden.
  auto& s = ModalStack();
  if (std::find(s.begin(), s.end(), dlg) == s.end()) ShowWindow(dlg, SW_HIDE);
  return TRUE;
}

CDialog::CDialog() = default;
CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}
CDialog::CDialog(LPCWSTR templateName, CWnd* parent)
    : m_lpszTemplateName(templateName), m_pParentWnd(parent) {
  if (templateName && IS_INTRESOURCE(templateName))
    m_nIDTemplate = static_cast<UINT>(reinterpret_cast<UINT_PTR>(templateName));
}
CDialog::~CDialog() = default;

SIZE tvx_template_base_units(const TvxDlgTemplate& tpl) {
  int ptSize = (tpl.style & DS_SETFONT) ? std::abs(tpl.pointSize) : 8;
  std::wstring face = (tpl.style & DS_SETFONT) ? tpl.font : L"Tahoma";
  LOGFONTW lf{};
  lf.lfHeight = -static_cast<int>(ptSize * tvx_screen_dpi() / 72.0 + 0.5);
  lf.lfWeight = tpl.weight;
  lf.lfItalic = tpl.italic;
  std::wcsncpy(lf.lfFaceName, face.c_str(), LF_FACESIZE - 1);
  BaseUnits bu = UnitsFor(lf);
  return SIZE{bu.x, bu.y};
}

bool CDialog::CreateFromTemplate(CWnd* parent, bool modal) {
  UiLock uiLock;  // a worker's dialog appears whole to the pump
  if (!m_tpl) {
    const TvxDlgTemplate* t = tvx_find_dialog(nullptr, m_nIDTemplate);
    if (!t) return false;
    m_tpl = std::make_shared<TvxDlgTemplate>(*t);
  }
  const TvxDlgTemplate& tpl = *m_tpl;
  HWND owner = parent ? parent->m_hWnd : nullptr;
  if (!owner && m_pParentWnd) owner = m_pParentWnd->m_hWnd;
  if (!owner && modal) {
    if (CWnd* main = AfxGetMainWnd()) owner = main->m_hWnd;
  }
  // The template font at the screen DPI and the dialog units it gives.
  int ptSize = (tpl.style & DS_SETFONT) ? std::abs(tpl.pointSize) : 8;
  std::wstring face = (tpl.style & DS_SETFONT) ? tpl.font : L"Tahoma";
  int height = -static_cast<int>(ptSize * tvx_screen_dpi() / 72.0 + 0.5);
  HFONT font =
      CreateFontW(height, 0, 0, 0, tpl.weight, tpl.italic, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, face.c_str());
  LOGFONTW lf{};
  GetObjectW(font, sizeof(lf), &lf);
  BaseUnits bu = UnitsFor(lf);
  auto px = [&](int v, int base, int div) { return MulDiv(v, base, div); };
  bool child = (tpl.style & WS_CHILD) != 0;
  DWORD style = tpl.style & ~WS_VISIBLE;
  RECT rc{0, 0, px(tpl.cx, bu.x, 4), px(tpl.cy, bu.y, 8)};
  AdjustWindowRectEx(&rc, style, !tpl.menu.empty(), tpl.exStyle);
  int w = rc.right - rc.left, h = rc.bottom - rc.top;
  int x = px(tpl.x, bu.x, 4), y = px(tpl.y, bu.y, 8);
  if (!child) {
    RECT pr{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (owner) ::GetWindowRect(owner, &pr);
    if (tpl.style & DS_CENTER) {
      x = pr.left + ((pr.right - pr.left) - w) / 2;
      y = pr.top + ((pr.bottom - pr.top) - h) / 2;
    } else if (owner && !(tpl.style & DS_ABSALIGN)) {
      POINT o{0, 0};
      ::ClientToScreen(owner, &o);
      x += o.x;
      y += o.y;
    }
  }
  g_wndInit = this;
  HWND h0 = CreateWindowExW(tpl.exStyle | WS_EX_CONTROLPARENT, L"#32770", tpl.caption.c_str(), style, x, y, w,
                            h, owner, nullptr, AfxGetResourceHandle(), nullptr);
  g_wndInit = nullptr;
  if (!h0) {
    DeleteObject(font);
    return false;
  }
  m_modal = modal;
  WndRec* r = Get(h0);
  r->font = font;
  r->extra[-1001] = reinterpret_cast<LONG_PTR>(font);  // owned by the dialog
  if (!tpl.menu.empty()) {
    long id = std::wcstol(tpl.menu.c_str(), nullptr, 10);
    r->menu = LoadMenuW(AfxGetResourceHandle(), MAKEINTRESOURCE(id));
  }
  for (const TvxDlgItem& it : tpl.items) {
    DWORD cs = it.style | WS_CHILD | (it.hidden ? 0 : WS_VISIBLE);
    std::wstring cls = it.cls;
    int cx = px(it.cx, bu.x, 4), cy = px(it.cy, bu.y, 8);
    HWND c = CreateWindowExW(
        it.exStyle, cls.c_str(), it.text.c_str(), cs, px(it.x, bu.x, 4), px(it.y, bu.y, 8), cx, cy, h0,
        reinterpret_cast<HMENU>(static_cast<UINT_PTR>(it.id)), AfxGetResourceHandle(), nullptr);
    if (c) ::SendMessageW(c, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
    if (c && !it.lines.empty()) {
      UINT add = tvx_compare_no_case(cls.c_str(), L"ListBox") == 0 ? LB_ADDSTRING : CB_ADDSTRING;
      for (const std::wstring& line : it.lines) ::SendMessageW(c, add, 0, reinterpret_cast<LPARAM>(line.c_str()));
    }
    if (c && tvx_compare_no_case(cls.c_str(), L"Button") == 0 && (it.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
      r->extra[kDefIdSlot] = it.id;
  }
  HWND first = ::GetNextDlgTabItem(h0, nullptr, FALSE);
  if (::SendMessageW(h0, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), 0) && ::IsWindow(h0)) {
    if (first && ::IsWindow(first)) ::SetFocus(first);
  }
  if (!::IsWindow(h0)) return false;
  return true;
}

INT_PTR tvx_run_modal_loop(HWND hwnd, HWND owner) {
  if (!IsWindow(hwnd)) return -1;
  auto& stack = ModalStack();
  stack.push_back(hwnd);
  HWND top = owner ? GetAncestor(owner, GA_ROOT) : nullptr;
  bool ownerWasEnabled = top && IsWindowEnabled(top);
  if (top) EnableWindow(top, FALSE);
  if (!Ended(hwnd)) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    SetActiveWindow(hwnd);
  }
  bool noInput = false;
  while (!Ended(hwnd)) {
    tvx_pump_messages();
    if (Ended(hwnd)) break;
    std::wstring verb;
    std::vector<std::wstring> args;
    if (!tvx_ui_next_event(verb, args)) {
      tvx_ui_note(L"[UI] dialog \"" + tvx_window_text(hwnd) + L"\" not answered: Cancel");
      SendMessageW(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                   reinterpret_cast<LPARAM>(GetDlgItem(hwnd, IDCANCEL)));
      tvx_pump_messages();
      if (!Ended(hwnd)) EndDialog(hwnd, IDCANCEL);  // a dialog that refuses Cancel still ends
      noInput = tvx_events_at_end();
      break;
    }
    LRESULT own = SendMessageW(hwnd, TVXM_UIEVENT, reinterpret_cast<WPARAM>(&verb), reinterpret_cast<LPARAM>(&args));
    if (own == 1) continue;
    if (own == 2 || !tvx_ui_dispatch(verb, args)) {
      std::wstring line = L"[UI] event not applicable to \"" + tvx_window_text(hwnd) + L"\": " + verb;
      for (auto& a : args) line += L" " + a;
      tvx_ui_note(line);
      tvx_ui_refused(line.substr(5));
    }
  }
  WndRec* r = Get(hwnd);
  INT_PTR result = r ? r->modalResult : IDCANCEL;
  stack.erase(std::remove(stack.begin(), stack.end(), hwnd), stack.end());
  if (top && ownerWasEnabled) EnableWindow(top, TRUE);
  if (IsWindow(hwnd)) ShowWindow(hwnd, SW_HIDE);
  if (top && IsWindow(top)) SetActiveWindow(top);
  if (noInput && tvx_command_modal_unanswered()) {
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    throw TvxCommandCancelled{};
  }
  return result;
}

struct TvxDialogAccess {
  static INT_PTR DoModalOnWorker(CDialog* d);
};

INT_PTR CDialog::DoModal() {
  if (std::this_thread::get_id() != g_commandThread) return TvxDialogAccess::DoModalOnWorker(this);
  HWND owner = m_pParentWnd ? m_pParentWnd->m_hWnd : nullptr;
  if (!owner)
    if (CWnd* main = AfxGetMainWnd()) owner = main->m_hWnd;
  m_modal = true;
  // EndDialog inside OnInitDialog marks the record; the loop then ends at once.
  ModalStack().push_back(nullptr);
  bool created = CreateFromTemplate(m_pParentWnd, true);
  auto& s = ModalStack();
  auto slot = std::find(s.begin(), s.end(), nullptr);
  if (slot != s.end()) s.erase(slot);
  if (!created) {
    m_nModalResult = -1;
    if (m_hWnd && IsWindow(m_hWnd)) ::DestroyWindow(m_hWnd);
    return -1;
  }
  HWND hwnd = m_hWnd;
  m_nModalResult = tvx_run_modal_loop(hwnd, owner);
  if (IsWindow(hwnd)) ::DestroyWindow(hwnd);
  return m_nModalResult;
}

// The worker only waits: the command thread's pump dispatches the dialog's messages and hands it
// the events of the stream (tvx_deliver_worker_modal_event); EndDialog may come from either thread.
INT_PTR TvxDialogAccess::DoModalOnWorker(CDialog* d) {
  HWND hwnd = nullptr;
  {
    UiLock uiLock;
    d->m_modal = true;
    ModalStack().push_back(nullptr);
    bool created = d->CreateFromTemplate(d->m_pParentWnd, true);
    auto& s = ModalStack();
    auto slot = std::find(s.begin(), s.end(), nullptr);
    if (slot != s.end()) s.erase(slot);
    if (!created) {
      d->m_nModalResult = -1;
      if (d->m_hWnd && IsWindow(d->m_hWnd)) ::DestroyWindow(d->m_hWnd);
      return -1;
    }
    hwnd = d->m_hWnd;
    s.push_back(hwnd);
    WorkerModals().push_back(hwnd);
    if (!Ended(hwnd)) {
      ::ShowWindow(hwnd, SW_SHOWNORMAL);
      ::SetActiveWindow(hwnd);
    }
  }
  for (;;) {
    {
      UiLock uiLock;
      if (Ended(hwnd)) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  UiLock uiLock;
  WndRec* r = Get(hwnd);
  d->m_nModalResult = r ? r->modalResult : IDCANCEL;
  auto& s = ModalStack();
  s.erase(std::remove(s.begin(), s.end(), hwnd), s.end());
  auto& w = WorkerModals();
  w.erase(std::remove(w.begin(), w.end(), hwnd), w.end());
  if (IsWindow(hwnd)) ::DestroyWindow(hwnd);
  return d->m_nModalResult;
}

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  m_nIDTemplate = templateId;
  if (parent) m_pParentWnd = parent;
  if (!CreateFromTemplate(parent, false)) return FALSE;
  if (m_tpl && (m_tpl->style & WS_VISIBLE)) ShowWindow(SW_SHOWNORMAL);
  return TRUE;
}

BOOL CDialog::Create(LPCWSTR templateName, CWnd* parent) {
  if (!templateName || !IS_INTRESOURCE(templateName)) return FALSE;
  return Create(static_cast<UINT>(reinterpret_cast<UINT_PTR>(templateName)), parent);
}

BOOL CDialog::CreateIndirect(const TvxDlgTemplate& tpl, CWnd* parent) {
  SetTemplate(tpl);
  return Create(tpl.id, parent);
}

void CDialog::EndDialog(int result) {
  ::EndDialog(m_hWnd, result);
}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() {
  EndDialog(IDCANCEL);
}

BOOL CDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (CWnd::OnCommand(wParam, lParam)) return TRUE;
  UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (code != BN_CLICKED) return FALSE;
  if (id == IDOK) {
    HWND b = ::GetDlgItem(m_hWnd, IDOK);
    if (b && !::IsWindowEnabled(b)) return TRUE;
    OnOK();
    return TRUE;
  }
  if (id == IDCANCEL) {
    HWND b = ::GetDlgItem(m_hWnd, IDCANCEL);
    if (b && !::IsWindowEnabled(b)) return TRUE;
    OnCancel();
    return TRUE;
  }
  return FALSE;
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (msg->message >= WM_KEYFIRST && msg->message <= WM_KEYLAST) return ::IsDialogMessageW(m_hWnd, msg);
  return FALSE;
}

void CDialog::NextDlgCtrl() const {
  HWND n = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), FALSE);
  if (n) ::SetFocus(n);
}
void CDialog::PrevDlgCtrl() const {
  HWND n = ::GetNextDlgTabItem(m_hWnd, ::GetFocus(), TRUE);
  if (n) ::SetFocus(n);
}
void CDialog::GotoDlgCtrl(CWnd* ctl) {
  if (ctl) ::SetFocus(ctl->m_hWnd);
}

BOOL CDialogEx::OnEraseBkgnd(CDC* dc) {
  if (!m_hasBk || !dc) return CDialog::OnEraseBkgnd(dc);
  CRect rc;
  GetClientRect(&rc);
  dc->FillSolidRect(&rc, m_bk);
  return TRUE;
}

// ---- The dialog manager ------------------------------------------------------------------------
HWND GetNextDlgTabItem(HWND dlg, HWND ctl, BOOL previous) {
  WndRec* d = Get(dlg);
  if (!d) return nullptr;
  auto isStop = [](HWND c) {
    WndRec* r = Get(c);
    return r && (r->style & WS_TABSTOP) && (r->style & WS_VISIBLE) && !(r->style & WS_DISABLED);
  };
  const std::vector<HWND>& v = d->children;
  const std::size_t n = v.size();
  auto pos = std::find(v.begin(), v.end(), ctl);
  // The search starts at the control's place, a stop or not (a control just disabled); without
  // one, at the ends.
  const std::size_t at = pos == v.end() ? (previous ? 0 : n - 1) : static_cast<std::size_t>(pos - v.begin());
  for (std::size_t k = 1; k <= n; ++k) {
    const std::size_t j = previous ? (at + n - k % n) % n : (at + k) % n;
    if (isStop(v[j])) return v[j];
  }
  return nullptr;
}

HWND GetNextDlgGroupItem(HWND dlg, HWND ctl, BOOL previous) {
  WndRec* d = Get(dlg);
  if (!d || !Get(ctl)) return nullptr;
  auto& v = d->children;
  auto pos = std::find(v.begin(), v.end(), ctl);
  if (pos == v.end()) return nullptr;
  // The group runs from the item with WS_GROUP at or before ctl to the next WS_GROUP.
  auto start = pos;
  while (start != v.begin() && !(Get(*start)->style & WS_GROUP)) --start;
  auto end = pos + 1;
  while (end != v.end() && !(Get(*end)->style & WS_GROUP)) ++end;
  std::vector<HWND> group(start, end);
  auto it = std::find(group.begin(), group.end(), ctl);
  if (previous) return it == group.begin() ? group.back() : *(it - 1);
  return it + 1 == group.end() ? group.front() : *(it + 1);
}

BOOL IsDialogMessageW(HWND dlg, LPMSG msg) {
  if (!msg || !Get(dlg)) return FALSE;
  if (msg->hwnd != dlg && !IsChild(dlg, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    UINT code =
        static_cast<UINT>(SendMessageW(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
    bool wantsAll = code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
    switch (msg->wParam) {
      case VK_RETURN: {
        if (wantsAll) break;
        HWND focus = GetFocus();
        UINT id = 0;
        HWND btn = nullptr;
        if (focus && IsClass(focus, L"Button") &&
            ((GetWindowLongPtrW(focus, GWL_STYLE) & BS_TYPEMASK) <= BS_DEFPUSHBUTTON)) {
          btn = focus;
          id = static_cast<UINT>(GetDlgCtrlID(focus));
        } else {
          LRESULT def = SendMessageW(dlg, DM_GETDEFID, 0, 0);
          id = HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
          btn = GetDlgItem(dlg, static_cast<int>(id));
        }
        if (btn && !IsWindowEnabled(btn)) return TRUE;
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(btn));
        return TRUE;
      }
      case VK_ESCAPE: {
        if (wantsAll) break;
        HWND btn = GetDlgItem(dlg, IDCANCEL);
        if (btn && !IsWindowEnabled(btn)) return TRUE;
        SendMessageW(dlg, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(btn));
        return TRUE;
      }
      case VK_TAB: {
        if (code & (DLGC_WANTTAB | DLGC_WANTALLKEYS)) break;
        bool shift = false;
        HWND next = GetNextDlgTabItem(dlg, GetFocus(), shift);
        if (next) SetFocus(next);
        return TRUE;
      }
    }
  }
  DispatchMessageW(msg);
  return TRUE;
}

BOOL CheckRadioButton(HWND dlg, int first, int last, int check) {
  if (!Get(dlg)) return FALSE;
  for (int id = first; id <= last; ++id)
    if (HWND b = GetDlgItem(dlg, id))
      SendMessageW(b, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  return TRUE;
}

BOOL CheckDlgButton(HWND dlg, int id, UINT check) {
  HWND b = GetDlgItem(dlg, id);
  if (!b) return FALSE;
  SendMessageW(b, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dlg, int id) {
  HWND b = GetDlgItem(dlg, id);
  return b ? static_cast<UINT>(SendMessageW(b, BM_GETCHECK, 0, 0)) : 0;
}

// ---- DDX / DDV -----------------------------------------------------------------------------------
BOOL CWnd::UpdateData(BOOL saveAndValidate) {
  if (!Get(m_hWnd)) return FALSE;
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return dx.m_failed ? FALSE : TRUE;
}

HWND CDataExchange::PrepareCtrl(int id) {
  m_idLastControl = static_cast<UINT>(id);
  m_idLastControl_hwnd = m_pDlgWnd ? ::GetDlgItem(m_pDlgWnd->m_hWnd, id) : nullptr;
  return m_idLastControl_hwnd;
}

void CDataExchange::Fail() {
  if (m_idLastControl_hwnd) ::SetFocus(m_idLastControl_hwnd);
  if (m_idLastControl_hwnd && IsClass(m_idLastControl_hwnd, L"Edit"))
    SendMessageW(m_idLastControl_hwnd, EM_SETSEL, 0, -1);
  m_failed = true;
}

namespace {
bool Skip(CDataExchange* dx) {
  return !dx || dx->m_failed;
}
void Alert(CDataExchange* dx, const std::wstring& text) {
  ::MessageBoxW(dx->m_pDlgWnd ? dx->m_pDlgWnd->m_hWnd : nullptr, text.c_str(), nullptr,
                MB_OK | MB_ICONEXCLAMATION);
  dx->Fail();
}
std::wstring Trimmed(HWND h) {
  std::wstring s = tvx_window_text(h);
  std::size_t a = s.find_first_not_of(L" \t"), b = s.find_last_not_of(L" \t");
  return a == std::wstring::npos ? std::wstring() : s.substr(a, b - a + 1);
}
template <class T>
void TextInt(CDataExchange* dx, int id, T& value, bool isSigned) {
  if (Skip(dx)) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    std::wstring s = Trimmed(h);
    wchar_t* end = nullptr;
    long long v = isSigned ? std::wcstoll(s.c_str(), &end, 10)
                           : static_cast<long long>(std::wcstoull(s.c_str(), &end, 10));
    if (s.empty() || !end || *end != 0 || (!isSigned && !s.empty() && s[0] == L'-')) {
      Alert(dx, L"整数を入力してください。");
      return;
    }
    value = static_cast<T>(v);
  } else {
    SetWindowTextW(h, (isSigned ? std::to_wstring(static_cast<long long>(value))
                                : std::to_wstring(static_cast<unsigned long long>(value)))
                          .c_str());
  }
}
template <class T>
void TextReal(CDataExchange* dx, int id, T& value, int digits) {
  if (Skip(dx)) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    std::wstring s = Trimmed(h);
    wchar_t* end = nullptr;
    double v = std::wcstod(s.c_str(), &end);
    if (s.empty() || !end || *end != 0) {
      Alert(dx, L"数値を入力してください。");
      return;
    }
    value = static_cast<T>(v);
  } else {
    wchar_t buf[64];
    swprintf(buf, 64, L"%.*g", digits, static_cast<double>(value));
    SetWindowTextW(h, buf);
  }
}
}  // namespace

void DDX_Text(CDataExchange* dx, int id, CString& value) {
  if (Skip(dx)) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate)
    value = tvx_window_text(h);
  else
    SetWindowTextW(h, value);
}
void DDX_Text(CDataExchange* dx, int id, int& value) {
  TextInt(dx, id, value, true);
}
void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  TextInt(dx, id, value, false);
}
void DDX_Text(CDataExchange* dx, int id, long& value) {
  TextInt(dx, id, value, true);
}
void DDX_Text(CDataExchange* dx, int id, double& value) {
  TextReal(dx, id, value, 15);
}
void DDX_Text(CDataExchange* dx, int id, float& value) {
  TextReal(dx, id, value, 6);
}
void DDX_Text(CDataExchange* dx, int id, LPWSTR value, int max) {
  if (Skip(dx) || !value || max <= 0) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate)
    GetWindowTextW(h, value, max);
  else
    SetWindowTextW(h, value);
}
void DDX_Check(CDataExchange* dx, int id, int& value) {
  if (Skip(dx)) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(SendMessageW(h, BM_GETCHECK, 0, 0));
  else
    SendMessageW(h, BM_SETCHECK, static_cast<WPARAM>(value), 0);
}
void DDX_Check(CDataExchange* dx, int id, BOOL* value) {
  if (!value) return;
  int v = *value;
  DDX_Check(dx, id, v);
  *value = v;
}
void DDX_Radio(CDataExchange* dx, int id, int& value) {
  if (Skip(dx)) return;
  HWND first = dx->PrepareCtrl(id);
  WndRec* d = first ? Get(dx->m_pDlgWnd->m_hWnd) : nullptr;
  if (!d) return;
  // The group: the radio buttons from this one up to the next control with WS_GROUP.
  auto& v = d->children;
  auto it = std::find(v.begin(), v.end(), first);
  std::vector<HWND> group;
  for (; it != v.end(); ++it) {
    if (*it != first && (Get(*it)->style & WS_GROUP)) break;
    UINT t = Get(*it)->style & BS_TYPEMASK;
    if (IsClass(*it, L"Button") && (t == BS_RADIOBUTTON || t == BS_AUTORADIOBUTTON)) group.push_back(*it);
  }
  if (dx->m_bSaveAndValidate) {
    value = -1;
    for (std::size_t i = 0; i < group.size(); ++i)
      if (SendMessageW(group[i], BM_GETCHECK, 0, 0) == BST_CHECKED) value = static_cast<int>(i);
  } else {
    for (std::size_t i = 0; i < group.size(); ++i)
      SendMessageW(group[i], BM_SETCHECK, static_cast<int>(i) == value ? BST_CHECKED : BST_UNCHECKED, 0);
  }
}
void DDX_Control(CDataExchange* dx, int id, CWnd& control) {
  if (Skip(dx) || control.m_hWnd) return;
  HWND h = dx->PrepareCtrl(id);
  if (h) control.SubclassWindow(h);
}
void DDX_CBIndex(CDataExchange* dx, int id, int& index) {
  if (Skip(dx)) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(SendMessageW(h, CB_GETCURSEL, 0, 0));
  else
    SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
void DDX_CBString(CDataExchange* dx, int id, CString& value) {
  if (Skip(dx)) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    value = tvx_window_text(h);
  } else if (SendMessageW(h, CB_SELECTSTRING, static_cast<WPARAM>(-1),
                          reinterpret_cast<LPARAM>(value.GetString())) == CB_ERR) {
    SetWindowTextW(h, value);
  }
}
void DDX_CBStringExact(CDataExchange* dx, int id, CString& value) {
  if (Skip(dx)) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    value = tvx_window_text(h);
  } else {
    LRESULT i = SendMessageW(h, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                             reinterpret_cast<LPARAM>(value.GetString()));
    if (i != CB_ERR)
      SendMessageW(h, CB_SETCURSEL, static_cast<WPARAM>(i), 0);
    else
      SetWindowTextW(h, value);
  }
}
void DDX_LBIndex(CDataExchange* dx, int id, int& index) {
  if (Skip(dx)) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate)
    index = static_cast<int>(SendMessageW(h, LB_GETCURSEL, 0, 0));
  else
    SendMessageW(h, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}
void DDX_LBString(CDataExchange* dx, int id, CString& value) {
  if (Skip(dx)) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate) {
    int i = static_cast<int>(SendMessageW(h, LB_GETCURSEL, 0, 0));
    if (i < 0) {
      value.Empty();
      return;
    }
    int n = static_cast<int>(SendMessageW(h, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
    std::wstring s(static_cast<std::size_t>(n) + 1, L'\0');
    SendMessageW(h, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
    s.resize(static_cast<std::size_t>(n));
    value = s;
  } else {
    SendMessageW(h, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(value.GetString()));
  }
}
void DDX_Slider(CDataExchange* dx, int id, int& value) {
  if (Skip(dx)) return;
  HWND h = dx->PrepareCtrl(id);
  if (!h) return;
  if (dx->m_bSaveAndValidate)
    value = static_cast<int>(SendMessageW(h, TBM_GETPOS, 0, 0));
  else
    SendMessageW(h, TBM_SETPOS, TRUE, value);
}
void DDV_MaxChars(CDataExchange* dx, const CString& value, int max) {
  if (Skip(dx)) return;
  if (dx->m_bSaveAndValidate) {
    if (value.GetLength() > max) {
      CString s;
      s.Format(L"%d 文字以内で入力してください。", max);
      Alert(dx, s.str());
    }
  } else if (dx->m_idLastControl_hwnd && IsClass(dx->m_idLastControl_hwnd, L"Edit")) {
    SendMessageW(dx->m_idLastControl_hwnd, EM_LIMITTEXT, static_cast<WPARAM>(max), 0);
  }
}
namespace {
template <class T>
void MinMax(CDataExchange* dx, T value, T min, T max, const wchar_t* fmt) {
  if (Skip(dx) || !dx->m_bSaveAndValidate) return;
  if (value < min || value > max) {
    CString s;
    s.Format(fmt, min, max);
    Alert(dx, s.str());
  }
}
}  // namespace
void DDV_MinMaxInt(CDataExchange* dx, int value, int min, int max) {
  MinMax(dx, value, min, max, L"%d から %d までの整数を入力してください。");
}
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT min, UINT max) {
  MinMax(dx, value, min, max, L"%u から %u までの整数を入力してください。");
}
void DDV_MinMaxLong(CDataExchange* dx, long value, long min, long max) {
  MinMax(dx, value, min, max, L"%ld から %ld までの整数を入力してください。");
}
void DDV_MinMaxDouble(CDataExchange* dx, const double& value, double min, double max) {
  MinMax(dx, value, min, max, L"%g から %g までの数値を入力してください。");
}
void DDV_MinMaxFloat(CDataExchange* dx, const float& value, float min, float max) {
  MinMax(dx, static_cast<double>(value), static_cast<double>(min), static_cast<double>(max),
         L"%g から %g までの数値を入力してください。");
}
