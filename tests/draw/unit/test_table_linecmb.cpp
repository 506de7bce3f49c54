// The line-kind combo: which line kinds it lists (the not-to-scale kinds, incomplete and hidden
// kinds, the limit), its font and item height, and how an entry draws its swatch.
#include <gtest/gtest.h>

#include "table_linecmb.h"
#include "test_support.h"
#include "tvx_settings.h"

namespace {

constexpr UINT kTemplate = 9052;
constexpr UINT kComboId = 1200;

// The values are texts, as the settings store them: a name, a linetype and a colour number. A null
// pointer is not provided for, and an empty text stands for a value that is not set.
struct Kind {
  int n;
  const wchar_t *par, *lin, *col;
};

// The number is padded to three digits, so kind 7 is stored under Par007, Lin007 and Col007.
void SetKind(const Kind& k) {
  CString key;
  key.Format(L"TvxLineType/Par%03d", k.n);
  Tvx_SetCfgCmnStr(key, k.par);
  key.Format(L"TvxLineType/Lin%03d", k.n);
  Tvx_SetCfgCmnStr(key, k.lin);
  key.Format(L"TvxLineType/Col%03d", k.n);
  Tvx_SetCfgCmnStr(key, k.col);
}

void ClearKinds() {
  // Covers the same 200 numbers that StopsAtTheEntryLimit writes. A test that used a higher number
  // would have to extend this loop.
  for (int n = 0; n < 200; ++n) SetKind({n, L"", L"", L""});
}

class TableLineCmb : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
    // Runs after the module has loaded, so each test starts without line kinds even if settings
    // were already there.
    ClearKinds();
    TvxDlgTemplate t;
    t.id = kTemplate;
    t.caption = L"テスト";
    t.style = WS_POPUP | WS_CAPTION | DS_MODALFRAME | DS_SETFONT;
    t.cx = 200;
    t.cy = 100;
    // CBS_HASSTRINGS makes the owner-drawn combo keep its texts. Without it GetLBText in Names
    // would return item data instead of the names.
    t.items.push_back({kComboId, L"ComboBox", L"",
                       CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL, 8, 8, 120, 80});
    tvx_register_dialog(L"", t);
    ASSERT_TRUE(dlg_.Create(kTemplate));
  }
  void TearDown() override {
    // Detaches the object while the window still exists. A test that failed before Attach has no
    // window here, hence the condition.
    if (combo_.m_hWnd) combo_.UnsubclassWindow();
    dlg_.DestroyWindow();
    tvx_app_quit();
  }
  // Not part of SetUp, because subclassing already fills the list: the line kinds and
  // UseNotScaleDim have to be set before this call.
  void Attach() { ASSERT_TRUE(combo_.SubclassDlgItem(kComboId, &dlg_)); }
  std::vector<std::wstring> Names() {
    std::vector<std::wstring> out;
    for (int i = 0; i < combo_.GetCount(); ++i) {
      CString s;
      combo_.GetLBText(i, s);
      out.emplace_back(s);
    }
    return out;
  }
  // Draws one entry into a memory DC and returns the recorded operations. They are fetched before
  // the DC is deleted. The item rectangle starts at 0, so left edges in the results are offsets
  // within the entry.
  std::vector<TvxGdiOp> Drawn(int item, UINT state) {
    HDC dc = ::CreateCompatibleDC(nullptr);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = static_cast<UINT>(item);
    dis.itemState = state;
    dis.hDC = dc;
    dis.rcItem = RECT{0, 0, 120, 16};
    combo_.DrawItem(&dis);
    std::vector<TvxGdiOp> ops = tvx_dc_ops(dc);
    ::DeleteDC(dc);
    return ops;
  }
  CDialogEx dlg_{kTemplate};
  CTvxLineCmb combo_;
};

TEST_F(TableLineCmb, ListsCompleteLineKindsInOrder) {
  const std::wstring longName(140, L'長');
  // Kind 1 drops out through its negative colour and kind 2 through its missing linetype. Kinds 6
  // and 7 are listed only while UseNotScaleDim is 1; the value 2 gives the same list as 0. The 140
  // characters of kind 9 are cut to 127.
  const Kind kinds[] = {{0, L"外形線", L"CONTINUOUS", L"7"}, {1, L"隠れ線", L"HIDDEN", L"-2"},
                        {2, L"名のみ", L"", L"3"},           {3, L"中心線", L"CENTER", L"256"},
                        {6, L"非比例", L"DASHED", L"0"},     {7, L"寸法", L"CONTINUOUS", L"1"},
                        {9, longName.c_str(), L"PHANTOM", L"5"}};
  for (const Kind& k : kinds) SetKind(k);
  struct Case {
    int notScale;
    std::vector<std::wstring> names;
  } const cases[] = {
      {0, {L"外形線", L"中心線", longName.substr(0, 127)}},
      {1, {L"外形線", L"中心線", L"非比例", L"寸法", longName.substr(0, 127)}},
      {2, {L"外形線", L"中心線", longName.substr(0, 127)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.notScale);
    Tvx_SetCfgCmnInt(L"UseNotScaleDim", c.notScale);
    // The first case attaches the combo and the later ones fill it again, so Fill must replace the
    // old entries: going from five names back to three would otherwise show.
    if (combo_.m_hWnd)
      combo_.Fill();
    else
      Attach();
    EXPECT_EQ(Names(), c.names);
    EXPECT_EQ(combo_.m_nCount, static_cast<int>(c.names.size()));
    ASSERT_EQ(combo_.m_colors.size(), c.names.size());
    // Colours are indexed by list position and not by kind number: 中心線 is kind 3 but the second
    // entry in each case.
    EXPECT_EQ(combo_.m_colors[1], 256);
    EXPECT_EQ(combo_.GetCurSel(), 0);
    EXPECT_FALSE(combo_.m_bPlain);
  }
}

TEST_F(TableLineCmb, StopsAtTheEntryLimit) {
  for (int n = 0; n < 200; ++n) {
    CString name;
    name.Format(L"線%d", n);
    SetKind({n, name, L"CONTINUOUS", L"2"});
  }
  // Lets kinds 6 and 7 in, so the numbers run without a gap. With 線0 first, a last entry 線109
  // means 110 entries.
  Tvx_SetCfgCmnInt(L"UseNotScaleDim", 1);
  Attach();
  EXPECT_EQ(combo_.GetCount(), CTvxLineCmb::kMaxEntries);
  EXPECT_EQ(Names().back(), L"線109");
}

TEST_F(TableLineCmb, FontAndItemHeightAt96Dpi) {
  SetKind({0, L"外形線", L"CONTINUOUS", L"7"});
  Attach();
  EXPECT_EQ(combo_.m_nItemHeight, 14);
  LOGFONT lf{};
  ASSERT_TRUE(combo_.m_font.GetLogFont(&lf));
  // A negative lfHeight gives the character height without the internal leading.
  EXPECT_EQ(lf.lfHeight, -14);
  EXPECT_STREQ(lf.lfFaceName, L"ＭＳ ゴシック");
  EXPECT_EQ(combo_.SendMessage(WM_GETFONT), reinterpret_cast<LRESULT>(combo_.m_font.m_hObject));
  MEASUREITEMSTRUCT mis{};
  mis.itemHeight = 10;
  combo_.MeasureItem(&mis);
  // The 10 passed in is replaced: 16 is two more than the m_nItemHeight of 14.
  EXPECT_EQ(mis.itemHeight, 16u);
}

TEST_F(TableLineCmb, SwatchesShowTheColourOrTheByMark) {
  const Kind kinds[] = {{0, L"赤線", L"CONTINUOUS", L"1"}, {1, L"ブロック", L"CONTINUOUS", L"0"},
                        {2, L"画層", L"CONTINUOUS", L"256"}};
  for (const Kind& k : kinds) SetKind(k);
  Attach();
  auto filledRed = [](const std::vector<TvxGdiOp>& ops) {
    for (const TvxGdiOp& op : ops)
      if (op.kind == "FillRect" && op.color == RGB(255, 0, 0)) return true;
    return false;
  };
  auto marks = [](const std::vector<TvxGdiOp>& ops, const wchar_t* mark) {
    std::vector<LONG> lefts;
    for (const TvxGdiOp& op : ops)
      if (op.kind == "DrawText" && op.text == mark) lefts.push_back(op.rc.left);
    return lefts;
  };
  EXPECT_TRUE(filledRed(Drawn(0, 0)));
  EXPECT_FALSE(filledRed(Drawn(0, ODS_DISABLED)));  // a disabled control fills no swatch
  // Colour 0 means by block and 256 by layer. Neither has a colour of its own to fill the swatch
  // with, so a letter stands in for it.
  const std::pair<int, const wchar_t*> byMarks[] = {{1, L"B"}, {2, L"L"}};
  for (const auto& [item, mark] : byMarks) {
    std::vector<LONG> lefts = marks(Drawn(item, 0), mark);
    ASSERT_EQ(lefts.size(), 2u) << item;
    // The mark is drawn twice, the second time one unit to the right, which makes its strokes
    // thicker.
    EXPECT_EQ(lefts[1] - lefts[0], 1);
  }
  // The name starts after the swatch.
  bool name = false;
  for (const TvxGdiOp& op : Drawn(0, 0)) name = name || (op.kind == "DrawText" && op.text == L"赤線" && op.rc.left == 18);
  EXPECT_TRUE(name);
}

TEST_F(TableLineCmb, WithoutLineKindsTheListIsEmptyAndPlain) {
  Attach();
  EXPECT_EQ(combo_.GetCount(), 0);
  EXPECT_FALSE(combo_.m_bHasEntries);
  // An empty list has no first entry to select, unlike the filled lists, which start at 0.
  EXPECT_EQ(combo_.GetCurSel(), CB_ERR);
}

}  // namespace
