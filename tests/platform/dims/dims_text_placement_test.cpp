// Text placement in dimension blocks: every kind, every DIMTAD, DIMGAP either sign, text inside and
// outside. The text box (text metrics) never crosses a line or arc of the block, lies DIMGAP off the
// nearest one on the side DIMTAD names, and a reader of the saved file finds the same text middle.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "dims_fixture.h"
#include "ge/text_metrics.h"

namespace {
constexpr double kPi = 3.14159265358979323846;

struct Kind {
  const char* name;
  // Makes the dimension with its text inside (false: too little room, text outside).
  std::function<AcDbDimension*(bool inside)> make;
};

const Kind kKinds[] = {
    {"rotated",
     [](bool in) {
       return new AcDbRotatedDimension(0, AcGePoint3d(0, 0, 0), AcGePoint3d(in ? 40 : 4, 0, 0),
                                       AcGePoint3d(2, -15, 0));
     }},
    {"aligned",
     [](bool in) {
       double s = in ? 30 : 3;
       return new AcDbAlignedDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(s, s, 0), AcGePoint3d(-5, 8, 0));
     }},
    {"angular3",
     [](bool in) {
       double r = in ? 30 : 3;
       return new AcDb3PointAngularDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(40, 0, 0),
                                             AcGePoint3d(0, 40, 0), AcGePoint3d(r * 0.7071, r * 0.7071, 0));
     }},
    {"angular2",
     [](bool in) {
       double r = in ? 30 : 3;
       return new AcDb2LineAngularDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(-40, 0, 0),
                                            AcGePoint3d(0, 0, 0), AcGePoint3d(0, -40, 0),
                                            AcGePoint3d(-r * 0.7071, -r * 0.7071, 0));
     }},
    {"arc length",
     [](bool in) {
       double r = in ? 25 : 2, at = (in ? 30 : 2.5) * std::sqrt(0.5);
       return new AcDbArcDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(r, 0, 0), AcGePoint3d(0, r, 0),
                                   AcGePoint3d(at, at, 0));
     }},
    {"radial",
     [](bool in) {
       return new AcDbRadialDimension(AcGePoint3d(0, 0, 0), AcGePoint3d(-20, 14, 0), in ? 0 : 10);
     }},
    {"diametric",
     [](bool in) {
       double r = in ? 20 : 2;
       return new AcDbDiametricDimension(AcGePoint3d(r, -r, 0), AcGePoint3d(-r, r, 0), 0);
     }},
    {"jogged",
     [](bool) {
       return new AcDbRadialDimensionLarge(AcGePoint3d(0, 0, 0), AcGePoint3d(60, 80, 0),
                                           AcGePoint3d(30, 10, 0), AcGePoint3d(30, 40, 0), kPi / 4);
     }},
    {"ordinate",
     [](bool in) {
       return new AcDbOrdinateDimension(in, AcGePoint3d(10, 10, 0),
                                        AcGePoint3d(in ? 10 : 40, in ? 40 : 25, 0));
     }},
};

struct Box {
  AcGePoint3d c;
  AcGeVector3d ux, uy;
  double hx = 0, hy = 0;
  bool Inside(const AcGePoint3d& p, double shrink) const {
    AcGeVector3d r = p - c;
    return std::fabs(r.dotProduct(ux)) < hx - shrink && std::fabs(r.dotProduct(uy)) < hy - shrink;
  }
  // Distance of a point outside the box to it.
  double Distance(const AcGePoint3d& p) const {
    AcGeVector3d r = p - c;
    double dx = std::max(0.0, std::fabs(r.dotProduct(ux)) - hx),
           dy = std::max(0.0, std::fabs(r.dotProduct(uy)) - hy);
    return std::hypot(dx, dy);
  }
};

// Points along the block's lines and arcs (dense enough to see a crossing or measure a gap).
std::vector<AcGePoint3d> PiecePoints(AcDbEntity* e) {
  std::vector<AcGePoint3d> out;
  const int n = 4000;
  if (auto* l = AcDbLine::cast(e)) {
    for (int i = 0; i <= n; ++i)
      out.push_back(l->startPoint() + (l->endPoint() - l->startPoint()) * (double(i) / n));
  } else if (auto* a = AcDbArc::cast(e)) {
    double s = a->startAngle(), t = a->endAngle();
    if (t < s) t += 2 * kPi;
    for (int i = 0; i <= n; ++i) {
      double ang = s + (t - s) * i / n;
      out.push_back(a->center() + AcGeVector3d(std::cos(ang), std::sin(ang), 0) * a->radius());
    }
  }
  return out;
}

}  // namespace

// The texts: the measurement alone, and with a fit's tolerance stacked two lines high.
const wchar_t* const kTexts[] = {L"", L"<>H7{\\H1x;\\S+0.025^ 0;}"};

TEST_F(DimTest, TextBoxClearsTheLinesAtTheGapOnTheSideDimtadNames) {
  std::vector<AcDbObjectId> ids;
  std::vector<std::string> names;
  for (const wchar_t* text : kTexts)
    for (const Kind& k : kKinds)
      for (bool inside : {true, false})
        for (int tad = 0; tad <= 4; ++tad)
          for (double gap : {0.625, -0.625}) {
            AcDbDimension* d = k.make(inside);
            d->setDatabaseDefaults(Db());
            ASSERT_EQ(d->setDimensionText(text), Acad::eOk);
            ASSERT_EQ(d->setDimtad(tad), Acad::eOk);
            ASSERT_EQ(d->setDimgap(gap), Acad::eOk);
            ids.push_back(Add(d));
            char what[128];
            std::snprintf(what, sizeof what, "%s %s DIMTAD %d DIMGAP %g%s", k.name, inside ? "inside" : "outside",
                          tad, gap, *text ? " stacked" : "");
            names.push_back(what);
          }
  std::string expected;
  for (size_t i = 0; i < ids.size(); ++i) {
    const char* what = names[i].c_str();
    AcDbDimension* d = nullptr;
    ASSERT_EQ(acdbOpenObject(d, ids[i], AcDb::kForRead), Acad::eOk);
    int tad = d->dimtad();
    double gap = std::fabs(d->dimgap());
    AcDbBlockTableRecord* rec = nullptr;
    ASSERT_EQ(acdbOpenObject(rec, d->dimBlockId(), AcDb::kForRead), Acad::eOk);
    std::vector<std::vector<AcGePoint3d>> pieces;
    Box box;
    int texts = 0, frames = 0, frameLeft = 0;
    for (AcDbObjectId id : rec->tvxEntities()) {
      AcDbEntity* e = nullptr;
      ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
      if (frameLeft > 0 && AcDbLine::cast(e)) {
        // A negative DIMGAP frames the text with four lines that follow it.
        --frameLeft, ++frames;
      } else if (auto* m = AcDbMText::cast(e)) {
        ++texts;
        if (d->dimgap() < 0) frameLeft = 4;
        // The box as readers draw it: a stack is two lines high.
        tvxge::MTextSize size = tvxge::MTextDrawnSize(m->contentsConst(), m->textHeight());
        box.c = m->location();
        box.ux = AcGeVector3d(std::cos(m->rotation()), std::sin(m->rotation()), 0);
        box.uy = AcGeVector3d(-box.ux.y, box.ux.x, 0);
        box.hx = size.width / 2;
        box.hy = size.height / 2;
      } else if (auto pts = PiecePoints(e); !pts.empty()) {
        pieces.push_back(pts);
      }
      e->close();
    }
    rec->close();
    ASSERT_EQ(texts, 1) << what;
    ExpectPoint(d->textPosition(), box.c.x, box.c.y, what);
    // Nothing crosses the text; the nearest piece is DIMGAP away.
    double nearest = 1e300;
    AcGePoint3d nearestPt;
    for (const auto& pts : pieces) {
      for (const auto& p : pts) {
        EXPECT_FALSE(box.Inside(p, 1e-6)) << what << " crossed at " << p.x << "," << p.y;
        double dist = box.Distance(p);
        if (dist < nearest) nearest = dist, nearestPt = p;
      }
    }
    EXPECT_EQ(frames, d->dimgap() < 0 ? 4 : 0) << what;
    EXPECT_NEAR(nearest, gap, 0.01) << what;
    // The side: above (1, 3) or below (4) the line in the text's own up direction, on it for 0
    // (beside the box, within its height: an arc through a tall box leaves it near a corner).
    double up = (box.c - nearestPt).dotProduct(box.uy);
    if (tad == 1 || tad == 3) EXPECT_GT(up, box.hy / 2) << what;
    if (tad == 4) EXPECT_LT(up, -box.hy / 2) << what;
    if (tad == 2) EXPECT_GT(std::fabs(up), box.hy / 2) << what;
    if (tad == 0) EXPECT_LT(std::fabs(up), box.hy) << what;
    char line[96];
    std::snprintf(line, sizeof line, "%.4f %.4f %.4f\n", box.c.x, box.c.y,
                  d->tvxIsAngular() ? d->measurement() * 180 / kPi : d->measurement());
    expected += line;
    d->close();
  }
  // A reader finds the same text middle (group 11) and measurement, and the file audits clean.
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  std::string file = tvxtest::SandboxDir() + "/placement.dxf";
  ASSERT_EQ(Db()->saveAs(Wide(file).c_str()), Acad::eOk);
  std::string out;
  int rc = tvxtest::RunEzdxf("midpoints",
                             "import sys, math, ezdxf\n"
                             "doc = ezdxf.readfile(sys.argv[1])\n"
                             "a = doc.audit()\n"
                             "for e in a.errors + a.fixes: print('AUDIT', e.message)\n"
                             "for d in doc.modelspace().query('DIMENSION ARC_DIMENSION "
                             "LARGE_RADIAL_DIMENSION'):\n"
                             "    m = d.dxf.actual_measurement\n"
                             "    if d.dimtype in (2, 5): m = math.degrees(m)\n"
                             "    p = d.dxf.text_midpoint\n"
                             "    print('%.4f %.4f %.4f' % (p.x, p.y, m))\n",
                             file, out);
  EXPECT_EQ(rc, 0) << out;
  EXPECT_EQ(out, expected);
}

// Texts, attribute definitions, multi-line texts and dimension text made in a turned UCS read along
// its X axis; an angle typed for a text is taken from that axis.
TEST_F(DimTest, TextsMadeInATurnedUcsReadAlongItsXAxis) {
  Run(L"UCS\nZ\n30\nTEXT\n0,0\n2.5\n\nabc\n\nTEXT\n5,5\n2.5\n10\ndef\n\n-ATTDEF\n\nTAG\nprompt\nval\n0,0\n2."
      L"5\n\n"
      L"MTEXT\n0,0\n20,-5\nmulti\n\nDIMLINEAR\n0,0\n10,0\n5,5\n");
  std::vector<double> texts, attdefs, mtexts;
  AcDbBlockTableRecord* ms = nullptr;
  ASSERT_EQ(acdbOpenObject(ms, Db()->modelSpaceId(), AcDb::kForRead), Acad::eOk);
  double horizontal = 1;
  for (AcDbObjectId id : ms->tvxEntities()) {
    AcDbEntity* e = nullptr;
    ASSERT_EQ(acdbOpenObject(e, id, AcDb::kForRead), Acad::eOk);
    if (auto* a = AcDbAttributeDefinition::cast(e))
      attdefs.push_back(a->rotation());
    else if (auto* t = AcDbText::cast(e))
      texts.push_back(t->rotation());
    else if (auto* m = AcDbMText::cast(e))
      mtexts.push_back(m->rotation());
    else if (auto* d = AcDbDimension::cast(e))
      horizontal = d->horizontalRotation();
    e->close();
  }
  ms->close();
  const double deg = kPi / 180;
  ASSERT_EQ(texts.size(), 2u) << Transcript().size();
  EXPECT_NEAR(texts[0], 30 * deg, 1e-9);
  EXPECT_NEAR(texts[1], 40 * deg, 1e-9);
  ASSERT_EQ(attdefs.size(), 1u);
  EXPECT_NEAR(attdefs[0], 30 * deg, 1e-9);
  ASSERT_EQ(mtexts.size(), 1u);
  EXPECT_NEAR(mtexts[0], 30 * deg, 1e-9);
  EXPECT_NEAR(horizontal, -30 * deg, 1e-9);
}
