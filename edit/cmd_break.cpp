/*
 * Runs an interactive break command with three modes: splitting objects where they cross chosen
 * boundaries, erasing the part between two points, and giving that part another line type. The
 * command function creates the work object, registers the panel callbacks and calls Run, which
 * repeats one pass after another until the prompt number becomes 0. The callbacks reach the
 * running object through a file-level pointer, and a mode change made there cancels the waiting
 * input, so that the pass returns and the loop begins again in the new mode. The cutting itself
 * goes through the host's BREAK, COPY and MIRROR commands, so points are converted to the user
 * coordinate system before they are passed on. The mode and line-type choices outlive the work
 * object in file-level variables.
 */
#include "cmd_break.h"

#include <cmath>
#include <utility>
#include <vector>

#include "edit_commands.h"
#include "edit_hostcmd.h"
#include "tvx_bind.h"
#include "tvx_colors.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// The limit applies to the boundary set and the cut set separately; exactly 1024 objects in either
// one is still accepted.
constexpr int kMaxObjects = 1024;
constexpr int kPickKinds = 927;  // line, circle, arc, xline, ray, polyline, spline, ellipse

const TCHAR* const kPrompts[] = {
    L"ｺﾏﾝﾄﾞ",
    L"境界となるｵﾌﾞｼﾞｪｸﾄを選択",
    L"切断するｵﾌﾞｼﾞｪｸﾄを選択",
    L"1点目を指示",
    L"2点目を指示",
    L"線種を選択",
    L"部分削除するｵﾌﾞｼﾞｪｸﾄを指示",
    L"線種を変更するｵﾌﾞｼﾞｪｸﾄ(変更部分)を指示",
    L"選択図形が多すぎます(最大1024個)",
    L"*ｷｬﾝｾﾙ*",
};

// The order matters: BreakAtBoundaries uses kind <= kEllipse to pick out the kinds that can't be
// handled without curve data. A new kind has to go on the proper side of kEllipse.
enum Kind { kNone = 0, kLine, kXline, kRay, kCircle, kArc, kEllipse, kSpline, kVertex, kLwPolyline };

// Kept while the module is loaded.
int g_nMode = 0;
CString g_strLtype;
bool g_bUseAcad = true;
// Null means that no break command is running, and the panel callbacks test for that before they
// touch the object.
CDrag* g_pCurrent = nullptr;

CFuncBREAK* Current() {
  // The downcast holds because this file stores nothing but CFuncBREAK objects in the pointer.
  return static_cast<CFuncBREAK*>(g_pCurrent);
}

void CancelPendingHostCommand() {
  resbuf none{};
  none.restype = RTNONE;
  acedCmdS(&none);
}

AcGePoint3d Ucs(const AcGePoint3d& p) {
  return Tvx_ToUcs(p);
}

// Returns false with the outputs untouched when the entity can't be opened. Otherwise curve is
// reset first, so nothing from an earlier object remains, and start is written only if the entity
// is an AcDbCurve.
bool ReadCurve(const ads_name entity, TvxCurveInfo& curve, AcGePoint3d* start = nullptr) {
  AcDbObjectId id;
  AcDbEntity* e = nullptr;
  if (acdbGetObjectId(id, entity) != Acad::eOk || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  curve = TvxCurveInfo();
  bool ok = curve.Read(e, 1.0);
  if (start) {
    if (auto* c = AcDbCurve::cast(e)) c->getStartPoint(*start);
  }
  e->close();
  return ok;
}

double AngleFrom(const AcGePoint3d& centre, const AcGePoint3d& p) {
  return std::atan2(p.y - centre.y, p.x - centre.x);
}

// The sort key of a break point on the object (see BreakAtBoundaries): along the object from its
// start, so that the point with the largest key lies on the part after every other point.
double KeyOf(int kind, const TvxCurveInfo& curve, const AcGePoint3d& start, const AcGePoint3d& p) {
  switch (kind) {
    case kLine:
    case kRay:
      return p.distanceTo(curve.m_pt1);
    case kXline: {
      double d = p.distanceTo(curve.m_pt1);
      // At the base point itself the direction angle has no meaning, so the key is fixed at 0.
      if (d < 1e-12) return 0.0;
      double a = std::atan2(p.y - curve.m_pt1.y, p.x - curve.m_pt1.x);
      double dir = std::atan2(curve.m_vec.y, curve.m_vec.x);
      double diff = std::fabs(Tvx_NormalizeAngle(a - dir, 8));
      if (diff > kPi) diff = 2 * kPi - diff;
      // An xline runs both ways from its base point, so the distance gets a sign: a point 5 units
      // along the direction vector has key 5, and one 5 units behind it has key -5.
      return diff > 1e-8 ? -d : d;
    }
    case kArc:
    case kEllipse: {
      double a = AngleFrom(curve.m_pt1, p);
      double startAngle = curve.m_dStartAngle;
      if (kind == kEllipse) {
        a -= std::atan2(curve.m_vec.y, curve.m_vec.x);  // the ellipse's angles start at its major axis
      }
      a = Tvx_NormalizeAngle(a, 8);
      startAngle = Tvx_NormalizeAngle(startAngle, 8);
      // An arc may run through angle zero. With a start at 350 degrees, a point at 10 degrees
      // becomes 370 and its key is 20, not -340.
      if (a < startAngle) a += 2 * kPi;
      return a - startAngle;
    }
    default:
      return p.distanceTo(start);
  }
}

// Shell sort with gaps n/2, n/4 ... 1, ascending keys.
void SortByKey(std::vector<std::pair<double, AcGePoint3d>>& points) {
  int n = static_cast<int>(points.size());
  // For five points the gaps are 2 and then 1; the integer division then gives 0 and ends the
  // loop. Lists of none or one never enter it.
  for (int gap = n / 2; gap > 0; gap /= 2)
    for (int i = gap; i < n; ++i)
      for (int j = i - gap; j >= 0 && points[j].first > points[j + gap].first; j -= gap)
        std::swap(points[j], points[j + gap]);
}

void Highlight(const AcDbObjectId& id, bool on) {
  ads_name en;
  // A null id is accepted quietly, so Run can call this after a pass in which nothing was picked.
  if (id.isNull() || acdbGetAdsName(en, id) != Acad::eOk) return;
  // In acedRedraw, mode 3 highlights the entity and mode 4 takes the highlight away.
  acedRedraw(en, on ? 3 : 4);
}

// The part of an arc or ellipse between two points that holds the pick point: the smaller and
// larger angle of the two when the pick lies between them, else from the larger to the smaller.
std::pair<double, double> ArcSpanAtPick(const AcGePoint3d& centre, const AcGePoint3d& p1, const AcGePoint3d& p2,
                                        const AcGePoint3d& pick, double frame = 0.0) {
  double a1 = Tvx_NormalizeAngle(AngleFrom(centre, p1) - frame, 8);
  double a2 = Tvx_NormalizeAngle(AngleFrom(centre, p2) - frame, 8);
  double ap = Tvx_NormalizeAngle(AngleFrom(centre, pick) - frame, 8);
  double lo = std::min(a1, a2), hi = std::max(a1, a2);
  // With points at 30 and 300 degrees, a pick at 100 gives {30, 300}, while a pick at 350 gives
  // {300, 30}, the span that passes through zero. The order of the pair therefore carries meaning
  // and must not be sorted by the caller.
  if (ap >= lo && ap <= hi) return {lo, hi};
  return {hi, lo};
}

bool IsClosedEllipse(const AcDbEllipse* e) {
  double s = e->startParam(), t = e->endParam();
  // A full ellipse may show up as equal parameters or as parameters one whole turn apart, so both
  // count as closed.
  return std::fabs(t - s) < 1e-8 || std::fabs(std::fabs(t - s) - 2 * kPi) < 1e-8;
}

int CopyInPlace(const ads_name entity) {
  TvxTokens tokens;
  // The empty string ends the object selection. Both points are then given as "@", the last point,
  // so the displacement is zero and the copy lies exactly on its source.
  tokens.Str(L"_.COPY").Entity(entity).Str(L"").Str(L"@").Str(L"@");
  // In the multiple mode COPY asks for further points: an empty answer ends it.
  resbuf mode{};
  // If COPYMODE can't be read, the multiple mode is assumed and the extra empty answer is sent.
  bool single = acedGetVar(L"COPYMODE", &mode) == RTNORM && mode.restype == RTSHORT && mode.resval.rint == 1;
  if (!single) tokens.Str(L"");
  return tokens.Run();
}

int MirrorInPlace(const ads_name entity, const AcGePoint3d& p1, const AcGePoint3d& p2) {
  // The final "N" answers the question about erasing the source object, so both halves remain.
  return TvxTokens().Str(L"_.MIRROR").Entity(entity).Str(L"").NonPoint(p1).NonPoint(p2).Str(L"N").Run();
}

}  // namespace

// ---- module helpers ----

int Tvx_BreakKindOf(const ads_name entity) {
  static const std::pair<const TCHAR*, int> kKinds[] = {
      {L"LINE", kLine},     {L"XLINE", kXline},   {L"RAY", kRay},       {L"CIRCLE", kCircle},        {L"ARC", kArc},
      {L"ELLIPSE", kEllipse}, {L"SPLINE", kSpline}, {L"VERTEX", kVertex}, {L"LWPOLYLINE", kLwPolyline},
  };
  resbuf* list = acdbEntGet(entity);
  int kind = kNone;
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    // Group code 0 holds the entity's type name. The first such entry decides, and a type that
    // isn't in the table gives kNone, which the callers take as a reason to leave the object
    // alone.
    if (rb->restype != 0 || !rb->resval.rstring) continue;
    for (const auto& k : kKinds)
      if (CString(rb->resval.rstring) == k.first) kind = k.second;
    break;
  }
  if (list) acutRelRb(list);
  return kind;
}

void Tvx_EditEndSample(CDrag* drag) {
  drag->m_ptLast = drag->m_ptCur;
}

void Tvx_DropOutsideRefEdit(ads_name ss) {
  resbuf rb{};
  if (acedGetVar(L"REFEDITNAME", &rb) != RTNORM || rb.restype != RTSTR) return;
  bool editing = rb.resval.rstring && *rb.resval.rstring;
  // acedGetVar allocates the string for a text variable, and the caller has to release it.
  acutDelString(rb.resval.rstring);
  // The host here never edits a reference in place, so there is no working set to keep to.
  (void)editing;
  (void)ss;
}

// ---- the command object ----

CFuncBREAK::CFuncBREAK() {
  m_strDlgKey = L"CMDBREAK";
  BeginJob(&g_pCurrent, 0x59);
  m_nMode = g_nMode;
  wcsncpy(m_szLtype, g_strLtype, 79);
  // wcsncpy writes no terminator when the source fills all 79 characters, so the last element is
  // set by hand.
  m_szLtype[79] = L'\0';
  m_bUseAcad = g_bUseAcad;
}

CFuncBREAK::~CFuncBREAK() {
  // Saved here so that the next command starts with the choices this one ended with.
  g_nMode = m_nMode;
  g_strLtype = m_szLtype;
  g_bUseAcad = m_bUseAcad;
  FreeSets();
  g_pCurrent = nullptr;
}

void CFuncBREAK::EndSample(const AcGePoint3d&, const AcGeMatrix3d&) {
  Tvx_EditEndSample(this);
}

void CFuncBREAK::UpdatePrompt() {
  ArxCmdSetText(kPrompts[m_nPrompt]);
}

void CFuncBREAK::EnableLineTypeItems() {
  int on = m_nMode == 2 ? 1 : 0;
  TvxDlgModeTextById(101, on, on);
  TvxDlgModeTileById(4, on);
  TvxDlgModeTextById(2, on, on);
}

void CFuncBREAK::InitLineTypeChoice() {
  m_nLtUse = Tvx_GetCfgCmnInt(L"TvxLineType/Use", 0);
  TCHAR text[256] = L"";
  if (m_nLtUse) {
    // "*" is the default passed in and stands for no setting; in that case the name kept from the
    // previous run stays.
    Tvx_GetCfgCmnStr(L"TvxLineType/Par003", text, L"*");
    if (wcscmp(text, L"*") != 0) wcsncpy(m_szLtype, text, 79);
  } else {
    Tvx_GetCfgCmnStr(L"TvxLineType/Lin003", text, L"*");
    bool fromSetting = wcscmp(text, L"*") != 0;
    if (fromSetting) wcsncpy(m_szLtype, text, 79);
    m_szLtype[79] = L'\0';
    bool settingFound = false, hasHidl = false;
    // The list is refilled from the drawing's own line-type table at each start, as the drawing's
    // line types may differ from one run to the next.
    TvxDlgClrCmbList(1);
    AcDbLinetypeTable* table = nullptr;
    AcDbDatabase* db = Tvx_WorkingDatabase();
    if (db && db->getLinetypeTable(table, AcDb::kForRead) == Acad::eOk) {
      AcDbLinetypeTableIterator* it = nullptr;
      if (table->newIterator(it) == Acad::eOk) {
        for (; !it->done(); it->step()) {
          AcDbLinetypeTableRecord* record = nullptr;
          if (it->getRecord(record, AcDb::kForRead) != Acad::eOk) continue;
          CString name = record->getName();
          TvxDlgAddCmbList(1, name);
          if (fromSetting && name.CompareNoCase(text) == 0) settingFound = true;
          if (name.CompareNoCase(L"HIDL") == 0) hasHidl = true;
          record->close();
        }
        delete it;
      }
      table->close();
    }
    // HIDL is taken when there is no setting, or when the set name isn't in this drawing, but only
    // if the drawing has HIDL. Without it, m_szLtype keeps the set name or the one from the
    // previous run.
    if ((!fromSetting || !settingFound) && hasHidl) wcscpy(m_szLtype, L"HIDL");
  }
  m_szLtype[79] = L'\0';
  TvxDlgSetTextById(101, m_szLtype);
}

void CFuncBREAK::FreeSets() {
  if (m_bBoundTaken) acedSSFree(m_ssBound);
  if (m_bCutTaken) acedSSFree(m_ssCut);
  // The flags record which selection sets this object owns. Clearing them lets the function run
  // after each pass and again in the destructor without freeing a set twice.
  m_bBoundTaken = m_bCutTaken = false;
}

void CFuncBREAK::OnTile(int tile) {
  if (tile >= 1 && tile <= 3) {
    // Tiles 1 to 3 stand for modes 0 to 2. Pressing the tile of the active mode must not interrupt
    // the input in progress.
    if (tile - 1 == m_nMode) return;
    m_nMode = tile - 1;
    EnableLineTypeItems();
    // The waiting input ends as cancelled and the loop starts again in the new mode.
    if (m_nInputState == 1) {
      // The state has to be 2 before the cancel is sent: the input routine sees the same cancel
      // status as for the user's own Esc, and this value alone tells it to restart and not to end
      // the command.
      m_nInputState = 2;
      Tvx_SendCommandString(L"\x03");
    }
  } else if (tile == 4) {
    m_bUseAcad = !m_bUseAcad;
  }
}

void CFuncBREAK::Run() {
  TvxDlgSetTileById(m_nMode + 1, 1);
  TvxDlgSetTileById(4, m_bUseAcad ? 1 : 0);
  EnableLineTypeItems();
  InitLineTypeChoice();
  TvxDlgShowCombo(1, m_nLtUse ? 1 : 0);
  TvxDlgShowTile(4, m_nLtUse ? 0 : 1);
  Tvx_RunUndo(L"BE");
  // Any value other than 0 gets the loop going; each pass then sets its own prompt, and a pass
  // ends the command by leaving 0 here.
  m_nPrompt = 1;

  while (m_nPrompt != 0) {
    if (m_nMode == 0)
      RunSplitPass();
    else
      RunPointPass();
    // Each pass starts clean: the highlight is removed while the id is still known, then the id
    // and the selection sets are dropped.
    Highlight(m_idPicked, false);
    m_idPicked.setNull();
    FreeSets();
  }

  CancelPendingHostCommand();
  acedRestoreStatusBar();
  Tvx_RunUndo(L"E");
  Tvx_FreezeOsMode(0);
  TvxDlgResetOsmode();
  TvxDlgUnload();
}

void CFuncBREAK::RunSplitPass() {
  struct Step {
    int prompt;
    ads_name* set;
    bool* taken;
  };
  for (Step step : {Step{1, &m_ssBound, &m_bBoundTaken}, Step{2, &m_ssCut, &m_bCutTaken}}) {
    if (*step.taken) continue;
    g_pCurrent = this;
    m_nPrompt = step.prompt;
    UpdatePrompt();
    acutPrintf(L"\n%s", kPrompts[m_nPrompt]);
    m_nInputState = 1;
    ads_name ss;
    int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
    bool modeChanged = m_nInputState == 2;
    m_nInputState = 0;
    if (modeChanged) {
      // The selection may have been completed although the mode changed; the set isn't stored in a
      // member yet, so it has to be freed here.
      if (rc == RTNORM) acedSSFree(ss);
      return;
    }
    if (rc != RTNORM) {
      m_nPrompt = 0;
      return;
    }
    if (step.prompt == 2) Tvx_DropOutsideRefEdit(ss);
    Adesk::Int32 length = 0;
    // From here the member owns the set and FreeSets releases it. The name is copied element by
    // element because ads_name is an array type.
    if (acedSSLength(ss, &length) == RTNORM && length > 0) {
      (*step.set)[0] = ss[0];
      (*step.set)[1] = ss[1];
      *step.taken = true;
    } else {
      // An empty set ends only the pass. The prompt number isn't 0, so Run starts again with the
      // choice of boundaries.
      acedSSFree(ss);
      return;
    }
  }
  if (m_bBoundTaken && m_bCutTaken) BreakAtBoundaries();
}

void CFuncBREAK::RunPointPass() {
  m_bPointGiven[0] = m_bPointGiven[1] = false;
  // Mode 1 gives prompt 6, partial erase, and mode 2 gives prompt 7, line-type change.
  m_nPrompt = m_nMode + 5;
  UpdatePrompt();
  Tvx_SetRButtonCheck(0);
  ResetAppInt();
  Tvx_FreezeOsMode(1);
  g_pCurrent = this;
  AcDbObjectId id;
  double point[3] = {0, 0, 0};
  CString prompt;
  prompt.Format(L"\n%s", kPrompts[m_nPrompt]);
  int rc = thunk_tvx_entsel(prompt, kPickKinds, &id, point);
  if ((rc & 1) && !id.isNull()) {
    m_idPicked = id;
    Highlight(id, true);
  }
  Tvx_ClearRButton();
  acedRestoreStatusBar();
  Tvx_FreezeOsMode(0);
  // Without an object (cancelled, or nothing to pick) the command ends; a point off every object
  // asks again.
  if ((rc & ~0x200) == 0 || (rc & 0x100)) {
    m_nPrompt = 0;
    return;
  }
  // The prompt number is still 6 or 7 here, so this return makes Run ask for an object again.
  if (!(rc & 1) || m_idPicked.isNull()) return;
  m_ptPick.set(point[0], point[1], point[2]);

  for (int step = 0; step < 2; ++step) {
    ArxCmdStep(step);
    m_nPrompt = 3 + step;
    UpdatePrompt();
    acutPrintf(L"\n%s", kPrompts[m_nPrompt]);
    m_nInputState = 1;
    ads_point given, base = {m_pt1.x, m_pt1.y, m_pt1.z};
    // The first point has no base point; the second is asked for with a rubber-band line from
    // m_pt1, which step 0 has just filled.
    int status = acedGetPoint(step == 0 ? nullptr : base, L"", given);
    bool modeChanged = m_nInputState == 2;
    m_nInputState = 0;
    // A mode change leaves the prompt number at 3 or 4, so the loop goes on, whereas a cancel or
    // an empty answer sets it to 0 and ends the command.
    if (modeChanged) return;
    if (status != RTNORM) {
      m_nPrompt = 0;
      return;
    }
    AcGePoint3d& target = step == 0 ? m_pt1 : m_pt2;
    // acedGetPoint returns coordinates in the user coordinate system, so curve data has to go
    // through Ucs before it is compared with m_pt1 and m_pt2.
    target.set(given[0], given[1], given[2]);
    m_bPointGiven[step] = true;
    Tvx_SetLastPoint(given);
  }
  ads_name entity;
  if (acdbGetAdsName(entity, m_idPicked) != Acad::eOk) return;
  if (m_nMode == 1)
    PartialErase(entity);
  else if (m_nMode == 2)
    ChangeLineTypePart(entity);
}

// ---- split ----

void CFuncBREAK::BreakAtBoundaries() {
  Adesk::Int32 boundCount = 0, cutCount = 0;
  acedSSLength(m_ssBound, &boundCount);
  acedSSLength(m_ssCut, &cutCount);
  if (boundCount > kMaxObjects || cutCount > kMaxObjects) {
    Tvx_ShowStatusText(kPrompts[8]);
    acutPrintf(L"\n%s", kPrompts[8]);
    return;
  }
  Tvx_RunUndo(L"BE");
  for (Adesk::Int32 i = 0;; ++i) {
    Adesk::Int32 length = 0;
    // The length is read again on each turn because mirrored halves are added to the set while the
    // loop runs, and they have to be split at the boundaries too.
    if (acedSSLength(m_ssCut, &length) != RTNORM || i >= length) break;
    ads_name entity;
    if (acedSSName(m_ssCut, i, entity) != RTNORM) continue;
    int kind = Tvx_BreakKindOf(entity);
    if (kind == kNone) continue;
    TvxCurveInfo curve;
    AcGePoint3d start;
    bool hasCurve = ReadCurve(entity, curve, &start);
    // Splines, vertices and lightweight polylines continue without curve data, since their sort
    // key uses only the start point.
    if (kind <= kEllipse && !hasCurve) continue;

    // A circle, and a closed ellipse, first become two halves: BREAK leaves one half under the
    // object's name and MIRROR gives the other, which joins the set.
    AcGePoint3d half1, half2;
    bool halve = false;
    if (kind == kCircle) {
      // The two ends of a diameter: for centre (10, 5) and radius 3 they are (13, 5) and (7, 5).
      // The mirror line through them maps one half exactly onto the other.
      half1 = Ucs(curve.m_pt1 + AcGeVector3d(curve.m_dRadius, 0, 0));
      half2 = Ucs(curve.m_pt1 - AcGeVector3d(curve.m_dRadius, 0, 0));
      halve = true;
    } else if (kind == kEllipse) {
      AcDbObjectId id;
      AcDbEllipse* e = nullptr;
      if (acdbGetObjectId(id, entity) == Acad::eOk && acdbOpenObject(e, id, AcDb::kForRead) == Acad::eOk) {
        halve = IsClosedEllipse(e);
        e->close();
      }
      half1 = Ucs(curve.m_pt1 + curve.m_vec);
      half2 = Ucs(curve.m_pt1 - curve.m_vec);
    }
    if (halve) {
      Tvx_FreezeOsMode(1);
      Tvx_RunBreak(entity, half1, half2);
      if (MirrorInPlace(entity, half1, half2) == RTNORM) {
        ads_name mirrored;
        if (Tvx_LastEntity(mirrored)) acedSSAdd(mirrored, m_ssCut, m_ssCut);
      }
      Tvx_FreezeOsMode(0);
      // The same object again, now a half; one that stayed whole is left alone.
      TvxCurveInfo now;
      bool whole = Tvx_BreakKindOf(entity) == kCircle || (ReadCurve(entity, now) && now.m_nKind == kTvxKindEllipse &&
                                                          now.m_bClosed);
      // Stepping back cancels the loop's increment: at i = 4 it becomes 3 and then 4 again, so the
      // half now under this name gets its boundary breaks. If the object stayed whole, stepping
      // back would repeat the same attempt without end.
      if (!whole) --i;
      continue;
    }

    std::vector<std::pair<double, AcGePoint3d>> points;
    {
      AcDbObjectId id;
      AcDbEntity* object = nullptr;
      if (acdbGetObjectId(id, entity) != Acad::eOk || acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk)
        continue;
      for (Adesk::Int32 b = 0; b < boundCount; ++b) {
        ads_name bound;
        AcDbObjectId boundId;
        if (acedSSName(m_ssBound, b, bound) != RTNORM || Tvx_BreakKindOf(bound) == kNone) continue;
        // An object may be in both sets; it isn't intersected with itself.
        if (acdbGetObjectId(boundId, bound) != Acad::eOk || boundId == id) continue;
        AcDbEntity* other = nullptr;
        if (acdbOpenObject(other, boundId, AcDb::kForRead) != Acad::eOk) continue;
        AcGePoint3dArray hits;
        object->intersectWith(other, AcDb::kOnBothOperands, hits);
        other->close();
        // The key 0.0 is only a placeholder. The points stay in world coordinates, like the curve
        // data used for the keys, and are converted just before the break.
        for (int h = 0; h < hits.length(); ++h) points.push_back({0.0, hits[h]});
      }
      object->close();
    }
    // From the largest key down: each point still lies on the part that keeps the object's name.
    while (!points.empty()) {
      // Keys are computed anew after every break, because the object is shorter and may have
      // changed its kind, as an xline does when it is cut into rays. For a line from 0 to 10 with
      // hits at 3 and 7, the break at 7 leaves 0 to 7, on which 3 still lies.
      for (auto& p : points) p.first = KeyOf(kind, curve, start, p.second);
      SortByKey(points);
      AcGePoint3d at = Ucs(points.back().second);
      points.pop_back();
      // Giving the same point twice splits the object without leaving a gap.
      if (Tvx_RunBreak(entity, at, at) != RTNORM) acutPrintf(L"\nBreak error!");
      kind = Tvx_BreakKindOf(entity);
      ReadCurve(entity, curve, &start);
    }
  }
  Tvx_RunUndo(L"E");
}

// ---- partial erase and line-type change ----

bool CFuncBREAK::PartialErase(const ads_name entity) {
  Tvx_RunUndo(L"BE");
  int rc = Tvx_RunBreak(entity, m_pt1, m_pt2);
  CancelPendingHostCommand();
  Tvx_RunUndo(L"E");
  // The undo group is closed first, so that one undo step takes back whatever the failed break had
  // done.
  if (rc != RTNORM) Tvx_RunU();
  return rc == RTNORM;
}

void CFuncBREAK::ChangeLineTypePart(const ads_name entity) {
  int kind = Tvx_BreakKindOf(entity);
  if (kind == kNone) return;
  AcDbObjectId id;
  AcDbEntity* object = nullptr;
  if (acdbGetObjectId(id, entity) != Acad::eOk || acdbOpenObject(object, id, AcDb::kForRead) != Acad::eOk) return;
  object->close();
  TvxCurveInfo curve;
  AcGePoint3d start;
  ReadCurve(entity, curve, &start);
  Tvx_RunUndo(L"BE");
  // Used on every failure after the group is opened: it ends the group and then undoes it, so a
  // half-finished sequence of breaks and copies doesn't stay in the drawing.
  auto fail = [] {
    Tvx_RunUndo(L"E");
    Tvx_RunU();
  };
  const AcGePoint3d p1 = m_pt1, p2 = m_pt2;
  const AcGePoint3d centre = Ucs(curve.m_pt1);
  bool ok = true;
  switch (kind) {
    case kXline: {
      double along = std::atan2(curve.m_vec.y, curve.m_vec.x);
      double from2to1 = std::atan2(p1.y - p2.y, p1.x - p2.x);
      double diff = std::fabs(Tvx_NormalizeAngle(from2to1 - along, 8));
      if (diff > kPi) diff = 2 * kPi - diff;
      // Puts the point farther along the direction vector first. With the vector along +x, p1 at x
      // = 2 and p2 at x = 8, the angle from p2 to p1 differs by half a turn, so p2 is cut first
      // and then p1.
      bool secondFirst = diff > 1e-8;
      const AcGePoint3d& a = secondFirst ? p2 : p1;
      const AcGePoint3d& b = secondFirst ? p1 : p2;
      ok = Tvx_RunBreak(entity, a, a) == RTNORM && Tvx_RunBreak(entity, b, b) == RTNORM;
      break;
    }
    case kCircle: {
      // BREAK removes the part between the points and leaves an arc, so the copy is made from that
      // remainder and turned into the missing part below.
      ok = Tvx_RunBreak(entity, p1, p2) == RTNORM && CopyInPlace(entity) == RTNORM;
      ads_name copy;
      AcDbObjectId copyId;
      AcDbArc* arc = nullptr;
      if (ok && Tvx_LastEntity(copy) && acdbGetObjectId(copyId, copy) == Acad::eOk &&
          acdbOpenObject(arc, copyId, AcDb::kForWrite) == Acad::eOk) {
        // Swapping the ends gives the complement: a remainder from 80 to 20 degrees turns into an
        // arc from 20 to 80. Both angles are read before either is set.
        double s = arc->startAngle(), e = arc->endAngle();
        arc->setStartAngle(e);
        arc->setEndAngle(s);
        arc->close();
      }
      break;
    }
    case kArc: {
      // Here the copy comes before the break, so it still has the full arc and can be trimmed to
      // the picked span. Its name has to be fetched before the break as well, since BREAK may add
      // an entity of its own.
      ok = CopyInPlace(entity) == RTNORM;
      ads_name copy;
      ok = ok && Tvx_LastEntity(copy) && Tvx_RunBreak(entity, p1, p2) == RTNORM;
      AcDbObjectId copyId;
      AcDbArc* arc = nullptr;
      if (ok && acdbGetObjectId(copyId, copy) == Acad::eOk &&
          acdbOpenObject(arc, copyId, AcDb::kForWrite) == Acad::eOk) {
        auto span = ArcSpanAtPick(centre, p1, p2, m_ptPick);
        arc->setStartAngle(span.first);
        arc->setEndAngle(span.second);
        arc->close();
      }
      break;
    }
    case kEllipse: {
      bool closedBefore = curve.m_bClosed;
      ok = Tvx_RunBreak(entity, p1, p2) == RTNORM && CopyInPlace(entity) == RTNORM;
      ads_name copy;
      AcDbObjectId copyId;
      AcDbEllipse* e = nullptr;
      if (ok && Tvx_LastEntity(copy) && acdbGetObjectId(copyId, copy) == Acad::eOk &&
          acdbOpenObject(e, copyId, AcDb::kForWrite) == Acad::eOk) {
        double s = e->startParam(), t = e->endParam();
        double frame = std::atan2(curve.m_vec.y, curve.m_vec.x);
        // A closed ellipse works like the circle, with the remainder's ends swapped. For an open
        // one the pick point decides the span, with angles counted from the major axis.
        auto span = closedBefore ? std::pair<double, double>{t, s} : ArcSpanAtPick(centre, p1, p2, m_ptPick, frame);
        auto* piece = new AcDbEllipse(e->center(), e->normal(), e->majorAxis(), e->radiusRatio(), span.first,
                                      span.second);
        piece->setPropertiesFrom(e);
        e->erase();
        e->close();
        AcDbBlockTableRecord* space = nullptr;
        AcDbObjectId pieceId;
        if (acdbOpenObject(space, Tvx_WorkingDatabase()->currentSpaceId(), AcDb::kForWrite) == Acad::eOk) {
          // Once appended, the new entity belongs to the database and is only closed; if it
          // couldn't be appended, it is still owned here and has to be deleted.
          if (space->appendAcDbEntity(pieceId, piece) == Acad::eOk)
            piece->close();
          else
            delete piece;
          space->close();
        } else {
          delete piece;
        }
      }
      break;
    }
    case kSpline:
    case kLwPolyline: {
      ads_name before;
      Tvx_LastEntity(before);
      ok = Tvx_RunBreak(entity, p1, p1) == RTNORM;
      ads_name after;
      // A real split adds an entity. If the last entity is the same as before, the first break
      // divided nothing and the change is given up.
      ok = ok && Tvx_LastEntity(after) && !(after[0] == before[0] && after[1] == before[1]);
      ads_name piece;
      ads_point pick = {m_ptPick.x, m_ptPick.y, m_ptPick.z};
      ads_matrix xform;
      resbuf* containers = nullptr;
      // After the split, either name may belong to the piece to be changed, so it is looked up at
      // the pick point and then cut at the second point. The argument 1 makes the call use the
      // given point without prompting.
      ok = ok && acedNEntSelP(nullptr, piece, pick, 1, xform, &containers) == RTNORM;
      if (containers) acutRelRb(containers);
      ok = ok && Tvx_RunBreak(piece, p2, p2) == RTNORM;
      break;
    }
    default: {  // line, ray, vertex: the farther point from the start first
      const AcGePoint3d s = Ucs(kind == kVertex ? start : curve.m_pt1);
      // The same order as in the boundary split: with points 3 and 7 units from the start, the cut
      // at 7 comes first, so the one at 3 still falls on the part that keeps the name.
      bool firstFarther = p1.distanceTo(s) >= p2.distanceTo(s);
      const AcGePoint3d& far = firstFarther ? p1 : p2;
      const AcGePoint3d& near = firstFarther ? p2 : p1;
      ok = Tvx_RunBreak(entity, far, far) == RTNORM && Tvx_RunBreak(entity, near, near) == RTNORM;
      break;
    }
  }
  if (!ok) {
    fail();
    return;
  }
  ads_name part;
  ads_point pick = {m_ptPick.x, m_ptPick.y, m_ptPick.z};
  ads_matrix xform;
  resbuf* containers = nullptr;
  // All the kinds meet here: whichever entity now lies under the original pick point is the part
  // to change, so no branch has to report a name.
  int found = acedNEntSelP(nullptr, part, pick, 1, xform, &containers);
  if (containers) acutRelRb(containers);
  if (found != RTNORM) {
    fail();
    return;
  }
  GiveLineType(part);
  Tvx_RunUndo(L"E");
}

void CFuncBREAK::GiveLineType(const ads_name part) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, part) != Acad::eOk) return;
  // The layer manager is used when the line-type setting is on or the host's current properties
  // aren't wanted; otherwise the part takes the current line type and colour.
  if (m_nLtUse || !m_bUseAcad) {
    CTvxLayManager manager(TVX_LAYKIND_LINETYPE, -1);
    int index = m_nLtUse ? manager.FindEntry(m_szLtype) : kTvxDivideLine;
    if (index < 0) return;
    manager.m_nIndex = index;
    if (!manager.Load()) return;
    manager.LoadLinetypes();
    manager.CreateLayer();
    manager.SetCurrent();
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) return;
    manager.ApplyToEntity(entity);
    // The part goes to the end of the drawing order as a new object.
    auto* copy = AcDbEntity::cast(entity->clone());
    entity->erase();
    entity->close();
    AcDbBlockTableRecord* space = nullptr;
    AcDbObjectId copyId;
    if (copy && acdbOpenObject(space, Tvx_WorkingDatabase()->currentSpaceId(), AcDb::kForWrite) == Acad::eOk) {
      if (space->appendAcDbEntity(copyId, copy) == Acad::eOk)
        copy->close();
      else
        delete copy;
      space->close();
    } else {
      // Also reached when the clone failed and copy is null, for which delete does nothing.
      delete copy;
    }
    return;
  }
  TCHAR ltype[256] = L"", colour[256] = L"";
  resbuf rb{};
  if (acedGetVar(L"CELTYPE", &rb) == RTNORM && rb.restype == RTSTR) {
    // At most 255 characters go into a zero-filled buffer of 256, so the terminator always
    // remains.
    wcsncpy(ltype, rb.resval.rstring, 255);
    acutDelString(rb.resval.rstring);
  }
  if (acedGetVar(L"CECOLOR", &rb) == RTNORM && rb.restype == RTSTR) {
    wcsncpy(colour, rb.resval.rstring, 255);
    acutDelString(rb.resval.rstring);
  }
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForWrite) != Acad::eOk) return;
  // If CELTYPE couldn't be read, the name is empty and the part keeps its line type.
  if (*ltype) entity->setLinetype(ltype);
  entity->setColorIndex(static_cast<Adesk::UInt16>(Tvx_ColorNameToIndex(CString(colour))));
  entity->close();
}

// ---- panel callbacks and the command function ----

void Tvx_BreakOnTile(int tile) {
  if (CFuncBREAK* work = Current()) work->OnTile(tile);
}

int Tvx_BreakOnText(int item, const TCHAR* text) {
  CFuncBREAK* work = Current();
  if (!work) return 0;
  if (item == 101) {
    // A null text is stored as an empty name.
    wcsncpy(work->m_szLtype, text ? text : L"", 79);
    work->m_szLtype[79] = L'\0';
  }
  return 1;
}

void Tvx_CmdBreak() {
  // The object exists before the callbacks are registered, and Run returns only when the command
  // is over. The drag filter was given this object and is ended with its document pointer, so the
  // delete has to come last.
  auto* work = new CFuncBREAK();
  TvxDlgFpText(&Tvx_BreakOnText);
  TvxDlgFpTile(&Tvx_BreakOnTile);
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
}
