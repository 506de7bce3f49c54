/*
 * Moves, copies, rotates, stretches, scales, erases or picks entities from a modeless palette
 * while the command line prompts stay in use. The buttons do no editing: they store an action in
 * m_pending and cancel the open prompt, whose RTCAN gives control back to a step or to Run, which
 * carries the action out. Run repeats selection, base point and Execute until a step tells it to
 * stop. m_stack holds the selection sets and the steps that can be taken back, and m_base follows
 * them in UCS coordinates. Tvx_RunLayerViewCadDialog creates, places and deletes the dialog.
 */
#include "layerview/lv_modydlg.h"

#include <cmath>

#include "layerview/lv_settings.h"
#include "tvx_dlgdriver.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#include "tvx_undo.h"

namespace {

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

using D = CLayViewModyDlg;
constexpr double kTiny = 1e-6;
constexpr double kTwoPi = 6.283185307179586;

TvxDlgTemplate ModyTemplate() {
  TvxDlgTemplate t;
  t.id = D::IDD;
  t.caption = L"Layer View/CAD操作";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_SETFONT | DS_MODALFRAME;
  t.exStyle = WS_EX_TOPMOST | WS_EX_TOOLWINDOW;
  t.cx = 150;
  t.cy = 310;
  t.pointSize = 8;
  auto add = [&t](UINT id, const wchar_t* cls, const wchar_t* text, DWORD style, int x, int y, int cx, int cy) {
    t.items.push_back({id, cls, text, style, x, y, cx, cy});
  };
  const DWORD button = BS_PUSHBUTTON | WS_TABSTOP;
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP;
  add(D::kModeGroup, L"Button", L"動作モード", BS_GROUPBOX, 4, 2, 142, 62);
  const wchar_t* modes[8] = {L"平行移動", L"平行コピー", L"回転移動", L"回転コピー",
                             L"ストレッチ", L"拡大/縮小", L"削除",     L"一部図形の選択"};
  // Two columns of four rows: i = 5 gives x = 78 and y = 12 + 12 * 2 = 36. WS_GROUP on the first
  // button alone makes the eight one radio group, which ends at the next control with WS_GROUP.
  for (int i = 0; i < 8; ++i)
    add(D::kFirstMode + static_cast<UINT>(i), L"Button", modes[i],
        BS_AUTORADIOBUTTON | WS_TABSTOP | (i == 0 ? WS_GROUP : 0), i % 2 == 0 ? 10 : 78, 12 + 12 * (i / 2), 66, 10);
  add(D::kDimGroup, L"Button", L"寸法値オプション", BS_GROUPBOX | WS_GROUP, 4, 68, 142, 24);
  add(D::kDimHome, L"Button", L"HOMEへ移動", BS_AUTOCHECKBOX | WS_TABSTOP, 10, 78, 64, 10);
  add(D::kDimDec, L"Button", L"精度を更新", BS_AUTOCHECKBOX | WS_TABSTOP, 78, 78, 64, 10);
  add(D::kScaleGroup, L"Button", L"動作モード2", BS_GROUPBOX | WS_GROUP, 4, 96, 142, 24);
  add(D::kByFactor, L"Button", L"尺度", BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP, 10, 106, 50, 10);
  add(D::kByReference, L"Button", L"参照", BS_AUTORADIOBUTTON | WS_TABSTOP, 78, 106, 50, 10);
  add(D::kAmountGroup, L"Button", L"変形量", BS_GROUPBOX | WS_GROUP, 4, 124, 142, 40);
  // The rows for X/Y, angle, factor and lengths overlap within the group. ApplyLayout shows one of
  // these sets at a time, so a control added here needs an entry in its table and in kMembers too.
  add(D::kXLabel, L"Static", L"X：", 0, 10, 136, 16, 8);
  add(D::kX, L"Edit", L"0", edit, 28, 134, 80, 12);
  add(D::kYLabel, L"Static", L"Y：", 0, 10, 150, 16, 8);
  add(D::kY, L"Edit", L"0", edit, 28, 148, 80, 12);
  add(D::kAngleLabel, L"Static", L"θ：", 0, 10, 136, 16, 8);
  add(D::kAngle, L"Edit", L"0", edit, 28, 134, 80, 12);
  add(D::kPickAngle, L"Button", L"", button, 112, 133, 16, 14);
  add(D::kFactor, L"Edit", L"1", edit, 10, 134, 80, 12);
  add(D::kSpin, L"msctls_updown32", L"", UDS_ARROWKEYS, 90, 134, 10, 12);
  add(D::kRefLabel, L"Static", L"参照する長さ：", 0, 10, 136, 54, 8);
  add(D::kRefLength, L"Edit", L"1", edit, 64, 134, 50, 12);
  add(D::kPickRef, L"Button", L"", button, 118, 133, 16, 14);
  add(D::kNewLabel, L"Static", L"新しい長さ：", 0, 10, 150, 54, 8);
  add(D::kNewLength, L"Edit", L"1", edit, 64, 148, 50, 12);
  add(D::kPickNew, L"Button", L"", button, 118, 147, 16, 14);
  add(D::kSelectGroup, L"Button", L"", BS_GROUPBOX | WS_GROUP, 4, 168, 142, 28);
  add(D::kSelectAnew, L"Button", L"選択図形を解除", button, 10, 178, 60, 14);
  add(D::kAdd, L"Button", L"追加", button, 74, 178, 32, 14);
  add(D::kRemove, L"Button", L"除外", button, 108, 178, 32, 14);
  add(D::kBasePoint, L"Button", L"基点を指示", button, 4, 200, 142, 14);
  add(D::kStepBack, L"Button", L"直前に戻る", button, 4, 218, 142, 14);
  add(D::kEnd, L"Button", L"終了", button, 4, 236, 142, 14);
  return t;
}

void RegisterTemplate() {
  HINSTANCE inst = ModuleInstance();
  if (!tvx_find_dialog(inst, D::IDD)) tvx_register_dialog(inst ? tvx_module_file_name(inst) : L"", ModyTemplate());
}

// Prompts give points in the user coordinate system while entity transforms work in world
// coordinates; if the UCS cannot be read, the two are taken as equal.
AcGeMatrix3d Ucs() {
  AcGeMatrix3d ucs;
  if (acedGetCurrentUCS(ucs) != RTNORM) ucs.setToIdentity();
  return ucs;
}

double Normalise(double a) {
  // fmod keeps the sign of a, so negative angles get one turn added: -90 degrees becomes 270. A
  // result within 1e-12 of a full turn becomes 0, so that a rounding error such as -1e-15 is not
  // taken for a whole turn.
  a = std::fmod(a, kTwoPi);
  if (a < 0) a += kTwoPi;
  if (a >= kTwoPi - 1e-12) a = 0;
  return a;
}

AcGePoint3d ToPoint(const ads_point p) {
  return AcGePoint3d(p[0], p[1], p[2]);
}

void ToAds(const AcGePoint3d& p, ads_point out) {
  out[0] = p.x;
  out[1] = p.y;
  out[2] = p.z;
}

// The controls of each group that move with it.
struct Member {
  UINT id;
  UINT group;
};
constexpr Member kMembers[] = {
    {D::kDimHome, D::kDimGroup},       {D::kDimDec, D::kDimGroup},         {D::kByFactor, D::kScaleGroup},
    {D::kByReference, D::kScaleGroup}, {D::kXLabel, D::kAmountGroup},      {D::kX, D::kAmountGroup},
    {D::kYLabel, D::kAmountGroup},     {D::kY, D::kAmountGroup},           {D::kAngleLabel, D::kAmountGroup},
    {D::kAngle, D::kAmountGroup},      {D::kPickAngle, D::kAmountGroup},   {D::kFactor, D::kAmountGroup},
    {D::kSpin, D::kAmountGroup},       {D::kRefLabel, D::kAmountGroup},    {D::kRefLength, D::kAmountGroup},
    {D::kPickRef, D::kAmountGroup},    {D::kNewLabel, D::kAmountGroup},    {D::kNewLength, D::kAmountGroup},
    {D::kPickNew, D::kAmountGroup},    {D::kSelectAnew, D::kSelectGroup},  {D::kAdd, D::kSelectGroup},
    {D::kRemove, D::kSelectGroup},
};

}  // namespace

CLayViewModyDlg::CLayViewModyDlg(int mode, CLayerViewSetting* settings, CWnd* parent)
    : m_mode(mode >= 1 && mode <= 8 ? mode : 1), m_settings(settings) {
  RegisterTemplate();
  CDialog::Create(IDD, parent);
  ShowWindow(SW_SHOW);
  AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
  if (doc) {
    // Both settings act on the document's selections and not just on this dialog, so they have to
    // be taken back in the destructor.
    setAllowDuplicateSelection(doc, true);
    m_filter = new CSubEntSelFilter;
    addSSgetFilterInputContextReactor(doc, m_filter);
  }
}

CLayViewModyDlg::~CLayViewModyDlg() {
  AcApDocument* doc = acDocManager ? acDocManager->curDocument() : nullptr;
  if (doc) {
    // The reactor is removed before the filter is deleted, and the document data lets go of its
    // active set before the stack is cleared. The other way round, a pointer to freed memory would
    // stay behind in the document.
    setAllowDuplicateSelection(doc, false);
    if (m_filter) removeSSgetFilterInputContextReactor(doc, m_filter);
  }
  if (TvxModuleDocData* data = Tvx_GetDocData()) data->m_pActiveSsData = nullptr;
  delete m_filter;
  m_stack.Clear();
  if (m_hWnd) DestroyWindow();
}

BOOL CLayViewModyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  for (symbols::CTvxBtn* b : {&m_pickAngle, &m_pickRef, &m_pickNew}) {
    UINT id = b == &m_pickAngle ? kPickAngle : b == &m_pickRef ? kPickRef : kPickNew;
    b->SubclassDlgItem(id, this);
    b->SetIconIds(111, 0);
  }
  // The spin has no style that makes it write to its buddy, so OnSpin sets the text itself.
  SendDlgItemMessage(kSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(GetDlgItem(kFactor)->m_hWnd));
  // The template positions are recorded in client coordinates before ApplyLayout moves anything.
  // It works from these and not from the current positions, so repeated mode changes do not add
  // up.
  m_places.RemoveAll();
  for (HWND child = ::GetWindow(m_hWnd, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
    CRect r;
    ::GetWindowRect(child, &r);
    ScreenToClient(&r);
    m_places.Add(Place{static_cast<UINT>(::GetDlgCtrlID(child)), r});
  }
  auto rect = [this](UINT id) {
    for (INT_PTR i = 0; i < m_places.GetSize(); ++i)
      if (m_places[i].id == id) return m_places[i].rect;
    return CRect();
  };
  // The gaps come from the template: in its units 68 - 64 = 4 between groups, 148 - 134 = 14
  // between rows and 218 - 214 = 4 between buttons.
  m_groupGap = rect(kDimGroup).top - rect(kModeGroup).bottom;
  m_rowGap = rect(kY).top - rect(kX).top;
  m_buttonGap = rect(kStepBack).top - rect(kBasePoint).bottom;
  return TRUE;
}

// ---- controls ----

void CLayViewModyDlg::Enable(UINT id, bool on) {
  if (CWnd* w = GetDlgItem(id)) w->EnableWindow(on ? TRUE : FALSE);
}

void CLayViewModyDlg::Show(UINT id, bool on) {
  if (CWnd* w = GetDlgItem(id)) w->ShowWindow(on ? SW_SHOW : SW_HIDE);
}

// Gives the keyboard back to the drawing, so that what is typed next reaches the open prompt.
void CLayViewModyDlg::FocusDrawing() {
  if (HWND doc = adsw_acadDocWnd()) ::SetFocus(doc);
}

// The action has to be stored before the cancel, because the code behind the cancelled prompt
// reads m_pending. The steps set it to kPendEnd on entry, so an RTCAN that finds kPendEnd comes
// from a plain Esc or the end button.
void CLayViewModyDlg::SetPendingAndCancel(int pending) {
  m_pending = pending;
  Tvx_SendCommandString(L"\x03");
}

void CLayViewModyDlg::EnableSelectControls(bool on) {
  for (UINT id : {kSelectGroup, kSelectAnew, kAdd, kRemove}) Enable(id, on);
}

void CLayViewModyDlg::EnableBackAndBase() {
  Enable(kStepBack, m_stack.CanGoBack());
  AcGeVector3d v;
  bool has = false;
  Enable(kBasePoint, m_stack.GetLastVector(v, has) && has);
}

void CLayViewModyDlg::Highlight(int on) {
  m_stack.Highlight(on, on && m_mode == 5 ? 1 : 0);
}

bool CLayViewModyDlg::ReadValue(UINT id, double& value, bool focusOnError) {
  CString text;
  GetDlgItemText(id, text);
  text.Trim();
  wchar_t out[256] = L"";
  if (!text.IsEmpty() && Tvx_CalcExpression(text, out, 256, &value)) return true;
  if (focusOnError)
    if (CWnd* w = GetDlgItem(id)) w->SetFocus();
  return false;
}

void CLayViewModyDlg::WriteValue(UINT id, double value) {
  wchar_t text[64] = L"";
  acdbRToS(value, -1, 8, text, 64);
  SetDlgItemText(id, text);
}

double CLayViewModyDlg::DrawingFactor() {
  return Tvx_GetCurScaleFactor();
}

bool CLayViewModyDlg::ReadFactor(double& factor) {
  // Factor mode takes the field as it is; reference mode divides the new length by the reference,
  // so 5 and 2 give 2.5. A reference near zero is rejected before the division, and the factor
  // must be positive in both modes.
  if (m_sizeChange != 1) {
    if (!ReadValue(kFactor, factor, true) || factor <= 0) {
      GetDlgItem(kFactor)->SetFocus();
      return false;
    }
    return true;
  }
  double reference = 0, length = 0;
  if (!ReadValue(kRefLength, reference, true) || !ReadValue(kNewLength, length, true)) return false;
  if (std::fabs(reference) < 1e-12) {
    GetDlgItem(kRefLength)->SetFocus();
    return false;
  }
  factor = length / reference;
  return factor > 0;
}

void CLayViewModyDlg::OnSpin(int delta) {
  double value = 0;
  if (!ReadValue(kFactor, value, false) || value <= 0) {
    SendDlgItemMessage(kSpin, UDM_SETPOS32, 0, 1);
    SetDlgItemText(kFactor, L"1");
  } else {
    // The cast drops the fraction: 2.5 with delta 1 gives 3, while 1 with delta -1 gives 0, which
    // becomes 1. The upper limit matches the range set in Run.
    int next = static_cast<int>(value + delta);
    if (next == 0) next = 1;
    if (next < 1) next = 1;
    if (next > 32767) next = 32767;
    CString text;
    text.Format(L"%d", next);
    SetDlgItemText(kFactor, text);
    SendDlgItemMessage(kSpin, UDM_SETPOS32, 0, next);
  }
  FocusDrawing();
}

void CLayViewModyDlg::ApplyLayout() {
  if (!m_hWnd || m_places.GetSize() == 0) return;
  auto rect = [this](UINT id) {
    for (INT_PTR i = 0; i < m_places.GetSize(); ++i)
      if (m_places[i].id == id) return m_places[i].rect;
    return CRect();
  };
  const bool move = m_mode == 1 || m_mode == 2 || m_mode == 5;
  const bool rotate = m_mode == 3 || m_mode == 4;
  const bool scale = m_mode == 6;
  const bool reference = scale && m_sizeChange == 1;
  // False for erase and pick, which take no amount, base point or added objects, so only the mode
  // group and the last two buttons remain.
  const bool operations = m_mode <= 6;
  for (UINT id = kFirstMode; id <= kLastMode; ++id) CheckDlgButton(id, id - kFirstMode + 1 == static_cast<UINT>(m_mode));
  CheckDlgButton(kByFactor, m_sizeChange != 1);
  CheckDlgButton(kByReference, m_sizeChange == 1);
  SetDlgItemText(kAmountGroup, rotate ? L"回転角度" : scale ? L"拡大率" : L"変形量");
  struct Visible {
    UINT id;
    bool on;
  } visible[] = {
      {kDimGroup, m_mode == 5},      {kDimHome, m_mode == 5},        {kDimDec, m_mode == 5},
      {kScaleGroup, scale},          {kByFactor, scale},             {kByReference, scale},
      {kAmountGroup, operations},    {kXLabel, move},                {kX, move},
      {kYLabel, move},               {kY, move},                     {kAngleLabel, rotate},
      {kAngle, rotate},              {kPickAngle, rotate},           {kFactor, scale && !reference},
      {kSpin, scale && !reference},  {kRefLabel, reference},         {kRefLength, reference},
      {kPickRef, reference},         {kNewLabel, reference},         {kNewLength, reference},
      {kPickNew, reference},         {kSelectGroup, operations},     {kSelectAnew, operations},
      {kAdd, operations},            {kRemove, operations},          {kBasePoint, operations && !scale},
  };
  for (const Visible& v : visible) Show(v.id, v.on);

  // The shown groups stacked under the mode group with the template's gaps.
  int y = rect(kModeGroup).bottom + m_groupGap;
  auto place = [&](UINT group, int height) {
    CRect g = rect(group);
    // The group's offset is applied to its members' template positions. For a move, in template
    // units, the amount group goes from 124 to 68, so dy is -56 and the X field goes from 134 to
    // 78.
    int dy = y - g.top;
    if (CWnd* w = GetDlgItem(group)) w->MoveWindow(g.left, y, g.Width(), height);
    for (const Member& m : kMembers) {
      if (m.group != group) continue;
      CRect r = rect(m.id);
      if (CWnd* w = GetDlgItem(m.id)) w->MoveWindow(r.left, r.top + dy, r.Width(), r.Height());
    }
    y += height + m_groupGap;
  };
  if (m_mode == 5) place(kDimGroup, rect(kDimGroup).Height());
  if (scale) place(kScaleGroup, rect(kScaleGroup).Height());
  if (operations) {
    bool twoRows = move || reference;
    // Sets with a single row give up the height of the second: 40 - 14 = 26 template units.
    place(kAmountGroup, rect(kAmountGroup).Height() - (twoRows ? 0 : m_rowGap));
    place(kSelectGroup, rect(kSelectGroup).Height());
  }
  y -= m_groupGap;
  y += m_buttonGap;
  for (UINT id : {kBasePoint, kStepBack, kEnd}) {
    if (id == kBasePoint && !(operations && !scale)) continue;
    CRect r = rect(id);
    if (CWnd* w = GetDlgItem(id)) w->MoveWindow(r.left, y, r.Width(), r.Height());
    y += r.Height() + m_buttonGap;
  }
  CRect window, client;
  GetWindowRect(&window);
  GetClientRect(&client);
  int frame = window.Height() - client.Height();
  SetWindowPos(nullptr, 0, 0, window.Width(), y + frame, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  Invalidate();
  FocusDrawing();
}

BOOL CLayViewModyDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  UINT id = LOWORD(wParam);
  if (lParam && HIWORD(wParam) == BN_CLICKED) {
    LRESULT reflected = 0;
    if (ReflectToChild(WM_COMMAND, wParam, lParam, &reflected)) return TRUE;
    if (id >= kFirstMode && id <= kLastMode) {
      int mode = static_cast<int>(id - kFirstMode) + 1;
      if (mode == m_mode) return TRUE;
      m_mode = mode;
      ApplyLayout();
      // Outside Execute the open prompt can go on, since the mode is read again after it. Inside,
      // the prompt belongs to the old mode and has to be broken off.
      if (m_running) SetPendingAndCancel(kPendMode);
      return TRUE;
    }
    switch (id) {
      case kByFactor:
      case kByReference:
        m_sizeChange = id == kByReference ? 1 : 0;
        ApplyLayout();
        return TRUE;
      case kEnd:
        SetPendingAndCancel(kPendEnd);
        return TRUE;
      case kPickAngle:
      case kPickRef:
      case kPickNew:
        // Stays disabled until PickAngle or MeasureLength enables it again, so the same
        // measurement cannot be requested twice.
        Enable(id, false);
        SetPendingAndCancel(id == kPickAngle ? kPendAngle : id == kPickRef ? kPendRef : kPendNew);
        return TRUE;
      case kSelectAnew:
        SetPendingAndCancel(kPendAnew);
        return TRUE;
      case kAdd:
        SetPendingAndCancel(kPendAdd);
        return TRUE;
      case kRemove:
        SetPendingAndCancel(kPendRemove);
        return TRUE;
      case kBasePoint:
        SetPendingAndCancel(kPendBase);
        return TRUE;
      case kStepBack:
        SetPendingAndCancel(kPendBack);
        return TRUE;
      default:
        break;
    }
  }
  // IDOK and IDCANCEL must not reach CDialog, whose handling would end the dialog while Run is
  // still looping.
  if (id == IDOK || id == IDCANCEL) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CLayViewModyDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* header = reinterpret_cast<NMHDR*>(lParam);
  if (header && header->idFrom == kSpin && header->code == UDN_DELTAPOS) {
    OnSpin(reinterpret_cast<NMUPDOWN*>(lParam)->iDelta);
    if (result) *result = 1;  // the spin's own position stays ours
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

BOOL CLayViewModyDlg::PreTranslateMessage(MSG* msg) {
  // The key is consumed and only moves the focus; it answers the prompt when it is pressed again
  // in the drawing.
  if (msg->message == WM_KEYDOWN && (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE)) {
    FocusDrawing();
    return TRUE;
  }
  return CDialog::PreTranslateMessage(msg);
}

// ---- the loop ----

int CLayViewModyDlg::Run() {
  if (m_settings) {
    m_dimHome = m_settings->GetDimHome();
    m_dimDec = m_settings->GetDimPrecision();
    m_sizeChange = m_settings->GetScaleMode();
  }
  m_running = false;
  m_basePick = true;
  m_pending = kPendEnd;
  m_stack.Clear();
  m_base = AcGePoint3d::kOrigin;
  CheckDlgButton(kDimHome, m_dimHome == 1);
  CheckDlgButton(kDimDec, m_dimDec == 1);
  for (UINT id : {kX, kY, kAngle}) SetDlgItemText(id, L"0");
  for (UINT id : {kFactor, kRefLength, kNewLength}) SetDlgItemText(id, L"1");
  SendDlgItemMessage(kSpin, UDM_SETRANGE32, 1, 32767);
  SendDlgItemMessage(kSpin, UDM_SETPOS32, 0, 1);
  ApplyLayout();
  acedCommandS(RTSTR, L".REDRAW", RTNONE);

  for (;;) {
    // The tests follow the order of an operation: objects, changes to the set, base point,
    // execution. A part can leave another action in m_pending for a later test or for the next
    // pass.
    if (m_pending == kPendAnew || !m_stack.HasObjects(m_mode)) {
      bool ok = Select();
      if (!ok || m_mode == 8) break;
    }
    if (m_pending == kPendAdd || m_pending == kPendRemove) {
      if (!(m_pending == kPendAdd ? AddObjects() : RemoveObjects())) break;
    }
    if (m_pending == kPendBase || m_basePick) {
      if (!PickBasePoint()) break;
    }
    if (m_pending == kPendEnd) {
      // False with another action pending means that a button broke the prompt off. After the add
      // button, for example, m_pending is kPendAdd, so the loop goes on and the next pass calls
      // AddObjects. False with kPendEnd still there ends the dialog; true starts the next round.
      if (!Execute() && m_pending == kPendEnd) break;
      continue;
    }
    // An action no step took up is done here, so that the loop never spins on it.
    switch (m_pending) {
      case kPendBack:
        StepBackFromPrompt();
        m_pending = kPendEnd;
        break;
      case kPendAngle:
        PickAngle();
        break;
      case kPendRef:
      case kPendNew:
        MeasureLength(m_pending);
        break;
      case kPendMode:
        // The new mode is already in m_mode, so clearing the action is enough for the next pass to
        // work with it.
        m_pending = kPendEnd;
        break;
      default:
        break;
    }
  }

  if (m_settings) {
    m_settings->SetDimHome(IsDlgButtonChecked(kDimHome) == BST_CHECKED ? 1 : 0);
    m_settings->SetDimPrecision(IsDlgButtonChecked(kDimDec) == BST_CHECKED ? 1 : 0);
    m_settings->SetScaleMode(m_sizeChange == 1 ? 1 : 0);
  }
  Highlight(0);
  acedCommandS(RTNONE);
  return m_mode;
}

bool CLayViewModyDlg::Select() {
  m_pending = kPendEnd;
  Highlight(0);
  EnableSelectControls(false);
  EnableBackAndBase();
  bool result = false;
  for (;;) {
    ads_name ss = {0, 0};
    int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    if (rc == RTNORM) {
      // The kind of set depends on the mode at the moment the selection ends: 3 for erase, 2 for
      // picking, 0 otherwise. Execute later recognises an erase set by the 3.
      int mode = m_mode == 7 ? 3 : m_mode == 8 ? 2 : 0;
      result = m_stack.AddSelection(ss, mode);
      acedSSFree(ss);
      if (result)
        m_basePick = true;
      else
        acutPrintf(L"\n 選択図形の情報取得に失敗しました。");
      break;
    }
    if (rc == RTERROR) {
      acutPrintf(L"\n 図形が選択されませんでした。");
      continue;
    }
    if (rc == RTCAN) {
      if (m_pending == kPendAngle) {
        PickAngle();
        continue;
      }
      if (m_pending == kPendRef || m_pending == kPendNew) {
        MeasureLength(m_pending);
        continue;
      }
      if (m_pending == kPendBase) {
        result = true;
        break;
      }
      if (m_pending == kPendBack) {
        // With objects in hand, going back means keeping them. Without any, the last step is taken
        // back and the selection is asked for again.
        if (m_stack.HasObjects(m_mode)) {
          m_pending = kPendEnd;
          result = true;
          break;
        }
        AcGeVector3d v;
        bool has = false;
        m_stack.GetLastVector(v, has);
        m_stack.StepBack(v, false, false);
        m_pending = kPendEnd;
        EnableBackAndBase();
        continue;
      }
    }
    result = false;
    break;
  }
  EnableSelectControls(m_stack.HasObjects(m_mode));
  EnableBackAndBase();
  Highlight(1);
  return result;
}

bool CLayViewModyDlg::AddObjects() {
  m_pending = kPendEnd;
  // The add and remove buttons are hidden in these two modes, so a request that meets them is
  // dropped without a prompt.
  if (m_mode == 7 || m_mode == 8) return true;
  EnableSelectControls(false);
  bool result = false;
  for (;;) {
    ads_name ss = {0, 0};
    int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    if (rc == RTNORM) {
      m_stack.AddSelection(ss, 1);
      acedSSFree(ss);
      result = true;
      break;
    }
    if (rc == RTERROR) {
      result = true;
      break;
    }
    if (rc == RTCAN && (m_pending == kPendAngle || m_pending == kPendRef || m_pending == kPendNew)) {
      m_pending == kPendAngle ? PickAngle() : MeasureLength(m_pending);
      continue;
    }
    // Base and back requests stay in m_pending for Run to carry out; a plain Esc falls through
    // with a false result and ends the loop.
    if (rc == RTCAN && (m_pending == kPendBase || m_pending == kPendBack)) {
      if (m_pending == kPendBack) Highlight(1);
      result = true;
      break;
    }
    break;
  }
  EnableSelectControls(m_stack.HasObjects(m_mode));
  Highlight(1);
  return result;
}

bool CLayViewModyDlg::RemoveObjects() {
  m_pending = kPendEnd;
  if (m_mode == 7 || m_mode == 8) return true;
  EnableSelectControls(false);
  CLvSsGetData* top = m_stack.Top();
  TvxModuleDocData* data = Tvx_GetDocData();
  // Old marks are cleared before the set becomes the active one, so the removal below works on the
  // picks of this round. The active pointer must be null again on the way out, or later selections
  // would still be tied to this set.
  m_stack.ClearRemoved();
  if (data) data->m_pActiveSsData = top;
  ArxCmdSetText(L"オブジェクトを選択:");
  bool result = false;
  for (;;) {
    ads_name ss = {0, 0};
    int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    if (rc == RTNORM) {
      // Every pick is taken out, so a set is left only by objects the filter did not see.
      acedSSFree(ss);
      rc = RTERROR;
    }
    if (rc == RTERROR) {
      if (data) data->m_pActiveSsData = nullptr;
      if (top && !top->m_removeList.isEmpty()) {
        top->RemoveMarked();
        result = true;
      }
      break;
    }
    if (rc == RTCAN && (m_pending == kPendAngle || m_pending == kPendRef || m_pending == kPendNew)) {
      m_pending == kPendAngle ? PickAngle() : MeasureLength(m_pending);
      continue;
    }
    if (rc == RTCAN && (m_pending == kPendBase || m_pending == kPendBack)) {
      if (m_pending == kPendBack) Highlight(1);
      result = true;
    }
    break;
  }
  if (data) data->m_pActiveSsData = nullptr;
  // When the last object has gone, a new selection takes the place of any other pending action.
  if (!m_stack.Top() || !m_stack.Top()->HasItems()) m_pending = kPendAnew;
  EnableSelectControls(m_stack.HasObjects(m_mode));
  Highlight(1);
  return result;
}

bool CLayViewModyDlg::PickBasePoint() {
  m_pending = kPendEnd;
  if (m_mode == 6 || m_mode == 7 || m_mode == 8) return true;
  Enable(kPickAngle, false);
  Enable(kBasePoint, false);
  ads_point p;
  int rc = acedGetPoint(nullptr, L"\n基点を指示: ", p);
  bool result = false;
  if (rc == RTNORM) {
    m_base = ToPoint(p);
    m_basePick = false;
    result = true;
  } else if (rc == RTNONE) {
    // Enter leaves m_basePick as it is: with no base yet, MoveStep or RotateStep asks for it;
    // otherwise the old base stays in use.
    result = true;
  } else if (rc == RTCAN) {
    result = m_pending == kPendBack || m_pending == kPendAnew || m_pending == kPendAdd || m_pending == kPendRemove;
  }
  Enable(kPickAngle, true);
  EnableBackAndBase();
  Highlight(1);
  return result;
}

void CLayViewModyDlg::StepBackFromPrompt() {
  AcGeVector3d v;
  bool has = false;
  if (!m_stack.GetLastVector(v, has)) return;
  m_stack.StepBack(v, false, false);
  // A move carried m_base along, so it goes back by the same vector: (10,0) after a move by (10,0)
  // returns to (0,0). A step without a vector tells nothing about the base, which is then asked
  // for anew.
  if (has)
    m_base -= v;
  else
    m_basePick = true;
  EnableBackAndBase();
}

bool CLayViewModyDlg::MoveStep(AcGeVector3d& ucsVector, AcGeMatrix3d& xform, bool& have) {
  // The result says whether the loop goes on, and have says whether there is a transform to apply.
  // True without have means that nothing is changed this time, as after a step back.
  const double f = DrawingFactor();
  for (;;) {
    ads_point p;
    AcGePoint3d second;
    bool got = false;
    int rc;
    if (m_basePick) {
      // Without a base the origin stands in, so that Enter can still run the move from the fields:
      // only the displacement matters.
      m_base = AcGePoint3d::kOrigin;
      rc = acedGetPoint(nullptr, L"\n基点を指示([Enter]=現在のパラメータで実行): ", p);
      if (rc == RTNORM) {
        m_base = ToPoint(p);
        m_basePick = false;
        continue;
      }
    } else {
      ads_point base;
      ToAds(m_base, base);
      rc = acedGetPoint(base, L"\n2点目を指示([Enter]=現在のパラメータで実行): ", p);
      if (rc == RTNORM) {
        second = ToPoint(p);
        AcGeVector3d v = second - m_base;
        // The fields show lengths divided by the drawing's scale factor, and Enter multiplies them
        // back. At a factor of 50, a move of 500 is shown as 10.
        WriteValue(kX, v.x / f);
        WriteValue(kY, v.y / f);
        got = true;
      }
    }
    if (rc == RTNONE) {
      double x = 0, y = 0;
      if (!ReadValue(kX, x, true) || !ReadValue(kY, y, true)) {
        acutPrintf(L"\n ベクトル情報が正しく設定されていません。");
        continue;
      }
      x *= f;
      y *= f;
      if (std::fabs(x) < kTiny && std::fabs(y) < kTiny) continue;
      second = m_base + AcGeVector3d(x, y, 0);
      got = true;
    }
    if (rc == RTCAN) {
      if (m_pending == kPendBack) {
        StepBackFromPrompt();
        m_pending = kPendEnd;
        return true;
      }
      return m_pending == kPendMode;
    }
    if (!got) return false;
    ucsVector = second - m_base;
    if (ucsVector.length() < kTiny) return true;
    // ucsVector stays in UCS coordinates because m_base is kept in them; the transform alone is
    // made in world coordinates.
    AcGeVector3d world = Ucs() * ucsVector;
    xform = AcGeMatrix3d::translation(world);
    have = true;
    // The end point becomes the base of the next step, so moves can be chained without a new base
    // point.
    m_base = second;
    return true;
  }
}

bool CLayViewModyDlg::RotateStep(AcGeMatrix3d& xform, bool& have) {
  for (;;) {
    ads_point p;
    int rc;
    if (m_basePick) {
      rc = acedGetPoint(nullptr, L"\n基点を指示: ", p);
      if (rc == RTNORM) {
        m_base = ToPoint(p);
        m_basePick = false;
        continue;
      }
      // Unlike a move, a rotation depends on where its base lies, so Enter cannot skip the point.
      if (rc == RTNONE) {
        acutPrintf(L"\n 基点を指示してください。");
        continue;
      }
    } else {
      ads_point base;
      ToAds(m_base, base);
      double angle = 0;
      rc = acedGetAngle(base, L"\n回転角度を入力([Enter]=現在のパラメータで実行):", &angle);
      if (rc == RTNORM) {
        angle = Normalise(angle);
        WriteValue(kAngle, angle * 180.0 / M_PI);
      } else if (rc == RTNONE) {
        double degrees = 0;
        if (!ReadValue(kAngle, degrees, true)) {
          acutPrintf(L"\n 角度情報が正しく設定されていません。");
          continue;
        }
        angle = Normalise(degrees * M_PI / 180.0);
        if (angle < 1e-12) continue;
      }
      if (rc == RTNORM || rc == RTNONE) {
        if (angle < 1e-12) return true;
        AcGePoint3d world = Ucs() * m_base;
        // Read from the right: base to the origin, turn, and back. With base (10,0) and 90
        // degrees, the point (12,0) becomes (2,0), then (0,2), then (10,2).
        xform = AcGeMatrix3d::translation(world.asVector()) * AcGeMatrix3d::rotation(angle, AcGeVector3d::kZAxis) *
                AcGeMatrix3d::translation(-world.asVector());
        have = true;
        return true;
      }
    }
    if (rc == RTCAN) {
      if (m_pending == kPendAngle) {
        PickAngle();
        continue;
      }
      if (m_pending == kPendBack) {
        StepBackFromPrompt();
        m_pending = kPendEnd;
        return true;
      }
      return m_pending == kPendMode;
    }
    return false;
  }
}

bool CLayViewModyDlg::ScaleStep(AcGeMatrix3d& xform, bool& have) {
  // Each scaling asks for its own base, and the flag left set makes a following move or rotation
  // ask for one too.
  m_basePick = true;
  for (;;) {
    ads_point p;
    int rc = acedGetPoint(nullptr, L"\n基点を指示: ", p);
    if (rc == RTNONE) {
      acutPrintf(L"\n 基点を指示してください。");
      continue;
    }
    if (rc == RTNORM) {
      m_base = ToPoint(p);
      double factor = 1;
      // The fields are read after the point is picked, so values typed or measured during the
      // prompt still count.
      if (!ReadFactor(factor)) {
        acutPrintf(L"\n 拡大率が正しく設定されていません。");
        continue;
      }
      if (std::fabs(factor - 1) < kTiny) return true;
      xform = AcGeMatrix3d::scaling(factor, Ucs() * m_base);
      have = true;
      return true;
    }
    if (rc == RTCAN) {
      if (m_pending == kPendRef || m_pending == kPendNew) {
        MeasureLength(m_pending);
        continue;
      }
      if (m_pending == kPendBack) {
        StepBackFromPrompt();
        m_pending = kPendEnd;
        return true;
      }
      return m_pending == kPendMode;
    }
    return false;
  }
}

bool CLayViewModyDlg::Execute() {
  m_pending = kPendEnd;
  if (m_mode == 8) return true;
  Highlight(1);
  // Mode buttons cancel the prompt only while this flag is set, so both ways out below have to
  // clear it.
  m_running = true;
  AcGeMatrix3d xform;
  AcGeVector3d vector;
  bool have = false, result = true;
  switch (m_mode) {
    case 1:
    case 2:
    case 5:
      result = MoveStep(vector, xform, have);
      break;
    case 3:
    case 4:
      result = RotateStep(xform, have);
      break;
    case 6:
      result = ScaleStep(xform, have);
      break;
    case 7:
      have = true;
      break;
    default:
      break;
  }
  // Leaving here opens no undo group, so a prompt that led to no change adds no step to take back.
  if (!have) {
    m_running = false;
    return result;
  }
  if (m_mode != 1 && m_mode != 2 && m_mode != 5) vector = AcGeVector3d();
  Tvx_UndoNextGroup();
  int changed = 1;
  switch (m_mode) {
    case 1:
    case 3:
    case 6:
      m_stack.Transform(0, xform);
      break;
    case 2:
    case 4:
      m_stack.Transform(1, xform);
      break;
    case 7:
      m_stack.EraseCollected();
      break;
    case 5:
      changed = m_stack.Stretch(Ucs() * vector);
      if (changed) {
        if (IsDlgButtonChecked(kDimHome) == BST_CHECKED) m_stack.ResetDimTextPositions();
        if (IsDlgButtonChecked(kDimDec) == BST_CHECKED) m_stack.UpdateDimensions();
      }
      break;
    default:
      break;
  }
  bool eraseSet = m_stack.Top() && m_stack.Top()->GetMode() == 3;
  // Passing true records the finished step with its vector for a later step back; the calls with
  // false are the ones that undo.
  if (!eraseSet) m_stack.StepBack(vector, true, false);
  Tvx_UndoEnd();
  // The empty group of a stretch that moved nothing goes again, and its vector with it.
  if (m_mode == 5 && changed == 0) m_stack.StepBack(vector, false, false);
  m_running = false;
  EnableBackAndBase();
  Highlight(1);
  return result;
}

void CLayViewModyDlg::PickAngle() {
  m_pending = kPendEnd;
  // Gives the direction from first to a second point. The keyword F drops the known first point
  // and asks for it again; first is a reference, so the second call below uses the new vertex as
  // well.
  auto pair = [](const wchar_t* name, AcGePoint3d& first, bool firstKnown, double& direction) -> bool {
    CString firstPrompt, secondPrompt;
    firstPrompt.Format(L"\n%sの一点目を指示.:", name);
    secondPrompt.Format(L"\n%sの二点目を指示(F=一点目を指示):", name);
    for (;;) {
      ads_point p;
      if (!firstKnown) {
        if (acedGetPoint(nullptr, firstPrompt, p) != RTNORM) return false;
        first = ToPoint(p);
      }
      ads_point b, q;
      ToAds(first, b);
      // acedInitGet holds for the next input call only, so it is repeated on each pass.
      acedInitGet(0, L"F");
      int rc = acedGetPoint(b, secondPrompt, q);
      if (rc == RTKWORD) {
        firstKnown = false;
        continue;
      }
      if (rc != RTNORM) return false;
      AcGeVector3d d = ToPoint(q) - first;
      direction = Normalise(std::atan2(d.y, d.x));
      return true;
    }
  };
  AcGePoint3d origin = m_base;
  double from = 0, to = 0;
  // The field is written only when both directions are known. From 30 to 10 degrees gives -20,
  // which is stored as 340.
  if (pair(L"基準角度", origin, !m_basePick, from) && pair(L"回転後角度", origin, true, to))
    WriteValue(kAngle, Normalise(to - from) * 180.0 / M_PI);
  Enable(kPickAngle, true);
}

void CLayViewModyDlg::MeasureLength(int pending) {
  // Callers pass m_pending by value, so clearing the member here does not lose which of the two
  // lengths was asked for.
  m_pending = kPendEnd;
  UINT edit = pending == kPendRef ? kRefLength : kNewLength;
  ads_point p;
  if (acedGetPoint(nullptr, L"\n (長さ参照中)1点目を指示 :", p) == RTNORM) {
    double distance = 0;
    // The distance is written without the scale factor that MoveStep uses, since only the quotient
    // of the two lengths counts in ReadFactor.
    if (acedGetDist(p, L"\n (長さ参照中)2点目を指示 :", &distance) == RTNORM) WriteValue(edit, distance);
  }
  Enable(pending == kPendRef ? kPickRef : kPickNew, true);
}

// ---- the command's side ----

int Tvx_RunLayerViewCadDialog(int operation, CLayerViewSetting* settings, int* steps, AcDbObjectIdArray* entities) {
  CAcModuleResourceOverride resources(ModuleInstance());
  auto* dialog = new CLayViewModyDlg(operation, settings, CWnd::FromHandle(::GetDesktopWindow()));
  HWND docWnd = adsw_acadDocWnd();
  CRect doc, box;
  if (docWnd) ::GetWindowRect(docWnd, &doc);
  if (dialog->m_hWnd && docWnd && settings) {
    dialog->GetWindowRect(&box);
    // The position is kept as a share of the drawing window, so it follows a change of that
    // window's size: left edge 100, width 800 and ratio 0.25 put the dialog at 300.
    int left = doc.left + static_cast<int>(doc.Width() * settings->GetDlgPosRatioX());
    int top = doc.top + static_cast<int>(doc.Height() * settings->GetDlgPosRatioY());
    dialog->SetWindowPos(nullptr, left, top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  // Without a window the loop is not run and the operation comes back unchanged. Otherwise the
  // result is the mode chosen last in the dialog, which can differ from the one passed in.
  int last = dialog->m_hWnd ? dialog->Run() : operation;
  // The ids and the step count have to be fetched before the dialog is deleted below.
  if (last == 8 && entities) dialog->GetSelectedIds(*entities);
  if (steps) *steps = dialog->GetOperationCount();
  if (dialog->m_hWnd && docWnd && settings) {
    ::GetWindowRect(docWnd, &doc);
    dialog->GetWindowRect(&box);
    if (doc.Width() > 0) settings->SetDlgPosRatioX(static_cast<double>(box.left - doc.left) / doc.Width());
    if (doc.Height() > 0) settings->SetDlgPosRatioY(static_cast<double>(box.top - doc.top) / doc.Height());
  }
  if (dialog->m_hWnd) dialog->DestroyWindow();
  delete dialog;
  return last;
}
