// Editing by grips and by the properties palette, which on the host happen without a typed
// command. GRIP_STRETCH is the name the host runs a grip stretch under: here it is a command that
// takes the grip (a line's end or middle, a leader's vertex, a multi-line text's location) and its
// new place, so scripts can run it. The palette directive (`>> palette move HANDLE dx,dy`) moves an
// entity the way the palette does: outside any command.
#include <cmath>
#include <cwchar>
#include <string>
#include <vector>

#include "db/db.h"
#include "ed/cmdproc.h"
#include "ed/docs.h"
#include "ed/hostcmd_util.h"
#include "ed/input.h"
#include "ed/internal.h"
#include "ed/stretch.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"

namespace {
using namespace tvxhost;

// One grip of an entity: which kind of change dragging it makes.
struct Grip {
  AcDbObjectId id;
  enum Kind { kLineStart, kLineEnd, kLineMiddle, kLeaderVertex, kTextLocation } kind;
  int vertex = 0;
};

// The grip nearest the point within the grip box, over the current space.
bool FindGrip(const AcGePoint3d& at, Grip& grip) {
  AcDbDatabase* db = CurDb();
  if (!db) return false;
  AcDbBlockTableRecord* space = nullptr;
  if (acdbOpenObject(space, db->currentSpaceId(), AcDb::kForRead) != Acad::eOk) return false;
  std::vector<AcDbObjectId> ids = space->tvxEntities();
  space->close();
  double best = tvx_sysvar_real(L"VIEWSIZE", 297) / 700.0 * tvx_sysvar_int(L"GRIPSIZE", 5);
  bool found = false;
  auto consider = [&](const AcGePoint3d& p, AcDbObjectId id, Grip::Kind kind, int vertex) {
    double d = std::hypot(p.x - at.x, p.y - at.y);
    if (d > best) return;
    best = d;
    grip.id = id;
    grip.kind = kind;
    grip.vertex = vertex;
    found = true;
  };
  for (AcDbObjectId id : ids) {
    if (id.isErased()) continue;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) continue;
    if (auto* line = AcDbLine::cast(e)) {
      AcGePoint3d s = line->startPoint(), t = line->endPoint();
      consider(s, id, Grip::kLineStart, 0);
      consider(t, id, Grip::kLineEnd, 0);
      consider(s + (t - s) / 2, id, Grip::kLineMiddle, 0);
    } else if (auto* leader = AcDbLeader::cast(e)) {
      for (int i = 0; i < leader->numVertices(); ++i) consider(leader->vertexAt(i), id, Grip::kLeaderVertex, i);
    } else if (auto* text = AcDbMText::cast(e)) {
      consider(text->location(), id, Grip::kTextLocation, 0);
    }
    e->close();
  }
  return found;
}

int GripStretch() {
  AcGePoint3d from, to;
  Grip grip;
  for (;;) {
    int rc = GetPt(L"\nグリップを指定: ", nullptr, 0, nullptr, from);
    if (rc != RTNORM) return rc == RTNONE ? RTNORM : RTCAN;
    if (FindGrip(from, grip)) break;
    tvx_transcript_append(L"\nグリップが見つかりません。");
  }
  int rc = GetPt(L"\n** ストレッチ **\nストレッチ点を指定: ", nullptr, 0, &from, to);
  if (rc != RTNORM) return rc == RTNONE ? RTNORM : RTCAN;
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, grip.id, AcDb::kForWrite) != Acad::eOk) return RTERROR;
  AcGeVector3d move = to - from;
  switch (grip.kind) {
    case Grip::kLineStart:
      AcDbLine::cast(e)->setStartPoint(to);
      break;
    case Grip::kLineEnd:
      AcDbLine::cast(e)->setEndPoint(to);
      break;
    case Grip::kLineMiddle:
    case Grip::kTextLocation:
      TransformWithXData(e, AcGeMatrix3d::translation(move));
      break;
    case Grip::kLeaderVertex:
      AcDbLeader::cast(e)->setVertexAt(grip.vertex, to);
      break;
  }
  e->close();
  tvx_stretch_follow_hatches({grip.id});
  return RTNORM;
}

struct Registrar {
  Registrar() { tvx_register_host_command(L"GRIP_STRETCH", GripStretch); }
} g_registrar;

}  // namespace

bool tvx_palette_directive(const std::vector<std::wstring>& args) {
  // move HANDLE dx,dy
  if (args.size() != 3 || Upper(args[0]) != L"MOVE") return false;
  AcDbDatabase* db = CurDb();
  AcDbObjectId id;
  if (!db || db->getAcDbObjectId(id, false, AcDbHandle(args[1].c_str())) != Acad::eOk || id.isNull() ||
      id.isErased())
    return false;
  double dx = 0, dy = 0;
  if (std::swscanf(args[2].c_str(), L"%lf,%lf", &dx, &dy) != 2) return false;
  return tvx_run_outside_command([&] {
    AcApDocument* doc = acDocManager->curDocument();
    bool locked = acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk;
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForWrite) == Acad::eOk) {
      TransformWithXData(e, AcGeMatrix3d::translation(AcGeVector3d(dx, dy, 0)));
      e->close();
      tvx_stretch_follow_hatches({id});
    }
    if (locked) acDocManager->unlockDocument(doc);
  });
}
