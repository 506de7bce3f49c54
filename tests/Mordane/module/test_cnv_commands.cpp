// Mordane in the console host: its command group, TVX_TOACAD converting the current drawing from
// the rule file named by the last-file record, and the engine refusing to run alone.
#include <gtest/gtest.h>

#include <algorithm>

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
    // The CFG folder outlives a case: what an earlier case saved there must not stay (a rule file
    // the dialog would start from, a name the save would be asked to overwrite).
    for (const char* name : {"OUT.cvt", "INV.cvt", "OTHER.CVT", "IN.LIST", "PARTS.LIST"})
      cnvtest::fs::remove(cfg_ + "/" + name);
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

TEST_F(CnvCommand, CancelClosesTheDialogWithoutConverting) {
  edittest::TvxcadRun run =
      edittest::RunTvxcad("cancel", "TVX_TOACAD\n>> target ﾌｧｲﾙ変換\n>> press 2\n", {drawing_}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(run.transcript.find("変換を完了しました"), std::string::npos) << run.transcript;
  std::string out;
  ASSERT_EQ(tvxtest::RunEzdxf("cancel", kEzdxfState, run.dxf, out), 0) << out;
  EXPECT_NE(out.find("text A12 1.5"), std::string::npos) << out;
}

// With the input at its end while the dialog waits, the dialog ends as cancelled instead of
// waiting for ever; the host reports the command that waited.
TEST_F(CnvCommand, EndOfInputEndsTheDialogAsCancelled) {
  edittest::TvxcadRun run = edittest::RunTvxcad("ended", "TVX_TOACAD\n", {drawing_}, 60);
  EXPECT_NE(run.status, 124) << run.transcript;
  EXPECT_NE(run.transcript.find("TVX_TOACAD は入力を待っていました"), std::string::npos) << run.transcript;
  EXPECT_EQ(run.transcript.find("変換を完了しました"), std::string::npos) << run.transcript;
}

// 保存 writes the tree in the stored layout: keys and values upper-cased, colours in file form, a
// line-type entry with its file first; the record then names the saved file.
TEST_F(CnvCommand, SaveWritesTheTreeInTheStoredLayout) {
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "save", "TVX_TOACAD\n>> target ﾌｧｲﾙ変換\n>> press 1024\n>> set 1305 OUT\n>> set 1306 \"my remarks\"\n>> ok\n"
              ">> target ﾌｧｲﾙ変換\n>> press 2\n",
      {drawing_}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  std::string expected =
      "[備考]\nmy remarks\n\n"
      "[文字]\n[画層] = A*\n                {\n                        [画層] = B*\n"
      "                        [文字高さ] = 2X\n                }\n---End---\n\n"
      "[寸法]\n---End---\n\n[ﾊｯﾁﾝｸﾞ]\n---End---\n\n[その他の図形]\n---End---\n\n"
      "[寸法設定]\nDIMSCALE, 2.5\n---End---\n\n[画層の色･線種]\n---End---\n\n"
      "[画層の作成]\nNEWLAYER, 3, CONTINUOUS\n---End---\n\n"
      "[線種のﾛｰﾄﾞ]\nACAD.LIN, HIDDEN\n---End---\n\n"
      "[字体のﾛｰﾄﾞ]\nJSTYLE, ROMANS.SHX, ----------\n---End---\n\n"
      "[矢印のﾛｰﾄﾞ]\n_DOT\n---End---\n\n[EOF]\n";
  FILE* f = _wfopen(cnvtest::Wide(cfg_ + "/OUT.cvt").c_str(), L"rt");
  ASSERT_NE(f, nullptr) << run.transcript;
  std::wstring text;
  wchar_t line[512];
  while (fgetws(line, 512, f)) text += line;
  std::fclose(f);
  EXPECT_EQ(text, cnvtest::Wide(expected));
  const std::string bytes = tvxtest::ReadFile(cfg_ + "/OUT.cvt");
  EXPECT_EQ(bytes.substr(0, 8), std::string("[\x94\xf5\x8d\x6c]\r\n"));
  EXPECT_EQ(tvxtest::ReadFile(cfg_ + "/TvxCvtInit.dat"), "OUT.cvt\r\n");
}

// 読込 lists the folder's rule files; the chosen one fills the tree that 変換実行 then applies.
TEST_F(CnvCommand, OpenLoadsTheChosenRuleFile) {
  cnvtest::WriteCp932(cfg_ + "/OTHER.CVT",
                      L"[備考]\nother rules\n\n[文字]\n[***]\n                {\n"
                      L"                        [色] = 5\n                }\n---End---\n\n[EOF]\n");
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "open", "TVX_TOACAD\n>> target ﾌｧｲﾙ変換\n>> press 1023\n>> select 1303 OTHER.CVT\n>> ok\n"
              ">> target ﾌｧｲﾙ変換\n>> press 1\n",
      {drawing_}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  const char script[] =
      "import sys, ezdxf\n"
      "doc = ezdxf.readfile(sys.argv[1])\n"
      "for e in doc.modelspace():\n"
      "    print('text', e.dxf.layer, e.dxf.get('color', 256))\n";
  std::string out;
  ASSERT_EQ(tvxtest::RunEzdxf("open", script, run.dxf, out), 0) << out;
  EXPECT_NE(out.find("text A12 5"), std::string::npos) << out << run.transcript;
  EXPECT_NE(out.find("text C1 5"), std::string::npos) << out;
}

// The layers of a drawing file's texts, as the platform reads the file.
std::vector<std::wstring> TextLayers(const std::string& path) {
  std::vector<std::wstring> layers;
  AcDbDatabase db(false, true);
  if (db.readDwgFile(cnvtest::Wide(path).c_str()) != Acad::eOk) return {L"<unreadable>"};
  AcDbBlockTableRecord* ms = nullptr;
  if (acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead) != Acad::eOk) return {L"<no model space>"};
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbText::cast(e)) layers.push_back(e->tvxLayerName());
    e->close();
  }
  delete it;
  ms->close();
  return layers;
}

// 連続変換: the drawings are converted into the output folder through the script; a file that is
// no drawing, one whose contents cannot be read, an empty drawing and one whose name cannot be
// written as one script line are reported NG while the others go on, and no source is overwritten.
TEST_F(CnvCommand, BatchConvertsIntoTheOutputFolderAndReportsEveryFile) {
  const std::string dir = tvxtest::SandboxDir() + "/batch", out = tvxtest::SandboxDir() + "/converted";
  cnvtest::fs::create_directories(dir);
  cnvtest::fs::create_directories(out);
  cnvtest::SaveDrawing(dir + "/b1.dwg", {{L"A12", 1.0}});
  cnvtest::SaveDrawing(dir + "/b2.dwg", {{L"A5", 1.0}, {L"X", 1.0}});
  cnvtest::SaveDrawing(dir + "/empty.dwg", {});
  cnvtest::SaveDrawing(dir + "/q\"uote.dwg", {{L"A12", 1.0}});
  tvxtest::WriteFile(dir + "/notdwg.dwg", "plain text, no drawing\n");
  const std::string good = tvxtest::ReadFile(dir + "/b1.dwg");
  tvxtest::WriteFile(dir + "/damaged.dwg", good.substr(0, 400) + std::string(200, '\x7f'));
  const std::string b1Before = tvxtest::ReadFile(dir + "/b1.dwg");
  std::string script = "TVX_TOACAD\n>> target ﾌｧｲﾙ変換\n>> press 1026\n>> file";
  for (const char* f : {"b1.dwg", "notdwg.dwg", "b2.dwg", "damaged.dwg", "empty.dwg", "q\"uote.dwg"}) script += " " + dir + "/" + f;
  // The batch's SCRIPT runs and gives this script back: the dialog that comes back with the
  // report takes its next line, and the run ends well with the drawing saved.
  script += "\n>> folder " + out + "\n>> cancel\n";
  edittest::TvxcadRun run = edittest::RunTvxcad("batch", script, {drawing_}, 120);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(run.transcript.find("ﾌｧｲﾙ変換\" not answered"), std::string::npos) << run.transcript;
  EXPECT_TRUE(cnvtest::fs::exists(run.dxf)) << run.transcript;
  EXPECT_EQ(TextLayers(out + "/b1.dwg"), (std::vector<std::wstring>{L"B12"})) << run.transcript;
  EXPECT_EQ(TextLayers(out + "/b2.dwg"), (std::vector<std::wstring>{L"B5", L"X"}));
  EXPECT_FALSE(cnvtest::fs::exists(out + "/empty.dwg"));
  EXPECT_EQ(tvxtest::ReadFile(dir + "/b1.dwg"), b1Before);
  for (const char* line : {"\n[b1.dwg]\n", "\n[notdwg.dwg] [NG]\n", "\n[b2.dwg]\n", "\n[damaged.dwg] [NG]\n",
                           "\n[empty.dwg] [NG]\n", "\n[q\"uote.dwg] [NG] ﾌｧｲﾙ名に\"が含まれています\n",
                           "\n6件中4件 変換に失敗しました."})
    EXPECT_NE(run.transcript.find(line), std::string::npos) << line << "\n" << run.transcript;
  EXPECT_NE(run.transcript.find("ﾌｫﾙﾀﾞ:" + dir), std::string::npos) << run.transcript;
  // The script: UTF-16LE with its byte-order mark, CR LF, one group of lines per kept drawing.
  FILE* f = std::fopen(tvxtest::RunFile(tvxtest::SandboxDir() + "/tmp", "DWGOPEN.SCR").c_str(), "rb");
  ASSERT_NE(f, nullptr);
  std::string bytes;
  for (int c; (c = std::fgetc(f)) != EOF;) bytes += static_cast<char>(c);
  std::fclose(f);
  ASSERT_GE(bytes.size(), 2u);
  EXPECT_EQ(bytes.substr(0, 2), std::string("\xff\xfe"));
  std::wstring text;
  for (size_t i = 2; i + 1 < bytes.size(); i += 2)
    text += static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | (static_cast<unsigned char>(bytes[i + 1]) << 8));
  std::wstring expected;
  for (const char* name : {"b1.dwg", "b2.dwg", "empty.dwg"})
    expected += L"_.OPEN\r\n\"" + cnvtest::Wide(dir) + L"/" + cnvtest::Wide(name) + L"\"\r\nTVX_TOACAD2\r\n";
  std::replace(text.begin(), text.end(), L'\\', L'/');  // the folder keeps the chooser's separator
  EXPECT_EQ(text, expected);
}

// 連続変換 is disabled in single-document mode: its press is refused and no drawing chooser comes;
// with SDI 0 the chooser comes, and cancelling it brings the dialog back without a report.
TEST_F(CnvCommand, BatchButtonFollowsSingleDocumentMode) {
  for (int sdi : {0, 1}) {
    const std::string script = "SDI\n" + std::to_string(sdi) + "\nTVX_TOACAD\n>> target ﾌｧｲﾙ変換\n>> press 1026\n";
    edittest::TvxcadRun run = edittest::RunTvxcad("sdi", script, {drawing_}, 60);
    ASSERT_NE(run.status, 124) << run.transcript;
    EXPECT_EQ(run.transcript.find("[UI] ﾌｧｲﾙを選択") != std::string::npos, sdi == 0) << run.transcript;
    EXPECT_EQ(run.transcript.find("[ﾌｧｲﾙ名] [結果]"), std::string::npos) << run.transcript;
  }
}

TEST_F(CnvCommand, EngineAloneRefuses) {
  edittest::TvxcadRun run = edittest::RunTvxcad("alone", "TVX_TOACAD2\n", {drawing_}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_NE(run.transcript.find("Tvxｴﾗｰ:このｺﾏﾝﾄﾞは単独では実行できません."), std::string::npos) << run.transcript;
}

}  // namespace

namespace {

// Rules built in the dialog from an empty rule file, as a drafter builds them: each setting added
// through the section's menu, its condition and result filled in the value dialogs.
class CnvBuild : public CnvCommand {
 protected:
  void SetUp() override {
    CnvCommand::SetUp();
    cnvtest::WriteCp932(cfg_ + "/TvxCvtInit.dat", L"");
  }
  // The 文字 section of a saved rule file, its lines joined by "|".
  std::string TextSection(const std::string& name) {
    std::wstring text;
    if (FILE* f = _wfopen(cnvtest::Wide(cfg_ + "/" + name).c_str(), L"rt")) {
      wchar_t line[512];
      while (fgetws(line, 512, f)) text += line;
      std::fclose(f);
    }
    const std::string all = tvx_wide_to_utf8(text);
    const std::string head = "[文字]\n";
    const size_t from = all.find(head), to = all.find("---End---", from);
    if (from == std::string::npos || to == std::string::npos) return "<none>";
    std::string body = all.substr(from + head.size(), to - from - head.size()), out;
    size_t start = 0;
    for (size_t nl; (nl = body.find('\n', start)) != std::string::npos; start = nl + 1) {
      std::string line = body.substr(start, nl - start);
      line.erase(0, line.find_first_not_of(' '));
      out += line + "|";
    }
    return out;
  }
  static std::string Save(const char* name) {
    return std::string(">> target ﾌｧｲﾙ変換\n>> press 1024\n>> set 1305 ") + name + "\n>> set 1306 built\n>> ok\n";
  }
  static constexpr const char* kAddSetting = ">> target ﾌｧｲﾙ変換\n>> rclick 1218 図面/文字\n>> menu 設定追加\n";
};

const char kEzdxfColours[] =
    "import sys, ezdxf\n"
    "doc = ezdxf.readfile(sys.argv[1])\n"
    "print('errors', len(doc.audit().errors))\n"
    "for e in sorted(doc.modelspace().query('TEXT'), key=lambda t: (t.dxf.text, t.dxf.layer)):\n"
    "    print('text', e.dxf.text, e.dxf.layer, e.dxf.get('color', 256), round(e.dxf.height, 4))\n";

// A layer condition typed, a colour result chosen from the list, a height result moved up before
// it; 条件反転 writes the condition negated and a second one restores it; 変換実行 then changes only
// the texts the rule matches.
TEST_F(CnvBuild, RulesBuiltInTheDialogConvertTheDrawing) {
  const std::string condition = "\"図面/文字/設定1/画層 が <A*> のとき\"";
  std::string script = std::string("TVX_TOACAD\n") + kAddSetting +
                       ">> rclick 1218 図面/文字/設定1\n>> menu 40021\n>> target 画層の指定(変換対象の設定)\n"
                       ">> set 1013 A*\n>> press 1\n"
                       ">> target ﾌｧｲﾙ変換\n>> rclick 1218 図面/文字/設定1\n>> menu 40033\n"
                       ">> target 色の指定(変換後の設定)\n>> select 1013 1:赤\n>> press 1\n"
                       ">> target ﾌｧｲﾙ変換\n>> rclick 1218 図面/文字/設定1\n>> menu 40035\n"
                       ">> target 文字高さの指定(変換後の設定)\n>> set 1013 2x\n>> press 1\n"
                       ">> target ﾌｧｲﾙ変換\n>> select 1218 \"図面/文字/設定1/文字高さ を <2x> に変更する\"\n>> press 1027\n" +
                       ">> target ﾌｧｲﾙ変換\n>> select 1218 " + condition + "\n>> press 1025\n" + Save("INV") +
                       ">> target ﾌｧｲﾙ変換\n>> select 1218 \"図面/文字/設定1/画層 が <A*> 以外のとき\"\n>> press 1025\n" +
                       Save("OUT") + ">> target ﾌｧｲﾙ変換\n>> press 1\n";
  edittest::TvxcadRun run = edittest::RunTvxcad("build", script, {drawing_}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(TextSection("INV.cvt"), "[画層] <> A*|{|[文字高さ] = 2x|[色] = 1|}|") << run.transcript;
  EXPECT_EQ(TextSection("OUT.cvt"), "[画層] = A*|{|[文字高さ] = 2x|[色] = 1|}|");
  EXPECT_NE(run.transcript.find("変換を完了しました"), std::string::npos) << run.transcript;
  std::string out;
  ASSERT_EQ(tvxtest::RunEzdxf("build", kEzdxfColours, run.dxf, out), 0) << out;
  EXPECT_EQ(out, "errors 0\ntext TEXT A12 1 3.0\ntext TEXT C1 256 4.0\n") << run.transcript;
}

// A text list loaded, edited and saved in its dialog, then named by a condition: only the texts
// of the list are converted.
TEST_F(CnvBuild, ListConditionConvertsOnlyMatchingTexts) {
  cnvtest::WriteCp932(cfg_ + "/IN.LIST", L"*** MOJILIST ***\nBOLT\nWASHER\n");
  std::string script = "TEXT 0,20 2.5 0 BOLT\nTEXT 0,30 2.5 0 NUT\nTEXT 0,40 2.5 0 WASHER\nTVX_TOACAD\n"
                       ">> target ﾌｧｲﾙ変換\n>> press 1224\n>> press 1021\n>> file " + cfg_ + "/IN.LIST\n"
                       ">> edit 1307 2 1 NUT\n>> press 1022\n>> file " + cfg_ + "/PARTS.LIST\n>> press 1\n" +
                       kAddSetting +
                       ">> rclick 1218 図面/文字/設定1\n>> menu 40029\n>> target 文字列の一致の指定(変換対象の設定)\n"
                       ">> select 1013 PARTS.LIST\n>> press 1\n"
                       ">> target ﾌｧｲﾙ変換\n>> rclick 1218 図面/文字/設定1\n>> menu 40033\n"
                       ">> target 色の指定(変換後の設定)\n>> select 1013 3:緑\n>> press 1\n" +
                       Save("OUT") + ">> target ﾌｧｲﾙ変換\n>> press 1\n";
  edittest::TvxcadRun run = edittest::RunTvxcad("list", script, {drawing_}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(tvxtest::ReadFile(cfg_ + "/PARTS.LIST"), "*** MOJILIST ***\r\nBOLT\r\nNUT\r\n");
  EXPECT_EQ(TextSection("OUT.cvt"), "[文字一致のリスト] = PARTS.LIST|{|[色] = 3|}|") << run.transcript;
  std::string out;
  ASSERT_EQ(tvxtest::RunEzdxf("list", kEzdxfColours, run.dxf, out), 0) << out;
  EXPECT_EQ(out,
            "errors 0\ntext BOLT 0 3 2.5\ntext NUT 0 3 2.5\ntext TEXT A12 256 1.5\ntext TEXT C1 256 4.0\n"
            "text WASHER 0 256 2.5\n")
      << run.transcript;
}

// 参照 in the value dialog hides it and asks for an object on the command line; the dialog comes
// back holding the picked text's layer.
TEST_F(CnvBuild, LayerConditionTakenFromAPickedText) {
  std::string script = std::string("-LAYER M P1\n\nTEXT 0,20 2.5 0 BOLT\n-LAYER S 0\n\nTVX_TOACAD\n") + kAddSetting +
                       ">> rclick 1218 図面/文字/設定1\n>> menu 40021\n>> target 画層の指定(変換対象の設定)\n"
                       ">> press 1229\n>> click left 2,21\n>> target 画層の指定(変換対象の設定)\n>> press 1\n" +
                       Save("OUT") + ">> target ﾌｧｲﾙ変換\n>> press 2\n";
  edittest::TvxcadRun run = edittest::RunTvxcad("pick", script, {drawing_}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_NE(run.transcript.find("\n画層を指示:"), std::string::npos) << run.transcript;
  EXPECT_EQ(TextSection("OUT.cvt"), "[画層] = P1|{|}|") << run.transcript;
}

}  // namespace
