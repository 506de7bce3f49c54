// The variable window driven by the events its scripts use: the hand-over of OK, Cancel and the
// point pick, the resumed input after a distance pick, the picked table row, the in-cell editor on
// both grids, the completeness checks and the title pop-up.
#include <gtest/gtest.h>

#include "varnex_fixture.h"

namespace {

using varnextest::Sjis;
using varnextest::VarnexTest;

class VarnexWindow : public VarnexTest {
 protected:
  // Opens the window on the events, as the program does; the transcript it left.
  std::string Run(const std::wstring& events, PmrVedt* w = nullptr) {
    tvx_events_clear();  // an earlier run's stream has ended
    tvx_events_push(events);
    tvx_transcript_clear();
    if (w) {
      w->Run();
    } else {
      PmrVedt window;
      window.Run();
    }
    return Transcript();
  }
  std::string Ret() { return tvxtest::ReadFile(temp_ + "/pelmar.ret"); }
  std::string Ret2() { return tvxtest::ReadFile(temp_ + "/pelmar.ret2"); }
  bool WorkDbLeft() { return vb::FileExists(WorkDbPath()); }
};

TEST_F(VarnexWindow, OkHandsTheValuesOverForEitherLibrary) {
  const struct {
    bool user;
    const char* keyword;
    const wchar_t *v1, *v2, *row, *pdf;
  } cases[] = {
      {false, "ZIDIVUV", L"SmbTbl1", L"SmbTbl2", L"TBLLast", L"LastPDF"},
      {true, "PELMAR", L"PmrTbl1", L"PmrTbl2", L"UsrTBLLast", L"UsrLastPDF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.keyword);
    Varnex().UseUserDb = c.user;
    Definition(varnextest::kTwoVars);
    std::string t = Run(L">> inspect PMR_VEDT\n>> press PMR_VEDT.Vedt_OKBtn\n");
    EXPECT_NE(t.find("[UI] form PMR_VEDT \"Pelmar 変数入力\""), std::string::npos) << t;
    EXPECT_NE(t.find("PMR_VEDT.Vedt_NowFGrid 1: V1(呼び径) | 10"), std::string::npos) << t;
    EXPECT_NE(t.find("PMR_VEDT.Vedt_FlexGrid 0: テーブルはありません"), std::string::npos) << t;
    EXPECT_EQ(Ret(), Sjis("2\r\nV1(呼び径)\r\n10\r\nV4(長さ)\r\n30\r\n"));
    EXPECT_EQ(Ret2(), std::string("C:\\sym\\a.PDF\r\n") + c.keyword + "\r\n");
    EXPECT_EQ(Get(c.v1), L"10");
    EXPECT_EQ(Get(c.v2), L"30");
    EXPECT_EQ(Get(c.row), L"1");
    EXPECT_EQ(Get(c.pdf), L"C:\\sym\\a.PDF");
    EXPECT_TRUE(Varnex().InputAccepted);
    EXPECT_FALSE(WorkDbLeft());
  }
}

TEST_F(VarnexWindow, TypedValuesAreTakenConfirmedOrNot) {
  Definition(varnextest::kTwoVars);
  Run(L">> cell PMR_VEDT.Vedt_NowFGrid 2 1\n>> set PMR_VEDT.CurEdit 45\n>> vkey PMR_VEDT.CurEdit enter\n"
      L">> vkey PMR_VEDT.Vedt_NowFGrid enter\n"  // Enter on the grid opens the editor on the selected cell
      L">> set PMR_VEDT.CurEdit 46\n>> vkey PMR_VEDT.CurEdit up\n"  // Up confirms as Enter does
      L">> cell PMR_VEDT.Vedt_NowFGrid 1 1\n>> set PMR_VEDT.CurEdit 8\n>> press PMR_VEDT.Vedt_OKBtn\n");
  EXPECT_EQ(Ret(), Sjis("2\r\nV1(呼び径)\r\n8\r\nV4(長さ)\r\n46\r\n"));
}

TEST_F(VarnexWindow, AnEmptyValueBlocksOkWithItsMessage) {
  Definition("$VAR\r\nV1 = PRO(\"a\",1)\r\nV2 = PRO(\"b\",)\r\nV3 = PRO(\"c\", )\r\n");
  tvxtest::WriteFile(temp_ + "/pelmar.ret", "old");
  std::string t = Run(L">> press PMR_VEDT.Vedt_OKBtn\n>> inspect PMR_VEDT\n");
  EXPECT_NE(t.find("[UI] message box \"PELMAR2\": 値を入力してください。 -> OK"), std::string::npos) << t;
  // The editor is open on the empty cell, nothing was handed over.
  EXPECT_NE(t.find("PMR_VEDT.CurEdit text \"\" enabled visible"), std::string::npos) << t;
  EXPECT_NE(t.find("PMR_VEDT.Vedt_NowFGrid flexgrid \"\" enabled visible rows 4 cols 2 current 2,1"), std::string::npos) << t;
  EXPECT_EQ(Ret(), "old");
  EXPECT_FALSE(Varnex().InputAccepted);
  // A blank is a value.
  Run(L">> press PMR_VEDT.Vedt_OKBtn\n>> set PMR_VEDT.CurEdit 2\n>> press PMR_VEDT.Vedt_OKBtn\n");
  EXPECT_EQ(Ret(), "3\r\nV1(a)\r\n1\r\nV2(b)\r\n2\r\nV3(c)\r\n \r\n");
}

TEST_F(VarnexWindow, CancelWritesNoSelectAloneAndTheCloseBoxNothing) {
  Definition(varnextest::kTwoVars);
  tvxtest::WriteFile(temp_ + "/pelmar.ret", "old");
  tvxtest::WriteFile(temp_ + "/pelmar.ret2", "C:\\x.pdf\r\nPELMAR\r\n");
  Run(L">> press PMR_VEDT.VEdt_CanBtn\n");
  EXPECT_EQ(Ret2(), "NO SELECT\r\n");
  EXPECT_EQ(Ret(), "old");
  EXPECT_FALSE(WorkDbLeft());
  EXPECT_FALSE(Varnex().InputAccepted);
  tvxtest::WriteFile(temp_ + "/pelmar.ret2", "before");
  std::string t = Run(L"");
  EXPECT_NE(t.find("[UI] form \"Pelmar 変数入力\" not answered: Close"), std::string::npos) << t;
  EXPECT_EQ(Ret2(), "before");
  // The tree button writes nothing either and turns the run to variable input.
  Varnex().PmrMode = 3;
  t = Run(L">> press PMR_VEDT.Vedt_TreeBtn\n");
  EXPECT_EQ(Ret2(), "before") << t;
  EXPECT_EQ(Varnex().PmrMode, 2) << t;
}

TEST_F(VarnexWindow, ThePointPickResumesWithTheDistanceInItsRow) {
  Definition(varnextest::kTwoVars);
  Put(L"PmrMode", L"2");
  Run(L">> cell PMR_VEDT.Vedt_NowFGrid 1 1\n>> set PMR_VEDT.CurEdit 16\n>> vkey PMR_VEDT.CurEdit enter\n"
      L">> cell PMR_VEDT.Vedt_NowFGrid 2 1\n>> press PMR_VEDT.TB_POINT\n");
  EXPECT_EQ(Ret(), Sjis("2\r\nV1(呼び径)\r\n16\r\nV4(長さ)\r\n30\r\n"));
  EXPECT_EQ(Ret2(), "C:\\sym\\a.PDF\r\nZIDIVUV\r\n");
  EXPECT_EQ(Get(L"PmrMode"), L"4");
  EXPECT_EQ(Get(L"DistNo"), L"2");
  EXPECT_TRUE(WorkDbLeft());

  const struct {
    const wchar_t* dist;
    const char* ret;
  } cases[] = {
      {L"55.000000", "2\r\nV1(呼び径)\r\n16\r\nV4(長さ)\r\n55.000000\r\n"},
      // A cancelled pick leaves the value as it was.
      {L"0.000000", "2\r\nV1(呼び径)\r\n16\r\nV4(長さ)\r\n30\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.dist));
    Put(L"PmrMode", L"4");
    Put(L"PmrNxt", L"0");
    Put(L"PmrDist", c.dist);
    ReadStartSettings();
    ASSERT_EQ(Varnex().CurPdfPath, L"C:\\sym\\a.PDF");
    PmrVedt w;
    std::string t = Run(L">> inspect PMR_VEDT\n>> press PMR_VEDT.Vedt_OKBtn\n", &w);
    EXPECT_NE(t.find("current 2,1"), std::string::npos) << t;  // the distance's row is current
    EXPECT_EQ(Get(L"PmrMode"), L"2");
    EXPECT_EQ(Ret(), Sjis(c.ret));
    // The next pick starts from these values.
    Put(L"SmbTbl2", L"30");
  }
  // Another symbol restores nothing and ignores the distance.
  Put(L"PmrMode", L"4");
  Put(L"LastPDF", L"C:\\sym\\other.pdf");
  ReadStartSettings();
  Run(L">> press PMR_VEDT.Vedt_OKBtn\n");
  EXPECT_EQ(Ret(), Sjis("2\r\nV1(呼び径)\r\n10\r\nV4(長さ)\r\n30\r\n"));
}

TEST_F(VarnexWindow, APickedRowCopiesByExactTitle) {
  Definition("$VAR\r\nV1 = PRO(\"呼び径\",0)\r\nV4 = PRO(\"LEN\",0)\r\nV5 = PRO(\"幅\",7)\r\n");
  // Columns: the key (V1), "len" of no variable, a comment, "LEN" of no variable.
  Pmn(Sjis("\r\n4\r\n1\r\nV0001\r\n4\r\n0\r\n呼び径\r\n2\r\nV0009\r\n4\r\n0\r\nlen\r\n3\r\nｺﾒﾝﾄ\r\n4\r\n0\r\nメモ\r\n"
      "4\r\nV0008\r\n4\r\n0\r\nLEN\r\n3\r\n  10   1   a  11\r\n  12   2   b  22\r\n  12   3   c  33\r\n"));
  std::string t = Run(L">> cell PMR_VEDT.Vedt_FlexGrid 2 2\n>> inspect PMR_VEDT\n>> press PMR_VEDT.Vedt_OKBtn\n");
  EXPECT_NE(t.find("PMR_VEDT.Vedt_FlexGrid flexgrid \"12\" enabled visible rows 3 cols 5 current 2,1 selection 2,4"),
            std::string::npos)
      << t;
  EXPECT_EQ(Ret(), Sjis("3\r\nV1(呼び径)\r\n0\r\nV4(LEN)\r\n22\r\nV5(幅)\r\n7\r\n"));
  EXPECT_EQ(Get(L"TBLLast"), L"2");
  // The remembered row is picked again at the next opening; one beyond the table is not.
  std::string again = Run(L">> inspect PMR_VEDT\n>> press PMR_VEDT.Vedt_OKBtn\n");
  EXPECT_NE(again.find("current 2,1 selection 2,4"), std::string::npos) << again;
  Put(L"TBLLast", L"3");  // three lines, two keys
  PmrVedt w;
  Run(L">> press PMR_VEDT.Vedt_OKBtn\n", &w);
  EXPECT_EQ(Get(L"TBLLast"), L"1");
}

TEST_F(VarnexWindow, TheTableEditorMovesLikeASpreadsheet) {
  Varnex().PmrMode = 3;
  Varnex().UseUserDb = true;
  Definition(varnextest::kTwoVars);
  Pmn(Sjis(varnextest::kExamplePmn));
  PmrVedt w;
  w.Form().Show();  // loaded, not modal: the cases drive it event by event
  ASSERT_TRUE(vb::Dispatch(L"cell", {L"PMR_VEDT.Vedt_FlexGrid", L"1", L"1"}));
  // Continue on the same grids, the keys one by one.
  const struct {
    const wchar_t* text;  // typed before the key (nullptr: nothing)
    int key;
    int row, col;  // the editor's cell afterwards
    bool shown;
    int checkRow, checkCol;
    const wchar_t* cell;
  } steps[] = {
      {L"11", 39, 1, 2, true, 1, 1, L"11"},      // Right: write, move on
      {nullptr, 39, 1, 2, true, 1, 2, L"25.0"},  // Right in the last column: the same cell again
      {L"26", 40, 2, 2, true, 1, 2, L"26"},      // Down
      {nullptr, 40, 2, 2, true, 2, 2, L"30.5"},  // Down in the last row
      {nullptr, 38, 1, 2, true, 2, 2, L"30.5"},  // Up
      {nullptr, 37, 1, 1, true, 1, 1, L"11"},    // Left
      {nullptr, 37, 1, 1, true, 1, 1, L"11"},    // Left in column 1: the row numbers are never reached
      {L"zz", 27, 1, 1, false, 1, 1, L"11"},     // Esc drops the text
  };
  ASSERT_TRUE(w.CurEdit()->Visible);
  for (const auto& s : steps) {
    SCOPED_TRACE(s.key);
    if (s.text) w.CurEdit()->SetText(s.text);
    int key = s.key;
    w.CurEdit()->KeyDown(key, 0);
    EXPECT_EQ(w.CurEdit()->Visible, s.shown);
    EXPECT_EQ(w.TblEditRow, s.row);
    EXPECT_EQ(w.TblEditCol, s.col);
    EXPECT_EQ(w.TableGrid()->TextMatrix(s.checkRow, s.checkCol), s.cell);
    if (s.shown) {
      EXPECT_EQ(w.CurEdit()->Text(), w.TableGrid()->TextMatrix(s.row, s.col));
      // Over the cell: grid position plus the cell's.
      EXPECT_EQ(w.CurEdit()->Left, w.TableGrid()->Left + w.TableGrid()->CellLeft());
      EXPECT_EQ(w.CurEdit()->Top, w.TableGrid()->Top + w.TableGrid()->CellTop());
    }
  }
  // A confirmed title renames the column's variable; the comment's title changes only the grid.
  w.TableGrid()->SetRow(0);
  w.TableGrid()->SetCol(2);
  w.OpenCellEditor();
  w.CurEdit()->SetText(L" 全長 ");
  int enter = 13;
  w.CurEdit()->KeyDown(enter, 0);
  EXPECT_EQ(w.NowGrid()->TextMatrix(2, 1), L" 全長 ");
  EXPECT_EQ(w.NowRecords()[2].ValName, L"全長");
  // OK with an empty cell: the message and the editor on it; then the table is saved.
  w.TableGrid()->SetTextMatrix(2, 1, L"");
  tvx_events_push(L">> press PMR_VEDT.Vedt_OKBtn\n>> set PMR_VEDT.CurEdit 16\n>> vkey PMR_VEDT.CurEdit enter\n"
                  L">> press PMR_VEDT.Vedt_OKBtn\n");
  tvx_transcript_clear();
  vb::RunForms(&w.Form());
  EXPECT_NE(Transcript().find("値を入力してください。"), std::string::npos);
  EXPECT_EQ(tvxtest::ReadFile(sym_ + "/a.pmn"),
            Sjis("\r\n2\r\n1\r\nV0001\r\n6\r\n0\r\n呼び径\r\n2\r\nV0004\r\n8\r\n1\r\n全長\r\n2\r\n    11      26\r\n    16    30.5\r\n"));
  EXPECT_EQ(Get(L"UsrTBLLast"), L"1");
  EXPECT_FALSE(vb::FileExists(L"C:\\tmp\\pelmar.ret"));
}

TEST_F(VarnexWindow, TheTitlePopupOffersWhatTheCellAllows) {
  Varnex().PmrMode = 3;
  Definition(varnextest::kTwoVars);
  // Three data columns: as many as the two variables and the comment.
  Pmn(Sjis("\r\n3\r\n1\r\nｺﾒﾝﾄ\r\n2\r\n0\r\nK\r\n2\r\nV0001\r\n2\r\n0\r\nA\r\n3\r\nV0004\r\n2\r\n0\r\nB\r\n2\r\n a 1 2\r\n b 3 4\r\n"));
  PmrVedt w;
  auto state = [&](const wchar_t* item) {
    vb::Menu* m = w.Form().FindMenu(item);
    return std::wstring(m->Visible ? L"v" : L"-") + (m->Enabled ? L"e" : L"-");
  };
  w.Form().Show();
  ASSERT_TRUE(vb::Dispatch(L"cell", {L"PMR_VEDT.Vedt_FlexGrid", L"1", L"1", L"right"}));  // a data cell: no pop-up
  EXPECT_EQ(state(L"VedtHdrPopRen"), L"ve");
  const struct {
    const wchar_t *row, *col;
    const wchar_t *bef, *aft, *ren, *ins, *add, *cpy;
    bool onRow;
  } cases[] = {
      {L"0", L"3", L"ve", L"v-", L"ve", L"v-", L"-e", L"-e", false},  // no room: no insert, no append
      {L"0", L"1", L"v-", L"ve", L"ve", L"v-", L"-e", L"-e", false},
      {L"2", L"0", L"ve", L"v-", L"-e", L"ve", L"ve", L"ve", true},
      {L"1", L"0", L"v-", L"ve", L"-e", L"ve", L"-e", L"ve", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(std::wstring(c.row) + L"," + c.col));
    tvx_events_push(L">> menu PMR_VEDT.VedtHdrPopDel\n>> msgbox no\n");  // the pop-up's answer, undone
    ASSERT_TRUE(vb::Dispatch(L"cell", {L"PMR_VEDT.Vedt_FlexGrid", c.row, c.col, L"right"}));
    EXPECT_EQ(state(L"VedtHdrPopBef"), c.bef);
    EXPECT_EQ(state(L"VedtHdrPopAft"), c.aft);
    EXPECT_EQ(state(L"VedtHdrPopRen"), c.ren);
    EXPECT_EQ(state(L"VedtHdrPopIns"), c.ins);
    EXPECT_EQ(state(L"VedtHdrPopAdd"), c.add);
    EXPECT_EQ(state(L"VedtHdrPopCpy"), c.cpy);
    EXPECT_EQ(w.HdrPopOnRow, c.onRow);
  }
}

TEST_F(VarnexWindow, AWorkDatabaseThatCannotBeMadeHandsNothingOver) {
  Definition(varnextest::kTwoVars);
  std::filesystem::create_directories(temp_ + "/PELMARNOW.mdb/blocked");
  tvxtest::WriteFile(temp_ + "/pelmar.ret", "old");
  std::string t = Run(L"");
  EXPECT_NE(t.find("[UI] message box \"PELMAR2\": NowDb Create Error -> OK"), std::string::npos) << t;
  EXPECT_EQ(Ret(), "old");
  EXPECT_EQ(Ret2(), "NO SELECT\r\n");
  EXPECT_FALSE(Varnex().InputAccepted);
}

}  // namespace
