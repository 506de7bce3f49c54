// Mordane in the console host: its command group, TVX_TOACAD converting the current drawing from
// the rule file named by the last-file record, and the engine refusing to run alone.
#include <gtest/gtest.h>

#include "cnv_session.h"
#include "module_session.h"
#include "tvxcad_run.h"

namespace {

std::vector<std::wstring> GroupCommands() {
  std::vector<std::wstring> names;
  for (AcEdCommand* c : acedRegCmds->commands())
    if (c && std::wstring(c->groupName()) == L"TVX_UTIL2") names.push_back(c->globalName());
  return names;
}

class CnvEntry : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }
};

TEST_F(CnvEntry, RegistersTwoCommandsOnceAndRemovesThemAtEachUnload) {
  ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"Mordane.arx"}));
  struct Row {
    const wchar_t *global, *local;
  } rows[] = {{L"TVX_TOACAD", L"UT"}, {L"TVX_TOACAD2", L"UT2"}};
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    EXPECT_EQ(GroupCommands(), (std::vector<std::wstring>{L"TVX_TOACAD", L"TVX_TOACAD2"}));
    for (const Row& r : rows) {
      AcEdCommand* c = acedRegCmds->lookupGlobalCmd(r.global);
      ASSERT_NE(c, nullptr);
      EXPECT_STREQ(c->localName(), r.local);
      EXPECT_EQ(c->commandFlags(), 0);
    }
    ASSERT_EQ(acedArxUnload(L"Mordane.arx"), RTNORM);
    EXPECT_TRUE(GroupCommands().empty());
    ASSERT_EQ(acedArxLoad(L"Mordane.arx"), RTNORM) << tvx_app_last_error();
  }
}

// The rule file of the finished conversion: a layer rule with a height factor, and an entry in
// each list section.
const wchar_t kRules[] =
    L"[備考]\nsample rules\n\n"
    L"[文字]\n[画層] = A*\n                {\n                        [画層] = B*\n"
    L"                        [文字高さ] = 2x\n                }\n---End---\n\n"
    L"[寸法設定]\nDIMSCALE, 2.5\n---End---\n\n"
    L"[画層の作成]\nNEWLAYER, 3, CONTINUOUS\n---End---\n\n"
    L"[線種のﾛｰﾄﾞ]\nacad.lin, HIDDEN\n---End---\n\n"
    L"[字体のﾛｰﾄﾞ]\nJSTYLE, romans.shx, ----------\n---End---\n\n"
    L"[矢印のﾛｰﾄﾞ]\n_DOT\n---End---\n\n[EOF]\n";

const char kEzdxfState[] =
    "import sys, ezdxf\n"
    "from ezdxf import recover\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "auditor = doc.audit()\n"
    "print('errors', len(auditor.errors))\n"
    "for e in doc.modelspace():\n"
    "    if e.dxftype() == 'TEXT':\n"
    "        print('text', e.dxf.layer, round(e.dxf.height, 4))\n"
    "print('layers', ' '.join(sorted(l.dxf.name for l in doc.layers)))\n"
    "print('linetype HIDDEN', 'HIDDEN' in doc.linetypes)\n"
    "print('style JSTYLE', 'JSTYLE' in doc.styles)\n"
    "print('block _DOT', '_DOT' in doc.blocks)\n"
    "print('dimscale', doc.header.get('$DIMSCALE'))\n";

class CnvCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    cfg_ = cnvtest::PrivateCfg();
    cnvtest::WriteCp932(cfg_ + "/SAMPLE.CVT", kRules);
    cnvtest::WriteCp932(cfg_ + "/TvxCvtInit.dat", L"SAMPLE.CVT\n");
    drawing_ = tvxtest::SandboxDir() + "/in.dxf";
    cnvtest::SaveDrawing(drawing_, {{L"A12", 1.5}, {L"C1", 4.0}});
  }
  void TearDown() override { tvx_app_quit(); }
  std::string cfg_, drawing_;
};

TEST_F(CnvCommand, ConvertExecutesTheDefaultRuleFileOnTheCurrentDrawing) {
  edittest::TvxcadRun run =
      edittest::RunTvxcad("convert", "TVX_TOACAD\n>> target ﾌｧｲﾙ変換\n>> press 1\n", {drawing_}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_NE(run.transcript.find("変換を完了しました"), std::string::npos) << run.transcript;
  std::string out;
  ASSERT_EQ(tvxtest::RunEzdxf("convert", kEzdxfState, run.dxf, out), 0) << out;
  EXPECT_NE(out.find("errors 0"), std::string::npos) << out;
  EXPECT_NE(out.find("text B12 3.0"), std::string::npos) << out;
  EXPECT_NE(out.find("text C1 4.0"), std::string::npos) << out;
  EXPECT_NE(out.find("NEWLAYER"), std::string::npos) << out;
  EXPECT_NE(out.find("linetype HIDDEN True"), std::string::npos) << out;
  EXPECT_NE(out.find("style JSTYLE True"), std::string::npos) << out;
  EXPECT_NE(out.find("block _DOT True"), std::string::npos) << out;
  EXPECT_NE(out.find("dimscale 2.5"), std::string::npos) << out;
  // The work file holds the tree as written, with its remarks.
  const std::string work = tvxtest::ReadFile(cfg_ + "/ﾌｧｲﾙ変換_作業用(削除可).$cvt$");
  EXPECT_FALSE(work.empty());
}

TEST_F(CnvCommand, UndoRestoresTheConvertedDrawing) {
  edittest::TvxcadRun run =
      edittest::RunTvxcad("undo", "TVX_TOACAD\n>> target ﾌｧｲﾙ変換\n>> press 1\nU\n", {drawing_}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  std::string out;
  ASSERT_EQ(tvxtest::RunEzdxf("undo", kEzdxfState, run.dxf, out), 0) << out;
  EXPECT_NE(out.find("text A12 1.5"), std::string::npos) << out;
  EXPECT_EQ(out.find("B12"), std::string::npos) << out;
}

TEST_F(CnvCommand, CancelAndTheEndOfInputCloseTheDialogWithoutConverting) {
  for (const char* script : {"TVX_TOACAD\n>> target ﾌｧｲﾙ変換\n>> press 2\n", "TVX_TOACAD\n"}) {
    edittest::TvxcadRun run = edittest::RunTvxcad("cancel", script, {drawing_}, 60);
    ASSERT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(run.transcript.find("変換を完了しました"), std::string::npos) << run.transcript;
    std::string out;
    ASSERT_EQ(tvxtest::RunEzdxf("cancel", kEzdxfState, run.dxf, out), 0) << out;
    EXPECT_NE(out.find("text A12 1.5"), std::string::npos) << out;
  }
}

TEST_F(CnvCommand, EngineAloneRefuses) {
  edittest::TvxcadRun run = edittest::RunTvxcad("alone", "TVX_TOACAD2\n", {drawing_}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_NE(run.transcript.find("Tvxｴﾗｰ:このｺﾏﾝﾄﾞは単独では実行できません."), std::string::npos) << run.transcript;
}

}  // namespace
