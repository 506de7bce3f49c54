/*
 * Dimensions the distance between parallel lines, construction lines and rays by driving the
 * host's DIMLINEAR, singly or as a chain or baseline from an earlier dimension. Run repeats
 * RunPass, which hands over to RunSingle or RunChainNext. GetLineGeometry leaves the line
 * direction in m_dLineAngle, and the geometry helpers then work in a frame turned to it: x along
 * the line, y across. While a single dimension is dragged, OnCursorMove may cancel the host
 * command so that HostSingle starts it again with new settings. Handles of the measured lines go
 * into the dimension's xdata, where a later chain finds them.
 */
#include "dimpar.h"

#include <cmath>

#include "dim_commands.h"
#include "dim_docdata.h"
#include "dimdia.h"
#include "fit_table.h"
#include "ge/geads.h"
#include "tvx_bind.h"
#include "tvx_curscale.h"
#include "tvx_dimgeom.h"
#include "tvx_dimstyle.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

struct DimParChoices {
  int mode = 0;
  CDimChoices dialog;
};
// Outlives the command object: the destructor stores the choices here and the next Init takes them
// up.
DimParChoices& Kept() {
  static DimParChoices kept;
  return kept;
}

const CDimDialogItems kDimParItems = {7, 10, 14, 16, 4, 5, 8, 9, 14, 6};
// Lines, construction lines and rays.
constexpr int kStraightKinds = 25;
const TCHAR* const kPickParallel = L"平行な線分、XLINE、RAYを選択してください.";

CDocData* CurData() {
  return Dim_GetDocData(nullptr);
}

bool IsNull(const ads_name name) {
  return name[0] == 0 && name[1] == 0;
}

void Copy(ads_point to, const ads_point from) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

// Transforms from world (0) to UCS (1); with vector set only the direction is turned, without the
// shift of origin. The input is copied first, so in and out may be the same array, as
// GetLineGeometry passes them. If the transformation fails, the input is returned unchanged.
void WcsToUcs(const ads_point in, ads_point out, bool vector = false) {
  resbuf from{}, to{};
  from.restype = to.restype = RTSHORT;
  from.resval.rint = 0;
  to.resval.rint = 1;
  ads_point p = {in[0], in[1], in[2]};
  if (acedTrans(p, &from, &to, vector ? 1 : 0, out) != RTNORM) Copy(out, in);
}

AcDbObjectId IdOf(const ads_name name) {
  AcDbObjectId id;
  if (!IsNull(name)) acdbGetObjectId(id, name);
  return id;
}

// The name is zeroed first, so an empty drawing leaves a null name that IsNull recognises.
bool LastEntity(ads_name out) {
  out[0] = out[1] = 0;
  return acdbEntLast(out) == RTNORM;
}

// The dialog's callbacks and the cursor filter registered around the host command.
constexpr auto DimPar_TextCallback = &Dim_TextCallback<CFuncDIMPAR>;
constexpr auto DimPar_TileCallback = &Dim_TileCallback<CFuncDIMPAR>;
constexpr auto DimPar_FilterWinMsg = &Dim_CursorFilter<CFuncDIMPAR>;

}  // namespace

// ---- Geometry ----

bool DimPar_IsParallel(const ads_point p1, const ads_point p2, const ads_point q1, const ads_point q2,
                       double toleranceDegrees) {
  double alpha = Tvx_FoldAngle(std::atan2(p1[1] - p2[1], p1[0] - p2[0]), 6) * 180.0 / AcGe::kPi;
  double beta = Tvx_FoldAngle(std::atan2(q1[1] - q2[1], q1[0] - q2[0]), 6) * 180.0 / AcGe::kPi;
  double difference = std::fabs(alpha - beta);
  // Folded directions meet again across the vertical: 90 and -89.99999 degrees are one direction.
  difference = std::min(difference, 180.0 - difference);
  // The comparison is strict, so a tolerance of 0 accepts nothing, not even identical directions.
  return toleranceDegrees > difference;
}

// Tells which extension origin the pick belongs to, 1 for p14 and 0 for p13, by distance across
// the lines; the position along them doesn't count. With p13 at 10 across from p14 and the pick at
// 3, 7 > 3 gives p14. A pick exactly halfway gives p13.
int DimPar_OriginSide(double lineAngle, const ads_point p13, const ads_point p14, const ads_point pick) {
  ads_point a, p;
  Tvx_RotateVector(p14, lineAngle, p13, a);
  Tvx_RotateVector(p14, lineAngle, pick, p);
  return std::fabs(a[1] - p[1]) > std::fabs(p[1]) ? 1 : 0;
}

int DimPar_ChainGeometry(double lineAngle, bool baseline, double spacing, const ads_point referencePick,
                         const ads_point newPick, const ads_point p10, const ads_point p13, const ads_point p14,
                         ads_point origin, ads_point dimLine) {
  // Without a pick on the reference, a baseline starts from the first origin and a chain goes on
  // from the second.
  int side = referencePick ? DimPar_OriginSide(lineAngle, p13, p14, referencePick) : (baseline ? 0 : 1);
  Copy(origin, side ? p14 : p13);
  ads_point a, b;
  Tvx_RotateVector(origin, lineAngle, p10, a);
  Tvx_RotateVector(origin, lineAngle, newPick, b);
  // A chained dimension stays level with the existing dimension line, and its point lies halfway
  // between the origin and the new pick.
  ads_point position = {a[0], b[1] / 2.0, 0.0};
  // A baseline dimension moves one spacing away from the side the new line was picked on. With the
  // old line at 20 and spacing 3.75, a pick at 5 puts it at 23.75 and a pick at 30 at 16.25.
  if (baseline) position[0] = b[0] > a[0] ? a[0] - spacing : a[0] + spacing;
  Tvx_RotatePoint(origin, lineAngle, position, dimLine);
  dimLine[2] = 0.0;
  return side;
}

bool DimPar_Suppression(double lineAngle, const ads_point nearPoint, const ads_point farPoint, const ads_point point,
                        int kind, ads_point origin) {
  // Construction lines and rays never need an extension line. This returns before origin is
  // written, so the caller must have set it already.
  if (kind != 0) return true;
  ads_point f, p;
  Tvx_RotateVector(nearPoint, lineAngle, farPoint, f);
  Tvx_RotateVector(nearPoint, lineAngle, point, p);
  double a = f[0], b = p[0];
  // The origin becomes the end nearer to the point along the line, and the result is true when the
  // point lies within the segment, where the dimension line meets the object itself. On a segment
  // of length 100, a point at 30 gives the near end and true; one at 120 gives the far end and
  // false, so an extension line is drawn from there.
  Copy(origin, std::fabs(a - b) > std::fabs(b) ? nearPoint : farPoint);
  return b >= std::min(0.0, a) && b <= std::max(0.0, a);
}

// Appends the handles of both measured lines to the dimension's record, which ReadParXdata
// searches later. Both lines are opened before the dimension is touched, so a line that can't be
// opened leaves it unchanged.
bool Dim_StoreParXdata(AcDbObjectId dimension, AcDbObjectId first, AcDbObjectId second) {
  TCHAR handles[2][32] = {L"", L""};
  AcDbObjectId ids[2] = {first, second};
  for (int i = 0; i < 2; ++i) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, ids[i], AcDb::kForRead) != Acad::eOk) return false;
    obj->objectId().handle().getIntoAsciiBuffer(handles[i]);
    obj->close();
  }
  AcDbObject* dim = nullptr;
  if (acdbOpenObject(dim, dimension, AcDb::kForWrite) != Acad::eOk) return false;
  resbuf* record = dim->xData(L"TVX_PAR_XD");
  if (!record) {
    // The application name must be registered in the drawing before setXData accepts a record
    // under it.
    acdbRegApp(L"TVX_PAR_XD");
    record = acutBuildList(1001, L"TVX_PAR_XD", RTNONE);
  }
  // The two handles are linked to the end of the list, so an existing record keeps its contents
  // and the single acutRelRb below frees everything.
  resbuf* tail = record;
  while (tail && tail->rbnext) tail = tail->rbnext;
  if (tail)
    tail->rbnext = acutBuildList(1005, handles[0], 1005, handles[1], RTNONE);
  bool ok = record && dim->setXData(record) == Acad::eOk;
  acutRelRb(record);
  dim->close();
  return ok;
}

// ---- The command object ----

CFuncDIMPAR::CFuncDIMPAR(CDrag** current, std::uint32_t options)
    : CDimCmdBase(kDimParItems, current, options, L"CMDDIMPAR") {}

CFuncDIMPAR::~CFuncDIMPAR() {
  DimParChoices& kept = Kept();
  kept.mode = m_nMode;
  KeepChoices(kept.dialog);
  WriteBackMarkSetting(L"TvxDimParaFai");
}

void CFuncDIMPAR::Init() {
  const DimParChoices& kept = Kept();
  m_nMode = kept.mode;
  TakeChoices(kept.dialog);
  TvxDlgSetTextById(105, m_strFit);
  m_bUserPos = m_bZeroSup = m_bTolZeroSup = m_bMark = 0;
  m_strUpper = m_strLower = m_strPrecision = m_strText = L"0";
  m_nRunState = m_bContReady = m_bBaseReady = m_bModeChanged = 0;
  m_strSavedScale = L"DwgScale";
  // The indexes are step numbers: 0 and 1 for a single dimension, 2 and 3 for a chain, 4 and 5 for
  // a baseline, 6 for placing the dimension line. RunChainNext counts on each pair being adjacent.
  static const TCHAR* const prompts[7] = {
      L"一本目の直線または線分を指示:", L"次の直線または線分を指示:",
      L"次の直線または線分、または基準となる寸法図形を指示:", L"次の直線または線分を指示:",
      L"次の直線または線分、または基準となる寸法図形を指示:", L"次の直線または線分を指示:",
      L"寸法線の位置を指定:"};
  for (int i = 0; i < 7; ++i) m_prompts[i] = prompts[i];
  m_bFilterRegistered = 0;
}

void CFuncDIMPAR::SetStep(int step) {
  if (step < 0 || step > 6) return;
  ArxCmdStep(step > 0 ? 1 : 0);
  ArxCmdSetText(m_prompts[step]);
}

// Ignores a null name, so callers may pass a line they never found, such as the reference line of
// a dimension without a record.
void CFuncDIMPAR::Highlight(const ads_name entity, int on) {
  if (!IsNull(entity)) Tvx_HighlightEntity(entity, on);
}

int CFuncDIMPAR::Run() {
  m_nRunState = m_bContReady = m_bBaseReady = 0;
  Tvx_UseCurDimStyle();
  ReadDeviations();
  UpdateToleranceModes();
  ReadMarkSetting(L"TvxDimParaFai");
  for (;;) {
    // Just 0 and RTERROR end the command. RTCAN, which also reports a changed mode, and RTNORM
    // lead to another pass.
    int r = RunPass();
    if (r == 0 || r == RTERROR) {
      // Without arguments this cancels a host command that is still waiting, before the dialog
      // goes and the scale text saved by RunPass is put back.
      acedCommandS(RTNONE);
      acedRestoreStatusBar();
      TvxDlgUnload();
      Tvx_SetCurScaleText(m_strSavedScale);
      return r;
    }
  }
}

// Brackets one dimension between BeginPass and EndPass. Both branches come back here with their
// result instead of leaving early, and new code should keep that single way out.
int CFuncDIMPAR::RunPass() {
  CString scale = BeginPass({L"DIMSE1", L"DIMSE2", L"DIMTMOVE", L"DIMASO", L"DIMTIH", L"DIMTOH", L"DIMTFAC", L"DIMLFAC", L"DIMPOST", L"CELTYPE"});
  m_strSavedScale = scale.IsEmpty() ? CString(L"DwgScale") : scale;
  // With both variables 0 the text follows the dimension line instead of staying horizontal.
  Dim_SetShortVar(L"DIMTIH", 0);
  Dim_SetShortVar(L"DIMTOH", 0);
  ShowPassChoices();
  TvxDlgSetTileById(m_nMode + 1, 1);
  ShowPassTiles();
  Dim_ResetValueText(m_strText, m_bMark != 0);
  TvxDlgSetTextById(10, m_strText);

  int r;
  // Modes 1 (chain) and 2 (baseline) need something to go on from. Without a usable last dimension
  // they begin with a single one, and the next pass then continues from it.
  if (m_nMode == 0 || NoLastDimension())
    r = RunSingle();
  else
    r = RunChainNext(m_nMode == 2);

  m_bModeChanged = 0;
  EndPass(nullptr);
  return r;
}

// Opening the object is the test: an erased dimension can't be opened this way, so its id is
// dropped and the next pass starts afresh.
bool CFuncDIMPAR::NoLastDimension() {
  if (!m_idLastDim.isNull()) {
    AcDbObject* obj = nullptr;
    if (acdbOpenObject(obj, m_idLastDim, AcDb::kForRead) == Acad::eOk) {
      obj->close();
      return false;
    }
  }
  m_idLastDim = AcDbObjectId();
  return true;
}

// Returns 0 when the pick ended without a result, 1 for a bare point, 2 more when an entity was
// hit (a normal hit is 3), or RTERROR. keep is the line already chosen; it stays highlighted
// during the pick and is highlighted again after it. Callers test m_bModeChanged before the
// result, since the dialog may have changed the mode meanwhile.
int CFuncDIMPAR::PickLine(ads_name entity, ads_point point, int step, int mask, const ads_name keep) {
  AcDbObjectId keepId = keep ? IdOf(keep) : AcDbObjectId();
  if (keep) Highlight(keep, 1);
  m_nRunState = 0;
  SetStep(step);
  Tvx_SetCfgCurStr(L"FreezeOsMode", L"0");
  TvxDlgResetOsmode();
  AcDbObjectId id;
  int bits = thunk_tvx_entsel_KH(m_prompts[step], mask, keepId, &id, point);
  if (keep) Highlight(keep, 1);
  entity[0] = entity[1] = 0;
  if (bits == 0 || (bits & 0x300)) return 0;
  int result = 0;
  if (bits & 2) {
    Copy(m_ptPicked, point);
    result = 1;
  }
  if ((bits & 1) && !id.isNull()) {
    ads_name name{};
    acdbGetAdsName(name, id);
    entity[0] = name[0];
    entity[1] = name[1];
    result += 2;
  }
  if (TakeScaleAt(point, IsNull(entity) ? nullptr : entity, true) == RTERROR) return RTERROR;
  return result;
}

// Returns 1 with the geometry in UCS, 0 for an unsuitable object, RTERROR when it can't be opened.
// For a segment the near point is the end closer to reference; for a construction line or ray it
// is the foot of the perpendicular from reference, and the far point is the base point. Each
// success overwrites m_dLineAngle, so the last line read decides the direction.
int CFuncDIMPAR::GetLineGeometry(const ads_name entity, const ads_point reference, ads_point nearPoint,
                                 ads_point farPoint, int* kind) {
  AcDbObjectId id;
  if (IsNull(entity) || acdbGetObjectId(id, entity) != Acad::eOk) return RTERROR;
  CTvxTrans trans;
  AcDbObject* obj = nullptr;
  if (!trans.m_pTrans || trans.m_pTrans->getObject(obj, id, AcDb::kForRead) != Acad::eOk) return RTERROR;
  if (AcDbLine* line = AcDbLine::cast(obj)) {
    ads_point s = {line->startPoint().x, line->startPoint().y, line->startPoint().z};
    ads_point e = {line->endPoint().x, line->endPoint().y, line->endPoint().z};
    WcsToUcs(s, s);
    WcsToUcs(e, e);
    m_dLineAngle = acutAngle(s, e);
    ads_point ve, vr;
    Tvx_RotateVector(s, m_dLineAngle, e, ve);
    Tvx_RotateVector(s, m_dLineAngle, reference, vr);
    double a = ve[0], b = vr[0];
    // Compares distances along the line: with length 100 and the reference at 30, 70 > 30 makes
    // the start the near end.
    bool startNear = std::fabs(a - b) > std::fabs(b);
    Copy(nearPoint, startNear ? s : e);
    Copy(farPoint, startNear ? e : s);
    *kind = 0;
    return 1;
  }
  AcGePoint3d basePoint;
  AcGeVector3d direction;
  if (AcDbXline* xline = AcDbXline::cast(obj)) {
    basePoint = xline->basePoint();
    direction = xline->unitDir();
    *kind = 1;
  } else if (AcDbRay* ray = AcDbRay::cast(obj)) {
    basePoint = ray->basePoint();
    direction = ray->unitDir();
    *kind = 2;
  } else {
    return 0;
  }
  ads_point b = {basePoint.x, basePoint.y, basePoint.z}, d = {direction.x, direction.y, direction.z};
  WcsToUcs(b, b);
  WcsToUcs(d, d, true);
  double length = std::hypot(d[0], d[1]);
  // A line at right angles to the UCS plane has no direction in it and can't be dimensioned here.
  if (length < 1e-12) return 0;
  d[0] /= length;
  d[1] /= length;
  double n[2] = {d[1], -d[0]};
  // The foot combines the reference's position along the line with the line's own offset across
  // it. For direction (1,0), base (0,5) and reference (8,2), along is 8 and across is -5 on the
  // normal (0,-1), which gives (8,5).
  double along = reference[0] * d[0] + reference[1] * d[1];
  double across = b[0] * n[0] + b[1] * n[1];
  nearPoint[0] = along * d[0] + across * n[0];
  nearPoint[1] = along * d[1] + across * n[1];
  nearPoint[2] = 0.0;
  Copy(farPoint, b);
  // When the foot falls on the base point the two points give no angle, so the direction itself is
  // used.
  m_dLineAngle = std::hypot(farPoint[0] - nearPoint[0], farPoint[1] - nearPoint[1]) > 1e-9
                     ? acutAngle(nearPoint, farPoint)
                     : std::atan2(d[1], d[0]);
  return 1;
}

// The tolerance is in degrees and comes from the configuration, with 0.0001 as default. A refusal
// is reported here, so callers need no alert of their own.
bool CFuncDIMPAR::IsParallel(const ads_point p1, const ads_point p2, const ads_point q1, const ads_point q2) {
  TCHAR text[32] = L"";
  acedGetCfg(L"AppData/ParallelAngleTol", text, 31);
  if (!text[0]) wcscpy(text, L"0.0001");
  if (DimPar_IsParallel(p1, p2, q1, q2, wcstod(text, nullptr))) return true;
  acedAlert(L"\n*** 指示した直線は平行ではありません ***");
  return false;
}

int CFuncDIMPAR::RunSingle() {
  Tvx_SetCurScaleText(m_strSavedScale);
  ads_name first{}, second{};
  ads_point pick1 = {0, 0, 0}, pick2 = {0, 0, 0};
  int r = PickLine(first, pick1, 0, kStraightKinds, nullptr);
  if (m_bModeChanged) return RTCAN;
  if (r < 1) return r == RTERROR ? RTERROR : 0;
  if (r == 1 || IsNull(first)) return RTCAN;
  Highlight(first, 1);
  r = GetLineGeometry(first, pick1, m_near1, m_far1, &m_nKind1);
  if (r != 1) {
    Highlight(first, 0);
    return r;
  }
  // The near point is the starting value for the extension origin. On a segment
  // SetExtLineSuppression moves it as the cursor moves; on a construction line or ray it stays.
  Copy(m_ext1, m_near1);
  for (;;) {
    int r2 = PickLine(second, pick2, 1, kStraightKinds, first);
    if (m_bModeChanged || r2 < 1) Highlight(first, 0);
    if (m_bModeChanged) return RTCAN;
    if (r2 < 0) return r2 == RTERROR ? RTERROR : 0;
    if (r2 == 0) return RTCAN;
    // A bare point or a line that isn't parallel asks for the second line again and keeps the
    // first.
    if (r2 == 1) continue;
    if (IsNull(second)) return RTCAN;
    r = GetLineGeometry(second, pick2, m_near2, m_far2, &m_nKind2);
    if (r != 1) {
      Highlight(first, 0);
      return r;
    }
    Copy(m_ext2, m_near2);
    if (IsParallel(m_near1, m_far1, m_near2, m_far2)) break;
  }
  Highlight(first, 0);
  r = HostSingle();
  // WriteParXdata does nothing while this flag is 0. Here both lines are known, so the record can
  // be written.
  m_bRefHasRecord = 1;
  if (r == RTNORM) WriteParXdata(first, second);
  return r;
}

// Runs DIMLINEAR until it ends without a restart request. m_nRunState is 1 while the command runs,
// 2 when OnCursorMove has cancelled it to apply new settings, and 0 otherwise.
int CFuncDIMPAR::HostSingle() {
  for (;;) {
    // Rebuilt from m_strText on every round, so a restart takes the latest deviations and doesn't
    // add the tolerance text twice.
    CString work = m_strText;
    Dim_AddToleranceText(m_tol, work, m_strFit, m_strUpper, m_strLower, m_bTolOn, m_bTolZeroSup);
    ApplyCommonDimVars(m_nMove == 1 || m_nMove == 2);
    SetStep(6);
    m_nRunState = 1;
    MakeDimStyleCurrent();
    Tvx_SetRButtonCheck(17);
    AddMsgFilter(DimPar_FilterWinMsg);
    acedCommandS(RTSTR, L"SETVAR", RTSTR, L"DIMTMOVE", RTSHORT, m_nMove, RTNONE);
    CString text = Tvx_SkipAsterisk(work);
    // The dimension measures across the lines, hence the right angle: lines at 0 degrees give a
    // rotation of 90. NextFromReference takes it off again.
    double rotation = m_dLineAngle * 180.0 / AcGe::kPi + 90.0;
    bool fiber = acedFiberWorld();
    CDocData* data = fiber ? nullptr : CurData();
    if (data) data->BeginHostCommand();
    // NON switches object snap off for the point that follows, so the computed origins are taken
    // exactly. The backslash is the pause in which the user places the dimension line.
    int rc = fiber ? acedCommandS(RTSTR, L"._DIMLINEAR", RTSTR, L"NON", RT3DPOINT, m_ext1, RTSTR, L"NON", RT3DPOINT,
                                  m_ext2, RTSTR, L"R", RTREAL, rotation, RTSTR, L"T", RTSTR,
                                  static_cast<const TCHAR*>(text), RTSTR, L"\\", RTNONE)
                   : acedCommandS(RTSTR, L"._DIMLINEAR", RTSTR, L"NON", RT3DPOINT, m_ext1, RTSTR, L"NON", RT3DPOINT,
                                  m_ext2, RTSTR, L"R", RTREAL, rotation, RTSTR, L"T", RTSTR,
                                  static_cast<const TCHAR*>(text), RTNONE);
    if (data) data->EndHostCommand();
    RemoveMsgFilter();
    Tvx_ClearRButton();
    if (fiber) acedCommandS(RTNONE);
    if ((data && data->IsHostCommandCancelled()) || rc == RTCAN) rc = RTCAN;
    if (rc == RTNORM) {
      ads_name last{};
      if (LastEntity(last)) acdbGetObjectId(m_idLastDim, last);
      m_bContReady = m_bBaseReady = 1;
      ResetTextAfterDimension();
    }
    // A restart request outranks the result of the cancelled command, so rc is returned just when
    // no restart is due.
    if (m_nRunState != 2) {
      m_nRunState = 0;
      return rc;
    }
  }
}

void CFuncDIMPAR::OnCursorMove(const ads_point cursor) {
  CString upper, lower;
  // All three calls run before the test, because each may update settings or an origin as a side
  // effect; joining them with || would skip some.
  bool fit = FitForDistance(m_near1, m_near2, 0.0, upper, lower);
  bool s1 = SetExtLineSuppression(m_near1, m_far1, cursor, m_ext1, m_nKind1, L"DIMSE1");
  bool s2 = SetExtLineSuppression(m_near2, m_far2, cursor, m_ext2, m_nKind2, L"DIMSE2");
  if (!(fit || s1 || s2) || m_nRunState != 1) return;
  // The state is set before the cancel goes out, so that HostSingle can tell this cancel from the
  // user's.
  m_nRunState = 2;
  if (fit) ShowDeviations(upper, lower);
  SendCancel();
}

// True just when the variable really changed. OnCursorMove therefore doesn't restart the host
// command on every movement within the same range, although origin may be updated each time.
bool CFuncDIMPAR::SetExtLineSuppression(const ads_point nearPoint, const ads_point farPoint, const ads_point point,
                                        ads_point origin, int kind, const TCHAR* variable) {
  int suppress = DimPar_Suppression(m_dLineAngle, nearPoint, farPoint, point, kind, origin) ? 1 : 0;
  if (suppress == Dim_GetShortVar(variable)) return false;
  Dim_SetShortVar(variable, suppress);
  return true;
}

// Needs tolerances on, shown in the text, and a fit given. While dragging, the size is the
// distance of the two points across the lines; once a dimension exists its measurement is passed
// in. The size is rounded as displayed, so the fit matches the value the user reads.
bool CFuncDIMPAR::FitForDistance(const ads_point p1, const ads_point p2, double measurement, CString& upper,
                                 CString& lower) {
  upper.Empty();
  lower.Empty();
  if (!m_bTolOn || !m_bTolInText || !IsFitGiven()) return false;
  double size = measurement;
  if (p1 && p2 && measurement == 0.0) {
    ads_point v;
    Tvx_RotateVector(p1, m_dLineAngle, p2, v);
    size = std::fabs(v[1]);
  }
  return LookUpFit(Dim_RoundAsShown(size), upper, lower);
}

// ---- Chains ----

bool CFuncDIMPAR::ReadParXdata(const ads_name dimension) {
  // Without an argument the drawing's last entity becomes the reference. True with m_bRefHasRecord
  // 0 means a dimension without a record, for which NextFromReference uses the dimension's own
  // points.
  m_bRefHasRecord = 0;
  m_refLines[0][0] = m_refLines[0][1] = m_refLines[1][0] = m_refLines[1][1] = 0;
  if (dimension) {
    m_refDim[0] = dimension[0];
    m_refDim[1] = dimension[1];
  } else if (!LastEntity(m_refDim)) {
    return false;
  }
  AcDbObjectId id = IdOf(m_refDim);
  AcDbObject* obj = nullptr;
  if (id.isNull() || acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return false;
  resbuf* record = obj->xData(L"TVX_PAR_XD");
  obj->close();
  if (!record) return true;
  resbuf* item = record;
  for (int i = 0; i < 2; ++i) {
    while (item && item->restype != 1005) item = item->rbnext;
    // A handle that doesn't resolve ends the search and leaves a null name, which GetLineGeometry
    // answers with RTERROR.
    if (!item || acdbHandEnt(item->resval.rstring, m_refLines[i]) != RTNORM) {
      m_refLines[i][0] = m_refLines[i][1] = 0;
      break;
    }
    item = item->rbnext;
  }
  acutRelRb(record);
  m_bRefHasRecord = 1;
  return true;
}

// Tags the drawing's last entity, so it must be called before anything else is drawn after the
// dimension.
void CFuncDIMPAR::WriteParXdata(const ads_name first, const ads_name second) {
  if (!m_bRefHasRecord) return;
  ads_name last{};
  if (!LastEntity(last)) return;
  Dim_StoreParXdata(IdOf(last), IdOf(first), IdOf(second));
}

// The new dimension starts at the shared origin, so its first extension line takes over the
// setting of the reference's line on that side.
void CFuncDIMPAR::CopyRefExtSuppression(int side) {
  CTvxTrans trans;
  AcDbObject* obj = nullptr;
  AcDbObjectId id = IdOf(m_refDim);
  if (id.isNull() || !trans.m_pTrans || trans.m_pTrans->getObject(obj, id, AcDb::kForRead) != Acad::eOk) return;
  if (AcDbDimension* dim = AcDbDimension::cast(obj)) Dim_SetShortVar(L"DIMSE1", side ? dim->dimse2() : dim->dimse1());
}

// Works out both origins and the dimension line point for the next dimension. Returns 1 on
// success, 0 when the reference or the new line can't be used, in which case RunChainNext asks
// again, and otherwise the error of GetLineGeometry.
int CFuncDIMPAR::NextFromReference(const ads_name newObject, const ads_point referencePick, const ads_point newPick,
                                   ads_point first, ads_point second, ads_point dimLine, bool fromPick) {
  resbuf* data = acdbEntGet(m_refDim);
  if (!data) return 0;
  ads_point pts[3];
  const int codes[3] = {10, 13, 14};
  bool complete = true;
  for (int i = 0; i < 3; ++i) {
    resbuf* rb = Tvx_FindResbuf(data, codes[i]);
    if (!rb) {
      complete = false;
      break;
    }
    WcsToUcs(rb->resval.rpoint, pts[i]);
  }
  // The chain works in the frame of the reference's own lines (its rotation less a right angle).
  resbuf* rotation = Tvx_FindResbuf(data, 50);
  double lineAngle = rotation ? rotation->resval.rreal - AcGe::kPi / 2.0
                              : acutAngle(pts[1], pts[2]) - AcGe::kPi / 2.0;
  acutRelRb(data);
  if (!complete) return 0;
  m_dLineAngle = lineAngle;
  ads_point origin;
  bool baseline = m_nMode == 2;
  double spacing = Dim_GetRealVar(L"DIMDLI", 3.75);
  m_nOriginSide = DimPar_ChainGeometry(lineAngle, baseline, spacing, fromPick ? referencePick : nullptr, newPick,
                                       pts[0], pts[1], pts[2], origin, dimLine);
  CopyRefExtSuppression(m_nOriginSide);
  ads_point n1, n2;
  int kind = 0;
  if (m_bRefHasRecord) {
    ads_point r1, r2;
    int refKind = 0;
    int r = GetLineGeometry(m_refLines[m_nOriginSide], dimLine, r1, r2, &refKind);
    if (r != 1) return r;
    r = GetLineGeometry(newObject, dimLine, n1, n2, &kind);
    if (r != 1) return r;
    if (!IsParallel(r1, r2, n1, n2)) return 0;
    // For a segment the next call replaces this with the end nearer to the dimension line; the
    // value stays for construction lines and rays.
    Copy(first, baseline ? r1 : origin);
    SetExtLineSuppression(r1, r2, dimLine, first, refKind, L"DIMSE1");
  } else {
    int r = GetLineGeometry(newObject, pts[0], n1, n2, &kind);
    if (r != 1) return r;
    // The dimension line point (10) lies on the second extension line, so from there to the second
    // origin (14) is the direction of the measured lines.
    if (!IsParallel(pts[0], pts[2], n1, n2)) return 0;
    Copy(first, baseline ? pts[1] : origin);
  }
  Copy(second, n1);
  SetExtLineSuppression(n1, n2, dimLine, second, kind, L"DIMSE2");
  return 1;
}

int CFuncDIMPAR::HostChain(const ads_point first, const ads_point second, const ads_point dimLine) {
  CString work = m_strText;
  Dim_AddToleranceText(m_tol, work, m_strFit, m_strUpper, m_strLower, m_bTolOn, m_bTolZeroSup);
  Tvx_FreezeOsMode(1);
  MakeDimStyleCurrent();
  ApplyCommonDimVars(m_nMove == 1 || m_nMove == 2);
  // Remembered so that the comparison after the command can tell a new dimension from the previous
  // last entity.
  ads_name before{};
  LastEntity(before);
  CString text = Tvx_SkipAsterisk(work);
  ads_point p1 = {first[0], first[1], first[2]}, p2 = {second[0], second[1], second[2]};
  ads_point at = {dimLine[0], dimLine[1], dimLine[2]};
  int rc = acedCommandS(RTSTR, L"._DIMLINEAR", RTSTR, L"NON", RT3DPOINT, p1, RTSTR, L"NON", RT3DPOINT, p2, RTSTR,
                        L"R", RTREAL, m_dLineAngle * 180.0 / AcGe::kPi + 90.0, RTSTR, L"T", RTSTR,
                        static_cast<const TCHAR*>(text), RT3DPOINT, at, RTNONE);
  Tvx_FreezeOsMode(0);
  // Only a dimension the host command made is edited and tagged, never an older last entity.
  ads_name after{};
  if (rc != RTNORM || !LastEntity(after) || (after[0] == before[0] && after[1] == before[1]))
    return rc == RTNORM ? RTCAN : rc;
  acdbGetObjectId(m_idLastDim, after);
  rc = FinishChainDim();
  m_bContReady = m_bBaseReady = 1;
  return rc;
}

// The fit depends on the measured size, which is known once the dimension exists. Its measurement
// (42) is therefore read back, and DIMEDIT replaces the text on the last object.
int CFuncDIMPAR::FinishChainDim() {
  ads_name last{};
  LastEntity(last);
  double measurement = 0.0;
  if (resbuf* data = acdbEntGet(last)) {
    if (resbuf* rb = Tvx_FindResbuf(data, 42)) measurement = rb->resval.rreal;
    acutRelRb(data);
  }
  CString work = m_strText, upper, lower;
  if (FitForDistance(nullptr, nullptr, measurement, upper, lower)) ShowDeviations(upper, lower);
  Dim_AddToleranceText(m_tol, work, m_strFit, m_strUpper, m_strLower, m_bTolOn, m_bTolZeroSup);
  CString text = Tvx_SkipAsterisk(work);
  acedCommandS(RTSTR, L"DIMEDIT", RTSTR, L"N", RTSTR, static_cast<const TCHAR*>(text), RTSTR, L"L", RTSTR, L"",
               RTNONE);
  int rc = acedCommandS(RTSTR, L"._DIMOVERRIDE", RTSTR, L"DIMTMOVE", RTSHORT, m_nMove, RTSTR, L"", RTSTR, L"L", RTSTR,
                        L"", RTNONE);
  ResetTextAfterDimension();
  return rc;
}

// The first pick may be the next line, which continues from the last entity, or another dimension,
// which becomes the new reference and is followed by a pick of the line.
int CFuncDIMPAR::RunChainNext(bool baseline) {
  int firstStep = baseline ? 4 : 2;
  for (;;) {
    ads_name picked{};
    ads_point pick = {0, 0, 0};
    int r = PickLine(picked, pick, firstStep, kDimEveryKind, nullptr);
    if (m_bModeChanged) return RTCAN;
    if (r < 1) return r == RTERROR ? RTERROR : 0;
    if (r == 1 || IsNull(picked)) return RTCAN;
    ads_point first, second, dimLine;
    if (!Dim_IsDimension(picked)) {
      if (!ReadParXdata(nullptr)) return 0;
      r = NextFromReference(picked, nullptr, pick, first, second, dimLine, false);
      if (r == 0) {
        ShowStatus(kPickParallel);
        continue;
      }
      if (r != 1) return r;
      r = HostChain(first, second, dimLine);
      acedRestoreStatusBar();
      if (r == RTNORM) WriteParXdata(m_refLines[m_nOriginSide], picked);
      return r;
    }
    if (!ReadParXdata(picked)) return 0;
    ads_point refPick = {pick[0], pick[1], pick[2]};
    ads_name refLine{};
    if (m_bRefHasRecord) {
      resbuf* data = acdbEntGet(m_refDim);
      resbuf* p13 = Tvx_FindResbuf(data, 13);
      resbuf* p14 = Tvx_FindResbuf(data, 14);
      resbuf* rot = Tvx_FindResbuf(data, 50);
      if (p13 && p14) {
        ads_point a, b;
        WcsToUcs(p13->resval.rpoint, a);
        WcsToUcs(p14->resval.rpoint, b);
        double lineAngle = rot ? rot->resval.rreal - AcGe::kPi / 2.0 : acutAngle(a, b) - AcGe::kPi / 2.0;
        // Computed early just to highlight the right reference line; NextFromReference derives the
        // side again from the same pick.
        m_nOriginSide = DimPar_OriginSide(lineAngle, a, b, refPick);
      }
      acutRelRb(data);
      refLine[0] = m_refLines[m_nOriginSide][0];
      refLine[1] = m_refLines[m_nOriginSide][1];
      Highlight(refLine, 1);
    }
    for (;;) {
      ads_name next{};
      ads_point nextPick = {0, 0, 0};
      int r2 = PickLine(next, nextPick, firstStep + 1, kStraightKinds, m_bRefHasRecord ? refLine : nullptr);
      if (m_bModeChanged || r2 < 1) Highlight(refLine, 0);
      if (m_bModeChanged) return RTCAN;
      if (r2 < 0) return r2 == RTERROR ? RTERROR : 0;
      // Unlike the second pick in RunSingle, a bare point ends this pass instead of asking again.
      if (r2 < 2 || IsNull(next)) return RTCAN;
      r = NextFromReference(next, refPick, nextPick, first, second, dimLine, true);
      if (r == 0) {
        ShowStatus(kPickParallel);
        continue;
      }
      if (r != 1) return r;
      Highlight(refLine, 0);
      r = HostChain(first, second, dimLine);
      acedRestoreStatusBar();
      if (r == RTNORM) WriteParXdata(m_refLines[m_nOriginSide], next);
      return r;
    }
  }
}

// ---- Dialog ----

void CFuncDIMPAR::OnText(int item, const TCHAR* text) {
  OnCommonText(item, text);
}

void CFuncDIMPAR::OnTile(int tile) {
  OnChainDialogTile(tile, m_nMode, L"TvxDimParaFai");
}

// ---- Command function ----

void Cmd_DimPar() {
  // Run's result is dropped here; by then Run has already unloaded the dialog and restored the
  // scale text.
  Dim_RunCommandObject<CFuncDIMPAR>(0x70B, DimPar_TextCallback, DimPar_TileCallback,
                                    [](CFuncDIMPAR* cmd) { cmd->Run(); });
}
