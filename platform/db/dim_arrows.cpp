// The predefined arrow blocks ("_Oblique", "_Dot", ...): made on first use by name, drawn as the
// host draws them at unit size with the tip on the origin and the dimension line coming in from -X.
#include <cmath>

#include "db/dbents.h"
#include "db/internal.h"

namespace {
enum class Piece { kLine, kSolid, kCircle, kArc, kPolyline };

// One entity of an arrow block. Lines: p[0]-p[1]; solids: p[0..n) (3 or 4 corners in the SOLID's
// order); circles and arcs: centre p[0], radius r, angles a0-a1 (degrees); polylines: p[0..n),
// closed, with one bulge for every vertex and a constant width.
struct ArrowPiece {
  Piece kind;
  int n;
  double p[4][2];
  double r, a0, a1;
  bool closed;
  double bulge, width;
};

struct ArrowDef {
  const wchar_t* name;
  ArrowPiece pieces[4];
  int count;
};

constexpr double k6 = 1.0 / 6;                 // half the base of the 1:3 arrows
constexpr double kT15 = 0.2679491924311227;    // tan 15 degrees (_Open30)
constexpr double kDatum = 0.5773502691896258;  // half side of the unit-high datum triangle

const ArrowPiece kTail{Piece::kLine, 2, {{-0.5, 0}, {-1, 0}}, 0, 0, 0, false, 0, 0};
const ArrowPiece kTailFromTip{Piece::kLine, 2, {{0, 0}, {-1, 0}}, 0, 0, 0, false, 0, 0};

const ArrowDef kArrows[] = {
    {L"_ClosedBlank", {{Piece::kPolyline, 3, {{0, 0}, {-1, k6}, {-1, -k6}}, 0, 0, 0, true, 0, 0}}, 1},
    {L"_Closed",
     {{Piece::kPolyline, 3, {{0, 0}, {-1, k6}, {-1, -k6}}, 0, 0, 0, true, 0, 0},
      {Piece::kLine, 2, {{0, 0}, {-1, 0}}, 0, 0, 0, false, 0, 0}},
     2},
    {L"_Dot", {{Piece::kPolyline, 2, {{-0.25, 0}, {0.25, 0}}, 0, 0, 0, true, 1, 0.5}, kTail}, 2},
    {L"_DotSmall", {{Piece::kPolyline, 2, {{-0.0625, 0}, {0.0625, 0}}, 0, 0, 0, true, 1, 0.125}}, 1},
    {L"_DotBlank", {{Piece::kCircle, 1, {{0, 0}}, 0.5, 0, 0, false, 0, 0}, kTail}, 2},
    {L"_Small", {{Piece::kCircle, 1, {{0, 0}}, 0.25, 0, 0, false, 0, 0}}, 1},
    {L"_Origin", {{Piece::kCircle, 1, {{0, 0}}, 0.5, 0, 0, false, 0, 0}, kTailFromTip}, 2},
    {L"_Origin2",
     {{Piece::kCircle, 1, {{0, 0}}, 0.5, 0, 0, false, 0, 0},
      {Piece::kCircle, 1, {{0, 0}}, 0.25, 0, 0, false, 0, 0},
      kTail},
     3},
    {L"_Open", {{Piece::kPolyline, 3, {{-1, k6}, {0, 0}, {-1, -k6}}, 0, 0, 0, false, 0, 0}, kTailFromTip}, 2},
    {L"_Open30",
     {{Piece::kPolyline, 3, {{-1, kT15}, {0, 0}, {-1, -kT15}}, 0, 0, 0, false, 0, 0}, kTailFromTip},
     2},
    {L"_Open90",
     {{Piece::kPolyline, 3, {{-0.5, 0.5}, {0, 0}, {-0.5, -0.5}}, 0, 0, 0, false, 0, 0}, kTailFromTip},
     2},
    {L"_Oblique", {{Piece::kLine, 2, {{-0.5, -0.5}, {0.5, 0.5}}, 0, 0, 0, false, 0, 0}}, 1},
    {L"_ArchTick", {{Piece::kPolyline, 2, {{-0.5, -0.5}, {0.5, 0.5}}, 0, 0, 0, false, 0, 0.15}}, 1},
    {L"_BoxBlank",
     {{Piece::kPolyline, 4, {{-0.5, -0.5}, {0.5, -0.5}, {0.5, 0.5}, {-0.5, 0.5}}, 0, 0, 0, true, 0, 0},
      kTail},
     2},
    {L"_BoxFilled",
     {{Piece::kSolid, 4, {{-0.5, -0.5}, {0.5, -0.5}, {-0.5, 0.5}, {0.5, 0.5}}, 0, 0, 0, false, 0, 0}, kTail},
     2},
    {L"_DatumBlank", {{Piece::kPolyline, 3, {{0, kDatum}, {-1, 0}, {0, -kDatum}}, 0, 0, 0, true, 0, 0}}, 1},
    {L"_DatumFilled", {{Piece::kSolid, 3, {{0, kDatum}, {-1, 0}, {0, -kDatum}}, 0, 0, 0, false, 0, 0}}, 1},
    {L"_Integral",
     {{Piece::kArc, 1, {{-0.3535534, 0}}, 0.3535534, 270, 360, false, 0, 0},
      {Piece::kArc, 1, {{0.3535534, 0}}, 0.3535534, 90, 180, false, 0, 0}},
     2},
    {L"_None", {}, 0},
};

AcGePoint3d pt(const double p[2]) {
  return AcGePoint3d(p[0], p[1], 0);
}

AcDbEntity* makePiece(const ArrowPiece& a) {
  constexpr double kDeg = 3.14159265358979323846 / 180;
  switch (a.kind) {
    case Piece::kLine:
      return new AcDbLine(pt(a.p[0]), pt(a.p[1]));
    case Piece::kSolid:
      return a.n == 4 ? new AcDbSolid(pt(a.p[0]), pt(a.p[1]), pt(a.p[2]), pt(a.p[3]))
                      : new AcDbSolid(pt(a.p[0]), pt(a.p[1]), pt(a.p[2]));
    case Piece::kCircle:
      return new AcDbCircle(pt(a.p[0]), AcGeVector3d::kZAxis, a.r);
    case Piece::kArc:
      return new AcDbArc(pt(a.p[0]), a.r, a.a0 * kDeg, a.a1 * kDeg);
    case Piece::kPolyline: {
      auto* pl = new AcDbPolyline(a.n);
      for (int i = 0; i < a.n; ++i) pl->addVertexAt(i, AcGePoint2d(a.p[i][0], a.p[i][1]), a.bulge);
      pl->setClosed(a.closed);
      pl->setConstantWidth(a.width);
      return pl;
    }
  }
  return nullptr;
}
}  // namespace

Acad::ErrorStatus tvxArrowBlockId(AcDbDatabase* db, const ACHAR* name, AcDbObjectId& id) {
  id.setNull();
  std::wstring n = name ? name : L"";
  if (n.empty() || n == L".") return Acad::eOk;
  if (!db) return Acad::eNoDatabase;
  const ArrowDef* def = nullptr;
  for (const ArrowDef& a : kArrows)
    if (tvxNameEqual(n, a.name) || tvxNameEqual(n, a.name + 1)) def = &a;
  auto* bt = tvxPeekAs<AcDbBlockTable>(db->blockTableId());
  if (!bt) return Acad::eNoDatabase;
  // A drawing's own block named like a predefined arrow without its underscore ("DOT") is that
  // block, not the predefined one.
  if (def && n[0] != L'_' && bt->getAt(n.c_str(), id) == Acad::eOk) return Acad::eOk;
  if (!def) {
    // Any existing block may serve as an arrow.
    return bt->getAt(n.c_str(), id) == Acad::eOk ? Acad::eOk : Acad::eInvalidInput;
  }
  if (bt->getAt(def->name, id) == Acad::eOk) return Acad::eOk;
  bool wasWrite = bt->isWriteEnabled();
  if (!wasWrite) bt->m_writeOpen = true;
  auto* rec = new AcDbBlockTableRecord();
  rec->setName(def->name);
  Acad::ErrorStatus es = bt->add(id, rec);
  if (!wasWrite) {
    bt->m_writeOpen = false;
    bt->m_modified = false;
  }
  if (es != Acad::eOk) return es;
  for (int i = 0; i < def->count; ++i) {
    AcDbEntity* e = makePiece(def->pieces[i]);
    // BYBLOCK on layer "0": the arrow takes the dimension's colour.
    e->setColorIndex(0);
    e->setLayer(L"0");
    rec->appendAcDbEntity(e);
    e->close();
  }
  rec->close();
  return Acad::eOk;
}
