/*
 * Runs an interactive loop that asks for a base balloon and then lines others up with it, chains
 * others onto its outline, or draws new leaders from it. Run reloads the stored settings at the
 * start of a pass, picks the base and hands over to Align, Join or AddLeader; the first two
 * measure with MakeGeometry and move with PlaceNextTo. The dialog handlers write to the same
 * settings and, when a running edit must stop, set m_nInputState to 2 and send an Esc so that the
 * waiting prompt returns.
 */
#include "balloon_edit_cmd.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "balloon_builder.h"
#include "balloon_outline.h"
#include "balloon_xdata.h"
#include "parts_docdata.h"
#include "parts_entselfilter.h"
#include "parts_files.h"
#include "parts_settings.h"
#include "parts_vars.h"
#include "tvx_bind.h"
#include "tvx_dimstyle.h"
#include "tvx_dlgdriver.h"
#include "tvx_dlgsel.h"
#include "tvx_layers.h"
#include "tvx_leaderpreview.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

constexpr std::uint32_t kEditOptions = 0x45B;
constexpr double kTol = 1e-6;

struct EditSetting {
  const wchar_t* key;
  const wchar_t* def;
};
// The same table drives the seeding in Run and the saving in the destructor, so a new setting
// needs an entry here to take part in both.
constexpr EditSetting kSettings[] = {{L"TvxBalloonEditType", L"0"},
                                     {L"TvxBlnEditDirection", L"0"},
                                     {L"TvxBlnEditGap", L"10"},
                                     {L"TvxBlnEdFrow", L"0"},
                                     {L"TvxBlnEdAlign", L"0"}};
// The index is the value of m_nJoinSide, and OnText matches the combo text against these exact
// strings; kSideOf in Join follows the same order.
const wchar_t* const kJoinSides[] = {L"0:上", L"1:下", L"2:左", L"3:右"};

CString CurText(const wchar_t* key) {
  TCHAR value[256] = L"";
  Tvx_GetCfgCurStr(key, value, L"");
  return value;
}

void SetCurText(const wchar_t* key, const CString& value) {
  Tvx_SetCfgCurStr(key, value.GetString());
}

CString Number(int n) {
  CString text;
  text.Format(L"%d", n);
  return text;
}

// A value out of range falls to the low bound, not to the nearest one: Clamp(7, 0, 2) gives 0.
int Clamp(int value, int low, int high) {
  return value < low || value > high ? low : value;
}

// AutoCAD's pick functions return points in the current UCS, while the balloon geometry is in
// world coordinates, so a pick is converted before it is compared or stored.
AcGePoint3d ToWcs(const ads_point ucs) {
  ads_point w;
  Tvx_UcsToWcs(w, ucs);
  return AcGePoint3d(w[0], w[1], w[2]);
}

void ToUcs(const AcGePoint3d& wcs, ads_point out) {
  ads_point w = {wcs.x, wcs.y, wcs.z};
  Tvx_WcsToUcs(out, w);
}

void Highlight(AcDbObjectId id, bool on) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return;
  if (on)
    entity->highlight();
  else
    entity->unhighlight();
  entity->close();
}

// Returns a null id when the database, the name or the table entry is missing, so the caller must
// test the result.
AcDbObjectId SymbolId(AcDbDatabase* db, const CString& name, bool layer) {
  AcDbObjectId id;
  if (!db || name.IsEmpty()) return id;
  if (layer) {
    AcDbLayerTable* t = nullptr;
    if (db->getLayerTable(t, AcDb::kForRead) != Acad::eOk) return id;
    t->getAt(name.GetString(), id);
    t->close();
  } else {
    AcDbLinetypeTable* t = nullptr;
    if (db->getLinetypeTable(t, AcDb::kForRead) != Acad::eOk) return id;
    t->getAt(name.GetString(), id);
    t->close();
  }
  return id;
}

}  // namespace

CFuncBLNEDIT::CFuncBLNEDIT() {
  m_strDlgKey = L"CMDDIMBALEDIT";
}

CFuncBLNEDIT::~CFuncBLNEDIT() {
  for (const EditSetting& s : kSettings) Tvx_SaveCfgCurToCmn(s.key);
  if (m_pUndoFlag) Tvx_UndoAutoRestore(*m_pUndoFlag);
}

void CFuncBLNEDIT::Init() {
  m_nAttachSide = -1;
  // The flag has to live as long as the command object: Tvx_UndoAutoOn gets its address and the
  // destructor reads it back.
  m_pUndoFlag = std::make_unique<BYTE>(0);
  Tvx_UndoAutoOn(m_pUndoFlag.get());
  for (const wchar_t* line : kJoinSides) TvxDlgAddCmbList(1, line);
}

// One pass handles one base balloon. The loop ends when no base is obtained, when an edit sets
// `end`, or when another document has become current; an edit that returns with `end` false leads
// to the next base prompt.
int CFuncBLNEDIT::Run() {
  m_nMode = 0;
  Tvx_UseCurDimStyle();
  for (const EditSetting& s : kSettings) Tvx_InitCfgCurFromCmn(s.key, s.def);
  CDocData* data = Tvx_CurDocData();
  AcApDocument* doc = acDocManager->curDocument();
  while (true) {
    if (acDocManager->curDocument() != doc) break;
    m_nMode = 0;
    Tvx_UndoNextGroupQuiet();
    CString celtype = Tvx_ReadTextVar(L"CELTYPE");
    double dimlfac = Tvx_ReadRealVar(L"DIMLFAC", 1.0);
    auto layers = std::make_unique<CTvxLayManager>(0, 4);
    layers->SetCurrent(-1);
    // Both ways out of a pass call this before the undo group is closed, so the restoring belongs
    // to the same group as the edit.
    auto restore = [&] {
      Tvx_SetTextVar(L"CELTYPE", celtype);
      Tvx_SetRealVar(L"DIMLFAC", dimlfac);
      layers->RestoreCurrent();
    };

    // The settings are read again on each pass, so a dialog handler must store its change; a value
    // kept in the member alone would be overwritten here.
    m_nEditType = Clamp(_wtoi(CurText(L"TvxBalloonEditType")), 0, 2);
    m_nDirection = Clamp(_wtoi(CurText(L"TvxBlnEditDirection")), 0, 1);
    m_strGap = CurText(L"TvxBlnEditGap");
    m_dGap = _wtof(m_strGap.GetString());
    m_nJoinSide = Clamp(_wtoi(CurText(L"TvxBlnEdFrow")), 0, 3);
    m_nAlign = Clamp(_wtoi(CurText(L"TvxBlnEdAlign")), 0, 1);
    TvxDlgSetTileById(m_nEditType + 1, 1);
    TvxDlgSetTileById(m_nDirection + 4, 1);
    TvxDlgSetTextById(4, m_strGap);
    TvxDlgSelCmbItem(1, m_nJoinSide + 1);
    TvxDlgSetTileById(m_nAlign + 6, 1);
    SetCurText(L"TvxBalloonEditType", Number(m_nEditType));
    SetCurText(L"TvxBlnEditDirection", Number(m_nDirection));
    SetCurText(L"TvxBlnEditGap", m_strGap);
    SetCurText(L"TvxBlnEdFrow", Number(m_nJoinSide));
    SetCurText(L"TvxBlnEdAlign", Number(m_nAlign));
    UpdateEditModes();

    ArxCmdStep(0);
    ArxCmdSetText(L"基準となるﾊﾞﾙｰﾝを指示:");
    m_nInputState = 1;
    if (!PickBalloon(L"基準となるﾊﾞﾙｰﾝを指示:", m_base, m_pick) ||
        !Tvx_GetBalloonCentres(m_base, m_leftCentre, m_rightCentre, m_dRadius)) {
      m_nInputState = 0;
      restore();
      Tvx_UndoEndQuiet();
      break;
    }
    m_nInputState = 0;
    Highlight(m_base, true);
    bool end = false;
    if (m_nEditType == 0)
      Align(end);
    else if (m_nEditType == 1)
      Join();
    else
      AddLeader(end);
    Highlight(m_base, false);
    m_nInputState = 0;
    restore();
    if (end) {
      Tvx_UndoGroupEndAndBack();
      break;
    }
    Tvx_UndoEndQuiet();
    (void)data;
  }
  return RTNORM;
}

// Tiles 6 and 7 choose between left and right centres, which matters for balloons above or below
// each other; PlaceNextTo ignores the choice beside a reference. They are therefore off for a row
// and for a join to the left or right.
void CFuncBLNEDIT::UpdateEditModes() {
  const bool align = m_nEditType == 0, join = m_nEditType == 1;
  // Join reads its side once at the start, so the side can be changed while the base is being
  // chosen and is locked afterwards.
  const bool joinChoosing = join && m_nMode == 0;
  TvxDlgModeTextById(2, m_nEditType != 2, 0);
  TvxDlgModeTileById(4, align);
  TvxDlgModeTileById(5, align);
  TvxDlgModeTextById(3, align, 0);
  TvxDlgModeTextById(4, align, 0);
  TvxDlgModeTextById(5, joinChoosing, 0);
  TvxDlgModeTextById(101, joinChoosing, 0);
  bool alignTiles = align ? m_nDirection == 0 : joinChoosing && m_nJoinSide <= 1;
  TvxDlgModeTileById(6, alignTiles);
  TvxDlgModeTileById(7, alignTiles);
}

// Repeats the prompt until a balloon is picked. On false, after Esc, Enter or an entity that
// cannot be opened, both outputs are untouched.
bool CFuncBLNEDIT::PickBalloon(const wchar_t* prompt, AcDbObjectId& balloon, AcGePoint3d& pick) {
  acutPrintf(L"\n");
  while (true) {
    ads_name picked;
    ads_point at;
    int rc = acedEntSel(prompt, picked, at);
    if (rc == RTCAN) return false;
    if (rc != RTNORM) {
      // ERRNO 7 is AutoCAD's code for a pick that hit nothing, which gets another try.
      if (Tvx_ReadIntVar(L"ERRNO") == 7) continue;
      return false;
    }
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    if (acdbGetObjectId(id, picked) != Acad::eOk || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) {
      acutPrintf(L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗");
      return false;
    }
    bool reference = AcDbBlockReference::cast(entity) != nullptr;
    entity->close();
    if (!reference || Tvx_GetBalloonXDataKind(id, nullptr) != 2) {
      acutPrintf(L"\nﾊﾞﾙｰﾝ以外は選択できません");
      acutPrintf(L"\n");
      continue;
    }
    balloon = id;
    pick = ToWcs(at);
    return true;
  }
}

// On false `out` may be partly filled and must not be used. Equal centres mean a circle, different
// ones an oblong.
bool CFuncBLNEDIT::MakeGeometry(AcDbObjectId balloon, Geometry& out) {
  double radius = 0;
  if (!Tvx_GetBalloonCentres(balloon, out.left, out.right, radius)) return false;
  AcDbBlockReference* ref = nullptr;
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, balloon, AcDb::kForRead) != Acad::eOk) return false;
  ref = AcDbBlockReference::cast(entity);
  AcDbExtents extents;
  bool ok = ref && ref->getGeomExtents(extents) == Acad::eOk;
  if (ok) out.insert = ref->position();
  entity->close();
  if (!ok) return false;
  out.id = balloon;
  out.oblong = !out.left.isEqualTo(out.right);
  out.min = extents.minPoint();
  out.max = extents.maxPoint();
  return true;
}

void CFuncBLNEDIT::SortBalloons(std::vector<Geometry>& records, int direction) {
  // Differences within kTol count as equal, so balloons in a column at y 10 and 10.0000001 are
  // ordered by x and not by rounding noise.
  auto before = [direction](const Geometry& a, const Geometry& b) {
    const AcGePoint3d &p = a.insert, &q = b.insert;
    if (direction == 0) {
      if (!Tvx_IsNearZero(p.y - q.y, kTol)) return p.y < q.y;
      return !Tvx_IsNearZero(p.x - q.x, kTol) && p.x > q.x;
    }
    if (!Tvx_IsNearZero(p.x - q.x, kTol)) return p.x < q.x;
    return !Tvx_IsNearZero(p.y - q.y, kTol) && p.y > q.y;
  };
  const size_t n = records.size();
  // Gaps run 1, 4, 13 and so on: with 50 records n / 9 is 5, so h grows to 13 and then steps down
  // 13, 4, 1. The pass with h = 1 is a plain insertion sort that completes the order.
  size_t h = 1;
  while (h < n / 9) h = 3 * h + 1;
  for (; h > 0; h /= 3)
    for (size_t i = h; i < n; ++i) {
      Geometry moving = records[i];
      size_t j = i;
      for (; j >= h && before(moving, records[j - h]); j -= h) records[j] = records[j - h];
      records[j] = moving;
    }
}

// After the move `moved` is shifted by the same vector, so it can serve at once as the reference
// for the next balloon. If the entity cannot be opened, nothing changes.
void CFuncBLNEDIT::PlaceNextTo(const Geometry& ref, Geometry& moved, int side, bool leftCentres, double gap) {
  AcGeVector3d v(0, 0, 0);
  switch (side) {
    case kLeft:
      v.set(ref.min.x - gap - moved.max.x, ref.insert.y - moved.insert.y, 0);
      break;
    case kRight:
      v.set(ref.max.x + gap - moved.min.x, ref.insert.y - moved.insert.y, 0);
      break;
    default: {
      double x = leftCentres ? ref.left.x - moved.left.x : ref.right.x - moved.right.x;
      // Example for below: with ref.min.y 50, gap 10 and moved.max.y 100, y is 50 - 10 - 100 =
      // -60, which brings the top of the moved balloon to 40.
      double y = side == kBelow ? ref.min.y - gap - moved.max.y : ref.max.y + gap - moved.min.y;
      v.set(x, y, 0);
      break;
    }
  }
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, moved.id, AcDb::kForWrite) != Acad::eOk) return;
  CDocData* data = Tvx_CurDocData();
  // The database reactor files the move, and working it off brings the balloon's leaders along.
  if (data) data->Busy = false;
  entity->transformBy(AcGeMatrix3d::translation(v));
  // Reactors hear of the change when the object closes, so this must happen while Busy is still
  // false. ProcessPending then runs with Busy true and leaves it true for the rest of the command.
  entity->close();
  if (data) {
    data->Busy = true;
    data->ProcessPending();
  }
  for (AcGePoint3d* p : {&moved.left, &moved.right, &moved.insert, &moved.min, &moved.max}) *p += v;
}

// Sorts the picked balloons together with the base and packs them outward from the base, which
// stays where it is. Esc returns to the base prompt, while Enter without a selection ends the
// command.
void CFuncBLNEDIT::Align(bool& end) {
  m_nMode = 1;
  UpdateEditModes();
  ads_name ss = {0, 0};
  int rc = RTERROR;
  {
    CEntSelFilter filter(acDocManager->curDocument());
    filter.SetBalloonMode(m_base);
    ArxCmdStep(0);
    ArxCmdSetText(L"整列させるﾊﾞﾙｰﾝを選択:");
    m_nInputState = 1;
    const ACHAR* prompts[] = {L"\n整列させるﾊﾞﾙｰﾝを選択:", L"\n除外するﾊﾞﾙｰﾝを選択: "};
    resbuf* kinds = acutBuildList(RTDXF0, L"INSERT", RTNONE);
    rc = acedSSGet(L":$", prompts, nullptr, kinds, ss);
    acutRelRb(kinds);
  }
  if (rc == RTCAN) return;
  if (rc != RTNORM) {
    // Enter with nothing selected.
    end = true;
    return;
  }
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  std::vector<Geometry> records(1);
  bool ok = MakeGeometry(m_base, records[0]);
  for (Adesk::Int32 i = 0; i < n && ok; ++i) {
    ads_name e;
    AcDbObjectId id;
    Geometry g;
    ok = acedSSName(ss, i, e) == RTNORM && acdbGetObjectId(id, e) == Acad::eOk && MakeGeometry(id, g);
    records.push_back(g);
  }
  acedSSFree(ss);
  if (n == 0) {
    end = true;
    return;
  }
  // One unreadable balloon cancels the alignment before anything has moved.
  if (!ok) return;
  SortBalloons(records, m_nDirection);
  // The search needs no bound, because the base was put into the records above.
  size_t base = 0;
  while (records[base].id != m_base) ++base;
  // A gap of 10 at a dimension scale of 2 leaves 20 drawing units.
  const double gap = Tvx_GetDimScale() * m_dGap;
  const bool left = m_nAlign == 0;
  // Works from the base's neighbour down to index 0. With the base at index 2, record 1 is placed
  // against 2 and then 0 against 1, so a reference has reached its final place before it is used.
  // Testing k-- > 0 keeps the unsigned index from wrapping.
  for (size_t k = base; k-- > 0;)
    PlaceNextTo(records[k + 1], records[k], m_nDirection == 0 ? kBelow : kLeft, left, gap);
  for (size_t k = base + 1; k < records.size(); ++k)
    PlaceNextTo(records[k - 1], records[k], m_nDirection == 0 ? kAbove : kRight, left, gap);
}

void CFuncBLNEDIT::Join() {
  m_nMode = 1;
  UpdateEditModes();
  Geometry reference;
  if (!MakeGeometry(m_base, reference)) return;
  ArxCmdStep(0);
  ArxCmdSetText(L"結合させるﾊﾞﾙｰﾝを選択:");
  m_nInputState = 1;
  // Turns the dialog's order into Side values: m_nJoinSide 0 gives kAbove, which is 3.
  static const int kSideOf[] = {kAbove, kBelow, kLeft, kRight};
  const int side = kSideOf[m_nJoinSide];
  while (true) {
    AcDbObjectId picked;
    AcGePoint3d at;
    if (!PickBalloon(L"結合させるﾊﾞﾙｰﾝを選択:", picked, at)) return;
    Geometry moved;
    if (!MakeGeometry(picked, moved) || !Tvx_EraseBalloonLeaders(picked)) return;
    PlaceNextTo(reference, moved, side, m_nAlign == 0, 0.0);
    // The balloon just placed becomes the reference, so a third one attaches to the second and not
    // to the base.
    reference = moved;
  }
}

// Leaves two points in m_leaderPoints: where the line meets the outline, then the picked point.
// AddLeader continues from the second.
bool CFuncBLNEDIT::FirstLeaderPoint() {
  const bool circle = m_leftCentre.isEqualTo(m_rightCentre);
  // -1 marks a circle, which has no side to switch. For an oblong the centre nearer the pick wins:
  // centres at x 0 and 20 and a pick at 14 give distances 14 and 6, so 1, the right one. A tie
  // gives 0.
  m_nAttachSide = circle ? -1 : (m_pick.distanceTo(m_rightCentre) < m_pick.distanceTo(m_leftCentre) ? 1 : 0);
  AcGeMatrix3d xform;
  AcGePoint3d left, origin, right;
  if (!Tvx_GetBalloonBlockGeometry(m_base, xform, left, origin, right)) return false;
  left.transformBy(xform);
  right.transformBy(xform);
  const double angle = Tvx_NormalizeAngle(std::atan2(right.y - left.y, right.x - left.x), 6);
  CBalloonOutline outline;
  if (!Tvx_BuildBalloonOutline(m_base, left, angle, outline)) return false;
  while (true) {
    // Cleared before the prompt; OnInputPoint sets it when it sends its Esc, which keeps further
    // cursor moves from sending another.
    m_bSwitchSide = false;
    const AcGePoint3d centre = m_nAttachSide == 1 ? m_rightCentre : m_leftCentre;
    ads_point base, picked;
    ToUcs(centre, base);
    m_nInputState = 1;
    BeginDrag(L"acedGetPoint", &centre, false);
    int rc = acedGetPoint(base, L"\n次のポイントを指示:", picked);
    EndDrag();
    Tvx_SetRButtonCheck(0);
    if (rc != RTNORM) {
      // The cursor went over to the other half of the oblong: ask again from there.
      if (!circle && m_bSwitchSide && m_nInputState != 2) {
        // With m_nInputState 2 the Esc came from the dialog instead, and the prompt is left rather
        // than repeated.
        m_nAttachSide = 1 - m_nAttachSide;
        continue;
      }
      return false;
    }
    const AcGePoint3d point = ToWcs(picked);
    AcGePoint3dArray vertices, clipped;
    // Listed from the picked point to the centre, so the last clipped vertex is the one on the
    // balloon's side.
    vertices.append(point);
    vertices.append(centre);
    Tvx_ClipLeaderToOutline(left, angle, vertices, outline, clipped);
    if (clipped.length() < 2) {
      acutPrintf(L"\n指示された位置には作図できません.");
      continue;
    }
    m_leaderPoints.setLogicalLength(0);
    m_leaderPoints.append(clipped.last());
    m_leaderPoints.append(point);
    return true;
  }
}

// The inner loop collects further points; Enter there completes a leader, and the outer loop
// starts the next one from the same balloon.
void CFuncBLNEDIT::AddLeader(bool& end) {
  ArxCmdStep(1);
  ArxCmdSetText(L"次の点を指定:");
  m_nMode = 2;
  UpdateEditModes();
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  while (true) {
    m_leaderPoints.setLogicalLength(0);
    if (!FirstLeaderPoint()) return;
    int rc = RTNORM;
    while (true) {
      m_nInputState = 1;
      AcGePoint3d last = m_leaderPoints.last();
      ads_point base, picked;
      ToUcs(last, base);
      BeginDrag(L"acedGetPoint", &last, false);
      int hqGeom = Tvx_ReadIntVar(L"HQGEOM");
      Tvx_SetIntVar(L"HQGEOM", 0);
      rc = acedGetPoint(base, L"\n次のポイントを指示:", picked);
      // Put back before the result is tested, so a cancelled point restores it as well.
      Tvx_SetIntVar(L"HQGEOM", hqGeom);
      EndDrag();
      if (rc != RTNORM) break;
      m_leaderPoints.append(ToWcs(picked));
    }
    if (rc != RTNONE) {
      // The user's own Esc ends the command; one sent by OnTile leaves `end` false, and Run starts
      // over with the newly chosen type.
      if (m_nInputState != 2) end = true;
      return;
    }
    auto* leader = new AcDbLeader();
    leader->setDatabaseDefaults(db);
    CString arrow = Tvx_ReadTextVar(L"DIMLDRBLK");
    if (!arrow.IsEmpty()) leader->setDimldrblk(arrow.GetString());
    AcCmColor colour;
    colour.setColorIndex(static_cast<Adesk::UInt16>(Tvx_ReadIntVar(L"DIMCLRD")));
    leader->setDimclrd(colour);
    if (db) {
      leader->setDimscale(db->dimscale());
      leader->setDimasz(db->dimasz());
      leader->setDimlwd(static_cast<AcDb::LineWeight>(Tvx_ReadIntVar(L"DIMLWD", AcDb::kLnWtByBlock)));
      AcDbObjectId linetype = SymbolId(db, Tvx_ReadTextVar(L"CELTYPE"), false);
      if (!linetype.isNull()) leader->setLinetype(linetype);
      leader->setLayer(db->clayer());
      leader->setLineWeight(db->celweight());
    }
    // AcDbLeader has its arrowhead at the first vertex, so the points go in backwards: outline, A,
    // B become B, A, outline.
    for (int i = m_leaderPoints.length(); i-- > 0;) leader->appendVertex(m_leaderPoints[i]);
    leader->setVisibility(AcDb::kVisible);
    AcDbObjectId leaderId;
    AcDbBlockTableRecord* space = nullptr;
    AcDbObjectId spaceId = db ? db->currentSpaceId() : AcDbObjectId::kNull;
    if (spaceId.isNull() && db) spaceId = db->modelSpaceId();
    bool appended = false;
    if (acdbOpenObject(space, spaceId, AcDb::kForWrite) == Acad::eOk) {
      appended = space->appendAcDbEntity(leaderId, leader) == Acad::eOk;
      space->close();
    }
    // Until the append succeeds the leader belongs to this code and must be deleted; afterwards
    // the database owns it and it is closed.
    if (!appended) {
      delete leader;
      end = true;
      return;
    }
    leader->close();
    AcDbObjectId part;
    CBalloonXDataCtrl ctrl;
    Tvx_GetBalloonPart(m_base, part);
    // The link is recorded on both sides, in the leader's data and in the balloon's list, which is
    // why the leader must already have its id.
    if (!ctrl.SetLeaderXData(leaderId, m_base, part) || !ctrl.AddLeaderToBalloon(m_base, leaderId) ||
        !Tvx_CopyObjectScaleXData(leaderId, m_base)) {
      end = true;
      return;
    }
  }
}

// Before the first point this watches which half of an oblong the cursor is on; later it draws the
// leader so far with the cursor as its arrow end.
void CFuncBLNEDIT::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) {
  if (!drawContext || m_nMode != 2) return;
  if (m_leaderPoints.isEmpty() && m_nAttachSide >= 0 && !m_bSwitchSide) {
    const AcGePoint3d& attach = m_nAttachSide == 1 ? m_rightCentre : m_leftCentre;
    const AcGePoint3d& other = m_nAttachSide == 1 ? m_leftCentre : m_rightCentre;
    if (point.distanceTo(attach) - point.distanceTo(other) > kTol) {
      m_bSwitchSide = true;
      Tvx_SendCommandString(L"\x03");
    }
    return;
  }
  if (m_leaderPoints.length() > 1) {
    AcGePoint3dArray vertices;
    vertices.append(point);
    for (int i = m_leaderPoints.length(); i-- > 0;) vertices.append(m_leaderPoints[i]);
    Tvx_DrawLeaderPreview(drawContext, vertices);
  }
}

int CFuncBLNEDIT::OnText(int item, const TCHAR* raw) {
  CString text = raw ? raw : L"";
  if (item == 4) {
    TCHAR out[256] = L"";
    double value = 0;
    // An empty or unusable expression is refused by putting the previous text back into the
    // dialog.
    if (!text.IsEmpty() && Tvx_CalcExpression(text.GetString(), out, 256, &value)) {
      m_strGap = text;
      m_dGap = value;
    } else {
      TvxDlgSetTextById(4, m_strGap);
    }
    SetCurText(L"TvxBlnEditGap", m_strGap);
  } else if (item == 101) {
    for (int i = 0; i < 4; ++i)
      if (text == kJoinSides[i]) m_nJoinSide = i;
    SetCurText(L"TvxBlnEdFrow", Number(m_nJoinSide));
    UpdateEditModes();
  }
  return 1;
}

// Before a base is chosen, a new type simply takes effect with the next pick. During an edit a
// click on a type tile, even the current one, asks for a restart.
void CFuncBLNEDIT::OnTile(int tile) {
  bool restart = false;
  const bool running = m_nMode != 0;
  if (tile == 1 && (m_nEditType != 0 || running)) {
    SetCurText(L"TvxBalloonEditType", L"0");
    m_nEditType = 0;
    restart = running;
  } else if ((tile == 2 || tile == 3) && (m_nEditType != tile - 1 || running)) {
    SetCurText(L"TvxBalloonEditType", Number(tile - 1));
    m_nEditType = tile - 1;
    restart = running;
  } else if (tile == 4 || tile == 5) {
    m_nDirection = tile - 4;
    SetCurText(L"TvxBlnEditDirection", Number(m_nDirection));
  } else if (tile == 6 || tile == 7) {
    m_nAlign = tile - 6;
    SetCurText(L"TvxBlnEdAlign", Number(m_nAlign));
  }
  UpdateEditModes();
  if (restart && m_nInputState == 1) {
    // State 2 is set before the Esc goes out, so the interrupted edit can tell it from the user's
    // own.
    m_nInputState = 2;
    Tvx_SendCommandString(L"\x03");
  }
}

// Busy stays true during Run so that OnObjectAppended does not file the leaders added here;
// PlaceNextTo lowers it for one move at a time.
void Tvx_CmdBalloonEdit() {
  if (Tvx_RefusedInEditors()) return;
  CDocData* data = Tvx_CurDocData();
  auto* work = new CFuncBLNEDIT();
  work->BeginJob(data ? &data->RunningCommand : nullptr, kEditOptions);
  work->Init();
  if (data) {
    data->RunningCommand = work;
    data->CommandDocument = acDocManager->curDocument();
    data->Busy = true;
  }
  TvxDlgFpText(&Tvx_DlgTextHandler<CFuncBLNEDIT>);
  TvxDlgFpTile(&Tvx_DlgTileHandler<CFuncBLNEDIT>);
  thunk_Start_DragFilter(work->m_pDoc, work);
  if (data) data->CommandName = L"TVX_BALLOONEDIT";
  work->Run();
  // The filter must go before the object it was given is deleted.
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  if (data) {
    data->Busy = false;
    data->RunningCommand = nullptr;
    data->CommandDocument = nullptr;
    data->CommandName = L"";
  }
}
