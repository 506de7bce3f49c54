// The engine on small drawings: refusals, the selection filter of a rule, the order of the
// sections inside one undo group, and the results per key.
#include <gtest/gtest.h>

#include "cnv_fixture.h"
#include "cnv_helpers.h"
#include "cnv_rulefile.h"
#include "module_session.h"
#include "tvx_settings.h"

namespace {

using cnvtest::AddText;

// Each test writes a rule file into the sandbox, points the global g_strWorkCvtPath at it and
// calls ConvertDrawing, then looks at the drawing, the transcript or the command log. The paths
// are globals that outlive a test, so SetUp and TearDown both empty the rule path; a value left
// behind would let the next test run with the wrong rules.
class CnvEngine : public cnvtest::Drawing {
 protected:
  void SetUp() override {
    cnvtest::Drawing::SetUp();
    g_strOutputFolder.Empty();
    g_strWorkCvtPath.Empty();
  }
  void TearDown() override {
    g_strWorkCvtPath.Empty();
    cnvtest::Drawing::TearDown();
    // The block test loads TvxDll.arx and does not unload it itself, so that is left to this step,
    // after the drawing's own teardown.
    tvxtest::FreeLeftModules();
  }
  void Run(const std::wstring& rules) {
    const std::string path = cnvtest::WriteRuleFile(tvxtest::SandboxDir() + "/work.cvt", rules);
    g_strWorkCvtPath = cnvtest::W(path);
    // Cleared just before the conversion, so that the first and last log entries belong to this
    // run and not to the preparation of the drawing.
    tvx_command_log_clear();
    ConvertDrawing();
  }
  // Gives "?" when the entity cannot be opened, so that a lost entity shows up as a failed
  // comparison. Height does the same with -1, which no text in these tests has as its height.
  static CString Layer(AcDbObjectId id) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) return L"?";
    CString name = e->tvxLayerName().c_str();
    e->close();
    return name;
  }
  static double Height(AcDbObjectId id) {
    AcDbText* t = nullptr;
    if (acdbOpenObject(t, id, AcDb::kForRead) != Acad::eOk) return -1;
    const double h = t->height();
    t->close();
    return h;
  }
};

// Builds a one-rule file. The conditions and the results must each end with a newline, because the
// braces are appended directly behind them and have to stand on lines of their own.
std::wstring Rule(const std::wstring& section, const std::wstring& conditions, const std::wstring& results) {
  return L"[" + section + L"]\n" + conditions + L"                {\n" + results + L"                }\n---End---\n";
}

TEST_F(CnvEngine, RefusesWithoutTheDialogAndReportsAnUnreadableFile) {
  AddText(L"A12");
  tvx_transcript_clear();
  // The rule path is still empty from SetUp, which is the stand-alone case; the second call has a
  // path but no file behind it and must report the path it was given.
  ConvertDrawing();
  EXPECT_NE(tvx_transcript().find(L"\nTvxｴﾗｰ:このｺﾏﾝﾄﾞは単独では実行できません."), std::wstring::npos);
  g_strWorkCvtPath = L"/no/such/work.cvt";
  tvx_transcript_clear();
  ConvertDrawing();
  EXPECT_NE(tvx_transcript().find(L"\nTvxｴﾗｰ:[/no/such/work.cvt]の読み込みに失敗しました."), std::wstring::npos);
}

// A rule file whose results hold numbers no drawing holds is refused as an unreadable one is, and
// the drawing is left as it was.
TEST_F(CnvEngine, RuleFileWithUnusableNumbersIsRefusedWhole) {
  const AcDbObjectId text = AddText(L"A12", 1.5);
  // A trailing x makes the number a factor on the current value, as in the 2x further down. The
  // rows cover a factor, an absolute value, not-a-number, infinity, a negative height and a zero
  // ratio.
  const std::wstring kResults[] = {
      L"[文字高さ] = 1e308x", L"[文字高さ] = nanx", L"[文字高さ] = inf", L"[文字高さ] = -2",
      L"[文字幅高比] = 0",    L"[文字角度] = 1e300", L"[DIMTXT] = 1e308",
  };
  for (const std::wstring& result : kResults) {
    SCOPED_TRACE(tvx_to_utf8(result));
    tvx_transcript_clear();
    // The valid layer result stands before the bad one. An engine that applied results as it read
    // them would have moved the text to layer B before it met the bad number.
    Run(Rule(L"文字", L"[***]\n", L"                        [画層] = B\n                        " + result + L"\n"));
    EXPECT_NE(tvx_transcript().find(L"の読み込みに失敗しました."), std::wstring::npos);
    EXPECT_STREQ(Layer(text), L"A12");
    EXPECT_DOUBLE_EQ(Height(text), 1.5);
  }
  tvx_transcript_clear();
  // The same refusal through a list section, where the value would go to the drawing's settings;
  // 2.5 is the text height the drawing already has.
  Run(L"[寸法設定]\nDIMTXT, 1e308\n---End---\n");
  EXPECT_NE(tvx_transcript().find(L"の読み込みに失敗しました."), std::wstring::npos);
  EXPECT_DOUBLE_EQ(cnvtest::Db()->dimtxt(), 2.5);
  // A text that is no number (a layer, an arrow name) is no value to refuse.
  Run(Rule(L"文字", L"[***]\n", L"                        [画層] = 1E999\n                        [文字高さ] = 2x\n"));
  EXPECT_STREQ(Layer(text), L"1E999");
  // 1.5 times 2 gives 3.0, which also shows that none of the refused runs before had scaled the
  // text.
  EXPECT_DOUBLE_EQ(Height(text), 3.0);
}

TEST_F(CnvEngine, EmptyDrawingGetsNoUndoGroup) {
  Run(Rule(L"文字", L"[***]\n", L"                        [色] = 1\n"));
  // The conversion has to find out that there is nothing to do before it sends the opening UNDO
  // command, otherwise the log would hold at least a begin.
  EXPECT_TRUE(tvx_command_log().empty());
}

TEST_F(CnvEngine, LayerWildcardsAndHeightFactorsConvertInOneUndoGroup) {
  const AcDbObjectId a12 = AddText(L"A12", 1.5);
  const AcDbObjectId a7 = AddText(L"A7", 2.0);
  const AcDbObjectId c1 = AddText(L"C1", 4.0);
  // The * of A* carries the rest of the name into B*, so A12 becomes B12 and A7 becomes B7. C1
  // fails the condition and keeps both its layer and its height of 4.0.
  Run(Rule(L"文字", L"[画層] = A*\n",
           L"                        [画層] = B*\n                        [文字高さ] = 2x\n"));
  EXPECT_STREQ(Layer(a12), L"B12");
  EXPECT_STREQ(Layer(a7), L"B7");
  EXPECT_STREQ(Layer(c1), L"C1");
  EXPECT_DOUBLE_EQ(Height(a12), 3.0);
  EXPECT_DOUBLE_EQ(Height(c1), 4.0);
  const auto& log = tvx_command_log();
  // Three entries mean a begin, an end and something between them. The assertion stops the test
  // here because front and back may not be called on an empty log.
  ASSERT_GE(log.size(), 3u);
  EXPECT_EQ(log.front(), L"UNDO BE");
  EXPECT_EQ(log.back(), L"UNDO E");
}

TEST_F(CnvEngine, BlockContentsReachedTwiceAreConvertedOnce) {
  const AcDbObjectId block = cnvtest::AddBlock(L"B");
  const AcDbObjectId inner = AddText(L"IN", 1.0, 0, L"I", block);
  cnvtest::AddReference(block);
  cnvtest::AddReference(block);
  AddText(L"TOP", 1.0);
  ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxDll.arx"}));
  // Read back with a default of 0, so the 1 can only come from the stored setting.
  Tvx_SetCfgCmnInt(L"TvxBlock", 1);
  ASSERT_EQ(Tvx_GetCfgCmnInt(L"TvxBlock", 0), 1);
  Run(Rule(L"文字", L"[***]\n", L"                        [文字高さ] = 2x\n"));
  // Two references lead to the same text. Converted once, 1.0 becomes 2.0; converted once per
  // reference, it would be 4.0.
  EXPECT_DOUBLE_EQ(Height(inner), 2.0);
}

TEST_F(CnvEngine, SectionFilterJoinsItemsWithAnd) {
  resbuf* items = BuildTextFilterItem(8, L"A*", false);
  // Direct linking works because an item that is not negated is a single node. A negated item is a
  // chain of three, so something to follow it would have to be linked to its last node.
  items->rbnext = BuildTextFilterItem(8, L"B*", true);
  resbuf* filter = BuildSectionFilter(0, items, false);
  std::wstring codes;
  for (resbuf* rb = filter; rb; rb = rb->rbnext) {
    codes += std::to_wstring(rb->restype) + L":";
    // resval is a union: a colour entry (62) holds an integer and the other entries here hold
    // strings, so the type code has to be checked before reading.
    codes += rb->restype == 62 ? std::to_wstring(rb->resval.rint) : std::wstring(rb->resval.rstring);
    codes += L" ";
  }
  // The items are now part of the filter's chain, so this one call releases them too; releasing
  // items as well would free them twice.
  acutRelRb(filter);
  EXPECT_EQ(codes, L"-4:<and -4:<or 5020:TEXT 5020:MTEXT 5020:ATTDEF -4:or> 8:A* -4:<NOT 8:B* -4:NOT> -4:and> ");
}

// The selection of a rule and the condition set agree: the drawing's texts pass the "<and"
// filter only when they match every item; negated items exclude in capitals inside it.
TEST_F(CnvEngine, ConditionsSelectByTheirFilterTable) {
  struct Row {
    const wchar_t* conditions;
    // Listed in the order in which the texts are created, because the result is gathered in that
    // order and compared as a sequence.
    std::vector<const wchar_t*> converted;
  } rows[] = {
      {L"[画層] = A*\n", {L"A1", L"AB"}},
      {L"[画層] = A*\n[画層] = *B\n", {L"AB"}},
      {L"[画層] <> A*\n", {L"XB", L"X1"}},
      {L"[画層] = *\n[画層] <> *B\n", {L"A1", L"X1"}},
      {L"[色] = 3\n", {L"X1"}},
      {L"[色] <> 3\n", {L"A1", L"AB", L"XB"}},
      {L"[DIMASZ] = 3\n", {L"A1", L"AB", L"XB", L"X1"}},  // not applied outside section 2
  };
  for (const Row& r : rows) {
    // A new drawing for each row; a text rotated by an earlier row would otherwise count as
    // converted.
    tvx_doc_new();
    std::vector<std::pair<std::wstring, AcDbObjectId>> texts;
    for (const wchar_t* l : {L"A1", L"AB", L"XB", L"X1"}) texts.push_back({l, AddText(l)});
    AcDbEntity* e = nullptr;
    // Only the last text, X1, gets colour 3, which separates it from the other three in the two
    // colour rows.
    acdbOpenAcDbEntity(e, texts.back().second, AcDb::kForWrite);
    e->setColorIndex(3);
    e->close();
    Run(Rule(L"文字", r.conditions, L"                        [文字角度] = 90\n"));
    std::vector<const wchar_t*> converted;
    for (auto& [layer, id] : texts) {
      AcDbText* t = nullptr;
      acdbOpenObject(t, id, AcDb::kForRead);
      // The rotation is the mark of a converted text: 90 degrees in the rule file are stored as
      // pi/2 radians.
      if (std::fabs(t->rotation() - 3.141592653589793 / 2) < 1e-9) converted.push_back(layer.c_str());
      t->close();
    }
    // Comparing the pointers would compare addresses, so both lists are copied into strings first.
    std::vector<std::wstring> got(converted.begin(), converted.end()), want(r.converted.begin(), r.converted.end());
    EXPECT_EQ(got, want) << r.conditions;
  }
}

TEST_F(CnvEngine, ListSectionsCreateLayersStylesAndDimensionSettings) {
  AddText(L"0");
  // DIMFOO is no known variable and must not keep the entries around it from taking effect. Of the
  // DIMBLK entry only the block name in the brackets reaches the variable.
  Run(L"[画層の作成]\nNEWL, 1, CONTINUOUS\n---End---\n"
      L"[寸法設定]\nDIMSCALE, 2.5\nDIMBLK, 開矢印 (_OPEN)\nDIMFOO, 1\n---End---\n"
      L"[字体のﾛｰﾄﾞ]\nJP, romans.shx, ----------\n---End---\n");
  AcDbLayerTable* layers = nullptr;
  cnvtest::Db()->getLayerTable(layers, AcDb::kForRead);
  EXPECT_TRUE(layers->has(L"NEWL"));
  layers->close();
  AcDbTextStyleTable* styles = nullptr;
  cnvtest::Db()->getTextStyleTable(styles, AcDb::kForRead);
  EXPECT_TRUE(styles->has(L"JP"));
  styles->close();
  resbuf rb;
  ASSERT_EQ(acedGetVar(L"DIMSCALE", &rb), RTNORM);
  EXPECT_DOUBLE_EQ(rb.resval.rreal, 2.5);
  ASSERT_EQ(acedGetVar(L"DIMBLK", &rb), RTNORM);
  EXPECT_EQ(_wcsicmp(rb.resval.rstring, L"_OPEN"), 0);
  // acedGetVar allocates the string of a text variable and the caller releases it; the number read
  // before needs no release.
  acutDelString(rb.resval.rstring);
}

// Section 10 with a drawing file: the block is defined from the file (redefined with "name=path"
// when the drawing has it) and the reference the insertion made is deleted again.
TEST_F(CnvEngine, ArrowDrawingsDefineTheirBlockWithoutAReference) {
  const std::string arrow = tvxtest::SandboxDir() + "/MYARROW.dwg";
  {
    AcDbDatabase db(true, false);
    AcDbBlockTableRecord* ms = nullptr;
    acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForWrite);
    auto* line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0));
    ms->appendAcDbEntity(line);
    // After the append the database owns the line, so it is closed and not deleted.
    line->close();
    ms->close();
    ASSERT_EQ(db.saveAs(cnvtest::W(arrow)), Acad::eOk);
  }
  const AcDbObjectId text = AddText(L"0");
  // The first round meets a drawing without the block, the second one finds the block that the
  // first defined.
  for (int round = 0; round < 2; ++round) {
    Run(L"[矢印のﾛｰﾄﾞ]\n" + std::wstring(arrow.begin(), arrow.end()) + L"\n---End---\n"
        L"[字体のﾛｰﾄﾞ]\nTTSTYLE, ＭＳ ゴシック\n---End---\n");
    AcDbBlockTable* bt = nullptr;
    cnvtest::Db()->getBlockTable(bt, AcDb::kForRead);
    EXPECT_TRUE(bt->has(L"MYARROW")) << round;
    bt->close();
    ads_name last;
    // A reference left over from the insertion would be newer than the text and would be returned
    // here in its place.
    ASSERT_EQ(acdbEntLast(last), RTNORM);
    AcDbObjectId lastId;
    acdbGetObjectId(lastId, last);
    EXPECT_EQ(lastId, text) << round;
  }
  AcDbTextStyleTable* styles = nullptr;
  cnvtest::Db()->getTextStyleTable(styles, AcDb::kForRead);
  AcDbTextStyleTableRecord* style = nullptr;
  ASSERT_EQ(styles->getAt(L"TTSTYLE", style, AcDb::kForRead), Acad::eOk);
  styles->close();
  ACHAR* face = nullptr;
  // The flags start as true and the charset as 0, so the values expected below can only come from
  // the font call.
  bool bold = true, italic = true;
  int charset = 0, pitch = 0;
  EXPECT_EQ(style->font(face, bold, italic, charset, pitch), Acad::eOk);
  EXPECT_STREQ(face, L"ＭＳ ゴシック");
  EXPECT_EQ(charset, 1);
  EXPECT_FALSE(bold || italic);
  acutDelString(face);
  style->close();
}

// The result is 1 for a new layer, 2 for a changed one and 0 when nothing was done: for an empty
// name, or for an existing layer when neither a linetype nor a usable colour is given.
TEST_F(CnvEngine, CreateOrUpdateLayerTellsWhatItDid) {
  EXPECT_EQ(CreateOrUpdateLayer(L"", nullptr, 1), 0);
  EXPECT_EQ(CreateOrUpdateLayer(L"L1", nullptr, 2), 1);
  EXPECT_EQ(CreateOrUpdateLayer(L"L1", nullptr, 3), 2);
  EXPECT_EQ(CreateOrUpdateLayer(L"L1", nullptr, -1), 0);
}

}  // namespace
