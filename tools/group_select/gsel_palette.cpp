// The group selection palette: collecting the objects and the base point, publishing them in the
// drawing's three LISP symbols and typing them into the current prompt.
#include "gsel_palette.h"

#include "gsel_text.h"
#include "tvx_dlgdpi.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_statics.h"
#include "tvx_pictures.h"

const TCHAR kGSelSsSymbol[] = L"TvxGlobalSs2002";
const TCHAR kGSelPtSymbol[] = L"TvxGlobalPt2002";
const TCHAR kGSelSwSymbol[] = L"TvxGlobalSw2002";

namespace {

constexpr UINT kNone = static_cast<UINT>(-1);
// The position in this list is also the index into kButtonIcon and m_captions, so the three must
// keep the same order.
constexpr UINT kOwnerDrawn[5] = {kGSelObjectsExecute, kGSelAdd, kGSelRemove, kGSelPointExecute, kGSelPick};
// Both execute buttons share icon 0. For example, kGSelPick is entry 4, which gives icon 3 and so
// picture 114.
constexpr UINT kIconIds[4] = {111, 112, 113, 114};
// The icon of each owner-drawn button, as an index into the palette's icons.
constexpr int kButtonIcon[5] = {0, 1, 2, 0, 3};

// Positions are in dialog units. The first item matters beyond its text: OnInitDialog measures the
// black bar from it. The IDOK button is there for the Enter key and is moved out of sight once the
// window exists.
TvxDlgTemplate PaletteTemplate() {
  TvxDlgTemplate d;
  d.id = CGSelDlg::IDD;
  d.caption = L"";
  d.style = WS_POPUP | WS_VISIBLE | DS_MODALFRAME | DS_SETFOREGROUND | DS_SETFONT;
  d.cx = 267;
  d.cy = 37;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  const DWORD button = BS_OWNERDRAW | WS_TABSTOP;
  const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
  d.items = {
      {kNone, L"Static", L"◆\n図\n形", SS_CENTER, 0, 5, 10, 30},
      {kGSelObjectsExecute, L"Button", L"実行", button, 10, 5, 35, 15},
      {kGSelAdd, L"Button", L"追加", button, 45, 5, 35, 15},
      {kGSelRemove, L"Button", L"除外", button, 80, 5, 35, 15},
      {kGSelObjectsClear, L"Button", L"ｸﾘｱ", BS_PUSHBUTTON | WS_TABSTOP, 115, 5, 20, 15},
      {kGSelObjectsAuto, L"Button", L"自動実行", check, 14, 23, 40, 10},
      {kGSelCount, L"Static", L" 選択数 : 0", SS_SUNKEN | SS_CENTERIMAGE, 60, 22, 75, 12},
      {kNone, L"Static", L"◆\n基\n点", SS_CENTER, 140, 5, 10, 30},
      {kGSelPointExecute, L"Button", L"実行", button, 150, 5, 35, 15},
      {kGSelPick, L"Button", L"参照", button, 185, 5, 35, 15},
      {kGSelPointClear, L"Button", L"ｸﾘｱ", BS_PUSHBUTTON | WS_TABSTOP, 220, 5, 20, 15},
      {kGSelPointAuto, L"Button", L"自動実行", check, 155, 23, 40, 10},
      {kGSelPointText, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 195, 22, 70, 13},
      {IDCANCEL, L"Button", L"終了", BS_PUSHBUTTON | WS_TABSTOP, 244, 5, 20, 15},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 130, 0, 15, 15},
  };
  return d;
}

void FocusHost() {
  if (CWnd* frame = acedGetAcadFrame()) frame->SetFocus();
}

// The selection set the symbol holds, false when it holds none.
bool HeldSet(ads_name ss) {
  resbuf* value = nullptr;
  bool held = false;
  if (acedGetSym(kGSelSsSymbol, &value) == RTNORM && value && value->restype == RTPICKS) {
    // Only the name is copied, not the set: adding or deleting through ss changes the very set the
    // symbol refers to. When the function returns false, ss is left unset and must not be used.
    ads_name_set(value->resval.rlname, ss);
    held = true;
  }
  acutRelRb(value);
  return held;
}

// Zero stands for no set, an empty set and a length that can't be read alike.
Adesk::Int32 HeldCount() {
  ads_name ss;
  Adesk::Int32 n = 0;
  if (HeldSet(ss) && acedSSLength(ss, &n) != RTNORM) n = 0;
  return n;
}

// In LISP a symbol bound to nil is the same as an unset one, so HeldSet finds nothing in it
// afterwards.
void PutNil(const TCHAR* symbol) {
  resbuf nil;
  nil.restype = RTNIL;
  nil.rbnext = nullptr;
  acedPutSym(symbol, &nil);
}

// The command panel's prompt text, saved before a palette prompt replaces it.
struct PanelPrompt {
  TCHAR saved[256] = L"";
  void Replace(const TCHAR* prompt) {
    // The panel is changed only when its old text could be read, since Restore would otherwise
    // have nothing to put back.
    if (ArxCmdGetText(1, saved) == RTNORM) ArxCmdSetText(prompt);
  }
  void Restore() const {
    if (saved[0]) ArxCmdSetText(saved);
  }
};

}  // namespace

HINSTANCE GSel_Instance() {
  return GetModuleHandleW(L"TvxGSel.arx");
}

// The host links a module's resources into it; here they are registered for the module's instance.
void GSel_EnsureResources() {
  HINSTANCE inst = GSel_Instance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  // This runs at load and again before each palette is made; the lookup keeps the template from
  // being registered twice. Icon 111 is taken from "GSEL/GSEL111.ICO", and the others follow the
  // same pattern.
  if (!tvx_find_dialog(inst, CGSelDlg::IDD)) tvx_register_dialog(module, PaletteTemplate());
  std::vector<TvxPictureFile> icons;
  for (UINT id : kIconIds) icons.push_back({id, "GSEL/GSEL" + std::to_string(id) + ".ICO"});
  Tvx_RegisterPictureFiles(inst, icons);
}

CGSelDlg::CGSelDlg(AcApDocument* owner) : CDialog(IDD, nullptr), m_pDocument(owner) {}

CGSelDlg::~CGSelDlg() {
  for (HICON& icon : m_hIcons) {
    if (icon) DestroyIcon(icon);
    icon = nullptr;
  }
  // Deleted with its window still there (the reactor's destructor, a closing document): the
  // window goes first, without coming back here.
  if (m_hWnd) {
    // With the owner cleared, PostNcDestroy returns early. Otherwise it would delete this object a
    // second time while its destructor is still running.
    m_pDocument = nullptr;
    DestroyWindow();
  }
}

BOOL CGSelDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_dlgFont.Attach(GSel_Instance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  // The template has no caption; the window is still found by this name (it is never shown).
  SetWindowText(L"TvxGSel");
  // An icon that fails to load stays null, and OnDrawItem then draws the caption alone.
  for (int i = 0; i < 4; ++i) {
    if (m_hIcons[i]) continue;
    m_hIcons[i] = static_cast<HICON>(LoadImageW(GSel_Instance(), MAKEINTRESOURCE(kIconIds[i]), IMAGE_ICON, 32, 32, 0));
    if (m_hIcons[i]) Tvx_DlgScaleIcon(m_hIcons[i]);
  }
  // The captions are read once from the template's buttons and kept, because owner-drawn buttons
  // don't paint their own text.
  for (int i = 0; i < 5; ++i) GetDlgItemText(kOwnerDrawn[i], m_captions[i]);
  // The first child is the template's first item, the label at the left edge. The bar fills the
  // strip above it: with the label at (0, 8) and the window reaching from top -3 to right 400 in
  // client coordinates, it runs from (0, -3) to (400, 6).
  if (CWnd* first = GetWindow(GW_CHILD)) {
    CRect child, window;
    first->GetWindowRect(&child);
    ScreenToClient(&child);
    GetWindowRect(&window);
    ScreenToClient(&window);
    m_bar.left = child.left;
    m_bar.top = window.top;
    m_bar.right = window.right - child.left;
    m_bar.bottom = child.top - child.left - 2;
  }
  // Moved away rather than hidden or removed: it remains the default button, so Enter still
  // arrives as IDOK.
  if (CWnd* ok = GetDlgItem(IDOK)) ok->SetWindowPos(nullptr, -100, -100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  // The member starts at 1, which makes OnCommand pass everything to the base class while the
  // controls are being set up. From here on the palette handles its own commands.
  m_bBusy = 0;
  // Only the position is reused; the size comes from the template. The rectangle is empty until a
  // palette has been closed with its button or Escape.
  if (!::IsRectEmpty(&g_gselLastRect))
    SetWindowPos(nullptr, g_gselLastRect.left, g_gselLastRect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(SW_SHOW);
  UpdateWindow();
  Invalidate();
  return TRUE;
}

CString CGSelDlg::PointText() const {
  CString text;
  GetDlgItemText(kGSelPointText, text);
  return GSel_Trim(text);
}

// The switch first, then the point: a reader that sees bit 1 finds the point already there.
void CGSelDlg::Publish() {
  CString text = PointText();
  resbuf sw;
  sw.restype = RTSHORT;
  // Worked out afresh from both check boxes and the trimmed text, so whatever changes one of the
  // three has to call Publish afterwards.
  sw.resval.rint = GSel_SwitchValue(m_bObjectsAuto != 0, m_bPointAuto != 0, text);
  sw.rbnext = nullptr;
  acedPutSym(kGSelSwSymbol, &sw);
  resbuf pt;
  pt.restype = RTPOINT;
  GSel_ReadPoint(text, pt.resval.rpoint);
  pt.rbnext = nullptr;
  acedPutSym(kGSelPtSymbol, &pt);
}

// Asks the symbol's set for its length instead of keeping a tally, so the label follows what LISP
// holds at this moment.
void CGSelDlg::ShowCount() {
  CString text;
  text.Format(L" 選択数 : %d", static_cast<int>(HeldCount()));
  SetDlgItemText(kGSelCount, text);
}

BOOL CGSelDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bBusy) return CDialog::OnCommand(wParam, lParam);
  UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == kGSelPointText) {
    // Typed coordinates are published when the field loses the focus, not at each keystroke, so
    // half-typed numbers don't reach the symbols.
    if (code == EN_KILLFOCUS) Publish();
    return CDialog::OnCommand(wParam, lParam);
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case kGSelObjectsExecute:
      OnObjectsExecute();
      break;
    case kGSelAdd:
      OnAddOrRemove(false);
      break;
    case kGSelRemove:
      OnAddOrRemove(true);
      break;
    case kGSelObjectsClear:
      OnObjectsClear();
      break;
    // The conditional picks the member to assign to, so one statement serves both boxes. The flag
    // is stored before Publish, which reads it.
    case kGSelObjectsAuto:
    case kGSelPointAuto:
      (id == kGSelObjectsAuto ? m_bObjectsAuto : m_bPointAuto) = IsDlgButtonChecked(id) == BST_CHECKED;
      Publish();
      FocusHost();
      break;
    case kGSelPointExecute:
      OnPointExecute();
      break;
    case kGSelPick:
      OnPick();
      return TRUE;
    case kGSelPointClear:
      OnPointClear();
      break;
    // Enter in the palette ends up here: it closes nothing and only hands the focus back to the
    // host.
    case IDOK:
      FocusHost();
      break;
    case IDCANCEL:
      // Closing destroys the window, and PostNcDestroy then deletes this object. Nothing after
      // this call may touch a member, hence the direct return.
      OnClose2();
      return TRUE;
    default:
      acutPrintf(L"\nその他の BN_CLICKED:ID=%d", static_cast<int>(id));
      return CDialog::OnCommand(wParam, lParam);
  }
  return TRUE;
}

void CGSelDlg::OnObjectsExecute() {
  if (HeldCount() > 0) {
    CString text;
    // An exclamation mark makes the command line evaluate a LISP symbol, so a running command's
    // selection prompt receives the set itself. The newline enters it.
    text.Format(L"!%s\n", kGSelSsSymbol);
    FocusHost();
    Tvx_SendCommandString(text);
    return;
  }
  acutPrintf(L"\n選択図形群がありません.\n");
  FocusHost();
}

// Removing needs a set with at least one object and otherwise just returns the focus. Adding
// creates the set when none is held. Both then let the user select objects and apply them one by
// one to the held set.
void CGSelDlg::OnAddOrRemove(bool removing) {
  ads_name set;
  if (removing) {
    if (!HeldSet(set) || HeldCount() < 1) {
      FocusHost();
      return;
    }
  } else if (!HeldSet(set)) {
    // With both names null, acedSSAdd creates an empty set. It is stored in the symbol before the
    // user selects anything, so a cancelled selection leaves an empty set behind and the count
    // shows 0.
    if (acedSSAdd(nullptr, nullptr, set) != RTNORM) {
      acutPrintf(L"\nTVXｴﾗｰ:選択図形群の作成に失敗しました.\n");
      FocusHost();
      return;
    }
    resbuf value;
    value.restype = RTPICKS;
    ads_name_set(set, value.resval.rlname);
    value.rbnext = nullptr;
    acedPutSym(kGSelSsSymbol, &value);
  }
  FocusHost();
  const TCHAR* prompt = removing ? L"除外する図形を指示:" : L"追加する図形を指示:";
  PanelPrompt panel;
  panel.Replace(prompt);
  acutPrintf(L"\n%s", prompt);
  int count = 0;
  ads_name picked;
  // A cancelled or empty selection skips the block, and the message below then reports 0 objects.
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, picked) == RTNORM) {
    Adesk::Int32 n = 0;
    acedSSLength(picked, &n);
    for (Adesk::Int32 i = 0; i < n; ++i) {
      ads_name ent;
      if (acedSSName(picked, i, ent) != RTNORM) continue;
      // The held set is both source and result, so it is extended in place and the symbol needs no
      // new value.
      int rc = removing ? acedSSDel(ent, set) : acedSSAdd(ent, set, set);
      if (rc == RTNORM) ++count;
    }
    // Only the temporary selection is released; the held set lives on in the symbol.
    acedSSFree(picked);
  }
  acutPrintf(removing ? L"\n%d個の図形が除外されました.\n" : L"\n%d個の図形が追加されました.\n", count);
  ShowCount();
  panel.Restore();
  FocusHost();
}

void CGSelDlg::OnObjectsClear() {
  ads_name set;
  if (HeldSet(set)) {
    // The symbol must become nil together with the freeing, or HeldSet would go on handing out the
    // name of a freed set.
    acedSSFree(set);
    PutNil(kGSelSsSymbol);
  }
  acutPrintf(L"\n選択図形群をｸﾘｱしました.\n");
  ShowCount();
  FocusHost();
}

void CGSelDlg::OnPointExecute() {
  CString text = PointText();
  if (text.IsEmpty()) {
    FocusHost();
    return;
  }
  resbuf osmode;
  // Falls back to 0, no running snaps, when the variable can't be read as a short.
  int snap = Tvx_GetVar(L"OSMODE", &osmode) == RTNORM && osmode.restype == RTSHORT ? osmode.resval.rint : 0;
  CString typed;
  FocusHost();
  // A text the host cannot take whole is not typed: a cut coordinate would be a wrong point.
  if (GSel_PointCommandText(text, snap, &typed)) Tvx_SendCommandString(typed);
}

void CGSelDlg::OnPick() {
  FocusHost();
  PanelPrompt panel;
  panel.Replace(L"座標を指示:");
  ads_point p;
  if (acedGetPoint(nullptr, L"\n座標を指示:", p) == RTNORM) {
    CString text;
    for (int i = 0; i < 3; ++i) {
      TCHAR buf[256] = L"";
      // A coordinate that can't be converted becomes 0, so the text keeps its three
      // comma-separated parts. Publish reads the point back from this text, so the symbol gets the
      // digits written here and not the picked doubles.
      if (Tvx_RToS(p[i], -1, -1, buf, 256) != RTNORM) wcscpy(buf, L"0");
      if (i) text += L",";
      text += buf;
    }
    SetDlgItemText(kGSelPointText, text);
    Publish();
    acutPrintf(L"\n座標を取得しました.\n");
  } else {
    // After a cancelled pick the field keeps its former text, and that is what gets published
    // again.
    Publish();
    acutPrintf(L"\n座標の取得を中止しました.\n");
  }
  panel.Restore();
}

void CGSelDlg::OnPointClear() {
  SetDlgItemText(kGSelPointText, L"");
  Publish();
  FocusHost();
}

void CGSelDlg::OnClose2() {
  // Has to come first, since neither window nor object exists after DestroyWindow. The rectangle
  // is global, so the next palette opens here whichever drawing it belongs to.
  GetWindowRect(&g_gselLastRect);
  DestroyWindow();
}

LRESULT CGSelDlg::WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) {
  // The host asks its floating windows whether they keep the focus.
  if (msg == WM_ACAD_KEEPFOCUS) return TRUE;
  return CDialog::WindowProc(msg, wParam, lParam);
}

void CGSelDlg::OnPaint() {
  // The base class goes first to validate the update region. The bar is then drawn through a
  // client DC, which isn't clipped to that region.
  CDialog::OnPaint();
  CClientDC dc(this);
  dc.FillRect(&m_bar, CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH))));
}

// Caption-less: the palette is dragged by any free spot.
LRESULT CGSelDlg::OnNcHitTest(CPoint) {
  // Buttons and the edit field do their own hit testing and still work. Static labels without
  // SS_NOTIFY let the mouse through, so they drag the palette too.
  return HTCAPTION;
}

void CGSelDlg::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  int index = -1;
  for (int i = 0; i < 5; ++i)
    if (kOwnerDrawn[i] == static_cast<UINT>(id)) index = i;
  if (index < 0 || !dis) {
    CDialog::OnDrawItem(id, dis);
    return;
  }
  HDC dc = dis->hDC;
  RECT r = dis->rcItem;
  bool pushed = (dis->itemState & ODS_SELECTED) != 0;
  bool disabled = (dis->itemState & ODS_DISABLED) != 0;
  UINT state = DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0) | (disabled ? DFCS_INACTIVE : 0);
  DrawFrameControl(dc, &r, DFC_BUTTON, state);
  // A pressed button shifts its caption and icon by one pixel to the right and down.
  int p = pushed ? 1 : 0;
  HGDIOBJ oldFont = SelectObject(dc, GetStockObject(DEFAULT_GUI_FONT));
  SetTextColor(dc, RGB(0, 0, 0));
  int oldMode = SetBkMode(dc, TRANSPARENT);
  const CString& caption = m_captions[index];
  RECT measure = {0, 0, 0, 0};
  DrawTextW(dc, caption, -1, &measure, DT_SINGLELINE | DT_CALCRECT);
  int width = r.right - r.left, height = r.bottom - r.top, textWidth = measure.right - measure.left;
  // Centres icon and caption as one group. With a button 100 wide at 0 and a caption 34 wide, the
  // text starts at (100 - 34 - 26) / 2 + 24 = 44 and the icon at 44 - 30 = 14.
  int left = r.left + p + (width - textWidth - 26) / 2 + 24;
  RECT text = {left, r.top + p, r.right, r.bottom + p};
  DrawTextW(dc, caption, -1, &text, DT_SINGLELINE | DT_VCENTER);
  HICON icon = m_hIcons[kButtonIcon[index]];
  if (icon) {
    int x = left - 30, y = p + (height - 32) / 2 + r.top;
    if (disabled)
      DrawStateW(dc, nullptr, nullptr, reinterpret_cast<LPARAM>(icon), 0, x, y, 32, 32, DST_ICON | DSS_DISABLED);
    else
      DrawIconEx(dc, x, y, icon, 32, 32, 0, nullptr, DI_NORMAL);
  }
  if ((dis->itemState & ODS_FOCUS) && !pushed) {
    RECT focus = {r.left + 3, r.top + 3, r.right - 3, r.bottom - 3};
    DrawFocusRect(dc, &focus);
  }
  // The DC belongs to the caller, so the background mode and the font go back in.
  SetBkMode(dc, oldMode);
  SelectObject(dc, oldFont);
}

// However the window goes, the symbols go with it: the set is freed, and all three become nil.
void CGSelDlg::OnNcDestroy() {
  ads_name set;
  // The set is freed while the symbol still names it; the loop below then clears the symbol.
  if (HeldSet(set)) acedSSFree(set);
  for (const TCHAR* symbol : {kGSelSsSymbol, kGSelPtSymbol, kGSelSwSymbol}) {
    resbuf* value = nullptr;
    if (acedGetSym(symbol, &value) == RTNORM && value && value->restype != RTNIL) PutNil(symbol);
    acutRelRb(value);
  }
  m_dlgFont.Detach();
  CDialog::OnNcDestroy();
}

void CGSelDlg::PostNcDestroy() {
  // Deleted by its owner (m_pDocument cleared), the palette is already out of the array.
  if (!m_pDocument) return;
  // The reactor drops its pointer before the object goes, so its list never holds a deleted
  // palette.
  if (g_pGSelReactor) g_pGSelReactor->Forget(this);
  delete this;
}
