#include "tvx_pick.h"

#include <cmath>
#include <cwchar>
#include <cwctype>

#include "geo2d.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"

namespace {

int ShortVar(const wchar_t* name, int fallback = 0) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return fallback;
  return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}

AcDbObjectId IdOfName(const resbuf* rb) {
  AcDbObjectId id;
  if (rb && rb->restype == RTENAME) acdbGetObjectId(id, rb->resval.rlname);
  return id;
}

// Container list of acedNEntSelP (innermost first) as ids, outermost first.
AcDbObjectIdArray OuterFirst(const resbuf* containers) {
  AcDbObjectIdArray ids;
  for (const resbuf* rb = containers; rb; rb = rb->rbnext) ids.insertAt(0, IdOfName(rb));
  return ids;
}

bool SameLtypeAndColor(const AcDbEntity* entity, const TCHAR* ltypeName, int color) {
  CString ltype;
  int entColor = 0;
  Tvx_GetEffectiveLinetypeColor(entity, ltype, entColor);
  return ltype.CompareNoCase(ltypeName) == 0 && entColor == color;
}

int KindOf(const AcDbEntity* e) {
  if (AcDbLine::cast(e)) return kTvxKindLine;
  if (AcDbArc::cast(e)) return kTvxKindArc;
  if (AcDbCircle::cast(e)) return kTvxKindCircle;
  if (AcDbXline::cast(e)) return kTvxKindXline;
  if (AcDbRay::cast(e)) return kTvxKindRay;
  if (AcDbMText::cast(e)) return kTvxKindMText;
  if (AcDbText::cast(e)) return kTvxKindText;
  if (AcDbPolyline::cast(e)) return kTvxKindPolyline;
  if (AcDbSpline::cast(e)) return kTvxKindSpline;
  if (AcDbEllipse::cast(e)) return kTvxKindEllipse;
  if (AcDbLeader::cast(e)) return kTvxKindLeader;
  return 0;
}

bool IsDimension(const AcDbObject* o) {
  TvxDimInfo info;
  return Tvx_ReadDimension(o, &info);
}

}  // namespace

bool Tvx_ReadDimension(const AcDbObject* object, TvxDimInfo* info) {
  // The rotated dimension derives from the aligned one: ask for it first.
  if (auto rotated = AcDbRotatedDimension::cast(object)) {
    info->type = TvxDimInfo::kRotated;
    info->xLine1 = rotated->xLine1Point();
    info->xLine2 = rotated->xLine2Point();
    info->dimLine = rotated->dimLinePoint();
    info->rotation = rotated->rotation();
    return true;
  }
  if (auto aligned = AcDbAlignedDimension::cast(object)) {
    info->type = TvxDimInfo::kAligned;
    info->xLine1 = aligned->xLine1Point();
    info->xLine2 = aligned->xLine2Point();
    info->dimLine = aligned->dimLinePoint();
    return true;
  }
  if (auto angular = AcDb3PointAngularDimension::cast(object)) {
    info->type = TvxDimInfo::kAngular3Pt;
    info->xLine1 = angular->xLine1Point();
    info->xLine2 = angular->xLine2Point();
    info->dimLine = angular->arcPoint();
    return true;
  }
  if (auto angular = AcDb2LineAngularDimension::cast(object)) {
    info->type = TvxDimInfo::kAngular2Line;
    info->xLine1 = angular->xLine1End();
    info->xLine2 = angular->xLine2End();
    info->dimLine = angular->arcPoint();
    return true;
  }
  if (auto arc = AcDbArcDimension::cast(object)) {
    info->type = TvxDimInfo::kArcLength;
    info->xLine1 = arc->xLine1Point();
    info->xLine2 = arc->xLine2Point();
    info->dimLine = arc->arcPoint();
    return true;
  }
  if (AcDbDimension::cast(object)) {
    info->type = TvxDimInfo::kOther;
    return true;
  }
  return false;
}

AcGeMatrix3d Tvx_MatrixFromRows(const ads_matrix rows) {
  AcGeMatrix3d m;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) m.entry[r][c] = rows[r][c];
  return m;
}

AcGePoint3d Tvx_XformPoint(const AcGeMatrix3d& m, const AcGePoint3d& p) {
  double v[3] = {p.x, p.y, p.z}, out[3];
  for (int i = 0; i < 3; ++i)
    out[i] = m.entry[i][0] * v[0] + m.entry[i][1] * v[1] + m.entry[i][2] * v[2] + m.entry[i][3];
  return AcGePoint3d(out[0], out[1], out[2]);
}

AcGeVector3d Tvx_XformVector(const AcGeMatrix3d& m, const AcGeVector3d& d) {
  double v[3] = {d.x, d.y, d.z}, out[3];
  for (int i = 0; i < 3; ++i) out[i] = m.entry[i][0] * v[0] + m.entry[i][1] * v[1] + m.entry[i][2] * v[2];
  return AcGeVector3d(out[0], out[1], out[2]);
}

AcDbEntity* Tvx_NestedCopy(const AcDbEntity* picked, const AcGeMatrix3d& m, double factor,
                           TvxCurveInfo& curve, bool textString, bool withCopy) {
  AcDbEntity* copy = nullptr;
  if (auto arc = AcDbArc::cast(picked)) {
    curve.m_nKind = kTvxKindArc;
    curve.m_pt1 = Tvx_XformPoint(m, arc->center());
    curve.m_dRadius = arc->radius() * factor;
    curve.m_dStartAngle = arc->startAngle();
    curve.m_dEndAngle = arc->endAngle();
    if (withCopy) copy = new AcDbArc(curve.m_pt1, curve.m_dRadius, curve.m_dStartAngle, curve.m_dEndAngle);
  } else if (auto circle = AcDbCircle::cast(picked)) {
    curve.m_nKind = kTvxKindCircle;
    curve.m_pt1 = Tvx_XformPoint(m, circle->center());
    curve.m_dRadius = circle->radius() * factor;
    if (withCopy) copy = new AcDbCircle(curve.m_pt1, AcGeVector3d(0, 0, 1), curve.m_dRadius);
  } else if (auto line = AcDbLine::cast(picked)) {
    curve.m_nKind = kTvxKindLine;
    curve.m_pt1 = Tvx_XformPoint(m, line->startPoint());
    curve.m_pt2 = Tvx_XformPoint(m, line->endPoint());
    if (withCopy) copy = new AcDbLine(curve.m_pt1, curve.m_pt2);
  } else if (auto xline = AcDbXline::cast(picked)) {
    curve.m_nKind = kTvxKindXline;
    curve.m_pt1 = Tvx_XformPoint(m, xline->basePoint());
    curve.m_vec = Tvx_XformVector(m, xline->unitDir()).normal();
    if (withCopy) {
      auto x = new AcDbXline();
      x->setBasePoint(curve.m_pt1);
      x->setUnitDir(curve.m_vec);
      copy = x;
    }
  } else if (auto ray = AcDbRay::cast(picked)) {
    curve.m_nKind = kTvxKindRay;
    curve.m_pt1 = Tvx_XformPoint(m, ray->basePoint());
    curve.m_vec = Tvx_XformVector(m, ray->unitDir()).normal();
    if (withCopy) {
      auto r = new AcDbRay();
      r->setBasePoint(curve.m_pt1);
      r->setUnitDir(curve.m_vec);
      copy = r;
    }
  } else if (auto mtext = AcDbMText::cast(picked)) {
    if (!withCopy) return nullptr;
    curve.m_nKind = kTvxKindMText;
    curve.m_pt1 = Tvx_XformPoint(m, mtext->location());
    auto t = new AcDbMText();
    t->setLocation(curve.m_pt1);
    copy = t;
  } else if (auto text = AcDbText::cast(picked)) {
    curve.m_nKind = kTvxKindText;
    curve.m_pt1 = Tvx_XformPoint(m, text->position());
    curve.m_pt2 = Tvx_XformPoint(m, text->alignmentPoint());
    if (withCopy) {
      auto t = new AcDbText();
      t->setPosition(curve.m_pt1);
      if (textString) {
        ACHAR* s = text->textString();
        t->setTextString(s);
        acutDelString(s);
      }
      copy = t;
    }
  } else if (auto leader = AcDbLeader::cast(picked)) {
    curve.m_nKind = kTvxKindLeader;
    curve.m_pt1 = Tvx_XformPoint(m, leader->firstVertex());
    curve.m_pt2 = Tvx_XformPoint(m, leader->lastVertex());
    if (withCopy) {
      auto l = new AcDbLeader();
      l->appendVertex(curve.m_pt1);
      l->appendVertex(curve.m_pt2);
      copy = l;
    }
  } else if (AcDbPolyline::cast(picked) || AcDb2dPolyline::cast(picked) || AcDb3dPolyline::cast(picked)) {
    if (!withCopy) return nullptr;
    curve.m_nKind = kTvxKindPolyline;
    copy = AcDbEntity::cast(picked->clone());
  } else if (AcDbSpline::cast(picked)) {
    if (!withCopy) return nullptr;
    curve.m_nKind = kTvxKindSpline;
    copy = AcDbEntity::cast(picked->clone());
  } else if (AcDbEllipse::cast(picked)) {
    if (!withCopy) return nullptr;
    curve.m_nKind = kTvxKindEllipse;
    copy = AcDbEntity::cast(picked->clone());
  }
  return copy;
}

// ---- the record ----

bool TvxCurveInfo::Read(const AcDbEntity* entity, double scale) {
  m_nKind = 0;
  if (auto line = AcDbLine::cast(entity)) {
    m_pt1 = line->startPoint();
    m_pt2 = line->endPoint();
    m_nKind = kTvxKindLine;
  } else if (auto arc = AcDbArc::cast(entity)) {
    m_pt1 = arc->center();
    m_dRadius = arc->radius() * scale;
    m_dStartAngle = arc->startAngle();
    m_dEndAngle = arc->endAngle();
    m_nKind = kTvxKindArc;
  } else if (auto circle = AcDbCircle::cast(entity)) {
    m_pt1 = circle->center();
    m_dRadius = circle->radius() * scale;
    m_nKind = kTvxKindCircle;
  } else if (auto ellipse = AcDbEllipse::cast(entity)) {
    m_pt1 = ellipse->center();
    m_vec = ellipse->majorAxis();
    m_dRadius = ellipse->majorAxis().length();
    m_dStartAngle = ellipse->startAngle();
    m_dEndAngle = ellipse->endAngle();
    m_bClosed = ellipse->isClosed();
    m_normal = ellipse->normal();
    m_dRatio = ellipse->radiusRatio();
    m_nKind = kTvxKindEllipse;
  } else if (auto xline = AcDbXline::cast(entity)) {
    m_pt1 = xline->basePoint();
    m_vec = xline->unitDir();
    m_nKind = kTvxKindXline;
  } else if (auto ray = AcDbRay::cast(entity)) {
    m_pt1 = ray->basePoint();
    m_vec = ray->unitDir();
    m_nKind = kTvxKindRay;
  }
  return m_nKind != 0;
}

void TvxCurveInfo::PrepareUcs(double coef[3], int force) {
  if (!m_bPrepared || force) {
    m_a = m_b = m_c = 0;
    ads_point p1 = {m_pt1.x, m_pt1.y, m_pt1.z};
    if (m_nKind == kTvxKindLine) {
      ads_point p2 = {m_pt2.x, m_pt2.y, m_pt2.z}, u1, u2;
      Tvx_WcsToUcs(u1, p1);
      Tvx_WcsToUcs(u2, p2);
      m_a = u2[1] - u1[1];
      m_b = u1[0] - u2[0];
      m_c = (u2[0] - u1[0]) * u1[1] - (u2[1] - u1[1]) * u1[0];
    } else if (m_nKind == kTvxKindXline || m_nKind == kTvxKindRay) {
      ads_point u0, d = {m_vec.x, m_vec.y, m_vec.z}, ud;
      Tvx_WcsToUcs(u0, p1);
      resbuf from{}, to{};
      from.restype = to.restype = RTSHORT;
      from.resval.rint = 0;
      to.resval.rint = 1;
      acedTrans(d, &from, &to, 1, ud);
      m_a = ud[1];
      m_b = -ud[0];
      m_c = ud[0] * u0[1] - ud[1] * u0[0];
    }
    m_bPrepared = 1;
  }
  coef[0] = m_a;
  coef[1] = m_b;
  coef[2] = m_c;
}

int TvxSelectInfo::Highlight(int flag) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, m_idHilite, AcDb::kForRead) != Acad::eOk) return 0;
  AcDbFullSubentPath path;
  if (m_bNested && !m_bWhole) path = m_path;
  if (flag == 1) {
    if (ShortVar(L"HIGHLIGHT", 1) == 1) entity->highlight(path);
  } else if (flag == 0) {
    entity->unhighlight(path);
  }
  entity->close();
  return 1;
}

// ---- kinds ----

int Tvx_MatchSelectKind(const AcDbEntity* entity, const TvxSelectInfo* info, int nested) {
  int mask = info->m_nMask;
  if (nested && !(mask & (kTvxKindNested | kTvxKindDimWhole | kTvxKindDimLine))) return 0;
  int kind = KindOf(entity);
  if (!kind && IsDimension(entity)) kind = (mask & (kTvxKindDimWhole | kTvxKindDimLine)) ? 1 : 0;
  if (nested && (mask & kTvxKindNested)) return kind;
  if (kind == kTvxKindEllipse && !(mask & kTvxKindEllipse) && (mask & kTvxKindEllipseArc))
    return AcDbEllipse::cast(entity)->isClosed() ? 0 : kTvxKindEllipseArc;
  return kind & mask;
}

int Tvx_CheckObjectKind(AcDbObjectId id, int mask, const TCHAR* ltypeName, int color) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenAcDbEntity(entity, id, AcDb::kForRead) != Acad::eOk) return 0;
  int kind = KindOf(entity);
  int result;
  if (kind == kTvxKindEllipse && !(mask & kTvxKindEllipse) && (mask & kTvxKindEllipseArc))
    result = AcDbEllipse::cast(entity)->isClosed() ? 0 : kTvxKindEllipseArc;
  else
    result = kind & mask;
  if (result && ltypeName && color >= 0 && SameLtypeAndColor(entity, ltypeName, color)) result = 0;
  entity->close();
  return result;
}

int Tvx_GetEffectiveLinetypeColor(const AcDbEntity* entity, CString& ltypeName, int& color) {
  color = entity->colorIndex();
  ACHAR* name = entity->linetype();
  ltypeName = name ? name : L"";
  acutDelString(name);
  if (ltypeName.CompareNoCase(L"BYLAYER") == 0 || color == 256) {
    AcDbLayerTableRecord* layer = nullptr;
    if (acdbOpenObject(layer, entity->layerId(), AcDb::kForRead) == Acad::eOk) {
      if (ltypeName.CompareNoCase(L"BYLAYER") == 0) {
        AcDbLinetypeTableRecord* ltype = nullptr;
        ltypeName = L"";
        if (acdbOpenObject(ltype, layer->linetypeObjectId(), AcDb::kForRead) == Acad::eOk) {
          ACHAR* lname = nullptr;
          if (ltype->getName(lname) == Acad::eOk && lname) ltypeName = lname;
          acutDelString(lname);
          ltype->close();
        }
      }
      if (color == 256) color = layer->color().colorIndex();
      layer->close();
    }
  }
  return 1;
}

bool Tvx_GetOuterDimension(const resbuf* containers, AcDbEntity*& dimension) {
  dimension = nullptr;
  AcDbObjectIdArray ids = OuterFirst(containers);
  if (ids.isEmpty()) return false;
  AcDbEntity* outer = nullptr;
  if (acdbOpenAcDbEntity(outer, ids.first(), AcDb::kForRead) != Acad::eOk) return false;
  if (IsDimension(outer)) {
    dimension = outer;
    return true;
  }
  outer->close();
  return false;
}

int Tvx_IsOnLineAtAngle(double angle, const AcGePoint3d& point, const AcDbLine* line) {
  int found1 = 0, found2 = 0;
  Geo2d_Line a{}, b{};
  Geo2d_LineFromPointAngle(point.x, point.y, angle, &found1, &a);
  AcGePoint3d s = line->startPoint(), e = line->endPoint();
  Geo2d_LineFromPoints(s.x, s.y, e.x, e.y, &found2, &b);
  if (!found1 || !found2) return 0;
  Geo2d_NormalizeLineUp(&a);
  Geo2d_NormalizeLineUp(&b);
  return Geo2d_IsSameLine(a, b) ? 1 : 0;
}

void Tvx_PickDimensionPart(const AcDbEntity* nested, AcDbEntity*& copy, const resbuf* containers,
                           TvxSelectInfo* info) {
  if (!containers || containers->rbnext) return;  // the object must lie directly in the dimension
  AcDbEntity* dim = nullptr;
  if (!Tvx_GetOuterDimension(containers, dim)) return;
  TvxDimInfo d;
  Tvx_ReadDimension(dim, &d);
  bool part = false;
  if (AcDbArc::cast(nested)) {
    part = d.type == TvxDimInfo::kAngular3Pt || d.type == TvxDimInfo::kAngular2Line ||
           d.type == TvxDimInfo::kArcLength;
  } else if (auto line = AcDbLine::cast(nested)) {
    double angle = 0;
    bool known = true;
    if (d.type == TvxDimInfo::kAligned)
      angle = Tvx_NormalizeAngle(std::atan2(d.xLine2.y - d.xLine1.y, d.xLine2.x - d.xLine1.x), 6);
    else if (d.type == TvxDimInfo::kRotated)
      angle = d.rotation;
    else
      known = false;
    part = known && Tvx_IsOnLineAtAngle(angle, d.dimLine, line);
  }
  if (part) {
    info->m_curve.m_nKind = kTvxKindDimLine;
    delete copy;
    copy = AcDbEntity::cast(dim->clone());
  }
  dim->close();
}

int TvxCpd(AcDbEntity*& nested, AcDbEntity*& copy, const resbuf* containers, const ads_matrix xform,
           double scale, TvxSelectInfo* info) {
  info->m_bNested = 1;
  copy = nullptr;
  nested = nullptr;
  if (acdbOpenAcDbEntity(nested, info->m_idPicked, AcDb::kForRead) != Acad::eOk) {
    nested = nullptr;
    acutPrintf(L"\nTvxError: TvxCpd\n");
    return 0;
  }
  AcGeMatrix3d m = Tvx_MatrixFromRows(xform);
  info->m_curve.m_nKind = 0;
  copy = Tvx_NestedCopy(nested, m, scale, info->m_curve, false, true);

  AcDbEntity* dim = nullptr;
  if ((info->m_nMask & kTvxKindDimWhole) && Tvx_GetOuterDimension(containers, dim)) {
    info->m_curve.m_nKind = kTvxKindDimWhole;
    delete copy;
    copy = AcDbEntity::cast(dim->clone());
    dim->close();
  } else if (info->m_nMask & kTvxKindDimLine) {
    Tvx_PickDimensionPart(nested, copy, containers, info);
  }

  nested->close();
  nested = nullptr;
  AcDbObjectIdArray path = OuterFirst(containers);
  AcDbObjectId outer = path.isEmpty() ? info->m_idPicked : path.first();
  path.append(info->m_idPicked);
  info->m_path = AcDbFullSubentPath(path);
  info->m_idHilite = outer;
  return 1;
}

// ---- pick and highlight ----

int TvxSelectAndHilight(TvxSelectInfo* info, const ads_point point, const TCHAR* ltypeName, int color) {
  if (info->m_bHilited && !info->m_idHilite.isNull()) info->Highlight(0);
  info->m_bHilited = 0;
  info->m_idHilite = info->m_idPicked = AcDbObjectId::kNull;
  info->m_bNested = 0;

  ads_name ent = {0, 0};
  ads_point pt = {point[0], point[1], point[2]};
  ads_matrix xform;
  resbuf* containers = nullptr;
  int status = acedNEntSelP(nullptr, ent, pt, 1, xform, &containers);
  Tvx_SetCfgCurInt(L"OBJECTSELECT", 0);
  info->m_ptPick.set(point[0], point[1], point[2]);

  int result = 0;
  if (status == RTNORM) {
    result = 1;
    bool nested = containers != nullptr;
    if (!nested && ltypeName && *ltypeName && color != -1) {
      AcDbObjectId id;
      AcDbEntity* entity = nullptr;
      bool passOver = false;
      if (acdbGetObjectId(id, ent) == Acad::eOk &&
          acdbOpenAcDbEntity(entity, id, AcDb::kForRead) == Acad::eOk) {
        passOver = SameLtypeAndColor(entity, ltypeName, color);
        entity->close();
      }
      if (passOver) {
        // Everything in the aperture except helper lines and objects drawn as the draft line.
        resbuf* filter =
            acutBuildList(-4, L"<and", -4, L"<not", 6, L"HOJO", -4, L"not>", -4, L"<not", -4, L"<and", 6,
                          ltypeName, 62, color, -4, L"and>", -4, L"not>", -4, L"and>", RTNONE);
        ads_name ss = {0, 0};
        if (acedSSGet(L":E", pt, nullptr, filter, ss) == RTNORM) {
          Adesk::Int32 length = 0;
          acedSSLength(ss, &length);
          for (Adesk::Int32 i = 0; i < length; ++i) {
            ads_name member;
            AcDbObjectId mid;
            AcDbEntity* candidate = nullptr;
            if (acedSSName(ss, i, member) != RTNORM || acdbGetObjectId(mid, member) != Acad::eOk) continue;
            if (acdbOpenAcDbEntity(candidate, mid, AcDb::kForRead) != Acad::eOk) continue;
            CString lt;
            int col = 0;
            Tvx_GetEffectiveLinetypeColor(candidate, lt, col);
            candidate->close();
            if (lt.CompareNoCase(ltypeName) != 0 && col != color) {
              ent[0] = member[0];
              ent[1] = member[1];
              break;
            }
          }
          acedSSFree(ss);
        }
        acutRelRb(filter);
      }
    }

    Tvx_SetCfgCurInt(L"FreezeOsMode", 1);
    if (!info->m_bOsFrozen) {
      info->m_bOsFrozen = 1;
      info->m_nSavedOsmode = ShortVar(L"OSMODE");
    }
    Tvx_SetOsmode(0);

    if (acdbGetObjectId(info->m_idPicked, ent) != Acad::eOk) {
      acutPrintf(L"\nTvxError: TvxSelectAndHilight[acdbGetObjectId]\n");
      acutRelRb(containers);
      return 0;
    }
    info->m_curve.m_bPrepared = 0;
    int kind = 0;
    if (nested) {
      AcDbEntity* picked = nullptr;
      AcDbEntity* copy = nullptr;
      if (TvxCpd(picked, copy, containers, xform, xform[0][0], info)) {
        kind = copy ? Tvx_MatchSelectKind(copy, info, 1) : 0;
        delete copy;
      }
    } else {
      AcDbEntity* entity = nullptr;
      if (acdbOpenAcDbEntity(entity, info->m_idPicked, AcDb::kForRead) != Acad::eOk) {
        acutPrintf(L"\nTvxError: TvxSelectAndHilight[acdbOpenAcDbEntity]\n");
        acutRelRb(containers);
        return 0;
      }
      info->m_idHilite = info->m_idPicked;
      info->m_curve.Read(entity, 1.0);
      kind = Tvx_MatchSelectKind(entity, info, 0);
      entity->close();
    }
    if (kind) {
      Tvx_SetCfgCurInt(L"OBJECTSELECT", 1);
      info->Highlight(1);
      info->m_bHilited = 1;
      acutRelRb(containers);
      return 1;
    }
  }
  acutRelRb(containers);
  info->m_idHilite = info->m_idPicked = AcDbObjectId::kNull;
  info->m_bNested = 0;
  if (info->m_bOsFrozen) {
    Tvx_SetOsmode(info->m_nSavedOsmode);
    Tvx_SetCfgCurInt(L"FreezeOsMode", 0);
    info->m_bOsFrozen = 0;
  }
  return result;
}

// ---- input routines ----

CSortEnts::CSortEnts() : m_saved{}, m_bChanged(false) {
  acedGetVar(L"SORTENTS", &m_saved);
  int value = m_saved.restype == RTSHORT ? m_saved.resval.rint : static_cast<int>(m_saved.resval.rlong);
  if ((value & 3) == 3) return;
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value | 3);
  acedSetVar(L"SORTENTS", &rb);
  m_bChanged = true;
}

CSortEnts::~CSortEnts() {
  if (m_bChanged) acedSetVar(L"SORTENTS", &m_saved);
}

void Tvx_GetViewCtr(ads_point out) {
  resbuf rb{};
  acedGetVar(L"VIEWCTR", &rb);
  out[0] = rb.resval.rpoint[0];
  out[1] = rb.resval.rpoint[1];
  out[2] = rb.resval.rpoint[2];
}

double Tvx_GetViewSize() {
  resbuf rb{};
  acedGetVar(L"VIEWSIZE", &rb);
  return rb.resval.rreal;
}

void Tvx_OsmodeToString(CString& out, int osmode) {
  static const TCHAR* const kWords[] = {L"END", L"MID", L"CEN", L"NOD", L"QUA", L"INT",
                                        L"INS", L"PER", L"TAN", L"NEA", L"GCE", L"APP"};
  out.Empty();
  if (osmode < 1 || osmode > 0x3FFF) {
    out = L"NON";
    return;
  }
  for (int bit = 0; bit < 12; ++bit) {
    if (!(osmode & (1 << bit))) continue;
    if (!out.IsEmpty()) out += L",";
    out += kWords[bit];
  }
}

int Tvx_OsnapPoint(const ads_point point, ads_point out) {
  CString modes;
  Tvx_OsmodeToString(modes, ShortVar(L"OSMODE"));
  ads_point in = {point[0], point[1], point[2]};
  if (modes == L"NON") {
    out[0] = in[0], out[1] = in[1], out[2] = in[2];
    return RTNONE;
  }
  ads_point snapped;
  if (acedOsnap(in, modes, snapped) == RTNORM) {
    out[0] = snapped[0], out[1] = snapped[1], out[2] = snapped[2];
    return RTNORM;
  }
  out[0] = in[0], out[1] = in[1], out[2] = in[2];
  return RTERROR;
}

void Tvx_SetLastPoint(const ads_point point) {
  resbuf rb{};
  rb.restype = RT3DPOINT;
  rb.resval.rpoint[0] = point[0];
  rb.resval.rpoint[1] = point[1];
  rb.resval.rpoint[2] = point[2];
  acedSetVar(L"LASTPOINT", &rb);
  ArxCmdSetLastPt();
}

void Tvx_ShowLastPoint() {
  ArxCmdSetLastPt();
}

LRESULT Tvx_SendCommandString(const TCHAR* text) {
  TCHAR buffer[256] = L"";
  if (text) std::wcsncpy(buffer, text, 255);
  buffer[255] = 0;
  HWND main = adsw_acadMainWnd();
  COPYDATASTRUCT data;
  data.dwData = 1;
  data.cbData = static_cast<DWORD>((std::wcslen(buffer) + 1) * sizeof(TCHAR));
  data.lpData = buffer;
  return SendMessageW(main, WM_COPYDATA, reinterpret_cast<WPARAM>(main), reinterpret_cast<LPARAM>(&data));
}

void Tvx_CalcRewrite(const TCHAR* expression, TCHAR* out, size_t size) {
  size_t n = 0;
  auto put = [&](TCHAR ch) {
    if (n + 1 < size) out[n++] = ch;
  };
  bool inNumber = false, real = false, nonZero = false;
  const TCHAR* s = expression ? expression : L"";
  for (size_t i = 0;; ++i) {
    TCHAR ch = s[i];
    bool digit = ch >= L'0' && ch <= L'9';
    if (!inNumber && (digit || (ch == L'.' && s[i + 1] >= L'0' && s[i + 1] <= L'9'))) {
      // A leading "." starts a real number (".5" stays as it is).
      inNumber = true;
      real = ch == L'.';
      nonZero = false;
    }
    if (inNumber) {
      if (digit) {
        nonZero = nonZero || ch != L'0';
        put(ch);
        continue;
      }
      if (ch == L'.') {
        real = true;
        put(ch);
        continue;
      }
      if ((ch == L'E' || ch == L'e') && (s[i + 1] == L'+' || s[i + 1] == L'-')) {
        // The exponent belongs to the real number: its digits get no ".0".
        real = true;
        put(ch);
        put(s[++i]);
        continue;
      }
      if (ch == L'E' || ch == L'e') {
        put(ch);
        continue;
      }
      if (!real && nonZero) {
        put(L'.');
        put(L'0');
      }
      inNumber = false;
    }
    if (ch == 0) break;
    put(ch);
  }
  if (size) out[n < size ? n : size - 1] = 0;
}

bool Tvx_CalcExpression(const TCHAR* expression, TCHAR* out, size_t size, double* value) {
  TCHAR rewritten[1024];
  Tvx_CalcRewrite(expression, rewritten, 1024);
  resbuf* args = acutBuildList(RTSTR, L"CAL", RTSTR, rewritten, RTNONE);
  resbuf* result = nullptr;
  int status = acedInvoke(args, &result);
  acutRelRb(args);
  if (status != RTNORM) {
    acutRelRb(result);
    return false;
  }
  if (!result || result->restype == RTNIL) {
    acutRelRb(result);
    acutPrintf(L"\n式が間違っています");
    return false;
  }
  if (result->restype == RTSHORT || result->restype == RTLONG) {
    long v = result->restype == RTSHORT ? result->resval.rint : result->resval.rlong;
    if (value) *value = static_cast<double>(v);
    if (out && size) tvx_swprintf(out, size, L"%ld", v);
  } else if (result->restype == RTREAL) {
    if (value) *value = result->resval.rreal;
    if (out && size) {
      TCHAR text[256] = L"";
      acdbRToS(result->resval.rreal, -1, -1, text);
      std::wcsncpy(out, text, size - 1);
      out[size - 1] = 0;
    }
  }
  acutRelRb(result);
  return true;
}

void Tvx_SetRButtonCheck(int flag) {
  Tvx_SetCfgCurInt(L"ResultButton", 0);
  Tvx_SetCfgCurInt(L"CheckRButton", flag);
}

void Tvx_ClearRButton() {
  Tvx_SetCfgCurInt(L"ResultButton", 0);
  Tvx_SetCfgCurInt(L"CheckRButton", 0);
}

namespace {
int TransPoint(ads_point in, int from, int to, ads_point out) {
  resbuf f{}, t{};
  f.restype = t.restype = RTSHORT;
  f.resval.rint = static_cast<short>(from);
  t.resval.rint = static_cast<short>(to);
  return acedTrans(in, &f, &t, 0, out);
}
}  // namespace

int Tvx_PickBoxCorners(ads_point point, ads_point lowerLeft, ads_point upperRight) {
  int pickbox = ShortVar(L"PICKBOX");
  double viewSize = Tvx_GetViewSize();
  resbuf screen{};
  acedGetVar(L"SCREENSIZE", &screen);
  int status = TransPoint(point, 1, 2, point);
  double height = screen.resval.rpoint[1];
  double h = height > 0 ? (pickbox + 10) * viewSize / height : 0;
  ads_point ll = {point[0] - h, point[1] - h, 0}, ur = {point[0] + h, point[1] + h, 0};
  int s1 = TransPoint(ll, 2, 1, lowerLeft);
  int s2 = TransPoint(ur, 2, 1, upperRight);
  if (status != RTNORM) return status;
  return s1 != RTNORM ? s1 : s2;
}

int Tvx_PickBoxOutline(ads_point point) {
  return TransPoint(point, 1, 2, point);
}
