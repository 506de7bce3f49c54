/*
 * Asks for the name that a group of blocks is to be unified under, in a modal dialog that runs on
 * its own thread while the command thread works. Tvx_UnifyWaitThread creates, publishes, runs and
 * deletes the dialog; other threads reach it through a CConfirmUnifyHold, which delays the
 * deletion. The answer is a shared number: 0 for none yet, 1 for a confirmed name, 2 for ended.
 * Confirming a name leaves the dialog open, so it can switch between ShowGroup and ShowWaiting
 * until the user ends it.
 */
#include "unify_confirm.h"

#include <atomic>
#include <condition_variable>
#include <mutex>

#include "block_unify.h"
#include "mfc/threads.h"
#include "viewer_fit.h"
#include "viewer_preview.h"

namespace {

HINSTANCE ModuleInstance() {
  return GetModuleHandleW(L"TvxFunc6.arx");
}

const TCHAR* const kHostNames[] = {L"DIRECT", L"LIGHT", L"AVE_RENDER", L"RM_SDB", L"SH_SPOT", L"OVERHEAD"};

// Shared by the two threads of a run: the dialog while its thread runs it, the holds the command
// thread has on it, and the answer.
struct Shared {
  std::mutex mutex;
  std::condition_variable released;
  CConfirmUnifyDlg* dialog = nullptr;
  // Changed only under the mutex; the dialog is deleted only once this is 0.
  int holds = 0;
  // Atomic because it is read and written without taking the mutex.
  std::atomic<int> answer{0};
};

Shared& S() {
  static Shared s;
  return s;
}

// The items ending in true are the six that ShowQuestion shows and hides; the animation and the
// "終了" button are not among them.
TvxDlgTemplate ConfirmTemplate() {
  TvxDlgTemplate t;
  t.id = CConfirmUnifyDlg::IDD;
  t.caption = L"統合の確認";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_SETFONT;
  t.cx = 300;
  t.cy = 170;
  using D = CConfirmUnifyDlg;
  t.items.push_back({D::kText, L"Static", L"以下のブロック名が整理統合されます\r\n統合先名を設定してください", 0, 7, 7,
                     286, 18, 0, true});
  t.items.push_back({D::kList, L"SysListView32", L"",
                     LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | WS_BORDER | WS_TABSTOP, 7, 28, 120, 110, 0,
                     true});
  t.items.push_back({D::kPreviewFrame, L"Static", L"", SS_BLACKFRAME, 134, 28, 159, 62, 0, true});
  t.items.push_back({D::kNameText, L"Static",
                     L"統合先ブロック名：\n( 左のﾘｽﾄからﾀﾞﾌﾞﾙｸﾘｯｸで取得可 )\n( ﾘｽﾄにない名前も指定可能 )", 0, 134, 94,
                     159, 26, 0, true});
  t.items.push_back({D::kNameEdit, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 134, 124, 159, 14, 0,
                     true});
  t.items.push_back({D::kAnimation, L"SysAnimate32", L"", ACS_TRANSPARENT | ACS_CENTER, 100, 50, 100, 50});
  t.items.push_back({D::kOk, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 188, 148, 50, 14, 0, true});
  t.items.push_back({IDCANCEL, L"Button", L"終了", BS_PUSHBUTTON | WS_TABSTOP, 243, 148, 50, 14});
  return t;
}


// LOGFONT gives a negative height when it means character height, so -12 and 12 both return 12.
// Without a font the result is 0.
int FontHeight(CWnd* wnd) {
  LOGFONTW lf{};
  if (CFont* font = wnd->GetFont()) font->GetLogFont(&lf);
  return lf.lfHeight < 0 ? -lf.lfHeight : lf.lfHeight;
}

}  // namespace

void Tvx_RegisterConfirmResources() {
  HINSTANCE inst = ModuleInstance();
  if (tvx_find_dialog(inst, CConfirmUnifyDlg::IDD)) return;
  const std::wstring module = inst ? tvx_module_file_name(inst) : L"";
  tvx_register_dialog(module, ConfirmTemplate());
  // The waiting animation: a clip of our own, one header chunk is all the control needs.
  static const std::vector<BYTE> clip = {'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '};
  tvx_register_data(module, L"AVI", CConfirmUnifyDlg::kAnimationResource, clip);
}

bool Tvx_IsReservedUnifyName(const CString& name) {
  if (name.GetLength() > 255) return true;
  for (const TCHAR* host : kHostNames)
    if (name.CompareNoCase(host) == 0) return true;
  // The engine's reserved prefixes are upper case and compared as they are.
  return Tvx_IsSystemBlockName(name);
}

// Shell sort in place with gaps 1, 4, 13, 40 and so on. For 100 names n / 9 is 11, so the passes
// use gaps 13, 4 and 1; the last is a plain insertion sort that completes the order. Upper case
// sorts before lower case, "B" before "a".
void Tvx_SortNamesCaseSensitive(CStringArray& names) {
  const INT_PTR n = names.GetSize();
  INT_PTR gap = 1;
  while (gap < n / 9) gap = gap * 3 + 1;
  for (; gap > 0; gap /= 3)
    for (INT_PTR i = gap; i < n; ++i) {
      const CString v = names[i];
      INT_PTR j = i;
      for (; j >= gap && names[j - gap].Compare(v) > 0; j -= gap) names[j] = names[j - gap];
      names[j] = v;
    }
}

int Tvx_UnifyAnswer() {
  return S().answer.load();
}

void Tvx_SetUnifyAnswer(int answer) {
  S().answer.store(answer);
}

// Reading the pointer and counting the hold under one lock leaves no moment in which the dialog
// could be deleted between the two. With no dialog published m_dialog stays null and nothing is
// counted, which the destructor relies on.
CConfirmUnifyHold::CConfirmUnifyHold() {
  Shared& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  m_dialog = s.dialog;
  if (m_dialog) ++s.holds;
}

CConfirmUnifyHold::~CConfirmUnifyHold() {
  if (!m_dialog) return;
  Shared& s = S();
  std::lock_guard<std::mutex> lock(s.mutex);
  if (--s.holds == 0) s.released.notify_all();
}

DWORD Tvx_UnifyWaitThread(LPVOID) {
  auto* dialog = new CConfirmUnifyDlg(CWnd::GetDesktopWindow());
  Shared& s = S();
  {
    std::lock_guard<std::mutex> lock(s.mutex);
    // Published before DoModal creates the window, so a holder may get a dialog without one;
    // ShowGroup and ShowWaiting therefore test m_hWnd before touching a control.
    s.dialog = dialog;
  }
  const INT_PTR result = dialog->DoModal();
  {
    // "終了" may come while the command thread is using the dialog: it is deleted only when the
    // command thread has let go.
    std::unique_lock<std::mutex> lock(s.mutex);
    // Cleared before the wait, so that new holds get null and the count can only fall. The wait
    // releases the mutex, which the hold's destructor needs to count itself off.
    s.dialog = nullptr;
    s.released.wait(lock, [&] { return s.holds == 0; });
  }
  delete dialog;
  return static_cast<DWORD>(result);
}

// The template must be registered before it is looked up. The answer is reset so that a 2 left by
// an earlier dialog is not taken for this one's.
CConfirmUnifyDlg::CConfirmUnifyDlg(CWnd* parent) : CDialog(IDD, parent) {
  Tvx_RegisterConfirmResources();
  if (const TvxDlgTemplate* t = tvx_find_dialog(ModuleInstance(), IDD)) SetTemplate(*t);
  m_brush.CreateSolidBrush(m_background);
  Tvx_SetUnifyAnswer(0);
}

CConfirmUnifyDlg::~CConfirmUnifyDlg() {
  delete m_preview;
}

// ShowGroup and ShowWaiting leave the answer alone, so a 1 stays in force until it is reset.
void CConfirmUnifyDlg::ResetAnswer() {
  Tvx_SetUnifyAnswer(0);
}

BOOL CConfirmUnifyDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  m_font.Attach(ModuleInstance(), m_hWnd, IDD, tvx_screen_dpi());
  m_text.SubclassDlgItem(kText, this);
  m_nameText.SubclassDlgItem(kNameText, this);
  m_list.SubclassDlgItem(kList, this);
  m_edit.SubclassDlgItem(kNameEdit, this);
  m_ok.SubclassDlgItem(kOk, this);
  m_previewFrame.SubclassDlgItem(kPreviewFrame, this);
  m_animation.SubclassDlgItem(kAnimation, this);
  m_text.SetBkColor(m_background);
  m_nameText.SetBkColor(m_background);
  CRect rc;
  m_list.GetClientRect(&rc);
  // The client width before any column exists; ShowGroup uses it as the limit beyond which the
  // column is widened.
  m_listWidth = rc.Width();
  m_list.SetExtendedStyle(m_list.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_GRIDLINES);
  m_list.InsertColumn(0, L"統合ブロックリスト", LVCFMT_CENTER, m_listWidth - 4);
  // The two -1 values mean up to the last frame and repeat without end.
  if (m_animation.Open(kAnimationResource)) m_animation.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
  return TRUE;
}

BOOL CConfirmUnifyDlg::DestroyWindow() {
  if (m_animation.m_hWnd) m_animation.Close();
  return CDialog::DestroyWindow();
}

// "終了" is left out, so the user can still end the run while the waiting animation shows.
void CConfirmUnifyDlg::ShowQuestion(bool show) {
  const int cmd = show ? SW_SHOW : SW_HIDE;
  for (CWnd* w : {static_cast<CWnd*>(&m_list), static_cast<CWnd*>(&m_text), static_cast<CWnd*>(&m_nameText),
                  static_cast<CWnd*>(&m_edit), static_cast<CWnd*>(&m_ok), static_cast<CWnd*>(&m_previewFrame)})
    if (w->m_hWnd) w->ShowWindow(cmd);
}

// Each call replaces the previous group completely. An empty group leaves the target name, the
// list and the edit empty and has no preview.
void CConfirmUnifyDlg::ShowGroup(const CStringArray& names) {
  m_targetName.Empty();
  if (m_edit.m_hWnd) m_edit.SetWindowText(L"");
  delete m_preview;
  m_preview = nullptr;
  m_names.Copy(names);
  Tvx_SortNamesCaseSensitive(m_names);
  if (m_list.m_hWnd) {
    m_list.DeleteAllItems();
    int longest = 0;
    for (INT_PTR i = 0; i < m_names.GetSize(); ++i) {
      m_list.InsertItem(static_cast<int>(i), m_names[i]);
      longest = std::max(longest, m_names[i].GetLength());
    }
    // Estimates a character as 3/5 of the font height: 40 characters at height 12 give 40 * 12 * 3
    // / 5 = 288 pixels. The column takes that width only if it exceeds the list's own.
    const int wide = longest * FontHeight(&m_list) * 3 / 5;
    m_list.SetColumnWidth(0, wide > m_listWidth ? wide : m_listWidth - 4);
  }
  if (!m_names.IsEmpty()) {
    // The first name in sorted order is the proposal and the one previewed; picking another name
    // later does not change the preview.
    m_targetName = m_names[0];
    if (m_edit.m_hWnd) m_edit.SetWindowText(m_targetName);
    m_preview = CBlockPreview::Load(m_targetName, 0);
  }
  if (m_animation.m_hWnd) {
    m_animation.Stop();
    m_animation.ShowWindow(SW_HIDE);
  }
  ShowQuestion(true);
  Invalidate();
}

// The preview is dropped before the repaint, since OnPaint draws nothing when it is null.
void CConfirmUnifyDlg::ShowWaiting() {
  delete m_preview;
  m_preview = nullptr;
  ShowQuestion(false);
  Invalidate();
  if (m_animation.m_hWnd) {
    m_animation.ShowWindow(SW_SHOW);
    m_animation.Play(0, static_cast<UINT>(-1), static_cast<UINT>(-1));
  }
}

// A reserved name is refused first, even if the group contains it. A name of the group is then
// accepted although its block exists; any other name must be absent from the drawing, ignoring
// case. With the group A1, A2 and another block B, "a1" and "C" pass and "B" fails. m_targetName
// takes the typed text even when it is refused.
bool CConfirmUnifyDlg::IsNameUsable() {
  CString name;
  if (m_edit.m_hWnd) m_edit.GetWindowText(name);
  m_targetName = name;
  if (Tvx_IsReservedUnifyName(name)) return false;
  for (INT_PTR i = 0; i < m_names.GetSize(); ++i)
    if (m_names[i].CompareNoCase(name) == 0) return true;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableIterator* it = nullptr;
  bool usable = table->newIterator(it) == Acad::eOk;
  for (; usable && !it->done(); it->step()) {
    AcDbBlockTableRecord* record = nullptr;
    if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) {
      // An unreadable record might carry the same name, so the name is refused rather than assumed
      // free.
      usable = false;
      break;
    }
    const ACHAR* own = nullptr;
    // The name points into the record, so it is compared before the record is closed.
    record->getName(own);
    if (own && name.CompareNoCase(own) == 0) usable = false;
    record->close();
  }
  delete it;
  table->close();
  return usable;
}

BOOL CConfirmUnifyDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam);
  if (HIWORD(wParam) == BN_CLICKED && id == kOk) {
    if (!IsNameUsable()) {
      MessageBox(L"既にあるブロック名は使用できません.", L"Block 統合", MB_OK | MB_ICONINFORMATION);
      return TRUE;
    }
    // IsNameUsable has already stored m_targetName, so a thread that sees 1 finds the confirmed
    // name there. The dialog is not closed.
    Tvx_SetUnifyAnswer(1);
    return TRUE;
  }
  if (HIWORD(wParam) == BN_CLICKED && id == IDCANCEL) {
    // Escape and the caption's close box arrive as IDCANCEL too. The answer is set before the
    // modal loop ends and Tvx_UnifyWaitThread goes on to delete the dialog.
    Tvx_SetUnifyAnswer(2);
    EndDialog(IDCANCEL);
    return TRUE;
  }
  // Enter in the edit is no answer: only the OK button confirms a name.
  if (HIWORD(wParam) == BN_CLICKED && id == IDOK) return TRUE;
  return CDialog::OnCommand(wParam, lParam);
}

BOOL CConfirmUnifyDlg::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) {
  auto* hdr = reinterpret_cast<NMHDR*>(lParam);
  if (hdr && hdr->idFrom == kList && hdr->code == NM_DBLCLK) {
    const int row = reinterpret_cast<NMITEMACTIVATE*>(lParam)->iItem;
    // A double click below the last row reports -1. The name is only copied to the edit; it is
    // checked when OK is pressed.
    if (row >= 0 && row < m_list.GetItemCount()) m_edit.SetWindowText(m_list.GetItemText(row, 0));
    *result = 0;
    return TRUE;
  }
  return CDialog::OnNotify(wParam, lParam, result);
}

HBRUSH CConfirmUnifyDlg::OnCtlColor(CDC* dc, CWnd* wnd, UINT ctlColor) {
  if (HBRUSH own = CTvxColorControl::Reflect(wnd, dc, ctlColor)) return own;
  return CDialog::OnCtlColor(dc, wnd, ctlColor);
}

// Returning TRUE tells Windows the background is done, so the default brush does not paint over
// this one.
BOOL CConfirmUnifyDlg::OnEraseBkgnd(CDC* dc) {
  CRect rc;
  GetClientRect(&rc);
  dc->FillRect(&rc, &m_brush);
  return TRUE;
}

void CConfirmUnifyDlg::OnPaint() {
  // Constructed before the early return because it validates the update region; without it Windows
  // would keep sending WM_PAINT.
  CPaintDC dc(this);
  if (!m_preview || !m_previewFrame.m_hWnd || !m_previewFrame.IsWindowVisible()) return;
  CRect frame;
  m_previewFrame.GetWindowRect(&frame);
  // The preview is drawn on the dialog's own surface, not in the frame control, so the frame's
  // screen rectangle is converted to dialog coordinates.
  ScreenToClient(&frame);
  const COLORREF fill = RGB(m_previewColor.red(), m_previewColor.green(), m_previewColor.blue());
  CPen pen(PS_SOLID, 1, fill);
  CBrush brush(fill);
  CPen* oldPen = dc.SelectObject(&pen);
  CBrush* oldBrush = dc.SelectObject(&brush);
  dc.Rectangle(&frame);
  // The pen and brush must be out of the device context before their destructors delete them.
  dc.SelectObject(oldPen);
  dc.SelectObject(oldBrush);
  const AcGeMatrix3d view = Tvx_PreviewFitTransform(m_preview, frame, frame.bottom);
  m_preview->Draw(&dc, view, m_previewColor, static_cast<double>(frame.Height()));
}
