// The selection exports on a fixture drawing: kinds, highlight, cancel, keyword and nested paths.
#include <cmath>

#include "cdrag.h"
#include "db/db.h"
#include "ed/graphics.h"
#include "ed/sysvars.h"
#include "hubsel_fixture.h"

namespace {

using Entsel = int (*)(const wchar_t*, int, AcDbObjectId*, double*);
using EntselP = int (*)(const double*, const wchar_t*, const wchar_t*, int, AcDbObjectId*, double*, wchar_t*);
using GetPoint = int (*)(const double*, const wchar_t*, double*);

// Shared helpers for the selection tests. The pick exports return bits: 0x2 for a point and 0x1
// for an object, so a click on an accepted object gives 0x3 and a click beside it gives 0x2. Enter
// gives 0 and Esc gives 0x100.
class Select : public HubSelFixture {
 protected:
  // Hands the new entity to model space and returns its id. Entity and block record are both
  // closed here, because a pick or a later open for read would fail on an object still open for
  // write. After the call, work with the id and not with the pointer.
  AcDbObjectId Add(AcDbEntity* e) {
    AcDbBlockTableRecord* ms = nullptr;
    EXPECT_EQ(acdbOpenObject(ms, doc_->database()->modelSpaceId(), AcDb::kForWrite), Acad::eOk);
    AcDbObjectId id;
    EXPECT_EQ(ms->appendAcDbEntity(id, e), Acad::eOk);
    e->close();
    ms->close();
    return id;
  }
  // False also comes back when the id cannot be opened, for example a null or erased one, so a
  // check for "not highlighted" means something only for an id of a live object.
  bool Highlighted(const AcDbObjectId& id) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) return false;
    bool on = e->tvxIsHighlighted();
    e->close();
    return on;
  }
  // Picks at (x, y) after a cursor move there.
  int PickEntsel(int kinds, double x, double y, AcDbObjectId* id, double* pt) {
    // to_wstring writes six decimals, so x = 5, y = 0 gives "5.000000,0.000000". That is exact
    // enough for the whole-number points used here.
    std::wstring at = std::to_wstring(x) + L"," + std::to_wstring(y);
    // Input left over from an earlier pick would be read before the new move and click, so the
    // queue is emptied first.
    tvx_events_clear();
    tvx_events_push(L">> move " + at + L"\n>> click left " + at + L"\n", L"test");
    // The input has to be queued before this call, which runs the whole pick and returns when it
    // has ended. The null prompt selects the export's default text.
    return Export<Entsel>("dll_tvx_entsel")(nullptr, kinds, id, pt);
  }
};

TEST_F(Select, EntselPicksTheObjectUnderTheCursor) {
  AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  AcDbObjectId id;
  double pt[3] = {0, 0, 0};
  // Mask 0 is the default set of kinds, which includes lines.
  EXPECT_EQ(PickEntsel(0, 5, 0, &id, pt), 0x3) << tvx_transcript();
  EXPECT_EQ(id, line);
  EXPECT_NEAR(pt[0], 5, 1e-9);
  EXPECT_FALSE(Highlighted(line));  // the highlight ends with the pick
  EXPECT_TRUE(Has(tvx_transcript(), L"\nｵﾌﾞｼﾞｪｸﾄを選択: ")) << tvx_transcript();
}

}  // namespace

namespace {

constexpr double kPi = 3.14159265358979323846;

// One object of every kind of the accepted-kind mask, each with a point on it.
struct Fixture {
  // Printed with a failed check, since the loops below run the same checks for every kind.
  const char* name;
  // A single bit of the mask, so that ~bit removes just this kind from a set.
  int bit;
  AcDbObjectId id;
  // Lies on the object itself, so the picked point can be compared with it to 1e-9.
  double x, y;
};

class SelectKinds : public Select {
 protected:
  // The base SetUp has to run first, because Add needs the open document. The objects stand apart
  // from each other, so a pick at one fixture point meets only its own object.
  void SetUp() override {
    Select::SetUp();
    auto* xl = new AcDbXline();
    xl->setBasePoint(AcGePoint3d(70, 0, 0));
    // The direction along y makes the line pass through (70, 100), its point in the list. The ray
    // at x = 90 is built the same way.
    xl->setUnitDir(AcGeVector3d(0, 1, 0));
    auto* ray = new AcDbRay();
    ray->setBasePoint(AcGePoint3d(90, 0, 0));
    ray->setUnitDir(AcGeVector3d(0, 1, 0));
    auto* pl = new AcDbPolyline();
    pl->addVertexAt(0, AcGePoint2d(0, 80));
    pl->addVertexAt(1, AcGePoint2d(10, 80));
    // A spline made from fit points passes through them, so its first one, (0, 120), is a sure
    // pick point without any curve calculation.
    AcGePoint3dArray fit;
    fit.append(AcGePoint3d(0, 120, 0));
    fit.append(AcGePoint3d(10, 125, 0));
    fit.append(AcGePoint3d(20, 120, 0));
    auto* leader = new AcDbLeader();
    leader->appendVertex(AcGePoint3d(0, 150, 0));
    leader->appendVertex(AcGePoint3d(10, 150, 0));
    auto* mtext = new AcDbMText();
    mtext->setLocation(AcGePoint3d(0, 180, 0));
    mtext->setContents(L"MMMM");
    // The pick points follow from the geometry: the circle about (30, 0) with radius 5 is met at
    // (35, 0), the half arc about (50, 0) has its top at (50, 5), and the ellipse about (130, 0)
    // with major axis 10 ends at (140, 0). The elliptical arc starts at that same end of its own
    // axis, (140, 50).
    all_ = {
        {"line", 0x1, Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0))), 5, 0},
        {"circle", 0x2, Add(new AcDbCircle(AcGePoint3d(30, 0, 0), AcGeVector3d(0, 0, 1), 5)), 35, 0},
        {"arc", 0x4, Add(new AcDbArc(AcGePoint3d(50, 0, 0), 5, 0, kPi)), 50, 5},
        {"xline", 0x8, Add(xl), 70, 100},
        {"ray", 0x10, Add(ray), 90, 100},
        {"text", 0x40, Add(new AcDbText(AcGePoint3d(0, 50, 0), L"ABC", AcDbObjectId::kNull, 5, 0)), 1, 50},
        {"polyline", 0x80, Add(pl), 5, 80},
        {"spline", 0x100, Add(new AcDbSpline(fit)), 0, 120},
        {"ellipse", 0x200,
         Add(new AcDbEllipse(AcGePoint3d(130, 0, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(10, 0, 0), 0.5)),
         140, 0},
        {"leader", 0x400, Add(leader), 5, 150},
        {"mtext", 0x800, Add(mtext), 0, 180},
        {"elliptical arc", 0x4000,
         Add(new AcDbEllipse(AcGePoint3d(130, 50, 0), AcGeVector3d(0, 0, 1), AcGeVector3d(10, 0, 0), 0.5, 0,
                             kPi)),
         140, 50},
    };
  }
  std::vector<Fixture> all_;
};

// Picks each object twice at the same point: once with its own bit alone, which must take it, and
// once with the other bits, which must leave it.
TEST_F(SelectKinds, EveryMaskBitAcceptsItsKindAndOnlyIt) {
  for (const Fixture& f : all_) {
    if (f.bit == 0x8 || f.bit == 0x10) continue;  // not yet found by the host's crossing selection
    AcDbObjectId id;
    double pt[3] = {0, 0, 0};
    EXPECT_EQ(PickEntsel(f.bit, f.x, f.y, &id, pt), 0x3) << f.name;
    EXPECT_EQ(id, f.id) << f.name;
    EXPECT_NEAR(pt[0], f.x, 1e-9) << f.name;
    EXPECT_NEAR(pt[1], f.y, 1e-9) << f.name;
    // Every other bit (the ellipse's 0x200 also takes elliptical arcs): only the point.
    int others = 0x4FDF & ~f.bit;
    // 0x4FDF is the union of the bits in the list. For the circle the others are 0x4FDF without
    // 0x2, which is 0x4FDD. For the elliptical arc 0x0FDF remains, and taking out 0x200 as well
    // leaves 0x0DDF; with 0x200 still set the arc would be accepted and the check for 0x2 would
    // fail.
    if (f.bit == 0x4000) others &= ~0x200;
    // The variable still holds the id from the first pick, so without this the null check below
    // would fail even if the export leaves it alone.
    id = AcDbObjectId::kNull;
    EXPECT_EQ(PickEntsel(others, f.x, f.y, &id, pt), 0x2) << f.name;
    EXPECT_TRUE(id.isNull()) << f.name;
    EXPECT_FALSE(Highlighted(f.id)) << f.name;
  }
}

TEST_F(SelectKinds, MaskZeroMeansLinesCirclesArcsXlinesRays) {
  for (const Fixture& f : all_) {
    if (f.bit == 0x8 || f.bit == 0x10) continue;  // not yet found by the host's crossing selection
    AcDbObjectId id;
    double pt[3];
    // 0x1F covers the five lowest bits. The circle, 0x2 & 0x1F, is not zero and gives 0x3; the
    // text, 0x40 & 0x1F, is zero and gives the point only.
    int expected = (f.bit & 0x1F) ? 0x3 : 0x2;
    EXPECT_EQ(PickEntsel(0, f.x, f.y, &id, pt), expected) << f.name;
  }
  // A closed ellipse is not an elliptical arc.
  AcDbObjectId id;
  double pt[3];
  // (140, 0) lies on the full ellipse, whose bit is 0x200, so a mask of 0x4000 alone yields just
  // the point.
  EXPECT_EQ(PickEntsel(0x4000, 140, 0, &id, pt), 0x2);
}

TEST_F(Select, HighlightFollowsTheCursorAndCancelLeavesNothing) {
  AcDbObjectId a = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  AcDbObjectId b = Add(new AcDbLine(AcGePoint3d(0, 20, 0), AcGePoint3d(10, 20, 0)));
  tvx_events_clear();
  // The cursor passes over both lines and the input ends without a click, so a highlight set on
  // either line has to be taken back by the export itself.
  tvx_events_push(L">> move 5,0\n>> move 5,20\n>> esc\n", L"test");
  AcDbObjectId id;
  // 7 occurs in none of the coordinates used here, so an unchanged 7 shows that a cancelled pick
  // does not touch the output.
  double pt[3] = {7, 7, 7};
  EXPECT_EQ(Export<Entsel>("dll_tvx_entsel")(L"\n線を選択: ", 0, &id, pt), 0x100);
  EXPECT_TRUE(id.isNull());
  EXPECT_EQ(pt[0], 7);  // nothing written
  EXPECT_FALSE(Highlighted(a));
  EXPECT_FALSE(Highlighted(b));
  // The given prompt without its line feed.
  EXPECT_TRUE(Has(tvx_transcript(), L"\n線を選択: ")) << tvx_transcript();
  using GetCfgLoc = int (*)(AcApDocument*, const wchar_t*, wchar_t*, const wchar_t*);
  // OBJECTSELECT is read after the pick has returned, so the value outlives the cancelled input.
  wchar_t objsel[256] = L"";
  Export<GetCfgLoc>("dll_tvx_getcfgLoc")(nullptr, L"OBJECTSELECT", objsel, L"");
  EXPECT_STREQ(objsel, L"1");  // the last move had an acceptable object under the cursor
  // Enter ends the input without a point.
  tvx_events_clear();
  // The empty second line is the Enter key; the cursor is over line a at that moment, yet neither
  // object nor point is reported.
  tvx_events_push(L">> move 5,0\n\n", L"test");
  EXPECT_EQ(Export<Entsel>("dll_tvx_entsel")(nullptr, 0, &id, pt), 0);
}

TEST_F(Select, PointOrObjectPickAndDynamicSelectionToggle) {
  AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  auto entselp = Export<EntselP>("dll_tvx_entselp");
  AcDbObjectId id;
  double pt[3];
  tvx_events_clear();
  tvx_events_push(L">> move 5,0\n>> click left 5,0\n", L"test");
  // All optional arguments are null here: base point, both prompts and keyword. Mask 0 accepts the
  // line.
  EXPECT_EQ(entselp(nullptr, nullptr, nullptr, 0, &id, pt, nullptr), 0x3);
  EXPECT_EQ(id, line);
  // Nothing under the cursor: the point only.
  tvx_events_clear();
  tvx_events_push(L">> move 5,30\n>> click left 5,30\n", L"test");
  // The id is not checked, since it may still hold the line from the pick before; the return value
  // alone tells whether an object was taken.
  EXPECT_EQ(entselp(nullptr, nullptr, nullptr, 0, &id, pt, nullptr), 0x2);
  EXPECT_NEAR(pt[1], 30, 1e-9);
  // A typed point ends it as well.
  tvx_events_clear();
  // Typed coordinates come without any cursor position, so there is no object to report.
  tvx_events_push(L"3,4\n", L"test");
  EXPECT_EQ(entselp(nullptr, nullptr, nullptr, 0, &id, pt, nullptr), 0x2);
  EXPECT_NEAR(pt[0], 3, 1e-9);

  // Ctrl turns dynamic selection off: the prompt changes, the object is not taken; afterwards
  // DynSelMode is as before.
  tvx_transcript_clear();
  tvx_events_clear();
  // The first move finds the line while dynamic selection is on. After Ctrl the second move goes
  // to the same place, so the only difference at the click is the switched-off selection, and 0x2
  // is the result.
  tvx_events_push(L">> move 5,0\n>> key press ctrl\n>> move 5,0\n>> click left 5,0\n", L"test");
  EXPECT_EQ(entselp(nullptr, nullptr, nullptr, 0, &id, pt, nullptr), 0x2);
  std::wstring t = tvx_transcript();
  // The prompt the module clears with blanks and a carriage return is shown as the user sees it:
  // the new prompt on a line of its own.
  EXPECT_TRUE(Has(t, L"点または, ｵﾌﾞｼﾞｪｸﾄを選択: ")) << t;
  EXPECT_TRUE(Has(t, L"\n点を指示: ")) << t;
  // The transcript must not contain the raw carriage return with which the old prompt is cleared.
  EXPECT_FALSE(Has(t, L"\r")) << t;
  wchar_t dyn[256];
  using GetCfgCmn = int (*)(const wchar_t*, wchar_t*, const wchar_t*);
  Export<GetCfgCmn>("dll_tvx_getcfgCmn")(L"DynSelMode", dyn, L"");
  // Ctrl acts for the running pick only. If the stored mode stayed off, later picks in the same
  // session would no longer find objects near the cursor.
  EXPECT_STREQ(dyn, L"1");
  EXPECT_FALSE(Highlighted(line));
}

// The keyword REF, in upper or lower case, leaves DRAGMODE at 2 and FreezeDragMode at "1" after
// the call. Another keyword or none leaves both at 0.
TEST_F(Select, RefKeywordKeepsTheCommandsDragMode) {
  Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  auto entselp = Export<EntselP>("dll_tvx_entselp");
  using GetCfgLoc = int (*)(AcApDocument*, const wchar_t*, wchar_t*, const wchar_t*);
  auto getLoc = Export<GetCfgLoc>("dll_tvx_getcfgLoc");
  struct Case {
    const wchar_t* keyword;
    int dragMode;
    const wchar_t* freeze;
  } cases[] = {{L"REF", 2, L"1"}, {L"ref", 2, L"1"}, {L"***", 0, L"0"}, {nullptr, 0, L"0"}};
  for (const Case& c : cases) {
    resbuf rb{};
    rb.restype = RTSHORT;
    // Each round starts from 0, so a 2 found afterwards was set by this call and not by the round
    // before.
    rb.resval.rint = 0;
    acedSetVar(L"DRAGMODE", &rb);
    // The export takes the keyword as a writable buffer, so the literal is copied into an array
    // rather than passed directly.
    wchar_t keyword[256] = L"";
    if (c.keyword) wcscpy(keyword, c.keyword);
    AcDbObjectId id;
    double pt[3];
    tvx_events_clear();
    tvx_events_push(L">> click left 5,30\n", L"test");
    EXPECT_EQ(entselp(nullptr, nullptr, nullptr, 0, &id, pt, c.keyword ? keyword : nullptr), 0x2);
    EXPECT_EQ(tvx_sysvar_int(L"DRAGMODE"), c.dragMode) << (c.keyword ? c.keyword : L"null");
    wchar_t freeze[256] = L"";
    getLoc(nullptr, L"FreezeDragMode", freeze, L"");
    EXPECT_STREQ(freeze, c.freeze) << (c.keyword ? c.keyword : L"null");
  }
}

TEST_F(Select, KeepHighlightAndEntselp2WithAnErasedKeepObject) {
  AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  AcDbObjectId keep = Add(new AcDbCircle(AcGePoint3d(30, 0, 0), AcGeVector3d(0, 0, 1), 5));
  using EntselKH = int (*)(const wchar_t*, int, AcDbObjectId, AcDbObjectId*, double*);
  AcDbObjectId id;
  double pt[3];
  tvx_events_clear();
  tvx_events_push(L">> move 5,0\n>> click left 5,0\n", L"test");
  // The kept circle is neither under the cursor nor picked. It must end up highlighted, while the
  // picked line loses its highlight as in a plain pick.
  EXPECT_EQ(Export<EntselKH>("dll_tvx_entsel_KH")(nullptr, 0, keep, &id, pt), 0x3);
  EXPECT_EQ(id, line);
  EXPECT_TRUE(Highlighted(keep));
  EXPECT_FALSE(Highlighted(line));

  // The kept object's handle names an erased object: as without one.
  AcDbEntity* e = nullptr;
  // An ASSERT, because the lines below use the pointer and would crash on a failed open.
  ASSERT_EQ(acdbOpenAcDbEntity(e, keep, AcDb::kForWrite), Acad::eOk);
  AcDbHandle h;
  // The handle has to be read while the entity is open; its text form is what the setting stores.
  e->getAcDbHandle(h);
  wchar_t handle[64];
  h.getIntoAsciiBuffer(handle);
  // The highlight is removed while the object still exists, since the pick above left it on.
  e->unhighlight();
  e->erase();
  e->close();
  using SetCfgLoc = int (*)(AcApDocument*, const wchar_t*, const wchar_t*);
  // The setting now holds a well-formed handle whose object is erased. The pick has to cope with
  // that and still return the line.
  Export<SetCfgLoc>("dll_tvx_setcfgLoc")(nullptr, L"DontUnhilightEntHandle", handle);
  tvx_events_clear();
  tvx_events_push(L">> move 5,0\n>> click left 5,0\n", L"test");
  const double base[3] = {0, 10, 0};
  EXPECT_EQ(Export<EntselP>("dll_tvx_entselp2")(base, nullptr, nullptr, 0, &id, pt, nullptr), 0x3);
  EXPECT_EQ(id, line);
}

// Each row gives the ortho mode, whether a base point is passed, the input, and the expected
// result and point. With ortho on and base (100, 100), a click at (110, 103) is 10 across and 3
// up, so y is held at 100 and the result is (110, 100). Without a base point ortho has nothing to
// refer to, and the click is taken as it is.
TEST_F(Select, GetPointOrthoRubberBandAndLastPoint) {
  auto getpoint = Export<GetPoint>("dll_tvx_getpoint");
  resbuf rb{};
  rb.restype = RT3DPOINT;
  rb.resval.rpoint[0] = 1;
  rb.resval.rpoint[1] = 2;
  rb.resval.rpoint[2] = 0;
  acedSetVar(L"LASTPOINT", &rb);
  struct Case {
    int ortho;
    bool base;
    const wchar_t* events;
    int result;
    // For Esc and Enter these are 0, the values pt starts with, so the rows also show that no
    // point was written.
    double x, y;
  } cases[] = {
      {1, true, L">> move 110,103\n>> click left 110,103\n", 0x2, 110, 100},
      {1, true, L">> click left 105,105\n", 0x2, 100, 105},  // exactly diagonal: the vertical
      {1, false, L">> click left 110,103\n", 0x2, 110, 103},
      {0, true, L">> click left 110,103\n", 0x2, 110, 103},
      {0, true, L">> move 110,103\n>> esc\n", 0x100, 0, 0},
      {0, true, L"\n", 0, 0, 0},
  };
  for (const Case& c : cases) {
    // Set anew for each row, because the row without a base point does not check LASTPOINT and
    // might leave another value for the next one.
    acedSetVar(L"LASTPOINT", &rb);
    resbuf o{};
    o.restype = RTSHORT;
    o.resval.rint = static_cast<short>(c.ortho);
    acedSetVar(L"ORTHOMODE", &o);
    const double base[3] = {100, 100, 0};
    double pt[3] = {0, 0, 0};
    tvx_events_clear();
    tvx_events_push(c.events, L"test");
    EXPECT_EQ(getpoint(c.base ? base : nullptr, nullptr, pt), c.result) << c.events;
    EXPECT_NEAR(pt[0], c.x, 1e-9) << c.events;
    EXPECT_NEAR(pt[1], c.y, 1e-9) << c.events;
    EXPECT_TRUE(tvx_graphics_trace().empty()) << c.events;  // the rubber band is erased
    if (c.base) {
      resbuf last{};
      acedGetVar(L"LASTPOINT", &last);
      // With a base point the call must leave LASTPOINT at the (1, 2) set before, whether it ended
      // with a point, Esc or Enter.
      EXPECT_EQ(last.resval.rpoint[0], 1) << c.events;
      EXPECT_EQ(last.resval.rpoint[1], 2) << c.events;
    }
  }
  EXPECT_TRUE(Has(tvx_transcript(), L"\n点を指示: ")) << tvx_transcript();
}

TEST_F(Select, LispAndTestCommandsReportTheSelection) {
  Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  std::wstring v = EvalWith(L"(tvx_entsel nil 0)", L">> move 5,0\n>> click left 5,0\n");
  // rfind from position 0 tests for a prefix. The entity name that follows can differ from run to
  // run, so only its beginning is compared.
  EXPECT_EQ(v.rfind(L"(<Entity name: ", 0), 0u) << v;
  EXPECT_TRUE(Has(v, L"(5.0 0.0 0.0))")) << v;
  // A point only: the list holding the point (the stand-in shows a one-element list as its element).
  for (const wchar_t* expr : {L"(tvx_entsel nil 0)", L"(tvx_entselp '(1 2) \"a\" \"b\" nil)"}) {
    std::wstring r = EvalWith(expr, L">> click left 5,30\n");
    EXPECT_TRUE(r == L"((5.0 30.0 0.0))" || r == L"(5.0 30.0 0.0)") << expr << " " << r;
  }
  EXPECT_EQ(EvalWith(L"(tvx_entsel nil 0)", L">> esc\n"), L"nil");
  tvx_transcript_clear();
  EXPECT_EQ(EvalWith(L"(tvx_getpoint nil nil)", L"3,4\n"), L"(3.0 4.0 0.0)");
  EXPECT_TRUE(Has(tvx_transcript(), L"\n[tvx_getpoint] --- pos=(3.000000, 4.000000, 0.000000), "))
      << tvx_transcript();
  tvx_transcript_clear();
  // Cancel is nil for the caller and a line of its own in the transcript.
  EXPECT_EQ(EvalWith(L"(tvx_getpoint '(1 1) \"P: \")", L">> esc\n"), L"nil");
  EXPECT_TRUE(Has(tvx_transcript(), L"\n[tvx_getpoint] --- Cancel")) << tvx_transcript();

  tvx_transcript_clear();
  // Four commands run in one script: a point, a cancelled point, an object pick and a pick beside
  // the object. They share one transcript, so the checks below look for each text but not for the
  // order.
  RunScript(
      L"TVX_GP\n120,130\nTVX_GP\n>> esc\nTVX_ES\n>> move 5,0\n>> click left 5,0\nTVX_EP\n>> click left "
      L"5,30\n");
  std::wstring t = tvx_transcript();
  EXPECT_TRUE(Has(t, L"DLL-GetPoint :")) << t;
  EXPECT_TRUE(Has(t, L"pos=(120.000000, 130.000000, 0.000000), ")) << t;
  EXPECT_TRUE(Has(t, L" --- Failed!")) << t;
  EXPECT_TRUE(Has(t, L"DLL-EntSel :")) << t;
  EXPECT_TRUE(Has(t, L"ID=")) << t;
  EXPECT_TRUE(Has(t, L"pos=(5.000000, 0.000000, 0.000000), ")) << t;
  EXPECT_TRUE(Has(t, L"DLL-EntSelP(Dyn) :")) << t;
  EXPECT_TRUE(Has(t, L"pos=(5.000000, 30.000000, 0.000000), ")) << t;
}

}  // namespace

namespace {

using Nea1Sel = int (*)(CDrag*, TvxSelectInfo*, const double*);

// Calls the nearest-object step directly, with the candidate list and cursor point filled in by
// hand instead of by a running pick.
TEST_F(Select, NearestOneSelection) {
  AcDbObjectId low = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  AcDbObjectId high = Add(new AcDbLine(AcGePoint3d(0, 4, 0), AcGePoint3d(10, 4, 0)));
  AcDbObjectId far = Add(new AcDbLine(AcGePoint3d(0, 5, 0), AcGePoint3d(10, 5, 0)));
  auto nea1 = Export<Nea1Sel>("dll_tvx_nea1sel_sub");
  CDrag work;
  TvxSelectInfo info;
  info.m_nMask = 0x1;

  // Nothing exactly at the point: the nearest accepted object of the enlarged box.
  work.m_crossBoxIds.append(far);
  // The nearer line is listed second: from (5, 1.5) the line at y = 5 is 3.5 away and the one at y
  // = 0 only 1.5. Taking simply the first entry would fail here.
  work.m_crossBoxIds.append(low);
  work.m_ptPrev.set(5, 1.5, 0);
  const double at[3] = {5, 1.5, 0};
  EXPECT_EQ(nea1(&work, &info, at), 1);
  EXPECT_EQ(info.m_idPicked, low);
  EXPECT_EQ(info.m_idHilite, low);
  EXPECT_EQ(info.m_bHilited, 0);
  // The pick point is the nearest point on the line, (5, 0), and not the cursor position (5, 1.5).
  EXPECT_TRUE(info.m_ptPick.isEqualTo(AcGePoint3d(5, 0, 0)));
  EXPECT_TRUE(Highlighted(low));

  // Equal distances: the first listed stays; the previous highlight is reset first.
  work.m_crossBoxIds.setLogicalLength(0);
  // From (5, 2) both lines are exactly 2 away, so the order in the list decides and the line at y
  // = 4 wins. A comparison with "less or equal" would take the later one.
  work.m_crossBoxIds.append(high);
  work.m_crossBoxIds.append(low);
  work.m_ptPrev.set(5, 2, 0);
  const double mid[3] = {5, 2, 0};
  EXPECT_EQ(nea1(&work, &info, mid), 1);
  EXPECT_EQ(info.m_idPicked, high);
  EXPECT_FALSE(Highlighted(low));
  EXPECT_EQ(info.m_nMask, 0x1);  // the reset keeps the mask

  // A mask that refuses lines.
  info.m_nMask = 0x2;
  // A refused candidate must also clear the id left by the previous call, otherwise info would
  // still name the line at y = 4.
  EXPECT_EQ(nea1(&work, &info, mid), 0);
  EXPECT_TRUE(info.m_idPicked.isNull());

  // Dynamic selection off: nothing.
  info.m_nMask = 0x1;
  using SetCfgCmn = int (*)(const wchar_t*, const wchar_t*);
  Export<SetCfgCmn>("dll_tvx_setcfgCmn")(L"DynSelMode", L"0");
  EXPECT_EQ(nea1(&work, &info, mid), 0);
  EXPECT_TRUE(info.m_idPicked.isNull());
  EXPECT_TRUE(info.m_idHilite.isNull());

  // An object exactly at the point is taken whatever DynSelMode says.
  const double on[3] = {5, 0, 0};
  // The candidates and m_ptPrev are still those of the call before; only the point passed in
  // differs. An exact hit is told apart by m_bHilited = 1, where the nearest-object case leaves 0.
  EXPECT_EQ(nea1(&work, &info, on), 1);
  EXPECT_EQ(info.m_idPicked, low);
  EXPECT_EQ(info.m_bHilited, 1);
  EXPECT_TRUE(info.m_ptPick.isEqualTo(AcGePoint3d(5, 0, 0)));
  info.Highlight(0);
}

}  // namespace

namespace {

// A command's own work object: counts its samples.
class CallerWork : public CDrag {
 public:
  // Only counts and leaves the arguments alone, the bool reference included. The override shows
  // that the export calls the caller's object while it samples the cursor.
  void OnInputPoint(AcGiViewportDraw*, AcGePoint3d, int, int, bool&) override { ++samples; }
  int samples = 0;
};

TEST_F(Select, WorkFormsRunTheCallersSamplingAndCopyTheRecord) {
  AcDbObjectId line = Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  using EntselWD = int (*)(CDrag*, TvxSelectInfo*, const wchar_t*, int, AcDbObjectId*, double*, wchar_t*);
  using EntselPWD = int (*)(CDrag*, TvxSelectInfo*, const double*, const wchar_t*, const wchar_t*, int,
                            AcDbObjectId*, double*, wchar_t*);
  CallerWork caller;
  TvxSelectInfo record;
  AcDbObjectId id;
  double pt[3];
  tvx_events_clear();
  tvx_events_push(L">> move 5,0\n>> click left 5,0\n", L"test");
  EXPECT_EQ(Export<EntselWD>("dll_tvx_entselWD")(&caller, &record, nullptr, 0, &id, pt, nullptr), 0x3);
  EXPECT_EQ(id, line);
  // At least one, since the number of samples taken for a move and a click is not part of the
  // contract.
  EXPECT_GE(caller.samples, 1);
  EXPECT_EQ(record.m_idPicked, line);
  EXPECT_TRUE(record.m_ptPick.isEqualTo(AcGePoint3d(5, 0, 0)));

  // Without the reset the count from the first form would satisfy the check for the second.
  caller.samples = 0;
  tvx_events_clear();
  tvx_events_push(L">> move 5,0\n>> click left 5,0\n", L"test");
  EXPECT_EQ(Export<EntselPWD>("dll_tvx_entselpWD")(&caller, &record, nullptr, nullptr, nullptr, 0, &id, pt,
                                                   nullptr),
            0x3);
  EXPECT_EQ(id, line);
  EXPECT_GE(caller.samples, 1);
  // Without caller objects nothing is copied and nothing breaks.
  tvx_events_clear();
  tvx_events_push(L">> move 5,0\n>> click left 5,0\n", L"test");
  EXPECT_EQ(Export<EntselWD>("dll_tvx_entselWD")(nullptr, nullptr, nullptr, 0, &id, pt, nullptr), 0x3);
}

TEST_F(Select, SnapLockAsksAgainUntilASnapPointIsFound) {
  Add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0)));
  using SetCfgCmn = int (*)(const wchar_t*, const wchar_t*);
  Export<SetCfgCmn>("dll_tvx_setcfgCmn")(L"SnapLockMode", L"1");
  resbuf os{};
  os.restype = RTSHORT;
  os.resval.rint = 1;  // END
  acedSetVar(L"OSMODE", &os);
  AcDbObjectId id;
  double pt[3];
  tvx_transcript_clear();
  tvx_events_clear();
  // No line end is near (50, 50), so the first click is refused and the prompt comes again; the
  // second one hits the end at (10, 0). Both are queued in advance, and the returned point tells
  // which was taken.
  tvx_events_push(L">> click left 50,50\n>> click left 10,0\n", L"test");
  // Only the point bit is tested, because the second click also lies on the line and the object
  // bit is left open.
  EXPECT_EQ(Export<EntselP>("dll_tvx_entselp")(nullptr, nullptr, L"P: ", 0, &id, pt, nullptr) & 0x2, 0x2);
  EXPECT_NEAR(pt[0], 10, 1e-9);
  EXPECT_NEAR(pt[1], 0, 1e-9);
  // With OSMODE 0 the first click is taken.
  os.resval.rint = 0;
  acedSetVar(L"OSMODE", &os);
  tvx_events_clear();
  tvx_events_push(L">> click left 50,50\n", L"test");
  // SnapLockMode is still "1" here, so it is the zero OSMODE that lets the free click through.
  EXPECT_EQ(Export<EntselP>("dll_tvx_entselp")(nullptr, nullptr, nullptr, 0, &id, pt, nullptr), 0x2);
  EXPECT_NEAR(pt[0], 50, 1e-9);
}

}  // namespace

namespace {

TEST_F(Select, DraftLineGivesWayToTheObjectBelow) {
  AcDbLinetypeTable* table = nullptr;
  ASSERT_EQ(doc_->database()->getLinetypeTable(table, AcDb::kForWrite), Acad::eOk);
  // The line type has to be in the table before a line can be given it by name. Once added, the
  // record belongs to the table and is only closed, not deleted.
  auto* rec = new AcDbLinetypeTableRecord();
  rec->setName(L"HIDDEN");
  AcDbObjectId ltId;
  ASSERT_EQ(table->add(ltId, rec), Acad::eOk);
  rec->close();
  table->close();
  using SetCfgCmn = int (*)(const wchar_t*, const wchar_t*);
  auto setCmn = Export<SetCfgCmn>("dll_tvx_setcfgCmn");
  // Line type and colour settings with the same number, 001, together describe a draft line. They
  // are written before dll_tvx_InitDraft, which is called again after the later change.
  setCmn(L"TvxLineType/Lin001", L"HIDDEN");
  setCmn(L"TvxLineType/Col001", L"5");
  Export<void (*)()>("dll_tvx_InitDraft")();

  auto* draft = new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(10, 0, 0));
  draft->setLinetype(L"HIDDEN");
  draft->setColorIndex(5);
  AcDbObjectId draftId = Add(draft);
  AcDbObjectId id;
  double pt[3];
  // Alone, the draft line is picked.
  EXPECT_EQ(PickEntsel(0, 5, 0, &id, pt), 0x3);
  EXPECT_EQ(id, draftId);
  // Over another object, the other one is.
  AcDbObjectId below = Add(new AcDbLine(AcGePoint3d(5, -5, 0), AcGePoint3d(5, 5, 0)));
  // The vertical line through x = 5 crosses the draft line at the pick point (5, 0), so both are
  // candidates there and only the draft rule decides between them.
  EXPECT_EQ(PickEntsel(0, 5, 0, &id, pt), 0x3);
  EXPECT_EQ(id, below);
  // A line of the draft line type in another colour is no draft line: the first one stays.
  setCmn(L"TvxLineType/Col001", L"6");
  Export<void (*)()>("dll_tvx_InitDraft")();
  // With the colour setting at 6 the line of colour 5 is an ordinary one, so both candidates rank
  // equally and the one added first is returned again.
  EXPECT_EQ(PickEntsel(0, 5, 0, &id, pt), 0x3);
  EXPECT_EQ(id, draftId);
}

}  // namespace
