// The image dialog: the images of one source group and sub-group in an icon view and a detail view;
// the chosen images become button definitions for the button dialog.
#include "cst_icondlg.h"

#include <algorithm>
#include <set>

#include "cst_images.h"
#include "tvx_bind.h"
#include "tvx_statics.h"
#include "tvx_lines.h"

namespace {

// The same id registers the template and constructs the dialog, so the two must stay equal.
constexpr UINT kTemplate = 534;
constexpr int kMaxChosen = 99;
// The item data of "すべて表示".
constexpr DWORD_PTR kShowAll = 0xFFFF;

// Both ends belong to the range: id 8980 covers strings 10550 to 10558, and id 8982 the single
// string 10420.
struct SubGroupRange {
  UINT id;
  int low, high;
};
// The string ids of the group-0 sub-groups in the order of their ranges.
const SubGroupRange kAcadRanges[] = {
    {8980, 10550, 10558}, {8981, 10260, 10263}, {8982, 10420, 10420}, {8983, 10360, 10382},
    {8984, 10160, 10199}, {8985, 10320, 10345}, {8986, 10600, 10603}, {8987, 10400, 10405},
    {8988, 10220, 10254}, {8989, 10000, 10010}, {8990, 10440, 10456}, {8991, 10590, 10594},
    {8992, 10280, 10294}, {10900, 10560, 10566}, {10903, 10530, 10547}, {10904, 10140, 10158},
    {10905, 10020, 10113}, {10906, 10120, 10135}, {10907, 10460, 10474}, {10908, 10570, 10580},
    {10909, 10603, 10614},
};

// The index of a label is the choice handed to ListSystemImages. With the entry for all images the
// combo box holds 10 entries, so choice 8 is count - 2 (the user bitmaps) and 9 is count - 1
// (everything).
const TCHAR* const kSystemTabs[9] = {L"下書･上書", L"作成", L"編集", L"文字･情報", L"寸法",
                                     L"便利･実用", L"ﾌｧｲﾙ",  L"設定", L"ﾕｰｻﾞｰ設定"};

// The remembered window rectangle until the host ends.
CRect g_lastRect(0, 0, 0, 0);
// Stays false until a dialog has stored its rectangle; until then the template's own size and
// position apply.
bool g_hasLastRect = false;

TvxDlgTemplate IconTemplate() {
  TvxDlgTemplate t;
  t.id = kTemplate;
  t.caption = L"ﾎﾞﾀﾝ ｲﾒｰｼﾞの選択";
  t.style = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_THICKFRAME | DS_SETFONT;
  t.font = L"ＭＳ Ｐゴシック";
  t.pointSize = 9;
  t.cx = 300;
  t.cy = 240;
  const DWORD push = BS_PUSHBUTTON | WS_TABSTOP;
  // LBS_HASSTRINGS makes the owner-drawn lists keep their text, which DrawItem and OnTake read
  // back. LBS_NOTIFY is needed for the double click, LBS_EXTENDEDSEL for choosing several images.
  const DWORD list = LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_EXTENDEDSEL | LBS_NOINTEGRALHEIGHT |
                     WS_BORDER | WS_TABSTOP;
  t.items = {
      {5033, L"Button", L"ﾎﾞﾀﾝ ｲﾒｰｼﾞ", BS_GROUPBOX, 7, 4, 286, 208},
      {static_cast<UINT>(-1), L"Static", L"所属するｸﾞﾙｰﾌﾟ :", SS_LEFT, 14, 16, 130, 10},
      {5032, L"ComboBox", L"", CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP, 14, 28, 134, 120},
      {5034, L"ComboBox", L"", CBS_DROPDOWNLIST | CBS_SORT | WS_VSCROLL | WS_TABSTOP, 152, 28, 134, 120},
      {5035, L"Button", L"該当するｲﾒｰｼﾞ", push, 14, 46, 272, 14},
      {5010, L"ListBox", L"", list | LBS_MULTICOLUMN | WS_HSCROLL, 14, 64, 272, 142},
      {5029, L"ListBox", L"", list | WS_VSCROLL, 14, 64, 272, 142, 0, true},
      {5021, L"Button", L"ﾎﾞﾀﾝを追加", BS_DEFPUSHBUTTON | WS_TABSTOP, 70, 220, 50, 14},
      {IDOK, L"Button", L"ｲﾒｰｼﾞ決定のみ", push, 125, 220, 50, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", push, 180, 220, 50, 14},
  };
  return t;
}

// Registers the template once per module file name: insert reports false for a name already in the
// set, and the registration is skipped.
void RegisterTemplate() {
  static std::set<std::wstring> done;
  HINSTANCE inst = Tvx_CstInstance();
  std::wstring module = inst ? tvx_module_file_name(inst) : std::wstring();
  if (done.insert(module).second) tvx_register_dialog(module, IconTemplate());
}

class CCstIcon;

// An image row: a button square with the image, then the tooltip (icon view) or the three texts in
// columns (detail view).
class CMyBtnLst : public CListBox {
 public:
  void DrawItem(LPDRAWITEMSTRUCT dis) override;
  void MeasureItem(LPMEASUREITEMSTRUCT mis) override;
  // Borrowed from the dialog; each row reads the current group and the initialising flag through
  // it.
  CCstIcon* m_pOwnerDlg = nullptr;
  // 0 draws the image with its tooltip, 1 the image with three text columns.
  int m_view = 0;
  int m_rowHeight = 26;
  // Points to the dialog's m_font, which has to outlive the list's drawing.
  CFont* m_pFont = nullptr;
};

// Keeps the group, sub-group, view and caret in the module's resource object between two runs:
// OnInitDialog reads them and the destructor writes them back.
class CCstIcon : public CDialog {
 public:
  explicit CCstIcon(CWnd* parent) : CDialog(kTemplate, parent) {}
  ~CCstIcon() override;
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnGetMinMaxInfo(MINMAXINFO* mmi) override;
  void OnSize(UINT type, int cx, int cy) override;

  CstIconChoice m_choice;
  // True until OnInitDialog ends. Meanwhile rows are not drawn and OnCommand passes everything to
  // the base class, so filling the controls triggers no handling.
  bool m_bInitialising = true;
  // Source of the listed images, 0 to 3. It decides how rows draw their image and becomes the
  // first line of each chosen definition.
  int m_group = 0;

 private:
  // Choices, caret and selection are read from this list; the other one holds the same rows but is
  // hidden.
  CMyBtnLst& Shown() { return m_view == 0 ? m_icons : m_details; }
  void ChooseGroup(int group);
  void ListImages();
  void Refill();
  void OnSwitchView();
  void OnTake(int answer);
  void RememberRect();

  CMyBtnLst m_icons, m_details;
  CComboBox m_groups, m_subGroups;
  CFont m_font;
  int m_sub = 0;
  // Stays -1 unless a choice is taken, so cancelling leaves the remembered caret as it was.
  int m_caret = -1;
  int m_view = 0;
  int m_counts[4] = {-1, -1, -1, -1};
};

void CMyBtnLst::MeasureItem(LPMEASUREITEMSTRUCT mis) {
  if (!mis) return;
  int low = g_tvxDpi.Scale(8), high = g_tvxDpi.Scale(50);
  // Accepts heights strictly between 8 and 50 scaled units; the usual 26 passes, anything outside
  // leaves the system's height in place.
  if (m_rowHeight > low && m_rowHeight < high) mis->itemHeight = static_cast<UINT>(m_rowHeight);
}

void CMyBtnLst::DrawItem(LPDRAWITEMSTRUCT dis) {
  if (!dis || !m_pOwnerDlg || m_pOwnerDlg->m_bInitialising) return;
  CDC* dc = CDC::FromHandle(dis->hDC);
  CRect r(dis->rcItem);
  int item = static_cast<int>(dis->itemID);
  CString text;
  // Windows sends item -1 for an empty list that has the focus; the text then stays empty and just
  // the background is painted.
  if (item >= 0 && item < GetCount()) GetText(item, text);
  bool selected = (dis->itemState & ODS_SELECTED) != 0;
  dc->FillSolidRect(&r, selected ? GetSysColor(COLOR_HIGHLIGHT) : GetSysColor(COLOR_WINDOW));
  if (text.IsEmpty()) return;
  auto s = [](int v) { return g_tvxDpi.Scale(v); };
  CRect square(r.left, r.top, r.left + r.Height(), r.bottom);
  dc->DrawFrameControl(&square, DFC_BUTTON, DFCS_BUTTONPUSH);
  // The bitmap area is 16 by 15 units scaled to the screen, while its offset of 4 and 5 pixels
  // inside the button square is not scaled.
  CRect picture(r.left + 4, r.top + 5, r.left + 4 + s(16), r.top + 5 + s(15));
  CString image = Tvx_GetNthLine(text, 0);
  CString failure;
  int group = m_pOwnerDlg->m_group;
  CMyResource* res = Tvx_CstResource();
  // Group 3 images are files, and reading one can fail with a message that takes the place of the
  // row's texts. The other groups draw from module resources, and their result is not shown.
  if (group == 3 && res) {
    CString answer = CMyResource::DrawToolbarBitmap(dc, res->ImageFolder() + image, picture.left, picture.top,
                                                    picture.Width(), picture.Height());
    if (answer != L"OK") failure = answer;
  } else {
    Tvx_DrawButtonImage(dc, group, image, picture);
  }
  int oldMode = dc->SetBkMode(TRANSPARENT);
  COLORREF oldColor = dc->SetTextColor(selected ? GetSysColor(COLOR_HIGHLIGHTTEXT) : GetSysColor(COLOR_WINDOWTEXT));
  CFont* oldFont = m_pFont ? dc->SelectObject(m_pFont) : nullptr;
  const UINT format = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;
  int left = r.left + s(32);
  // A failure message uses the whole width, even in the detail view.
  if (!failure.IsEmpty() || m_view == 0) {
    CRect t(left, r.top, r.right - 4, r.bottom);
    dc->DrawText(failure.IsEmpty() ? Tvx_GetNthLine(text, 1) : failure, &t, format);
  } else {
    int rest = r.right - left;
    // Example at scale 1: with 600 pixels, a third is 200, limited to 192; 408 remain, more than
    // 288, so the second column gets 244 and the third 164. With 400 pixels the first gets 133,
    // the second 267 and the third nothing, so it is skipped.
    int first = std::min(std::max(rest / 3, s(96)), s(192));
    int remaining = rest - first;
    int second = remaining > s(288) ? remaining * 3 / 5 : remaining;
    int columns[3] = {first, second, remaining - second};
    int x = left;
    for (int c = 0; c < 3; ++c) {
      if (columns[c] <= 0) continue;
      CRect t(x, r.top, x + columns[c] - 4, r.bottom);
      dc->DrawText(Tvx_GetNthLine(text, c + 1), &t, format);
      x += columns[c];
    }
  }
  // The device context belongs to the list box, so font, colours and background mode go back to
  // their former values.
  if (oldFont) dc->SelectObject(oldFont);
  dc->SetTextColor(oldColor);
  dc->SetBkMode(oldMode);
  if (dis->itemState & ODS_FOCUS) dc->DrawFocusRect(&r);
}

// Runs after the dialog has closed, for a cancelled dialog too: group, sub-group and view are
// remembered either way, the caret only after a choice was taken.
CCstIcon::~CCstIcon() {
  if (CMyResource* res = Tvx_CstResource()) {
    res->m_iconGroup = m_group;
    res->m_iconSub = m_sub;
    res->m_iconView = m_view;
    if (m_caret >= 0) res->m_iconCaret = m_caret;
  }
}

BOOL CCstIcon::OnInitDialog() {
  CDialog::OnInitDialog();
  HDC screen = ::GetDC(nullptr);
  int dpiY = screen ? GetDeviceCaps(screen, LOGPIXELSY) : 96;
  if (screen) ::ReleaseDC(nullptr, screen);
  // Converts 11 points to pixels; at 96 dpi this is -1056 / 72, cut to -14. A negative height asks
  // for the character height without internal leading.
  m_font.CreateFont(dpiY * -11 / 72, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"ＭＳ Ｐゴシック");
  CMyResource* res = Tvx_CstResource();
  m_view = res && res->m_iconView == 1 ? 1 : 0;
  int view = 0;
  for (CMyBtnLst* list : {&m_icons, &m_details}) {
    // These fields are set before the lists are attached, because drawing and measuring rely on
    // them.
    list->m_pOwnerDlg = this;
    list->m_view = view++;
    list->m_pFont = &m_font;
    list->m_rowHeight = g_tvxDpi.Scale(26);
  }
  m_icons.SubclassDlgItem(5010, this);
  m_details.SubclassDlgItem(5029, this);
  // Windows measures a fixed owner-drawn list while creating it, before SubclassDlgItem attaches
  // these objects, so MeasureItem comes too late and the height is set directly.
  for (CMyBtnLst* list : {&m_icons, &m_details}) list->SetItemHeight(0, static_cast<UINT>(list->m_rowHeight));
  CRect iconRect;
  m_icons.GetClientRect(&iconRect);
  // Two columns fill the visible width; the lower limit keeps a tiny window from giving width 0.
  m_icons.SetColumnWidth(std::max(1, iconRect.Width() / 2));
  m_icons.ShowWindow(m_view == 0 ? SW_SHOW : SW_HIDE);
  m_details.ShowWindow(m_view == 1 ? SW_SHOW : SW_HIDE);
  m_groups.SubclassDlgItem(5032, this);
  m_subGroups.SubclassDlgItem(5034, this);
  // OnSize lays out nothing until both lists and both combo boxes are attached, so the remembered
  // rectangle is restored after them.
  if (g_hasLastRect)
    SetWindowPos(nullptr, g_lastRect.left, g_lastRect.top, g_lastRect.Width(), g_lastRect.Height(), SWP_NOZORDER);
  // The position in this unsorted combo box is the group number: these three are 0 to 2 and the
  // product name added next is 3.
  for (const TCHAR* name : {L"AutoCAD", L"AutoCAD-Mechanical", L"AutoCAD-M/ﾊﾟﾜｰﾊﾟｯｸ"}) m_groups.AddString(name);
  m_groups.AddString(thunk_getTvxProductName());
  // A remembered group outside 0 to 3 falls back to 0; it later indexes m_counts, which has four
  // elements.
  int group = res && res->m_iconGroup >= 0 && res->m_iconGroup < 4 ? res->m_iconGroup : 0;
  m_sub = res && res->m_iconSub >= 0 ? res->m_iconSub : 0;
  m_groups.SetCurSel(group);
  ChooseGroup(group);
  // The image of the remembered caret is selected (the first one without a caret).
  int count = Shown().GetCount();
  int caret = res ? res->m_iconCaret : 0;
  if (caret < 0 || caret >= count) caret = 0;
  // Refill has selected row 0; index -1 clears every row of a multiple-selection list, so that
  // just the remembered row ends up selected.
  m_icons.SetSel(-1, FALSE);
  m_details.SetSel(-1, FALSE);
  if (count > 0) {
    Shown().SetSel(caret, TRUE);
    Shown().SetCaretIndex(caret);
  }
  m_bInitialising = false;
  return TRUE;
}

// Fills the sub-group box for the group, then lists the images. The index m_sub must be set before
// the call; a value beyond the new entries becomes 0.
void CCstIcon::ChooseGroup(int group) {
  CMyResource* res = Tvx_CstResource();
  m_group = group;
  // The toolbar names come from the parsed menu, so the menu is loaded first. The images listed by
  // this call are replaced by ListImages below.
  if (res && (group == 1 || group == 2) && res->m_menuGroup != group) res->ListAutoCADImages(group, 0, 0);
  m_subGroups.ResetContent();
  auto add = [this](const CString& text, DWORD_PTR data) {
    // The box sorts its entries, so the choice is identified by item data and not by position.
    // AddString returns the place where the text really landed.
    int at = m_subGroups.AddString(text);
    if (at >= 0) m_subGroups.SetItemData(at, data);
  };
  if (group == 0 && res) {
    HMODULE strings = res->m_sources.modules[0][1];
    for (UINT id : Tvx_AcadSubGroupIds()) {
      // A name that the host's string module lacks is left out of the box.
      TCHAR text[256] = L"";
      if (strings && LoadStringW(strings, id, text, 256) > 0) add(text, id);
    }
  } else if ((group == 1 || group == 2) && res) {
    for (size_t i = 0; i < res->m_menu.toolbars.size(); ++i) {
      CString text;
      text.Format(L"%02d : %s", static_cast<int>(i) + 1, Tvx_GetNthLine(res->m_menu.toolbars[i], 0).GetString());
      add(text, i);
    }
  } else if (group == 3) {
    for (int i = 0; i < 9; ++i) {
      CString text;
      text.Format(L"Tab%02d : %s", i + 1, kSystemTabs[i]);
      add(text, static_cast<DWORD_PTR>(i));
    }
  }
  add(L"すべて表示", kShowAll);
  // Position 0 exists for every group, because the entry for all images has just been added.
  if (m_sub < 0 || m_sub >= m_subGroups.GetCount()) m_sub = 0;
  m_subGroups.SetCurSel(m_sub);
  ListImages();
}

// Turns the item data of the chosen sub-group into the arguments each source expects, then refills
// both lists from the resource object's m_images.
void CCstIcon::ListImages() {
  CMyResource* res = Tvx_CstResource();
  int count = 0;
  if (res) {
    int sel = m_subGroups.GetCurSel();
    DWORD_PTR data = sel >= 0 ? m_subGroups.GetItemData(sel) : kShowAll;
    if (m_group == 3) {
      int entries = m_subGroups.GetCount();
      // For all images the choice is the last index: with 10 entries, 9 of 10.
      count = res->ListSystemImages(data == kShowAll ? entries - 1 : static_cast<int>(data), entries);
    } else if (m_group == 0) {
      int low = 10000, high = 10909;
      // An unknown id leaves the limits untouched, so the full range above still applies.
      if (data != kShowAll) Tvx_AcadSubGroupRange(static_cast<UINT>(data), &low, &high);
      count = res->ListAutoCADImages(0, low, high);
    } else {
      // An index equal to the number of toolbars lies past the last one, and
      // Tvx_MenuToolbarButtons answers that with every button.
      int index = data == kShowAll ? static_cast<int>(res->m_menu.toolbars.size()) : static_cast<int>(data);
      count = res->ListAutoCADImages(m_group, index, index);
    }
  }
  m_counts[m_group] = count;
  Refill();
}

// Both lists get the same entries in the same unsorted order, so a row number means the same image
// in either view.
void CCstIcon::Refill() {
  CMyResource* res = Tvx_CstResource();
  for (CMyBtnLst* list : {&m_icons, &m_details}) {
    list->ResetContent();
    if (res)
      for (const CString& entry : res->m_images) list->AddString(entry);
  }
  if (Shown().GetCount() > 0) {
    Shown().SetSel(0, TRUE);
    Shown().SetCaretIndex(0);
  }
}

void CCstIcon::OnSwitchView() {
  // Both references are bound before m_view changes, since Shown() answers with the other list
  // afterwards.
  CMyBtnLst& from = Shown();
  CMyBtnLst& to = m_view == 0 ? m_details : m_icons;
  to.SetSel(-1, FALSE);
  // Carries the selection over row by row, then the caret, so that switching the view loses
  // neither.
  for (int i = 0; i < from.GetCount(); ++i)
    if (from.GetSel(i) > 0) to.SetSel(i, TRUE);
  if (from.GetCaretIndex() >= 0) to.SetCaretIndex(from.GetCaretIndex());
  m_view = 1 - m_view;
  from.ShowWindow(SW_HIDE);
  to.ShowWindow(SW_SHOW);
  if (to.GetCount() > 0) to.SetFocus();
}

void CCstIcon::RememberRect() {
  GetWindowRect(&g_lastRect);
  g_hasLastRect = true;
}

// Answer 1 adds one or more buttons, answer 2 takes the image of exactly one. An empty or
// unsuitable selection gives a message and keeps the dialog open.
void CCstIcon::OnTake(int answer) {
  RememberRect();
  CMyBtnLst& list = Shown();
  // At most 99 rows are taken; a larger selection is cut to that number without a message.
  int n = std::min(list.GetSelCount(), kMaxChosen);
  std::vector<int> rows(static_cast<size_t>(std::max(n, 0)));
  // GetSelItems returns how many indices it really wrote, and the vector is cut to that.
  if (n > 0) rows.resize(static_cast<size_t>(list.GetSelItems(n, rows.data())));
  std::sort(rows.begin(), rows.end());
  if (rows.empty()) {
    Tvx_CstMessage(L"ﾎﾞﾀﾝが選択されていません.");
    return;
  }
  if (answer == 2 && rows.size() > 1) {
    Tvx_CstMessage(L"ｲﾒｰｼﾞ決定のみの場合,複数選択はできません.");
    return;
  }
  m_choice.defs.clear();
  for (int row : rows) {
    CString text, def;
    list.GetText(row, text);
    def.Format(L"%d\n%s", m_group, text.GetString());
    m_choice.defs.push_back(def);
  }
  m_choice.answer = answer;
  // Kept now, while the list window still exists; the destructor passes it on.
  m_caret = list.GetCaretIndex();
  EndDialog(IDOK);
}

BOOL CCstIcon::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (m_bInitialising) return CDialog::OnCommand(wParam, lParam);
  UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (id == 5032) {
    // Picking the current group again does not reload the images, and an empty selection (-1) is
    // ignored.
    if (code == CBN_SELCHANGE && m_groups.GetCurSel() != m_group && m_groups.GetCurSel() >= 0) {
      m_sub = 0;
      ChooseGroup(m_groups.GetCurSel());
    }
    return TRUE;
  }
  if (id == 5034) {
    if (code == CBN_SELCHANGE) {
      m_sub = m_subGroups.GetCurSel();
      ListImages();
    }
    return TRUE;
  }
  if (id == 5010 || id == 5029) {
    // A double click works like the button that adds images.
    if (code == LBN_DBLCLK) OnTake(1);
    return TRUE;
  }
  if (code != BN_CLICKED) return CDialog::OnCommand(wParam, lParam);
  switch (id) {
    case 5035: OnSwitchView(); return TRUE;
    case 5021: OnTake(1); return TRUE;
    case IDOK: OnTake(2); return TRUE;
    case IDCANCEL:
      RememberRect();
      // Resets the answer to 0 with no definitions, which the caller reads as cancelled.
      m_choice = CstIconChoice();
      EndDialog(IDCANCEL);
      return TRUE;
    default:
      acutPrintf(L"\nその他の BN_CLICKED:ID=%d", static_cast<int>(id));
      return CDialog::OnCommand(wParam, lParam);
  }
}

void CCstIcon::OnGetMinMaxInfo(MINMAXINFO* mmi) {
  CDialog::OnGetMinMaxInfo(mmi);
  if (!mmi) return;
  // The limits are in pixels and do not follow the screen scale.
  mmi->ptMinTrackSize.x = 240;
  mmi->ptMinTrackSize.y = 200;
}

void CCstIcon::OnSize(UINT type, int cx, int cy) {
  CDialog::OnSize(type, cx, cy);
  CWnd* group = GetDlgItem(5033);
  CWnd* view = GetDlgItem(5035);
  CWnd* add = GetDlgItem(5021);
  CWnd* only = GetDlgItem(IDOK);
  CWnd* cancel = GetDlgItem(IDCANCEL);
  // Size messages can arrive before the controls exist or are attached; nothing is moved then.
  if (!group || !view || !add || !only || !cancel || !m_icons.GetSafeHwnd() || !m_details.GetSafeHwnd() ||
      !m_groups.GetSafeHwnd() || !m_subGroups.GetSafeHwnd())
    return;
  auto rectOf = [this](CWnd* w) {
    CRect r;
    w->GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  };
  CRect g = rectOf(group), b = rectOf(add), v = rectOf(view), l = rectOf(&m_icons);
  int margin = g.left;
  int buttonsTop = cy - margin - b.Height();
  group->MoveWindow(margin, g.top, std::max(cx - 2 * margin, 1), std::max(buttonsTop - margin - g.top, 1));
  // All distances come from the current positions. Example: with cx 600, group box at 10 and view
  // button at 20, inner is 10 and width 560; each combo box gets 275 and the second starts at 305.
  int inner = v.left - margin;
  int width = std::max(cx - 2 * margin - 2 * inner, 1);
  view->MoveWindow(v.left, v.top, width, v.Height());
  CRect c1 = rectOf(&m_groups), c2 = rectOf(&m_subGroups);
  int half = (width - inner) / 2;
  m_groups.MoveWindow(v.left, c1.top, std::max(half, 1), c1.Height());
  m_subGroups.MoveWindow(v.left + half + inner, c2.top, std::max(width - half - inner, 1), c2.Height());
  int listHeight = std::max(buttonsTop - 2 * margin - l.top, 1);
  // The hidden list is moved as well, so it fits at once when the view is switched.
  m_icons.MoveWindow(v.left, l.top, width, listHeight);
  m_details.MoveWindow(v.left, l.top, width, listHeight);
  int gap = margin;
  // The three buttons keep their widths and are centred as one row with a margin between
  // neighbours.
  int total = b.Width() + rectOf(only).Width() + rectOf(cancel).Width() + 2 * gap;
  int x = (cx - total) / 2;
  for (CWnd* w : {add, only, cancel}) {
    CRect r = rectOf(w);
    w->MoveWindow(x, buttonsTop, r.Width(), r.Height());
    x += r.Width() + gap;
  }
}

}  // namespace

// The list is built on the first call and kept, so the returned reference stays valid.
const std::vector<UINT>& Tvx_AcadSubGroupIds() {
  static const std::vector<UINT> ids = [] {
    std::vector<UINT> v;
    for (const SubGroupRange& r : kAcadRanges) v.push_back(r.id);
    return v;
  }();
  return ids;
}

// Writes the limits only when the id is found; ListImages relies on them being left alone
// otherwise.
bool Tvx_AcadSubGroupRange(UINT id, int* low, int* high) {
  for (const SubGroupRange& r : kAcadRanges) {
    if (r.id != id) continue;
    *low = r.low;
    *high = r.high;
    return true;
  }
  return false;
}

// The template has to be registered before DoModal looks for it. The choice is copied out, and
// then the dialog's destructor stores its state.
CstIconChoice Tvx_RunIconDialog(CWnd* parent) {
  RegisterTemplate();
  CAcModuleResourceOverride resources(Tvx_CstInstance());
  CCstIcon dlg(parent);
  dlg.DoModal();
  // A dialog that could not be opened also returns answer 0, the default of the structure.
  return dlg.m_choice;
}
