// TVX_PURGE in the host: the refusals in the block editor and in an in-place edit, what each button
// of the purge dialog stores and runs, and the batch's refusals before it writes its script.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "ed/longtrans_edit.h"
#include "host.h"
#include "mfc/host_automation.h"
#include "module_session.h"
#include "symbols_db.h"
#include "test_support.h"
#include "tvx_settings.h"

namespace {

using namespace symtest;

class PurgeCommand : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    for (const wchar_t* m : {L"TvxDll.arx", L"TvxGUI.arx", L"TvxFunc6.arx"})
      ASSERT_EQ(acedArxLoad(m), RTNORM) << tvx_app_last_error();
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }
  static void Run(const std::string& script) {
    tvx_transcript_clear();
    tvx_events_push(tvx_from_utf8(script));
    tvx_command_loop(false);
  }
  static std::string Transcript() { return tvx_to_utf8(tvx_transcript()); }
  static bool HasLayer(const wchar_t* name) {
    AcDbLayerTable* table = nullptr;
    Db()->getLayerTable(table, AcDb::kForRead);
    bool has = table->has(name);
    table->close();
    return has;
  }
};

TEST_F(PurgeCommand, RefusedInTheBlockEditorAndDuringAnInPlaceEdit) {
  Run("BEDIT\n\n");
  ASSERT_EQ(tvx_sysvar_int(L"BLOCKEDITOR"), 1) << Transcript();
  Run("TVX_PURGE\n");
  EXPECT_NE(Transcript().find("\n** ブロックエディタ内では「名前削除」ｺﾏﾝﾄﾞは使えません。 **"), std::string::npos)
      << Transcript();
  EXPECT_EQ(Transcript().find("一括名前削除"), std::string::npos) << Transcript();
  Run("BCLOSE\n");
  tvx_longtrans_begin(acDocManager->curDocument(), L"REF", AcDbObjectId(), {});
  Run("TVX_PURGE\n");
  EXPECT_NE(Transcript().find("\n** インプレース参照編集中は「名前削除」ｺﾏﾝﾄﾞは使えません。 **"), std::string::npos)
      << Transcript();
  EXPECT_EQ(Transcript().find("一括名前削除"), std::string::npos) << Transcript();
  tvx_longtrans_end(acDocManager->curDocument());
}

TEST_F(PurgeCommand, EachButtonStoresAndRunsItsOwnWay) {
  const struct {
    const char* name;
    const char* events;  // the dialog's answers and what the run asks after it
    int stored;          // "PurgeSelect" afterwards, from 2
    bool layerPurged;
    const char* seen;  // in the transcript
  } cases[] = {
      {"current drawing", ">> check 1211 1\n>> check 1213 1\n>> press 1\n", 7, true, "\n画層 \"SPARE\" 削除中"},
      // "ALL" ticks every box and leaves the dialog open for the button that closes it.
      {"all, then current", ">> press 1021\n>> press 1\n", 127, true, "\n名前削除する ﾏﾙﾁﾗｲﾝ ｽﾀｲﾙ はありません"},
      {"cancel", ">> check 1211 1\n>> press 2\n", 2, false, ""},
      {"unanswered", "", 2, false, "[UI] dialog \"VELMOR - 一括名前削除\" not answered: Cancel"},
      // The host's own PURGE: the boxes are not stored.
      {"host purge", ">> check 1211 1\n>> press 1023\nLA\n*\nN\n", 2, true, "画層 \"SPARE\" を名前削除しています。"},
      // Several drawings: stored, then the file module's function, which this session lacks.
      {"several drawings", ">> check 1217 1\n>> press 1022\n", 66, false, "\nError:TvxOpen()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Run("-LAYER N SPARE\n\n");
    ASSERT_TRUE(HasLayer(L"SPARE"));
    Tvx_SetCfgCmnInt(L"PurgeSelect", 2);
    tvx_automation_reset();
    Run(std::string("TVX_PURGE\n") + c.events);
    // The module's own purge audits the drawing with error fixing first.
    bool ownPurge = c.layerPurged && std::string(c.name) != "host purge";
    const std::vector<std::wstring> audits = tvx_automation_audits();
    EXPECT_EQ(audits.size(), ownPurge ? 1u : 0u);
    if (!audits.empty()) EXPECT_NE(audits[0].find(L":fix"), std::wstring::npos);
    EXPECT_EQ(Tvx_GetCfgCmnInt(L"PurgeSelect", -1), c.stored);
    EXPECT_EQ(HasLayer(L"SPARE"), !c.layerPurged) << Transcript();
    EXPECT_NE(Transcript().find(c.seen), std::string::npos) << Transcript();
  }
}

// A temporary folder that takes no file: the batch names the script it could not write, sets SDI
// back and starts nothing.
TEST_F(PurgeCommand, ABatchWhoseScriptCannotBeWrittenStops) {
  ASSERT_EQ(acedArxLoad(tvx_from_utf8(tvxtest::TestBinDir() + "/symbols/TvxFile.arx").c_str()), RTNORM)
      << tvx_app_last_error();
  std::string drawing = tvxtest::SandboxDir() + "/batch.dxf";
  {
    AcDbDatabase db(true, false);
    ASSERT_EQ(db.saveAs(tvx_from_utf8(drawing).c_str()), Acad::eOk);
  }
  TCHAR temp[MAX_PATH] = L"";
  acedGetEnv(L"TempDirectory", temp, MAX_PATH);
  ASSERT_EQ(acedSetEnv(L"TempDirectory", L"C:\\no such folder"), RTNORM);
  resbuf sdi{};
  sdi.restype = RTSHORT;
  sdi.resval.rint = 2;
  ASSERT_EQ(acedSetVar(L"SDI", &sdi), RTNORM);
  Run("TVX_PURGE\n>> press 1022\n>> file " + tvx_to_utf8(tvx_to_windows(drawing)) + "\n");
  EXPECT_NE(Transcript().find("\nｽｸﾘﾌﾟﾄﾌｧｲﾙの生成に失敗しました[C:\\no such folder\\DWGOPEN.SCR]"), std::string::npos)
      << Transcript();
  EXPECT_EQ(Transcript().find("SCRIPT"), std::string::npos) << Transcript();
  EXPECT_EQ(tvx_sysvar_int(L"SDI"), 1);
  acedSetEnv(L"TempDirectory", temp);
}

// Another user's link under the script's name in the shared temporary folder is not written
// through: the script lies in the run's own folder.
TEST_F(PurgeCommand, ABatchScriptNeverGoesThroughALinkInTheTemporaryFolder) {
  ASSERT_EQ(acedArxLoad(tvx_from_utf8(tvxtest::TestBinDir() + "/symbols/TvxFile.arx").c_str()), RTNORM)
      << tvx_app_last_error();
  std::string drawing = tvxtest::SandboxDir() + "/linked.dxf";
  {
    AcDbDatabase db(true, false);
    ASSERT_EQ(db.saveAs(tvx_from_utf8(drawing).c_str()), Acad::eOk);
  }
  TCHAR temp[MAX_PATH] = L"";
  acedGetEnv(L"TempDirectory", temp, MAX_PATH);
  std::string folder = tvx_to_posix(temp);
  while (!folder.empty() && folder.back() == '/') folder.pop_back();
  const std::string victim = tvxtest::WriteFile(tvxtest::SandboxDir() + "/victim.txt", "kept\n");
  std::filesystem::remove(folder + "/DWGOPEN.SCR");
  std::filesystem::create_symlink(victim, folder + "/DWGOPEN.SCR");
  Run("TVX_PURGE\n>> press 1022\n>> file " + tvx_to_utf8(tvx_to_windows(drawing)) + "\n");
  EXPECT_EQ(tvxtest::ReadFile(victim), "kept\n");
  EXPECT_NE(Transcript().find("DWGOPEN.SCR"), std::string::npos) << Transcript();
  std::filesystem::remove(folder + "/DWGOPEN.SCR");
}

// The batch reports such a drawing as NG with the reason and leaves it out of its script.
TEST_F(PurgeCommand, ABatchRefusesANameThatIsNoSingleScriptLine) {
  ASSERT_EQ(acedArxLoad(tvx_from_utf8(tvxtest::TestBinDir() + "/symbols/TvxFile.arx").c_str()), RTNORM)
      << tvx_app_last_error();
  std::string drawing = tvxtest::SandboxDir() + "/q\"uote.dxf";
  {
    AcDbDatabase db(true, false);
    ASSERT_EQ(db.saveAs(tvx_from_utf8(drawing).c_str()), Acad::eOk);
  }
  Run("TVX_PURGE\n>> press 1022\n>> file " + tvx_to_utf8(tvx_to_windows(drawing)) + "\n>> msgbox ok\n");
  EXPECT_NE(Transcript().find("\n[q\"uote.dxf] [NG] ﾌｧｲﾙ名に\"が含まれています"), std::string::npos) << Transcript();
  EXPECT_NE(Transcript().find("変換するﾌｧｲﾙを選択してください。"), std::string::npos) << Transcript();
  EXPECT_EQ(Transcript().find("SCRIPT"), std::string::npos) << Transcript();
}

}  // namespace
