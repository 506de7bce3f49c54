// The value choosers of the variable window: the current-value chooser with its two lookups and the
// column chooser with its armed rule; then the title pop-up's row and column commands.
#include <gtest/gtest.h>

#include "varnex_fixture.h"

namespace {

using varnextest::Sjis;
using varnextest::VarnexTest;

// Three prompted variables: V1, V2 and V3.
const char kThreeVars[] =
    "$VAR\r\nV00001 = PRO(\"径\",1)\r\nV00002 = PRO(\"厚\",2)\r\nV00003 = PRO(\"長\",3)\r\n$GEO\r\n$CON\r\n$ATR\r\n";

// The key in the comment column, then V1, V2, V3 (widths 2, 4, 4, 4). The key "A" shares the
// records of "a" (case is ignored); V3 holds one value for the key.
const char kKeyedPmn[] =
    "\r\n4\r\n1\r\nｺﾒﾝﾄ\r\n2\r\n0\r\nK\r\n2\r\nV0001\r\n4\r\n0\r\nD\r\n3\r\nV0002\r\n4\r\n0\r\nT\r\n"
    "4\r\nV0003\r\n4\r\n0\r\nL\r\n8\r\n"
    " a  10   1   5\r\n a  20   2   5\r\n a  25   3   5\r\n a  25   4   5\r\n a10.0   6   5\r\n"
    " a   0   7   5\r\n A  22   8   5\r\n b  99   9   9\r\n";

class VarnexChoosers : public VarnexTest {
 protected:
  void Open(int mode, const std::string& pmn) {
    Varnex().PmrMode = mode;
    Definition(kThreeVars);
    Pmn(Sjis(pmn));
    w_ = std::make_unique<PmrVedt>();
    w_->Form().Show();
  }
  static bool Do(const std::wstring& verb, std::vector<std::wstring> args) { return vb::Dispatch(verb, args); }
  std::wstring Now(int row) { return w_->NowGrid()->TextMatrix(row, 1); }
  std::vector<std::wstring> Items(vb::ComboBox* c) {
    std::vector<std::wstring> out;
    for (int i = 0; i < c->ListCount(); ++i) out.push_back(c->List(i));
    return out;
  }
  // "ValName:ValDis" of every NowTable record in its order.
  std::wstring Columns() {
    std::wstring out;
    for (const NowRecord& r : w_->NowRecords()) out += (out.empty() ? L"" : L" ") + r.ValName + L":" + std::to_wstring(r.ValDis);
    return out;
  }
  std::unique_ptr<PmrVedt> w_;
};

TEST_F(VarnexChoosers, TheValueChooserOffersTheKeysDistinctValues) {
  Open(2, kKeyedPmn);
  ASSERT_TRUE(Do(L"cell", {L"PMR_VEDT.Vedt_NowFGrid", L"1", L"1"}));
  EXPECT_TRUE(w_->CurCmb()->Visible);
  EXPECT_FALSE(w_->CurEdit()->Visible);
  // First appearance, exact texts: 25 once, 10 and 10.0 both; the key "A" counts as "a".
  EXPECT_EQ(Items(w_->CurCmb()), (std::vector<std::wstring>{L"10", L"20", L"25", L"10.0", L"0", L"22"}));
  EXPECT_EQ(w_->CurCmb()->Left, w_->NowGrid()->Left + w_->NowGrid()->CellLeft());
  // One value for the key: the text editor.
  ASSERT_TRUE(Do(L"cell", {L"PMR_VEDT.Vedt_NowFGrid", L"3", L"1"}));
  EXPECT_FALSE(w_->CurCmb()->Visible);
  EXPECT_TRUE(w_->CurEdit()->Visible);
}

TEST_F(VarnexChoosers, ATypedValueLoadsTheRecordNotAboveIt) {
  const struct {
    const wchar_t* typed;
    const wchar_t* v2;  // the other linked variables afterwards
    const wchar_t* v3;
  } cases[] = {
      {L"21", L"2", L"5"},   // 20 is the largest not above
      {L"23", L"8", L"5"},   // the record of "A" is one of the key's
      {L"25", L"3", L"5"},   // the first of the two 25s
      {L"5", L"2x", L"3x"},  // nothing not above but 0, which never wins
      {L"1e3", L"3", L"5"},  // a number in any notation
      {L"abc", L"2x", L"3x"},  // no number: nothing is looked up
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.typed));
    Open(2, kKeyedPmn);
    w_->NowGrid()->SetTextMatrix(2, 1, L"2x");
    w_->NowGrid()->SetTextMatrix(3, 1, L"3x");
    ASSERT_TRUE(Do(L"cell", {L"PMR_VEDT.Vedt_NowFGrid", L"1", L"1"}));
    ASSERT_TRUE(Do(L"set", {L"PMR_VEDT.CurCmb", c.typed}));
    ASSERT_TRUE(Do(L"vkey", {L"PMR_VEDT.CurCmb", L"enter"}));
    EXPECT_FALSE(w_->CurCmb()->Visible);
    EXPECT_EQ(Now(1), c.typed);  // the typed value stays as typed
    EXPECT_EQ(Now(2), c.v2);
    EXPECT_EQ(Now(3), c.v3);
  }
}

TEST_F(VarnexChoosers, AChoiceFromTheListLoadsTheFirstEqualRecord) {
  Open(2, kKeyedPmn);
  ASSERT_TRUE(Do(L"cell", {L"PMR_VEDT.Vedt_NowFGrid", L"1", L"1"}));
  // A click without the list opened is no choice.
  ASSERT_TRUE(Do(L"select", {L"PMR_VEDT.CurCmb", L"25"}));
  EXPECT_EQ(Now(2), L"2");
  ASSERT_TRUE(Do(L"dropdown", {L"PMR_VEDT.CurCmb"}));
  ASSERT_TRUE(Do(L"select", {L"PMR_VEDT.CurCmb", L"10.0"}));
  // Numbers compare: 10.0 finds the record of 10 first, and fills the chosen variable too.
  EXPECT_EQ(Now(1), L"10");
  EXPECT_EQ(Now(2), L"1");
  EXPECT_TRUE(w_->CurCmb()->Visible);
  EXPECT_FALSE(w_->CurChooserDropped);
  // A click on the grid closes the chooser with a lookup of its text.
  ASSERT_TRUE(Do(L"dropdown", {L"PMR_VEDT.CurCmb"}));
  ASSERT_TRUE(Do(L"set", {L"PMR_VEDT.CurCmb", L"24"}));
  ASSERT_TRUE(Do(L"cell", {L"PMR_VEDT.Vedt_NowFGrid", L"3", L"1"}));
  EXPECT_EQ(Now(1), L"24");
  EXPECT_EQ(Now(2), L"8");
}

TEST_F(VarnexChoosers, AResumedInputLooksUpThePickedDistance) {
  Put(L"LastPDF", L"C:\\sym\\a.PDF");
  Put(L"TBLLast", L"1");
  Put(L"DistNo", L"1");
  Put(L"PmrDist", L"23");
  Open(4, kKeyedPmn);
  EXPECT_EQ(Now(1), L"23");
  EXPECT_EQ(Now(2), L"8");
  EXPECT_EQ(Now(3), L"5");
}

TEST_F(VarnexChoosers, TheLookupsServeMoreThanTwentyNineVariables) {
  std::string def = "$VAR\r\n";
  for (int i = 1; i <= 32; ++i) def += "V" + std::to_string(100000 + i).substr(1) + " = PRO(\"p\"," + std::to_string(i) + ")\r\n";
  def += "$GEO\r\n";
  Varnex().PmrMode = 2;
  Definition(def);
  // The key, then V31 and V32.
  Pmn(Sjis("\r\n3\r\n1\r\nｺﾒﾝﾄ\r\n2\r\n0\r\nK\r\n2\r\nV0031\r\n4\r\n0\r\nX\r\n3\r\nV0032\r\n4\r\n0\r\nY\r\n2\r\n"
          " a   1  10\r\n a   2  20\r\n"));
  w_ = std::make_unique<PmrVedt>();
  w_->Form().Show();
  ASSERT_EQ(w_->VarCount, 32);
  ASSERT_TRUE(Do(L"cell", {L"PMR_VEDT.Vedt_NowFGrid", L"32", L"1"}));
  ASSERT_TRUE(w_->CurCmb()->Visible);
  ASSERT_TRUE(Do(L"set", {L"PMR_VEDT.CurCmb", L"25"}));
  ASSERT_TRUE(Do(L"vkey", {L"PMR_VEDT.CurCmb", L"enter"}));
  EXPECT_EQ(Now(31), L"2");
  EXPECT_EQ(Now(30), L"30");
}

TEST_F(VarnexChoosers, TheColumnChooserOffersTheUnlinkedAndObeysItsArming) {
  // Only V1 has a column: the comment (no name without its column), V2 and V3 are offered.
  Open(3, "\r\n1\r\n1\r\nV0001\r\n4\r\n0\r\nD\r\n2\r\n  10\r\n  20\r\n");
  w_->TableGrid()->SetRow(0);
  w_->TableGrid()->SetCol(1);
  w_->HdrPopOnRow = false;
  w_->InsertHere();
  vb::ComboBox* combo = w_->ColumnChooser();
  ASSERT_TRUE(combo->Visible);
  EXPECT_EQ(Items(combo), (std::vector<std::wstring>{L" (ｺﾒﾝﾄ)", L"厚 (V2)", L"長 (V3)"}));
  EXPECT_EQ(combo->Text(), L" (ｺﾒﾝﾄ)");
  EXPECT_EQ(Columns(), L":0 D:2 厚:0 長:0");  // the inserted column moved V1 at once
  // Any key disarms: a click then does nothing.
  ASSERT_TRUE(Do(L"key", {L"PMR_VEDT.Vedt_Combo", L"a"}));
  ASSERT_TRUE(Do(L"select", {L"PMR_VEDT.Vedt_Combo", L"長 (V3)"}));
  EXPECT_EQ(Columns(), L":0 D:2 厚:0 長:0");
  EXPECT_TRUE(combo->Visible);
  // Shown again and armed: the click links the variable and names it in both grids.
  w_->OpenColumnChooser();
  ASSERT_TRUE(Do(L"select", {L"PMR_VEDT.Vedt_Combo", L"長 (V3)"}));
  EXPECT_FALSE(combo->Visible);
  EXPECT_EQ(Columns(), L":0 D:2 厚:0 長:1");
  EXPECT_EQ(w_->TableGrid()->TextMatrix(0, 1), L"長");
  EXPECT_EQ(Now(3), L"長");
  // The comment appended at the end by Enter: the current-values grid is left as it was.
  w_->TableGrid()->SetCol(2);
  w_->AppendAfter();
  ASSERT_TRUE(combo->Visible);
  ASSERT_TRUE(Do(L"vkey", {L"PMR_VEDT.Vedt_Combo", L"enter"}));
  EXPECT_EQ(Columns(), L":3 D:2 厚:0 長:1");
  EXPECT_EQ(w_->TableGrid()->TextMatrix(0, 3), L"");
  EXPECT_EQ(Now(1), L"D");
  EXPECT_EQ(Now(2), L"厚");
  // Esc while armed hides it; the new column keeps no variable.
  w_->TableGrid()->SetCol(3);
  w_->AppendAfter();
  ASSERT_TRUE(Do(L"vkey", {L"PMR_VEDT.Vedt_Combo", L"esc"}));
  EXPECT_FALSE(combo->Visible);
  EXPECT_EQ(Columns(), L":3 D:2 厚:0 長:1");
  EXPECT_EQ(w_->TableGrid()->TextMatrix(0, 4), L"");
}

// ---- Row and column commands ----

// Four data columns: the comment, V1, V2, V3; three rows.
const char kFourColumns[] =
    "\r\n4\r\n1\r\nｺﾒﾝﾄ\r\n2\r\n0\r\nK\r\n2\r\nV0001\r\n2\r\n0\r\nD\r\n3\r\nV0002\r\n2\r\n0\r\nT\r\n"
    "4\r\nV0003\r\n2\r\n0\r\nL\r\n3\r\n a 1 2 3\r\n b 4 5 6\r\n c 7 8 9\r\n";

class VarnexTableCommands : public VarnexChoosers {
 protected:
  // The pop-up's item on a title cell (row 0) or row number (column 0), its questions answered.
  void Command(int row, int col, const wchar_t* item, const wchar_t* answer = nullptr) {
    std::wstring events = std::wstring(L">> menu PMR_VEDT.") + item + L"\n";
    if (answer) events += std::wstring(L">> msgbox ") + answer + L"\n";
    tvx_events_push(events);
    ASSERT_TRUE(Do(L"cell", {L"PMR_VEDT.Vedt_FlexGrid", std::to_wstring(row), std::to_wstring(col), L"right"}));
    EXPECT_EQ(w_->TblRowCount, w_->TableGrid()->Rows() - 1);
  }
  std::vector<std::wstring> Grid() { return GridRows(w_->TableGrid()); }
};

TEST_F(VarnexTableCommands, MovingAColumnCarriesItsVariable) {
  Open(3, kFourColumns);
  const std::vector<std::wstring> grid = Grid();
  const std::wstring columns = Columns();
  EXPECT_EQ(columns, L"K:1 D:2 T:3 L:4");
  Command(0, 3, L"VedtHdrPopBef");
  EXPECT_EQ(Grid()[0], L"|K|T|D|L");
  EXPECT_EQ(Grid()[1], L"1|a|2|1|3");
  EXPECT_EQ(Columns(), L"K:1 D:3 T:2 L:4");
  EXPECT_EQ(w_->TableGrid()->Col(), 2);
  Command(0, 2, L"VedtHdrPopAft");
  EXPECT_EQ(Grid(), grid);
  EXPECT_EQ(Columns(), columns);
  // The comment column moves like any other.
  Command(0, 1, L"VedtHdrPopAft");
  EXPECT_EQ(Columns(), L"K:2 D:1 T:3 L:4");
  // Renaming opens the editor on the title; its Enter renames the column's variable.
  Command(0, 3, L"VedtHdrPopRen");
  ASSERT_TRUE(w_->CurEdit()->Visible);
  EXPECT_EQ(w_->TblEditRow, 0);
  EXPECT_EQ(w_->TblEditCol, 3);
  w_->CurEdit()->SetText(L"厚さ");
  int enter = 13;
  w_->CurEdit()->KeyDown(enter, 0);
  EXPECT_EQ(Columns(), L"K:2 D:1 厚さ:3 L:4");
  EXPECT_EQ(Now(2), L"厚さ");
  // Rows swap their values; the row numbers stay.
  Command(2, 0, L"VedtHdrPopBef");
  EXPECT_EQ(Grid()[1], L"1|4|b|5|6");
  EXPECT_EQ(Grid()[2], L"2|1|a|2|3");
  EXPECT_EQ(w_->TableGrid()->Row(), 1);
}

TEST_F(VarnexTableCommands, DeletingAsksAndRenumbersTheColumnsToItsRight) {
  Open(3, kFourColumns);
  const std::vector<std::wstring> grid = Grid();
  Command(0, 2, L"VedtHdrPopDel", L"no");
  EXPECT_NE(Transcript().find("削除しますよろしいですか"), std::string::npos);
  EXPECT_EQ(Grid(), grid);
  EXPECT_EQ(Columns(), L"K:1 D:2 T:3 L:4");
  Command(0, 2, L"VedtHdrPopDel", L"yes");
  EXPECT_EQ(Grid()[0], L"|K|T|L");
  EXPECT_EQ(Grid()[3], L"3|c|8|9");
  EXPECT_EQ(Columns(), L"K:1 D:0 T:2 L:3");
  // A row: the ones below move up, the last label goes with its row.
  Command(1, 0, L"VedtHdrPopDel", L"yes");
  EXPECT_EQ(Grid(), (std::vector<std::wstring>{L"|K|T|L", L"1|b|5|6", L"2|c|8|9"}));
  // Saved: the freed variable owns no column, the others their new places.
  tvx_events_push(L">> press PMR_VEDT.Vedt_OKBtn\n");
  vb::RunForms(&w_->Form());
  EXPECT_EQ(tvxtest::ReadFile(sym_ + "/a.pmn"),
            Sjis("\r\n3\r\n1\r\nｺﾒﾝﾄ\r\n2\r\n0\r\nK\r\n2\r\nV0002\r\n2\r\n0\r\nT\r\n3\r\nV0003\r\n2\r\n0\r\nL\r\n2\r\n"
                 " b 5 6\r\n c 8 9\r\n"));
}

TEST_F(VarnexTableCommands, RowsAreDuplicatedInsertedAndAppended) {
  Open(3, kFourColumns);
  Command(2, 0, L"VedtHdrPopCpy");
  EXPECT_EQ(Grid(), (std::vector<std::wstring>{L"|K|D|T|L", L"1|a|1|2|3", L"2|b|4|5|6", L"3|b|4|5|6", L"4|c|7|8|9"}));
  EXPECT_EQ(w_->TableGrid()->Row(), 3);
  EXPECT_FALSE(w_->CurEdit()->Visible);
  Command(1, 0, L"VedtHdrPopIns");
  EXPECT_EQ(Grid()[1], L"1||||");
  EXPECT_EQ(Grid()[2], L"2|a|1|2|3");
  EXPECT_EQ(Grid()[5], L"5|c|7|8|9");
  EXPECT_TRUE(w_->CurEdit()->Visible);
  EXPECT_EQ(w_->TblEditRow, 1);
  EXPECT_EQ(w_->TblEditCol, 1);
  w_->CurEdit()->Visible = false;
  Command(5, 0, L"VedtHdrPopAdd");
  EXPECT_EQ(Grid()[6], L"6||||");
  EXPECT_EQ(w_->TblEditRow, 6);
  EXPECT_TRUE(w_->CurEdit()->Visible);
}

TEST_F(VarnexTableCommands, AnInsertedColumnLeftWithoutAVariableKeepsTheOthersInPlace) {
  Open(3, "\r\n2\r\n1\r\nｺﾒﾝﾄ\r\n2\r\n0\r\nK\r\n2\r\nV0001\r\n2\r\n0\r\nD\r\n1\r\n a 1\r\n");
  Command(0, 1, L"VedtHdrPopIns");
  ASSERT_TRUE(w_->ColumnChooser()->Visible);
  ASSERT_TRUE(Do(L"vkey", {L"PMR_VEDT.Vedt_Combo", L"esc"}));
  EXPECT_EQ(Columns(), L"K:2 D:3 厚:0 長:0");
  w_->TableGrid()->SetTextMatrix(1, 1, L"x");
  tvx_events_push(L">> press PMR_VEDT.Vedt_OKBtn\n");
  vb::RunForms(&w_->Form());
  // The free column is written under a number no variable has.
  EXPECT_EQ(tvxtest::ReadFile(sym_ + "/a.pmn"),
            Sjis("\r\n3\r\n1\r\nV0004\r\n10\r\n0\r\n\r\n2\r\nｺﾒﾝﾄ\r\n2\r\n0\r\nK\r\n3\r\nV0001\r\n2\r\n0\r\nD\r\n1\r\n"
                 "         x a 1\r\n"));
}

}  // namespace
