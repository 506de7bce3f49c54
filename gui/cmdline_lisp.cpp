// The command-step LISP functions: commands load and drive the command-line panels.
#include <cwchar>

#include "cmdline.h"
#include "tvx_settings.h"

namespace {

// Functions end this way after an error too: the message is printed, but the calling LISP routine
// goes on with nil instead of being aborted.
int Nil() {
  acedRetNil();
  return RSRSLT;
}

void TooFew(const wchar_t* fn) {
  acutPrintf(L"\nError[%s]: 引き数が足りません.", fn);
}
void WrongArg(const wchar_t* fn) {
  acutPrintf(L"\nError[%s]: 引き数が間違っています.", fn);
}
void BadControl(const wchar_t* fn) {
  acutPrintf(L"\nError[%s]: 指定されたｺﾝﾄﾛｰﾙ番号は無効です.", fn);
}

// A number argument: real (truncated), short, long or text (leading digits). False for other types.
bool NumberOf(const resbuf* rb, long* out) {
  // The real 2.9 gives 2 and -2.9 gives -2. The text 12abc gives 12, and a text without leading
  // digits gives 0.
  switch (rb->restype) {
    case RTREAL:
      *out = static_cast<long>(rb->resval.rreal);
      return true;
    case RTSHORT:
      *out = rb->resval.rint;
      return true;
    case RTLONG:
      *out = rb->resval.rlong;
      return true;
    case RTSTR:
      *out = rb->resval.rstring ? std::wcstol(rb->resval.rstring, nullptr, 10) : 0;
      return true;
    default:
      return false;
  }
}

enum ReadResult { kRead, kWrongType };
// Reads up to max numbers; the count read goes to *count.
ReadResult ReadNumbers(const resbuf* args, long* values, int max, int* count) {
  *count = 0;
  // Arguments beyond max are neither read nor checked for type. After a wrong type, *count tells
  // how many good numbers came before it.
  for (const resbuf* rb = args; rb && *count < max; rb = rb->rbnext) {
    if (!NumberOf(rb, &values[*count])) return kWrongType;
    ++*count;
  }
  return kRead;
}

// Null when there is no command-line object or it has no bar, so callers test the result before
// use.
CMyBar* CurrentBar() {
  CCapWnd* cap = Tvx_GetCmdLine();
  return cap ? cap->GetDocBar() : nullptr;
}

CString Cut(const CString& text, int max) {
  return text.GetLength() > max ? text.Left(max) : text;
}

}  // namespace

// Switches the current document's bar to the named panel, or creates the bar when there is none,
// and shows it. The four names must match exactly, in upper case. The panel is also recorded in
// the document's info, as EndJob and the icon buttons do.
int ArxCmd_LoadDlg() {
  const wchar_t* fn = L"ArxCmd_LoadDlg";
  resbuf* args = acedGetArgs();
  if (!args) {
    TooFew(fn);
    return Nil();
  }
  int panel = 0;
  if (args->restype == RTSTR && args->resval.rstring) {
    CString key(args->resval.rstring);
    if (key == L"DEFAULT")
      panel = kPanelDefault;
    else if (key == L"TEXT")
      panel = kPanelText;
    else if (key == L"COORD")
      panel = kPanelCoord;
    else if (key == L"COORDS")
      panel = kPanelCoordS;
  }
  if (!panel) {
    WrongArg(fn);
    return Nil();
  }
  CCapWnd* cap = Tvx_GetCmdLine();
  if (!cap) return Nil();
  // With m_nStay 2 the bar gets only the right part of the area (see Relayout), so the narrow
  // panel replaces the wide one.
  if (panel == kPanelCoord && cap->m_nStay == 2) panel = kPanelCoordS;
  AcApDocument* doc = acDocManager->curDocument();
  CMyBar* bar = cap->GetDocBar(doc);
  if (bar) {
    bar->SwitchPanel(panel);
    cap->ShowDocBar(doc);
    // The first edit receives the focus for a moment, then the window that had it gets it back.
    // The focus stays in the edit only when no window of this thread held it.
    HWND had = ::GetFocus();
    if (CWnd* edit = bar->GetDlgItem(4103)) edit->SetFocus();
    if (had) ::SetFocus(had);
  } else {
    if (!cap->AddDocBar(doc, panel, 1)) return Nil();
    bar = cap->GetDocBar(doc);
    cap->ShowDocBar(doc);
  }
  if (CDlgInfo* info = cap->GetDocInfo(doc)) info->nPanel = panel;
  // The cap's switch is shared by all bars and may have changed while another document was
  // current. SwitchPanel does not touch these boxes or m_bAuto, so they are brought in line here.
  if (bar && bar->IsCoordPanel()) {
    UINT state = cap->m_nCoordAuto ? BST_CHECKED : BST_UNCHECKED;
    bar->CheckDlgButton(4005, state);
    bar->CheckDlgButton(4006, state);
    bar->m_bAuto = cap->m_nCoordAuto ? 1 : 0;
  }
  return Nil();
}

// Shows the current document's bar for a nonzero number and hides it for 0. The number is
// required.
int ArxCmd_DispDlg() {
  const wchar_t* fn = L"ArxCmd_DispDlg";
  long v[1];
  int n = 0;
  if (ReadNumbers(acedGetArgs(), v, 1, &n) == kWrongType) {
    WrongArg(fn);
    return Nil();
  }
  if (n < 1) {
    TooFew(fn);
    return Nil();
  }
  CCapWnd* cap = Tvx_GetCmdLine();
  if (!cap || !cap->GetDocBar()) return Nil();
  cap->ShowDocBar(v[0] ? acDocManager->curDocument() : nullptr);
  return Nil();
}

// Puts the bar back to the default panel when a command ends. With m_nStay 1 the bar remains on
// screen; otherwise it is hidden.
int ArxCmd_EndJob() {
  CCapWnd* cap = Tvx_GetCmdLine();
  CMyBar* bar = CurrentBar();
  if (!bar) return Nil();
  bar->SwitchPanel(kPanelDefault);
  // cap needs no test of its own, because the bar was found through it.
  if (CDlgInfo* info = cap->GetDocInfo()) info->nPanel = kPanelDefault;
  bar->Relayout();
  bar->Invalidate();
  if (cap->m_nStay != 1) cap->ShowDocBar(nullptr);
  acedRestoreStatusBar();
  return Nil();
}

int ArxCmd_SetText() {
  const wchar_t* fn = L"ArxCmd_SetText";
  CMyBar* bar = CurrentBar();
  if (!bar) return Nil();
  resbuf* args = acedGetArgs();
  long n = 0;
  if (!args || !args->rbnext) {
    // One argument alone is an error either way; its type decides whether it is reported as wrong
    // or the second one as missing.
    if (args && !NumberOf(args, &n))
      WrongArg(fn);
    else
      TooFew(fn);
    return Nil();
  }
  if (!NumberOf(args, &n) || args->rbnext->restype != RTSTR || !args->rbnext->resval.rstring) {
    WrongArg(fn);
    return Nil();
  }
  CString text(args->rbnext->resval.rstring);
  // The keyword stands for the cap's default prompt and is known for item 1 alone. Other items
  // would show it literally.
  if (n == 1 && text == L"CMD_P_DEF") text = bar->m_pCap->m_strDefPrompt;
  if (n < 1) {
    BadControl(fn);
    return Nil();
  }
  // Host prompts often begin with a line feed, which has no use in a one-line label. One is
  // removed.
  if (text.Left(1) == L"\n") text = text.Mid(1);
  text = Cut(text, 503);
  CWnd* item = bar->GetDlgItem(static_cast<int>(4100 + n));
  if (!item) return Nil();
  CString now;
  item->GetWindowText(now);
  // Writing an equal text would repaint the control for nothing.
  if (now != text) {
    item->SetWindowText(text);
    // The reference point has two displays, one for each coordinate panel. Item 7 is 4107 and is
    // copied to 4113 (4106 + 7); item 8 is 4108 and is copied to 4114.
    if (n == 7 || n == 8) bar->SetItemText(static_cast<int>(4106 + n), text);
  }
  return Nil();
}

// Returns the text of control 4100 + n, cut to 503 characters. An empty control gives an empty
// string, while a control that does not exist gives nil.
int ArxCmd_GetText() {
  const wchar_t* fn = L"ArxCmd_GetText";
  resbuf* args = acedGetArgs();
  long n = 0;
  if (!args) {
    acutPrintf(L"Error[%s]: 引き数が足りません.", fn);
    return Nil();
  }
  if (!NumberOf(args, &n)) {
    acutPrintf(L"Error[%s]: 引き数が間違っています.", fn);
    return Nil();
  }
  if (n <= 0) {
    BadControl(fn);
    return Nil();
  }
  CMyBar* bar = CurrentBar();
  if (!bar) return Nil();
  CWnd* item = bar->GetDlgItem(static_cast<int>(4100 + n));
  if (!item) return Nil();
  CString text;
  item->GetWindowText(text);
  acedRetStr(Cut(text, 503));
  return RSRSLT;
}

namespace {

// Reads (item [flag]) (the flag required when `required` is 2, else 1 when left out) and finds
// control base + item of the current bar. No item when there is no bar, or after the function's
// message for a wrong argument or a missing control.
struct FlaggedControl {
  CMyBar* bar = nullptr;
  // Set only together with bar, so callers need to test just this one.
  CWnd* item = nullptr;
  long index = 0;
  long flag = 1;
};

// The shared front end of ShowText, ModeText and SetTile. It prints the messages itself, so a
// caller that gets no item simply returns nil. With positiveOnly, item 0 and negative numbers are
// refused before the lookup; without it, base 4000 and item 0 reach the button 4000.
FlaggedControl ReadFlaggedControl(const wchar_t* fn, int required, int base, bool positiveOnly) {
  FlaggedControl c;
  long v[2] = {0, 1};
  int count = 0;
  if (ReadNumbers(acedGetArgs(), v, 2, &count) == kWrongType) {
    WrongArg(fn);
    return c;
  }
  if (count < required) {
    TooFew(fn);
    return c;
  }
  if (count < 2) v[1] = 1;
  c.index = v[0];
  c.flag = v[1];
  c.bar = CurrentBar();
  if (!c.bar) return c;
  if (!positiveOnly || v[0] > 0) c.item = c.bar->GetDlgItem(static_cast<int>(base + v[0]));
  if (!c.item) BadControl(fn);
  return c;
}

}  // namespace

// The flag has to be given: 3 and 0 hide the edit 4103, 3 and 1 show it.
int ArxCmd_ShowText() {
  FlaggedControl c = ReadFlaggedControl(L"ArxCmd_ShowText", 2, 4100, true);
  if (c.item) c.item->ShowWindow(c.flag ? SW_SHOW : SW_HIDE);
  return Nil();
}

// The flag may be left out, which enables the control.
int ArxCmd_ModeText() {
  FlaggedControl c = ReadFlaggedControl(L"ArxCmd_ModeText", 1, 4100, true);
  if (c.item) c.item->EnableWindow(c.flag != 0);
  return Nil();
}

int ArxCmd_SetFocusText() {
  const wchar_t* fn = L"ArxCmd_SetFocusText";
  resbuf* args = acedGetArgs();
  long n = 0;
  if (!args) {
    TooFew(fn);
    return Nil();
  }
  if (!NumberOf(args, &n)) {
    WrongArg(fn);
    return Nil();
  }
  CMyBar* bar = CurrentBar();
  if (!bar) return Nil();
  CWnd* item = n > 0 ? bar->GetDlgItem(static_cast<int>(4100 + n)) : nullptr;
  if (!item) {
    BadControl(fn);
    return Nil();
  }
  item->SetFocus();
  wchar_t cls[32] = L"";
  ::GetClassNameW(item->m_hWnd, cls, 32);
  // The whole text is selected so that typing replaces it. The text panel is left out: rewriting
  // its field would raise EN_CHANGE, which OnCommand can turn into a notification as if the user
  // had typed.
  if (bar->m_nPanel != kPanelText && wcscmp(cls, L"Edit") == 0) {
    CString text;
    item->GetWindowText(text);
    item->SetWindowText(Cut(text, 503));
    static_cast<CEdit*>(item)->SetSel(0, -1);
  }
  return Nil();
}

int ArxCmd_SetTile() {
  FlaggedControl c = ReadFlaggedControl(L"ArxCmd_SetTile", 1, 4000, false);
  if (!c.item) return Nil();
  CMyBar* bar = c.bar;
  CWnd* item = c.item;
  const long v[2] = {c.index, c.flag};
  int id = static_cast<int>(4000 + v[0]);
  UINT state = v[1] ? BST_CHECKED : BST_UNCHECKED;
  if (id == 4005 || id == 4006) {
    bar->CheckDlgButton(id, state);
    bar->CheckDlgButton(4006, state);
    return Nil();
  }
  // The low four bits of a button's style hold its kind. Buttons of other kinds pass through
  // unchanged.
  DWORD style = item->GetStyle() & 0x0F;
  if (style == BS_AUTORADIOBUTTON || style == BS_RADIOBUTTON) {
    // Checking one radio button must clear its partner and update the label that the narrow panel
    // shows instead. Clearing one affects that button alone.
    if (v[1]) {
      // Indexes 1 and 2 are the pair XY and polar, 3 and 4 the pair absolute and relative.
      if (v[0] <= 2) {
        bar->CheckRadioButton(4001, 4002, id);
        bar->SetItemText(4110, v[0] == 1 ? L"･XY座標" : L"･極座標");
      } else {
        bar->CheckRadioButton(4003, 4004, id);
        bar->SetItemText(4111, v[0] == 3 ? L"･絶対" : L"･相対");
      }
    }
    bar->CheckDlgButton(id, state);
  }
  return Nil();
}

int ArxCmd_GetTile() {
  const wchar_t* fn = L"ArxCmd_GetTile";
  CMyBar* bar = CurrentBar();
  if (!bar) return Nil();
  resbuf* args = acedGetArgs();
  long n = 0;
  if (!args) {
    TooFew(fn);
    return Nil();
  }
  if (!NumberOf(args, &n)) {
    WrongArg(fn);
    return Nil();
  }
  // An unchecked button, a missing one and a number below 1 all give nil, without a message.
  if (n > 0 && bar->GetDlgItem(static_cast<int>(4000 + n)) &&
      bar->IsDlgButtonChecked(static_cast<int>(4000 + n)) == BST_CHECKED) {
    acedRetT();
    return RSRSLT;
  }
  return Nil();
}

int ArxCmd_GetHWnd() {
  const wchar_t* fn = L"ArxCmd_GetHWnd";
  CMyBar* bar = CurrentBar();
  if (!bar) return Nil();
  resbuf* args = acedGetArgs();
  long n = 0;
  if (!args) {
    TooFew(fn);
    return Nil();
  }
  if (!NumberOf(args, &n)) {
    WrongArg(fn);
    return Nil();
  }
  // Takes the full control id, not an offset as the other functions do: the first edit is 4103
  // here, not 3.
  CWnd* item = (n >= 4000 && n <= 4210) ? bar->GetDlgItem(static_cast<int>(n)) : nullptr;
  if (!item) {
    BadControl(fn);
    return Nil();
  }
  CString text;
  // Window handles have 32 significant bits even in a 64-bit process, so the low half is enough.
  // It is written signed and may come out negative; ArxCmd_TakeOverHWND accepts such a text and
  // extends the sign again.
  text.Format(L"%ld", static_cast<long>(static_cast<int32_t>(reinterpret_cast<uintptr_t>(item->m_hWnd))));
  acedRetStr(text);
  return RSRSLT;
}

// Copies the host's last point into the reference displays of both coordinate panels, so that it
// is right whichever of them is showing.
int ArxCmd_SetLastPt() {
  CMyBar* bar = CurrentBar();
  if (!bar || !bar->IsCoordPanel()) return Nil();
  resbuf rb{};
  if (acedGetVar(L"LASTPOINT", &rb) != RTNORM) return Nil();
  wchar_t x[41] = L"", y[41] = L"";
  // The two -1 arguments select the drawing's current units and precision.
  acdbRToS(rb.resval.rpoint[0], -1, -1, x, 41);
  acdbRToS(rb.resval.rpoint[1], -1, -1, y, 41);
  CString tx = CString(L"X:") + x, ty = CString(L"Y:") + y;
  bar->SetItemText(4107, tx);
  bar->SetItemText(4113, tx);
  bar->SetItemText(4108, ty);
  bar->SetItemText(4114, ty);
  return Nil();
}

// 0 announces an absolute point, other numbers a relative one. Since force is FALSE, the call
// changes nothing unless automatic mode is on.
int ArxCmd_Step() {
  const wchar_t* fn = L"ArxCmd_Step";
  resbuf* args = acedGetArgs();
  long n = 0;
  if (!args) {
    TooFew(fn);
    return Nil();
  }
  if (!NumberOf(args, &n)) {
    WrongArg(fn);
    return Nil();
  }
  if (CMyBar* bar = CurrentBar()) bar->UpdateCoordMode(n != 0 ? 1 : 0, FALSE);
  return Nil();
}

int ArxCmd_CoordAuto() {
  resbuf* args = acedGetArgs();
  long n = 0;
  if (!args) {
    TooFew(L"ArxCmd_CoordAuto");
    return Nil();
  }
  if (!NumberOf(args, &n)) {
    acutPrintf(L"\nｴﾗｰ: 引数のﾀｲﾌﾟが間違っています");
    return Nil();
  }
  Tvx_SetCoordAuto(static_cast<int>(n));
  return Nil();
}

// Names the window that gets Enter from OnCoordEnter in place of the host. No argument, 0 or a
// handle that is no longer a window ends the take-over.
int ArxCmd_TakeOverHWND() {
  const wchar_t* fn = L"ArxCmd_TakeOverHWND";
  CMyBar* bar = CurrentBar();
  if (!bar) return Nil();
  long v[1];
  int count = 0;
  const resbuf* args = acedGetArgs();
#ifdef TVX_GUI_TABBAR
  // The tab-bar GUI hands the handle over whole.
  if (args && args->restype == RTLONG_PTR) {
    v[0] = static_cast<long>(args->resval.mnLongPtr);
    count = 1;
  } else
#endif
  if (ReadNumbers(args, v, 1, &count) == kWrongType) {
    WrongArg(fn);
    return Nil();
  }
  // Going through intptr_t extends the sign, which is how a 32-bit handle value becomes a 64-bit
  // handle.
  HWND h = count ? reinterpret_cast<HWND>(static_cast<intptr_t>(v[0])) : nullptr;
  bar->m_hTakeOver = (h && ::IsWindow(h)) ? h : nullptr;
  return Nil();
}

int ArxCmd_NULL() {
  const wchar_t* fn = L"ArxCmd_NULL";
  resbuf* args = acedGetArgs();
  long n = 0;
  if (!args) {
    TooFew(fn);
    return Nil();
  }
  if (!NumberOf(args, &n)) {
    WrongArg(fn);
    return Nil();
  }
  if (CMyBar* bar = CurrentBar()) bar->m_nNullNotice = static_cast<int>(n);
  return Nil();
}

int ArxCmd_SendAcadCmd() {
  return Nil();
}
