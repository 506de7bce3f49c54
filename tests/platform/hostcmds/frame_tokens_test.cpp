// The host commands the drawing-frame commands run, in the exact token lists they send, and the
// database services they use: the side database inserted with a transform, purge, references of
// a block, the current view and the progress meter.
#include "hostcmds_fixture.h"

namespace hctest {
namespace {

class FrameTokens : public HostCmdTest {
 protected:
  // Selects what lies on one layer; group code 8 is the layer name. The ASSERT returns from this
  // helper only, so callers wrap it in ASSERT_NO_FATAL_FAILURE to stop as well. The caller frees
  // ss with acedSSFree.
  static void AllOnLayer(const wchar_t* layer, ads_name ss) {
    resbuf* filter = acutBuildList(8, layer, RTNONE);
    ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, filter, ss), RTNORM);
    acutRelRb(filter);
  }
  // A layer that doesn't exist counts as not locked: getAt fails, r stays null and there is no
  // record to close.
  static bool Locked(const wchar_t* name) {
    AcDbLayerTable* t = nullptr;
    Db()->getLayerTable(t, AcDb::kForRead);
    AcDbLayerTableRecord* r = nullptr;
    bool locked = t->getAt(name, r, AcDb::kForRead) == Acad::eOk && r->isLocked();
    if (r) r->close();
    t->close();
    return locked;
  }
};

TEST_F(FrameTokens, ViewLayerAndScale) {
  // The space ends the last point and the line break is then the Enter that ends LINE.
  Run(L"LINE 10,10 20,10 \n");
  ads_point p1 = {0, 0, 0}, p2 = {840, 594, 0};
  ASSERT_EQ(acedCommandS(RTSTR, L".VIEW", RTSTR, L"W", RTSTR, L"V0", RT3DPOINT, p1, RT3DPOINT, p2, RTNONE), RTNORM);
  // Moves the view away, so the height of 594 read below can only come from restoring V0. The
  // option is sent as a lower-case "r", which has to work too.
  Run(L"ZOOM W 0,0 10,10\n");
  ASSERT_EQ(acedCommandS(RTSTR, L".VIEW", RTSTR, L"r", RTSTR, L"V0", RTNONE), RTNORM);
  resbuf size{};
  ASSERT_EQ(acedGetVar(L"VIEWSIZE", &size), RTNORM);
  EXPECT_DOUBLE_EQ(size.resval.rreal, 594);

  // An empty string in a token list is an Enter; here it leaves the option prompt of LAYER, which
  // would otherwise stay open.
  ASSERT_EQ(acedCommandS(RTSTR, L".LAYER", RTSTR, L"N", RTSTR, L"TVXPAPERFRAME", RTSTR, L"", RTNONE), RTNORM);
  ASSERT_EQ(acedCommandS(RTSTR, L".LAYER", RTSTR, L"LO", RTSTR, L"TVXPAPERFRAME", RTSTR, L"", RTNONE), RTNORM);
  EXPECT_TRUE(Locked(L"TVXPAPERFRAME"));
  ASSERT_EQ(acedCommandS(RTSTR, L".LAYER", RTSTR, L"U", RTSTR, L"TVXPAPERFRAME", RTSTR, L"", RTNONE), RTNORM);
  EXPECT_FALSE(Locked(L"TVXPAPERFRAME"));

  ads_name ss;
  ASSERT_NO_FATAL_FAILURE(AllOnLayer(L"0", ss));
  ads_point base = {0, 0, 0};
  // The empty string after the set ends the selection. About 0,0 the factor 2.5 takes x from 10
  // and 20 to 25 and 50, and y from 10 to 25.
  ASSERT_EQ(acedCommandS(RTSTR, L"SCALE", RTPICKS, ss, RTSTR, L"", RT3DPOINT, base, RTREAL, 2.5, RTNONE), RTNORM);
  acedSSFree(ss);
  EXPECT_EQ(Drawing(), (std::vector<std::string>{E("LINE 25,25,0 50,25,0")}));
}

TEST_F(FrameTokens, DimensionOverridesForAllAndTextsHome) {
  Run(L"DIMLINEAR 0,0 100,0 50,20\nDIMLINEAR 0,0 0,50 -20,25\n");
  resbuf v{};
  v.restype = RTREAL;
  v.resval.rreal = 5;
  // Set after the dimensions were made, so the new value reaches them through the override and not
  // through their creation.
  acedSetVar(L"DIMSCALE", &v);
  // The first empty answer accepts the current DIMSCALE, 5, as the override, the second ends the
  // list of variables, and the one after ALL ends the selection.
  ASSERT_EQ(acedCommandS(RTSTR, L"DIMOVERRIDE", RTSTR, L"DIMSCALE", RTSTR, L"", RTSTR, L"", RTSTR, L"ALL", RTSTR, L"",
                         RTNONE),
            RTNORM);
  // The empty first answer takes the default option, Home, which puts the texts back in their
  // default position.
  ASSERT_EQ(acedCommandS(RTSTR, L"DIMEDIT", RTSTR, L"", RTSTR, L"ALL", RTSTR, L"", RTNONE), RTNORM);
  int dims = 0;
  tvxtest::ForEachEntity(Db(), [&](AcDbEntity* e) {
    if (auto* d = AcDbDimension::cast(e)) {
      ++dims;
      EXPECT_DOUBLE_EQ(d->dimscale(), 5);
      EXPECT_TRUE(d->isUsingDefaultTextPosition());
    }
  });
  // The checks sit inside the callback, so without this count a drawing with no dimensions would
  // pass.
  EXPECT_EQ(dims, 2);
}

TEST_F(FrameTokens, UndoControlNoneThenAllEmptiesTheHistory) {
  Run(L"LINE 0,0 10,0 \n");
  // Control None switches undo off and drops the history; All then switches it on with nothing
  // recorded.
  ASSERT_EQ(acedCommandS(RTSTR, L".UNDO", RTSTR, L"C", RTSTR, L"N", RTNONE), RTNORM);
  ASSERT_EQ(acedCommandS(RTSTR, L".UNDO", RTSTR, L"A", RTNONE), RTNORM);
  resbuf ctl{};
  ASSERT_EQ(acedGetVar(L"UNDOCTL", &ctl), RTNORM);
  // Bit 1 of UNDOCTL says that undo is enabled.
  EXPECT_TRUE(ctl.resval.rint & 1);
  Run(L"U\n");
  EXPECT_EQ(Drawing().size(), 1u);  // what came before the reset stays
  Run(L"LINE 0,5 10,5 \nU\n");
  EXPECT_EQ(Drawing().size(), 1u);  // and undo works again after it
}

TEST_F(FrameTokens, UcsSaveWorldOriginRotationAndPrevious) {
  Run(L"UCS O 100,50\n");
  ASSERT_EQ(acedCommandS(RTSTR, L".UCS", RTSTR, L"S", RTSTR, L"ucs_set", RTNONE), RTNORM);
  // The name now exists, so this save has one more question, answered by "Y".
  ASSERT_EQ(acedCommandS(RTSTR, L".UCS", RTSTR, L"S", RTSTR, L"ucs_set", RTSTR, L"Y", RTNONE), RTNORM);
  // Enter at the UCS prompt takes the default, World.
  ASSERT_EQ(acedCommandS(RTSTR, L".UCS", RTSTR, L"", RTNONE), RTNORM);
  EXPECT_EQ(P(Db()->ucsorg()), "0,0,0");
  ads_point o = {10, 10, 0};
  ASSERT_EQ(acedCommandS(RTSTR, L".UCS", RTSTR, L"O", RT3DPOINT, o, RTNONE), RTNORM);
  // The angle is in degrees. Turning about Z leaves the origin and swings the X axis from 1,0,0 to
  // 0,1,0.
  ASSERT_EQ(acedCommandS(RTSTR, L".UCS", RTSTR, L"Z", RTREAL, 90.0, RTNONE), RTNORM);
  EXPECT_EQ(P(Db()->ucsorg()), "10,10,0");
  // P() formats points, so the direction is added to the origin to show it as one.
  EXPECT_EQ(P(AcGePoint3d::kOrigin + Db()->ucsxdir()), "0,1,0");
  ASSERT_EQ(acedCommandS(RTSTR, L"_.UCS", RTSTR, L"P", RTNONE), RTNORM);
  EXPECT_EQ(P(AcGePoint3d::kOrigin + Db()->ucsxdir()), "1,0,0");
}

TEST_F(FrameTokens, EraseWithRemovalsOopsAndChprop) {
  Run(L"LINE 0,0 10,0 \nLINE 0,5 10,5 \n-LAYER M TVXPAPERSIZE \nLINE 0,9 10,9 \n-LAYER M 0 \n");
  ads_name all, paper, picked, first;
  // Matches the two lines on layer 0; the operators have to come as a pair of -4 groups around the
  // condition.
  resbuf* notPaper = acutBuildList(-4, L"<NOT", 8, L"TVXPAPERSIZE", -4, L"NOT>", RTNONE);
  ASSERT_EQ(acedSSGet(L"X", nullptr, nullptr, notPaper, all), RTNORM);
  acutRelRb(notPaper);
  ASSERT_NO_FATAL_FAILURE(AllOnLayer(L"TVXPAPERSIZE", paper));
  ASSERT_EQ(acdbEntNext(nullptr, first), RTNORM);
  acedSSAdd(first, nullptr, picked);
  // R switches to removing: of the two lines in all, the first is taken out again, and those in
  // paper weren't in it. One line is erased and two stay.
  ASSERT_EQ(acedCommandS(RTSTR, L"_.ERASE", RTPICKS, all, RTSTR, L"R", RTPICKS, picked, RTPICKS, paper, RTSTR, L"",
                         RTNONE),
            RTNORM);
  EXPECT_EQ(Drawing().size(), 2u);
  ASSERT_EQ(acedCommandS(RTSTR, L".CHPROP", RTPICKS, picked, RTSTR, L"", RTSTR, L"LA", RTSTR, L"TVXPAPERSIZE", RTSTR,
                         L"", RTNONE),
            RTNORM);
  EXPECT_EQ(Drawing()[0], "LINE 0,0,0 10,0,0 [TVXPAPERSIZE 256 ByLayer]");
  // OOPS brings back the last erased objects even with a CHPROP run in between, which U would have
  // undone first.
  ASSERT_EQ(acedCommandS(RTSTR, L"_.OOPS", RTNONE), RTNORM);
  EXPECT_EQ(Drawing().size(), 3u);
  // The set was filled before CHPROP moved the first line to this layer, so it still holds one
  // line and two remain.
  ASSERT_EQ(acedCommandS(RTSTR, L"ERASE", RTPICKS, paper, RTSTR, L"", RTNONE), RTNORM);
  EXPECT_EQ(Drawing().size(), 2u);
  acedSSFree(all);
  acedSSFree(paper);
  acedSSFree(picked);
}

TEST_F(FrameTokens, SaveAsTemplateAnswersReplacementAndDescription) {
  Run(L"LINE 0,0 10,0 \n");
  std::string path = tvxtest::SandboxDir() + "/frame.dwt";
  // The file has to exist beforehand, or the "Y" that allows replacing it would answer the next
  // question. "M" is for metric units and the empty string for the description.
  tvxtest::WriteFile(path, "old");
  std::wstring win = tvx_to_windows(path);
  ASSERT_EQ(acedCommandS(RTSTR, L"_.SAVEAS", RTSTR, L"T", RTSTR, win.c_str(), RTSTR, L"Y", RTSTR, L"M", RTSTR, L"",
                         RTNONE),
            RTNORM);
  AcDbDatabase saved(false, true);
  ASSERT_EQ(saved.readDwgFile(win.c_str()), Acad::eOk);
  EXPECT_EQ(Drawing(&saved).size(), 1u);
}

// A side database read from a file, inserted scaled about the origin; purge of what is unused.
TEST_F(FrameTokens, SideDatabaseInsertedWithATransformAndPurged) {
  Run(L"LINE 10,0 20,0 \n-BLOCK B1 0,0 L \nINSERT B1 0,0 1 1 0\n");
  std::string path = tvxtest::SandboxDir() + "/side.dwg";
  std::wstring win = tvx_to_windows(path);
  ASSERT_EQ(Db()->saveAs(win.c_str()), Acad::eOk);
  FreshDrawing();
  AcDbDatabase side(false, true);
  ASSERT_EQ(side.readDwgFile(win.c_str(), AcDbDatabase::kForReadAndAllShare), Acad::eOk);
  // Copies the side drawing's model space, doubled about the origin, into this one; true keeps the
  // source database usable.
  ASSERT_EQ(Db()->insert(AcGeMatrix3d::scaling(2.0, AcGePoint3d::kOrigin), &side, true), Acad::eOk);
  std::vector<std::string> drawing = Drawing();
  ASSERT_EQ(drawing.size(), 1u);
  // The first 25 characters end just after the "r" of "rot", so the comparison covers position and
  // scale but not the angle.
  EXPECT_EQ(drawing[0].substr(0, 25), "INSERT B1 0,0,0 s=2,2,2 r");
  AcDbBlockTable* table = nullptr;
  Db()->getBlockTable(table, AcDb::kForRead);
  AcDbBlockTableRecord* b1 = nullptr;
  ASSERT_EQ(table->getAt(L"B1", b1, AcDb::kForRead), Acad::eOk);
  table->close();
  AcDbObjectIdArray refs;
  b1->getBlockReferenceIds(refs, true);
  AcDbObjectId b1Id = b1->objectId();
  b1->close();
  ASSERT_EQ(refs.length(), 1);
  AcDbObjectIdArray ids;
  ids.append(b1Id);
  // purge erases nothing itself: it takes out of the array the ids that are still in use and
  // leaves those that may be erased.
  Db()->purge(ids);
  EXPECT_EQ(ids.length(), 0);  // referenced
  AcDbEntity* ref = nullptr;
  ASSERT_EQ(acdbOpenObject(ref, refs[0], AcDb::kForWrite), Acad::eOk);
  ref->erase();
  ref->close();
  // The first purge emptied the array, so the id is put in again now that its reference is gone.
  ids.append(b1Id);
  Db()->purge(ids);
  EXPECT_EQ(ids.length(), 1);
}

TEST_F(FrameTokens, CurrentViewAndProgressMeter) {
  AcDbViewTableRecord view;
  view.setCenterPoint(AcGePoint2d(420, 297));
  view.setWidth(840);
  view.setHeight(594);
  ASSERT_EQ(acedSetCurrentView(&view, nullptr), Acad::eOk);
  resbuf rb{};
  ASSERT_EQ(acedGetVar(L"VIEWCTR", &rb), RTNORM);
  EXPECT_DOUBLE_EQ(rb.resval.rpoint[0], 420);
  EXPECT_DOUBLE_EQ(rb.resval.rpoint[1], 297);
  // Zero means success; the position set next, 500, lies within the range 0 to 1000 given here.
  EXPECT_EQ(acedSetStatusBarProgressMeter(L"寸法図形処理中", 0, 1000), 0);
  EXPECT_EQ(acedSetStatusBarProgressMeterPos(500), 0);
  acedRestoreStatusBar();
}

}  // namespace
}  // namespace hctest
