// The button dialog: the buttons of one tab, their order, images, texts and macros, edited in the
// list and written back at OK.
#include "cst_btndlg.h"

#include <algorithm>
#include <set>

#include "cst_icondlg.h"
#include "cst_images.h"
#include "tvx_bind.h"
#include "tvx_statics.h"
#include "tvx_lines.h"
#include "tvx_regkey.h"

// OnOK skips this row, so it is never stored. Its second line is the label that OnImage tests for.
const TCHAR* const kCstEntryRow = L"-1\n新規登録";

namespace {

constexpr UINT kTemplate = 533;
const TCHAR* const kProductWord = L"Tolvex";
const TCHAR* const kFieldNames[5] = {L"ﾎﾞﾀﾝ画像", L"ﾎﾞﾀﾝ画像", L"ﾂｰﾙﾋﾝﾄ", L"ﾎﾞﾀﾝの説明", L"ｺﾏﾝﾄﾞのﾏｸﾛ"};
constexpr UINT kFieldIds[4] = {5020, 5001, 5002, 5003};

// Written by both OK and cancel, and applied at the next opening. The flag is needed because (0,
// 0) is itself a valid position.
CPoint g_lastPos(0, 0);
bool g_hasLastPos = false;

// The ids must stay in step with kFieldIds, the switch in OnCommand and the GetDlgItem calls. The
// list needs LBS_HASSTRINGS because its strings are the working copy of the tab.
TvxDlgTemplate BtnTemplate() {
  TvxDlgTemplate t;
  t.id = kTemplate;
  t.caption = L"ﾎﾞﾀﾝのｶｽﾀﾏｲｽﾞ";
  t.font = L"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.cx = 330;
  t.cy = 262;
  const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
  const DWORD label = SS_LEFT;
  t.items = {
      {5031, L"Static", L"下書き線 (16)", label, 7, 6, 150, 10},
      {5010, L"ListBox", L"",
       LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
       7, 18, 150, 237},
      {5020, L"Button", L"", BS_OWNERDRAW | WS_TABSTOP, 166, 18, 28, 26},
      {5802, L"Static", L"bitmapfile", label, 200, 26, 123, 10},
      {static_cast<UINT>(-1), L"Static", L"ﾂｰﾙﾋﾝﾄ :", label, 166, 52, 157, 10},
      {5001, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 166, 63, 157, 13},
      {static_cast<UINT>(-1), L"Static", L"ﾎﾞﾀﾝの説明 :", label, 166, 81, 157, 10},
      {5002, L"Edit", L"", ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, 166, 92, 157, 13},
      {static_cast<UINT>(-1), L"Static", L"ｺﾏﾝﾄﾞのﾏｸﾛ :", label, 166, 110, 157, 10},
      {5003, L"Edit", L"", ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN | WS_VSCROLL | WS_BORDER | WS_TABSTOP, 166,
       121, 157, 40},
      {5021, L"Button", L"上書き", push, 166, 166, 50, 14},
      {5023, L"Button", L"ｾﾊﾟﾚｰﾀ挿入", push, 220, 166, 50, 14},
      {5022, L"Button", L"削　除", push, 274, 166, 49, 14},
      {5024, L"Button", L"△", push, 166, 186, 50, 14},
      {5025, L"Button", L"▽", push, 220, 186, 50, 14},
      {5027, L"Button", L"ﾃﾞﾌｫﾙﾄ", push, 166, 206, 50, 14},
      {5028, L"Button", L"全削除", push, 220, 206, 50, 14},
      {5030, L"Button", L"DMY", BS_DEFPUSHBUTTON, 274, 206, 10, 10, 0, true},
      {IDOK, L"Button", L"OK", push, 220, 241, 50, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", push, 274, 241, 49, 14},
  };
  return t;
}

// Registers the template once per module file name: insert reports false for a name already in the
// set. It has to run before the dialog is created.
void RegisterTemplate() {
  static std::set<std::wstring> done;
  HINSTANCE inst = Tvx_CstInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (done.insert(module).second) tvx_register_dialog(module, BtnTemplate());
}

// Compares the whole definition. A row that merely has _SEP_ as its image is painted without a
// picture but still counts as a button here.
bool IsSeparator(const CString& row) {
  return row == kCstSeparatorDef;
}

void Notice(const TCHAR* text) {
  AfxMessageBox(text, MB_OK);
}

class CCstBtn;

// Rows: an image square at the left, then the tooltip ("ｾﾊﾟﾚｰﾀ" for a separator, "新規登録" for the
// entry row).
class CMyBtnLst2 : public CListBox {
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  CCstBtn* m_pOwnerDlg = nullptr;
  int m_rowHeight = 26;
  CFont* m_pFont = nullptr;
};

class CCstBtn : public CDialog {
 public:
  CCstBtn(CWnd* parent, int tab, const CString& caption) : CDialog(kTemplate, parent), m_tab(tab), m_caption(caption) {}
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnDrawItem(int id, LPDRAWITEMSTRUCT dis) override;

  // 1 only after OnOK has written every value and the count; each way out that stores nothing
  // complete leaves or sets 0.
  int m_bOk = 0;
  // While set, rows are not painted and OnCommand hands everything to the base class, so filling
  // the controls cannot start an edit.
  bool m_bInitialising = true;

 private:
  CString Row(int i) const;
  bool HasEntryRow() const;
  int ButtonCount() const;
  void EnsureEntryRow();
  void SetFields(const CString fields[4]);
  void Refresh();
  bool Put(int row, bool overwrite, const CString& def, bool whole, bool interactive);
  void OnImage();
  void OnApply();
  void OnDelete();
  void OnSeparator();
  void OnMoveSelection(int step);
  void OnDefault();
  void OnDeleteAll();
  void OnOK() override;
  void RememberPosition();

  int m_tab;
  CString m_caption;
  CMyBtnLst2 m_list;
  CFont m_font;
  CString m_fields[4];  // the field texts of the last refresh
};

// Takes the row height only when it lies strictly between 8 and 50 scaled units; otherwise the
// height already in the structure stands.
void CMyBtnLst2::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (!mis) return;
  int low = g_tvxDpi.Scale(8), high = g_tvxDpi.Scale(50);
  if (m_rowHeight > low && m_rowHeight < high) mis->itemHeight = static_cast<UINT>(m_rowHeight);
}

// Paints one row from its definition text. An empty list can ask for item -1, which the range
// check turns into empty text, so only the background is filled.
void CMyBtnLst2::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis || !m_pOwnerDlg || m_pOwnerDlg->m_bInitialising) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect r(dis->rcItem);
  int item = static_cast<int>(dis->itemID);
  CString text;
  if (item >= 0 && item < GetCount()) GetText(item, text);
  bool selected = (dis->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&r, selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW));
  if (text.IsEmpty()) return;
  auto s = [](int v) { return g_tvxDpi.Scale(v); };
  CRect square(r.left + 1, r.top + 1, r.left + 1 + r.Height() - 2, r.bottom - 1);
  dc->DrawFrameControl(&square, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_FLAT);
  bool entry = text == kCstEntryRow;
  CString image = Tvx_GetNthLine(text, 1);
  if (!entry && image != L"_SEP_") {
    CRect picture(r.left + 5, r.top + 5, r.left + 5 + s(16), r.top + 5 + s(15));
    Tvx_DrawButtonImage(dc, _wtoi(Tvx_GetNthLine(text, 0)), image, picture);
  }
  CString label = entry ? CString(L"新規登録") : Tvx_GetNthLine(text, 2);
  if (label == L"_SEP_") label = L"ｾﾊﾟﾚｰﾀ";
  CRect textRect(r.left + s(32), r.top, r.right, r.bottom);
  int oldMode = dc->SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc->SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
  // The previous font, colour and mode are put back before returning, because the device context
  // belongs to the list box and not to this method.
  CFont* oldFont = m_pFont ? dc->SelectObject(m_pFont) : nullptr;
  dc->DrawText(label, &textRect, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (oldFont) dc->SelectObject(oldFont);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
  if (dis->itemState & ODS_FOCUS) dc->DrawFocusRect(&r);
}

BOOL CCstBtn::OnInitDialog() {
  CDialog::OnInitDialog();
  HDC screen = ::GetDC(nullptr);
  int dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  // A negative height asks for character height without internal leading. At 96 dpi, 96 * -11 / 72
  // gives -14 in integer arithmetic.
  m_font.CreateFont(dpiY * -11 / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"ＭＳ Ｐゴシック");
  m_list.m_pOwnerDlg = this;
  m_list.m_rowHeight = g_tvxDpi.Scale(26);
  m_list.m_pFont = &m_font;
  m_list.SubclassDlgItem(5010, this);
  // A fixed-height owner-drawn list asks for its item height when it is created, before it is
  // subclassed here, so the height has to be set explicitly.
  m_list.SetItemHeight(0, static_cast<UINT>(m_list.m_rowHeight));
  CString set = Tvx_GetCurrentUserKey(0);
  if (m_tab >= 0 && !set.IsEmpty()) {
    CString path;
    path.Format(L"%s\\Tab%02d\\", set.GetString(), m_tab);
    CTvxRegKey key;
    if (key.Open(path, 0)) {
      int lot = Tvx_ReadCount(key.GetHandle(), L"BtnLot", kCstButtons);
      std::vector<CString> stored(static_cast<size_t>(lot));
      std::vector<bool> present(static_cast<size_t>(lot));
      for (int i = 0; i < lot; ++i) {
        CString name;
        name.Format(L"Btn%02d", i);
        // A value that cannot be read is only marked absent, so one gap in the numbering does not
        // end the load; Tvx_LoadButtonRows closes the gap.
        present[static_cast<size_t>(i)] = Tvx_ReadText(key.GetHandle(), name, stored[static_cast<size_t>(i)]);
      }
      for (const CString& row :
           Tvx_LoadButtonRows(stored, present, thunk_getDornelSupport() != 0, thunk_getTvxShortProductName()))
        m_list.AddString(row);
      if (m_caption.IsEmpty()) Tvx_ReadText(key.GetHandle(), L"TabText", m_caption);
    }
  }
  EnsureEntryRow();
  // Comes after the registry read, since the caption may have been filled from TabText just above.
  // Only a standard caption has a default list to return to.
  if (CWnd* def = GetDlgItem(5027)) def->EnableWindow(Tvx_IsStandardCaption(m_caption) ? TRUE : FALSE);
  m_list.SetCurSel(0);
  Refresh();
  m_bInitialising = false;
  if (g_hasLastPos) SetWindowPos(nullptr, g_lastPos.x, g_lastPos.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  return TRUE;
}

// Gives empty text for an index outside the list, so callers can pass GetCurSel's -1 for no
// selection unchecked.
CString CCstBtn::Row(int i) const {
  CString text;
  if (i >= 0 && i < m_list.GetCount()) m_list.GetText(i, text);
  return text;
}

// The entry row counts only in last place, which is where EnsureEntryRow puts it.
bool CCstBtn::HasEntryRow() const {
  int n = m_list.GetCount();
  return n > 0 && Row(n - 1) == kCstEntryRow;
}

// Separators are included here, unlike in the minimum that OnOK checks.
int CCstBtn::ButtonCount() const {
  return m_list.GetCount() - (HasEntryRow() ? 1 : 0);
}

// Keeps the list ending in the entry row while there is room. With 99 rows of buttons and
// separators there is none, and OnSeparator then refuses. Call it after any change that can remove
// that row or free a place.
void CCstBtn::EnsureEntryRow() {
  if (!HasEntryRow() && m_list.GetCount() < kCstButtonRows) m_list.AddString(kCstEntryRow);
}

void CCstBtn::SetFields(const CString fields[4]) {
  for (int i = 0; i < 4; ++i) SetDlgItemText(kFieldIds[i], fields[i]);
}

// Brings the fields, the image button and the label in line with the selected row. Run it after
// each change of selection or content; it overwrites whatever stands in the fields.
void CCstBtn::Refresh() {
  int row = m_list.GetCurSel();
  CString text = Row(row);
  bool separator = IsSeparator(text);
  for (UINT id : kFieldIds)
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(separator ? FALSE : TRUE);
  bool entry = row >= 0 && row == m_list.GetCount() - 1 && text == kCstEntryRow;
  CString fields[4];
  if (!entry && !text.IsEmpty()) {
    fields[0] = Tvx_GetNthLine(text, 0) + L"\n" + Tvx_GetNthLine(text, 1);
    for (int i = 1; i < 4; ++i) fields[i] = Tvx_GetNthLine(text, i + 1);
  }
  SetFields(fields);
  for (int i = 0; i < 4; ++i) m_fields[i] = fields[i];
  if (CWnd* image = GetDlgItem(5020)) image->Invalidate();
  CString label;
  int total = ButtonCount();
  // With 12 rows before the entry row, the entry row shows 新規/12 and the third row shows 3/12.
  if (entry)
    label.Format(L"%s (新規/%d)", m_caption.GetString(), total);
  else
    label.Format(L"%s (%d/%d)", m_caption.GetString(), row + 1, total);
  SetDlgItemText(5031, label);
  CString image = fields[0].GetLength() > 2 ? Tvx_GetNthLine(fields[0], 1) : CString();
  SetDlgItemText(5802, image == L"_SEP_" ? CString() : image);
}

// Stores a definition at a row, replacing it or inserting before it. Without whole, an overwrite
// takes only the image lines from def and keeps the old texts. Without interactive, selection and
// fields stay as they are, so that a caller can put several rows and refresh once.
bool CCstBtn::Put(int row, bool overwrite, const CString& def, bool whole, bool interactive) {
  if (row == -1) row = m_list.GetCurSel();
  int count = m_list.GetCount();
  // An overwrite may use rows 0 to 98. An insertion makes the list longer, so it needs fewer than
  // 99 rows and a position up to 97. This refusal is shown even when not interactive; OnImage
  // stops at the first failure, so it appears once.
  if (overwrite ? (row < 0 || row >= kCstButtonRows) : (row < 0 || row >= kCstButtonRows - 1 || count >= kCstButtonRows)) {
    Tvx_CstMessage(overwrite ? L"ボタンを上書きできません" : L"ボタンを追加できません");
    return false;
  }
  // The check is on def, not on the merged value: an image choice may therefore leave a new button
  // with empty texts, to be filled in and applied later.
  for (int i = 0; i < 5; ++i) {
    if (!Tvx_GetNthLine(def, i).IsEmpty()) continue;
    if (interactive) {
      CString text;
      text.Format(L"%sが指定されていません.", kFieldNames[i]);
      Tvx_CstMessage(text);
    }
    return false;
  }
  CString old = Row(row);
  CString value = def;
  if (overwrite && !whole && !old.IsEmpty())
    value = Tvx_GetNthLine(def, 0) + L"\n" + Tvx_GetNthLine(def, 1) + L"\n" + Tvx_GetNthLine(old, 2) + L"\n" +
            Tvx_GetNthLine(old, 3) + L"\n" + Tvx_GetNthLine(old, 4);
  // The GUI reads at most 255 characters of a definition: a longer one is never stored.
  if (value.GetLength() > 255) {
    if (interactive) Tvx_CstMessage(overwrite ? L"ボタンを上書きできません" : L"ボタンを追加できません");
    return false;
  }
  if (overwrite) {
    if (row < count) m_list.DeleteString(static_cast<UINT>(row));
    // A row equal to the count is past the end, and index -1 makes InsertString append. OnImage
    // relies on this when it puts several buttons from the entry row on.
    m_list.InsertString(row < count ? row : -1, value);
    if (interactive) {
      m_list.SetCurSel(row < count ? row : m_list.GetCount() - 1);
      Refresh();
    }
  } else {
    m_list.InsertString(row, value);
    if (interactive) {
      // An insertion leaves the last row selected and the fields blank, ready for another new
      // button.
      m_list.SetCurSel(m_list.GetCount() - 1);
      CString none[4];
      SetFields(none);
      Refresh();
    }
  }
  return true;
}

// Answer 1 brings complete definitions, answer 2 replaces only the image of existing rows. Any
// other answer changes nothing.
void CCstBtn::OnImage() {
  int row = m_list.GetCurSel();
  if (row < 0) return;
  CstIconChoice choice = Tvx_RunIconDialog(this);
  if (choice.answer != 1 && choice.answer != 2) return;
  bool entry = Tvx_GetNthLine(Row(row), 1) == L"新規登録";
  // The entry row is replaced, not pushed down, and so is row 98, where an insertion would be
  // refused.
  bool overwrite = choice.answer == 2 || row == kCstButtonRows - 1 || entry;
  // With the entry row at 5 and three definitions, the first replaces row 5 and the others are
  // appended as 6 and 7. EnsureEntryRow then adds a new entry row at 8, which the final selection
  // 5 + 3 picks.
  for (size_t i = 0; i < choice.defs.size(); ++i)
    if (!Put(row + static_cast<int>(i), overwrite, choice.defs[i], choice.answer == 1, false)) break;
  EnsureEntryRow();
  if (choice.answer == 2) {
    CString remembered[4];
    // Copied first because Refresh below overwrites m_fields.
    for (int i = 0; i < 4; ++i) remembered[i] = m_fields[i];
    m_list.SetCurSel(row);
    Refresh();
    // The texts typed before the image was chosen stay; the image is the new one.
    for (int i = 1; i < 4; ++i) SetDlgItemText(kFieldIds[i], remembered[i]);
    // Focus goes to the first empty text field, or to the overwrite button when all three are
    // filled.
    UINT focus = 5021;
    for (int i = 1; i < 4 && focus == 5021; ++i)
      if (remembered[i].IsEmpty()) focus = kFieldIds[i];
    if (CWnd* w = GetDlgItem(focus)) GotoDlgCtrl(w);
    return;
  }
  m_list.SetCurSel(std::min(row + static_cast<int>(choice.defs.size()), kCstButtonRows - 1));
  Refresh();
}

void CCstBtn::OnApply() {
  int row = m_list.GetCurSel();
  if (row < 0) {
    Notice(L"左側のﾘｽﾄﾎﾞｯｸｽが選択されていません.");
    return;
  }
  CString def;
  for (int i = 0; i < 4; ++i) {
    CString text;
    GetDlgItemText(kFieldIds[i], text);
    // Field 0 already contains a line break, so joining four fields yields the five lines that Put
    // checks.
    def += (i ? L"\n" : L"") + text;
  }
  // On the entry row the definition is inserted before it; on any other row it replaces the
  // selected one.
  bool entry = Row(row) == kCstEntryRow;
  Put(row, !entry, def, true, true);
}

void CCstBtn::OnDelete() {
  int row = m_list.GetCurSel();
  if (row < 0) {
    Notice(L"削除するﾎﾞﾀﾝを,ﾘｽﾄﾎﾞｯｸｽより選択してください.");
    return;
  }
  CString none[4];
  SetFields(none);
  m_list.DeleteString(static_cast<UINT>(row));
  // Deleting the entry row has no lasting effect, as it is added again here. Deleting from a list
  // of 99 buttons makes room for it.
  EnsureEntryRow();
  m_list.SetCurSel(std::min(row, m_list.GetCount() - 1));
  Refresh();
}

void CCstBtn::OnSeparator() {
  if (!HasEntryRow()) {
    Notice(L"ｾﾊﾟﾚｰﾀを追加できません.");
    return;
  }
  int row = m_list.GetCurSel();
  if (row < 0) {
    Notice(L"ｾﾊﾟﾚｰﾀを挿入する位置を,ﾘｽﾄﾎﾞｯｸｽより選択してください.");
    return;
  }
  CString none[4];
  SetFields(none);
  m_list.InsertString(row, kCstSeparatorDef);
  // With 98 rows and the entry row, the insertion makes 100, so the last one is dropped. That is
  // the entry row, since its presence was checked at the start.
  if (m_list.GetCount() > kCstButtonRows) m_list.DeleteString(static_cast<UINT>(m_list.GetCount() - 1));
  m_list.SetCurSel(row);
  Refresh();
}

void CCstBtn::OnMoveSelection(int step) {
  int row = m_list.GetCurSel();
  int count = m_list.GetCount();
  if (row < 0 || row >= count - 1) {
    Notice(L"ﾎﾞﾀﾝを選択してください.");
    return;
  }
  int to = row + step;
  // With five buttons and the entry row, count is 6 and targets 0 to 4 are allowed, so nothing
  // moves past the entry row. At either end the request is ignored without a message.
  if (to < 0 || to > count - 2) return;
  CString text = Row(row);
  m_list.DeleteString(static_cast<UINT>(row));
  m_list.InsertString(to, text);
  m_list.SetCurSel(to);
  Refresh();
}

// Replaces the list in memory; the registry keeps the stored tab until OK. The standard tab is
// found by its caption, not by m_tab, and MB_DEFBUTTON2 makes No the preset answer.
void CCstBtn::OnDefault() {
  if (Tvx_CstMessage(L"ﾎﾞﾀﾝを初期状態に戻します.\nよろしいですか？", MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  m_list.ResetContent();
  CMyResource* res = Tvx_CstResource();
  for (int tab = 0; tab < 8 && res; ++tab) {
    if (m_caption != Tvx_StandardTabCaption(tab)) continue;
    std::vector<CString> defs;
    res->GetCatalogButtons(tab, defs);
    for (const CString& d : defs) m_list.AddString(d);
    break;
  }
  EnsureEntryRow();
  m_list.SetCurSel(m_list.GetCount() - 1);
  Refresh();
}

void CCstBtn::OnDeleteAll() {
  if (Tvx_CstMessage(L"ﾎﾞﾀﾝを全て削除します.\nよろしいですか？", MB_YESNO | MB_DEFBUTTON2) != IDYES) return;
  m_list.ResetContent();
  m_list.AddString(kCstEntryRow);
  m_list.SetCurSel(0);
  Refresh();
}

void CCstBtn::RememberPosition() {
  CRect r;
  GetWindowRect(&r);
  g_lastPos = r.TopLeft();
  g_hasLastPos = true;
}

// Validates, then writes the tab. Too few buttons keeps the dialog open for correction; a registry
// failure closes it with m_bOk 0.
void CCstBtn::OnOK() {
  RememberPosition();
  std::vector<CString> rows;
  int buttons = 0;
  for (int i = 0; i < m_list.GetCount(); ++i) {
    CString text = Row(i);
    if (text == kCstEntryRow) continue;
    rows.push_back(text);
    // Separators are stored but do not count towards the two buttons required.
    if (!IsSeparator(text)) ++buttons;
  }
  if (buttons < 2) {
    Notice(L"ﾎﾞﾀﾝを2個以上登録してください.");
    return;
  }
  CString path;
  path.Format(L"%s\\Tab%02d\\", Tvx_GetCurrentUserKey(1).GetString(), m_tab);
  CTvxRegKey key;
  if (!key.Open(path, 1)) {
    // Nothing was stored: the opener must not reload as if it had been.
    Tvx_CstMessage(L"ﾚｼﾞｽﾄﾘの書き込みに失敗しました.");
    m_bOk = 0;
    EndDialog(IDCANCEL);
    return;
  }
  CString shortName = thunk_getTvxShortProductName();
  bool ok = true;
  for (size_t i = 0; i < rows.size(); ++i) {
    CString name;
    name.Format(L"Btn%02d", static_cast<int>(i));
    CString value = rows[i];
    // Reverses the replacement made by Tvx_LoadButtonRows, so the stored text carries the fixed
    // product word whatever the short name is.
    if (!shortName.IsEmpty()) value.Replace(shortName, kProductWord);
    // The call stands before && ok so that a failed value does not keep the later ones from being
    // written.
    ok = key.SetString(name, value) && ok;
  }
  // Rows are renumbered from Btn00 without gaps, and loading reads only indexes below this count.
  ok = key.SetDword(L"BtnLot", static_cast<DWORD>(rows.size())) && ok;
  key.Close();
  if (!ok) {
    Tvx_CstMessage(L"ﾚｼﾞｽﾄﾘの書き込みに失敗しました.");
    m_bOk = 0;
    EndDialog(IDCANCEL);
    return;
  }
  m_bOk = 1;
  EndDialog(IDOK);
}

void CCstBtn::OnDrawItem(int id, LPDRAWITEMSTRUCT dis) {
  if (id != 5020 || !dis) {
    CDialog::OnDrawItem(id, dis);
    return;
  }
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect r(dis->rcItem);
  dc->DrawFrameControl(&r, DFC_BUTTON, DFCS_BUTTONPUSH | ((dis->itemState & ODS_SELECTED) ? DFCS_PUSHED : 0));
  if (dis->itemState & ODS_FOCUS) {
    CRect focus = r;
    focus.DeflateRect(3, 3);
    dc->DrawFocusRect(&focus);
  }
  CString text;
  GetDlgItemText(5020, text);
  CString image = Tvx_GetNthLine(text, 1);
  // An empty image text and a separator show just the button face.
  if (text.GetLength() <= 2 || image == L"_SEP_") return;
  CRect inner = r;
  int d = g_tvxDpi.Scale(6);
  inner.DeflateRect(d, d);
  Tvx_DrawButtonImage(dc, _wtoi(Tvx_GetNthLine(text, 0)), image, inner);
}

BOOL CCstBtn::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 5010) {
    if (code == LBN_SELCHANGE)
      Refresh();
    else if (code == LBN_DBLCLK)
      OnImage();
    return TRUE;
  }
  // Change notifications from the text fields need no action, because their contents are read when
  // the overwrite button is pressed.
  if (id == 5001 || id == 5002 || id == 5003) return CDialog::OnCommand(wParam, lParam);
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case 5020: OnImage(); return TRUE;
    case 5021: OnApply(); return TRUE;
    case 5022: OnDelete(); return TRUE;
    case 5023: OnSeparator(); return TRUE;
    case 5024: OnMoveSelection(-1); return TRUE;
    case 5025: OnMoveSelection(1); return TRUE;
    case 5027: OnDefault(); return TRUE;
    case 5028: OnDeleteAll(); return TRUE;
    // The default push button does nothing, so Enter in a one-line field does not close the
    // dialog.
    case 5030: return TRUE;
    case IDOK: OnOK(); return TRUE;
    // Also reached by Esc and the close box. Edits are dropped, but the window position is kept.
    case IDCANCEL:
      RememberPosition();
      m_bOk = 0;
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      acutPrintf(L"\nその他の BN_CLICKED:ID=%d", static_cast<int>(id));
      return CDialog::OnCommand(wParam, lParam);
  }
}

}  // namespace

// Filters in stored order. An index beyond present counts as missing, so vectors of different
// length are accepted.
std::vector<CString> Tvx_LoadButtonRows(const std::vector<CString>& stored, const std::vector<bool>& present,
                                        bool dornelSupport, const CString& shortName) {
  std::vector<CString> rows;
  bool droppedOne = false;
  for (size_t i = 0; i < stored.size(); ++i) {
    if (i >= present.size() || !present[i] || stored[i].GetLength() <= 5) continue;
    if (!dornelSupport && stored[i].Find(L"Dornelで") >= 0) {
      // With A, B, separator and then an unsupported button, the separator goes too and A, B
      // remain. Only the first button dropped can take a separator with it, and never the sole row
      // kept so far.
      if (!droppedOne && rows.size() > 1 && rows.back().Find(L"_SEP_") >= 0) rows.pop_back();
      droppedOne = true;
      continue;
    }
    CString row = stored[i];
    if (!shortName.IsEmpty()) row.Replace(kProductWord, shortName);
    rows.push_back(row);
  }
  return rows;
}

bool Tvx_IsStandardCaption(const CString& caption) {
  for (int tab = 0; tab < 8; ++tab)
    if (caption == Tvx_StandardTabCaption(tab)) return true;
  return false;
}

// The result comes from m_bOk and not from DoModal, so a dialog that could not be created also
// yields 0.
int Tvx_RunButtonDialog(HWND parent, int tab, const CString& caption) {
  RegisterTemplate();
  CCstBtn dlg(CWnd::FromHandle(parent), tab, caption);
  dlg.DoModal();
  return dlg.m_bOk;
}
