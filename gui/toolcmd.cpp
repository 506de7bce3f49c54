// The button panels and their macros.
#include "toolcmd.h"

#include <cwctype>

#include "gui_app.h"
#include "gui_watch.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"
#include "tb_handler.h"
#include "tvx_bind.h"
#ifdef TVX_GUI_TABBAR
#include "tabbar.h"
#include "tabbar_frame.h"
#else
#include "toolbox.h"
#endif
#include "gui_resources.h"
#include "toolbox_images.h"

#ifndef CBRS_SIZE_FIXED
#define CBRS_SIZE_FIXED 0x0400L
#endif

namespace {

constexpr int kButtonWidth = 23;
constexpr int kButtonHeight = 22;
constexpr DWORD kPanelStyle = 0x5000F022;  // child, visible, the toolbar control's panel bits

// A command runs: the document's record holds an outer LISP expression, or CMDNAMES is not empty.
bool CommandRunning() {
  // A missing reactor or an unlisted document is no verdict, so the test falls through to
  // CMDNAMES. An open LISP expression counts even while CMDNAMES is empty.
  if (CDocReactor* docs = Tvx_GetDocReactor()) {
    int i = docs->FindDoc(acDocManager->curDocument());
    if (i >= 0 && !docs->Record(i)->m_strLisp.IsEmpty()) return true;
  }
  resbuf rb{};
  if (Tvx_GetVar(L"CMDNAMES", &rb) != RTNORM || rb.restype != RTSTR) return false;
  // The string has to be examined before acutDelString releases it; afterwards the pointer is
  // dead.
  bool running = rb.resval.rstring && *rb.resval.rstring;
  acutDelString(rb.resval.rstring);
  return running;
}

// A palette display with PaletteOff keeps the images' light grey.
bool KeepGrey() {
  return Tvx_ColorTable().GetPaletteFlag() && Tvx_App().m_nPaletteOff;
}

#ifndef TVX_GUI_TABBAR

// Whether a state button's document state is on: the draft mode, or the draft lines shown.
bool StateButtonOn(const CString& image) {
  // The tool box reads bit 1 of TvxVisibleMode with default 0: a value of 3 means on, 2 means off,
  // and a missing setting means off. The tab-bar branch of CreateButtons tests bit 2 with default
  // 15 instead, so there a missing setting means on.
  if (image.CompareNoCase(TVX_BMP_HOJOMODE) == 0) return Tvx_GetCfgCurInt(L"TvxHojoMode", 0) != 0;
  return (Tvx_GetCfgCurInt(L"TvxVisibleMode", 0) & 1) != 0;
}
#endif

}  // namespace

CToolCmd::CToolCmd(int tab) : m_record(tab) {}

#ifdef TVX_GUI_TABBAR
CToolCmd::~CToolCmd() {
  delete m_pImages;
  m_pImages = nullptr;
  // Destroying the window here keeps this class's overrides in force for the messages sent
  // meanwhile; in the base destructor they would no longer be reached.
  if (GetSafeHwnd()) DestroyWindow();
}
#endif

bool CToolCmd::CreatePanel(CWnd* parent) {
  // A second call keeps the existing window and its buttons and still reports success.
  if (GetSafeHwnd()) return true;
  CRect rc(0, 0, kButtonWidth, kButtonHeight);
  if (!Create(kPanelStyle, rc, parent, 32001 + static_cast<UINT>(m_record.m_nTab))) return false;
  SetStyle(GetStyle() | TBSTYLE_FLAT);
  SetButtonSize(CSize(kButtonWidth, kButtonHeight));
  return true;
}

int CToolCmd::LoadButtons(const CString* setKey) {
  return m_record.LoadButtons(setKey);
}

void CToolCmd::CreateButtons() {
  // The record must have been loaded first, since the buttons are built from it. Without a window
  // nothing changes, not even the images.
  if (!GetSafeHwnd()) return;
  while (GetButtonCount() > 0) DeleteButton(0);
  m_bStateButtons = 0;
  delete m_pImages;
  CMyResource* res = Tvx_GetResource();
  HMODULE modules[3] = {};
  // Without a resource object the three module handles stay null, the folder is empty and the
  // third constructor argument is false.
  for (int k = 0; k < 3 && res; ++k) modules[k] = res->m_modules[k][0];
#ifdef TVX_GUI_TABBAR
  constexpr size_t kImageRoom = 768;
#else
  constexpr size_t kImageRoom = kTvxButtonImageBytes;
#endif
  m_pImages = new CResBit(res ? res->m_folder : CString(), modules, res != nullptr, kImageRoom);
  // KeepGrey is evaluated for the images here, at button creation, whereas the background painting
  // asks again each time. A changed PaletteOff therefore needs another CreateButtons before the
  // images are asked for with the new value.
  m_pImages->BuildWhenDrawn(m_record, m_record.m_inner, KeepGrey());
#ifndef TVX_GUI_TABBAR
  int images = 0;  // the tab bar's buttons take their images from elsewhere
#endif
  for (int i = 0; i < m_record.GetCount(); ++i) {
    CString def = m_record.GetDefinition(i);
    TBBUTTON b{};
    b.iBitmap = -1;
    if (Tvx_IsSeparatorDef(def)) {
      b.fsStyle = TBSTYLE_SEP;
    } else {
#ifndef TVX_GUI_TABBAR
      // Image numbers count buttons only, while command ids count definitions. For button,
      // separator, button the images are 0, -1 and 1, but the ids come from positions 0 and 2.
      b.iBitmap = images++;
#endif
      b.idCommand = m_record.CommandId(i);
      b.fsState = TBSTATE_ENABLED;
      CString image = Tvx_ButtonField(def, 1);
      bool toggle = image.CompareNoCase(TVX_BMP_HOJOMODE) == 0 || image.CompareNoCase(TVX_BMP_VISIBLE) == 0;
      // A check-style button stays down after a click, which suits the two buttons that mirror a
      // document setting. The initial state is read from the configuration just below.
      b.fsStyle = toggle ? TBSTYLE_CHECK : TBSTYLE_BUTTON;
      if (image.CompareNoCase(TVX_BMP_HOJOMODE) == 0 && Tvx_GetCfgCurInt(L"TvxHojoMode", 0))
        b.fsState |= TBSTATE_CHECKED;
#ifdef TVX_GUI_TABBAR
      if (image.CompareNoCase(TVX_BMP_VISIBLE) == 0 && (Tvx_GetCfgCurInt(L"TvxVisibleMode", 15) & 2))
        b.fsState |= TBSTATE_CHECKED;
#else
      if (image.CompareNoCase(TVX_BMP_VISIBLE) == 0 && (Tvx_GetCfgCurInt(L"TvxVisibleMode", 0) & 1))
        b.fsState |= TBSTATE_CHECKED;
#endif
      if (toggle) m_bStateButtons = 1;
    }
    AddButtons(1, &b);
  }
#ifndef TVX_GUI_TABBAR
  // The first panel with two buttons sets the pitch for the whole tool box; later panels find it
  // non-zero and leave it. It is measured before SetColumns adds wrap bits. If the second button
  // does not lie to the right of the first, the button width plus one is used: a 23 pixel button
  // gives 24.
  if (m_pBox && m_pBox->m_nPitchX == 0 && GetButtonCount() >= 2) {
    RECT r0{}, r1{};
    GetItemRect(0, &r0);
    GetItemRect(1, &r1);
    int pitch = r1.left - r0.left;
    m_pBox->m_nPitchX = pitch > 0 ? pitch : (r0.right - r0.left) + 1;
  }
#endif
  // The buttons just added carry no wrap bits, so the current column count has to be applied
  // again.
  SetColumns(m_nColumns);
  CString title;
  title.Format(L"TvxToolBox%d", m_record.m_nTab + 1);
  SetWindowTextW(title);
  // TB_SETPARENT makes the toolbar send its notifications to the handler window instead of its
  // real parent. The window hierarchy itself stays as it is.
  if (CTBHandler* handler = Tvx_App().m_pHandler)
    if (handler->GetSafeHwnd()) SendMessage(TB_SETPARENT, reinterpret_cast<WPARAM>(handler->m_hWnd));
}

void CToolCmd::SetColumns(int count) {
  // Zero and negative counts end up as one column, so the row counter below can reach the limit.
  if (count < 2) count = 1;
  m_nColumns = count;
  int n = GetButtonCount(), inRow = 0;
  for (int i = 0; i < n; ++i) {
    TBBUTTON b{};
    GetButton(i, &b);
    TBBUTTON next{};
    // The index test comes first so that the last button is not followed by a read past the end.
    bool sepNext = i + 1 < n && GetButton(i + 1, &next) && (next.fsStyle & TBSTYLE_SEP);
    bool wrap = false;
    if (b.fsStyle & TBSTYLE_SEP) {
      // The separator breaks the row only if buttons stand before it in that row, so two
      // separators in succession give one break.
      wrap = inRow > 0;
      inRow = 0;
    } else if (++inRow == count) {
      // A full row followed by a separator leaves the break to the separator. With four columns,
      // four buttons and a separator, the fourth button does not wrap and inRow stays 4; the
      // separator then sees 4 > 0 and wraps. Breaking at both would leave an extra row.
      wrap = !sepNext;
      if (wrap) inRow = 0;
    }
    BYTE state = static_cast<BYTE>(GetState(b.idCommand));
    if (b.fsStyle & TBSTYLE_SEP) {
      // Separators have no command id: their state goes through the button itself.
      state = b.fsState;
    }
    // Only the wrap bit is changed, so enabled and checked states survive a new column count.
    state = wrap ? (state | TBSTATE_WRAP) : (state & ~TBSTATE_WRAP);
    if (b.fsStyle & TBSTYLE_SEP) {
      // Deleting and reinserting at the same index keeps the button count and order, so n and i
      // remain valid for the rest of the loop.
      DeleteButton(i);
      b.fsState = state;
      InsertButton(i, &b);
    } else {
      SetState(b.idCommand, state);
    }
  }
  AutoSize();
  Invalidate();
}

CSize CToolCmd::GetButtonExtent() const {
  CSize extent(0, 0);
  for (int i = 0; i < GetButtonCount(); ++i) {
    RECT r{};
    GetItemRect(i, &r);
    // Right and bottom edges are measured from the client origin, so the extent includes the space
    // before the first button. Separators count too, and an empty toolbar gives 0 by 0.
    if (r.right > extent.cx) extent.cx = r.right;
    if (r.bottom > extent.cy) extent.cy = r.bottom;
  }
  return extent;
}

int CToolCmd::ButtonAt(CPoint pt) const {
  for (int i = 0; i < GetButtonCount(); ++i) {
    TBBUTTON b{};
    RECT r{};
    GetButton(i, &b);
    GetItemRect(i, &r);
    // The toolbar index is turned into a definition index through the command id. On tab 1, id
    // 2204 gives 2204 - 2101 - 100 = 3. CreateButtons numbers its buttons by the same scheme.
    if (!(b.fsStyle & TBSTYLE_SEP) && ::PtInRect(&r, pt)) return b.idCommand - 2101 - 100 * m_record.m_nTab;
  }
  return -1;
}

void CToolCmd::ExecuteButton(int id) {
  // The last two digits of the id are the one-based position: 2204 gives 4, hence definition 3.
  // The tab number is not checked, so the caller has to pick the right panel.
  int position = id % 100 - 1;
  CString def = m_record.GetDefinition(position);
  if (def.IsEmpty() || def.Find(L"--") >= 0) return;
  Tvx_SetIsXYFilter(0);
  // Whether a command is running is asked at the moment of the click, because the text differs
  // between the two cases.
  CString text = Tvx_ButtonCommandText(Tvx_ButtonField(def, 4), m_record.GetMode(position), CommandRunning());
  // sendStringToExecute queues the text for the document; the macro has not run yet when this
  // method returns.
  if (!text.IsEmpty()) acDocManager->sendStringToExecute(acDocManager->curDocument(), text, true, false, true);
  // The focus goes back to the frame even when the macro text was empty, so that typing reaches
  // the host again.
  if (CWnd* frame = acedGetAcadFrame()) frame->SetFocus();
}

#ifdef TVX_GUI_TABBAR
void CToolCmd::OnMouseMove(UINT flags, CPoint pt) {
  CLoadApp& app = Tvx_App();
  CMyTab* tab = app.m_pTabBar;
  HWND frame = adsw_acadMainWnd();
  if (app.m_bStarting || !tab || ::GetActiveWindow() != frame || !tab->IsWindowVisible()) {
    CToolBarCtrl::OnMouseMove(flags, pt);
    return;
  }
  // A hidden panel counts as having no button under the pointer, which lets the branch below clear
  // a hint left over from it.
  int position = IsWindowVisible() ? ButtonAt(pt) : -1;
  CTBHandler* handler = app.m_pHandler;
  if (position >= 0) {
    int id = m_record.CommandId(position);
    // The hints are renewed only when the button differs from the last recorded id, so moving
    // within one button does not restart them. Without a handler there is nothing to compare with
    // and they are set on each move.
    if (!handler || id != handler->m_nLastId) {
      CString def = m_record.GetDefinition(position);
      CRect rc;
      GetWindowRect(&rc);
      Tvx_ShowStatusHint(Tvx_ButtonField(def, 3), id, &rc);
      Tvx_ShowHint(Tvx_ButtonField(def, 2), 0);
    }
  } else if (handler && handler->m_nLastId != -1) {
    Tvx_ShowStatusHint(nullptr, -1, nullptr);
    Tvx_ShowHint(nullptr, 0);
  }
  CToolBarCtrl::OnMouseMove(flags, pt);
}

int CToolCmd::OnMouseActivate(CWnd* top, UINT hit, UINT msg) {
  if (!Tvx_App().m_bStarting)
    if (HWND frame = adsw_acadMainWnd()) ::SetFocus(frame);
  // MA_NOACTIVATE refuses the activation but still delivers the click, so the button works while
  // the frame holds the focus.
  return MA_NOACTIVATE;
}

void CToolCmd::OnRButtonDown(UINT flags, CPoint pt) {
  CToolBarCtrl::OnRButtonDown(flags, pt);
}

bool CToolCmd::CreateToolBoxPanel(CMyWindow*, CTvxToolBox*) {
  return false;
}

void CToolCmd::OnRButtonUp(UINT flags, CPoint pt) {
  CMyTab* tab = Tvx_App().m_pTabBar;
  if (!tab || !tab->m_pPalette || !tab->m_pPalette->GetSafeHwnd()) return;
  // The point is the palette's, as if the click had been on it.
  MapWindowPoints(tab->m_pPalette, &pt, 1);
  // The message is posted, so this handler has returned before the palette reacts to the click.
  tab->m_pPalette->PostMessage(WM_RBUTTONUP, flags, MAKELPARAM(pt.x, pt.y));
}
#else
namespace {
// The tooltip shared by all panels, made by the first one.
HWND g_tooltip = nullptr;
}  // namespace

bool CToolCmd::CreateToolBoxPanel(CMyWindow* box, CTvxToolBox* tab) {
  // Box, tab and column count have to be set before CreateButtons, which stores the pitch in the
  // box and lays out the columns.
  m_pBox = box;
  m_pTab = tab;
  m_nColumns = box->m_nColumns;
  CAcModuleResourceOverride resources(Tvx_GuiInstance());
  if (!GetSafeHwnd()) {
    CRect rc(0, 0, kButtonWidth, kButtonHeight);
    if (!Create(WS_CHILD | WS_VISIBLE | CBRS_ALIGN_ANY | CBRS_FLYBY | CBRS_SIZE_FIXED, rc, tab,
                32001 + static_cast<UINT>(m_record.m_nTab))) {
      CString text = L"[Err 301]\n " + thunk_getTvxProductName() + L"の初期化に失敗しました.";
      Tvx_MessageBox(text, nullptr, MB_OK);
      return false;
    }
    SetStyle(GetStyle() | TBSTYLE_FLAT);
    SetButtonSize(CSize(kButtonWidth, kButtonHeight));
  }
  // Loading comes first: the tab window takes its caption and colours from the record, and
  // CreateButtons takes the definitions.
  LoadButtons();
  tab->m_caption = m_record.m_caption;
  tab->m_outer = m_record.m_outer;
  tab->m_inner = m_record.m_inner;
  CreateButtons();
  // The first panel makes the tooltip and later ones only register with it. A handle whose window
  // has gone is replaced.
  if (!g_tooltip || !::IsWindow(g_tooltip))
    g_tooltip = ::CreateWindowExW(0, L"tooltips_class32", L"", TTS_ALWAYSTIP, 0, 0, 0, 0, m_hWnd, nullptr,
                                  nullptr, nullptr);
  if (g_tooltip) {
    TOOLINFOW info{};
    info.cbSize = sizeof info;
    info.hwnd = m_hWnd;
    info.uId = static_cast<UINT_PTR>(m_record.m_nTab);
    // One tool covers the whole panel instead of one per button. The callback text makes the
    // tooltip ask this window for its text when it is about to show.
    info.rect = RECT{0, 0, 999, 999};
    info.lpszText = LPSTR_TEXTCALLBACKW;
    ::SendMessageW(g_tooltip, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
  }
  return true;
}

void CToolCmd::OnMouseMove(UINT flags, CPoint pt) {
  CToolBarCtrl::OnMouseMove(flags, pt);
  CLoadApp& app = Tvx_App();
  if (app.m_bStarting || !m_pBox || ::GetActiveWindow() != adsw_acadMainWnd()) return;
  // The tab window gets the move before the panel looks for a button, with the point still in
  // panel coordinates.
  if (m_pTab) m_pTab->OnMouseMove(flags, pt);
  CTBHandler* handler = app.m_pHandler;
  int position = ButtonAt(pt);
  CString def = m_record.GetDefinition(position);
  CString help = position >= 0 ? Tvx_ButtonField(def, 3) : CString();
  if (position < 0 || help.IsEmpty()) {
    // Forgetting the id makes the tooltip start again when the pointer comes back to the same
    // button.
    m_nHoverId = 0;
    if (handler && handler->m_nLastId != -1) Tvx_ShowStatusHint(nullptr, -1, nullptr);
    return;
  }
  int id = m_record.CommandId(position);
  if (handler && handler->m_nLastId != id) {
    CRect rc;
    GetWindowRect(&rc);
    Tvx_ShowStatusHint(help, id, &rc);
  }
  // Windows can send WM_MOUSEMOVE without any movement; the point test keeps such a message from
  // restarting the tooltip.
  if (id != m_nHoverId && pt != m_lastPoint) {
    m_nHoverId = id;
    m_lastPoint = pt;
    // All buttons share one tool rectangle, so the tooltip cannot notice a change of button
    // itself. Switching it off and on drops the old tip, and the relayed move starts it for the
    // new button.
    if (g_tooltip) {
      ::SendMessageW(g_tooltip, TTM_ACTIVATE, FALSE, 0);
      ::SendMessageW(g_tooltip, TTM_ACTIVATE, TRUE, 0);
      MSG msg{m_hWnd, WM_MOUSEMOVE, flags, MAKELPARAM(pt.x, pt.y), 0, {pt.x, pt.y}};
      ::SendMessageW(g_tooltip, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
    }
  }
}

int CToolCmd::OnMouseActivate(CWnd* top, UINT hit, UINT msg) {
  if (!Tvx_App().m_bStarting && m_pBox) m_pBox->SetFocus();
  return MA_NOACTIVATE;
}

void CToolCmd::OnRButtonUp(UINT flags, CPoint pt) {
  CToolBarCtrl::OnRButtonUp(flags, pt);
}

void CToolCmd::OnRButtonDown(UINT flags, CPoint pt) {
  // The tab is recorded one-based, tab 0 as 1, before the message goes to the box. SendMessage
  // returns only when the box has dealt with the click.
  Tvx_RightClickedTab() = m_record.m_nTab + 1;
  if (!m_pBox) return;
  MapWindowPoints(m_pBox, &pt, 1);
  m_pBox->SendMessage(WM_RBUTTONDOWN, flags, MAKELPARAM(pt.x, pt.y));
}

void CToolCmd::OnPaint() {
  // The toolbar paints first and validates its update region, which is why the images are then
  // drawn through a client DC rather than a paint DC.
  Default();
  if (!m_pImages) return;
  CClientDC dc(this);
  bool keepGrey = KeepGrey();
  auto s = &CMyWindow::S;
  for (int i = 0; i < m_record.GetCount(); ++i) {
    CString def = m_record.GetDefinition(i);
    if (Tvx_IsSeparatorDef(def)) continue;
    int id = m_record.CommandId(i);
    // The image goes by definition index and the rectangle by toolbar index, so the button is
    // looked up by its command id.
    int index = CommandToIndex(static_cast<UINT>(id));
    if (index < 0) continue;
    CRect r;
    GetItemRect(index, &r);
    CString image = Tvx_ButtonField(def, 1);
    bool stateButton = image.CompareNoCase(TVX_BMP_HOJOMODE) == 0 || image.CompareNoCase(TVX_BMP_VISIBLE) == 0;
    bool checked = false;
    if (stateButton) {
      checked = StateButtonOn(image);
      // The setting can change without a click, so the button is brought into line while painting.
      // Calling CheckButton only on a difference keeps painting from causing more painting.
      if ((IsButtonChecked(id) != FALSE) != checked) CheckButton(id, checked);
    }
    int x = r.left + 3, y = r.top + 3;
    if (!checked) {
      m_pImages->Draw(dc.m_hDC, i, x, y, s, false);
      continue;
    }
    CRect back(r);
    back.InflateRect(s(2), s(2));
    dc.FillSolidRect(back, keepGrey ? RGB(192, 192, 192) : m_record.m_inner);
    // One pixel right and down makes the icon look pressed; the black upper left and white lower
    // right edges complete the sunken look.
    ++x;
    ++y;
    m_pImages->Draw(dc.m_hDC, i, x, y, s, true);
    CPen black(PS_SOLID, 1, RGB(0, 0, 0)), white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc.SelectObject(&black);
    dc.MoveTo(x - s(1), y + s(16));
    dc.LineTo(x - s(1), y - s(1));
    dc.LineTo(x + s(17), y - s(1));
    dc.SelectObject(&white);
    dc.MoveTo(x - s(1), y + s(17));
    dc.LineTo(x + s(17), y + s(17));
    dc.LineTo(x + s(17), y - s(2));
    // The pens are destroyed at the end of each pass, and GDI does not delete a pen that is still
    // selected.
    dc.SelectObject(old);
  }
}

// The shared tooltip goes with the last panel.
CToolCmd::~CToolCmd() {
  delete m_pImages;
  m_pImages = nullptr;
  // Caption and colours are taken back from the tab window before the record is written, so the
  // tab object must outlive its panel.
  if (m_record.m_bWriteBack && m_pTab) {
    m_record.m_caption = m_pTab->m_caption;
    m_record.m_outer = m_pTab->m_outer;
    m_record.m_inner = m_pTab->m_inner;
    m_record.WriteBack();
  }
  if (g_tooltip && ::IsWindow(g_tooltip) && ::GetParent(g_tooltip) == m_hWnd) {
    ::DestroyWindow(g_tooltip);
    g_tooltip = nullptr;
  }
  if (GetSafeHwnd()) DestroyWindow();
}
#endif

// The panel colour behind the buttons (light grey on a palette display with PaletteOff).
BOOL CToolCmd::OnEraseBkgnd(CDC* dc) {
  CLoadApp& app = Tvx_App();
  // Returning TRUE claims the background as erased, which keeps the default erasing out. During
  // start-up the area is simply left as it is.
  if (!dc || app.m_bStarting) return TRUE;
#ifndef TVX_GUI_TABBAR
  // The command tab shows the dialog over the panel.
  if (m_pTab && m_pTab->m_bCmdTab) return TRUE;
#endif
  CRect rc;
  GetClientRect(&rc);
  if (KeepGrey()) {
    dc->FillRect(rc, CBrush::FromHandle(static_cast<HBRUSH>(GetStockObject(LTGRAY_BRUSH))));
    CPen white(PS_SOLID, 1, RGB(255, 255, 255));
    CPen* old = dc->SelectObject(&white);
    dc->MoveTo(rc.left, rc.bottom - 1);
    dc->LineTo(rc.left, rc.top);
    dc->LineTo(rc.right, rc.top);
    dc->SelectObject(old);
    return TRUE;
  }
  // The colour is read from the record at each erase, so a new inner colour shows at the next
  // repaint without rebuilding the buttons.
  dc->FillSolidRect(rc, m_record.m_inner);
  return TRUE;
}
