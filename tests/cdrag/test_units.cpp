// CDrag's edge cases, the hub's drag filter exports and the pick-and-highlight routine, against
// the real hub and GUI loaded in the test process.
#include "cdrag_fixture.h"
#include "mfc/ui_events.h"
#include "tvx_pick.h"

namespace {

using CurWork = bool (*)(AcApDocument*, CDrag**);
using StartFilter = int (*)(AcApDocument*, CDrag*);

// A CDrag that starts its job on construction and only counts its input events. With changePoint
// set it reports the point as changed, so a test can follow both outcomes of the filter.
class Probe : public CDrag {
 public:
  explicit Probe(std::uint32_t options, CDrag** current) { BeginJob(current, options); }
  void OnInputPoint(AcGiViewportDraw*, AcGePoint3d, int, int, bool& changed) override {
    ++calls;
    apertureSeen = m_apertureIds.length();
    changed = changePoint;
  }
  int calls = 0, apertureSeen = -1;
  bool changePoint = false;
};

// An entity that cannot be opened also counts as not highlighted, so a false result alone does not
// prove that it exists.
bool Highlighted(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  bool on = entity->tvxIsHighlighted();
  entity->close();
  return on;
}

std::wstring g_copied;
ULONG_PTR g_copyId = 0;
DWORD g_copyBytes = 0;

class CdragUnits : public CdragFixture {
 protected:
  void SetUp() override { ASSERT_NO_FATAL_FAILURE(StartWith(37, 2)); }
  AcGeMatrix3d I;
};

// With the count at its limit, samples are refused. ResultTmp lets exactly one through and is set
// back to 0 by it, so the point (3,0,0) is refused again and m_ptPrev keeps (2,0,0), the last
// processed one.
TEST_F(CdragUnits, ResultTmpForcesOneSampleAndAppIntProcessesEvery) {
  CDrag* current = nullptr;
  Probe drag(0, &current);
  drag.m_nSampleCount = drag.m_nSampleLimit;
  EXPECT_EQ(drag.BeginSample(AcGePoint3d(1, 0, 0), I, 0), 0);
  thunk_tvx_setcfgLoc(nullptr, L"ResultTmp", L"1");
  EXPECT_EQ(drag.BeginSample(AcGePoint3d(2, 0, 0), I, 0), 1);
  EXPECT_EQ(Key(L"ResultTmp"), L"0");
  EXPECT_EQ(drag.BeginSample(AcGePoint3d(3, 0, 0), I, 0), 0);
  EXPECT_TRUE(drag.m_ptPrev.isEqualTo(AcGePoint3d(2, 0, 0)));

  // With m_bAppInt set the limit no longer applies, and EndSample leaves m_ptLast alone: it keeps
  // (9,9,0) through seven samples.
  drag.m_bAppInt = 1;
  drag.m_ptLast.set(9, 9, 0);
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(drag.BeginSample(AcGePoint3d(i, 1, 0), I, 0), 1) << i;
    drag.EndSample(AcGePoint3d(i, 1, 0), I);
  }
  EXPECT_TRUE(drag.m_ptLast.isEqualTo(AcGePoint3d(9, 9, 0)));

  // A right-button result counts while right-button checking is on.
  drag.m_bAppInt = 0;
  drag.m_nSampleCount = 10;
  drag.m_bCheckRButton = 1;
  thunk_tvx_setcfgLoc(nullptr, L"ResultButton", L"1");
  EXPECT_EQ(drag.BeginSample(AcGePoint3d(0, 0, 0), I, 0), 1);
}

// BeginDrag sets DRAGMODE to 2 and drops the base point's height, here 7. EndDrag restores 2 only
// if it was 2 before; both 0 and 1 end as 0. It also resets the base to the origin while
// m_bHasBase stays set.
TEST_F(CdragUnits, DragModeComesBackFromWhatBeginDragSaw) {
  CDrag* current = nullptr;
  Probe drag(0, &current);
  for (int start : {0, 1, 2}) {
    SetShort(L"DRAGMODE", start);
    AcGePoint3d base(1, 2, 7);
    drag.BeginDrag(L"x", &base, false);
    EXPECT_EQ(tvx_sysvar_int(L"DRAGMODE"), 2);
    EXPECT_EQ(drag.m_ptBase.z, 0);
    drag.EndDrag();
    EXPECT_EQ(tvx_sysvar_int(L"DRAGMODE"), start == 2 ? 2 : 0) << start;
    EXPECT_TRUE(drag.m_bHasBase);
    EXPECT_TRUE(drag.m_ptBase.isEqualTo(AcGePoint3d(0, 0, 0)));
  }
}

// With 0x800 the destructor leaves the prompt key at 1. The next job without that bit clears it
// when it ends.
TEST_F(CdragUnits, KeepGuiOptionLeavesTheCommandLineJob) {
  CDrag* current = nullptr;
  {
    Probe drag(0x800 | 0x2000 | 0x20, &current);
    EXPECT_EQ(Key(L"CmdLine/UsePrompt"), L"1");
  }
  EXPECT_EQ(Key(L"CmdLine/UsePrompt"), L"1");
  { Probe drag(0x2000, &current); }
  EXPECT_EQ(Key(L"CmdLine/UsePrompt"), L"0");
}

TEST_F(CdragUnits, NullCurrentAddressShowsTheAssertBox) {
  tvx_msgbox_clear_log();
  { Probe drag(0, nullptr); }
  ASSERT_EQ(tvx_msgbox_log().size(), 1u);
  EXPECT_EQ(tvx_msgbox_log()[0].caption, L"ASSERT");
  EXPECT_EQ(tvx_msgbox_log()[0].text, L"引数が不正です");
}

// The larger offset from the base decides the axis: (5,3) keeps x and gives (5,0), while the tie
// (3,3) goes to y and gives (0,3). The height comes from the cursor point. With a snap status of
// RTNORM the snap point is returned as it is.
TEST_F(CdragUnits, OrthoPointProjectsUnlessTheSnapHeld) {
  CDrag* current = nullptr;
  Probe drag(0, &current);
  AcGePoint3d out;
  drag.m_nSnapStatus = RTERROR;
  drag.OrthoPoint(out, AcGePoint3d(0, 0, 0), AcGePoint3d(5, 3, 1));
  EXPECT_TRUE(out.isEqualTo(AcGePoint3d(5, 0, 1)));
  drag.OrthoPoint(out, AcGePoint3d(0, 0, 0), AcGePoint3d(3, 3, 1));
  EXPECT_TRUE(out.isEqualTo(AcGePoint3d(0, 3, 1)));
  drag.m_nSnapStatus = RTNORM;
  drag.m_ptSnap.set(8, 8, 8);
  drag.OrthoPoint(out, AcGePoint3d(0, 0, 0), AcGePoint3d(3, 3, 1));
  EXPECT_TRUE(out.isEqualTo(AcGePoint3d(8, 8, 8)));
}

TEST_F(CdragUnits, FilterExportsAttachQueryAndDetach) {
  HMODULE hub = GetModuleHandleW(L"TvxDll.arx");
  auto curWork = ExportOf<CurWork>(hub, "dll_CurWork_DragCtrl");
  ASSERT_NE(curWork, nullptr);
  // Starts as a non-null value so that the export can be seen to clear it when no drag is
  // attached.
  CDrag* out = reinterpret_cast<CDrag*>(1);
  EXPECT_FALSE(curWork(nullptr, &out));
  EXPECT_EQ(out, nullptr);
  CDrag* current = nullptr;
  Probe drag(0, &current);
  EXPECT_EQ(thunk_Start_DragFilter(nullptr, nullptr), 0);
  // A null document stands for the current one here: the filter is found again through null and
  // detached below through m_pDoc.
  EXPECT_EQ(thunk_Start_DragFilter(nullptr, &drag), 1);
  EXPECT_TRUE(curWork(nullptr, &out));
  EXPECT_EQ(out, &drag);

  // Not dragging: nothing arrives.
  tvx_events_push(L">> move 1,1\n>> click left 1,1\n");
  ads_point p;
  acedGetPoint(nullptr, L"点:", p);
  EXPECT_EQ(drag.calls, 0);

  // Dragging: every move, the changed point is the computed one.
  drag.BeginDrag(L"点:", nullptr, true);
  drag.changePoint = true;
  tvx_events_push(L">> move 2,2\n>> move 3,3\n>> click left 4,4\n");
  acedGetPoint(nullptr, L"点:", p);
  EXPECT_GE(drag.calls, 2);
  EXPECT_TRUE(drag.m_apertureIds.isEmpty());
  drag.EndDrag();

  // The hub returns the very pointer it was given, so the drag has to be detached before it goes
  // out of scope.
  EXPECT_EQ(thunk_End_DragFilter(drag.m_pDoc), 1);
  EXPECT_FALSE(curWork(nullptr, &out));
}

TEST_F(CdragUnits, AnInactiveDocumentsFilterIsIgnoredAndActivationRepoints) {
  CDrag* current = nullptr;
  Probe drag(0, &current);
  ASSERT_EQ(thunk_Start_DragFilter(nullptr, &drag), 1);
  drag.BeginDrag(L"点:", nullptr, false);
  AcApDocument* first = doc_;
  // The new document becomes the current one, so the input below runs there while the drag still
  // belongs to the first.
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  tvx_events_push(L">> move 2,2\n>> click left 4,4\n");
  ads_point p;
  acedGetPoint(nullptr, L"点:", p);
  EXPECT_EQ(drag.calls, 0);
  // Back in the first document: the hub re-points the module's variable and restarts the cadence.
  current = nullptr;
  acDocManager->activateDocument(first);
  EXPECT_EQ(current, &drag);
  EXPECT_EQ(drag.m_bRestart, 1);
  // The restart flag lasts until the next sample, which clears it.
  drag.m_nSampleCount = 0;
  drag.BeginSample(AcGePoint3d(0, 0, 0), I, 0);
  EXPECT_EQ(drag.m_bRestart, 0);
  drag.EndDrag();
  thunk_End_DragFilter(first);
}

TEST_F(CdragUnits, RightButtonKeysAndTheCommandString) {
  Tvx_SetRButtonCheck(3);
  EXPECT_EQ(Key(L"CheckRButton"), L"3");
  EXPECT_EQ(Key(L"ResultButton"), L"0");
  Tvx_ClearRButton();
  EXPECT_EQ(Key(L"CheckRButton"), L"0");

  tvx_set_copydata_hook([](HWND, const COPYDATASTRUCT* data) -> LRESULT {
    g_copyId = data->dwData;
    g_copyBytes = data->cbData;
    // Copied at once, because the data of a WM_COPYDATA message is valid only while it is being
    // handled.
    g_copied = static_cast<const wchar_t*>(data->lpData);
    return 1;
  });
  // Longer than the limit: 300 characters are cut to 255, and the terminator makes 256 characters
  // to send.
  std::wstring text(300, L'A');
  Tvx_SendCommandString(text.c_str());
  EXPECT_EQ(g_copyId, 1u);
  EXPECT_EQ(g_copied, std::wstring(255, L'A'));
  EXPECT_EQ(g_copyBytes, 256u * sizeof(wchar_t));
}

// The return value tells whether anything lay under the point, while m_idPicked tells whether its
// kind matched. The fixture's OSMODE of 37 is set to 0 only while an object is held, and returns
// as soon as a pick holds nothing.
TEST_F(CdragUnits, PickAndHighlightFreezesTheSnapWhileAnObjectIsHeld) {
  AcDbBlockTable* table = nullptr;
  AcDbBlockTableRecord* space = nullptr;
  acdbCurDwg()->getBlockTable(table, AcDb::kForRead);
  table->getAt(ACDB_MODEL_SPACE, space, AcDb::kForWrite);
  table->close();
  AcDbObjectId lineId;
  auto line = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  space->appendAcDbEntity(lineId, line);
  line->close();
  space->close();

  TvxSelectInfo info;
  info.m_nMask = 0x1;
  ads_point on = {5, 0, 0}, off = {500, 500, 0};
  EXPECT_EQ(TvxSelectAndHilight(&info, on, L"", -1), 1);
  EXPECT_EQ(info.m_idPicked, lineId);
  EXPECT_EQ(info.m_curve.m_nKind, 0x1);
  EXPECT_EQ(tvx_sysvar_int(L"OSMODE"), 0);
  EXPECT_EQ(Key(L"FreezeOsMode"), L"1");
  EXPECT_EQ(Key(L"OBJECTSELECT"), L"1");
  EXPECT_TRUE(Highlighted(lineId));

  // A second pick of another kind: unhighlighted, nothing held, the snap back.
  info.m_nMask = 0x2;
  EXPECT_EQ(TvxSelectAndHilight(&info, on, L"", -1), 1);
  EXPECT_TRUE(info.m_idPicked.isNull());
  EXPECT_FALSE(Highlighted(lineId));
  EXPECT_EQ(tvx_sysvar_int(L"OSMODE"), 37);
  EXPECT_EQ(Key(L"FreezeOsMode"), L"0");

  info.m_nMask = 0x1;
  EXPECT_EQ(TvxSelectAndHilight(&info, off, L"", -1), 0);
  EXPECT_EQ(tvx_sysvar_int(L"OSMODE"), 37);
  EXPECT_EQ(Key(L"OBJECTSELECT"), L"0");
}

}  // namespace

namespace {

TEST_F(CdragUnits, TheGuiDefinesItsFunctionsAndFollowsTheUsersSnap) {
  for (const wchar_t* name : {L"Tvxads_FpText", L"Tvxads_ResetOsmode", L"TvxLtFreezeReactor", L"ArxCmd_DispDlg",
                              L"ArxCmd_TakeOverHWND"})
    EXPECT_TRUE(tvx_lisp_defined(name)) << tvx_to_utf8(name);
  HMODULE gui = GetModuleHandleW(L"TvxGUI.arx");
  auto dialog = ExportOf<CWnd* (*)()>(gui, "dll_getTvxDialog");
  ASSERT_NE(dialog, nullptr);
  // The export works before a dialog has been opened and then gives null.
  EXPECT_EQ(dialog(), nullptr);

  // A snap the user sets outside a command is what the GUI puts back after a frozen one.
  SetShort(L"OSMODE", 5);
  CDrag* current = nullptr;
  {
    Probe drag(0x4, &current);
    EXPECT_EQ(tvx_sysvar_int(L"OSMODE"), 0);
  }
  EXPECT_EQ(tvx_sysvar_int(L"OSMODE"), 5);
}

}  // namespace
