/*
 * Runs the unification dialog from built-in templates and carries out its merges on the command
 * thread. The blocks of the drawing are gathered in m_unifier when the dialog opens, OnOK picks
 * the merge for the checked mode, and Finish clears the unifier and hands control back to the
 * viewer. Automatic 1 and the individual mode redirect references to a surviving block first and
 * purge the emptied blocks afterwards. Automatic 1 also starts a second thread for its question
 * dialog, reached through short holds and the shared answer flag, so this thread must let go of
 * the dialog and yield the UI lock while it waits.
 */
#include "unify_dialog.h"

#include <thread>

#include "block_equality.h"
#include "mfc/threads.h"
#include "tvx_layerlock.h"
#include "tvx_statics.h"
#include "unify_confirm.h"

namespace {

// GetModuleHandleW adds no reference, so the handle must not be freed. It is null when no module
// of that name is loaded.
HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

AcDbDatabase* Db() {
  return acdbHostApplicationServices()->workingDatabase();
}

// Positions are in dialog units and give a first arrangement; Layout later restacks the controls
// in pixels. The items ending in true are hidden and serve as rectangles to measure.
TvxDlgTemplate CompTemplate() {
  using D = CCompDlg;
  TvxDlgTemplate t;
  t.id = D::IDD;
  t.caption = L"ブロックの統合";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 300;
  t.cy = 270;
  t.items.push_back({D::kFrame, L"Static", L"", 0, 7, 7, 286, 236, 0, true});
  // WS_GROUP starts the set of mode buttons, which runs on until the next WS_GROUP at the match
  // button. Without that second one, checking match or forced would clear the mode.
  t.items.push_back({D::kAuto1, L"Button", L"自動統合1", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 14, 12, 120, 12});
  t.items.push_back({D::kAuto1Text, L"Static",
                     L"同じ内容のブロックを探し、見つかったグループごとに\n統合先のブロック名を確かめて統合します。", 0, 24,
                     26, 262, 18});
  t.items.push_back({D::kAuto2, L"Button", L"自動統合2", BS_AUTORADIOBUTTON, 14, 46, 120, 12});
  // The third line repeats the hidden label's wording, so the label's right edge tells Layout
  // where the text ends and the edit begins.
  t.items.push_back({D::kAuto2Text, L"Static",
                     L"名前が主名称・区切り記号・枝番号の順のブロックを、内容が\n同じとき主名称のブロックに統合します。\n"
                     L"主名称と枝番号の区切り記号：",
                     0, 24, 60, 262, 28});
  t.items.push_back({D::kSeparatorLabel, L"Static", L"主名称と枝番号の区切り記号：", 0, 24, 78, 110, 9, 0, true});
  t.items.push_back({D::kSeparator, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 136, 77, 16, 11});
  t.items.push_back({D::kIndividual, L"Button", L"個別指定統合", BS_AUTORADIOBUTTON, 14, 96, 120, 12});
  t.items.push_back({D::kIndividualText, L"Static",
                     L"左のリストのブロックを右のブロックに統合します（ビューアからドラッグ）。", 0, 24, 110, 262, 10});
  t.items.push_back({D::kMatch, L"Button", L"一致統合", BS_AUTORADIOBUTTON | WS_GROUP | WS_TABSTOP, 132, 132, 40, 10});
  t.items.push_back({D::kForced, L"Button", L"強制統合", BS_AUTORADIOBUTTON, 132, 144, 40, 10});
  t.items.push_back({D::kArrow, L"Static", L"", SS_NOTIFY, 134, 160, 32, 20});
  t.items.push_back({D::kArrowFrame, L"Static", L"", 0, 130, 128, 40, 56, 0, true});
  t.items.push_back({IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 188, 249, 50, 14});
  t.items.push_back({IDCANCEL, L"Button", L"終了", BS_PUSHBUTTON | WS_TABSTOP, 243, 249, 50, 14});
  return t;
}

TvxDlgTemplate ErrTemplate() {
  using D = CErrMessageDlg;
  TvxDlgTemplate t;
  t.id = D::IDD;
  t.caption = L"- 統合時エラー -";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 220;
  t.cy = 170;
  // 0xFFFF is the usual id for a static control that is not looked up later.
  t.items.push_back({0xFFFF, L"Static", L"", SS_ICON, 7, 7, 20, 20});
  t.items.push_back({D::kText, L"Static", L"", 0, 34, 7, 179, 24});
  t.items.push_back({D::kList, L"SysListView32", L"", LVS_REPORT | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 36,
                     206, 106});
  t.items.push_back({IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 85, 149, 50, 14});
  return t;
}

// The templates are the module's own whichever module's resources are current.
void RegisterTemplates() {
  // Each constructor comes through here, so a template is registered when the lookup does not find
  // it and left alone otherwise.
  HINSTANCE inst = ModuleInstance();
  const std::wstring module = inst ? tvx_module_file_name(inst) : L"";
  if (!tvx_find_dialog(inst, CCompDlg::IDD)) tvx_register_dialog(module, CompTemplate());
  if (!tvx_find_dialog(inst, CErrMessageDlg::IDD)) tvx_register_dialog(module, ErrTemplate());
}

// GetWindowRect gives screen coordinates, while MoveWindow on a child and the painting need client
// ones, hence the conversion.
CRect RectOf(const CWnd* dialog, UINT id) {
  CRect rc;
  if (CWnd* item = dialog->GetDlgItem(id)) {
    item->GetWindowRect(&rc);
    dialog->ScreenToClient(&rc);
  }
  return rc;
}

void MoveItem(CWnd* dialog, UINT id, int x, int y, int cx, int cy) {
  if (CWnd* item = dialog->GetDlgItem(id)) item->MoveWindow(x, y, cx, cy);
}

// Ignores case, as the host does for block names: "Bolt" and "BOLT" are the same block.
bool Has(const CStringArray& names, const CString& name) {
  for (INT_PTR i = 0; i < names.GetSize(); ++i)
    if (names[i].CompareNoCase(name) == 0) return true;
  return false;
}

// The new name, unless it is the old one in another case or a block of that name is still there
// (one that could not be purged).
void RenameBlock(const CString& from, const CString& to) {
  if (from.CompareNoCase(to) == 0 || to.IsEmpty()) return;
  AcDbBlockTable* table = nullptr;
  if (!Db() || Db()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbObjectId id;
  // Both lookups are made while the table is open, and it is closed before the record is opened
  // for writing. On a taken name, a missing block or a failed open, the block keeps its old name.
  const bool taken = table->has(to);
  const bool found = table->getAt(from, id) == Acad::eOk;
  table->close();
  if (taken || !found) return;
  AcDbBlockTableRecord* record = nullptr;
  if (acdbOpenObject(record, id, AcDb::kForWrite) != Acad::eOk) return;
  record->setName(to);
  record->close();
}

// The command thread's wait while the confirmation's thread sets its dialog up or ends: messages
// are dispatched and the UI lock handed over, but no event of the stream is given away (those are
// the answers to the questions).
void PumpWithoutEvents() {
  tvx::ui::UiLockYield();
  MSG msg;
  // At most one message is handled per call; the callers loop and test their own condition between
  // calls.
  if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  Sleep(0);
  std::this_thread::yield();
}

// A null handle counts as not running, so the waits end at once when the thread could not be
// created. STILL_ACTIVE is 259, which a thread must not use as its own exit code; the worker
// returns a dialog result such as IDOK (1).
bool ThreadRunning(HANDLE thread) {
  DWORD code = 0;
  return thread && GetExitCodeThread(thread, &code) && code == STILL_ACTIVE;
}

}  // namespace

// ---- error list ----

CErrMessageDlg::CErrMessageDlg() : CDialog(IDD, nullptr) {
  RegisterTemplates();
  // The template has to be set before the window is made, since DoModal builds the controls from
  // it.
  if (const TvxDlgTemplate* t = tvx_find_dialog(ModuleInstance(), IDD)) SetTemplate(*t);
}

// Call before DoModal: OnInitDialog fills the text and the list from these copies.
void CErrMessageDlg::SetContents(const CString& operation, const CStringArray& names) {
  m_operation = operation;
  m_names.Copy(names);
}

BOOL CErrMessageDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  SetWindowText(L"- 統合時エラー -");
  m_text.SubclassDlgItem(kText, this);
  m_list.SubclassDlgItem(kList, this);
  m_ok.SubclassDlgItem(IDOK, this);
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  CRect rc;
  m_list.GetClientRect(&rc);
  m_list.InsertColumn(0, L"統合元できないブロックリスト", LVCFMT_CENTER, rc.Width() - 4);
  for (INT_PTR i = 0; i < m_names.GetSize(); ++i) m_list.InsertItem(static_cast<int>(i), m_names[i]);
  CString text;
  // With "強制統合" as the operation the first line reads "強制統合を行った結果、".
  text.Format(L"%sを行った結果、\r\n以下のブロックは統合できません。", static_cast<const TCHAR*>(m_operation));
  m_text.SetWindowText(text);
  LOGFONTW lf{};
  if (CFont* font = GetFont()) font->GetLogFont(&lf);
  // A positive height is the height of the character cell. The font is a member because a control
  // uses the handle it is given without copying it, so the font must last as long as the window.
  lf.lfHeight = 14;
  m_textFont.CreateFontIndirect(&lf);
  m_text.SetFont(&m_textFont);
  return TRUE;
}

// ---- unification dialog ----

CCompDlg::CCompDlg(CWnd* viewer, std::function<void(bool)> endUnification)
    : CDialog(IDD, viewer), m_right(this), m_left(this), m_viewer(viewer), m_endUnification(std::move(endUnification)) {
  // No window exists yet after construction; Create makes it. The brush is made here because the
  // first colour messages arrive while the window is being built.
  RegisterTemplates();
  if (const TvxDlgTemplate* t = tvx_find_dialog(ModuleInstance(), IDD)) SetTemplate(*t);
  m_brush.CreateSolidBrush(m_background);
  // The preview background: white, as a fresh colour of the host's by RGB.
  m_previewColor.setRGB(255, 255, 255);
}

// The window is destroyed here, while the panels and controls it refers to are still alive.
// EndDialog does not destroy a modeless dialog, so it can still exist after Finish.
CCompDlg::~CCompDlg() {
  m_unifier.Clear();
  if (m_hWnd) DestroyWindow();
}

// The template has no WS_VISIBLE, so the window has to be shown explicitly.
BOOL CCompDlg::Create() {
  if (!CDialog::Create(IDD, m_viewer)) return FALSE;
  ShowWindow(SW_SHOW);
  return TRUE;
}

void CCompDlg::DoDataExchange(CDataExchange* dx) {
  CDialog::DoDataExchange(dx);
  // m_separator follows the edit only after UpdateData(TRUE), which is why UpdateOkButton and OnOK
  // call that before they use it.
  DDX_Text(dx, kSeparator, m_separator);
}

BOOL CCompDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  // This load supplies the names for the first search of automatic 1 and the nesting that a forced
  // merge checks; neither loads the blocks again beforehand.
  LoadBlocks();
  m_auto1.SubclassDlgItem(kAuto1, this);
  m_auto2.SubclassDlgItem(kAuto2, this);
  m_individual.SubclassDlgItem(kIndividual, this);
  m_auto1Text.SubclassDlgItem(kAuto1Text, this);
  m_auto2Text.SubclassDlgItem(kAuto2Text, this);
  m_individualText.SubclassDlgItem(kIndividualText, this);
  m_match.SubclassDlgItem(kMatch, this);
  m_forced.SubclassDlgItem(kForced, this);
  m_separatorLabel.SubclassDlgItem(kSeparatorLabel, this);
  m_ok.SubclassDlgItem(IDOK, this);
  m_frame.SubclassDlgItem(kFrame, this);
  m_arrow.SubclassDlgItem(kArrow, this);
  m_arrowFrame.SubclassDlgItem(kArrowFrame, this);
  // The separator is a single character; this limits what the user can type.
  SendDlgItemMessage(kSeparator, EM_LIMITTEXT, 1, 0);
  LOGFONTW lf{};
  if (CFont* font = GetFont()) font->GetLogFont(&lf);
  // A negative height asks for the character height without the internal leading, unlike the
  // positive one in the error list.
  lf.lfHeight = -g_tvxDpi.Scale(20);
  m_modeFont.CreateFontIndirect(&lf);
  Layout();
  // The buttons are given as a range of ids, so the ids of each set must stay consecutive.
  // Checking them this way sends no click, hence the explicit UpdateControls below.
  CheckRadioButton(kAuto1, kIndividual, kAuto1);
  CheckRadioButton(kMatch, kForced, kMatch);
  m_arrow.SetGreen(true);
  for (CTransparenceButton* b : {&m_auto1, &m_auto2, &m_individual, &m_match, &m_forced}) b->SetBkColor(m_background);
  for (CTransparenceStatic* s : {&m_auto1Text, &m_auto2Text, &m_individualText, &m_separatorLabel})
    s->SetBkColor(m_background);
  m_left.SetBackgroundColor(m_background);
  m_right.SetBackgroundColor(m_background);
  UpdateControls();
  return TRUE;
}

// Stacks the three modes from the top, then fits the panels and the arrow into the space left in
// the frame. Rectangles are read before the controls concerned are moved, as the old offsets are
// still needed.
void CCompDlg::Layout() {
  const int fontHeight = g_tvxDpi.Scale(20);
  // The mode buttons in their font, each explanation right below its button.
  CRect b1 = RectOf(this, kAuto1), t1 = RectOf(this, kAuto1Text);
  for (CTransparenceButton* b : {&m_auto1, &m_auto2, &m_individual}) b->SetFont(&m_modeFont);
  MoveItem(this, kAuto1, b1.left, b1.top, b1.Width(), fontHeight);
  MoveItem(this, kAuto1Text, t1.left, b1.top + fontHeight, t1.Width(), t1.Height());
  const CRect b2 = RectOf(this, kAuto2), t2 = RectOf(this, kAuto2Text), label = RectOf(this, kSeparatorLabel),
              edit = RectOf(this, kSeparator);
  // With b1.top 20, a font height of 20 and a text 30 high, the first text starts at 40, this
  // button at 71 and its text at 91.
  const int b2Top = b1.top + fontHeight + t1.Height() + 1;
  MoveItem(this, kAuto2, b2.left, b2Top, b2.Width(), fontHeight);
  const int t2Top = b2Top + fontHeight;
  MoveItem(this, kAuto2Text, t2.left, t2Top, t2.Width(), t2.Height());
  // The hidden label keeps its place in the third line of the text; the edit fills the gap after it.
  const int labelTop = t2Top + (label.top - t2.top);
  MoveItem(this, kSeparatorLabel, label.left, labelTop, label.Width(), label.Height());
  MoveItem(this, kSeparator, label.right, labelTop, edit.Width(), edit.Height());
  const CRect b3 = RectOf(this, kIndividual), t3 = RectOf(this, kIndividualText);
  const int b3Top = t2Top + t2.Height() + g_tvxDpi.Scale(14);
  MoveItem(this, kIndividual, b3.left, b3Top, b3.Width(), fontHeight);
  MoveItem(this, kIndividualText, t3.left, b3Top + fontHeight, t3.Width(), t3.Height());
  // The arrow in the middle of the frame, the match and forced buttons at its left edge.
  const CRect frame = RectOf(this, kFrame), arrow = RectOf(this, kArrow);
  // A frame from 10 to 410 and an arrow 50 wide give 10 + (400 - 50) / 2 = 185.
  const int arrowLeft = frame.left + (frame.Width() - arrow.Width()) / 2;
  MoveItem(this, kArrow, arrowLeft, arrow.top, arrow.Width(), arrow.Height());
  for (UINT id : {kMatch, kForced}) {
    const CRect rc = RectOf(this, id);
    MoveItem(this, id, arrowLeft, rc.top, rc.Width(), rc.Height());
  }
  // The panels between the frame's edges and the arrow, below the individual mode's text.
  const int top = b3Top + fontHeight + t3.Height(), bottom = frame.bottom;
  const int leftSpace = arrowLeft - frame.left, rightSpace = frame.right - (arrowLeft + arrow.Width());
  // Both panels get the same width, the mean of the two gaps less the inset. In the example above,
  // with an inset of 1, the gaps are 175 each and the width 174: the left panel spans 11 to 185,
  // the right one 235 to 409, each touching the arrow.
  const int width = (leftSpace + rightSpace) / 2 - g_tvxDpi.Scale(1);
  const int inset = g_tvxDpi.Scale(1);
  m_left.SetMode(0);
  m_right.SetMode(1);
  m_left.SetColor(m_previewColor);
  m_right.SetColor(m_previewColor);
  // Mode and colour are set before the panel windows exist; the check keeps a panel that already
  // has a window from being created twice.
  if (!m_left.m_hWnd) m_left.Create(this);
  if (!m_right.m_hWnd) m_right.Create(this);
  m_left.MoveWindow(frame.left + inset, top, width, bottom - top);
  m_right.MoveWindow(frame.right - inset - width, top, width, bottom - top);
  m_left.ShowWindow(SW_SHOW);
  m_right.ShowWindow(SW_SHOW);
}

// Brings the enabled state of the controls in line with the checked mode. Call it after each
// change of mode, including one made in code.
void CCompDlg::UpdateControls() {
  const bool individual = IsDlgButtonChecked(kIndividual) == BST_CHECKED;
  for (UINT id : {kArrow, kMatch, kForced})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(individual);
  if (m_left.m_hWnd) m_left.EnableWindow(individual);
  if (m_right.m_hWnd) m_right.EnableWindow(individual);
  if (CWnd* edit = GetDlgItem(kSeparator)) edit->EnableWindow(IsDlgButtonChecked(kAuto2) == BST_CHECKED);
  UpdateOkButton();
}

void CCompDlg::UpdateOkButton() {
  // A panel can report a change while there is no window; there is nothing to update then.
  if (!m_hWnd) return;
  // Fetches the separator first, as the test below reads the member and not the edit.
  UpdateData(TRUE);
  const bool enable = IsDlgButtonChecked(kAuto1) == BST_CHECKED ||
                      (IsDlgButtonChecked(kAuto2) == BST_CHECKED && !m_separator.IsEmpty()) ||
                      (m_left.GetBlockCount() > 0 && m_right.GetBlockCount() > 0);
  if (CWnd* ok = GetDlgItem(IDOK)) ok->EnableWindow(enable);
}

BOOL CCompDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  // An auto radio button has already moved its check mark when BN_CLICKED arrives, so
  // UpdateControls reads the new mode.
  if (code == BN_CLICKED && (id == kAuto1 || id == kAuto2 || id == kIndividual)) {
    CDialog::OnCommand(wParam, lParam);
    UpdateControls();
    return TRUE;
  }
  if (code == BN_CLICKED && (id == kMatch || id == kForced)) {
    CDialog::OnCommand(wParam, lParam);
    m_arrow.SetGreen(id == kMatch);
    return TRUE;
  }
  if (code == EN_CHANGE && id == kSeparator) {
    UpdateOkButton();
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

// Answers for the dialog as a whole, whatever window is under the cursor; which panel takes the
// drop is left to the panels' own AcceptsDrop.
bool CCompDlg::AcceptsDrops(HWND) const {
  return m_hWnd && IsDlgButtonChecked(kIndividual) == BST_CHECKED;
}

void CCompDlg::OnHoverFromViewer(HWND under, int count) {
  for (CCtrDLg* panel : {&m_left, &m_right}) {
    // A COLORREF holds blue in its high byte, so kAcceptColor 0xFF0000 is pure blue. Panels whose
    // colour stays the same are skipped, which avoids flicker as the cursor moves; UpdateWindow
    // paints a change at once, during the drag.
    const COLORREF color = panel->AcceptsDrop(under, count) ? kAcceptColor : m_background;
    if (color == panel->GetBackgroundColor()) continue;
    panel->SetBackgroundColor(color);
    panel->Invalidate();
    panel->UpdateWindow();
  }
}

void CCompDlg::OnDropFromViewer(HWND under, const CBlockPreviewArray& previews) {
  const int count = static_cast<int>(previews.GetSize());
  for (CCtrDLg* panel : {&m_left, &m_right}) {
    // Both highlights are removed first, whether or not a panel takes the drop.
    panel->SetBackgroundColor(m_background);
    panel->Invalidate();
  }
  for (CCtrDLg* panel : {&m_left, &m_right})
    if (panel->AcceptsDrop(under, count)) {
      // The first panel that accepts takes all previews, the left one being asked first.
      panel->AddPreviews(previews);
      break;
    }
}

// Adds to what the unifier already holds, so later loads must be preceded by Clear. If the table
// cannot be opened, nothing is added and the unifier's Finish is not called.
void CCompDlg::LoadBlocks() {
  AcDbBlockTable* table = nullptr;
  if (!Db() || Db()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  AcDbBlockTableIterator* it = nullptr;
  if (table->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbBlockTableRecord* record = nullptr;
      // A record that cannot be opened is left out; the loop still steps on.
      if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
      m_unifier.AddBlock(record);
      record->close();
    }
    // The iterator belongs to the caller of newIterator.
    delete it;
  }
  table->close();
  m_unifier.Finish();
}

void CCompDlg::OnOK() {
  // Automatic 1 dispatches messages while it works, so without this a click could start a second
  // merge or change the viewer's blocks midway. Finish(true) enables the viewer again.
  EnableWindow(FALSE);
  if (m_viewer && m_viewer->m_hWnd) m_viewer->EnableWindow(FALSE);
  if (IsDlgButtonChecked(kAuto1) == BST_CHECKED) {
    UnifyIdentical();
  } else if (IsDlgButtonChecked(kAuto2) == BST_CHECKED) {
    UpdateData(TRUE);
    // The blocks loaded at the start were added without a separator. It is set between Clear and
    // LoadBlocks so that it is in place while they are added again.
    m_unifier.Clear();
    GetDlgItem(IDOK)->EnableWindow(FALSE);
    GetDlgItem(IDCANCEL)->EnableWindow(FALSE);
    m_unifier.SetSeparator(m_separator);
    LoadBlocks();
    m_unifier.UnifyAll();
  } else {
    m_left.EnableWindow(FALSE);
    m_right.EnableWindow(FALSE);
    UnifyIndividually(IsDlgButtonChecked(kForced) == BST_CHECKED);
  }
  Finish(true);
}

// The viewer was not disabled on this path, so Finish(false) has nothing to enable.
void CCompDlg::OnCancel() {
  m_left.EnableWindow(FALSE);
  m_right.EnableWindow(FALSE);
  Finish(false);
}

void CCompDlg::Finish(bool reload) {
  m_unifier.Clear();
  ShowWindow(SW_HIDE);
  // The dialog's members are still used after this call, so the callback must not delete the
  // dialog.
  if (m_endUnification) m_endUnification(reload);
  if (reload && m_viewer && m_viewer->m_hWnd) m_viewer->EnableWindow(TRUE);
  EndDialog(reload ? IDOK : IDCANCEL);
}

void CCompDlg::UnifyIdentical() {
  ShowWindow(SW_HIDE);
  AcDbObjectIdArray unlocked;
  // Objects on a locked layer cannot be opened for writing, which redirecting their references
  // needs. The ids collected here are locked again at the end, so each way out of this method has
  // to pass Tvx_RelockLayers.
  Tvx_UnlockAllLayers(Db(), unlocked);
  Tvx_RegisterConfirmResources();
  HANDLE thread = CreateThread(nullptr, 0, Tvx_UnifyWaitThread, nullptr, 0, nullptr);
  // Waits until the worker's dialog has its name edit, or until the thread has ended, so a worker
  // that fails early does not block the command.
  for (bool ready = false; !ready && ThreadRunning(thread);) {
    {
      // The lock and the hold end with this inner block, before the pumping: the worker needs the
      // UI lock to go on building its window.
      tvx::ui::UiLock uiLock;
      CConfirmUnifyHold dialog;
      ready = dialog && dialog->m_hWnd && ::IsWindow(::GetDlgItem(dialog->m_hWnd, CConfirmUnifyDlg::kNameEdit));
    }
    if (!ready) PumpWithoutEvents();
  }
  {
    CConfirmUnifyHold dialog;
    if (dialog) {
      dialog->SetPreviewColor(m_previewColor);
      dialog->ResetAnswer();
      dialog->ShowWaiting();
    }
  }
  for (;;) {
    CStringArray group;
    // Stops when no identical blocks are left or the user has chosen to stop; merges already made
    // stay.
    if (!FindIdenticalGroup(group)) break;
    CString name;
    if (!QueryTargetName(group, name)) break;
    // The first member survives and the others are redirected to it. For equal blocks A, B and C
    // the group is B, C, A; with "A" confirmed, C and A are merged into B and purged, and B is
    // then renamed to A. Renaming must come last, since the name is free only once the old A is
    // gone.
    const CString first = group[0];
    for (INT_PTR i = 1; i < group.GetSize(); ++i) Tvx_RedirectBlockReferences(first, group[i]);
    // Takes the survivor out, so that the purge receives just the merged blocks.
    group.RemoveAt(0);
    PurgeUnreferenced(group);
    RenameBlock(first, name);
    // The names have changed, so the next search starts over on a fresh load.
    m_unifier.Clear();
    LoadBlocks();
  }
  {
    CConfirmUnifyHold dialog;
    // The hold is empty if the user's stop has already ended the dialog. It is released before the
    // wait below, as the worker cannot delete the dialog while it is held.
    if (dialog && dialog->m_hWnd) dialog->EndDialog(IDOK);
  }
  // The worker ends with its dialog; its window goes under the UI lock this thread hands over.
  while (ThreadRunning(thread)) PumpWithoutEvents();
  if (thread) CloseHandle(thread);
  Tvx_RelockLayers(unlocked);
}

// Compares names pairwise and stops at the first name with at least one equal; later groups are
// found by later calls. Up to n(n-1)/2 comparisons are made, 4950 for 100 names. False means no
// group or a stop, and the contents of group are then not to be used.
bool CCompDlg::FindIdenticalGroup(CStringArray& group) {
  group.RemoveAll();
  CStringArray names;
  m_unifier.GetAllNames(names);
  for (INT_PTR i = 0; i + 1 < names.GetSize(); ++i) {
    for (INT_PTR j = i + 1; j < names.GetSize(); ++j) {
      // Asked before each comparison, so that a stop takes effect during a long search.
      if (Tvx_UnifyAnswer() == 2) return false;
      if (Tvx_BlocksEqual(names[i], names[j])) group.Add(names[j]);
    }
    if (!group.IsEmpty()) {
      // The name compared against goes last, so the survivor group[0] is the first block found
      // equal to it.
      group.Add(names[i]);
      break;
    }
  }
  return !group.IsEmpty() && Tvx_UnifyAnswer() != 2;
}

bool CCompDlg::QueryTargetName(const CStringArray& group, CString& name) {
  {
    CConfirmUnifyHold dialog;
    if (!dialog) return false;
    // Reset before the group is shown, so that an answer to an earlier question does not end this
    // wait.
    dialog->ResetAnswer();
    dialog->ShowGroup(group);
  }
  while (Tvx_UnifyAnswer() == 0) {
    tvx_pump_messages();
    Sleep(0);
    // An answer may arrive during the pumping and the dialog may end with it, so the answer is
    // checked before a missing dialog counts as a failure.
    if (Tvx_UnifyAnswer() != 0) break;
    // Held just long enough to see that the dialog still exists; a hold across the whole wait
    // would keep the worker from deleting it.
    CConfirmUnifyHold dialog;
    if (!dialog) return false;
  }
  if (Tvx_UnifyAnswer() != 1) return false;
  CConfirmUnifyHold dialog;
  if (!dialog) return false;
  // The name is copied out while the dialog is held; the hold used in the loop has already ended.
  dialog->GetTargetName(name);
  dialog->ResetAnswer();
  dialog->ShowWaiting();
  return true;
}

void CCompDlg::UnifyIndividually(bool forced) {
  CStringArray targets, sources, unified, failed;
  m_right.GetBlockNames(targets);
  m_left.GetBlockNames(sources);
  // Returns before any layer is unlocked, so there is nothing to undo. Of several targets the
  // first is used.
  if (targets.IsEmpty()) return;
  const CString target = targets[0];
  AcDbObjectIdArray unlocked;
  Tvx_UnlockAllLayers(Db(), unlocked);
  CStringArray nested;
  if (forced) m_unifier.GetNestedNames(target, nested);
  for (INT_PTR i = 0; i < sources.GetSize(); ++i) {
    const CString& source = sources[i];
    bool merged = false;
    // A block dropped on itself is not merged and appears among the failures.
    if (source.CompareNoCase(target) != 0) {
      // Forced skips the comparison of contents but still needs blocks that do not contain each
      // other. A source whose redirection fails is kept out of the purge as well.
      const bool fits = forced ? IsUnrelated(target, nested, source) : Tvx_BlocksEqual(target, source);
      merged = fits && Tvx_RedirectBlockReferences(target, source);
    }
    (merged ? unified : failed).Add(source);
  }
  PurgeUnreferenced(unified);
  // The error list is modal, so the layers stay unlocked until the user closes it.
  if (!failed.IsEmpty()) ShowFailures(forced ? L"強制統合" : L"一致統合", failed);
  Tvx_RelockLayers(unlocked);
}

void CCompDlg::UnifyMatching() {
  UnifyIndividually(false);
}

void CCompDlg::UnifyForced() {
  UnifyIndividually(true);
}

// If the target contained the source, redirecting that inner reference would make the target
// contain itself, which a block may not do. With BOLT inside PLATE, merging BOLT into PLATE is
// therefore refused, and so is PLATE into BOLT.
bool CCompDlg::IsUnrelated(const CString& target, const CStringArray& targetNested, const CString& source) const {
  CStringArray sourceNested;
  m_unifier.GetNestedNames(source, sourceNested);
  return !Has(sourceNested, target) && !Has(targetNested, source);
}

void CCompDlg::PurgeUnreferenced(const CStringArray& names) {
  AcDbObjectIdArray ids;
  AcDbBlockTable* table = nullptr;
  if (!Db() || Db()->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) {
    AcDbObjectId id;
    // Names no longer in the table are skipped. The ids are collected first so that the table is
    // closed before the purge changes it.
    if (table->getAt(names[i], id) == Acad::eOk) ids.append(id);
  }
  table->close();
  Tvx_PurgeUnreferencedBlocks(ids);
}

void CCompDlg::ShowFailures(const CString& operation, const CStringArray& names) {
  // Hides the unification dialog behind the error list; it is not shown again here, as Finish
  // follows in OnOK.
  ShowWindow(SW_HIDE);
  CErrMessageDlg dialog;
  dialog.SetContents(operation, names);
  dialog.DoModal();
}

HBRUSH CCompDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  // A control with colours of its own supplies its brush; the rest take the dialog's background.
  // The returned brush must outlive the message, hence the member.
  if (HBRUSH own = CTvxColorControl::Reflect(wnd, dc, ctlColor)) return own;
  dc->SetBkMode(TRANSPARENT);
  dc->SetBkColor(m_background);
  return m_brush;
}

BOOL CCompDlg::OnEraseBkgnd(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  dc->FillRect(&rc, &m_brush);
  // TRUE tells Windows that the background is done, so it does not erase it again.
  return TRUE;
}

void CCompDlg::OnPaint() {
  CPaintDC dc(this);
  const CRect frame = RectOf(this, kFrame), text = RectOf(this, kAuto2Text);
  CPen pen(PS_SOLID, 1, m_framePen);
  CPen* old = dc.SelectObject(&pen);
  // The empty brush keeps Rectangle from filling the frame over the background.
  CBrush* oldBrush = static_cast<CBrush*>(dc.SelectStockObject(NULL_BRUSH));
  dc.Rectangle(&frame);
  // The divider lies between the automatic modes and the individual one. With the text ending at
  // 150 and Scale(14) giving 14, the line is at 163 and the individual button starts at 164.
  const int y = text.bottom + 13;
  dc.MoveTo(frame.left, y);
  dc.LineTo(frame.right, y);
  // The old objects go back first, because a pen must not be deleted while selected and this one
  // is deleted at the end of the method.
  dc.SelectObject(oldBrush);
  dc.SelectObject(old);
}

CUnifyDropTarget* Tvx_OpenUnifyDialog(CWnd* viewer, std::function<void(bool reload)> endUnification) {
  auto* dialog = new CCompDlg(viewer, std::move(endUnification));
  // On failure the dialog is deleted here and endUnification is not called, so the null result is
  // the caller's sole notice.
  if (!dialog->Create()) {
    delete dialog;
    return nullptr;
  }
  return dialog;
}
