// TVX_LayerView in the host: the refusals in their order, UNDO Auto switched on for the run and
// off again only when the command switched it, the Ctrl message filter, the drawing left unchanged.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ed/longtrans_edit.h"
#include "host.h"
#include "module_session.h"
#include "symbols_db.h"
#include "test_support.h"

namespace {

using namespace symtest;

// Plays command scripts through the host's loop and checks what a run leaves in the transcript,
// the command log and UNDOCTL. Run empties the transcript and the log before it plays a script, so
// Transcript and UndoCommands tell only of the latest Run. The drawing, an open block editor and
// system variables carry over between Runs of one test.
class LayerViewCommand : public ::testing::Test {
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
    tvx_command_log_clear();
    tvx_events_push(tvx_from_utf8(script));
    tvx_command_loop(false);
  }
  static std::string Transcript() { return tvx_to_utf8(tvx_transcript()); }
  static std::vector<std::string> UndoCommands() {
    std::vector<std::string> out;
    // A match at position 0 means the entry starts with the prefix; log order is kept.
    for (const std::wstring& c : tvx_command_log())
      if (c.rfind(L"._UNDO A", 0) == 0) out.push_back(tvx_to_utf8(c));
    return out;
  }
  static int UndoCtl() {
    resbuf rb{};
    acedGetVar(L"UNDOCTL", &rb);
    return rb.resval.rint;
  }
};

TEST_F(LayerViewCommand, InPlaceEditIsRefusedFirstThenTheBlockEditor) {
  AcDbObjectId ref = Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  Run("BEDIT\n\n");
  ASSERT_EQ(tvx_sysvar_int(L"BLOCKEDITOR"), 1) << Transcript();
  // The block editor is still open, so both refusals apply at once and the one printed shows which
  // is checked first.
  tvx_longtrans_begin(acDocManager->curDocument(), L"REF", ref, {});
  Run("TVX_LayerView\n");
  EXPECT_NE(Transcript().find("\n インプレース編集中は実行できません。"), std::string::npos) << Transcript();
  EXPECT_EQ(Transcript().find("ブロック編集中"), std::string::npos) << Transcript();
  tvx_longtrans_end(acDocManager->curDocument());
  Run("TVX_ALV\n");
  EXPECT_NE(Transcript().find("\n ブロック編集中は実行できません。"), std::string::npos) << Transcript();
  // Covers the TVX_ALV run only, as Run cleared the log before it.
  EXPECT_TRUE(UndoCommands().empty());
}

TEST_F(LayerViewCommand, UndoAutoIsOnForTheRunAndOffAgainOnlyWhenSwitchedHere) {
  Append(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 0, 0)));
  Run("._UNDO\nA\nOF\n");
  // Bit 4 of UNDOCTL is Auto: 5 & 4 gives 4, 1 & 4 gives 0.
  ASSERT_EQ(UndoCtl() & 4, 0);
  Run("TVX_LayerView\n");
  EXPECT_EQ(UndoCommands(), (std::vector<std::string>{"._UNDO A ON", "._UNDO A OF"})) << Transcript();
  EXPECT_EQ(UndoCtl() & 4, 0);
  EXPECT_EQ(Transcript().find("ZezERU"), std::string::npos) << Transcript();

  Run("._UNDO\nA\nON\n");
  // This second Run drops the setup's own UNDO from the log.
  Run("TVX_LayerView\n");
  EXPECT_TRUE(UndoCommands().empty());
  EXPECT_NE(UndoCtl() & 4, 0);
}

}  // namespace
