/*
 * Runs an interactive chamfer loop: cursor moves find candidate elements, a click turns them into
 * picks, and two picks are handed to the host's CHAMFER. OnInputPoint fills m_cand and draws the
 * preview while Run waits in acedEntSel; Run then copies the candidates to m_picked and calls
 * MakeChamfer. m_nPromptState tells the cursor code which pick is awaited, with -1 meaning no
 * search. m_bTwoPoint records whether the elements came from separate clicks, which decides
 * between the trim options m_nTwoOpt and m_nOneTrim. Panel callbacks reach the running object
 * through g_pCurrent, and the trim settings outlive it in file-level variables.
 */
#include "cmd_chamfer.h"

#include <cmath>
#include <vector>

#include "cmd_break.h"
#include "cmd_fillet.h"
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
#include "tvx_undo.h"

namespace {

constexpr double kTol = 1e-8;
// Stands in for infinity when the preview needs end points for an xline or a ray.
constexpr double kFar = 100000.0;
// Goes into the mask of each selection record and into the kind checks, so the search and the
// record reading accept the same objects.
constexpr int kKinds = kTvxKindLine | kTvxKindXline | kTvxKindRay;
// This text and the next are compared with the host's command line output in MakeChamfer, so they
// must match its wording exactly.
const TCHAR kTooLarge[] = L"距離 が大きすぎます";
const TCHAR kAppCancelled[] = L"アプリケーション エラー: 関数がキャンセルされました";

// Kept while the module is loaded.
int g_nOneTrim = 0;
int g_nTwoOpt = 0;
bool g_bIgnoreDraft = true;
CDrag* g_pCurrent = nullptr;

// The cast is unchecked, so g_pCurrent may hold nothing but a CFuncCHAMFER or null.
CFuncCHAMFER* Current() {
  return static_cast<CFuncCHAMFER*>(g_pCurrent);
}

double RealVar(const TCHAR* name) {
  return Tvx_GetRealVar(name, 0.0);
}

int ShortVar(const TCHAR* name) {
  return Tvx_GetShortVar(name, 0);
}

void SetReal(const TCHAR* name, double value) {
  Tvx_SetRealVar(name, value);
}

void SetShort(const TCHAR* name, int value) {
  Tvx_SetShortVar(name, value);
}

bool IsStraight(int kind) {
  return Tvx_IsStraightKind(kind);
}

AcGeVector3d DirectionOf(const TvxCurveInfo& c) {
  return Tvx_CurveDirection(c);
}

bool Parallel(const TvxCurveInfo& a, const TvxCurveInfo& b) {
  AcGeVector3d d1 = DirectionOf(a), d2 = DirectionOf(b);
  return std::fabs(d1.x * d2.y - d1.y * d2.x) < kTol;
}

bool ReadRecord(TvxSelectInfo& info, AcDbObjectId id, const AcGePoint3d& pick) {
  return Tvx_ReadSelectInfo(info, id, pick, kKinds);
}

void Unhighlight(TvxSelectInfo& info) {
  if (!info.m_idHilite.isNull()) info.Highlight(0);
}

// The intersection of two straight elements taken as infinite lines.
bool CrossPoint(const TvxCurveInfo& a, const TvxCurveInfo& b, AcGePoint3d& out) {
  // Solves a.m_pt1 + t * d1 on line b with 2D cross products. For a from (0,0) along (1,0) and b
  // from (5,-3) along (0,1), den is 1, w is (5,-3), t is 5 and the result is (5,0). Parallel lines
  // give a den near zero and no point.
  AcGeVector3d d1 = DirectionOf(a), d2 = DirectionOf(b);
  double den = d1.x * d2.y - d1.y * d2.x;
  if (std::fabs(den) < 1e-12) return false;
  AcGeVector3d w = b.m_pt1 - a.m_pt1;
  double t = (w.x * d2.y - w.y * d2.x) / den;
  out = a.m_pt1 + d1 * t;
  return true;
}

double AngleOf(const AcGeVector3d& v) {
  return std::atan2(v.y, v.x);
}

bool SameDirection(const AcGeVector3d& a, const AcGeVector3d& b) {
  // The tolerance is 0.01 radian, a little over half a degree.
  return std::fabs(Tvx_FoldAngleSigned(AngleOf(a) - AngleOf(b))) < 0.01;
}

void CancelPendingHostCommand() {
  Tvx_EndPendingCommand();
}

}  // namespace

// ---- the nearest point ----

bool Tvx_DistanceToCurve(const AcGePoint3d& point, AcDbObjectId id, double& distance, AcGePoint3d& nearest) {
  TvxSelectInfo info;
  if (!ReadRecord(info, id, point)) return false;
  const TvxCurveInfo& c = info.m_curve;
  AcGePoint3d base = Tvx_ToUcs(c.m_pt1);
  AcGeVector3d dir;
  double length = 0.0;
  if (c.m_nKind == kTvxKindLine) {
    AcGePoint3d end = Tvx_ToUcs(c.m_pt2);
    dir = end - base;
    dir.z = 0;
    length = dir.length();
    if (length < kTol) return false;
    dir /= length;
  } else if (c.m_nKind == kTvxKindXline || c.m_nKind == kTvxKindRay) {
    // Two points are converted and subtracted, so the UCS origin cancels out and only the
    // direction remains.
    dir = Tvx_ToUcs(c.m_pt1 + c.m_vec) - base;
    dir.z = 0;
    if (dir.length() < 1e-12) return false;
    dir.normalize();
  } else {
    return false;
  }
  // Projects the point on the unit direction; t is the signed length from the base. The height is
  // left out of the distance, and the nearest point takes the z of the given point.
  AcGeVector3d w(point.x - base.x, point.y - base.y, 0);
  double t = w.x * dir.x + w.y * dir.y;
  nearest = AcGePoint3d(base.x + t * dir.x, base.y + t * dir.y, point.z);
  distance = std::hypot(point.x - nearest.x, point.y - nearest.y);
  // Only a line is limited to its ends. For a line from (0,0) to (10,0) and the point (13,4), the
  // foot is (13,0), 13 from the start and so beyond the length 10. The distance becomes 5, to the
  // end (10,0), while nearest stays at the foot.
  if (c.m_nKind == kTvxKindLine) {
    AcGePoint3d end(base.x + length * dir.x, base.y + length * dir.y, base.z);
    double fromStart = std::hypot(nearest.x - base.x, nearest.y - base.y);
    double fromEnd = std::hypot(nearest.x - end.x, nearest.y - end.y);
    if (length + kTol < fromStart || length + kTol < fromEnd)
      distance = std::min(std::hypot(point.x - base.x, point.y - base.y), std::hypot(point.x - end.x, point.y - end.y));
  }
  return true;
}

// ---- the command object ----

CFuncCHAMFER::CFuncCHAMFER() {
  m_strDlgKey = L"CMDCHAMFER";
  BeginJob(&g_pCurrent, 0x259);
  m_nOneTrim = g_nOneTrim;
  m_nTwoOpt = g_nTwoOpt;
  m_bIgnoreDraft = g_bIgnoreDraft;
  m_bEveryTime = Tvx_GetCfgCmnInt(L"TvxInputR2", 0) != 0;
  for (TvxSelectInfo* info : {&m_picked[0], &m_picked[1], &m_cand[0], &m_cand[1]}) info->m_nMask = kKinds;
}

CFuncCHAMFER::~CFuncCHAMFER() {
  // The host variables get the distances as entered. MakeChamfer leaves values multiplied by the
  // object scale in them, and the next run's ReadDistances would otherwise take those as input and
  // scale them again.
  g_nOneTrim = m_nOneTrim;
  g_nTwoOpt = m_nTwoOpt;
  g_bIgnoreDraft = m_bIgnoreDraft;
  SetReal(L"CHAMFERA", m_dDist[0]);
  SetReal(L"CHAMFERB", m_dDist[1]);
  Tvx_SetCfgCmnInt(L"TvxInputR2", m_bEveryTime ? 1 : 0);
  // Panel callbacks that come later find null in Current() and do nothing.
  g_pCurrent = nullptr;
}

void CFuncCHAMFER::EndSample(const AcGePoint3d&, const AcGeMatrix3d&) {
  Tvx_EditEndSample(this);
}

bool CFuncCHAMFER::IsDraft(AcDbObjectId id) const {
  // An object counts as draft when it fails the check with the draft line type and colour but
  // passes the same check without them, so an object of another kind is not reported as draft.
  return m_bIgnoreDraft && Tvx_CheckObjectKind(id, kKinds, m_strDraftLtype, m_nDraftColor) == 0 &&
         Tvx_CheckObjectKind(id, kKinds, nullptr, -1) != 0;
}

void CFuncCHAMFER::ReadDistances() {
  const TCHAR* names[2] = {L"CHAMFERA", L"CHAMFERB"};
  for (int i = 0; i < 2; ++i) {
    // Number and text are kept side by side: the number is used for the geometry, the text for the
    // panel and the prompt. Zero is stored as "0" because UpdatePrompt takes an empty text as a
    // distance still to be entered.
    double value = RealVar(names[i]);
    m_dDist[i] = value;
    if (value == 0.0)
      wcscpy(m_szDist[i], L"0");
    else
      Tvx_RToS(value, -1, 10, m_szDist[i], 256);
  }
  TvxDlgSetTextById(3, m_szDist[0]);
  TvxDlgSetTextById(5, m_szDist[1]);
}

void CFuncCHAMFER::UpdatePrompt() {
  // The first missing entry decides the prompt. An empty distance changes only this text; picking
  // goes on with the value 0.0.
  const TCHAR* prompt = !*m_szDist[0]  ? L"距離1を入力 :"
                        : !*m_szDist[1] ? L"距離2を入力 :"
                        : m_nPicked > 0 ? L"次のｵﾌﾞｼﾞｪｸﾄを選択 :"
                                        : L"ｵﾌﾞｼﾞｪｸﾄを選択 :";
  ArxCmdSetText(prompt);
}

void CFuncCHAMFER::ForgetPicks() {
  for (TvxSelectInfo* info : {&m_picked[0], &m_picked[1], &m_cand[0], &m_cand[1]}) {
    // The highlight goes first, while the record still names the highlighted object. The mask is
    // then set again after Reset, as FindCandidates does too.
    Unhighlight(*info);
    info->Reset();
    info->m_nMask = kKinds;
    info->m_curve = TvxCurveInfo();
  }
  m_nPicked = 0;
  ClearPreview();
}

void CFuncCHAMFER::Run() {
  TCHAR text[256] = L"";
  // The draft line type and colour tell which objects the search skips. A line type of "*" or
  // BYLAYER is replaced by the second setting, and a colour that is negative or 256 likewise.
  Tvx_GetCfgCmnStr(L"TvxLineType/Lin001", text, L"*");
  m_strDraftLtype = text;
  if (m_strDraftLtype == L"*" || m_strDraftLtype.CompareNoCase(L"BYLAYER") == 0) {
    Tvx_GetCfgCmnStr(L"TvxLineType/Lln001", text, L"DRAFT");
    m_strDraftLtype = text;
  }
  m_nDraftColor = Tvx_GetCfgCmnInt(L"TvxLineType/Col001", 134);
  if (m_nDraftColor < 0 || m_nDraftColor == 256) m_nDraftColor = Tvx_GetCfgCmnInt(L"TvxLineType/Lcl001", 134);

  // Tile numbers are the option value plus a fixed base, and OnTile subtracts the same base:
  // m_nTwoOpt 2 sets tile 6, and tile 6 gives back 2.
  TvxDlgSetTileById(2 + m_nOneTrim, 1);
  TvxDlgSetTileById(4 + m_nTwoOpt, 1);
  TvxDlgSetTileById(1, m_bIgnoreDraft ? 1 : 0);
  TvxDlgSetTileById(8, m_bEveryTime ? 1 : 0);
  ReadDistances();
  if (m_bEveryTime || m_dDist[0] <= -1.0) TvxDlgSetFocusTextById(3, 1);
  CSortEnts sortEnts;

  for (;;) {
    g_pCurrent = this;
    Tvx_SetRButtonCheck(0);
    ResetAppInt();
    Tvx_FreezeOsMode(1);
    ReadDynSelMode();
    UpdatePrompt();

    // The host's own hover highlight is off during the prompt because FindCandidates highlights
    // the elements itself. The user's value is put back right after the pick.
    int preview = ShortVar(L"SELECTIONPREVIEW");
    SetShort(L"SELECTIONPREVIEW", 0);
    m_nPromptState = m_nPicked == 0 ? 1 : 2;
    std::uint32_t options = m_nOption;
    // For the second pick only the pick box counts, so the search for two elements at once is
    // switched off. The saved options bring the bit back after the prompt.
    if (m_nPromptState == 2) m_nOption &= ~std::uint32_t(kDragCrossBox);
    BeginDrag(L"acedEntSel", nullptr, true);
    ads_name picked;
    ads_point pickPoint = {0, 0, 0};
    CString prompt;
    prompt.Format(L"\n%s", m_nPicked > 0 ? L"次のｵﾌﾞｼﾞｪｸﾄを選択 :" : L"ｵﾌﾞｼﾞｪｸﾄを選択 :");
    int rc = acedEntSel(prompt, picked, pickPoint);
    if (m_nPromptState == 2) m_nOption = options;
    SetShort(L"SELECTIONPREVIEW", preview);
    EndDrag();
    // A pick that hits nothing keeps what the cursor found; a cancel stays a cancel (ERRNO may
    // still hold an earlier miss).
    if (rc == RTERROR && ShortVar(L"ERRNO") == 7) rc = RTNORM;
    // Cursor moves between prompts must not change the candidates that are about to be taken over.
    m_nPromptState = -1;
    Tvx_ClearRButton();

    // A cancel with one element picked only drops that pick and starts again; with nothing picked
    // it ends the command.
    if (rc != RTNORM) {
      if (m_nPicked == 0) break;
      ForgetPicks();
      m_bTwoPoint = false;
      continue;
    }
    // The elements come from the candidates of the last cursor move; the entity returned by
    // acedEntSel is not used. One click can fill both slots when the dynamic selection found a
    // pair.
    if (m_nPicked == 0 && !m_cand[0].m_idPicked.isNull()) {
      m_picked[0] = m_cand[0];
      m_nPicked = 1;
    }
    if (!m_cand[1].m_idPicked.isNull() && m_picked[1].m_idPicked.isNull()) {
      m_picked[1] = m_cand[1];
      ++m_nPicked;
    }
    ClearPreview();
    Tvx_SetLastPoint(pickPoint);
    if (m_picked[0].m_idPicked.isNull()) {
      ForgetPicks();
      continue;
    }
    if (m_picked[1].m_idPicked.isNull()) {
      // Set only when a click leaves the second element open. A pair taken with one click
      // therefore reaches MakeChamfer with false and follows m_nOneTrim, and separate clicks
      // follow m_nTwoOpt. A miss on the second pick also lands here and asks again.
      m_bTwoPoint = true;
      continue;
    }
    // False comes back only when an element could not be restored, and it ends the command. A
    // chamfer the host refused returns true, so the user can pick again.
    bool carryOn = MakeChamfer(m_bTwoPoint);
    ForgetPicks();
    m_bTwoPoint = false;
    if (!carryOn) break;
  }

  CancelPendingHostCommand();
  ForgetPicks();
  if (m_bWarning) acedRestoreStatusBar();
  m_bWarning = false;
  Tvx_FreezeOsMode(0);
  TvxDlgResetOsmode();
  TvxDlgUnload();
}

// ---- cursor moves ----

void CFuncCHAMFER::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) {
  // Picked elements are highlighted again on each move, so they stay marked while the second one
  // is sought.
  for (TvxSelectInfo& p : m_picked)
    if (!p.m_idHilite.isNull()) p.Highlight(1);
  m_ptCursorUcs = Tvx_ToUcs(point);
  if (m_nPromptState != -1) {
    FindCandidates();
    if (m_bDragMode2) ShowPreview(drawContext);
  }
  if (m_nPromptState == 1) {
    m_nOption |= kDragPickBox;
    if (m_bDynSel)
      m_nOption |= kDragCrossBox;
    else
      m_nOption &= ~std::uint32_t(kDragCrossBox);
  } else if (m_nPromptState == 2) {
    m_nOption |= kDragPickBox;
  }
}

void CFuncCHAMFER::FindCandidates() {
  for (int i = 0; i < 2; ++i) {
    // Only open slots are cleared. Once the first element is picked, m_cand[0] keeps its copy,
    // since ShowPreview reads both elements from m_cand.
    if (m_picked[i].m_idPicked.isNull() && !m_cand[i].m_idPicked.isNull()) {
      Unhighlight(m_cand[i]);
      m_cand[i].Reset();
      m_cand[i].m_nMask = kKinds;
    }
    if (!m_picked[i].m_idHilite.isNull()) m_picked[i].Highlight(1);
  }
  const AcDbObjectId first = m_picked[0].m_idPicked;
  const TCHAR* draftLt = m_bIgnoreDraft ? static_cast<const TCHAR*>(m_strDraftLtype) : nullptr;
  int draftColor = m_bIgnoreDraft ? m_nDraftColor : -1;
  // Rejects the element already picked, kinds other than lines, xlines and rays, draft objects
  // while they are ignored, and elements parallel to the other one, which have no corner with it.
  // The probe is read with the origin as pick point because only its direction matters.
  auto acceptable = [&](AcDbObjectId id, const TvxCurveInfo* against) {
    if (id == first || !Tvx_CheckObjectKind(id, kKinds, draftLt, draftColor)) return false;
    if (against && IsStraight(against->m_nKind)) {
      TvxSelectInfo probe;
      if (!ReadRecord(probe, id, AcGePoint3d::kOrigin) || Parallel(*against, probe.m_curve)) return false;
    }
    return true;
  };
  AcGePoint3d cursorWcs = Tvx_ToWcs(m_ptCursorUcs);

  // Objects in the pick box: the nearest acceptable one.
  AcDbObjectId best;
  double bestDistance = 0.0;
  const TvxCurveInfo* against = first.isNull() ? nullptr : &m_picked[0].m_curve;
  for (AcDbObjectId id : m_pickBoxIds) {
    if (!acceptable(id, against)) continue;
    double distance;
    AcGePoint3d nearest;
    if (!Tvx_DistanceToCurve(m_ptCursorUcs, id, distance, nearest)) continue;
    // A later object wins only if it is nearer by more than kTol, so of two equally near objects
    // the first in the list stays and the highlight does not flip between them.
    if (best.isNull() || distance < bestDistance - kTol) {
      best = id;
      bestDistance = distance;
    }
  }
  if (!best.isNull()) {
    // The pick box fills one slot: the first while nothing is picked, otherwise the second. The
    // record is read with the cursor as pick point, which later tells the side of the corner to
    // keep.
    TvxSelectInfo* slot = first.isNull() ? &m_cand[0] : &m_cand[1];
    if (slot->m_idPicked != best) Unhighlight(*slot);
    if (ReadRecord(*slot, best, cursorWcs)) slot->Highlight(1);
    return;
  }
  // Dynamic selection: both elements around the cursor at once.
  if (!m_bDynSel || !(m_nOption & kDragCrossBox) || m_crossBoxIds.length() <= 1) return;
  AcDbObjectId one, two;
  double oneDistance = 0.0, twoDistance = 0.0;
  TvxSelectInfo oneInfo;
  // The first pass takes the nearest element, the second the nearest of the rest that is not
  // parallel to it. If no such partner is found, both slots are emptied, so a single element is
  // never offered this way.
  for (AcDbObjectId id : m_crossBoxIds) {
    if (!acceptable(id, nullptr)) continue;
    double distance;
    AcGePoint3d nearest;
    if (!Tvx_DistanceToCurve(m_ptCursorUcs, id, distance, nearest)) continue;
    if (one.isNull() || distance < oneDistance - kTol) {
      one = id;
      oneDistance = distance;
    }
  }
  if (!one.isNull()) ReadRecord(oneInfo, one, cursorWcs);
  for (AcDbObjectId id : m_crossBoxIds) {
    if (id == one || !acceptable(id, one.isNull() ? nullptr : &oneInfo.m_curve)) continue;
    double distance;
    AcGePoint3d nearest;
    if (!Tvx_DistanceToCurve(m_ptCursorUcs, id, distance, nearest)) continue;
    if (two.isNull() || distance < twoDistance - kTol) {
      two = id;
      twoDistance = distance;
    }
  }
  if (!one.isNull() && !two.isNull()) {
    if (m_cand[0].m_idPicked != one) Unhighlight(m_cand[0]);
    if (m_cand[1].m_idPicked != two) Unhighlight(m_cand[1]);
    ReadRecord(m_cand[0], one, cursorWcs);
    ReadRecord(m_cand[1], two, cursorWcs);
    m_cand[0].Highlight(1);
    m_cand[1].Highlight(1);
  } else {
    for (TvxSelectInfo& c : m_cand) {
      Unhighlight(c);
      c.Reset();
      c.m_nMask = kKinds;
    }
  }
}

void CFuncCHAMFER::ShowPreview(AcGiViewportDraw* drawContext) {
  if (!drawContext || m_cand[0].m_idPicked.isNull() || m_cand[1].m_idPicked.isNull()) return;
  TvxSelectInfo elements[2];
  for (int i = 0; i < 2; ++i) {
    if (!ReadRecord(elements[i], m_cand[i].m_idPicked, m_cand[i].m_ptPick) || IsDraft(m_cand[i].m_idPicked)) return;
  }
  AcGePoint3d corner;
  if (!CrossPoint(elements[0].m_curve, elements[1].m_curve, corner)) return;
  m_dAdjusted[0] = m_dDist[0];
  m_dAdjusted[1] = m_dDist[1];
  AdjustDistances(m_cand[0].m_idPicked, m_cand[1].m_idPicked, m_dAdjusted[0], m_dAdjusted[1]);
  // Two positive distances show the chamfer line. If either is zero, a sharp corner is drawn from
  // the legs and the intersection instead.
  int positive = (m_dDist[0] > kTol ? 1 : 0) + (m_dDist[1] > kTol ? 1 : 0);

  std::vector<AcGePoint3d> legs[2];
  for (int i = 0; i < 2; ++i) {
    const TvxCurveInfo& c = elements[i].m_curve;
    AcGeVector3d unit = DirectionOf(c);
    if (unit.length() < 1e-12) return;
    unit.normalize();
    AcGePoint3d start = c.m_pt1, end = c.m_pt2;
    if (c.m_nKind == kTvxKindXline) {
      start = c.m_pt1 - unit * kFar;
      end = c.m_pt1 + unit * kFar;
    } else if (c.m_nKind == kTvxKindRay) {
      end = c.m_pt1 + unit * kFar;
    }
    AcGePoint3d pick = elements[i].m_ptPick;
    // Moves the pick onto the element at its own distance from the start, so that the direction
    // from the corner runs along the element. With start (0,0), direction (1,0) and pick (3,0.4)
    // the distance is about 3.03, and the pick becomes (3.03,0).
    if (pick.distanceTo(start) > kTol && pick.distanceTo(end) > kTol) {
      double along = pick.distanceTo(start);
      if ((pick - start).dotProduct(unit) < 0) along = -along;
      pick = start + unit * along;
    }
    AcGeVector3d towardPick = pick - corner;
    if (positive == 2) {
      if (towardPick.length() < 1e-12) return;
      // Measures the distance from the corner toward the pick. With the corner at (0,0), picks on
      // the positive x and y axes and distances 2 and 3, the preview runs from (2,0) to (0,3).
      legs[i].push_back(corner + towardPick.normal() * m_dAdjusted[i]);
    } else if (c.m_nKind == kTvxKindLine) {
      // A sharp corner: the leg to the end that lies toward the pick, the farther of two.
      const AcGePoint3d* far = nullptr;
      for (const AcGePoint3d* e : {&start, &end})
        if ((*e - corner).length() > kTol && SameDirection(*e - corner, towardPick) &&
            (!far || corner.distanceTo(*e) > corner.distanceTo(*far)))
          far = e;
      if (far) legs[i].push_back(*far);
    } else if (c.m_nKind == kTvxKindRay) {
      // The leg ends at the base point if the base lies on the picked side; otherwise the ray is
      // drawn outward from the corner.
      AcGeVector3d toBase = c.m_pt1 - corner;
      if (toBase.length() > kTol && SameDirection(toBase, towardPick))
        legs[i].push_back(c.m_pt1);
      else if (towardPick.length() > 1e-12)
        legs[i].push_back(corner + towardPick.normal() * kFar);
    }
  }
  std::vector<AcGePoint3d> line;
  if (positive == 2) {
    line = {legs[0][0], legs[1][0]};
  } else {
    if (!legs[0].empty()) line.push_back(legs[0][0]);
    line.push_back(corner);
    if (!legs[1].empty()) line.push_back(legs[1][0]);
  }
  // A leg can be missing when no end lies toward the pick; with both missing only the corner is
  // left and nothing is drawn.
  if (line.size() >= 2) drawContext->geometry().polyline(static_cast<Adesk::UInt32>(line.size()), line.data());
}

void CFuncCHAMFER::AdjustDistances(AcDbObjectId first, AcDbObjectId second, double& d1, double& d2) {
  TCHAR text1[256] = L"", text2[256] = L"";
  Tvx_GetObjScText(first, text1);
  Tvx_GetObjScText(second, text2);
  // "DwgScale" is treated like no scale at all. Only the first element's scale changes the
  // distances; the second serves for the comparison and the warning.
  CString s1 = CString(text1) == L"DwgScale" ? CString() : CString(text1);
  CString s2 = CString(text2) == L"DwgScale" ? CString() : CString(text2);
  if (!s1.IsEmpty() || !s2.IsEmpty()) {
    int length = std::max(s1.GetLength(), s2.GetLength());
    if (length > 2) {
      if (s1 != s2) {
        CString warning;
        warning.Format(L"異なる尺度です(%sが使用されます).", s1.IsEmpty() ? L"既定値" : static_cast<const TCHAR*>(s1));
        Tvx_ShowStatusText(warning);
        // Remembers that the status bar shows the warning, so that it is restored once the scales
        // agree or Run ends.
        m_bWarning = true;
      } else if (m_bWarning) {
        acedRestoreStatusBar();
        m_bWarning = false;
      }
    }
  } else if (m_bWarning) {
    acedRestoreStatusBar();
    m_bWarning = false;
  }
  double a = 0.0, b = 0.0;
  if (!s1.IsEmpty() && Tvx_ParseScale(s1, &a, &b) == 1) {
    // If Tvx_GetDimScale gives 50 and the scale parses to a = 1 and b = 25, the factor is 2 and a
    // distance of 5 becomes 10. Distances of zero stay zero, which keeps the sharp corner.
    double factor = Tvx_GetDimScale() * a / b;
    if (d1 > kTol) d1 *= factor;
    if (d2 > kTol) d2 *= factor;
  }
}

// ---- the chamfer ----

bool CFuncCHAMFER::MakeChamfer(bool twoPoint) {
  ads_name first, second, lastBefore = {0, 0};
  if (acdbGetAdsName(first, m_picked[0].m_idPicked) != Acad::eOk ||
      acdbGetAdsName(second, m_picked[1].m_idPicked) != Acad::eOk)
    return true;
  // Remembered to tell afterwards whether the host added a chamfer line.
  Tvx_LastEntity(lastBefore);
  Tvx_UndoNextGroup();

  double d1 = m_dDist[0], d2 = m_dDist[1];
  AdjustDistances(m_picked[0].m_idPicked, m_picked[1].m_idPicked, d1, d2);
  bool reversed = m_nTwoOpt == 2;
  // Distances and picks are exchanged together, so each element keeps its own distance.
  SetReal(L"CHAMFERA", reversed ? d2 : d1);
  SetReal(L"CHAMFERB", reversed ? d1 : d2);
  // With a one-sided trim the host still trims both elements; the one to be left alone is restored
  // further down.
  SetShort(L"TRIMMODE", twoPoint ? (m_nTwoOpt != 3 ? 1 : 0) : (m_nOneTrim == 0 ? 1 : 0));
  // Must come before the host command, since the restore needs the geometry from before the trim.
  if (twoPoint && m_nTwoOpt == 1) ReadRecord(m_picked[1], m_picked[1].m_idPicked, m_picked[1].m_ptPick);

  // The host command draws in the first element's object scale.
  TCHAR savedScale[256] = L"", objectScale[256] = L"";
  Tvx_GetCurScaleText(savedScale);
  if (Tvx_GetObjScText(m_picked[0].m_idPicked, objectScale)) Tvx_SetCurScaleText(objectScale);

  // Opens the undo group. Each return after this point has to close it with "E" and then call
  // Tvx_UndoEnd.
  Tvx_RunUndo(L"BE");
  int chamMode = ShortVar(L"CHAMMODE");
  // Makes the host work with the two distances rather than with a length and an angle; the user's
  // mode is put back afterwards.
  SetShort(L"CHAMMODE", 0);
  // Records hold world points, while points given to a command are read in the current UCS.
  AcGePoint3d pick1 = Tvx_ToUcs(m_picked[0].m_ptPick), pick2 = Tvx_ToUcs(m_picked[1].m_ptPick);
  TvxTokens tokens;
  tokens.Str(L"CHAMFER");
  if (reversed)
    tokens.Pick(second, pick2).Pick(first, pick1);
  else
    tokens.Pick(first, pick1).Pick(second, pick2);
  tokens.Run();
  if (reversed) {
    SetReal(L"CHAMFERA", d1);
    SetReal(L"CHAMFERB", d2);
  }
  SetShort(L"CHAMMODE", chamMode);
  if (*savedScale) Tvx_SetCfgDocStr(nullptr, L"TvxCurSc", savedScale);

  bool failed = false;
  // Failure is recognised by the host's message in the last prompt text. If the first reading
  // shows neither message, a line feed is printed and the text is read once more.
  for (int reading = 0; reading < 2; ++reading) {
    CString prompt = Tvx_LastPromptText();
    if (prompt.Find(kAppCancelled) >= 0 || prompt.Find(kTooLarge) >= 0) {
      failed = true;
      break;
    }
    acutPrintf(L"\n");
  }
  if (failed) {
    // The host's CHAMFER may still wait after its message; it is ended before the attempt is
    // taken back, and only the attempt's own steps are taken back.
    CancelPendingHostCommand();
    Tvx_RunUndo(L"E");
    // The group is closed first so that U can take it back; U runs at most three times, and only
    // while UNDOCTL has bit 8 set.
    for (int i = 0; i < 3 && (ShortVar(L"UNDOCTL") & 8); ++i) Tvx_RunU();
    Tvx_UndoEnd();
    return true;
  }

  ads_name lastAfter = {0, 0};
  // An unchanged last entity means no chamfer line was drawn, as with a sharp corner, and then no
  // corner record is written.
  bool made = Tvx_LastEntity(lastAfter) && !(lastAfter[0] == lastBefore[0] && lastAfter[1] == lastBefore[1]);
  AcDbObjectId chamferLine;
  if (made) acdbGetObjectId(chamferLine, lastAfter);

  if (twoPoint && (m_nTwoOpt == 1 || m_nTwoOpt == 2)) {
    // The element that stays untrimmed gets back the geometry it had.
    TvxSelectInfo& keep = m_nTwoOpt == 1 ? m_picked[1] : m_picked[0];
    bool repaired = Tvx_RestoreElement(keep);
    if (!repaired) {
      Tvx_RunUndo(L"E");
      acutPrintf(L"\n\t片トリムに失敗しました.");
      Tvx_UndoEnd();
      return false;
    }
  }

  // The record is written inside the still open undo group, so it is undone together with the
  // chamfer.
  if (made) {
    int flag1 = twoPoint ? (m_nTwoOpt < 3 ? 1 : 0) : (m_nOneTrim == 0 ? 1 : 0);
    int flag2 = twoPoint ? (m_nTwoOpt == 0 ? 1 : 0) : (m_nOneTrim == 0 ? 1 : 0);
    Tvx_SetMenXData(chamferLine, m_picked[0].m_idPicked, flag1, m_picked[1].m_idPicked, flag2);
  }
  Tvx_RunUndo(L"E");
  Tvx_UndoEnd();
  return true;
}

// ---- panel callbacks ----

void CFuncCHAMFER::OnText(int item, const TCHAR* text) {
  int index = item == 3 ? 0 : 1;
  if (!text || !*text) {
    m_szDist[index][0] = L'\0';
    m_dDist[index] = 0.0;
  } else {
    TCHAR out[256] = L"";
    double value = 0.0;
    // The text is kept as typed and the number holds its result: an entry of "10*2" that evaluates
    // to 20 stays "10*2" in the panel. Unreadable, zero or negative input becomes "0".
    if (Tvx_CalcExpression(text, out, 256, &value) && value > kTol) {
      wcsncpy(m_szDist[index], text, 255);
      m_szDist[index][255] = L'\0';
      m_dDist[index] = value;
    } else {
      wcscpy(m_szDist[index], L"0");
      m_dDist[index] = 0.0;
    }
    // The first distance is copied to the second, and the focus moves there, so equal distances
    // need one entry. Emptying the first field does not touch the second.
    if (item == 3) {
      wcscpy(m_szDist[1], m_szDist[0]);
      m_dDist[1] = m_dDist[0];
      TvxDlgSetTextById(5, m_szDist[1]);
      TvxDlgSetFocusTextById(5, 1);
    }
  }
  TvxDlgSetTextById(item, m_szDist[index]);
  int saved = m_nPicked;
  m_nPicked = 0;
  UpdatePrompt();
  // The count must be put back, because Run uses it to tell which pick comes next.
  m_nPicked = saved;
}

void CFuncCHAMFER::OnTile(int tile) {
  // Tiles 1 and 8 are toggled from the stored value, so the panel and the members have to start
  // out equal; Run sets the tiles before the first prompt.
  if (tile == 1) {
    m_bIgnoreDraft = !m_bIgnoreDraft;
  } else if (tile == 2 || tile == 3) {
    m_nOneTrim = tile - 2;
  } else if (tile >= 4 && tile <= 7) {
    m_nTwoOpt = tile - 4;
  } else if (tile == 8) {
    m_bEveryTime = !m_bEveryTime;
    if (m_bEveryTime) TvxDlgSetFocusTextById(3, 1);
  }
}

int Tvx_ChamferOnText(int item, const TCHAR* text) {
  CFuncCHAMFER* work = Current();
  if (!work) return 0;
  work->OnText(item, text);
  return 1;
}

void Tvx_ChamferOnTile(int tile) {
  if (CFuncCHAMFER* work = Current()) work->OnTile(tile);
}

void Tvx_CmdChamfer() {
  auto* work = new CFuncCHAMFER();
  // The callbacks and the drag filter must be in place before Run waits for input. The filter is
  // ended before the delete because it was given the object's pointer, and the destructor then
  // saves the settings.
  TvxDlgFpText(&Tvx_ChamferOnText);
  TvxDlgFpTile(&Tvx_ChamferOnTile);
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
}
