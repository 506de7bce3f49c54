// The dimension and text pages under a tab control of their own, the colour control's states, the
// text heights and layer moves, the arrow-block candidates and the welding colour texts.
#include <gtest/gtest.h>

#include "cfg_fixture.h"
#include "cfg_pages.h"
#include "cfg_settings.h"
#include "cfg_util.h"
#include "weld_dialog.h"

namespace cfgtest {
namespace {

// A state packs a colour and whether it is specified into one number: colour c is c when specified
// and -(c + 1) when not. The offset of one gives BYBLOCK, which is 0, a not-specified form of its
// own. The swatch toggles between the two, so 5 becomes -6 and -6 becomes 5 again. Right of the
// swatch the state stays as it is, and a colour is asked for when the state is a specified one.
TEST(CfgColorSel, LabelsAndClicks) {
  const struct {
    int v;
    const wchar_t* label;
    int swatchClick;  // the state after a click on the swatch
    bool asks;        // a click right of the swatch asks for a colour
  } cases[] = {
      {-1, L"BYBLOCK(無指定)", 0, false}, {0, L"BYBLOCK", -1, true},   {256, L"BYLAYER", -257, true},
      {-257, L"BYLAYER(無指定)", 256, false}, {5, L"5", -6, true},   {-6, L"5(無指定)", 5, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.v);
    EXPECT_EQ(Tvx_ColorSelLabel(c.v), CString(c.label));
    // Starts as true, so the swatch click has to clear the flag itself for the check below to
    // pass.
    bool ask = true;
    EXPECT_EQ(Tvx_ColorSelClick(c.v, 18, 18, &ask), c.swatchClick) << "18 is still the swatch";
    EXPECT_FALSE(ask);
    EXPECT_EQ(Tvx_ColorSelClick(c.v, 19, 18, &ask), c.v);
    EXPECT_EQ(ask, c.asks);
  }
}

// The search tolerates tiny rounding: 2.0000000001 takes the place of 2, so with 1 also taken the
// answer is 3, while 1.0001 leaves 1 free. With 1 to 100 all taken the result falls back to 100,
// although that height exists.
TEST(CfgTextPage, NewHeightIsTheSmallestFreeWholeNumber) {
  std::vector<double> all;
  for (int i = 1; i <= 100; ++i) all.push_back(i);
  const struct {
    const char* name;
    std::vector<double> heights;
    int next;
  } cases[] = {
      {"none", {}, 1},
      {"fresh profile", {2.24, 3.15, 4.5, 6.3, 9}, 1},
      {"1 and 2 taken", {1, 2.0000000001, 5}, 3},
      {"near but not equal", {1.0001}, 1},
      {"all taken", all, 100},
  };
  for (const auto& c : cases) EXPECT_EQ(Tvx_NextTextHeight(c.heights), c.next) << c.name;
}

// A row's text holds six cells parted by line breaks: height, colour, weight, layer, layer colour
// and layer weight. Joined() turns rows back into this form so that the cases can be compared as
// text.
std::vector<TvxTextRow> Rows(std::initializer_list<const wchar_t*> texts) {
  std::vector<TvxTextRow> rows;
  for (const wchar_t* t : texts) rows.push_back(Tvx_SplitTextRow(t));
  return rows;
}

std::vector<CString> Joined(const std::vector<TvxTextRow>& rows) {
  std::vector<CString> out;
  for (const TvxTextRow& r : rows) out.push_back(Tvx_JoinTextRow(r));
  return out;
}

// Naming a layer moves the row's colour and weight into the empty layer cells and leaves 256 and
// BYLAYER behind; clearing the name moves them back. The two cells are handled apart: in "layer
// colour kept" the layer colour 1 is already there, so colour 4 stays where it is while the weight
// DEFAULT still moves. A row index past the end changes nothing.
TEST(CfgTextPage, LayerNamesMoveEachRowsOwnColourAndWeight) {
  const struct {
    const char* name;
    std::vector<TvxTextRow> rows;
    const wchar_t* layer;
    int row;
    bool all;
    std::vector<CString> after;
  } cases[] = {
      {"named", Rows({L"3.5\n4\nDEFAULT\n\n\n", L"5\n2\n0.25 mm\n\n\n"}), L"T", 0, false,
       {L"3.5\n256\nBYLAYER\nT\n4\nDEFAULT", L"5\n2\n0.25 mm\n\n\n"}},
      {"cleared", Rows({L"3.5\n256\nBYLAYER\nT\n4\nDEFAULT"}), L"", 0, false, {L"3.5\n4\nDEFAULT\n\n\n"}},
      {"layer colour kept", Rows({L"3.5\n4\nDEFAULT\n\n1\n"}), L"T", 0, false, {L"3.5\n4\nBYLAYER\nT\n1\nDEFAULT"}},
      {"every row from its own cells", Rows({L"1\n4\nDEFAULT\nT\n\n", L"2\n2\n0.25 mm\nT\n\n", L"3\n3\n0.35 mm\nT\n\n"}),
       L"T", 1, true,
       {L"1\n256\nBYLAYER\nT\n4\nDEFAULT", L"2\n256\nBYLAYER\nT\n2\n0.25 mm", L"3\n256\nBYLAYER\nT\n3\n0.35 mm"}},
      {"every row cleared", Rows({L"1\n256\nBYLAYER\n\n4\nDEFAULT", L"2\n256\nBYLAYER\n\n2\n0.25 mm"}), L"", 0, true,
       {L"1\n4\nDEFAULT\n\n\n", L"2\n2\n0.25 mm\n\n\n"}},
      {"row out of range", Rows({L"1\n4\nDEFAULT\n\n\n"}), L"T", 3, false, {L"1\n4\nDEFAULT\n\n\n"}},
  };
  // Taken by value because the call edits the rows in place and the table is const.
  for (auto c : cases) {
    Tvx_ApplyTextLayerName(c.rows, c.layer, c.row, c.all);
    EXPECT_EQ(Joined(c.rows), c.after) << c.name;
  }
}

// A leading underscore alone does not exclude a name: _ARRI passes where _DOTS does not. Text
// after an excluded beginning makes no difference, as TVX_PARTSDEFERENCE2 shows, and an empty name
// is not excluded.
TEST(CfgArrowBlocks, ExclusionIsAPrefixTestInUpperCase) {
  const struct {
    const wchar_t* name;
    bool excluded;
  } cases[] = {
      {L"*MODEL_SPACE", true}, {L"*U12", true},       {L"_OPENING", true}, {L"_DOTS", true},
      {L"_ARRI", false},       {L"ARRI", false},      {L"TVX_PARTSDEFERENCE", true}, {L"TVX_PARTSDEFERENCE2", true},
      {L"XREF|ARROW", true},   {L"PELMARV2_LOAD_PDF_INITIAL_BLOCK", true}, {L"MYARROW", false}, {L"", false},
  };
  for (const auto& c : cases) EXPECT_EQ(Tvx_IsExcludedArrowBlock(c.name), c.excluded) << U(c.name);
}

// A colour is either an index or three comma-separated parts, and both survive the round trip; the
// malformed ",5" comes back as "0". Values must be plain positive decimals: sign, exponent, second
// point and full-width digit are refused. So is a number too close to zero, with 0.00001 accepted
// and 0.0000001 not.
TEST(CfgWeldValues, ColourTextsAndTheValueCheck) {
  const struct {
    const wchar_t* text;
    const wchar_t* back;
  } colours[] = {{L"2", L"2"},       {L"256", L"256"}, {L"0", L"0"},  {L"255,0,0", L"255,0,0"},
                 {L"1,2,3", L"1,2,3"}, {L",5", L"0"},   {L"140", L"140"}};
  for (const auto& c : colours)
    EXPECT_EQ(Tvx_WeldColorToText(Tvx_WeldColorFromText(c.text)), CString(c.back)) << U(c.text);
  const struct {
    const wchar_t* text;
    bool ok;
  } values[] = {{L"3.5", true},  {L".5", true},      {L"1.5.2", false}, {L"-1", false}, {L"0", false},
                {L"0.0000001", false}, {L"３", false}, {L"", false},     {L"1e3", false}, {L"0.00001", true}};
  for (const auto& v : values) EXPECT_EQ(Tvx_IsWeldValueValid(v.text), v.ok) << U(v.text);
}

// Runs both pages against one settings model. Loading the pages fills the controls from model_,
// and edits reach model_ when SaveAllPages() runs, so tests set the model before loading and read
// it after saving.
class CfgDimTextPages : public CfgHubTest {
 protected:
  void SetUp() override {
    // The base set-up comes first: it loads the hub on a fresh registry, which model_.Load() then
    // reads.
    CfgHubTest::SetUp();
    tvx_msgbox_clear_log();
    model_.Load();
    // Windows are created from the outside in, since the tab needs host_ as its parent and the
    // pages need the tab.
    ASSERT_TRUE(host_.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 900, 700), nullptr, 0));
    ASSERT_TRUE(tab_.Create(WS_CHILD | WS_VISIBLE | TCS_OWNERDRAWFIXED, CRect(0, 0, 880, 660), &host_, 802));
    fonts_[0] = &header_;
    fonts_[1] = &row_;
    header_.CreatePointFont(100, L"ＭＳ ゴシック");
    row_.CreatePointFont(110, L"ＭＳ ゴシック");
    ASSERT_TRUE(dim_.CreateLinePage(&model_, CDimSheet::IDD, fonts_, nullptr, &tab_));
    ASSERT_TRUE(text_.CreateLinePage(&model_, CTextSheet::IDD, fonts_, nullptr, &tab_));
    tab_.AddPage(L"寸法線", &dim_, 0);
    tab_.AddPage(L"文字", &text_, 1);
  }
  void TearDown() override {
    // Undoes the set-up in reverse: the pages leave the tab, then children go before parents, and
    // the session ends last, when no window is left.
    tab_.RemoveAllPages();
    dim_.DestroyWindow();
    text_.DestroyWindow();
    tab_.DestroyWindow();
    host_.DestroyWindow();
    CfgHubTest::TearDown();
  }
  // Sends the notification without altering the check state, so a test calls CheckDlgButton()
  // first and then this to run the page's handler.
  void Click(CWnd& page, int id) { page.SendMessage(WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), 0); }
  // A control that does not exist counts as disabled.
  bool Enabled(CWnd& page, int id) { return page.GetDlgItem(id) && page.GetDlgItem(id)->IsWindowEnabled(); }
  // Returns the texts logged since the last clear, and reading does not empty the log.
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const TvxMsgBoxRecord& r : tvx_msgbox_log()) out.push_back(tvx_to_utf8(r.text));
    return out;
  }
  std::vector<CString> Heights() {
    std::vector<CString> out;
    for (int r = 0; r < text_.m_grid.GetCount(); ++r) out.push_back(text_.m_grid.GetCellText(r, 0));
    return out;
  }
  CCfgSettings model_;
  CWnd host_;
  CSheetTabCtrl tab_;
  CFont header_, row_;
  // Points at header_ and row_. The fonts and the model are declared before the pages and
  // therefore outlive them, as members are destroyed in reverse order.
  CFont* fonts_[2];
  CDimSheet dim_;
  CTextSheet text_;
};

TEST_F(CfgDimTextPages, NotToScaleSwitchesTheRowLocksAndTheColourControls) {
  model_.m_nUseNotScaleDim = 0;
  // Ten cells, matching the grid's columns. The line file TX.LIN in the fifth cell is what locks
  // the line type name in the second.
  model_.m_arrLineTypes[4] = L"寸法線\nDIMENSION\n1\nDEFAULT\nTX.LIN\n\n\n\n\n";
  model_.m_nNotScaleDimColor = -1;
  tab_.LoadAllPages();
  ASSERT_EQ(dim_.m_grid.GetCount(), 4);
  // Grid rows are not model indexes: row r shows entry kTvxDimPageEntries[r].
  for (int r = 0; r < 4; ++r) EXPECT_EQ(dim_.m_grid.GetCellText(r, 0), Tvx_GetNthLine(model_.m_arrLineTypes[kTvxDimPageEntries[r]], 0));
  // With the option off, the two not-to-scale rows are locked in all ten columns.
  for (int row : {1, 2})
    for (int c = 0; c < 10; ++c) EXPECT_TRUE(dim_.m_grid.GetCellFlag(row, c)) << row << "," << c;
  EXPECT_TRUE(dim_.m_grid.GetCellFlag(0, 1)) << "DIMENSION from TX.LIN";
  EXPECT_FALSE(dim_.m_grid.GetCellFlag(3, 1));
  for (int id : {8255, 8256, 8257, 8258}) EXPECT_FALSE(Enabled(dim_, id)) << id;
  EXPECT_EQ(dim_.m_colNotScale.GetColor(), -1);

  dim_.CheckDlgButton(8004, BST_CHECKED);
  Click(dim_, 8004);
  for (int id : {8255, 8256, 8257, 8258}) EXPECT_TRUE(Enabled(dim_, id)) << id;
  EXPECT_FALSE(dim_.m_grid.GetCellFlag(1, 2)) << "colour of the not-to-scale row";
  EXPECT_TRUE(dim_.m_grid.GetCellFlag(1, 6)) << "layer columns stay locked without a layer";
  // A click on the swatch of the not-specified BYBLOCK makes it specified.
  dim_.m_colNotScale.SendMessage(WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(3, 3));
  // The state -1 is colour 0 not specified, so the toggle gives 0.
  EXPECT_EQ(dim_.m_colNotScale.GetColor(), 0);
  tab_.SaveAllPages();
  EXPECT_EQ(model_.m_nUseNotScaleDim, 1);
  EXPECT_EQ(model_.m_nNotScaleDimColor, 0);
}

TEST_F(CfgDimTextPages, DimensionOptionsLoadAndSave) {
  model_.m_nUseDimStyle = 0;
  model_.m_strCurDimStyle = L"typed";
  model_.m_strScTime = L"";
  model_.m_nArrowChangeMode = 0;
  tab_.LoadAllPages();
  EXPECT_FALSE(Enabled(dim_, 8201));
  EXPECT_FALSE(Enabled(dim_, 8153)) << "empty tooltip time";
  EXPECT_EQ(dim_.IsDlgButtonChecked(8051), BST_CHECKED);
  CString style;
  dim_.GetDlgItemText(8201, style);
  EXPECT_EQ(style, CString(L"typed")) << "a style the drawing lacks stays as typed";
  dim_.CheckDlgButton(8001, BST_CHECKED);
  Click(dim_, 8001);
  EXPECT_TRUE(Enabled(dim_, 8201));
  dim_.CheckDlgButton(8002, BST_CHECKED);
  Click(dim_, 8002);
  dim_.SetDlgItemText(8153, L"1.5");
  // 8051 and 8052 stand for modes 0 and 1. Both are set here because CheckDlgButton() changes just
  // the one button it is given.
  dim_.CheckDlgButton(8051, BST_UNCHECKED);
  dim_.CheckDlgButton(8052, BST_CHECKED);
  tab_.SaveAllPages();
  EXPECT_EQ(model_.m_nUseDimStyle, 1);
  EXPECT_EQ(model_.m_strScTime, CString(L"1.5"));
  EXPECT_EQ(model_.m_nArrowChangeMode, 1);
  // No click is sent, so the save has to go by the check box itself and not by a handler that
  // emptied the field.
  dim_.CheckDlgButton(8002, BST_UNCHECKED);
  tab_.SaveAllPages();
  EXPECT_EQ(model_.m_strScTime, CString(L"")) << "tooltip off empties the time";
}

TEST_F(CfgDimTextPages, TextPageHeightsStandardAndLayers) {
  tab_.LoadAllPages();
  EXPECT_FALSE(text_.m_check.IsWindowEnabled());
  EXPECT_EQ(text_.m_grid.GetColumnCount(), 6);
  EXPECT_EQ(Heights(), (std::vector<CString>{L"2.24", L"3.15", L"4.5", L"6.3", L"9"}));
  // None of the five heights is a whole number, so the new row gets height 1 and is appended as
  // row 5.
  text_.OnNewHeight();
  ASSERT_EQ(text_.m_grid.GetCount(), 6);
  CString added;
  text_.m_grid.GetText(5, added);
  EXPECT_EQ(U(added), "1\n4\n既定\n\n\n") << "the standard 3.15 row as template";

  // Numeric duplicates are refused; the cell keeps its value.
  EXPECT_FALSE(text_.ValidateCell(L"4.50", 0, 5));
  // The arguments are text, column and row. An empty height gets a message of its own, and a row
  // is not compared with itself, so 4.5 is accepted for row 2.
  EXPECT_FALSE(text_.ValidateCell(L"", 0, 5));
  EXPECT_TRUE(text_.ValidateCell(L"4.5", 0, 2)) << "its own height";
  EXPECT_EQ(Messages(), (std::vector<std::string>{"既に同じ高さが登録されています.", "高さを入力してください."}));

  // A layer found on this page answers with its layer colour and weight.
  text_.m_grid.SetCellText(L"TL", 0, 3);
  text_.m_grid.SetCellText(L"3", 0, 4);
  text_.m_grid.SetCellText(L"0.35 mm", 0, 5);
  CString found[4];
  // The layer name is matched without regard to case. Layer colour and weight arrive in found[1]
  // and found[2]; the other two stay empty.
  ASSERT_TRUE(text_.FindLayerAttributes(L"tl", nullptr, -1, found));
  EXPECT_EQ(found[1], CString(L"3"));
  EXPECT_EQ(found[2], CString(L"0.35 mm"));
  EXPECT_TRUE(found[0].IsEmpty() && found[3].IsEmpty());

  // The standard compares as text on saving: 3.150 matches no row.
  text_.SetDlgItemText(9252, L"3.150");
  tab_.SaveAllPages();
  // 3.150 equals 3.15 as a number but not as text, so an empty standard is stored, which Check()
  // then refuses.
  EXPECT_EQ(model_.m_strTextHeightDefault, CString(L""));
  EXPECT_EQ(model_.m_arrTextHeights.GetSize(), 6);
  CCfgErrorPlace place;
  // Drops the two refusals logged above, leaving the message from Check() alone.
  tvx_msgbox_clear_log();
  EXPECT_FALSE(model_.Check(&place));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"文字高さのﾃﾞﾌｫﾙﾄを指定してください"}));
}

TEST_F(CfgDimTextPages, TheHundredAndFirstHeightIsRefusedAndAFullTableAddsA100) {
  model_.m_arrTextHeights.RemoveAll();
  for (int i = 1; i <= 100; ++i) {
    CString row;
    row.Format(L"%d\n4\nDEFAULT\n\n\n", i);
    model_.m_arrTextHeights.Add(row);
  }
  tab_.LoadAllPages();
  text_.OnNewHeight();
  // A table of 100 rows still accepts one more. Its height is the fallback 100, a second row with
  // that value; at 101 rows the next request is refused with a message.
  ASSERT_EQ(text_.m_grid.GetCount(), 101);
  EXPECT_EQ(text_.m_grid.GetCellText(100, 0), CString(L"100"));
  text_.OnNewHeight();
  EXPECT_EQ(text_.m_grid.GetCount(), 101);
  EXPECT_EQ(Messages(), (std::vector<std::string>{"これ以上追加できません."}));
}

class CfgDlgLine : public CfgHubTest {};

TEST_F(CfgDlgLine, BoundSettingsAndTheNotToScaleEntries) {
  // Stored beforehand to show that constructing CDlgLine overwrites the bound settings with its
  // defaults.
  Tvx_SetCfgCurStr(L"TvxBound/TxLineNam", L"other");
  CDlgLine line;
  TCHAR text[64] = L"";
  Tvx_GetCfgCurStr(L"TvxBound/TxLineNam", text, L"");
  EXPECT_EQ(CString(text), CString(L"Unknown"));
  Tvx_GetCfgCurStr(L"TvxBound/AcLineNam", text, L"");
  EXPECT_EQ(CString(text), CString(L"CONTINUOUS"));
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxBound/AcColor", 0), 7);
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxBound/Index", -1), 0);
  Set(L"TvxLineType/Par006", L"異尺寸法");
  Set(L"TvxLineType/Lin006", L"hidden\tdescription");
  Set(L"TvxLineType/Col006", L"3");
  Set(L"TvxLineType/Col005", L"");  // an empty field leaves the entry out
  // Entry 006 is listed just when the flag is 1, while entry 005 stays out both times because its
  // colour is empty.
  for (int flag : {0, 1}) {
    line.Fill(flag);
    bool notToScale = false, weld = false;
    for (INT_PTR i = 0; i < line.m_arrTexts.GetSize(); ++i) {
      if (line.m_arrTexts[i] == L"異尺寸法") {
        notToScale = true;
        EXPECT_EQ(line.m_arrNames[i], CString(L"HIDDEN")) << "up to the tab, upper case";
        EXPECT_EQ(line.m_colors[static_cast<size_t>(i)], 3);
      }
      if (line.m_arrTexts[i] == Get(L"TvxLineType/Par005")) weld = true;
    }
    EXPECT_EQ(notToScale, flag == 1);
    EXPECT_FALSE(weld);
    // Texts and names are parallel arrays, so one index must fit both.
    EXPECT_EQ(line.m_arrTexts.GetSize(), line.m_arrNames.GetSize());
  }
}

class CfgArrowBlockNames : public CfgHubTest {};

// Lower and mixed case names are excluded too, so the test is made on the upper-case form. XR
// drops out through its flags, and zeta ahead of Alpha shows that the result is not sorted.
TEST_F(CfgArrowBlockNames, CandidatesOfTheDrawing) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  ASSERT_EQ(db->getBlockTable(table, AcDb::kForWrite), Acad::eOk);
  const struct {
    const wchar_t* name;
    Adesk::Int16 flags;
  } blocks[] = {{L"zeta", 0}, {L"_Opening", 0}, {L"Alpha", 0}, {L"XR", 4}, {L"tvx_partsdeference", 0},
                {L"_DOTS", 0}};
  for (const auto& b : blocks) {
    auto* record = new AcDbBlockTableRecord;
    record->setName(b.name);
    record->tvxSetFlags(b.flags);
    AcDbObjectId id;
    ASSERT_EQ(table->add(id, record), Acad::eOk) << U(b.name);
    // After add() the database owns the record, so it is closed and not deleted. Records and table
    // must be closed before the names are read, since an object open for write cannot be opened
    // again for reading.
    record->close();
  }
  table->close();
  CStringArray names;
  Tvx_GetArrowBlockNames(names);
  std::vector<CString> got;
  for (INT_PTR i = 0; i < names.GetSize(); ++i) got.push_back(names[i]);
  EXPECT_EQ(got, (std::vector<CString>{L"ZETA", L"ALPHA"})) << "table order, upper case";
}

}  // namespace
}  // namespace cfgtest
