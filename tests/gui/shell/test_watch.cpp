// The command table, the name normalisation, the per-document records and the command watch.
#include <functional>
#include <utility>

#include "cmddlg.h"
#include "cmdline.h"
#include "gui_commands.h"
#include "gui_watch.h"
#include "shell_fixture.h"

namespace {

// Follows a command from its typed name to its effect on the command bar. The first tests look
// names up in the command table and normalise them, with some state kept between lookups. The
// CommandWatch fixture then creates the command line and the reactors and registers commands
// sharing one body, which notes the record's mode and the bar's visibility while the command runs.
// Tests compare those notes with the record and bar after the command's end, or call the watch
// directly from inside a running command. The last ones cover documents opening and closing, the
// tool box and a nested zoom.
TEST(CommandTable, LookupsGiveCodeKindAndMode) {
  struct Case {
    const wchar_t* name;
    int code, kind, mode;
  };
  const Case cases[] = {
      {L"TVX_LINELA", 101, 4, 1}, {L"TVX_PLINE", 201, 0, 1},   {L"TVX_HATCH", 214, 3, 0},
      {L"TVX_DIMLIN", 504, 2, 1}, {L"DIMLINEAR", 817, 2, 0},   {L"LIST", 847, -1, 4},
      {L"NEW", 848, -1, 9},       {L"ZOOM", 850, -1, 5},       {L"tvx_dimlin", 504, 2, 1},
      {L".EXPLODE", 321, 0, 0},   {L"TVX_SETOBJSC", 804, -1, 1},  // the first of its two rows
      {L"TVX_OBJOFF", 862, -1, 3},
  };
  EXPECT_EQ(Tvx_CommandTableSize(), 182);
  for (const Case& c : cases) {
    SCOPED_TRACE(tvx_to_utf8(c.name));
    // The 9s are values the lookup has to overwrite. An unknown name, checked below, writes -1 and
    // 0 as well as returning -1.
    int kind = 9, mode = 9;
    // The result is a row of the table, not the command's code; Tvx_CommandRowCode turns one into
    // the other.
    int row = Tvx_LookupCommand(c.name, &kind, &mode);
    ASSERT_GE(row, 0);
    EXPECT_EQ(Tvx_CommandRowCode(row), c.code);
    EXPECT_EQ(kind, c.kind);
    EXPECT_EQ(mode, c.mode);
  }
  int kind = 9, mode = 9;
  EXPECT_EQ(Tvx_LookupCommand(L"NOSUCH", &kind, &mode), -1);
  EXPECT_EQ(kind, -1);
  EXPECT_EQ(mode, 0);
}

TEST(CommandTable, OnlyCodesUpTo730BecomeTheLastCommand) {
  // A lookup also records the last command code as a side effect, and that state outlives a test,
  // so it is reset first.
  Tvx_ResetCommandWatchState();
  Tvx_LookupCommand(L"TVX_FRAME", nullptr, nullptr);
  EXPECT_EQ(Tvx_LastCommandCode(), 701);
  // The code of LINE lies above 730, so the 701 from TVX_FRAME stays.
  Tvx_LookupCommand(L"LINE", nullptr, nullptr);
  EXPECT_EQ(Tvx_LastCommandCode(), 701);
}

TEST(CommandTable, DrawingManagementSaveIgnoresUnknownCommands) {
  Tvx_ResetCommandWatchState();
  int kind = 0, mode = 0;
  // Run before the save as a reference: an unknown name gives mode 0 here and mode 3 once the save
  // is pending.
  Tvx_LookupCommand(L"SOMETHING", &kind, &mode);
  EXPECT_EQ(mode, 0);
  Tvx_LookupCommand(L"drnsave", &kind, &mode);
  EXPECT_TRUE(Tvx_DrnSavePending());
  Tvx_LookupCommand(L"SOMETHING", &kind, &mode);
  EXPECT_EQ(mode, 3);
  // Without this the pending save would change the mode of unknown names in later tests.
  Tvx_ResetCommandWatchState();
}

TEST(CommandTable, Normalisation) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"'_.zoom", L"ZOOM"},         {L"(C:TVX_X)", L"TVX_X"},  {L"TOLVEX", L""},
      {L"\x03\x03_LINE", L"LINE"},   {L"(c:tvx_dimlin 1)", L"TVX_DIMLIN"},
      {L"  line\nmore", L"LINE"},    {L"(tolvex)", L""},        {L"", L""},
  };
  for (auto [text, expected] : cases) {
    CString s(text);
    // The string is changed in place. "(c:tvx_dimlin 1)" loses its bracket, the C: prefix and the
    // argument, and is upper-cased; the application's own name TOLVEX becomes empty.
    Tvx_NormalizeCommandName(s);
    EXPECT_EQ(std::wstring(s.GetString()), expected) << tvx_to_utf8(text);
  }
}

// The watch with the command line, on commands registered for the test.
class CommandWatch : public ShellFixture {
 protected:
  void SetUp() override {
    // The base class opens the drawing first, so a document is already there when the reactors are
    // created and has to get its record then.
    ShellFixture::SetUp();
    ASSERT_EQ(Tvx_CreateCmdLine(), 1);
    Tvx_CreateReactors();
    ASSERT_NE(Tvx_GetDocReactor(), nullptr);
    for (const wchar_t* name : {L"TVX_DIMLIN", L"TVX_DTEXT", L"DIST", L"TRACE", L"ZOOMTEST"}) {
      // The watch goes by the command's name, so these stand-alone bodies are treated like the
      // real commands of the same names.
      acedRegCmds->addCommand(L"WATCHTEST", name, name, ACRX_CMD_MODAL, &CommandWatch::Body);
    }
    tvx_transcript_clear();
  }
  // Undoes SetUp in reverse order, so the reactors are gone before the command line whose bar they
  // show and hide.
  void TearDown() override {
    acedRegCmds->removeGroup(L"WATCHTEST");
    Tvx_RemoveReactors();
    Tvx_DeleteCmdLine();
    ShellFixture::TearDown();
  }

  // What a command body sees: the record's mode and whether the document's bar shows.
  static void Body() {
    // Without a record the mode is noted as -1, which fails the comparison in the test instead of
    // crashing inside the command.
    CCheckData* rec = Record();
    seen = {rec ? rec->m_nMode : -1, BarShown()};
    // The nested command runs the same body: the inner step runs once.
    if (auto step = std::exchange(inner, nullptr)) step();
  }
  // Looked up anew at each call, since the current document and its index can change during a
  // test.
  static CCheckData* Record() {
    CDocReactor* docs = Tvx_GetDocReactor();
    return docs->Record(docs->FindDoc(acDocManager->curDocument()));
  }
  static bool BarShown() {
    CMyBar* bar = Tvx_GetCmdLine()->GetDocBar();
    return bar && bar->IsWindowVisible();
  }
  // Static because the host calls Body as a plain function without a fixture object. A nested
  // command overwrites it.
  static inline std::pair<int, bool> seen;
  static inline std::function<void()> inner;
};

TEST_F(CommandWatch, OwnCommandShowsTheBarAndItsEndResetsTheRecord) {
  struct Case {
    int stay;
    bool shownAfter;
  };
  for (Case c : {Case{1, true}, Case{0, false}}) {
    // m_nStay decides what the command's end does with the bar: 1 leaves it showing, 0 hides it.
    // During the command it shows in both cases.
    Tvx_GetCmdLine()->m_nStay = c.stay;
    ASSERT_EQ(tvx_run_command(L"TVX_DIMLIN"), RTNORM);
    EXPECT_EQ(seen.first, 1);
    EXPECT_TRUE(seen.second);
    EXPECT_EQ(Record()->m_nMode, 0);
    EXPECT_EQ(Record()->m_nRow, -1);
    EXPECT_EQ(BarShown(), c.shownAfter) << c.stay;
  }
}

TEST_F(CommandWatch, HostDrawingCommandHidesTheBar) {
  // The bar is shown beforehand so that its absence inside TRACE is the work of the watch.
  Tvx_GetCmdLine()->ShowDocBar(acDocManager->curDocument());
  ASSERT_EQ(tvx_run_command(L"TRACE"), RTNORM);
  EXPECT_EQ(seen.first, 3);
  EXPECT_FALSE(seen.second);
  // The end of the last command: idle again and the bar back (Stay 1).
  EXPECT_EQ(Record()->m_nMode, 0);
  EXPECT_TRUE(BarShown());
  // Inside an own command a nested drawing command keeps the outer command's bar and record.
  inner = [] {
    // Runs the same body again, so seen now holds what the nested TRACE found: mode 1 instead of
    // the 3 it gets on its own.
    acedCommandS(RTSTR, L"TRACE", RTNONE);
    EXPECT_TRUE(seen.second);
    EXPECT_EQ(seen.first, 1);
    EXPECT_TRUE(BarShown());
    EXPECT_EQ(Record()->m_strCommand, CString(L"TVX_DIMLIN"));
  };
  ASSERT_EQ(tvx_run_command(L"TVX_DIMLIN"), RTNORM);
  // Body has already emptied this if it ran; the line matters when the command failed before
  // reaching it, as a leftover step would run in a later test.
  inner = nullptr;
}

TEST_F(CommandWatch, DistIsListOutputWhileTheTextFlipIsZero) {
  struct Case {
    int flip;
    int mode;
    bool shown;
  };
  // The setting changes the mode from 4 to 3, but the bar is hidden either way.
  for (Case c : {Case{0, 4, false}, Case{1, 3, false}}) {
    ASSERT_EQ(Tvx_SetCfgCmnInt(L"TvxTextFlip1", c.flip), 1);
    ASSERT_EQ(tvx_run_command(L"DIST"), RTNORM);
    EXPECT_EQ(seen.first, c.mode) << c.flip;
    EXPECT_EQ(seen.second, c.shown) << c.flip;
  }
}

TEST_F(CommandWatch, DrawingCommandShowsItsHiddenKind) {
  AcDbText* text = new AcDbText(AcGePoint3d(0, 0, 0), L"abc", AcDbObjectId::kNull, 2.5, 0);
  text->setVisibility(AcDb::kInvisible);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
  AcDbObjectId id;
  ASSERT_EQ(ms->appendAcDbEntity(id, text), Acad::eOk);
  // Both objects are closed before the command runs, because an object still open for write could
  // not be opened by the watch. From here the text is reached through its id.
  text->close();
  ms->close();
  // Starts from 0 so that the 8 read after the command can only have been added by it.
  ASSERT_EQ(Tvx_SetCfgCurInt(L"TvxVisibleMode", 0), 1);
  ASSERT_EQ(tvx_run_command(L"TVX_DTEXT"), RTNORM);
  EXPECT_EQ(Tvx_GetCfgCurInt(L"TvxVisibleMode", 0), 8);
  AcDbEntity* entity = nullptr;
  ASSERT_EQ(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
  EXPECT_EQ(entity->visibility(), AcDb::kVisible);
  entity->close();
  // The drawing's own record of visible kinds is the user's: the watch leaves it.
  EXPECT_EQ(Tvx_GetObjVisFlags(), 255);
}

TEST_F(CommandWatch, SetModeTransitions) {
  struct Case {
    int before;
    int mode;
    int after;
    int barState;
    bool shown;
  };
  // Columns are the mode before, the mode asked for, the mode after, the bar state and whether the
  // bar shows. A request is not stored as it stands: 0 on an idle record becomes 3 and 5 becomes
  // 2. A record already in mode 1 ignores 0, one in mode 2 ignores 9, and 7 changes nothing.
  const Case cases[] = {
      {0, 0, 3, 0, false}, {1, 0, 1, -1, true}, {0, 1, 1, 1, true},  {3, 2, 2, 0, false},
      {0, 5, 2, 0, false}, {1, 4, 4, 0, false}, {0, 9, 9, 0, false}, {2, 9, 2, -1, true},
      {0, 7, 0, -1, true},
  };
  CCheckMode* watch = Tvx_GetDocReactor()->m_pEditor;
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.before << " " << c.mode);
    CCheckData* rec = Record();
    // Reset comes before the mode is set, so that it cannot wipe the row's starting value. It also
    // puts the bar state to -1, which therefore means that SetMode left the bar alone.
    rec->Reset();
    rec->m_nMode = c.before;
    // Shown before each row, because an earlier row may have hidden it and a row with state -1
    // expects to find it unchanged.
    Tvx_GetCmdLine()->ShowDocBar(acDocManager->curDocument());
    watch->SetMode(c.mode);
    EXPECT_EQ(rec->m_nMode, c.after);
    EXPECT_EQ(rec->m_nBarState, c.barState);
    EXPECT_EQ(BarShown(), c.shown);
  }
}

// The command panel is set up again at a command's end only when something touched the bar since
// it was last set up: every way the bar's controls change brings it back.
TEST_F(CommandWatch, EveryCommandEndPutsBackWhatTouchedTheCommandPanel) {
  struct Case {
    const char* what;
    std::function<void(CMyBar*)> touch;
  };
  const Case cases[] = {
      {"nothing", [](CMyBar*) {}},
      {"a panel's control shown", [](CMyBar* bar) { bar->ShowItem(4102, true); }},
      {"a control shown through its handle", [](CMyBar* bar) { bar->GetDlgItem(4104)->ShowWindow(SW_SHOW); }},
      {"the label set", [](CMyBar* bar) { bar->SetItemText(4101, L"x"); }},
      {"text typed", [](CMyBar* bar) { bar->m_edit[0].SetWindowText(L"abc"); }},
      {"the edit's limit changed",
       [](CMyBar* bar) { ::SendMessageW(bar->m_edit[0].m_hWnd, EM_LIMITTEXT, 10, 0); }},
      {"the coordinate panel", [](CMyBar* bar) { bar->SwitchPanel(kPanelCoord); }},
  };
  CMyBar* bar = Tvx_GetCmdLine()->GetDocBar();
  ASSERT_NE(bar, nullptr);
  // One complete command first, so that each case disturbs a panel that a command's end has
  // already set up.
  ASSERT_EQ(tvx_run_command(L"TRACE"), RTNORM);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.touch(bar);
    // The touch happens between commands; the end of this one has to notice it and set the panel
    // up again.
    ASSERT_EQ(tvx_run_command(L"TRACE"), RTNORM);
    EXPECT_EQ(bar->m_nPanel, kPanelDefault);
    EXPECT_TRUE(BarShown());
    // Of the controls checked here, just the label 4101 belongs to the resting command panel.
    for (int id : {4102, 4104, 4105, 4001, 4005})
      EXPECT_FALSE(::IsWindowVisible(bar->ItemHandle(id))) << id;
    EXPECT_TRUE(::IsWindowVisible(bar->ItemHandle(4101)));
    EXPECT_EQ(std::wstring(bar->ItemText(4101)), L"ｺﾏﾝﾄﾞ :");
    EXPECT_EQ(bar->m_edit[0].GetWindowTextLength(), 0);
    // The case that lowers the limit to 10 gets 255 back, which shows that the set-up restores
    // settings as well as texts and visibility.
    EXPECT_EQ(::SendMessageW(bar->m_edit[0].m_hWnd, EM_GETLIMITTEXT, 0, 0), 255);
  }
}

TEST_F(CommandWatch, RecordsFollowTheDocuments) {
  CDocReactor* docs = Tvx_GetDocReactor();
  EXPECT_EQ(docs->RecordCount(), 1);
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(docs->RecordCount(), 2);
  EXPECT_EQ(docs->Record(docs->FindDoc(second))->m_scaleList.GetSize(), 1);
  // Opening a drawing also moves the watch to its record, index 1, since the new drawing becomes
  // the current one.
  EXPECT_EQ(docs->m_pEditor->m_pRecord, docs->Record(1));
  tvx_transcript_clear();
  Tvx_TCmd();
  std::wstring out = tvx_transcript();
  // Position 0 means that the listing opens the transcript, which is why it was cleared just
  // before.
  EXPECT_EQ(out.find(L"\n================================\nTvxCmdLine(2個)\nDoc00:"), 0u) << out;
  EXPECT_NE(out.find(L"\nExistDwgDoc01:"), std::wstring::npos) << out;
  tvx_doc_close(second);
  EXPECT_EQ(docs->RecordCount(), 1);
  // -1 is the answer for a document that has no record.
  EXPECT_EQ(docs->FindDoc(second), -1);
  // start makes nothing twice.
  Tvx_StartCmd();
  EXPECT_EQ(Tvx_GetDocReactor(), docs);
}

TEST_F(CommandWatch, ReactCmdHidesTheBarUntilTheSelectionEnds) {
  inner = [] {
    CCheckData* rec = Record();
    ASSERT_EQ(rec->m_nBarState, 1);
    // Called directly from inside TVX_DIMLIN, with the leading quote of a transparent command, so
    // the outer command's record is still in use.
    Tvx_GetDocReactor()->m_pEditor->OnCommandStart(L"'TVX_REACTCMD", 0);
    ASSERT_NE(rec->m_pExtSel, nullptr);
    EXPECT_TRUE(rec->m_pExtSel->m_bArmed);
    EXPECT_FALSE(BarShown());
    // Ends the selection by hand with an empty result. That disarms the selection reactor and
    // brings the bar back while the outer command is still running.
    rec->m_pExtSel->endSSGet(Acad::eNormal, AcArray<AcDbObjectId>());
    EXPECT_FALSE(rec->m_pExtSel->m_bArmed);
    EXPECT_TRUE(BarShown());
  };
  ASSERT_EQ(tvx_run_command(L"TVX_DIMLIN"), RTNORM);
  // The reactor lasts no longer than the outer command, whose end removes it from the record.
  EXPECT_EQ(Record()->m_pExtSel, nullptr);
  EXPECT_EQ(tvx_transcript().find(L"SetReactor"), std::wstring::npos);
}

TEST_F(CommandWatch, ClosingTheLastDrawingHidesTheToolBox) {
  // The tool box has to exist before the drawing closes, as the test follows one window through
  // hiding and showing.
  CMyWindow* box = CMyWindow::Get();
  ASSERT_TRUE(box->IsWindowVisible());
  tvx_doc_close(acDocManager->curDocument());
  EXPECT_FALSE(box->IsWindowVisible());
  EXPECT_FALSE(box->IsWindowEnabled());
  // The mark is 1 while no drawing is open and goes back to 0 with the next one.
  EXPECT_EQ(Tvx_ToolBoxHiddenMark(), 1);
  EXPECT_EQ(Tvx_GetDocReactor()->RecordCount(), 0);
  ASSERT_NE(tvx_doc_new(), nullptr);
  EXPECT_TRUE(box->IsWindowVisible());
  EXPECT_EQ(Tvx_ToolBoxHiddenMark(), 0);
  EXPECT_EQ(Tvx_GetDocReactor()->RecordCount(), 1);
  CMyWindow::Destroy();
}

// A zoom started inside a zoom is cancelled with the cancel character, and the record is left.
TEST_F(CommandWatch, ZoomInsideAZoomIsCancelled) {
  std::wstring typed;
  tvx_events_type(L"");
  tvx_events_clear();
  tvx_set_copydata_hook([&typed](HWND, const COPYDATASTRUCT* data) -> LRESULT {
    // cbData counts bytes, so it is divided by the character size; used as it is, it would read
    // past the end of the text.
    typed.append(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
    return 1;
  });
  inner = [] {
    CCheckData* rec = Record();
    int mode = rec->m_nMode;
    // Starts a second zoom while the body of the first command is running; the outer command's
    // mode has to survive it.
    Tvx_GetDocReactor()->m_pEditor->OnCommandStart(L"'ZOOM", 0);
    EXPECT_EQ(rec->m_nMode, mode);
  };
  ASSERT_EQ(tvx_run_command(L"ZOOMTEST"), RTNORM);
  // Only the first character is compared, so text sent after the cancel does not matter.
  EXPECT_EQ(typed.substr(0, 1), L"\x03");
  // The hook holds a reference to the local string, so it must be removed before the test returns.
  tvx_set_copydata_hook(nullptr);
}

}  // namespace
