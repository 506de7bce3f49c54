// The module's frame run in the test process: records of the open documents, reactors made once,
// the unload, and the purge batch's countdown at each drawing unload.
#include <gtest/gtest.h>

#include "host.h"
#include "symbols_module.h"
#include "test_support.h"

namespace {

class SymbolsFrame : public ::testing::Test {
 protected:
  void SetUp() override {
    // Other cases of this program ran the module's commands, which make records lazily.
    Tvx_SymbolsUnload();
    tvx_app_start();
    first_ = tvx_doc_new();
    ASSERT_NE(first_, nullptr);
  }
  void TearDown() override {
    Tvx_SymbolsUnload();
    Tvx_SymbolsState().purgeCountdown = 0;
    Tvx_SymbolsState().purgeDoc = nullptr;
    tvx_app_quit();
  }
  AcApDocument* first_ = nullptr;
};

TEST_F(SymbolsFrame, DocumentsOpenBeforeInitGetTheirRecordAndReactorsAreMadeOnce) {
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  Tvx_SymbolsInit();
  EXPECT_EQ(Tvx_DocInsertStateCount(), 2u);
  ASSERT_NE(Tvx_GetDocInsertState(first_), nullptr);
  EXPECT_EQ(Tvx_GetDocInsertState(first_)->m_doc, first_);
  EXPECT_EQ(Tvx_GetDocInsertState(second)->m_doc, second);
  AcEditorReactor* ed = Tvx_SymbolsState().edReactor;
  CDocReactor* docs = Tvx_SymbolsState().docReactor;
  ASSERT_NE(ed, nullptr);
  ASSERT_NE(docs, nullptr);
  EXPECT_TRUE(docs->IsAttached());

  Tvx_SymbolsInit();
  EXPECT_EQ(Tvx_SymbolsState().edReactor, ed);
  EXPECT_EQ(Tvx_SymbolsState().docReactor, docs);

  AcApDocument* third = tvx_doc_new();
  ASSERT_NE(third, nullptr);
  EXPECT_EQ(Tvx_DocInsertStateCount(), 3u);
  EXPECT_EQ(Tvx_GetDocInsertState(third)->m_doc, third);
  // A closed drawing keeps its record while the module is loaded.
  tvx_doc_close(second);
  EXPECT_EQ(Tvx_DocInsertStateCount(), 3u);
  // A document the manager does not know has none.
  EXPECT_EQ(Tvx_GetDocInsertState(second), nullptr);

  Tvx_SymbolsUnload();
  EXPECT_EQ(Tvx_SymbolsState().edReactor, nullptr);
  EXPECT_EQ(Tvx_SymbolsState().docReactor, nullptr);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"TVX_INSERT"), nullptr);
  // A second unload finds nothing left to remove.
  Tvx_SymbolsUnload();
  EXPECT_EQ(Tvx_SymbolsState().edReactor, nullptr);
}

TEST_F(SymbolsFrame, RecordsWatchOnlyWhileTheirPlacementWatches) {
  CDocInsertState state;
  state.OnCommandCancelled();
  state.OnCommandFailed();
  EXPECT_FALSE(state.m_cancelled);
  EXPECT_FALSE(state.m_failed);
  state.m_watching = true;
  state.OnCommandCancelled();
  EXPECT_TRUE(state.m_cancelled);
  EXPECT_FALSE(state.m_failed);
  state.OnCommandFailed();
  EXPECT_TRUE(state.m_failed);
}

// A batch of five drawings: the fifth unload types "SDI\n1\n" for the starting drawing, the others
// type nothing.
TEST_F(SymbolsFrame, PurgeCountdownSwitchesSdiBackOnTheLastUnloadOnly) {
  Tvx_SymbolsState().purgeCountdown = 5;
  Tvx_SymbolsState().purgeDoc = first_;
  for (int unload = 1; unload <= 6; ++unload) {
    SCOPED_TRACE(unload);
    Tvx_PurgeCountdownOnUnloadDwg();
    EXPECT_EQ(tvx_events_pending() > 0, unload == 5);
    if (unload == 5) {
      ASSERT_EQ(tvx_sysvar_int(L"SDI"), 0);
      tvx_command_loop(false);
      EXPECT_EQ(tvx_sysvar_int(L"SDI"), 1);
      EXPECT_EQ(Tvx_SymbolsState().purgeDoc, nullptr);
    }
  }
  EXPECT_EQ(Tvx_SymbolsState().purgeCountdown, 0);
}

}  // namespace
