// The mixed drawings the DXF benchmarks save and read: entities laid out on a grid of 1,000 a row,
// their kinds taken in turn from a cycle.
#pragma once

#include <algorithm>
#include <vector>

#include "db/db.h"

namespace tvxbench {

enum class Kind {
  kLine,
  kCircle,
  kArc,
  kPolyline,      // three vertices, the middle one starting an arc
  kPolyline4,     // four vertices, every other one closed
  kText,          // with extended data
  kInsert,        // of a small block, turned and scaled
  kDimension,     // rotated, with its block
};

// A small block of a circle and a cross, named BOLT.
inline AcDbObjectId AddBoltBlock(AcDbDatabase* db) {
  AcDbBlockTable* bt = nullptr;
  db->getBlockTable(bt, AcDb::kForWrite);
  auto* bolt = new AcDbBlockTableRecord();
  bolt->setName(L"BOLT");
  AcDbObjectId boltId, unused;
  bt->add(boltId, bolt);
  bt->close();
  bolt->appendAcDbEntity(unused, new AcDbCircle(AcGePoint3d(0, 0, 0), AcGeVector3d::kZAxis, 0.3));
  bolt->appendAcDbEntity(unused, new AcDbLine(AcGePoint3d(-0.4, 0, 0), AcGePoint3d(0.4, 0, 0)));
  bolt->appendAcDbEntity(unused, new AcDbLine(AcGePoint3d(0, -0.4, 0), AcGePoint3d(0, 0.4, 0)));
  bolt->close();
  return boltId;
}

inline AcDbDatabase* MakeDrawing(int count, const std::vector<Kind>& cycle) {
  auto* db = new AcDbDatabase(true, true);
  db->tvxSetUndoctl(0);
  tvxRegApp(db, L"TVXBENCH");
  AcDbObjectId boltId;
  if (std::find(cycle.begin(), cycle.end(), Kind::kInsert) != cycle.end()) boltId = AddBoltBlock(db);

  AcDbBlockTableRecord* ms = nullptr;
  acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForWrite);
  for (int i = 0; i < count; ++i) {
    double x = i % 1000, y = i / 1000;
    AcDbEntity* e = nullptr;
    Kind kind = cycle[static_cast<size_t>(i) % cycle.size()];
    switch (kind) {
      case Kind::kLine:
        e = new AcDbLine(AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y + 1, 0));
        break;
      case Kind::kCircle:
        e = new AcDbCircle(AcGePoint3d(x, y, 0), AcGeVector3d::kZAxis, 0.5);
        break;
      case Kind::kArc:
        e = new AcDbArc(AcGePoint3d(x, y, 0), 0.5, 0.0, 1.5);
        break;
      case Kind::kPolyline:
      case Kind::kPolyline4: {
        auto* p = new AcDbPolyline();
        p->addVertexAt(0, AcGePoint2d(x, y));
        p->addVertexAt(1, AcGePoint2d(x + 1, y), 0.5);
        p->addVertexAt(2, AcGePoint2d(x + 1, y + 1));
        if (kind == Kind::kPolyline4) {
          p->addVertexAt(3, AcGePoint2d(x, y + 1));
          p->setClosed(i % 2 == 0);
        }
        e = p;
        break;
      }
      case Kind::kText: {
        auto* t = new AcDbText(AcGePoint3d(x, y, 0), L"TEXT 図", AcDbObjectId(), 0.25);
        resbuf* xd = acutBuildList(1001, L"TVXBENCH", 1000, L"v", 1070, i % 100, 0);
        t->setXData(xd);
        acutRelRb(xd);
        e = t;
        break;
      }
      case Kind::kInsert: {
        auto* ref = new AcDbBlockReference(AcGePoint3d(x, y, 0), boltId);
        ref->setRotation(0.25 * (i % 8));
        ref->setScaleFactors(AcGeScale3d(0.5, 0.5, 0.5));
        e = ref;
        break;
      }
      case Kind::kDimension:
        e = new AcDbRotatedDimension(0, AcGePoint3d(x, y, 0), AcGePoint3d(x + 1, y, 0), AcGePoint3d(x + 0.5, y + 0.5, 0),
                                     nullptr, AcDbObjectId());
        break;
    }
    ms->appendAcDbEntity(e);
    if (auto* d = AcDbDimension::cast(e)) d->recomputeDimBlock();
    e->close();
  }
  ms->close();
  return db;
}

}  // namespace tvxbench
