/*
 * Runs an interactive fillet command: hovered curves become candidates with an arc preview, clicks
 * turn candidates into picks, and the host's FILLET makes the real arc. Run drives the loop while
 * OnInputPoint, called on cursor moves, refills m_cand; the two meet through m_nPickState,
 * m_nOption and the current UCS point. Dialog callbacks reach the running object through
 * g_pCurrent and change its options between or during prompts. Geometry is worked out in UCS,
 * while pick points in the records are WCS. The nearest-point, restore and scale helpers are free
 * functions that other corner commands can call.
 */
#include "cmd_fillet.h"

#include <cmath>

#include "CReference.h"
#include "cmd_break.h"
#include "cmd_chamfer.h"
#include "detail_clip.h"
#include "edit_commands.h"
#include "edit_hostcmd.h"
#include "edit_utils.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_ssnewer.h"
#include "tvx_undo.h"

namespace {

// One tolerance serves for distances, angles in radians, the sine between two directions and the
// smallest radius accepted from the dialog.
constexpr double kTol = 1e-8;
constexpr double kPi = 3.14159265358979323846;
constexpr int kKinds = kTvxKindLine | kTvxKindCircle | kTvxKindArc | kTvxKindXline | kTvxKindRay;
// This text and the next are searched for in the host's last prompt to detect a failed FILLET, so
// they have to match the host's wording character for character.
const TCHAR kTooLarge[] = L"半径 が大きすぎます";
const TCHAR kAppCancelled[] = L"アプリケーション エラー: 関数がキャンセルされました";
const TCHAR kPickFirst[] = L"ｵﾌﾞｼﾞｪｸﾄを選択 :";
const TCHAR kPickNext[] = L"次のｵﾌﾞｼﾞｪｸﾄを選択 :";

// Kept while the module is loaded.
double g_dRadius = -1.0;
// The constructor copies this group into the object and the destructor copies it back, which is
// how one run's choices reach the next. A radius of -1 means none has been entered.
TCHAR g_szRadius[256] = L"";
bool g_bThrough = false;
bool g_bIgnoreDraft = true;
int g_nOneTrim = 0;
int g_nTwoOpt = 0;
// Set while a command runs and null otherwise; the dialog callbacks are plain functions and have
// no other way to the object.
CDrag* g_pCurrent = nullptr;

// The cast is unchecked, so g_pCurrent may only ever hold a CFuncFILLET. Callers must test for
// null.
CFuncFILLET* Current() {
  return static_cast<CFuncFILLET*>(g_pCurrent);
}

bool IsStraight(int kind) {
  return Tvx_IsStraightKind(kind);
}

// The cross product of two unit vectors has the sine of their angle as its length, so opposite
// directions count as parallel too. A direction of almost no length cannot be normalized and gives
// false.
bool Parallel(const TvxCurveInfo& a, const TvxCurveInfo& b) {
  AcGeVector3d d1 = Tvx_CurveDirection(a), d2 = Tvx_CurveDirection(b);
  if (d1.length() < 1e-12 || d2.length() < 1e-12) return false;
  d1.normalize();
  d2.normalize();
  return d1.crossProduct(d2).length() < kTol;
}

bool ReadRecord(TvxSelectInfo& info, AcDbObjectId id, const AcGePoint3d& pickWcs) {
  return Tvx_ReadSelectInfo(info, id, pickWcs, kKinds);
}

// The highlight goes off first, while the record still knows its entity. Mask and curve are set
// after the reset so that the slot can be filled again at once.
void Forget(TvxSelectInfo& info) {
  if (!info.m_idHilite.isNull()) info.Highlight(0);
  info.Reset();
  info.m_nMask = kKinds;
  info.m_curve = TvxCurveInfo();
}

Geo2d_Point Plane(const AcGePoint3d& p) {
  return {p.x, p.y};
}

// The element of a record in the UCS plane, read again from the drawing.
bool PlaneElement(const TvxSelectInfo& info, TvxFilletElement& e) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, info.m_idPicked, AcDb::kForRead) != Acad::eOk) return false;
  TvxCurveInfo c;
  bool ok = c.Read(entity, 1.0);
  entity->close();
  if (!ok) return false;
  e.kind = c.m_nKind;
  e.pick = Plane(Tvx_ToUcs(info.m_ptPick));
  if (IsStraight(c.m_nKind)) {
    AcGePoint3d base = Tvx_ToUcs(c.m_pt1);
    e.p1 = Plane(base);
    if (c.m_nKind == kTvxKindLine) {
      e.p2 = Plane(Tvx_ToUcs(c.m_pt2));
    } else {
      // Base point and base plus direction are both converted and then subtracted, so the shift of
      // the UCS origin cancels and only the rotation stays in the direction.
      AcGeVector3d d = Tvx_ToUcs(c.m_pt1 + c.m_vec) - base;
      e.dir = {d.x, d.y};
    }
    return true;
  }
  if (c.m_nKind == kTvxKindArc || c.m_nKind == kTvxKindCircle) {
    e.centre = Plane(Tvx_ToUcs(c.m_pt1));
    e.radius = c.m_dRadius;
    return true;
  }
  return false;
}

// The first entity made after `before` other than `skip`.
AcDbObjectId NewPieceAfter(const ads_name before, AcDbObjectId skip) {
  // Stays null when nothing newer exists or nothing but `skip` is found. MakeFillet passes the new
  // arc as `skip`, so that the arc is not taken for a piece of a cut element.
  AcDbObjectId found;
  ads_name ss = {0, 0}, start = {before[0], before[1]};
  if (!Tvx_SsAddNewer(start, ss)) return found;
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  for (Adesk::Int32 i = 0; i < n && found.isNull(); ++i) {
    ads_name member;
    AcDbObjectId id;
    if (acedSSName(ss, i, member) == RTNORM && acdbGetObjectId(id, member) == Acad::eOk && id != skip) found = id;
  }
  acedSSFree(ss);
  return found;
}

}  // namespace

// ---- shared with the corner edit ----

int Tvx_NearestOnCurve(const AcGePoint3d& point, AcDbObjectId id, double& distance, AcGePoint3d& nearest) {
  // The point is in UCS. Entities that do not open, and kinds other than straight ones, arcs and
  // circles, give 0 and callers pass over them.
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return 0;
  TvxCurveInfo c;
  bool read = c.Read(e, 1.0);
  e->close();
  if (!read) return 0;
  if (IsStraight(c.m_nKind)) return Tvx_DistanceToCurve(point, id, distance, nearest) ? 1 : 0;
  if (c.m_nKind != kTvxKindArc && c.m_nKind != kTvxKindCircle) return 0;
  AcGePoint3d centre = Tvx_ToUcs(c.m_pt1);
  AcGeVector3d ray(point.x - centre.x, point.y - centre.y, 0);
  double along = ray.length();
  // At the centre there is no direction to follow, so angle 0 and the X axis stand in; normalizing
  // a zero vector would give no usable point.
  double angle = along < 1e-12 ? 0.0 : std::atan2(ray.y, ray.x);
  if (along < 1e-12) ray = AcGeVector3d::kXAxis;
  nearest = centre + ray.normal() * c.m_dRadius;
  nearest.z = point.z;
  // The distance from the point to the curve (not the radius: a small circle far away must not
  // win over the element under the cursor).
  distance = std::fabs(along - c.m_dRadius);
  if (c.m_nKind == kTvxKindArc) {
    // Arc angles may run through zero. From 270° to 90° the difference is -180°, raised to a sweep
    // of 180°. A point at 0° has rel -270°, raised to 90°, and lies within the sweep; a point at
    // 180° has rel 270°, lies outside, and its distance is taken to the nearer arc end.
    double start = c.m_dStartAngle, sweep = c.m_dEndAngle - c.m_dStartAngle;
    while (sweep <= 0) sweep += 2 * kPi;
    double rel = angle - start;
    while (rel < -kTol) rel += 2 * kPi;
    while (rel > 2 * kPi) rel -= 2 * kPi;
    if (rel > sweep + kTol) {
      AcGePoint3d s = centre + AcGeVector3d(std::cos(start), std::sin(start), 0) * c.m_dRadius;
      AcGePoint3d t = centre + AcGeVector3d(std::cos(start + sweep), std::sin(start + sweep), 0) * c.m_dRadius;
      distance = std::min(std::hypot(point.x - s.x, point.y - s.y), std::hypot(point.x - t.x, point.y - t.y));
    }
  }
  return 1;
}

bool Tvx_RestoreElement(TvxSelectInfo& keep) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, keep.m_idPicked, AcDb::kForWrite) != Acad::eOk) return false;
  bool done = false;
  if (auto* line = AcDbLine::cast(entity)) {
    line->setStartPoint(keep.m_curve.m_pt1);
    line->setEndPoint(keep.m_curve.m_pt2);
    done = true;
  } else if (auto* arc = AcDbArc::cast(entity)) {
    // Trimming changes only the angles of an arc, so centre and radius are left as they are.
    arc->setStartAngle(keep.m_curve.m_dStartAngle);
    arc->setEndAngle(keep.m_curve.m_dEndAngle);
    done = true;
  } else if (keep.m_curve.m_nKind == kTvxKindXline || keep.m_curve.m_nKind == kTvxKindRay) {
    AcDbCurve* fresh = nullptr;
    if (keep.m_curve.m_nKind == kTvxKindXline) {
      auto* x = new AcDbXline();
      x->setBasePoint(keep.m_curve.m_pt1);
      x->setUnitDir(keep.m_curve.m_vec);
      fresh = x;
    } else {
      auto* r = new AcDbRay();
      r->setBasePoint(keep.m_curve.m_pt1);
      r->setUnitDir(keep.m_curve.m_vec);
      fresh = r;
    }
    // Layer, colour and the like are copied while the old entity is still open and not yet erased.
    fresh->setPropertiesFrom(entity);
    AcDbBlockTableRecord* space = nullptr;
    AcDbDatabase* db = Tvx_WorkingDatabase();
    AcDbObjectId freshId;
    if (db && acdbOpenObject(space, db->modelSpaceId(), AcDb::kForWrite) == Acad::eOk) {
      // Once appended, the new entity belongs to the database and is closed, not deleted; where
      // the append or the opening of the space fails it is still ours and is deleted. The old
      // entity is erased only after the append succeeded, so a failure leaves the drawing with its
      // element.
      if (space->appendAcDbEntity(freshId, fresh) == Acad::eOk) {
        fresh->close();
        entity->erase();
        // The record now names the replacement. Callers must take the id from the record
        // afterwards, as MakeFillet does when it writes the corner record.
        keep.m_idPicked = freshId;
        keep.m_idHilite = freshId;
        done = true;
      } else {
        delete fresh;
      }
      space->close();
    } else {
      delete fresh;
    }
  }
  entity->close();
  return done;
}

double Tvx_CornerScaleFactor(AcDbObjectId first, AcDbObjectId second, bool& messageShown) {
  TCHAR text1[256] = L"", text2[256] = L"";
  Tvx_GetObjScText(first, text1);
  Tvx_GetObjScText(second, text2);
  // The text "DwgScale" counts as having no scale of its own, the same as an empty text.
  CString s1 = CString(text1) == L"DwgScale" ? CString() : CString(text1);
  CString s2 = CString(text2) == L"DwgScale" ? CString() : CString(text2);
  int length = std::max(s1.GetLength(), s2.GetLength());
  bool differ = false;
  if ((!s1.IsEmpty() || !s2.IsEmpty()) && length > 2) {
    for (int i = 0; i < length && !differ; ++i) {
      // The shorter text is padded with zero characters, so a text that merely begins like the
      // other still differs: 1/10 and 1/100 part at the fifth character. Texts of one or two
      // characters are not compared at all.
      TCHAR a = i < s1.GetLength() ? s1[i] : L'\0', b = i < s2.GetLength() ? s2[i] : L'\0';
      differ = a != b;
    }
  }
  if (differ) {
    CString warning;
    warning.Format(L"異なる尺度です(%sが使用されます).", s1.IsEmpty() ? L"既定値" : static_cast<const TCHAR*>(s1));
    Tvx_ShowStatusText(warning);
    // The flag belongs to the caller and records that the status bar holds this warning, so that
    // the bar is restored only when there is something to take away.
    messageShown = true;
  } else if (messageShown) {
    acedRestoreStatusBar();
    messageShown = false;
  }
  double a = 0.0, b = 0.0;
  // Both numbers must be above zero, which also keeps b from dividing by zero. The 0 returned here
  // tells the caller to use its radius unscaled.
  if (s1.IsEmpty() || Tvx_ParseScale(s1, &a, &b) != 1 || !(a > 0) || !(b > 0)) return 0.0;
  return Tvx_GetDimScale() * a / b;
}

// ---- the command object ----

CFuncFILLET::CFuncFILLET() {
  m_strDlgKey = L"CMDFILLET";
  BeginJob(&g_pCurrent, 0x259);
  m_dRadius = g_dRadius;
  wcscpy(m_szRadius, g_szRadius);
  m_bThrough = g_bThrough;
  m_bIgnoreDraft = g_bIgnoreDraft;
  m_nOneTrim = g_nOneTrim;
  m_nTwoOpt = g_nTwoOpt;
  // This switch is kept in the configuration rather than in the globals above; the destructor
  // writes it back.
  m_bPromptEveryTime = Tvx_GetCfgCmnInt(L"TvxInputR1", 0) != 0;
  for (TvxSelectInfo* info : {&m_picked[0], &m_picked[1], &m_cand[0], &m_cand[1]}) info->m_nMask = kKinds;
}

CFuncFILLET::~CFuncFILLET() {
  g_dRadius = m_dRadius;
  wcscpy(g_szRadius, m_szRadius);
  g_bThrough = m_bThrough;
  g_bIgnoreDraft = m_bIgnoreDraft;
  g_nOneTrim = m_nOneTrim;
  g_nTwoOpt = m_nTwoOpt;
  // Zero and the -1 for "no radius" are not written to FILLETRAD.
  if (m_dRadius > 0) Tvx_SetRealVar(L"FILLETRAD", m_dRadius);
  Tvx_SetCfgCmnInt(L"TvxInputR1", m_bPromptEveryTime ? 1 : 0);
  g_pCurrent = nullptr;
}

void CFuncFILLET::EndSample(const AcGePoint3d&, const AcGeMatrix3d&) {
  Tvx_EditEndSample(this);
}

void CFuncFILLET::ReadFilletRad() {
  // FILLETRAD has the last word when the command starts: it replaces the radius and text the
  // constructor took from the globals.
  double value = Tvx_GetRealVar(L"FILLETRAD", 0.0);
  if (value != 0.0) {
    m_dRadius = value;
    Tvx_RToS(value, -1, 10, m_szRadius, 256);
  } else {
    m_dRadius = 0.0;
    wcscpy(m_szRadius, L"0");
  }
  TvxDlgSetTextById(3, m_szRadius);
}

const TCHAR* CFuncFILLET::ReferencePrompt() const {
  return m_bDynSel ? L"(半径参照)1点目または,円･円弧を指示 :" : L"(半径参照)1点目を指示 :";
}

void CFuncFILLET::ShowStepPrompt(int picked) {
  const TCHAR* text;
  if (picked >= 2 && m_bThrough) {
    text = L"通過点を指示 :";
    ads_point last = {m_ptCurUcs.x, m_ptCurUcs.y, 0.0};
    Tvx_SetLastPoint(last);
    ArxCmdSetText(text);
    ArxCmdStep(1);
    return;
  }
  // A waiting radius reference comes first. Otherwise elements are asked for once a radius text
  // exists or through-point mode is on, since that mode gets its radius from the point and needs
  // none typed.
  if (m_bRefPending)
    text = ReferencePrompt();
  else if (m_bThrough || *m_szRadius)
    text = picked > 0 ? kPickNext : kPickFirst;
  else
    text = L"半径を入力 :";
  ArxCmdSetText(text);
  ArxCmdStep(0);
}

void CFuncFILLET::ClearScaleMessage() {
  if (m_bScaleMessage) acedRestoreStatusBar();
  m_bScaleMessage = false;
}

void CFuncFILLET::DropPicks() {
  // Clears picks and candidates alike, with their highlights. The radius and the trim options stay
  // for the next fillet.
  for (TvxSelectInfo* info : {&m_picked[0], &m_picked[1], &m_cand[0], &m_cand[1]}) Forget(*info);
  m_nPicked = 0;
  m_bTwoPick = false;
  ClearPreview();
}

// Each round of the loop asks for one thing: a radius reference followed by an element, an element
// alone, or the through point. MakeFillet is called as soon as both picks are filled, and its
// result decides whether the loop goes on.
void CFuncFILLET::Run() {
  Tvx_ReadDraftLine(m_strDraftLtype, m_nDraftColor);
  CSortEnts sortEnts;
  Forget(m_picked[0]);
  Forget(m_picked[1]);

  // The option values are offsets into two rows of radio tiles, 4 to 5 and 6 to 9, so m_nTwoOpt 2
  // sets tile 8. OnDialogTile subtracts the same offsets and has to change with these lines.
  TvxDlgSetTileById(m_nOneTrim + 4, 1);
  TvxDlgSetTileById(m_nTwoOpt + 6, 1);
  if (m_bThrough) {
    TvxDlgSetTileById(2, 1);
    TvxDlgModeTextById(2, 0, 0);
    TvxDlgModeTextById(3, 0, 0);
    TvxDlgModeTileById(1, 0);
  }
  // Tiles and text fields are numbered separately: tile 3 is the draft line switch, text 3 the
  // radius field.
  TvxDlgSetTileById(3, m_bIgnoreDraft ? 1 : 0);
  TvxDlgSetTileById(10, m_bPromptEveryTime ? 1 : 0);
  ReadFilletRad();
  if (m_bPromptEveryTime || m_dRadius <= -1.0) TvxDlgSetFocusTextById(3, 1);
  Tvx_FreezeOsMode(1);
  Forget(m_cand[0]);
  Forget(m_cand[1]);

  for (;;) {
    g_pCurrent = this;
    ResetAppInt();
    Tvx_SetRButtonCheck(0);
    m_bThroughRequested = false;
    m_nPickState = -1;
    ReadDynSelMode();
    ShowStepPrompt(m_nPicked);

    int rc = RTNORM;
    bool elementPick = true;
    if (m_bRefPending || (m_bThrough && m_nPicked >= 2)) {
      // The freeze set before the loop is lifted for point input and put back at the end of this
      // block; a path that skipped either call would leave the next prompt in the wrong snap
      // state.
      Tvx_FreezeOsMode(0);
      TvxDlgResetOsmode();
      if (m_bRefPending && !m_bThrough) {
        // Cleared before the reference runs, so it is asked once per request. elementPick stays
        // true, so the same round goes on to an element pick; if the reference gives no value the
        // old radius remains.
        m_bRefPending = false;
        CReference reference(kTvxRefRadius);
        if (reference.Run(L"または,円･円弧", false)) {
          m_dRadius = reference.m_dValue;
          Tvx_RToS(m_dRadius, -1, 10, m_szRadius, 256);
          TvxDlgSetTextById(3, m_szRadius);
        }
        // Gives back the reference button that OnDialogTile disabled when it was pressed.
        TvxDlgModeTileById(1, 1);
      } else if (m_bThrough && m_nPicked >= 2) {
        m_bThroughRequested = true;
        m_nSavedOption = m_nOption;
        BeginDrag(L"acedGetPoint", nullptr, false);
        // State 3 makes OnInputPoint preview the arc through the cursor instead of searching for
        // elements.
        m_nPickState = 3;
        ads_point through = {0, 0, 0};
        rc = acedGetPoint(nullptr, L"\n通過点を指示 :", through);
        // The point returned by the prompt, in UCS and with snaps applied, replaces the last
        // sampled cursor position, because MakeFillet computes from m_ptCurUcs.
        if (rc == RTNORM) m_ptCurUcs.set(through[0], through[1], through[2]);
        m_nPickState = -1;
        EndDrag();
        m_nOption = m_nSavedOption;
        elementPick = false;
      }
      Tvx_FreezeOsMode(1);
    }

    ads_point pickPoint = {m_ptCurUcs.x, m_ptCurUcs.y, m_ptCurUcs.z};
    if (elementPick) {
      // OnInputPoint switches the box bits in m_nOption during the pick; the saved value is put
      // back afterwards.
      m_nSavedOption = m_nOption;
      int preview = Tvx_GetShortVar(L"SELECTIONPREVIEW", 0);
      const TCHAR* prompt = kPickFirst;
      if (m_nPicked == 0) {
        m_nPickState = 1;
      } else {
        acedRestoreStatusBar();
        // The larger box for finding two elements at once serves the first pick only.
        m_nOption &= ~std::uint32_t(kDragCrossBox);
        prompt = kPickNext;
        m_nPickState = 2;
      }
      Tvx_SetShortVar(L"SELECTIONPREVIEW", 0);
      ArxCmdSetText(prompt);
      BeginDrag(L"acedEntSel", nullptr, true);
      ads_name picked;
      CString line;
      line.Format(L"\n%s", prompt);
      // Neither the returned entity nor the pick point is used: the call only waits for the click,
      // and the elements come from the candidates found under the cursor.
      rc = acedEntSel(line, picked, pickPoint);
      Tvx_SetShortVar(L"SELECTIONPREVIEW", preview);
      // A pick that hits nothing keeps what the cursor found.
      if (rc == RTERROR && Tvx_GetShortVar(L"ERRNO", 0) == 7) rc = RTNORM;
      m_nOption = m_nSavedOption;
      EndDrag();
      m_nPickState = -1;
    }
    Tvx_ClearRButton();
    acedRestoreStatusBar();

    if (rc != RTNORM) {
      // Cancelling with one or more picks made only drops them; with none made it ends the
      // command. The cancel that OnDialogTile sends for a radius reference also arrives here, and
      // m_bRefPending keeps the loop alive for it.
      if (!m_bRefPending && m_nPicked == 0) break;
      DropPicks();
      continue;
    }
    if (elementPick) {
      // One click can fill both slots when dynamic selection found a pair: m_nPicked then goes
      // from 0 to 2 in this round.
      if (m_nPicked == 0 && !m_cand[0].m_idPicked.isNull()) {
        m_picked[0] = m_cand[0];
        m_nPicked = 1;
      }
      if (!m_cand[1].m_idPicked.isNull() && m_picked[1].m_idPicked.isNull()) {
        m_picked[1] = m_cand[1];
        ++m_nPicked;
      }
      ClearPreview();
      ads_point last = {m_ptCurUcs.x, m_ptCurUcs.y, m_ptCurUcs.z};
      Tvx_SetLastPoint(last);
    }
    if (m_picked[0].m_idPicked.isNull()) {
      m_bTwoPick = false;
      continue;
    }
    if (m_picked[1].m_idPicked.isNull()) {
      // Reached when a click gave just one element. The flag therefore means "picked with two
      // clicks" and makes MakeFillet follow m_nTwoOpt; a pair taken by one click leaves it false
      // and follows m_nOneTrim.
      m_bTwoPick = true;
      continue;
    }
    if (!MakeFillet()) break;
  }

  DropPicks();
  ClearScaleMessage();
  Tvx_FreezeOsMode(0);
  TvxDlgResetOsmode();
  TvxDlgUnload();
}

// ---- the fillet ----

int CFuncFILLET::ComputeFillet(const AcGePoint3d& ref, const TvxSelectInfo& first, const TvxSelectInfo& second,
                               TvxFilletResult& out, double radius) {
  // Both elements are read from the drawing at each call, so changes since the pick are seen. A
  // result of 0 means no fillet or an unreadable element.
  TvxFilletElement e1, e2;
  if (!PlaneElement(first, e1) || !PlaneElement(second, e2)) return 0;
  return Tvx_ComputeFillet(Plane(ref), e1, e2, radius, out);
}

double CFuncFILLET::ScaledRadius(AcDbObjectId first, AcDbObjectId second, double radius) {
  // With DIMSCALE 10 and a scale parsed as a = 1 and b = 2, the factor is 5 and a radius of 3
  // becomes 15. The call also updates the scale warning, even when only hovering.
  double factor = Tvx_CornerScaleFactor(first, second, m_bScaleMessage);
  return factor > 0 ? factor * radius : radius;
}

// The order matters: note the last entity, set the host's variables, save the element to be kept,
// run FILLET, check its message, restore the kept element, then write the corner record on the
// arc.
bool CFuncFILLET::MakeFillet() {
  ads_name first, second, lastBefore = {0, 0};
  if (acdbGetAdsName(first, m_picked[0].m_idPicked) != Acad::eOk ||
      acdbGetAdsName(second, m_picked[1].m_idPicked) != Acad::eOk) {
    DropPicks();
    return true;
  }
  // Serves twice later: to tell whether the host added an entity, and as the starting point when
  // searching for the pieces of a cut element.
  Tvx_LastEntity(lastBefore);

  double radius = 0.0;
  if (m_bThrough) {
    for (TvxSelectInfo* info : {&m_picked[0], &m_picked[1]}) {
      double distance;
      AcGePoint3d nearest;
      // The pick points move to the places nearest the through point, because the host's FILLET
      // chooses the corner and the parts to keep by where the elements are picked.
      if (Tvx_NearestOnCurve(m_ptCurUcs, info->m_idPicked, distance, nearest)) info->m_ptPick = Tvx_ToWcs(nearest);
    }
    TvxFilletResult result;
    int found = ComputeFillet(m_ptCurUcs, m_picked[0], m_picked[1], result, -1.0);
    if (!found) {
      if (m_bThroughRequested) {
        Tvx_ShowStatusText(L"面取りできません.");
        return false;
      }
      return true;
    }
    // In through-point mode the first call comes right after the second pick, before a point was
    // asked for. It returns with the picks kept, and the next round of Run asks for the point.
    if (!m_bThroughRequested) return true;
    radius = result.radius;
  } else {
    radius = ScaledRadius(m_picked[0].m_idPicked, m_picked[1].m_idPicked, m_dRadius);
  }

  Tvx_UndoNextGroup();
  Tvx_SetRealVar(L"FILLETRAD", radius);
  // The host trims both elements or neither. For a one-sided trim (m_nTwoOpt 1 or 2) it trims both
  // and the other element is restored afterwards; only 3, or m_nOneTrim 1 after a single click,
  // turns trimming off.
  Tvx_SetShortVar(L"TRIMMODE", m_bTwoPick ? (m_nTwoOpt != 3 ? 1 : 0) : (m_nOneTrim == 0 ? 1 : 0));
  const bool oneSided = m_bTwoPick && (m_nTwoOpt == 1 || m_nTwoOpt == 2);
  TvxSelectInfo* keep = m_nTwoOpt == 1 ? &m_picked[1] : &m_picked[0];
  // The shape has to be read now, before the host cuts the element: this record is what
  // Tvx_RestoreElement later puts back. With m_nTwoOpt 1 it is the second pick, with 2 the first.
  if (oneSided && !ReadRecord(*keep, keep->m_idPicked, keep->m_ptPick)) {
    Tvx_UndoEnd();
    return false;
  }

  // The host makes the arc in the first element's object scale.
  TCHAR savedScale[256] = L"", objectScale[256] = L"";
  Tvx_GetCurScaleText(savedScale);
  if (Tvx_GetObjScText(m_picked[0].m_idPicked, objectScale)) Tvx_SetCurScaleText(objectScale);

  Tvx_RunUndo(L"BE");
  // The records hold WCS points, but points given to a command are read in the current UCS.
  AcGePoint3d pick1 = Tvx_ToUcs(m_picked[0].m_ptPick), pick2 = Tvx_ToUcs(m_picked[1].m_ptPick);
  TvxTokens tokens;
  tokens.Str(L"FILLET");
  // In a one-sided trim the element that stays trimmed is always passed first, so option 2 swaps
  // the order.
  if (m_bTwoPick && m_nTwoOpt == 2)
    tokens.Pick(second, pick2).Pick(first, pick1);
  else
    tokens.Pick(first, pick1).Pick(second, pick2);
  tokens.Run();
  if (*savedScale) Tvx_SetCfgDocStr(nullptr, L"TvxCurSc", savedScale);
  // The scaled radius was needed only for this one command; FILLETRAD goes back to the unscaled
  // value of the dialog.
  Tvx_SetRealVar(L"FILLETRAD", m_dRadius > 0 ? m_dRadius : 0.0);

  bool failed = false;
  // The last prompt is read twice with a newline printed in between, so a message missed by the
  // first reading can still be found by the second.
  for (int reading = 0; reading < 2 && !failed; ++reading) {
    CString prompt = Tvx_LastPromptText();
    failed = prompt.Find(kAppCancelled) >= 0 || prompt.Find(kTooLarge) >= 0;
    if (!failed && reading == 0) acutPrintf(L"\n");
  }
  if (failed) {
    // The host's FILLET may still wait after its message: it is ended, then only this attempt's
    // steps are taken back (the fillets made before stay).
    Tvx_EndPendingCommand();
    Tvx_RunUndo(L"E");
    // Bit 8 of UNDOCTL tells that an undo group is still active. The count limits how many steps
    // can be taken back.
    for (int i = 0; i < 3 && (Tvx_GetShortVar(L"UNDOCTL", 0) & 8); ++i) Tvx_RunU();
    Tvx_UndoEnd();
    m_nPicked = 0;
    m_bTwoPick = false;
    DropPicks();
    return true;
  }

  AcDbObjectId arc;
  ads_name lastAfter = {0, 0};
  // If the last entity is the same as before, the host added nothing, as with radius 0 on two
  // lines; `arc` stays null and no corner record is written.
  if (Tvx_LastEntity(lastAfter) && !(lastAfter[0] == lastBefore[0] && lastAfter[1] == lastBefore[1]))
    acdbGetObjectId(arc, lastAfter);
  if (oneSided) {
    // The host gives a cut xline or ray a new entity of another kind: that piece is what stands
    // for the element now.
    AcDbEntity* probe = nullptr;
    if (acdbOpenObject(probe, keep->m_idPicked, AcDb::kForRead) == Acad::eOk) {
      probe->close();
    } else {
      AcDbObjectId piece = NewPieceAfter(lastBefore, arc);
      if (!piece.isNull()) keep->m_idPicked = piece;
    }
    if (!Tvx_RestoreElement(*keep)) {
      Tvx_RunUndo(L"E");
      acutPrintf(L"\n\t片トリムに失敗しました.");
      Tvx_UndoEnd();
      return false;
    }
  }
  if (!arc.isNull()) {
    // A flag of 1 marks an element that was trimmed. Two clicks with m_nTwoOpt 1 give 1 and 0,
    // with 2 they give 0 and 1; a single click gives the same flag to both.
    int flag1 = m_bTwoPick ? (m_nTwoOpt == 0 || m_nTwoOpt == 1 ? 1 : 0) : (m_nOneTrim == 0 ? 1 : 0);
    int flag2 = m_bTwoPick ? (m_nTwoOpt == 0 || m_nTwoOpt == 2 ? 1 : 0) : (m_nOneTrim == 0 ? 1 : 0);
    // A cut xline is replaced by a new one: the record names what the corner now joins.
    Tvx_SetMenXData(arc, m_picked[0].m_idPicked, flag1, m_picked[1].m_idPicked, flag2);
  }
  Tvx_RunUndo(L"E");
  m_nPicked = 0;
  m_bTwoPick = false;
  Tvx_UndoEnd();
  DropPicks();
  ads_point last = {m_ptCurUcs.x, m_ptCurUcs.y, m_ptCurUcs.z};
  Tvx_SetLastPoint(last);
  return true;
}

// ---- cursor moves ----

void CFuncFILLET::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) {
  // Candidates of slots not yet picked are dropped before each new search. Those of picked slots
  // are left here because the previews below read both elements from m_cand.
  for (int i = 0; i < 2; ++i) {
    if (!m_picked[i].m_idPicked.isNull()) {
      m_picked[i].Highlight(1);
    } else if (!m_cand[i].m_idPicked.isNull()) {
      Forget(m_cand[i]);
    }
  }
  m_ptCurUcs = Tvx_ToUcs(point);
  if (m_nPickState == 3) {
    TvxFilletResult result;
    if (ComputeFillet(m_ptCurUcs, m_cand[0], m_cand[1], result, -1.0) == 1) DrawArc(drawContext, result);
  } else if (m_nPickState == 1 || m_nPickState == 2) {
    FindCandidates();
    if (!m_cand[0].m_idPicked.isNull() && !m_cand[1].m_idPicked.isNull()) {
      AcGePoint3d firstPick = Tvx_ToUcs(m_cand[0].m_ptPick);
      // The midpoint between the first pick and the cursor lies between the two legs and so
      // selects the corner. For a corner at the origin with a pick at (0,10) and the cursor at
      // (10,0), it is (5,5).
      AcGePoint3d ref((firstPick.x + m_ptCurUcs.x) / 2, (firstPick.y + m_ptCurUcs.y) / 2, 0);
      TvxFilletResult result;
      double radius = ScaledRadius(m_cand[0].m_idPicked, m_cand[1].m_idPicked, m_dRadius);
      // Without the test for a positive radius, the -1 for "none entered" would be taken as a
      // request for the arc through the reference point.
      if (radius > 0 && ComputeFillet(ref, m_cand[0], m_cand[1], result, radius) == 1) DrawArc(drawContext, result);
    } else {
      ClearScaleMessage();
    }
  }
  // These bits set which boxes are searched on the following moves; the cross box is added only
  // for a first pick with dynamic selection.
  if (m_nPickState == 1) {
    m_nOption |= kDragPickBox;
    if (m_bDynSel)
      m_nOption |= kDragCrossBox;
    else
      m_nOption &= ~std::uint32_t(kDragCrossBox);
  } else if (m_nPickState == 2) {
    m_nOption |= kDragPickBox;
  }
}

void CFuncFILLET::DrawArc(AcGiViewportDraw* drawContext, const TvxFilletResult& r) {
  if (!drawContext) return;
  double start = Tvx_NormalizeAngle(r.startAngle * kPi / 180.0, 6);
  double end = Tvx_NormalizeAngle(r.endAngle * kPi / 180.0, 6);
  // The end angle may be the smaller one: from 350° to 80° the difference is -270°, and adding a
  // full turn gives the sweep of 90°.
  double sweep = end - start;
  if (sweep <= 0) sweep += 2 * kPi;
  AcGePoint3d centre = Tvx_ToWcs(AcGePoint3d(r.centre.x, r.centre.y, 0));
  // Taken as the difference of two converted points, so the vector carries the UCS rotation
  // without its origin.
  AcGeVector3d startVector = Tvx_ToWcs(AcGePoint3d(r.centre.x + std::cos(start), r.centre.y + std::sin(start), 0)) - centre;
  drawContext->geometry().circularArc(centre, r.radius, AcGeVector3d::kZAxis, startVector, sweep);
}

void CFuncFILLET::FindCandidates() {
  const AcDbObjectId first = m_picked[0].m_idPicked;
  const TCHAR* draftLt = m_bIgnoreDraft ? static_cast<const TCHAR*>(m_strDraftLtype) : nullptr;
  int draftColor = m_bIgnoreDraft ? m_nDraftColor : -1;
  // Refuses the element already picked, draft lines when they are to be ignored, and a straight
  // element parallel to a straight `against`, as those two have no corner. Arcs and circles skip
  // the parallel test.
  auto acceptable = [&](AcDbObjectId id, const TvxCurveInfo* against) {
    if (id == first || !Tvx_CheckObjectKind(id, kKinds, draftLt, draftColor)) return false;
    if (against && IsStraight(against->m_nKind)) {
      TvxSelectInfo probe;
      // Only the curve of the probe matters here, so any pick point will do.
      if (!ReadRecord(probe, id, AcGePoint3d::kOrigin)) return false;
      if (IsStraight(probe.m_curve.m_nKind) && Parallel(*against, probe.m_curve)) return false;
    }
    return true;
  };
  auto take = [&](TvxSelectInfo& slot, AcDbObjectId id, const AcGePoint3d& pickUcs) {
    // The slot is cleared only when the element changes. For the same element the record is just
    // read again, which moves its pick point along with the cursor.
    if (slot.m_idPicked != id) Forget(slot);
    if (ReadRecord(slot, id, Tvx_ToWcs(pickUcs))) slot.Highlight(1);
  };

  // The pick box: the nearest acceptable element.
  AcDbObjectId best;
  double bestDistance = 0.0;
  const TvxCurveInfo* against = first.isNull() ? nullptr : &m_picked[0].m_curve;
  for (AcDbObjectId id : m_pickBoxIds) {
    if (!acceptable(id, against)) continue;
    double distance;
    AcGePoint3d nearest;
    if (!Tvx_NearestOnCurve(m_ptCurUcs, id, distance, nearest)) continue;
    // A later element must be nearer by more than the tolerance, so at equal distances the first
    // in the list wins and the choice does not flip.
    if (best.isNull() || distance < bestDistance - kTol) {
      best = id;
      bestDistance = distance;
    }
  }
  if (!best.isNull() && bestDistance > 0) {
    if (first.isNull())
      take(m_cand[0], best, m_ptCurUcs);
    else if (best != first)
      take(m_cand[1], best, m_ptCurUcs);
    return;
  }

  // Dynamic selection: the two elements nearest the cursor at once (a click near a corner).
  if (m_bDynSel && (m_nOption & kDragCrossBox) && m_crossBoxIds.length() > 1) {
    AcDbObjectIdArray pool = m_crossBoxIds;
    AcDbObjectId one, two;
    AcGePoint3d onePoint, twoPoint;
    double oneDistance = 0.0, twoDistance = 0.0;
    TvxSelectInfo oneInfo;
    // The second element depends on the first, hence two passes: pass 0 settles the nearest, pass
    // 1 looks for the nearest one that can form a corner with it. With A at 1, B at 2 parallel to
    // A, and C at 3, pass 0 takes A, pass 1 refuses B and takes C.
    for (int pass = 0; pass < 2; ++pass) {
      // Starts false in each pass, so a distance left from pass 0 cannot keep out a partner in
      // pass 1.
      bool twoTaken = false;
      for (AcDbObjectId id : pool) {
        if (pass == 1 && IsStraight(oneInfo.m_curve.m_nKind) && !acceptable(id, &oneInfo.m_curve)) continue;
        if (!acceptable(id, nullptr)) continue;
        double distance;
        AcGePoint3d nearest;
        if (!Tvx_NearestOnCurve(m_ptCurUcs, id, distance, nearest)) continue;
        distance = std::fabs(distance);
        if (pass == 0 && (one.isNull() || distance < oneDistance - kTol)) {
          if (!one.isNull()) {
            two = one;
            twoPoint = onePoint;
            twoDistance = oneDistance;
            twoTaken = true;
          }
          one = id;
          onePoint = nearest;
          oneDistance = distance;
        } else if (id != one && (!twoTaken || distance < twoDistance - kTol)) {
          two = id;
          twoPoint = nearest;
          twoDistance = distance;
          twoTaken = true;
        }
      }
      if (one.isNull()) break;
      if (pass == 0) {
        pool.remove(one);
        ReadRecord(oneInfo, one, Tvx_ToWcs(onePoint));
        two = AcDbObjectId();
      }
    }
    if (!one.isNull()) {
      take(m_cand[0], one, onePoint);
      // With no partner in reach a click takes this element alone, and Run then asks for the
      // second.
      if (two.isNull())
        Forget(m_cand[1]);
      else
        take(m_cand[1], two, twoPoint);
      return;
    }
  }
  Forget(m_cand[0]);
  Forget(m_cand[1]);
}

// ---- dialog events ----

int CFuncFILLET::OnDialogText(int, const TCHAR* text) {
  // An empty field means "no radius", stored as -1 with an empty text, and brings back the prompt
  // for a radius.
  if (!text || !*text) {
    m_szRadius[0] = L'\0';
    m_dRadius = -1.0;
  } else {
    TCHAR out[256] = L"";
    double value = 0.0;
    // The field takes expressions: the typed text is kept for display and its value becomes the
    // radius. What cannot be evaluated, or is not above the tolerance, becomes 0.
    if (Tvx_CalcExpression(text, out, 256, &value) && value > kTol) {
      wcsncpy(m_szRadius, text, 255);
      m_szRadius[255] = L'\0';
      m_dRadius = value;
    } else {
      wcscpy(m_szRadius, L"0");
      m_dRadius = 0.0;
    }
  }
  ShowStepPrompt(0);
  return 1;
}

void CFuncFILLET::OnDialogTile(int tile) {
  switch (tile) {
    case 1:
      if (m_bRefPending) break;
      TvxDlgModeTileById(1, 0);
      m_bRefPending = true;
      ArxCmdSetText(ReferencePrompt());
      // A running element pick would not notice the button, so it is cancelled; Run then finds
      // m_bRefPending set and starts the reference.
      if (m_nPickState == 1 || m_nPickState == 2) Tvx_SendCommandString(L"\x03");
      break;
    case 2: {
      m_bThrough = !m_bThrough;
      // The value is inverted: 0 while through-point mode is on, which disables the radius field
      // and the reference button, and 1 when they are usable again.
      int on = m_bThrough ? 0 : 1;
      TvxDlgModeTextById(2, on, on);
      TvxDlgModeTextById(3, on, on);
      TvxDlgModeTileById(1, on);
      break;
    }
    case 3:
      m_bIgnoreDraft = !m_bIgnoreDraft;
      break;
    case 4:
    case 5:
      m_nOneTrim = tile - 4;
      break;
    case 6:
    case 7:
    case 8:
    case 9:
      m_nTwoOpt = tile - 6;
      break;
    case 10:
      m_bPromptEveryTime = !m_bPromptEveryTime;
      if (m_bPromptEveryTime) TvxDlgSetFocusTextById(3, 1);
      break;
    default:
      break;
  }
}

namespace {

// Returns 0 when an event arrives while no fillet command is running.
int OnFilletText(int item, const TCHAR* text) {
  CFuncFILLET* work = Current();
  return work ? work->OnDialogText(item, text) : 0;
}

void OnFilletTile(int tile) {
  if (CFuncFILLET* work = Current()) work->OnDialogTile(tile);
}

}  // namespace

void Tvx_CmdFillet() {
  auto* work = new CFuncFILLET();
  // The callbacks are registered before Run, which sets up the dialog tiles. The drag filter works
  // on the object, so it has to end before the delete, whose destructor then stores the settings
  // for the next run.
  TvxDlgFpText(&OnFilletText);
  TvxDlgFpTile(&OnFilletTile);
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
}
