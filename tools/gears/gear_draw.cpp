/*
 * Runs the gear dialog and draws its result as an outline in model space. Half a tooth is built
 * about the origin, mirrored, and copied around the circle; two centre lines follow, and
 * everything is scaled, turned to the UCS and appended around WCS (-1000, -1000). From there the
 * user drags it into place, or it is erased on cancel. Entities belong to an EntityList until the
 * database has taken them, so an early return frees them. The centre lines must stay last in that
 * list, since they are recognised by position.
 */
#include "gear_draw.h"

#include <cmath>
#include <memory>
#include <vector>

#include "tvx_objscale.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// A fillet radius below this counts as zero and leaves the corner sharp.
constexpr double kTiny = 1e-6;

// The outline as it is built, before it reaches the drawing; owns its entities.
using EntityList = std::vector<std::unique_ptr<AcDbEntity>>;

double AngleOf(const AcGePoint3d& p, const AcGePoint3d& centre = AcGePoint3d::kOrigin) {
  return std::atan2(p.y - centre.y, p.x - centre.x);
}

// The right flank of the tooth on the positive Y axis, from the large circle down to the small
// one; inside the base circle it runs radially.
AcGePoint3dArray FlankPoints(const TvxGearResults& r) {
  AcGePoint3dArray points;
  // The diameter falls by 0.2 per point. With da 24 and df 19.5, n is int(24.5) = 24: points 0 to
  // 22 run from 24 to 19.6, and point 23, at 19.4, is set to 19.5 so that the flank ends on the
  // small circle.
  const int n = static_cast<int>((r.da - r.df) * 5 + 2);
  // Half the tooth's angle at the base circle, in radians: sb 6 and db 60 give 0.1.
  const double thickness = r.sb / r.db;
  for (int i = 0; i < n; ++i) {
    double D = r.da - 0.2 * i;
    const bool last = D < r.df;
    if (last) D = r.df;
    // c is the cosine of the pressure angle at D. Inside the base circle db / D exceeds 1 and no
    // involute exists; the clamp makes phi 0 and psi constant, which gives the radial part.
    const double c = std::fmin(1.0, r.db / D);
    const double phi = std::atan(std::sqrt(1 - c * c) / c);
    const double psi = thickness - (std::tan(phi) - phi);
    points.append(AcGePoint3d(D / 2 * std::sin(psi), D / 2 * std::cos(psi), 0));
    if (last) break;
  }
  return points;
}

// arc stays null when no fillet is wanted; the two points are where HalfTooth trims the flank and
// the tip or root arc.
struct Fillet {
  std::unique_ptr<AcDbArc> arc;
  AcGePoint3d onFlank, onArc;
};

// A fillet of the given radius between the flank and an arc about the origin: its centre starts
// where the flank's offset meets the circle of `centreRadius`, then turns about the origin until
// it lies `radius` off the flank. `tip` chooses the side (tip: inside the tooth; root: in the gap).
bool MakeFillet(const AcDbSpline& flank, const AcDbArc& arc, double radius, bool tip, Fillet& out) {
  // A centre on this circle keeps the fillet tangent to the tip or root arc however far it is
  // turned.
  const double centreRadius = tip ? arc.radius() - radius : arc.radius() + radius;
  AcArray<AcDbEntity*> offsets;
  if (flank.getOffsetCurves(tip ? radius : -radius, offsets) != Acad::eOk || offsets.isEmpty()) {
    for (int i = 0; i < offsets.length(); ++i) delete offsets[i];
    return false;
  }
  AcDbCircle circle(AcGePoint3d::kOrigin, AcGeVector3d::kZAxis, centreRadius);
  AcGePoint3dArray hits;
  offsets[0]->intersectWith(&circle, AcDb::kOnBothOperands, hits);
  for (int i = 0; i < offsets.length(); ++i) delete offsets[i];
  if (hits.isEmpty() || !(centreRadius > 0)) return false;
  AcGePoint3d P = hits[0], Q;
  for (int step = 0; step < 100; ++step) {
    if (flank.getClosestPointTo(P, Q, false) != Acad::eOk) return false;
    const double b = P.distanceTo(Q);
    if (std::fabs(radius - b) < 1e-15) break;
    // The distance error is taken as an arc length on the centre circle. For a tip radius 0.5, b
    // 0.48 and centreRadius 10 the turn is +0.002 rad, counter-clockwise away from the right
    // flank; the root centre lies on the flank's other side, so its sign is reversed.
    const double turn = tip ? (radius - b) / centreRadius : (b - radius) / centreRadius;
    P.transformBy(AcGeMatrix3d::rotation(turn, AcGeVector3d::kZAxis, AcGePoint3d::kOrigin));
  }
  if (flank.getClosestPointTo(P, out.onFlank, false) != Acad::eOk ||
      arc.getClosestPointTo(P, out.onArc, false) != Acad::eOk)
    return false;
  // The distance reached serves as radius, so the arc starts on the flank. Arcs run
  // counter-clockwise, which here is from the flank point to the arc point at tip and root alike.
  out.arc = std::make_unique<AcDbArc>(P, P.distanceTo(out.onFlank), AngleOf(out.onFlank, P), AngleOf(out.onArc, P));
  return true;
}

// One half tooth: flank, tip arc, root arc and the fillets; false after the fillet's alert.
bool HalfTooth(const TvxGearResults& r, EntityList& list) {
  const AcGePoint3dArray points = FlankPoints(r);
  if (points.length() < 2) return false;
  auto flank = std::make_unique<AcDbSpline>(points, 4, 0.0);
  const AcGePoint3d first = points[0], last = points[points.length() - 1];
  auto tipArc = std::make_unique<AcDbArc>(AcGePoint3d::kOrigin, first.distanceTo(AcGePoint3d::kOrigin), AngleOf(first),
                                          kPi / 2);
  // Half a pitch is kPi / z: with 20 teeth the root arc starts at 90 - 9 = 81 degrees, the middle
  // of the gap, where the next tooth's mirrored half meets it.
  auto rootArc = std::make_unique<AcDbArc>(AcGePoint3d::kOrigin, r.df / 2, kPi / 2 - kPi / r.z, AngleOf(last));

  Fillet tip, root;
  if (std::fabs(r.ra) >= kTiny && !MakeFillet(*flank, *tipArc, r.ra, true, tip)) {
    acedAlert(L"歯先Ｒが間違っています!!");
    return false;
  }
  if (std::fabs(r.rf) >= kTiny && !MakeFillet(*flank, *rootArc, r.rf, false, root)) {
    acedAlert(L"歯元Ｒが間違っています!!");
    return false;
  }
  if (tip.arc || root.arc) {
    AcGePoint3dArray at;
    if (tip.arc) at.append(tip.onFlank);
    if (root.arc) at.append(root.onFlank);
    AcArray<AcDbEntity*> pieces;
    flank->getSplitCurves(at, pieces);
    const int wanted = at.length() + 1;
    if (pieces.length() >= wanted) {
      // The spline runs from tip to root, so with a tip fillet piece 0 is the corner cut off and
      // piece 1 is kept; with a root fillet alone piece 0 is kept. Its array entry is nulled
      // because flank owns it now and the loop below deletes the rest.
      const int keep = tip.arc ? 1 : 0;
      if (auto* kept = AcDbSpline::cast(pieces[keep])) {
        flank.reset(kept);
        pieces[keep] = nullptr;
      }
      if (tip.arc) tipArc->setStartAngle(AngleOf(tip.onArc));
      if (root.arc) rootArc->setEndAngle(AngleOf(root.onArc));
    } else {
      acedAlert(L"歯先または歯元Ｒの値が間違っています!!\n入力値を確認してください");
      // This case does not stop the drawing: the fillets are dropped, flank and arcs stay uncut,
      // and the outline goes on with sharp corners.
      tip.arc.reset();
      root.arc.reset();
    }
    for (int i = 0; i < pieces.length(); ++i) delete pieces[i];
  }
  list.push_back(std::move(flank));
  list.push_back(std::move(tipArc));
  list.push_back(std::move(rootArc));
  if (tip.arc) list.push_back(std::move(tip.arc));
  if (root.arc) list.push_back(std::move(root.arc));
  return true;
}

std::unique_ptr<AcDbEntity> TransformedCopy(const AcDbEntity& entity, const AcGeMatrix3d& m) {
  std::unique_ptr<AcDbEntity> copy(AcDbEntity::cast(entity.clone()));
  if (copy && copy->transformBy(m) != Acad::eOk) copy.reset();
  return copy;
}

void WholeOutline(const TvxGearResults& r, EntityList& list) {
  // The counts are taken before the loops because these append to the list they read. With both
  // fillets, 5 entities become 10 by mirroring and 200 for 20 teeth.
  const size_t half = list.size();
  const AcGeMatrix3d mirror = AcGeMatrix3d::mirroring(AcGePlane(AcGePoint3d::kOrigin, AcGeVector3d::kXAxis));
  for (size_t i = 0; i < half; ++i)
    if (auto copy = TransformedCopy(*list[i], mirror)) list.push_back(std::move(copy));
  const size_t tooth = list.size();
  const int z = static_cast<int>(r.z);
  for (size_t i = 0; i < tooth; ++i)
    for (int j = 1; j < z; ++j) {
      auto copy = TransformedCopy(*list[i], AcGeMatrix3d::rotation(j * 2 * kPi / z, AcGeVector3d::kZAxis));
      if (!copy) break;
      list.push_back(std::move(copy));
    }
}

// Code 0 is the WCS, 1 the current UCS. A displacement is turned but not shifted by the UCS
// origin.
AcGePoint3d Trans(const AcGePoint3d& p, int from, int to, bool displacement = false) {
  resbuf f{}, t{};
  f.restype = t.restype = RTSHORT;
  f.resval.rint = static_cast<short>(from);
  t.resval.rint = static_cast<short>(to);
  ads_point in = {p.x, p.y, p.z}, out = {p.x, p.y, p.z};
  acedTrans(in, &f, &t, displacement ? 1 : 0, out);
  return AcGePoint3d(out[0], out[1], out[2]);
}

// The drag's base point (UCS) for the sampler.
AcGePoint3d g_base;

// The callback takes no user data, hence g_base. The cursor comes in UCS while the matrix must be
// in WCS; when both coincide, base (-1000, -1000) and cursor (50, 20) give a shift of (1050,
// 1020).
int DragSampler(ads_point pt, ads_matrix mt) {
  const AcGePoint3d d = Trans(AcGePoint3d(pt[0] - g_base.x, pt[1] - g_base.y, pt[2] - g_base.z), 1, 0, true);
  for (int i = 0; i < 4; ++i)
    for (int j = 0; j < 4; ++j) mt[i][j] = i == j ? 1.0 : 0.0;
  mt[0][3] = d.x;
  mt[1][3] = d.y;
  mt[2][3] = d.z;
  return RTNORM;
}

// A null id means that the entity was not taken and still belongs to the caller; otherwise it is
// closed here and the caller must give up its pointer.
AcDbObjectId Append(AcDbBlockTableRecord* space, AcDbEntity* entity, bool centreLine) {
  AcDbObjectId id;
  entity->setDatabaseDefaults(space->database());
  if (space->appendAcDbEntity(id, entity) != Acad::eOk) return AcDbObjectId();
  if (centreLine) {
    entity->setColorIndex(1);
    // Only a loaded line type can be set; otherwise the lines keep the current one.
    entity->setLinetype(L"CENS");
  }
  entity->close();
  return id;
}

void Place(const AcDbObjectIdArray& ids) {
  ads_name ss = {0, 0};
  bool made = false;
  for (int i = 0; i < ids.length(); ++i) {
    ads_name ename;
    if (acdbGetAdsName(ename, ids[i]) != Acad::eOk) continue;
    if (!made) {
      // A null set name makes acedSSAdd create the set; later calls add to it.
      made = acedSSAdd(ename, nullptr, ss) == RTNORM;
    } else {
      acedSSAdd(ename, ss, ss);
    }
  }
  Adesk::Int32 length = 0;
  if (!made || acedSSLength(ss, &length) != RTNORM || length == 0) {
    if (made) acedSSFree(ss);
    acedAlert(L"作図できませんでした!!");
    return;
  }
  g_base = Trans(AcGePoint3d(-1000, -1000, 0), 0, 1);
  resbuf last{};
  last.restype = RT3DPOINT;
  last.resval.rpoint[0] = g_base.x;
  last.resval.rpoint[1] = g_base.y;
  last.resval.rpoint[2] = g_base.z;
  acedSetVar(L"LASTPOINT", &last);
  ads_point picked = {0, 0, 0};
  ads_point base = {g_base.x, g_base.y, g_base.z};
  if (acedDragGen(ss, L"配置点を指示：", 0, &DragSampler, picked) == RTNORM) {
    // The drag moves only an image; MOVE changes the entities. The empty string ends its
    // selection, and NON keeps running object snaps from shifting either point.
    acedCommandS(RTSTR, L"_.MOVE", RTPICKS, ss, RTSTR, L"", RTSTR, L"NON", RT3DPOINT, base, RTSTR, L"NON",
                 RT3DPOINT, picked, RTNONE);
  } else {
    // Nothing was placed: the outline goes as if it had never been drawn.
    for (Adesk::Int32 i = 0; i < length; ++i) {
      ads_name ename;
      AcDbObjectId id;
      AcDbEntity* entity = nullptr;
      if (acedSSName(ss, i, ename) != RTNORM || acdbGetObjectId(id, ename) != Acad::eOk ||
          acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk)
        continue;
      entity->disableUndoRecording(true);
      entity->erase();
      entity->close();
    }
  }
  acedSSFree(ss);
}

}  // namespace

void Tvx_CmdInvGearDraw() {
  CInvGearData data;
  {
    CAcModuleResourceOverride resources(GetModuleHandleW(L"TvxUtil01.arx"));
    Gear_EnsureResources();
    auto* dialog = new CInvGearDrawDialog(nullptr);
    const bool ok = dialog->DoModal() == IDOK;
    if (ok) {
      // Copied before the delete, which destroys the page holding the results.
      data.kind = dialog->m_nKind;
      data.group = dialog->m_bGroup;
      data.results = dialog->Page(dialog->m_nKind)->m_results;
    }
    delete dialog;
    if (!ok) return;
  }
  Gear_Draw(data);
}

void Gear_Draw(const CInvGearData& data) {
  const TvxGearResults& r = data.results;
  EntityList list;
  if (!HalfTooth(r, list)) return;
  WholeOutline(r, list);
  // Counted before the centre lines are added, which keeps them out of the group.
  const size_t grouped = data.group ? list.size() : 0;

  const double reach = r.da / 2 + 5;
  for (const auto& [from, to] : {std::pair<AcGePoint3d, AcGePoint3d>{{-reach, 0, 0}, {reach, 0, 0}},
                                 std::pair<AcGePoint3d, AcGePoint3d>{{0, -reach, 0}, {0, reach, 0}}}) {
    auto line = std::make_unique<AcDbLine>(from, to);
    list.push_back(std::move(line));
  }

  const double v = Tvx_GetInvCurScale();
  const AcGePoint3d axis = Trans(AcGePoint3d(1, 0, 0), 1, 0, true);
  // Applied from right to left: scale, turn to the UCS X axis, shift. With v 0.5 the gear doubles
  // in size about its centre. Shifting first would scale and turn the offset too, and Place relies
  // on the centre being at (-1000, -1000).
  const AcGeMatrix3d placing = AcGeMatrix3d::translation(AcGeVector3d(-1000, -1000, 0)) *
                               AcGeMatrix3d::rotation(std::atan2(axis.y, axis.x), AcGeVector3d::kZAxis) *
                               AcGeMatrix3d::scaling(1 / v);

  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTableRecord* space = nullptr;
  if (!db || acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) != Acad::eOk) return;
  AcDbObjectIdArray ids, members;
  for (size_t i = 0; i < list.size(); ++i) {
    AcDbEntity* entity = list[i].get();
    entity->transformBy(placing);
    AcDbObjectId id = Append(space, entity, i + 2 >= list.size());
    if (id.isNull()) continue;
    // Ownership passes to the database only here; a refused entity stays in the list and is freed
    // with it.
    list[i].release();
    ids.append(id);
    if (i < grouped) members.append(id);
  }
  space->close();

  if (!members.isEmpty()) {
    AcDbDictionary* groups = nullptr;
    if (db->getGroupDictionary(groups, AcDb::kForWrite) == Acad::eOk) {
      auto* group = new AcDbGroup(L"", true);
      AcDbObjectId groupId;
      // The name * asks for an anonymous group. Once added it belongs to the dictionary and is
      // closed; otherwise it is deleted here.
      if (groups->setAt(L"*", group, groupId) == Acad::eOk) {
        group->append(members);
        group->close();
      } else {
        delete group;
      }
      groups->close();
    }
  }

  const AcGePoint3d corner(-1000, -1000, 0);
  const AcGePoint3d toWorld = Trans(corner, 1, 0), toUcs = Trans(corner, 0, 1);
  acutPrintf(L"\n UCSToWCS %.3f, %.3f", toWorld.x, toWorld.y);
  acutPrintf(L"\n WCSToUCS %.3f, %.3f", toUcs.x, toUcs.y);
  Place(ids);
}
