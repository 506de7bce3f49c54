// The frame module's small rules: words of a line, paper texts, the standard sizes, the dialog's
// preselection, the scale check and the frame type kept in a drawing.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "cmd_dwgscale.h"
#include "frame_dlg.h"
#include "frame_module.h"
#include "test_support.h"

namespace {

// Checks the rules that turn lines, paper sizes and scales into the texts and numbers the frame
// dialog works with, mostly through tables of input and expected result. Those cases need no
// drawing. The ones on FrameDrawing start the application with a new document, because the frame
// type name and the system variables are read and written without a database being passed. There
// the order of calls matters: each value is set, changed and read back.
TEST(GetWord, CutsAfterSingleBlanks) {
  const CString line = L"横 A3 420.0 297.0 \"C:\\My Templates\\a3.dwt\"";
  const struct {
    const wchar_t* text;
    int n, rest;
    const wchar_t* word;
  } cases[] = {
      {line, 4, 1, L"\"C:\\My Templates\\a3.dwt\""},
      {line, 4, 0, L"\"C:\\My"},
      {line, 0, 0, L"横"},
      {line, 2, 0, L"420.0"},
      {L"a  b", 1, 0, L""},  // two blanks in a row: an empty word between them
      {L"a  b", 2, 0, L"b"},
      {L"a b", 3, 0, L""},
      {L"a b", -1, 0, L""},
      {L"", 0, 1, L""},
  };
  for (const auto& c : cases) EXPECT_STREQ(Tvx_GetWord(c.text, c.n, c.rest), c.word) << tvx_to_utf8(c.text) << " " << c.n;
}

// Mode 1 right-aligns each side in seven columns with a blank between, so 450 becomes "  450.0".
// Mode 0 leaves one blank between the sides, and a text with a single number is only trimmed: "
// 600 " gives "600", without a decimal.
TEST(PaperText, NormalisesToTenths) {
  const struct {
    const wchar_t* text;
    int mode;
    const wchar_t* out;
  } cases[] = {
      {L"  450.0   320.0", 0, L"450.0 320.0"},
      {L"450 320.55", 1, L"  450.0   320.5"},
      {L" 600 ", 0, L"600"},
      {L"450.0 320.0", 2, L"450.0 320.0"},
  };
  for (const auto& c : cases) EXPECT_STREQ(Tvx_NormalizePaperText(c.text, c.mode), c.out) << tvx_to_utf8(c.text);
  // With no template the line still ends in a blank, the same one that separates the sizes from a
  // quoted path.
  EXPECT_STREQ(Tvx_FrameRowLine(L"A3", L"  420.0   297.0", L""), L"A3 420.0 297.0 ");
  EXPECT_STREQ(Tvx_FrameRowLine(L"USER", L"  450.0   320.0", L"\"x.dwt\""), L"USER 450.0 320.0 \"x.dwt\"");
}

// The arguments are the paper type, the row and the orientation; the orientation does not swap the
// sides. A type or row outside the tables gives zeros in the same column layout instead of an
// empty text.
TEST(StdPaperSize, LongSideFirstInBothOrientations) {
  EXPECT_STREQ(CFrmDlg::StdPaperSize(0, 3, 0), L"  420.0   297.0");
  EXPECT_STREQ(CFrmDlg::StdPaperSize(0, 3, 1), L"  420.0   297.0");
  EXPECT_STREQ(CFrmDlg::StdPaperSize(0, 0, 0), L" 1189.0   841.0");
  EXPECT_STREQ(CFrmDlg::StdPaperSize(1, 5, 0), L"  257.0   182.0");
  EXPECT_STREQ(CFrmDlg::StdPaperSize(2, 0, 0), L"  000.0   000.0");
  EXPECT_STREQ(CFrmDlg::StdPaperSize(0, 6, 0), L"  000.0   000.0");
}

// 422 x 299 is 2 off on both sides and still selects row 3, while 425 x 297 is exactly 5 off and
// does not match. A size that matches nothing gives 0, 0, 0, the same answer as the first standard
// row.
TEST(FramePreselect, StandardSizesWithinFiveMillimetresThenUserPapers) {
  CStringArray users;
  users.Add(L"450.0 320.0");
  const struct {
    int e, f, type, orient, row;
  } cases[] = {
      {420, 297, 0, 0, 3}, {297, 420, 0, 1, 3}, {422, 299, 0, 0, 3}, {425, 297, 0, 0, 0},
      {364, 257, 1, 0, 4}, {450, 320, 2, 0, 0}, {320, 450, 2, 1, 0}, {10, 10, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // Starting from -1 shows that all three results are written even when no paper matches.
    int type = -1, orient = -1, row = -1;
    Tvx_FramePreselect(c.e, c.f, users, &type, &orient, &row);
    EXPECT_EQ(type, c.type) << c.e << "x" << c.f;
    EXPECT_EQ(orient, c.orient) << c.e << "x" << c.f;
    EXPECT_EQ(row, c.row) << c.e << "x" << c.f;
  }
}

// Both sides are divided by the smaller one, so 8:2 becomes 4:1 and 0.5:0.5 becomes 1:1. The
// result names the refused side: 1 for the first, 2 for the second, 0 for a usable pair.
TEST(CheckScale, SmallerSideBecomesOneAndBadValuesAreRefused) {
  const double kInf = std::numeric_limits<double>::infinity(), kNan = std::nan("");
  const struct {
    double a, b;
    int bad;
    double a1, b1;
  } cases[] = {
      {2, 4, 0, 1, 2}, {3, 3, 0, 1, 1}, {8, 2, 0, 4, 1}, {1, 5, 0, 1, 5},
      {0, 2, 1, 0, 2}, {2, -1, 2, 2, -1}, {0.5, 0.5, 0, 1, 1},
      // Sides no drawing scale has: their limits and DIMSCALE would overflow or vanish.
      {1, kInf, 2, 1, kInf}, {kNan, 1, 1, kNan, 1}, {1e308, 1, 1, 1e308, 1}, {1, 1e-300, 2, 1, 1e-300},
      {1e8, 1, 0, 1e8, 1},
  };
  for (const auto& c : cases) {
    double a = c.a, b = c.b;
    EXPECT_EQ(Tvx_NormalizeScale(&a, &b), c.bad) << c.a << ":" << c.b;
    // A refused pair is left as it was.
    if (!std::isnan(c.a1)) EXPECT_DOUBLE_EQ(a, c.a1) << c.a << ":" << c.b;
    // NaN equals nothing, itself included, so an expected NaN cannot be compared and is passed
    // over.
    if (!std::isnan(c.b1)) EXPECT_DOUBLE_EQ(b, c.b1) << c.a << ":" << c.b;
  }
}

class FrameDrawing : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override { tvx_app_quit(); }
};

TEST_F(FrameDrawing, FrameTypeNameIsCreatedAndKeptInTheXrecord) {
  EXPECT_STREQ(Tvx_GetPaperFrameName(), L"");
  EXPECT_EQ(Tvx_SetPaperFrameName(L"社内標準"), 1);
  EXPECT_STREQ(Tvx_GetPaperFrameName(), L"社内標準");
  EXPECT_EQ(Tvx_SetPaperFrameName(L""), 1);
  EXPECT_STREQ(Tvx_GetPaperFrameName(), L"");
  // An existing chain keeps its other items.
  AcDbDatabase* db = acDocManager->curDocument()->database();
  AcDbDictionary* nod = nullptr;
  ASSERT_EQ(db->getNamedObjectsDictionary(nod, AcDb::kForRead), Acad::eOk);
  AcDbDictionary* dict = nullptr;
  ASSERT_EQ(nod->getAt(L"TVXSYSVAR", dict, AcDb::kForRead), Acad::eOk);
  nod->close();
  AcDbXrecord* rec = nullptr;
  ASSERT_EQ(dict->getAt(L"TVXPAPERFRAME", rec, AcDb::kForWrite), Acad::eOk);
  dict->close();
  // The name is not the first item here: a number under group 70 stands before the text under
  // group 1.
  resbuf* chain = acutBuildList(70, 3, 1, L"old", RTNONE);
  rec->setFromRbChain(*chain);
  // The record keeps its own copy of the chain, so the list built here is still the caller's to
  // release.
  acutRelRb(chain);
  // The record must be closed before the next call, which has to open it for writing itself.
  rec->close();
  EXPECT_EQ(Tvx_SetPaperFrameName(L"新"), 1);
  EXPECT_STREQ(Tvx_GetPaperFrameName(), L"新");
}

TEST_F(FrameDrawing, SysVarListRestoresEveryReadableName) {
  resbuf* list = Tvx_SaveSysVars(L"CLAYER DIMZIN NOSUCHVAR LIMMAX OSMODE");
  ASSERT_NE(list, nullptr);
  int pairs = 0;
  // The list alternates name and value, hence the step of two nodes. Five names give four pairs
  // because NOSUCHVAR cannot be read and is left out whole.
  for (resbuf* rb = list; rb; rb = rb->rbnext->rbnext) ++pairs;
  EXPECT_EQ(pairs, 4);
  resbuf v{};
  v.restype = RTSHORT;
  v.resval.rint = 0;
  acedSetVar(L"DIMZIN", &v);
  v.resval.rint = 33;
  acedSetVar(L"OSMODE", &v);
  Tvx_RestoreSysVars(list);
  // Restoring does not consume the list; the caller frees it afterwards.
  acutRelRb(list);
  resbuf out{};
  ASSERT_EQ(acedGetVar(L"OSMODE", &out), RTNORM);
  // Only the change away from 33 is checked, so the test does not depend on the value OSMODE
  // starts with.
  EXPECT_NE(out.resval.rint, 33);
  EXPECT_EQ(Tvx_SaveSysVars(L""), nullptr);
}

}  // namespace
