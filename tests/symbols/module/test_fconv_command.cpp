// TVX_FCONV in the host: the format dialog, the folder browser and a CD-ROM output folder, a
// template source, the batch without the file module; every opened drawing closed again.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>
#include <string>

#include "host.h"
#include "module_session.h"
#include "symbols_db.h"
#include "test_support.h"
#include "tvx_settings.h"
#include "win/paths.h"

namespace {

using namespace symtest;

class FconvCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    for (const wchar_t* m : {L"TvxDll.arx", L"TvxGUI.arx", L"TvxFunc6.arx"})
      ASSERT_EQ(acedArxLoad(m), RTNORM) << tvx_app_last_error();
    dir_ = tvxtest::SandboxDir() + "/fconv";
    out_ = dir_ + "/out";
    mkdir(dir_.c_str(), 0755);
    mkdir(out_.c_str(), 0755);
    Tvx_SetCfgCmnStr(L"BalloonRepair", L"5");
    SetSdi(2);
  }
  void TearDown() override {
    tvx_remove_drive(L'E');
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }

  void LoadFileModule() {
    ASSERT_EQ(acedArxLoad(tvx_from_utf8(tvxtest::TestBinDir() + "/symbols/TvxFile.arx").c_str()), RTNORM)
        << tvx_app_last_error();
  }
  // A drawing of one line under the name, in the platform's own container for ".dwt".
  std::string Source(const std::string& name) {
    std::string path = dir_ + "/" + name;
    AcDbDatabase db(true, false);
    Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(5, 0, 0)), AcDbObjectId::kNull, &db);
    EXPECT_EQ(db.saveAs(tvx_from_utf8(path).c_str()), Acad::eOk);
    return path;
  }
  static std::string Win(const std::string& posix) { return tvx_to_utf8(tvx_to_windows(posix)); }
  static void Run(const std::string& script) {
    tvx_transcript_clear();
    tvx_events_push(tvx_from_utf8(script));
    tvx_command_loop(false);
  }
  static std::string Transcript() { return tvx_to_utf8(tvx_transcript()); }
  static std::string Repair() {
    TCHAR text[64] = L"";
    Tvx_GetCfgCmnStr(L"BalloonRepair", text, L"");
    return tvx_to_utf8(text);
  }
  static void SetSdi(int value) {
    resbuf rb{};
    rb.restype = RTSHORT;
    rb.resval.rint = static_cast<short>(value);
    ASSERT_EQ(acedSetVar(L"SDI", &rb), RTNORM);
  }
  static bool Exists(const std::string& path) {
    struct stat st;
    return stat(path.c_str(), &st) == 0;
  }

  std::string dir_, out_;
};

TEST_F(FconvCommand, WithoutTheFileModuleTheRunEndsAtOnce) {
  Run("TVX_FCONV\n");
  EXPECT_NE(Transcript().find("\nError:TvxOpen()"), std::string::npos) << Transcript();
  EXPECT_EQ(tvx_sysvar_int(L"SDI"), 1);
  EXPECT_EQ(Repair(), "5");
}

// The ways a run ends before any file is converted: SDI back to 1 every time, "BalloonRepair"
// untouched, nothing written.
TEST_F(FconvCommand, EndsBeforeConvertingWhenTheUserStopsOrTheFolderIsACdRom) {
  ASSERT_NO_FATAL_FAILURE(LoadFileModule());
  std::string source = Win(Source("part.dxf"));
  TvxDrive cd;
  cd.root = dir_ + "/cd";
  cd.type = DRIVE_CDROM;
  mkdir(cd.root.c_str(), 0755);
  tvx_set_drive(L'E', cd);
  const struct {
    const char* name;
    std::string answers;
    const char* seen;
  } cases[] = {
      {"format cancelled", ">> press 2\n", "[UI] ﾌｧｲﾙを選択: "},
      {"format unanswered", "", "[UI] dialog \"変換先ﾌｫｰﾏｯﾄ選択\" not answered: Cancel"},
      {"browser cancelled", ">> select 1034 \"2018 DXF\"\n>> press 1\n>> cancel\n",
       "[UI] 出力先ﾌｫﾙﾀﾞを選択してください.: Cancel"},
      {"CD-ROM folder", ">> select 1034 \"2018 DXF\"\n>> press 1\n>> folder E:\\\n",
       "[UI] message box \"VELMOR2019\": 指定された変換先には書き込めません -> OK"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SetSdi(2);
    Run("TVX_FCONV\n>> file " + source + "\n" + c.answers);
    EXPECT_NE(Transcript().find(c.seen), std::string::npos) << Transcript();
    EXPECT_EQ(Transcript().find("処理終了"), std::string::npos) << Transcript();
    EXPECT_EQ(tvx_sysvar_int(L"SDI"), 1);
    EXPECT_EQ(Repair(), "5");
    EXPECT_EQ(acDocManager->documentCount(), 1);
  }
  EXPECT_FALSE(Exists(cd.root + "/part.DXF"));
}

// Every control of the format dialog lies inside the window the dialog narrows itself to.
TEST_F(FconvCommand, TheFormatDialogShowsItsButtons) {
  ASSERT_NO_FATAL_FAILURE(LoadFileModule());
  Run("TVX_FCONV\n>> file " + Win(Source("part.dxf")) + "\n>> inspect 変換先ﾌｫｰﾏｯﾄ選択\n>> press 2\n");
  std::vector<std::pair<std::string, CRect>> windows;  // the dialog first, then its controls
  std::istringstream lines(Transcript());
  for (std::string line; std::getline(lines, line);) {
    const size_t at = line.find(" visible ");
    if (line.rfind("[UI] inspect:", 0) != 0 || at == std::string::npos) continue;
    int l = 0, t = 0, r = 0, b = 0;
    ASSERT_EQ(std::sscanf(line.c_str() + at + 9, "%d,%d,%d,%d", &l, &t, &r, &b), 4) << line;
    windows.emplace_back(line, CRect(l, t, r, b));
  }
  ASSERT_EQ(windows.size(), 5u) << Transcript();
  const CRect dialog = windows[0].second;
  for (size_t i = 1; i < windows.size(); ++i) {
    CRect inside;
    inside.IntersectRect(windows[i].second, dialog);
    EXPECT_EQ(inside, windows[i].second) << windows[i].first << " outside " << windows[0].first;
  }
}

// OK without a row asks for one and keeps the dialog; a double click on a row converts with it.
// A template's target carries the row's extension, and the opened drawing is closed again.
TEST_F(FconvCommand, TheFormatDialogWantsARowAndATemplateBecomesADrawing) {
  ASSERT_NO_FATAL_FAILURE(LoadFileModule());
  std::string source = Source("sheet.dwt");
  std::string before = tvxtest::ReadFile(source);
  AcApDocument* start = acDocManager->curDocument();
  Run("TVX_FCONV\n>> file " + Win(source) + "\n>> press 1\n>> dblclick 1034 \"R14 DWG\"\n>> folder " + Win(out_) + "\n");
  EXPECT_NE(Transcript().find("変換先ﾌｫｰﾏｯﾄを選択してください。"), std::string::npos) << Transcript();
  EXPECT_NE(Transcript().find("\n処理ﾌｧｲﾙ>" + Win(out_ + "/sheet.DWG")), std::string::npos) << Transcript();
  EXPECT_EQ(tvxtest::ReadFile(out_ + "/sheet.DWG").substr(0, 6), "AC1014");
  EXPECT_EQ(tvxtest::ReadFile(source), before);
  EXPECT_EQ(Repair(), "1");
  EXPECT_EQ(tvx_sysvar_int(L"SDI"), 1);
  EXPECT_EQ(acDocManager->documentCount(), 1);
  EXPECT_EQ(acDocManager->curDocument(), start);
}

}  // namespace
