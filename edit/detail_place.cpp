/*
 * Scales the cut-out pieces to the view's scale, lets the user drag them into place and undoes the
 * scaling where sizes on paper must stay the same. ScaleAndPlace leads: it derives the factor e
 * from the old and new scale texts, runs SCALE by e, then passes 1/e to the helpers that shrink
 * symbols, dimension text offsets and leader groups back, and e to the one that divides text
 * heights. In between it moves the set, records the new scale as extended data and overrides
 * DIMLFAC so that dimensions still measure true lengths. Entities are closed before host commands
 * run on them.
 */
#include "detail_place.h"

#include <cmath>
#include <cwchar>
#include <vector>

#include "CChamferGroup.h"
#include "cmd_detail.h"
#include "detail_clip.h"
#include "edit_hostcmd.h"
#include "edit_utils.h"
#include "leader_group.h"
#include "tvx_dimprops.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

double DimScaleOr1() {
  resbuf rb{};
  if (acedGetVar(L"DIMSCALE", &rb) != RTNORM || rb.restype != RTREAL) return 1.0;
  return rb.resval.rreal;
}

AcDbObjectIdArray Ids(const ads_name ss) {
  AcDbObjectIdArray ids;
  Tvx_SsToIds(ss, ids);
  return ids;
}

bool HasXdata(const AcDbObject* object, const TCHAR* app) {
  resbuf* xdata = object->xData(app);
  if (!xdata) return false;
  acutRelRb(xdata);
  return true;
}

bool IsDwgScale(const TCHAR* text) {
  // Case is ignored because both DWGSCALE and DwgScale are in use as spellings.
  return CString(text).CompareNoCase(L"DWGSCALE") == 0;
}

void ErasePlain(const ads_name ss) {
  for (Adesk::Int32 i = 0, n = Tvx_SsCount(ss); i < n; ++i) {
    ads_name e;
    // acdbEntDel toggles: called on an entity that is already erased it would bring it back, so
    // the set must hold live members.
    if (acedSSName(ss, i, e) == RTNORM) acdbEntDel(e);
  }
}

// An annotation (datum symbol or tolerance frame) and the leader that points at it.
struct AnnoRecord {
  AcDbObjectId anno;
  // Null as long as no leader has been found for the annotation; FollowLeader then does nothing.
  AcDbObjectId leader;
};

// The pointer refers into the vector and becomes invalid with the next push_back, so callers use
// it at once.
AnnoRecord* FindRecord(std::vector<AnnoRecord>& records, AcDbObjectId anno) {
  for (AnnoRecord& r : records)
    if (r.anno == anno) return &r;
  return nullptr;
}

// The leader's last vertex scaled by x about the annotation's position in the frame turned by the
// angle, then the annotation attached again there.
void FollowLeader(AcDbObjectId leaderId, AcDbObjectId anno, const AcGePoint3d& position, double angle, double x) {
  AcDbLeader* leader = nullptr;
  if (leaderId.isNull() || acdbOpenObject(leader, leaderId, AcDb::kForWrite) != Acad::eOk) return;
  int n = leader->numVertices();
  if (n >= 2) {
    AcGePoint3d last = leader->vertexAt(n - 1);
    // Worked in the plane, with the last vertex's z put back later. With the annotation at
    // (10,10), angle 0, last vertex (14,10) and x 0.5, the offset (4,0) becomes (2,0) and the
    // vertex moves to (12,10).
    ads_point c = {position.x, position.y, 0}, p = {last.x, last.y, 0}, v, q;
    Tvx_RotateVector(c, angle, p, v);
    v[0] *= x;
    v[1] *= x;
    Tvx_RotatePoint(c, angle, v, q);
    // The annotation is released before the vertex moves, because an attached annotation governs
    // the leader's end. It is attached again at the new place and the leader evaluated.
    leader->detachAnnotation();
    leader->setVertexAt(n - 1, AcGePoint3d(q[0], q[1], last.z));
    leader->setAnnotationOffset(AcGeVector3d(0, 0, 0));
    leader->attachAnnotation(anno);
    leader->evaluateLeader();
  }
  leader->close();
}

void RescaleDatumSymbols(const std::vector<AnnoRecord>& records, double x) {
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, it->anno, AcDb::kForWrite) != Acad::eOk) continue;
    double angle = Tvx_NormalizeAngle(ref->rotation(), 6);
    AcGeScale3d s = ref->scaleFactors();
    ref->setScaleFactors(AcGeScale3d(s.sx * x, s.sy * x, s.sz * x));
    AcGePoint3d position = ref->position();
    // Closed before FollowLeader, which attaches this same annotation to the leader again.
    // Position and angle were read beforehand for that reason.
    ref->close();
    FollowLeader(it->leader, it->anno, position, angle, x);
  }
}

void RescaleToleranceFrames(const std::vector<AnnoRecord>& records, double x) {
  for (auto it = records.rbegin(); it != records.rend(); ++it) {
    AcDbFcf* fcf = nullptr;
    if (acdbOpenObject(fcf, it->anno, AcDb::kForWrite) != Acad::eOk) continue;
    AcGePoint3d location = fcf->location();
    AcGeVector3d dir = fcf->direction();
    // A frame stores a direction vector and no rotation, so the angle is derived from it.
    double angle = Tvx_NormalizeAngle(std::atan2(dir.y, dir.x), 6);
    // A tolerance frame has no scale factors; its size follows from the text height.
    fcf->setDimtxt(fcf->dimtxt() * x);
    fcf->close();
    FollowLeader(it->leader, it->anno, location, angle, x);
  }
}

// The text position's component across the frame at the origin turned by the angle, times x.
AcGePoint3d ScaleAcross(const AcGePoint3d& origin, double angle, const AcGePoint3d& text, double x) {
  ads_point c = {origin.x, origin.y, 0}, p = {text.x, text.y, 0}, v, q;
  Tvx_RotateVector(c, angle, p, v);
  v[1] *= x;
  Tvx_RotatePoint(c, angle, v, q);
  return AcGePoint3d(q[0], q[1], text.z);
}

// The text keeps its angle from the centre; its distance r from it becomes (r - R) x + R.
AcGePoint3d ScaleRadial(const AcGePoint3d& centre, const AcGePoint3d& arc, const AcGePoint3d& text, double x) {
  double big = centre.distanceTo(arc);
  double r = centre.distanceTo(text);
  double a = std::atan2(text.y - centre.y, text.x - centre.x);
  // The gap between text and arc is what gets scaled. With R 10 and x 0.5, text at distance 14
  // goes to 12, and text inside the arc at 8 goes to 9.
  double nr = (r - big) * x + big;
  return AcGePoint3d(centre.x + nr * std::cos(a), centre.y + nr * std::sin(a), text.z);
}

double Angle(const AcGePoint3d& from, const AcGePoint3d& to) {
  return std::atan2(to.y - from.y, to.x - from.x);
}

// Treats both pairs as infinite lines, so the point may lie beyond the segments. For (0,0)-(1,0)
// and (3,-1)-(3,1), den is 2 and t is 3, which gives (3,0). Parallel lines give the origin.
AcGePoint3d LinesMeet(const AcGePoint3d& a1, const AcGePoint3d& a2, const AcGePoint3d& b1, const AcGePoint3d& b2) {
  double dx1 = a2.x - a1.x, dy1 = a2.y - a1.y, dx2 = b2.x - b1.x, dy2 = b2.y - b1.y;
  double den = dx1 * dy2 - dy1 * dx2;
  if (std::fabs(den) < 1e-12) return AcGePoint3d::kOrigin;
  double t = ((b1.x - a1.x) * dy2 - (b1.y - a1.y) * dx2) / den;
  return AcGePoint3d(a1.x + t * dx1, a1.y + t * dy1, 0);
}

}  // namespace

// Turns a scale text into a factor: 1:2 gives 0.5 and 2/1 gives 2. A null text, DwgScale or a text
// without a separator stands for the drawing scale, which is 0.02 at DIMSCALE 50.
double Tvx_ScaleTextFactor(const TCHAR* text) {
  double d = DimScaleOr1();
  // DIMSCALE may legally be 0, which has no reciprocal, and is then read as 1.
  double dwg = d > 0 ? 1.0 / d : 1.0;
  if (!text || IsDwgScale(text)) return dwg;
  const TCHAR* colon = std::wcschr(text, L':');
  const TCHAR* slash = std::wcschr(text, L'/');
  // With both separators present the later one counts.
  const TCHAR* sep = !colon ? slash : !slash ? colon : (colon > slash ? colon : slash);
  if (!sep) return dwg;
  // wcstod stops at the first character that is not part of a number, so the text before the
  // separator needs no copying.
  double a = std::wcstod(text, nullptr);
  double b = std::wcstod(sep + 1, nullptr);
  // A zero denominator would make every size infinite: read it as the drawing scale.
  if (b == 0.0) return dwg;
  return a / b;
}

void Tvx_GetCurScaleOrDwg(TCHAR* out) {
  TCHAR text[256] = L"";
  Tvx_GetCfgCurStr(L"TvxCurSc", text, L"");
  // Copied without a length, so the caller's buffer must have room for the 256 characters of the
  // local one.
  std::wcscpy(out, *text ? text : L"DwgScale");
}

// Empty both when members disagree and when none could be read, so callers can treat the two
// alike. A member without scale data counts as DwgScale: 1:2 next to an untagged entity gives an
// empty result.
CString Tvx_CommonObjectScale(const ads_name ss) {
  CString common;
  bool first = true;
  for (Adesk::Int32 i = 0, n = Tvx_SsCount(ss); i < n; ++i) {
    ads_name e;
    if (acedSSName(ss, i, e) != RTNORM) continue;
    resbuf* data = acdbEntGet(e);
    if (!data) continue;
    // The list only shows that the entity can still be read, so erased members do not take part in
    // the comparison.
    acutRelRb(data);
    CString scale = Tvx_GetFirstXDataString(e, L"TVXOBJSC");
    if (scale.IsEmpty()) scale = L"DwgScale";
    if (first) {
      common = scale;
      first = false;
    } else if (scale != common) {
      return CString();
    }
  }
  return common;
}

void Tvx_SetObjectScaleOfSet(const ads_name ss, const TCHAR* scale) {
  Adesk::Int32 n = Tvx_SsCount(ss);
  if (n == 0) return;
  double d = DimScaleOr1();
  bool dwg = IsDwgScale(scale);
  // Extended data is refused for an application name that is not registered, so this precedes the
  // loop.
  acdbRegApp(L"TVXDWGSC");
  acdbRegApp(L"TVXOBJSC");
  CChamferDimensionCtr chamfers;
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name e;
    AcDbObjectId id;
    if (acedSSName(ss, i, e) != RTNORM || acdbGetObjectId(id, e) != Acad::eOk) continue;
    // Members that the chamfer collector takes are left to RescaleAll after the loop and get no
    // data here.
    if (chamfers.Add(id, scale)) continue;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) continue;
    // A list holding just the application name deletes that application's data, so DwgScale is
    // recorded as the absence of tags. Other scales store DIMSCALE as a real and the scale text as
    // a string.
    resbuf* dwgsc = dwg ? acutBuildList(1001, L"TVXDWGSC", 0) : acutBuildList(1001, L"TVXDWGSC", 1040, d, 0);
    resbuf* objsc = dwg ? acutBuildList(1001, L"TVXOBJSC", 0) : acutBuildList(1001, L"TVXOBJSC", 1000, scale, 0);
    entity->setXData(dwgsc);
    entity->setXData(objsc);
    acutRelRb(dwgsc);
    acutRelRb(objsc);
    if (auto* dim = AcDbDimension::cast(entity)) Tvx_ApplyDimElementStyle(dim, !dwg);
    entity->close();
  }
  chamfers.RescaleAll(d);
}

void Tvx_BalloonRestore(AcDbObjectIdArray& leaders) {
  // The parts module takes only the ids and works in the current document.
  using RestoreFn = int (*)(AcDbObjectIdArray*);
  const TCHAR* module = L"TvxUtil02.arx";
  HMODULE handle = GetModuleHandleW(module);
  bool loadedHere = false;
  // GetModuleHandleW takes no reference, LoadLibraryW does. The module is therefore freed at the
  // end only when it was loaded here.
  if (!handle) {
    handle = LoadLibraryW(module);
    loadedHere = handle != nullptr;
  }
  if (!handle) {
    acutPrintf(L"\n cannot found %s.", module);
    return;
  }
  auto restore = reinterpret_cast<RestoreFn>(GetProcAddress(handle, "dll_tvx_balloonRestor"));
  if (restore)
    restore(&leaders);
  else
    acutPrintf(L"\n cannot found dll_tvx_balloonRestor() in %s.", module);
  if (loadedHere) FreeLibrary(handle);
}

// A first pass scales the simple block symbols and sorts annotations and leaders into lists; the
// commands and leader repairs follow once the entities are closed. x is the inverse of the applied
// scaling: after SCALE by 2 it is 0.5.
void Tvx_RestoreSymbolSizes(const ads_name ss, double x) {
  if (std::fabs(x - 1.0) < 1e-6) return;
  std::vector<AnnoRecord> datums, tolerances;
  AcDbObjectIdArray balloons, balloonLeaders;
  for (AcDbObjectId id : Ids(ss)) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    if (AcDbFcf::cast(entity)) {
      if (!FindRecord(tolerances, id)) tolerances.push_back({id, AcDbObjectId::kNull});
    } else if (auto* leader = AcDbLeader::cast(entity)) {
      AcDbObjectId anno = leader->annotationObjId();
      if (HasXdata(leader, L"TVX_BALLOONLEADER")) {
        balloonLeaders.append(id);
      } else if (!anno.isNull()) {
        // An annotation can turn up on its own or through its leader, in either order. Looking for
        // an existing record first keeps it from being rescaled twice. One reached through a
        // leader is recorded even if it is not in the set itself.
        if (AnnoRecord* r = FindRecord(datums, anno)) {
          r->leader = id;
        } else if (AnnoRecord* t = FindRecord(tolerances, anno)) {
          t->leader = id;
        } else {
          AcDbEntity* target = nullptr;
          if (acdbOpenObject(target, anno, AcDb::kForRead) == Acad::eOk) {
            if (AcDbBlockReference::cast(target) && HasXdata(target, L"TVXDATUMSYM"))
              datums.push_back({anno, id});
            else if (AcDbFcf::cast(target))
              tolerances.push_back({anno, id});
            target->close();
          }
        }
      }
    } else if (auto* ref = AcDbBlockReference::cast(entity)) {
      bool balloon = HasXdata(ref, L"TVX_BALLOON");
      if (HasXdata(ref, L"TVX_WELDSYM") || balloon || Tvx_IsPartsRef(ref)) {
        // Opened for reading and upgraded only here, so entities that need no change are not
        // marked as modified.
        if (entity->upgradeOpen() == Acad::eOk) {
          AcGeScale3d s = ref->scaleFactors();
          ref->setScaleFactors(AcGeScale3d(s.sx * x, s.sy * x, s.sz * x));
          ref->recordGraphicsModified(true);
        }
        if (balloon) balloons.append(id);
      } else if (HasXdata(ref, L"TVXDATUMSYM") && !FindRecord(datums, id)) {
        datums.push_back({id, AcDbObjectId::kNull});
      }
    }
    entity->close();
  }
  // ATTSYNC sets the attributes anew from the block definition, so it comes after the references
  // have their final scale.
  for (int i = balloons.length() - 1; i >= 0; --i) {
    ads_name e;
    if (acdbGetAdsName(e, balloons[i]) == Acad::eOk)
      TvxTokens().Str(L".ATTSYNC").Str(L"S").Entity(e).Str(L"Y").Run();
  }
  if (!balloonLeaders.isEmpty()) Tvx_BalloonRestore(balloonLeaders);
  RescaleDatumSymbols(datums, x);
  RescaleToleranceFrames(tolerances, x);
}

void Tvx_RescaleDimTextPositions(const ads_name ss, double x) {
  for (AcDbObjectId id : Ids(ss)) {
    AcDbDimension* dim = nullptr;
    if (acdbOpenObject(dim, id, AcDb::kForWrite) != Acad::eOk) continue;
    // Text in its default position is placed by the dimension itself, so there is no user offset
    // to correct. Ordinate dimensions are left alone too.
    if (dim->isUsingDefaultTextPosition() || AcDbOrdinateDimension::cast(dim)) {
      dim->close();
      continue;
    }
    AcGePoint3d text = dim->textPosition();
    if (auto* r = AcDbRotatedDimension::cast(dim)) {
      text = ScaleAcross(r->dimLinePoint(), r->rotation(), text, x);
    } else if (auto* a = AcDbAlignedDimension::cast(dim)) {
      text = ScaleAcross(a->dimLinePoint(), Angle(a->xLine1Point(), a->xLine2Point()), text, x);
    } else if (auto* p3 = AcDb3PointAngularDimension::cast(dim)) {
      text = ScaleRadial(p3->centerPoint(), p3->arcPoint(), text, x);
    } else if (auto* arc = AcDbArcDimension::cast(dim)) {
      text = ScaleRadial(arc->centerPoint(), arc->arcPoint(), text, x);
    } else if (auto* l2 = AcDb2LineAngularDimension::cast(dim)) {
      // This dimension stores no centre; it is where the two extension lines meet.
      AcGePoint3d centre = LinesMeet(l2->xLine1Start(), l2->xLine1End(), l2->xLine2Start(), l2->xLine2End());
      text = ScaleRadial(centre, l2->arcPoint(), text, x);
    } else if (auto* rad = AcDbRadialDimension::cast(dim)) {
      text = ScaleAcross(rad->center(), Angle(rad->center(), rad->chordPoint()), text, x);
    } else if (auto* large = AcDbRadialDimensionLarge::cast(dim)) {
      text = ScaleAcross(large->center(), Angle(large->center(), large->chordPoint()), text, x);
    } else if (auto* dia = AcDbDiametricDimension::cast(dim)) {
      text = ScaleAcross(dia->chordPoint(), Angle(dia->chordPoint(), dia->farChordPoint()), text, x);
    }
    dim->setTextPosition(text);
    // The visible dimension is a generated block, which shows the new text position only after it
    // is rebuilt.
    dim->recomputeDimBlock();
    dim->close();
  }
}

// Divides by e to cancel the scaling: text 3 high that SCALE by 2 made 6 goes back to 3.
void Tvx_RestoreTextHeights(const ads_name ss, double e) {
  if (e == 0.0) return;
  for (AcDbObjectId id : Ids(ss)) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) continue;
    bool skip = HasXdata(entity, L"TVXLEADERCHILD");
    if (!skip && AcDbAttribute::cast(entity)) {
      AcDbEntity* owner = nullptr;
      if (acdbOpenObject(owner, entity->ownerId(), AcDb::kForRead) == Acad::eOk) {
        // A balloon's attributes got their size back with the balloon in Tvx_RestoreSymbolSizes;
        // dividing here would shrink them twice.
        skip = AcDbBlockReference::cast(owner) && HasXdata(owner, L"TVX_BALLOON");
        owner->close();
      }
    }
    // AcDbAttribute derives from AcDbText, so the attributes of other blocks are corrected as
    // well.
    if (!skip && (AcDbText::cast(entity) || AcDbMText::cast(entity)) && entity->upgradeOpen() == Acad::eOk) {
      if (auto* text = AcDbText::cast(entity))
        text->setHeight(text->height() / e);
      else if (auto* mtext = AcDbMText::cast(entity))
        mtext->setTextHeight(mtext->textHeight() / e);
    }
    entity->close();
  }
}

// Returns 1 when the view was placed and 0 otherwise. On failure the border copy is erased, and
// the pieces too if there was a border; without one the pieces stay in the drawing.
int CFuncDETAIL::ScaleAndPlace(ads_name pieces, ads_name placedBorder, const ads_point base) {
  bool hadBorder = Tvx_SsCount(placedBorder) > 0;
  auto fail = [&]() {
    ErasePlain(placedBorder);
    if (hadBorder) ErasePlain(pieces);
    return 0;
  };
  double d = DimScaleOr1();
  // A base point at the origin is read as none given.
  if (std::fabs(base[0]) < 1e-8 && std::fabs(base[1]) < 1e-8 && std::fabs(base[2]) < 1e-8) return fail();
  CString q = Tvx_CommonObjectScale(pieces);
  if (q.IsEmpty()) {
    if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->MessageBox(L"選択図形の尺度が一致しませんので実行できません");
    return fail();
  }
  const TCHAR* c = m_szCurScale;
  // The ratio takes the pieces from their own scale to the view's: from 1:2 to 2:1 it is 2 / 0.5 =
  // 4, and the symbols get 0.25.
  double e = Tvx_ScaleTextFactor(c) / Tvx_ScaleTextFactor(q);
  ads_name set;
  // Pieces and border are joined so that one command moves both. The two original sets are still
  // needed afterwards for tagging and text corrections.
  if (!Tvx_MergeSelectionSets(pieces, placedBorder, set)) return fail();
  AcGePoint3d basePoint(base[0], base[1], base[2]);
  TvxTokens().Str(L".SCALE").Set(set).Str(L"").NonPoint(basePoint).Real(e).Run();
  // Done before the drag, so that the user places the symbols at their final size.
  Tvx_RestoreSymbolSizes(set, 1.0 / e);
  ArxCmdSetText(L"目的点を指示 :");
  ArxCmdStep(1);
  Tvx_SetCfgCurInt(L"CheckRButton", 4);
  // Preset to something other than the accepted 1, so a drag that does not write a result counts
  // as refused.
  Tvx_SetCfgCurInt(L"ResultButton", 3);
  ads_point dest;
  int dragged = Tvx_DragSsFromBase(set, base, L"\n目的点を指示 :", dest);
  if (dragged != 0 || Tvx_GetCfgCurInt(L"ResultButton", 0) != 1) {
    acedSSFree(set);
    return fail();
  }
  TvxTokens().Str(L".MOVE").Set(set).Str(L"").NonPoint(basePoint).NonPoint(AcGePoint3d(dest[0], dest[1], dest[2])).Run();
  TCHAR t[kTvxScaleTextLen] = L"";
  Tvx_FormatScale(t, Tvx_ScaleTextFactor(q) * e);
  // The drawing scale keeps its name instead of a computed text. For other scales nothing is
  // written when the pieces already carry the new text.
  if (IsDwgScale(c)) {
    Tvx_SetObjectScaleOfSet(pieces, L"DwgScale");
    Tvx_SetObjectScaleOfSet(placedBorder, L"DwgScale");
  } else if (q.CompareNoCase(t) != 0) {
    Tvx_SetObjectScaleOfSet(pieces, t);
    Tvx_SetObjectScaleOfSet(placedBorder, t);
  }
  // Read back from the formatted text, so the dimension factor agrees with the recorded scale even
  // if formatting rounded it.
  double g = Tvx_ScaleTextFactor(t);
  // At DIMSCALE 50 and a view of 1:10 this is 0.02 / 0.1 = 0.2. Pieces at drawing scale were
  // enlarged by 0.1 / 0.02 = 5, so the dimensions still show the original lengths.
  TvxTokens().Str(L"._DIMOVERRIDE").Str(L"DIMLFAC").Real((1.0 / d) / g).Str(L"").Set(set).Str(L"").Run();
  acedSSFree(set);
  Tvx_RescaleDimTextPositions(pieces, 1.0 / e);
  Tvx_RestoreTextHeights(pieces, e);
  Tvx_RescaleLeaderGroups(pieces, 1.0 / e);
  return 1;
}
