// Dimension variables of one dimension or leader read as text and set from value texts, and the
// drawing-wide variables the dimension settings section sets.
#include <gtest/gtest.h>

#include "cnv_dimvars.h"
#include "cnv_fixture.h"
#include "cnv_rules.h"

namespace {

class CnvDimVars : public cnvtest::Drawing {
 protected:
  // Opens the dimension for write, hands it to f and closes it afterwards, so f must leave it
  // open. A fatal assertion inside f returns from f alone, and the close still runs.
  template <typename F>
  void WithDimension(AcDbObjectId id, F f) {
    AcDbDimension* d = nullptr;
    ASSERT_EQ(acdbOpenObject(d, id, AcDb::kForWrite), Acad::eOk);
    f(d);
    d->close();
  }
};

TEST_F(CnvDimVars, ValueTextsSetAndReadBackPerVariableKind) {
  const AcDbObjectId id = cnvtest::AddDimension();
  // The rows share one dimension and run in order, so a factor builds on the row before it:
  // DIMSCALE 1.5, then 2x, reads 3.0000, and the plain 2 after it replaces that with 2.0000.
  struct Row {
    const wchar_t *name, *value;
    bool ok;
    const wchar_t* read;  // null: not compared
  } rows[] = {
      {L"DIMSCALE", L"1.5", true, L"1.5000"}, {L"DIMSCALE", L"2x", true, L"3.0000"}, {L"dimscale", L"2", true, L"2.0000"},
      {L"DIMTAD", L"3", true, L"3"},          {L"DIMSAH", L"5", true, L"1"},          {L"DIMCLRD", L"4", true, L"4"},
      {L"DIMALTF", L"25.9", true, L"25"},     {L"DIMDSEP", L",", true, L","},         {L"DIMPOST", L"<>mm", true, L"<>mm"},
      {L"DIMBLK", L"開矢印 (_OPEN)", true, L"_OPEN"}, {L"DIMBLK", L"_OPEN", false, nullptr},
      {L"DIMASO", L"1", true, L""},           {L"DIMTXSTY", L"NOSUCH", false, nullptr},
      {L"DIMTXSTY", L"Standard", true, L"Standard"}, {L"DIMFOO", L"1", false, nullptr},
  };
  // A bare arrow name such as _OPEN is refused, while a label with the name in parentheses is
  // taken and reads back as that name. DIMSAH 5 reads 1, and DIMALTF 25.9 reads 25. DIMASO is
  // accepted but reads back as empty text.
  for (const Row& r : rows) {
    WithDimension(id, [&](AcDbDimension* d) {
      EXPECT_EQ(SetDimVarOnDimension(d, r.name, r.value), r.ok) << r.name << " " << r.value;
      if (r.read) {
        CString text;
        EXPECT_NE(GetDimVarText(d, r.name, text), 0) << r.name;
        EXPECT_EQ(text.CompareNoCase(r.read), 0) << r.name << " " << static_cast<LPCTSTR>(text);
      }
    });
  }
}

TEST_F(CnvDimVars, DefaultArrowReadsEmptyAndUnknownNamesFail) {
  WithDimension(cnvtest::AddDimension(), [](AcDbDimension* d) {
    // The starting text shows that the call clears the string rather than leaving it alone. The
    // result tells the two empty cases apart: nonzero for a known variable without an arrow name,
    // 0 for an unknown name.
    CString text = L"junk";
    EXPECT_NE(GetDimVarText(d, L"DIMBLK", text), 0);
    EXPECT_TRUE(text.IsEmpty());
    EXPECT_EQ(GetDimVarText(d, L"NOTAVAR", text), 0);
    EXPECT_TRUE(text.IsEmpty());
  });
}

TEST_F(CnvDimVars, EveryTableVariableReadsOnADimension) {
  WithDimension(cnvtest::AddDimension(), [](AcDbDimension* d) {
    for (int i = 0; i < kCnvDimVarCount; ++i) {
      CString text;
      EXPECT_NE(GetDimVarText(d, CnvDimVarRow(i).name, text), 0) << CnvDimVarRow(i).name;
    }
  });
}

TEST_F(CnvDimVars, LeaderTakesItsTenVariablesAndTheFactorOnce) {
  auto* leader = new AcDbLeader;
  leader->appendVertex(AcGePoint3d(0, 0, 0));
  leader->appendVertex(AcGePoint3d(10, 10, 0));
  const AcDbObjectId id = cnvtest::Append(leader);
  AcDbLeader* l = nullptr;
  ASSERT_EQ(acdbOpenObject(l, id, AcDb::kForWrite), Acad::eOk);
  // Both values are kept from before the change, so the checks below show 2x doubling DIMASZ
  // exactly once and leaving DIMGAP as it was.
  const double asz = l->dimasz(), gap = l->dimgap();
  EXPECT_TRUE(SetDimVarOnLeader(l, L"DIMASZ", L"2x"));
  EXPECT_DOUBLE_EQ(l->dimasz(), 2 * asz);
  EXPECT_DOUBLE_EQ(l->dimgap(), gap);
  EXPECT_TRUE(SetDimVarOnLeader(l, L"DIMTAD", L"2"));
  EXPECT_EQ(l->dimtad(), 2);
  EXPECT_FALSE(SetDimVarOnLeader(l, L"DIMEXO", L"1"));
  EXPECT_TRUE(SetDimVarOnLeader(l, L"DIMALTD", L"1"));  // not carried: left alone
  EXPECT_FALSE(SetDimVarOnLeader(l, L"DIMLDRBLK", L"_DOT"));
  EXPECT_TRUE(SetDimVarOnLeader(l, L"DIMLDRBLK", L"黒丸 (_DOT)"));
  l->close();
}

// The drawing-wide variables: every row of the table takes its value through acedSetVar in the
// type the table gives it.
TEST_F(CnvDimVars, HostSetsEveryTableVariableByItsType) {
  for (int i = 0; i < kCnvDimVarCount; ++i) {
    const TvxDimVarRow& row = CnvDimVarRow(i);
    // These two rows are passed over, so the loop checks nothing about setting them.
    if (std::wstring(row.name) == L"DIMASO" || std::wstring(row.name) == L"DIMSHO") continue;
    resbuf rb;
    rb.rbnext = nullptr;
    // String rows take an arrow block name unless one of the tests below picks another text: a
    // text style, a separator character or a suffix.
    const wchar_t* text = L"_DOT";
    if (std::wstring(row.name) == L"DIMTXSTY") text = L"Standard";
    if (std::wstring(row.name) == L"DIMDSEP") text = L",";
    if (std::wstring(row.name) == L"DIMPOST" || std::wstring(row.name) == L"DIMAPOST") text = L"mm";
    // The value is a union, so restype has to name the member that was filled: type 0 goes in as a
    // short, 1 as a real and the rest as a string.
    if (row.type == 0) {
      rb.restype = RTSHORT;
      rb.resval.rint = 1;
    } else if (row.type == 1) {
      rb.restype = RTREAL;
      rb.resval.rreal = 1.25;
    } else {
      rb.restype = RTSTR;
      rb.resval.rstring = const_cast<wchar_t*>(text);
    }
    EXPECT_EQ(acedSetVar(row.name, &rb), RTNORM) << row.name;
  }
  // The loop left DIMBLK at _DOT, which is read back here without regard to case.
  resbuf out;
  ASSERT_EQ(acedGetVar(L"DIMBLK", &out), RTNORM);
  ASSERT_EQ(out.restype, RTSTR);
  EXPECT_EQ(_wcsicmp(out.resval.rstring, L"_DOT"), 0);
  // acedGetVar allocates the string it returns, and the caller has to free it.
  acutDelString(out.resval.rstring);
  AcDbObjectId arrow;
  // Asking for the arrow's id must succeed, and the block table must then hold a block of that
  // name.
  EXPECT_EQ(tvxArrowBlockId(cnvtest::Db(), L"_DOT", arrow), Acad::eOk);
  AcDbBlockTable* bt = nullptr;
  cnvtest::Db()->getBlockTable(bt, AcDb::kForRead);
  EXPECT_TRUE(bt->has(L"_DOT"));
  bt->close();
}

}  // namespace
