// A command built on CDrag runs scripted drags through the real hub and GUI.
#include "cdrag_fixture.h"

namespace {

const wchar_t* kMoves =
    L">> move 1,1\n>> move 2,2\n>> move 3,3\n>> move 4,4\n>> move 5,5\n>> move 6,6\n>> click left 7,7\n";

TEST_F(CdragFixture, SamplesArriveAtTheCadenceAndThePreviewIsDrawnAndErased) {
  ASSERT_NO_FATAL_FAILURE(StartWith(0, 2));
  ASSERT_EQ(RunDrag(0x1, kMoves), RTNORM);
  const CdragTestLog& log = Log();
  EXPECT_EQ(log.attached, 1);
  EXPECT_EQ(log.result, RTNORM);
  EXPECT_DOUBLE_EQ(log.end[0], 7);
  ASSERT_EQ(log.samples.size(), 6u);
  // The counter starts at 0 before acedDragGen: samples 1 to 4 are processed, then none.
  const int processed[] = {1, 1, 1, 1, 0, 0};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(log.samples[i].processed, processed[i]) << i;
  // The first sample draws one vector; each later processed sample erases the old one first.
  EXPECT_EQ(log.samples[0].traceAfterDraw, 1);
  for (int i = 1; i < 4; ++i) {
    EXPECT_EQ(log.samples[i].traceAfterBegin, 0) << i;
    EXPECT_EQ(log.samples[i].traceAfterDraw, 1) << i;
  }
  // Unprocessed samples still erase the old preview and draw nothing.
  EXPECT_EQ(log.samples[4].traceAfterBegin, 0);
  EXPECT_TRUE(tvx_graphics_trace().empty());
  // The filter ran for every move and saw the raw cursor.
  ASSERT_EQ(log.inputs.size(), 7u);
  EXPECT_DOUBLE_EQ(log.inputs[2].cursor[0], 3);
  EXPECT_DOUBLE_EQ(log.baseZ, 0);
  // Every GUI and hub call found its function (the configuration module, asked for by the GUI's
  // first information box, and the customisation module, asked for by the tab bar's first set-up
  // of the user's buttons, are not built).
  std::wstring out = tvx_transcript();
  for (const std::wstring missing : {L"\n cannot found TvxCfg.arx.", L"\n cannot found dll_tvx_config() in TvxCfg.arx.",
                                     L"\n cannot found TvxCst.arx."})
    for (size_t at = out.find(missing); at != std::wstring::npos; at = out.find(missing)) out.erase(at, missing.size());
  EXPECT_EQ(out.find(L"Error"), std::wstring::npos) << out;
  EXPECT_EQ(out.find(L"cannot found"), std::wstring::npos) << out;
}

TEST_F(CdragFixture, WithoutTheGuiTheCallsOnlyPrint) {
  doc_ = tvx_doc_new();
  ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM);
  ASSERT_EQ(acedArxLoad(Wide(tvxtest::BinDir() + "/../testbin/TvxCdragTest.arx").c_str()), RTNORM);
  HMODULE handle = GetModuleHandleW(L"TvxCdragTest.arx");
  setOptions_ = ExportOf<void (*)(std::uint32_t)>(handle, "cdragtest_set_options");
  ASSERT_EQ(RunDrag(0x1 | 0x10 | 0x20, L">> click left 2,2\n"), RTNORM);
  std::wstring t = tvx_transcript();
  for (const wchar_t* text : {L"\nError:Tvxads_ResetOsmode()", L"\nError:TvxDlgLoad()",
                              L"\nError:ArxCmdLoad()", L"\nError:ArxCmdEndJob()", L"\nError:TvxDlgUnload()"})
    EXPECT_NE(t.find(text), std::wstring::npos) << tvx_to_utf8(text);
}

TEST_F(CdragFixture, AZoomBetweenSamplesDropsThePreviewWithoutDrawingIt) {
  ASSERT_NO_FATAL_FAILURE(StartWith(0, 2));
  ASSERT_EQ(RunDrag(0x1, L">> move 1,1\n'ZOOM\nC\n0,0\n50\n>> move 2,2\n>> click left 3,3\n"), RTNORM);
  const CdragTestLog& log = Log();
  ASSERT_EQ(log.samples.size(), 2u);
  EXPECT_DOUBLE_EQ(tvx_sysvar_real(L"VIEWSIZE"), 50);
  // The vector of the first sample was not drawn again: whatever the zoom left stays.
  EXPECT_EQ(log.samples[1].traceAfterBegin, log.samples[1].traceBefore);
  EXPECT_EQ(log.samples[1].processed, 1);
}

TEST_F(CdragFixture, TheDragModeWatcherDropsThePreviewAtAViewCommand) {
  ASSERT_NO_FATAL_FAILURE(StartWith(0, 2));
  ASSERT_EQ(RunDrag(0x1 | 0x1000, L">> move 1,1\n'ZOOM\nC\n0,0\n50\n>> move 2,2\n>> click left 3,3\n"),
            RTNORM);
  const CdragTestLog& log = Log();
  ASSERT_EQ(log.samples.size(), 2u);
  // ZOOM's start erased the first vector; the second sample draws its own only.
  EXPECT_EQ(log.samples[1].traceBefore, 0);
  EXPECT_EQ(log.samples[1].traceAfterDraw, 1);
}

struct ModeCase {
  std::uint32_t options;
  int osmode, dragMode;
  int osmodeInDrag, dragModeInDrag, dragMode2, dragModeAfter;
};

class CdragModes : public CdragFixture, public ::testing::WithParamInterface<ModeCase> {};

TEST_P(CdragModes, OptionBitsFreezeAndTheDestructorRestores) {
  const ModeCase& c = GetParam();
  ASSERT_NO_FATAL_FAILURE(StartWith(c.osmode, c.dragMode));
  ASSERT_EQ(RunDrag(c.options, L">> move 1,1\n>> click left 2,2\n"), RTNORM);
  const CdragTestLog& log = Log();
  EXPECT_EQ(log.osmodeInDrag, c.osmodeInDrag);
  EXPECT_EQ(log.dragModeInDrag, c.dragModeInDrag);
  EXPECT_EQ(log.dragMode2, c.dragMode2);
  EXPECT_EQ(tvx_sysvar_int(L"OSMODE", -1), c.osmode);
  EXPECT_EQ(tvx_sysvar_int(L"DRAGMODE", -1), c.dragModeAfter);
  for (const wchar_t* key : {L"ResultTmp", L"ResultButton", L"CheckRButton", L"CmdLine/UsePrompt"})
    EXPECT_EQ(Key(key), L"0") << key;
  if (c.options & 0x4) {
    EXPECT_EQ(Key(L"FreezeOsMode"), L"0");
  }
  if (c.options & 0x8) {
    EXPECT_EQ(Key(L"FreezeDragMode"), L"0");
  }
}

// The drawing-aids bar counts DRAGMODE 1 as on: the job's start and end make it automatic (2), and
// the drag sees it as 2; 0x4 holds OSMODE at 0 during the drag.
INSTANTIATE_TEST_SUITE_P(Cases, CdragModes,
                         ::testing::Values(ModeCase{0x1, 37, 2, 37, 2, 1, 2},
                                           ModeCase{0x1 | 0x4, 37, 2, 0, 2, 1, 2},
                                           ModeCase{0x1 | 0x8, 37, 0, 37, 2, 0, 0},
                                           ModeCase{0x1 | 0x4 | 0x8, 5, 2, 0, 2, 1, 2},
                                           ModeCase{0x1, 0, 1, 0, 2, 1, 2}));

TEST_F(CdragFixture, TheTemporaryPointLeavesNoTrace) {
  ASSERT_NO_FATAL_FAILURE(StartWith(0, 2));
  ASSERT_EQ(RunDrag(0x1, L">> click left 2,2\n"), RTNORM);
  const CdragTestLog& log = Log();
  ASSERT_TRUE(log.tmpEnt[0] != 0 || log.tmpEnt[1] != 0);
  ads_name ent = {static_cast<LONG_PTR>(log.tmpEnt[0]), static_cast<LONG_PTR>(log.tmpEnt[1])};
  AcDbObjectId id;
  acdbGetObjectId(id, ent);
  AcDbEntity* entity = nullptr;
  EXPECT_NE(acdbOpenAcDbEntity(entity, id, AcDb::kForRead), Acad::eOk);
  if (entity) entity->close();
  EXPECT_EQ(tvx_ss_count(), 0);
}

TEST_F(CdragFixture, EscapeEndsTheDragAndStillRestoresEverything) {
  ASSERT_NO_FATAL_FAILURE(StartWith(37, 2));
  ASSERT_NE(RunDrag(0x1 | 0x4 | 0x8, L">> move 1,1\n>> esc\n"), RTERROR);
  EXPECT_EQ(Log().result, RTCAN);
  EXPECT_EQ(tvx_sysvar_int(L"OSMODE", -1), 37);
  EXPECT_EQ(Key(L"FreezeOsMode"), L"0");
}

}  // namespace

namespace {

TEST_F(CdragFixture, PickBoxOptionCollectsCrossingObjectsAndDrawsTheBox) {
  ASSERT_NO_FATAL_FAILURE(StartWith(0, 2));
  AcDbBlockTable* table = nullptr;
  AcDbBlockTableRecord* space = nullptr;
  acdbCurDwg()->getBlockTable(table, AcDb::kForRead);
  table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
  table->close();
  auto line = new AcDbLine(AcGePoint3d(-100, 5, 0), AcGePoint3d(100, 5, 0));
  space->appendAcDbEntity(line);
  line->close();
  space->close();

  ASSERT_EQ(RunDrag(0x1 | 0x100 | 0x200, L">> move 20,5\n>> move 20,300\n>> click left 20,300\n"), RTNORM);
  const CdragTestLog& log = Log();
  ASSERT_GE(log.inputs.size(), 2u);
  EXPECT_EQ(log.inputs[0].pickBoxCount, 1);
  EXPECT_EQ(log.inputs[0].crossBoxCount, 1);
  EXPECT_EQ(log.inputs[1].pickBoxCount, 0);
  // The box is square around the cursor, in the UCS.
  EXPECT_NEAR(log.inputs[0].boxMax[0] - 20, 20 - log.inputs[0].boxMin[0], 1e-9);
  EXPECT_GT(log.inputs[0].boxMax[1], 5);
  // Each event draws the square and four brackets, colour 7.
  int marks = 0;
  for (const TvxDrawRecord& r : tvx_draw_trace())
    if (r.kind == L"polyline" && r.color == 7) ++marks;
  EXPECT_EQ(marks, 5 * static_cast<int>(log.inputs.size()));
}

}  // namespace
