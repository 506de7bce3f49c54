// The attribute grid (cells, lock bits, scrolling, the edit messages and their order), the colour
// cells, and the row texts and colour numbers of the assignment dialog.
#include <gtest/gtest.h>

#include <functional>

#include "drn_atrdlg.h"
#include "drn_frame_items.h"
#include "host.h"

namespace {

TEST(DrnGridTexts, ReplaceFieldAddsMissingFieldsAndKeepsTheOthers) {
  const struct {
    const wchar_t* text;
    int index;
    const wchar_t *value, *expected;
  } rows[] = {
      {L"a\nb", 4, L"v", L"a\nb\n\n\nv"},  // two fields become five
      {L"a\nb\nc", 1, L"v", L"a\nv\nc"},
      {L"abc", 0, L"v", L"v"},
      {L"abc", 2, L"v", L"abc\n\nv"},
      {L"a\n", 0, L"v", L"v\n"},
      {L"", 0, L"v", L""},
      {L"a\nb", -1, L"v", L"a\nb"},
  };
  for (const auto& r : rows)
    EXPECT_STREQ(Tvx_ReplaceField(r.text, r.index, r.value, L'\n'), r.expected)
        << tvx_to_utf8(r.text) << " #" << r.index;
  EXPECT_STREQ(Tvx_ReplaceField(nullptr, 0, L"v", L'\n'), L"");
}

TEST(DrnGridTexts, ColourCellsShowIndexNamesAndTheUnspecifiedMark) {
  const struct {
    int stored;
    const wchar_t* text;
    bool unspecified;
  } rows[] = {{1, L"1", false},        {-2, L"1(無指定)", true},       {-1, L"BYBLOCK(無指定)", true},
              {256, L"BYLAYER", false}, {0, L"BYBLOCK", false},         {-257, L"BYLAYER(無指定)", true}};
  for (const auto& r : rows) {
    bool unspecified = !r.unspecified;
    EXPECT_STREQ(Drn_ColourCellText(r.stored, &unspecified), r.text) << r.stored;
    EXPECT_EQ(unspecified, r.unspecified) << r.stored;
  }
}

TEST(DrnGridTexts, ColourNumbers) {
  const struct {
    const wchar_t* text;
    int number;
  } rows[] = {{L"BYBLOCK", 0}, {L"bylayer", 256}, {L"ByLayer", 256}, {L"7", 7},   {L"0", 0},
              {L"300", 300},   {L"-1", -1},       {L"", -1},         {L"3a", -1}, {L"1.5", -1},
              {L" 3", -1},     {L"99999999999", -1}};
  for (const auto& r : rows) EXPECT_EQ(Atr_ColorNumber(r.text), r.number) << tvx_to_utf8(r.text);
  EXPECT_EQ(Atr_ColorNumber(nullptr), -1);
}

TEST(DrnGridTexts, FrameItemsArePairsOfNameAndType) {
  const struct {
    const wchar_t *text, *read;
  } rows[] = {
      {L"図番:TEXT,名称:TEXT", L"図番=TEXT;名称=TEXT;"},
      {L"", L""},
      {L"NO:", L"NO=;"},
      {L"a:b:c,:x,plain,ok:y,", L"ok=y;"},  // three fields, no name, no colon, an empty pair
  };
  for (const auto& r : rows) {
    std::vector<CString> names, types;
    int n = Drn_ReadFrameItems(r.text, names, types);
    std::wstring got;
    for (size_t i = 0; i < names.size(); ++i) got += std::wstring(names[i]) + L"=" + std::wstring(types[i]) + L";";
    EXPECT_EQ(got, r.read) << tvx_to_utf8(r.text);
    EXPECT_EQ(n, static_cast<int>(names.size()));
  }
}

// ---- rows of the assignment dialog ----

class DrnAttributeRows : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_NE(tvx_doc_new(), nullptr); }
  void TearDown() override { tvx_app_quit(); }
  static ATR_DT Record(int justify) {
    ATR_DT r;
    r.tag = L"NO";
    r.prompt = L"図番";
    r.value = L"A-001";
    r.styleName = L"Standard";
    r.justify = justify;
    r.height = 3.5;
    r.colour = 3;
    r.rotation = 90;
    r.refPoint = AcGePoint3d(10, 20, 0);
    r.secondPoint = AcGePoint3d(30, 40, 0);
    return r;
  }
};

TEST_F(DrnAttributeRows, FormatAndParseRoundTrip) {
  const struct {
    int justify;
    const wchar_t* label;
    const wchar_t* points;
    bool secondReadBack;
  } rows[] = {
      {7, L"左寄せ", L"10,20", false},
      {10, L"左下", L"10,20", false},
      // Written with both points, read back with the reference point only.
      {11, L"下中心", L"10,20,30,40", false},
      {12, L"右下", L"10,20,30,40", false},
      {13, L"ﾌｨｯﾄ", L"10,20,30,40", true},
      {14, L"両端揃え", L"10,20,30,40", true},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(r.justify);
    const ATR_DT in = Record(r.justify);
    CString row = CAfDlg::FormatAttributeRow(in, L"図番\nTEXT\nold\nold");
    const std::wstring expected = std::wstring(L"図番\nTEXT\nNO\n図番\nA-001\n") + r.label + L"\n" + r.points +
                                  L"\n3.5\n3\n90\nStandard";
    EXPECT_EQ(std::wstring(row), expected);
    ATR_DT out;
    out.entity = AcDbObjectId();
    ASSERT_EQ(CAfDlg::ParseAttributeRow(row, out), 1);
    EXPECT_STREQ(out.tag, L"NO");
    EXPECT_STREQ(out.prompt, L"図番");
    EXPECT_STREQ(out.value, L"A-001");
    EXPECT_STREQ(out.styleName, L"Standard");
    EXPECT_EQ(out.kind, -1);
    EXPECT_EQ(out.justify, r.justify);
    EXPECT_DOUBLE_EQ(out.height, 3.5);
    EXPECT_EQ(out.colour, 3);
    EXPECT_DOUBLE_EQ(out.rotation, 90);
    EXPECT_EQ(out.refPoint, AcGePoint3d(10, 20, 0));
    EXPECT_EQ(out.secondPoint, r.secondReadBack ? AcGePoint3d(30, 40, 0) : AcGePoint3d::kOrigin);
  }
}

TEST_F(DrnAttributeRows, ZeroCoordinatesAndAnglesAreWrittenEmpty) {
  ATR_DT in = Record(7);
  in.refPoint = AcGePoint3d(0, 5e-9, 0);
  in.rotation = 0;
  EXPECT_STREQ(CAfDlg::FormatAttributeRow(in, L""), L"\n\nNO\n図番\nA-001\n左寄せ\n,\n3.5\n3\n\nStandard");
}

TEST_F(DrnAttributeRows, ParseRefusesShortRowsAndKeepsDefaultsForCellsThatHoldNoNumber) {
  ATR_DT out;
  out.tag = L"kept";
  EXPECT_EQ(CAfDlg::ParseAttributeRow(L"a\nb\nc\nd\ne\nf\ng\nh\ni\nj", out), 0);
  EXPECT_STREQ(out.tag, L"kept");
  EXPECT_EQ(CAfDlg::ParseAttributeRow(nullptr, out), 0);

  const ATR_DT defaults;
  // Unknown label, no numbers, a twelfth field.
  ASSERT_EQ(CAfDlg::ParseAttributeRow(L"x\ny\nT\nP\nV\n斜め\nx,y\nhigh\nred\n1e999\nS\nextra", out), 1);
  EXPECT_STREQ(out.tag, L"T");
  EXPECT_EQ(out.justify, 7);
  EXPECT_EQ(out.refPoint, AcGePoint3d::kOrigin);
  EXPECT_DOUBLE_EQ(out.height, defaults.height);
  EXPECT_EQ(out.colour, defaults.colour);
  EXPECT_DOUBLE_EQ(out.rotation, defaults.rotation);
  EXPECT_STREQ(out.styleName, L"S");
}

// ---- the grid in a dialog ----

// A dialog with the grid's list and scroll bar that records the edit messages it is posted.
class GridHost : public CDialog {
 public:
  LRESULT WindowProc(UINT msg, WPARAM wParam, LPARAM lParam) override {
    if (msg == WM_GRID_EDIT) {
      posted.push_back({static_cast<int>(wParam), static_cast<int>(lParam)});
      return 0;
    }
    return CDialog::WindowProc(msg, wParam, lParam);
  }
  std::vector<std::pair<int, int>> posted;
};

struct Grid {
  GridHost host;
  CMyList grid;
  Grid(int columns, int width) {
    EXPECT_TRUE(host.CreateIndirect(Template(), nullptr));
    grid.SubclassDlgItem(1036, &host);
    grid.m_pOwner = &host;
    grid.m_pNotify = &host;
    grid.m_nRowHeight = 14;
    grid.m_hScrollBar = host.GetDlgItem(1034)->GetSafeHwnd();
    grid.SetColumnCount(columns);
    for (int i = 0; i < columns; ++i) grid.SetColumnWidth(i, width);
    grid.AddString(L"a\nb\nc");
    grid.AddString(L"d\ne\nf");
    grid.RecalcLayout(TRUE);
    grid.CreatePopup(0);
  }
  ~Grid() {
    grid.UnsubclassWindow();
    host.DestroyWindow();
  }
  static const TvxDlgTemplate& Template() {
    static const TvxDlgTemplate t = [] {
      TvxDlgTemplate d;
      d.caption = L"grid";
      d.style = WS_POPUP | WS_CAPTION | DS_SETFONT;
      d.cx = 200;
      d.cy = 120;
      d.items = {{1036, L"ListBox", L"",
                  LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_NOTIFY | LBS_NOINTEGRALHEIGHT | WS_VSCROLL, 5, 20, 190, 80},
                 {1034, L"ScrollBar", L"", SBS_HORZ, 5, 100, 190, 10}};
      return d;
    }();
    return t;
  }
};

TEST(DrnGridWindow, ColumnsThatAllFitNeverScroll) {
  Grid g(3, 40);
  EXPECT_FALSE(::IsWindowEnabled(g.grid.m_hScrollBar));
  for (int c = 0; c < 3; ++c) EXPECT_EQ(g.grid.EnsureColumnVisible(c), 0) << c;
  EXPECT_EQ(g.grid.m_nScrollPos, 0);
}

TEST(DrnGridWindow, ColumnsCutOffAreScrolledIntoViewInFourPixelUnits) {
  Grid g(11, 100);
  EXPECT_TRUE(::IsWindowEnabled(g.grid.m_hScrollBar));
  const int header = g.grid.m_rcHeader.Width();
  EXPECT_EQ(g.grid.EnsureColumnVisible(10), 1);
  EXPECT_EQ(g.grid.m_nScrollPos, (1100 - header) / 4);
  EXPECT_EQ(::GetScrollPos(g.grid.m_hScrollBar, SB_CTL), g.grid.m_nScrollPos);
  EXPECT_EQ(g.grid.EnsureColumnVisible(0), 1);
  EXPECT_EQ(g.grid.m_nScrollPos, 0);
  EXPECT_EQ(g.grid.EnsureColumnVisible(0), 0);
}

// A colour cell's swatch shows its number's colour (the host's colours come as COLORREF, red in
// the low byte).
TEST(DrnGridWindow, TheColourSwatchShowsTheColourOfItsNumber) {
  Grid g(3, 40);
  CListDt colour;
  colour.type = 3;  // the list's colour column
  colour.width = 40;
  ASSERT_NE(g.grid.SetColumn(1, colour), 0);
  CRect item;
  ASSERT_NE(g.grid.GetItemRect(0, &item), LB_ERR);
  HDC screen = ::GetDC(nullptr);
  HDC mem = ::CreateCompatibleDC(screen);
  HBITMAP bits = ::CreateCompatibleBitmap(screen, item.right + 1, item.bottom + 1);
  HGDIOBJ old = ::SelectObject(mem, bits);
  const struct {
    const wchar_t* number;
    COLORREF shown;
  } cases[] = {{L"1", RGB(255, 0, 0)}, {L"5", RGB(0, 0, 255)}};
  for (const auto& c : cases) {
    g.grid.SetCellText(c.number, 0, 1);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_LISTBOX;
    dis.itemAction = ODA_DRAWENTIRE;
    dis.hDC = mem;
    dis.rcItem = item;
    g.grid.DrawItem(&dis);
    EXPECT_EQ(::GetPixel(mem, 40 + 10, (item.top + item.bottom) / 2), c.shown) << tvx_to_utf8(c.number);
  }
  ::SelectObject(mem, old);
  ::DeleteObject(bits);
  ::DeleteDC(mem);
  ::ReleaseDC(nullptr, screen);
}

TEST(DrnGridWindow, LockBitsSurviveARewrittenCellAndStopEditing) {
  Grid g(3, 40);
  EXPECT_EQ(g.grid.SetCellFlag(1, 2, 1), 0);
  EXPECT_EQ(g.grid.SetCellFlag(1, 2, 1), 1);
  ASSERT_EQ(g.grid.SetCellText(L"x", 1, 4), 1);
  EXPECT_STREQ(g.grid.GetCellText(1, 4), L"x");
  EXPECT_STREQ(g.grid.GetCellText(1, 0), L"d");
  EXPECT_TRUE(g.grid.GetCellFlag(1, 2));
  EXPECT_FALSE(g.grid.GetCellFlag(1, 1));
  EXPECT_FALSE(g.grid.GetCellFlag(1, 11));  // lock bits cover the eleven columns only
  EXPECT_EQ(g.grid.SetCellFlag(5, 0, 1), 0);

  g.grid.m_nCurRow = 1;
  g.grid.m_nCurCol = 2;
  EXPECT_EQ(g.grid.BeginEdit(kGridBegin), 0);
  g.grid.m_nCurCol = 1;
  EXPECT_EQ(g.grid.BeginEdit(kGridBegin), 1);
  tvx_pump_messages();
  ASSERT_EQ(g.host.posted.size(), 1u);
  EXPECT_EQ(g.host.posted[0], std::make_pair(1, 1 | (1 << 16)));
}

TEST(DrnGridWindow, ColumnIndicesOutsideTheArrayAreRefusedOrRaise) {
  Grid g(3, 40);
  EXPECT_EQ(g.grid.SetColumnWidth(3, 10), 0);
  EXPECT_EQ(g.grid.SetColumnVisible(3, 0), 0);
  EXPECT_THROW(g.grid.SetColumnWidth(-1, 10), std::invalid_argument);
  EXPECT_EQ(g.grid.SetColumnCount(0), 0);
  EXPECT_EQ(g.grid.SetColumn(0, CListDt()), 0);
}

TEST(DrnGridWindow, EditMessagesArePostedBeginCommitCancel) {
  Grid g(3, 40);
  g.grid.m_nCurRow = 1;
  g.grid.m_nCurCol = 2;
  ASSERT_EQ(g.grid.BeginEdit(kGridBegin), 1);
  CPtPopup* popup = g.grid.m_pPopup;
  ASSERT_NE(popup, nullptr);
  CRect cell = g.grid.m_rcEdit;
  g.host.ClientToScreen(&cell);
  popup->OpenForText(0, cell, L"old");
  popup->SetDlgItemText(kPopupEdit, L"new(memo)");
  popup->SendMessage(WM_COMMAND, IDOK);
  EXPECT_STREQ(popup->m_strValue, L"new");
  EXPECT_FALSE(popup->IsWindowVisible());
  popup->OpenForText(0, cell, L"x");
  popup->SendMessage(WM_COMMAND, IDCANCEL);
  EXPECT_STREQ(popup->m_strValue, L"");
  tvx_pump_messages();
  const int at = 2 | (1 << 16);
  const std::vector<std::pair<int, int>> expected = {{1, at}, {2, at}, {3, at}};
  EXPECT_EQ(g.host.posted, expected);
}

TEST(DrnGridWindow, FocusLeavingThePopupCancelsTheEdit) {
  Grid g(3, 40);
  g.host.ShowWindow(SW_SHOW);
  g.grid.m_nCurRow = 0;
  g.grid.m_nCurCol = 1;
  ASSERT_EQ(g.grid.BeginEdit(kGridBegin), 1);
  CPtPopup* popup = g.grid.m_pPopup;
  popup->OpenForText(0, CRect(10, 10, 60, 26), L"b");
  ASSERT_EQ(::GetFocus(), popup->GetDlgItem(kPopupEdit)->GetSafeHwnd());
  // Within the popup the focus may move freely.
  popup->SetFocus();
  popup->GetDlgItem(kPopupEdit)->SetFocus();
  tvx_pump_messages();
  EXPECT_TRUE(popup->IsWindowVisible());
  g.grid.SetFocus();
  tvx_pump_messages();
  EXPECT_FALSE(popup->IsWindowVisible());
  const std::vector<std::pair<int, int>> expected = {{1, 1}, {3, 1}};
  EXPECT_EQ(g.host.posted, expected);
}

TEST(DrnGridWindow, ListEditorsMatchByValueThenByValueWithDescription) {
  Grid g(3, 40);
  CPtPopup* popup = g.grid.m_pPopup;
  ASSERT_NE(popup, nullptr);
  CRect cell(0, 0, 60, 16);
  const struct {
    int kind;
    const wchar_t *text, *chosen;
  } rows[] = {
      {1, L"2.5", L"2.5(標準)"},   // a value finds its entry with a description
      {1, L"(無指定)", L"(無指定)"},  // kept whole
      {1, L"9", L"(無指定)"},     // not found: the first entry
      {2, L"9", L""},             // not found in the combo: typed text, no selection
      {2, L"3.5", L"3.5"},
  };
  for (const auto& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.text));
    EXPECT_EQ(popup->FillCombo(r.kind == 2, L"(無指定)\n2.5(標準)\n3.5\n\nafter-empty"), 3);
    popup->OpenForText(r.kind, cell, r.text);
    CComboBox* box = static_cast<CComboBox*>(popup->GetDlgItem(r.kind == 1 ? kPopupList : kPopupCombo));
    CString chosen;
    if (box->GetCurSel() >= 0) box->GetLBText(box->GetCurSel(), chosen);
    EXPECT_STREQ(chosen, r.chosen);
  }
  // What a commit hands over from each entry.
  const struct {
    const wchar_t *entry, *value;
  } commits[] = {{L"2.5(標準)", L"2.5"}, {L"(無指定)", L"(無指定)"}, {L"3.5", L"3.5"}};
  for (const auto& c : commits) {
    popup->OpenForText(1, cell, c.entry);
    popup->SendMessage(WM_COMMAND, IDOK);
    EXPECT_STREQ(popup->m_strValue, c.value) << tvx_to_utf8(c.entry);
  }
  popup->FillCombo(0, L"(note)");
  popup->OpenForText(1, cell, L"(note)");
  popup->SendMessage(WM_COMMAND, IDOK);
  EXPECT_STREQ(popup->m_strValue, L"");
}

}  // namespace

namespace {

// The assignment dialog opened on a frame set with two items and eleven columns of the default
// widths, which do not fit its list; the cases run inside its initialisation, then cancel it.
class ProbedAfDlg : public CAfDlg {
 public:
  ProbedAfDlg(ATR_FRAME* frame, std::function<void(ProbedAfDlg&)> probe) : CAfDlg(frame, nullptr), probe_(probe) {}
  BOOL OnInitDialog() override {
    BOOL r = CAfDlg::OnInitDialog();
    probe_(*this);
    return r;
  }
  void Scroll(UINT code, UINT pos = 0) {
    SendMessage(WM_HSCROLL, MAKEWPARAM(code, pos), reinterpret_cast<LPARAM>(GetDlgItem(1034)->GetSafeHwnd()));
  }
  CRect Place(UINT id) {
    CRect r;
    GetDlgItem(id)->GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  }
  std::function<void(ProbedAfDlg&)> probe_;
};

class DrnAfDlgWindow : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_NE(tvx_doc_new(), nullptr);
    frame_.list1 = {L"番号", L"名称"};
    frame_.list2 = {L"TEXT", L"TEXT"};
    frame_.databases = {L"C:\\db\\ZUMEN.MDB"};
    tvx_ui_clear_events();
  }
  void TearDown() override { tvx_app_quit(); }
  ATR_FRAME frame_;
};

TEST_F(DrnAfDlgWindow, HorizontalScrollMovesByLinesAndPagesWithinTheRange) {
  bool ran = false;
  ProbedAfDlg dlg(&frame_, [&](ProbedAfDlg& d) {
    ran = true;
    CMyGrid& g = d.m_grid;
    ASSERT_GT(g.m_nScrollMax, g.m_nScrollPage);
    d.Scroll(SB_LINERIGHT);
    EXPECT_EQ(g.m_nScrollPos, 1);
    d.Scroll(SB_PAGERIGHT);
    EXPECT_EQ(g.m_nScrollPos, 6);
    d.Scroll(SB_LINELEFT);
    EXPECT_EQ(g.m_nScrollPos, 5);
    d.Scroll(SB_THUMBTRACK, 100000);
    EXPECT_EQ(g.m_nScrollPos, g.m_nScrollMax - g.m_nScrollPage + 1);
    EXPECT_EQ(::GetScrollPos(g.m_hScrollBar, SB_CTL), g.m_nScrollPos);
    d.Scroll(SB_PAGELEFT);
    d.Scroll(SB_THUMBPOSITION, 0);
    d.Scroll(SB_PAGELEFT);
    EXPECT_EQ(g.m_nScrollPos, 0);
  });
  dlg.DoModal();
  EXPECT_TRUE(ran);
  EXPECT_EQ(dlg.m_nResult, -1);
}

TEST_F(DrnAfDlgWindow, ResizingKeepsTheButtonsAtTheBottomAndStretchesTheList) {
  ProbedAfDlg dlg(&frame_, [&](ProbedAfDlg& d) {
    const CRect before = d.Place(1036), add = d.Place(1024);
    CRect window;
    d.GetWindowRect(&window);
    d.SetWindowPos(nullptr, 0, 0, window.Width() + 200, window.Height() + 100, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    d.GetClientRect(&client);
    for (UINT id : {1024u, 1028u, 1u, 2u}) {
      const CRect r = d.Place(id);
      EXPECT_EQ(r.bottom, client.bottom - add.left) << id;
    }
    EXPECT_EQ(d.Place(1024).left, add.left);
    const CRect list = d.Place(1036);
    EXPECT_EQ(list.Width(), client.Width() - add.left);
    EXPECT_EQ(list.top, before.top);
    EXPECT_EQ(list.bottom, d.Place(1024).top - GetSystemMetrics(SM_CYHSCROLL) - add.left);
    // The scroll bar lies under the list.
    EXPECT_EQ(d.Place(1034).top, list.bottom);
  });
  dlg.DoModal();
}

}  // namespace

namespace {

class ProbedAttDlg : public CAttDlg {
 public:
  ProbedAttDlg(ATR_FRAME* frame, std::function<void(ProbedAttDlg&)> probe) : CAttDlg(nullptr, frame), probe_(probe) {}
  BOOL OnInitDialog() override {
    BOOL r = CAttDlg::OnInitDialog();
    probe_(*this);
    return r;
  }
  CRect Place(UINT id) {
    CRect r;
    GetDlgItem(id)->GetWindowRect(&r);
    ScreenToClient(&r);
    return r;
  }
  std::function<void(ProbedAttDlg&)> probe_;
};

TEST(DrnAttDlgWindow, ResizingCentresTheButtonRowAndSharesTheListAmongTheColumns) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  tvx_ui_clear_events();
  ATR_FRAME frame;
  ATR_DT record;
  record.prompt = L"図番";
  record.value = L"A-001";
  frame.attributes.push_back(record);
  ProbedAttDlg dlg(&frame, [&](ProbedAttDlg& d) {
    const CRect ok = d.Place(IDOK), list0 = d.Place(1036);
    const int w = ok.Width(), h = ok.Height();
    CRect window;
    d.GetWindowRect(&window);
    d.SetWindowPos(nullptr, 0, 0, window.Width() + 123, window.Height() + 45, SWP_NOMOVE | SWP_NOZORDER);
    CRect client;
    d.GetClientRect(&client);
    const int cx = client.Width(), cy = client.Height();
    int x = (cx - 4 * w - 3 * h) / 2;
    for (UINT id : {1u, 2u, 1021u, 1022u}) {
      EXPECT_EQ(d.Place(id).TopLeft(), CPoint(x, cy - static_cast<int>(h * 1.5))) << id;
      x += w + h / 2;
    }
    const CRect list = d.Place(1036);
    EXPECT_EQ(list.Width(), cx - 2 * list0.left);
    EXPECT_EQ(list.Height(), cy - 2 * h - list0.top);
    CRect inside;
    d.m_grid.GetClientRect(&inside);
    const int W = inside.Width();
    EXPECT_EQ(d.m_grid.m_columns[0].width, W * 100 / 320);
    EXPECT_EQ(d.m_grid.m_columns[2].width, W * 140 / 320);
    EXPECT_EQ(d.m_grid.m_columns[3].width,
              std::max(0, W - (W * 100 / 320 + W * 80 / 320 + W * 140 / 320) - 10));
  });
  dlg.DoModal();
  EXPECT_EQ(dlg.m_nResult, 0);
  tvx_app_quit();
}

}  // namespace
