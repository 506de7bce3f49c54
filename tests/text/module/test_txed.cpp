// TXED in the console host: the exchange file written in CP932 one line per entity, the stub
// editor (mapped with --program) editing it, the lines read back whole, a dimension's value
// between its brackets dropped again, and a missing editor leaving everything as it was.
#include <gtest/gtest.h>

#include <cstdlib>

#include "text_run.h"

namespace texttest {
namespace {

std::string Dim(const std::string& path) {
  std::string out = "<none>";
  AcDbDatabase db(false, true);
  if (db.readDwgFile(tvx_from_utf8(path).c_str()) != Acad::eOk) return out;
  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db.modelSpaceId(), AcDb::kForRead);
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) {
    AcDbEntity* e = nullptr;
    if (it->getEntity(e, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* d = AcDbDimension::cast(e)) out = tvx_to_utf8(d->tvxDimensionTextConst());
    e->close();
  }
  delete it;
  ms->close();
  return out;
}

class TxEd : public TextCommandTest {
 protected:
  // The drawing's folder holds a GUI module of its own, so that the command finds its editor (or
  // none) and writes the registered strings there.
  void SetUpGui(bool editor) {
    const std::string dir = tvxtest::SandboxDir();
    tvxtest::WriteFile(dir + "/TvxGUI.ARX", "");
    std::filesystem::create_directories(dir + "/CFG");
    if (editor) tvxtest::WriteFile(dir + "/autoedt.exe", "");
    std::filesystem::remove(dir + "/autoedt.exe.missing");
  }
  Saved RunTxed(const std::string& name, const std::function<void(AcDbDatabase*)>& build, const std::string& steps,
                const std::string& script = "TED\n-5,-5\n200,100\n\n", std::vector<std::string> extra = {},
                bool mapped = true) {
    setenv("TVX_TXED_STUB", steps.c_str(), 1);
    if (!build) return Saved();
    AcDbDatabase db(true, false);
    build(&db);
    const std::string in = tvxtest::SandboxDir() + "/" + name + "-in.dxf";
    EXPECT_EQ(db.saveAs(tvx_from_utf8(in).c_str()), Acad::eOk);
    extra.push_back(in);
    if (mapped) extra.insert(extra.end(), {"--program", std::string("autoedt=") + TVX_AUTOEDT_STUB});
    run_ = edittest::RunTvxcad(name, script, extra, 60);
    EXPECT_EQ(run_.status, 0) << run_.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run_.dxf), "") << name;
    return Read(run_.dxf);
  }
  static std::string Temp(const std::string& file) { return std::string(std::getenv("TVX_TEMP")) + "/" + file; }
  static std::vector<std::wstring> Strings(const Saved& s) {
    std::vector<std::wstring> out;
    for (const SavedText& t : s.texts) out.push_back(t.text);
    return out;
  }
};

void Abc(AcDbDatabase* db) {
  AddText(db, 0, 0, L"A", 5);
  AddText(db, 20, 0, L"B", 5);
  AddText(db, 40, 0, L"C", 5);
}

TEST_F(TxEd, TheEditorsLinesGoBackToTheirEntities) {
  SetUpGui(true);
  Saved s = RunTxed("txed_edit", Abc, "2=BB  ");
  EXPECT_EQ(Strings(s), (std::vector<std::wstring>{L"A", L"BB", L"C"})) << run_.transcript;
  EXPECT_EQ(tvxtest::ReadFile(Temp("txtedit.txt.seen")), "A\r\nB\r\nC\r\n");
  // The exchange file is deleted; the registered strings were written beside the GUI module.
  EXPECT_FALSE(std::filesystem::exists(Temp("txtedit.txt")));
  EXPECT_TRUE(std::filesystem::exists(tvxtest::SandboxDir() + "/CFG/TX_TEXT.DAT"));
  // Deleting the last line erases the last TEXT.
  s = RunTxed("txed_delete", Abc, "3-");
  EXPECT_EQ(Strings(s), (std::vector<std::wstring>{L"A", L"B"})) << run_.transcript;
}

TEST_F(TxEd, LongLinesAreReadWhole) {
  SetUpGui(true);
  const std::string longLine(300, 'x');
  Saved s = RunTxed("txed_long", Abc, "1=" + longLine);
  ASSERT_EQ(s.texts.size(), 3u) << run_.transcript;
  EXPECT_EQ(s.texts[0].text, std::wstring(300, L'x'));
  EXPECT_EQ(s.texts[1].text, L"B");
  EXPECT_EQ(s.texts[2].text, L"C");
}

TEST_F(TxEd, ADimensionShowsItsValueAndKeepsMeasuring) {
  SetUpGui(true);
  auto build = [](AcDbDatabase* db) {
    Append(db, new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(50, 0, 0), AcGePoint3d(25, 10, 0), L"",
                                        AcDbObjectId::kNull));
  };
  RunTxed("txed_dimension", build, "1=R<99>mm");
  EXPECT_EQ(tvxtest::ReadFile(Temp("txtedit.txt.seen")), "<50.00>\r\n") << run_.transcript;
  EXPECT_EQ(Dim(run_.dxf), "R<>mm");
  // With no line left for it the dimension keeps its text.
  RunTxed("txed_dimension_gone", build, "1-");
  EXPECT_EQ(Dim(run_.dxf), "");
}

TEST_F(TxEd, WithoutAnEditorNothingChangesAndTheFileStays) {
  SetUpGui(false);
  Saved s = RunTxed("txed_missing",
                    [](AcDbDatabase* db) {
                      AddText(db, 0, 0, L"文字", 5);
                      AddText(db, 20, 0, L"B", 5);
                    },
                    "1=changed");
  EXPECT_TRUE(Said("ｴﾃﾞｨﾀｰが登録されていません.")) << run_.transcript;
  EXPECT_EQ(Strings(s), (std::vector<std::wstring>{L"文字", L"B"}));
  EXPECT_EQ(tvxtest::ReadFile(Temp("txtedit.txt")), "\x95\xb6\x8e\x9a\r\nB\r\n");
}

TEST_F(TxEd, AnEditorThatDoesNotStartLeavesTheStringsWithoutAMessage) {
  SetUpGui(true);
  Saved s = RunTxed("txed_unmapped", Abc, "2=X", "TED\n-5,-5\n200,100\n\n", {}, false);
  EXPECT_EQ(Strings(s), (std::vector<std::wstring>{L"A", L"B", L"C"})) << run_.transcript;
  EXPECT_FALSE(Said("ｴﾃﾞｨﾀｰが登録されていません.")) << run_.transcript;
  EXPECT_FALSE(std::filesystem::exists(Temp("txtedit.txt")));
}

TEST_F(TxEd, AnEmptyTempDirectoryEndsTheCommandAtOnce) {
  SetUpGui(true);
  const std::string reg = tvxtest::WriteFile(
      tvxtest::SandboxDir() + "/notemp.reg",
      "REGEDIT4\r\n\r\n[HKEY_CURRENT_USER\\Software\\TvxCad\\R23.0\\Profiles\\<<Unnamed Profile>>\\General]\r\n"
      "\"TempDirectory\"=\"\"\r\n");
  Saved s = RunTxed("txed_notemp", Abc, "2=X", "TED\n", {"--reg-import", reg});
  EXPECT_FALSE(Said("編集する文字列を選択")) << run_.transcript;
  EXPECT_EQ(Strings(s), (std::vector<std::wstring>{L"A", L"B", L"C"}));
}

}  // namespace
}  // namespace texttest
