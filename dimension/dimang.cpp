/*
 * Places angular dimensions by typing the host's commands with a prepared text, and holds the
 * dialog and pass logic that the arc-length commands inherit. A run is a loop of passes: RunPasses
 * fills the dialog from the drawing's variables, a step asks for the geometry, and
 * PlaceNewDimension or RunChain writes the variables and types the command. Dialog callbacks steer
 * a waiting prompt through shared fields: m_bModeChanged makes the step give up so that a new pass
 * starts, and m_nRunState at 2 makes PlaceNewDimension type the command again. A step result of 0
 * or RTERROR ends the run.
 */
#include "dimang.h"

#include <algorithm>
#include <cmath>

#include "dim_commands.h"
#include "dimdia.h"
#include "dimtol_text.h"
#include "tvx_bind.h"
#include "tvx_curscale.h"
#include "tvx_dimstyle.h"
#include "tvx_settings.h"

const CDimDialogItems kDimAngularItems = {7, 10, 13, 15, 9, 10, 11, 12, 0, 0};

// ---- Rules of the family ----

void Dim_AngularToleranceText(CString& text, const TCHAR* suffix, const TCHAR* upper, const TCHAR* lower, bool on,
                              const TCHAR* plusMinusFactor, const TCHAR* stackFactor, const TCHAR* unit) {
  // The text is cut in three so that the suffix and the tolerance land directly behind the value
  // and before the tail.
  CString prefix, value, tail;
  Dim_GetTextPrefix(text, prefix);
  Dim_GetTextValuePart(text, value);
  Dim_GetTextSuffix(text, tail);
  value += suffix ? suffix : L"";
  // The unit is joined to each deviation before stacking, so 0.5 and 0.2 with the unit ° go in as
  // 0.5° and 0.2°.
  if (on)
    value += Dim_ToleranceStack(CString(upper) + unit, CString(lower) + unit, 2, -1, plusMinusFactor, stackFactor);
  text = prefix + value + tail;
}

// A preset kind survives only if the old placement was its own and the new one is 2 or 3. Kind 2
// going from 2 to 3 is horizontal and becomes 2 + 1 = 3; kind 0 going from 2 to 1 becomes 4. Kind
// 4 passes neither test and stays 4, so choosing a TAD of 2 later does not bring a preset back.
int Dim_KindForTad(int kind, int previousTad, int tad) {
  bool outside = (kind == 0 || kind == 2) && previousTad == 2;
  bool jis = (kind == 1 || kind == 3) && previousTad == 3;
  if (!(outside || jis) || (tad != 2 && tad != 3)) return 4;
  bool horizontal = kind >= 2;
  return (horizontal ? 2 : 0) + (tad == 3 ? 1 : 0);
}

// Entries 0 and 1 of the arrays are the first line's ends, 2 and 3 the second's. Lines from (0,0)
// to (10,0) and from (0,0) to (0,5) give 5 * 10 - 0 * 0 = 50, so the result is 0. A line of no
// length in x and y gives a product of 0 and counts as parallel.
int Dim_AreLinesParallel(const ads_name line1, const ads_name line2) {
  double x[4] = {0}, y[4] = {0};
  for (int i = 0; i < 2; ++i) {
    ads_name line = {i ? line2[0] : line1[0], i ? line2[1] : line1[1]};
    resbuf* data = acdbEntGet(line);
    resbuf* start = Tvx_FindResbuf(data, 10);
    resbuf* end = Tvx_FindResbuf(data, 11);
    // Groups 10 and 11 are the ends of a line. An entity lacking one of them, such as a circle,
    // gives 0 as well, which lets SingleStep go on to its own type check and its message.
    if (!start || !end) {
      acutRelRb(data);
      return 0;
    }
    x[2 * i] = start->resval.rpoint[0];
    y[2 * i] = start->resval.rpoint[1];
    x[2 * i + 1] = end->resval.rpoint[0];
    y[2 * i + 1] = end->resval.rpoint[1];
    acutRelRb(data);
  }
  // Not normalised: two very short lines count as parallel.
  double cross = (y[3] - y[2]) * (x[1] - x[0]) - (x[3] - x[2]) * (y[1] - y[0]);
  return std::fabs(cross) < 1e-6 ? 1 : 0;
}

// ---- The family's pass and dialog ----

void CDimAngularBase::ShowKindTile() {
  // Tile ids are the kind plus one, so kind 4 sets tile 5. Tile 5 is in mode 1 only while the tile
  // is set and is left in mode 0 whatever the kind.
  TvxDlgModeTileById(5, 1);
  TvxDlgSetTileById(m_nKind + 1, 1);
  TvxDlgModeTileById(5, 0);
}

void CDimAngularBase::ShowPass(const TCHAR* decimalsVar) {
  ShowKindTile();
  // The kind decides the placement before the choices are shown; kind 4 stands for no preset and
  // keeps the m_nTad it finds.
  if (m_nKind == 0 || m_nKind == 2) m_nTad = 2;
  if (m_nKind == 1 || m_nKind == 3) m_nTad = 3;
  ShowPassChoices();
  m_bUserPos = Dim_GetShortVar(L"DIMUPT") == 1;
  TvxDlgSetTileById(9, m_bUserPos);
  TvxDlgSetTileById(11, m_bTolOn);
  // Any non-zero DIMAZIN counts as on, and ApplyAngularVars writes it back as 2, so a drawing
  // value of 1 or 3 does not come through a pass's host command unchanged.
  m_bZeroSup = Dim_GetShortVar(L"DIMAZIN") != 0;
  TvxDlgSetTileById(10, m_bZeroSup);
  m_bTolZeroSup = wcstol(Dim_CommonSetting(L"DIMATZIN", L"0"), nullptr, 10) != 0;
  TvxDlgSetTileById(12, m_bTolZeroSup);
  TvxDlgModeTextById(13, m_bTolOn ? 1 : 0, 0);
  TvxDlgModeTextById(15, m_bTolOn ? 1 : 0, 0);
  int dec = Dim_GetShortVar(decimalsVar, 0);
  // The index must stay within 0 to 8. DIMADEC may be -1, which tells the host to follow DIMDEC;
  // the precision text then keeps its former value.
  if (dec >= 0 && dec <= 8) m_strPrecision = kDimPrecisionTexts[dec];
  TvxDlgSetTextById(104, m_strPrecision);
  Dim_ResetValueText(m_strText, false);
  TvxDlgSetTextById(10, m_strText);
}

void CDimAngularBase::ApplyAngularVars(const TCHAR* decimalsVar, int passMove) {
  static const int kTad[4] = {2, 3, 2, 3}, kTih[4] = {0, 0, 1, 1};
  // Kind 3 writes DIMTAD 3 and DIMTIH 1, kind 0 writes 2 and 0. Kind 4 is outside the tables and
  // writes neither of them here.
  if (m_nKind >= 0 && m_nKind < 4) {
    Dim_SetShortVar(L"DIMTAD", kTad[m_nKind]);
    Dim_SetShortVar(L"DIMTIH", kTih[m_nKind]);
  }
  ApplyPlacementVars(passMove == 2);
  // The tolerance travels inside the typed text, so the host's own tolerance is switched off;
  // otherwise it would be added a second time.
  Dim_SetShortVar(L"DIMTOL", 0);
  Dim_SetShortVar(L"DIMAZIN", m_bZeroSup ? 2 : 0);
  Tvx_SetCfgCmnInt(L"DIMATZIN", m_bTolZeroSup ? 2 : 0);
  if (m_bTolOn) {
    Tvx_SetCfgCmnInt(L"DIMATDEC", std::max(Dim_DecimalDigits(m_strUpper), Dim_DecimalDigits(m_strLower)));
    Dim_SetRealVar(L"DIMTP", wcstod(m_strUpper, nullptr));
    Dim_SetRealVar(L"DIMTM", wcstod(m_strLower, nullptr));
  }
  int decimals = Dim_PrecisionDecimals(m_strPrecision);
  // A negative count means the precision text gave no usable number, and the variable is then left
  // as it is.
  if (decimals >= 0) Dim_SetShortVar(decimalsVar, decimals);
}

// With the tolerance off both factors stay blank and the text is only split and joined again. The
// stack factor is read only for differing deviations, and reading it refreshes m_tol.savedTfac,
// the value RunPasses writes back to DIMTFAC at the end of the pass.
void CDimAngularBase::AddAngularTolerance(CString& text, const TCHAR* unit) {
  TCHAR plusMinus[80] = L"", stack[80] = L"";
  if (m_bTolOn) {
    Dim_SetShortVar(L"DIMTOL", 0);
    acdbRToS(m_tol.plusMinusFactor, -1, 10, plusMinus);
    if (m_strUpper != m_strLower) {
      m_tol.savedTfac = Dim_GetRealVar(L"DIMTFAC", 1.0);
      acdbRToS(m_tol.savedTfac, -1, 10, stack);
    }
  }
  Dim_AngularToleranceText(text, L"", m_strUpper, m_strLower, m_bTolOn != 0, plusMinus, stack, unit);
}

bool CDimAngularBase::OnAngularText(int item, const TCHAR* text) {
  if (item == 101) {
    // OnCommonText changes m_nTad, so the old placement has to be taken first; Dim_KindForTad
    // needs both to tell whether the kind still matches.
    int previous = m_nTad;
    OnCommonText(item, text);
    m_nKind = Dim_KindForTad(m_nKind, previous, m_nTad);
    ShowKindTile();
    return true;
  }
  if (item == 105) return false;
  return OnCommonText(item, text);
}

bool CDimAngularBase::OnAngularTile(int tile) {
  switch (tile) {
    case 1:
    case 2:
    case 3:
    case 4:
    case 5:
      m_nKind = tile - 1;
      // The four presets also set the placement, and its text is updated to match: tile 4 is kind
      // 3 with a TAD of 3. Tile 5 leaves the placement alone.
      if (tile == 1 || tile == 3) m_nTad = 2;
      if (tile == 2 || tile == 4) m_nTad = 3;
      if (m_nTad >= 0 && m_nTad < 5) TvxDlgSetTextById(101, kDimTadTexts[m_nTad]);
      ShowKindTile();
      break;
    case 9:
      m_bUserPos = !m_bUserPos;
      break;
    case 10:
      m_bZeroSup = !m_bZeroSup;
      break;
    case 11:
      m_bTolOn = !m_bTolOn;
      TvxDlgModeTextById(13, m_bTolOn ? 1 : 0, 0);
      TvxDlgModeTextById(15, m_bTolOn ? 1 : 0, 0);
      break;
    case 12:
      m_bTolZeroSup = !m_bTolZeroSup;
      break;
    default:
      return false;
  }
  RestartCheck();
  return true;
}

void CDimAngularBase::ShowStepPrompt(int index) {
  // m_prompts has twelve entries; an index outside 0 to 11 changes neither the step nor the text.
  // Index 0 is reported as step 0, the others as step 1.
  if (index < 0 || index > 11) return;
  ArxCmdStep(index > 0 ? 1 : 0);
  ArxCmdSetText(m_prompts[index]);
}

// The dialog is filled before the step runs, the shared items first and then the command's own.
// Results other than 0 and RTERROR, such as RTCAN after a mode change or RTNORM after a dimension,
// lead to another pass.
int CDimAngularBase::RunPasses(const TCHAR* decimalsVar, const std::function<void()>& showPass,
                               const std::function<int()>& step) {
  m_nRunState = 0;
  m_bModeChanged = 0;
  Tvx_UseCurDimStyle();
  TvxDlgShowTile(12, 0);
  ReadDeviations();
  int r;
  for (;;) {
    CString scale = m_bKeepArcSym
                        ? BeginPass({L"DIMTMOVE", L"DIMASO", L"DIMLFAC", L"DIMPOST", L"CELTYPE", L"DIMARCSYM"})
                        : BeginPass({L"DIMTMOVE", L"DIMASO", L"DIMLFAC", L"DIMPOST", L"CELTYPE"});
    m_strSavedScale = scale.IsEmpty() ? CString(L"DwgScale") : scale;
    ShowPass(decimalsVar);
    // Freezes the text movement for the pass. A change made in the dialog later reaches m_nMove
    // but not this copy, which the arc-length commands use throughout.
    m_nPassMove = m_nMove;
    showPass();
    r = step();
    // The step has already answered the mode change; if the flag stayed set, the next pass would
    // give up at its first prompt.
    m_bModeChanged = 0;
    // DIMTFAC is not among the saved variables: a stacked tolerance re-reads the factor during the
    // pass, and the factor read last is the one set back.
    Dim_SetRealVar(L"DIMTFAC", m_tol.savedTfac);
    EndPass(&m_strSavedScale);
    if (r == 0 || r == RTERROR) break;
  }
  acedCommandS(RTNONE);
  acedRestoreStatusBar();
  TvxDlgUnload();
  return r;
}

// The text is asked for again on each try because a restart usually means that it, or a variable
// behind it, has changed. The variables are written by `before` ahead of the style being made
// current and the command being typed.
int CDimAngularBase::PlaceNewDimension(const std::function<CString()>& text,
                                       const std::function<resbuf*(const TCHAR*)>& tokens, bool (*filter)(MSG*),
                                       const std::function<void()>& before, const std::function<void()>& made) {
  for (;;) {
    CString work = text();
    before();
    ShowStepPrompt(6);
    // State 1 marks the host command as waiting. A callback that wants it typed again sets 2 and
    // cancels it, and that is why the state is read before it is cleared.
    m_nRunState = 1;
    MakeDimStyleCurrent();
    CString typed = Tvx_SkipAsterisk(work);
    int rc = TypeHostCommand(tokens(typed), filter);
    bool restart = m_nRunState == 2;
    m_nRunState = 0;
    // A host command ended by a right click or Enter made nothing of ours to correct.
    if (rc == RTNORM && !m_bEndedByButton) made();
    if (!restart) return rc;
  }
}

// ---- TVX_DIMANG ----

namespace {

struct DimAngChoices {
  int mode = 0, kind = 0;
  CDimChoices dialog;
};
// Lives as long as the module, so the choices pass from one command object to the next: the
// destructor stores them and Init reads them back.
DimAngChoices& Kept() {
  static DimAngChoices kept;
  return kept;
}

constexpr auto DimAng_TextCallback = &Dim_TextCallback<CFuncDIMANG>;
constexpr auto DimAng_TileCallback = &Dim_TileCallback<CFuncDIMANG>;

// Z is not compared, and the tolerance of 1e-6 applies to x and y separately.
bool SamePoint2d(const ads_point a, const ads_point b) {
  return std::fabs(a[0] - b[0]) < 1e-6 && std::fabs(a[1] - b[1]) < 1e-6;
}

}  // namespace

CFuncDIMANG::CFuncDIMANG(CDrag** current, std::uint32_t options)
    : CDimAngularBase(current, options, L"CMDDIMANG") {}

CFuncDIMANG::~CFuncDIMANG() {
  DimAngChoices& kept = Kept();
  kept.mode = m_nMode;
  kept.kind = m_nKind;
  KeepChoices(kept.dialog);
}

void CFuncDIMANG::Init() {
  m_nMode = Kept().mode;
  m_nKind = Kept().kind;
  TakeChoices(Kept().dialog);
  // These are starting values only: ShowPass reads the three flags anew from the variables and
  // settings at the start of each pass.
  m_bUserPos = m_bZeroSup = m_bTolZeroSup = 0;
  m_strUpper = m_strLower = m_strPrecision = m_strText = L"0";
  m_nRunState = m_bModeChanged = 0;
  m_strSavedScale = L"DwgScale";
  static const TCHAR* const prompts[12] = {
      L"直線、円、円弧、または頂点を指示:", L"頂点を指示:", L"次の点、または基準となる寸法図形を指示:",
      L"次の点を指示:", L"", L"", L"寸法線の位置を指定:", L"2点目を指示:", L"3点目を指示:",
      L"2本目の線分を指示:", L"角度の1点目を指示:", L"角度の2点目を指示:"};
  for (int i = 0; i < 12; ++i) m_prompts[i] = prompts[i];
}

// A chain needs a dimension that this object has made and that still exists. Until then modes 1
// and 2 also run the single step, though the dialog shows the chosen mode.
int CFuncDIMANG::Run() {
  return RunPasses(
      L"DIMADEC", [this] { TvxDlgSetTileById(m_nMode + 6, 1); },
      [this] { return m_nMode == 0 || !IsAlive(m_idLastDim) ? SingleStep() : ChainStep(m_nMode == 2); });
}

int CFuncDIMANG::GetPointStep(const double* base, int prompt, ads_point out) {
  ShowStepPrompt(prompt);
  return AskPoint(base, m_prompts[prompt], out);
}

// Returns 0 to stop, RTERROR, or a sum of 1 for a point and 2 for an entity, so an ordinary pick
// on a line gives 3. `out` is zeroed first, and `point` is written only when a point came back, so
// the caller must initialise it.
int CFuncDIMANG::PickSecondLine(const ads_name kept, ads_name out, ads_point point) {
  ShowStepPrompt(9);
  m_nRunState = 0;
  AcDbObjectId keptId, id;
  acdbGetObjectId(keptId, kept);
  Tvx_HighlightEntity(kept, 1);
  ads_point at = {0, 0, 0};
  int bits = thunk_tvx_entsel_KH(m_prompts[9], 1, keptId, &id, at);
  Tvx_HighlightEntity(kept, 1);
  // The object snap state is put back before the early return below, so a cancelled pick restores
  // it too.
  Tvx_SetCfgCurStr(L"FreezeOsMode", L"0");
  TvxDlgResetOsmode();
  out[0] = out[1] = 0;
  if ((bits & 0x300) || !(bits & 3)) return 0;
  int result = 0;
  if (bits & 2) {
    point[0] = at[0];
    point[1] = at[1];
    point[2] = at[2];
    result = 1;
  }
  ads_name name{};
  if ((bits & 1) && !id.isNull() && acdbGetAdsName(name, id) == Acad::eOk) {
    out[0] = name[0];
    out[1] = name[1];
    result |= 2;
  }
  if (TakeScaleAt(point, nullptr, true) == RTERROR) return RTERROR;
  return result;
}

// Returns 0 to end the command, RTCAN to start a new pass in another mode, RTERROR on failure, or
// the result of the host command. Declined point prompts and unsuitable picks lead back to the
// first prompt without leaving the step.
int CFuncDIMANG::SingleStep() {
  for (;;) {
    Tvx_SetCurScaleText(m_strSavedScale);
    m_nRunState = 0;
    ShowStepPrompt(0);
    ResetAppInt();
    int r = PickEntityOrPoint(m_prompts[0], m_prompts[1], 7, m_picked, m_found, m_ptPicked);
    ResetAppInt();
    if (m_bModeChanged) return RTCAN;
    if (r == RTERROR) return RTERROR;
    if (r < 1) return 0;
    // A result of 2 is a point without an entity, which becomes the vertex.
    if (r == 2) {
      // A vertex and the two points of the angle.
      ads_point vertex = {m_ptPicked[0], m_ptPicked[1], m_ptPicked[2]}, first, second;
      for (;;) {
        int rc = GetPointStep(vertex, 7, first);
        if (m_bModeChanged) return RTCAN;
        if (rc == RTCAN) return 0;
        if (rc != RTNORM) break;
        rc = GetPointStep(vertex, 8, second);
        if (m_bModeChanged) return RTCAN;
        if (rc == RTCAN) return 0;
        // Enter at the second point goes back to the first point; Enter at the first point leaves
        // the loop and returns to the entity prompt.
        if (rc == RTNONE) continue;
        if (rc != RTNORM) break;
        if (SamePoint2d(vertex, first) && SamePoint2d(vertex, second)) {
          ShowStatus(L"頂点､1点目および2点目が同じ点です.");
          break;
        }
        return RunVertex(vertex, first, second);
      }
      continue;
    }
    AcDbObjectId id;
    if (acdbGetObjectId(id, m_picked) != Acad::eOk) return RTERROR;
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return RTERROR;
    enum { kOther, kLine, kArc, kCircle } kind = kOther;
    ads_point centre = {0, 0, 0};
    if (AcDbLine::cast(entity)) {
      kind = kLine;
    } else if (AcDbArc::cast(entity)) {
      kind = kArc;
    } else if (auto* circle = AcDbCircle::cast(entity)) {
      kind = kCircle;
      // The centre is copied while the entity is open and turned into the user coordinate system,
      // in which prompts and typed points are given.
      centre[0] = circle->center().x;
      centre[1] = circle->center().y;
      centre[2] = circle->center().z;
      Tvx_PointWcsToUcs(centre);
    }
    // Closed before any host command runs, because the command has to open the same entity itself.
    entity->close();
    ads_name first = {m_picked[0], m_picked[1]};
    ads_point firstPick = {m_ptPicked[0], m_ptPicked[1], m_ptPicked[2]};
    if (kind == kArc) return RunArc(first, firstPick);
    if (kind == kCircle) {
      acedRestoreStatusBar();
      ads_point p1, p2;
      for (;;) {
        int rc = GetPointStep(centre, 10, p1);
        if (m_bModeChanged) return RTCAN;
        if (rc == RTCAN) return 0;
        if (rc != RTNORM) break;
        rc = GetPointStep(centre, 11, p2);
        if (m_bModeChanged) return RTCAN;
        if (rc == RTCAN) return 0;
        if (rc == RTNONE) continue;
        if (rc != RTNORM) break;
        if (SamePoint2d(centre, p1) && SamePoint2d(centre, p2)) {
          ShowStatus(L"頂点､1点目および2点目が同じ点です.");
          break;
        }
        return RunVertex(centre, p1, p2);
      }
      continue;
    }
    if (kind == kOther) {
      ShowStatus(L"線分、円、円弧を選択してください.");
      continue;
    }
    acedRestoreStatusBar();
    for (;;) {
      // Mode 3 highlights the first line during the second pick and mode 4 takes the highlight
      // off, before any of the results can leave the loop.
      acedRedraw(first, 3);
      ads_name second = {0, 0};
      ads_point secondPick = {0, 0, 0};
      int got = PickSecondLine(first, second, secondPick);
      acedRedraw(first, 4);
      if (m_bModeChanged) return RTCAN;
      if (got == RTERROR) return RTERROR;
      // A point without an entity asks again for the second line, as does a parallel line, which
      // has no vertex to measure at. A 0 returns to the first prompt.
      if (got == 1) continue;
      if (got == 0) break;
      if (Dim_AreLinesParallel(first, second)) continue;
      AcDbObjectId secondId;
      AcDbEntity* other = nullptr;
      if (acdbGetObjectId(secondId, second) != Acad::eOk ||
          acdbOpenObject(other, secondId, AcDb::kForRead) != Acad::eOk)
        return RTERROR;
      bool isLine = AcDbLine::cast(other) != nullptr;
      other->close();
      if (isLine) {
        acedRestoreStatusBar();
        return RunTwoLines(first, firstPick, second, secondPick);
      }
      ShowStatus(L"線分を選択してください.");
    }
  }
}

int CFuncDIMANG::ChainStep(bool baseline) {
  for (;;) {
    m_nRunState = 0;
    ShowStepPrompt(2);
    ResetAppInt();
    int r = PickEntityOrPoint(m_prompts[2], m_prompts[3], kDimEveryKind, m_picked, m_found, m_ptPicked);
    ResetAppInt();
    if (m_bModeChanged) return RTCAN;
    if (r == RTERROR) return RTERROR;
    if (r < 1) return 0;
    // Without a picked dimension the point continues the host's last one.
    if (!(r & 1)) return RunChain(baseline, nullptr, nullptr, m_ptPicked);
    ads_name base = {m_found[0], m_found[1]};
    ads_point pick = {m_ptPicked[0], m_ptPicked[1], m_ptPicked[2]};
    // RTNONE is neither 0 nor RTERROR, so RunPasses answers a wrong pick with a fresh pass instead
    // of ending the command.
    if (!Dim_IsDimension(base)) {
      ShowStatus(baseline ? L"角度の自動調整寸法ｵﾌﾞｼﾞｪｸﾄを選択してください."
                          : L"長さ、または角度の自動調整寸法ｵﾌﾞｼﾞｪｸﾄを選択してください.");
      return RTNONE;
    }
    ads_point next = {0, 0, 0};
    int rc = GetPointStep(nullptr, 3, next);
    if (m_bModeChanged) return RTCAN;
    if (rc == RTCAN) return 0;
    if (rc == RTNONE) continue;
    if (rc != RTNORM) return rc;
    rc = RunChain(baseline, base, pick, next);
    acedRestoreStatusBar();
    return rc;
  }
}

// Takes the current m_nMove rather than the pass's copy, so a movement changed in the dialog
// already counts when the command is typed again.
void CFuncDIMANG::ApplyDimVars() {
  ApplyAngularVars(L"DIMADEC", m_nMove);
}

CString CFuncDIMANG::WorkText() {
  CString work = m_strText;
  AddAngularTolerance(work, L"°");
  return work;
}

int CFuncDIMANG::RunAngular(const std::function<resbuf*(const TCHAR*)>& tokens) {
  return PlaceNewDimension([this] { return WorkText(); }, tokens, Dim_FilterWinMsg, [this] { ApplyDimVars(); },
                           [this] {
                             ads_name last{};
                             // The id is remembered so that the next pass can run a chain from
                             // this dimension.
                             if (acdbEntLast(last) == RTNORM) acdbGetObjectId(m_idLastDim, last);
                             FinishNewDimension();
                           });
}

// The list stops after the text, leaving the host command waiting for the user to place the
// dimension line. The pick points go along with the lines because they tell the host which parts
// were meant.
int CFuncDIMANG::RunTwoLines(const ads_name line1, const ads_point pick1, const ads_name line2,
                             const ads_point pick2) {
  return RunAngular([&](const TCHAR* text) {
    resbuf* list = acutBuildList(RTSTR, L"._DIMANGULAR", RTNONE);
    list = Dim_AppendTokens(list, Dim_SelectionTokens(line1, pick1));
    list = Dim_AppendTokens(list, Dim_SelectionTokens(line2, pick2));
    return Dim_AppendTokens(list, acutBuildList(RTSTR, L"T", RTSTR, text, RTNONE));
  });
}

int CFuncDIMANG::RunVertex(const ads_point vertex, const ads_point first, const ads_point second) {
  ads_point v = {vertex[0], vertex[1], vertex[2]}, p1 = {first[0], first[1], first[2]},
            p2 = {second[0], second[1], second[2]};
  // NON before each point suppresses running object snaps, so the host takes the exact coordinates
  // instead of a nearby snap point.
  return RunAngular([&](const TCHAR* text) {
    return acutBuildList(RTSTR, L"._DIMANGULAR", RTSTR, L"", RTSTR, L"NON", RT3DPOINT, v, RTSTR, L"NON", RT3DPOINT,
                         p1, RTSTR, L"NON", RT3DPOINT, p2, RTSTR, L"T", RTSTR, text, RTNONE);
  });
}

int CFuncDIMANG::RunArc(const ads_name arc, const ads_point pick) {
  return RunAngular([&](const TCHAR* text) {
    resbuf* list = Dim_AppendTokens(acutBuildList(RTSTR, L"._DIMANGULAR", RTNONE), Dim_SelectionTokens(arc, pick));
    return Dim_AppendTokens(list, acutBuildList(RTSTR, L"T", RTSTR, text, RTNONE));
  });
}

// Types one continued or baseline dimension, then corrects its text and overrides. The text and
// variables are prepared first, and `before` marks the last entity so that a new one can be
// recognised.
int CFuncDIMANG::RunChain(bool baseline, const ads_name base, const ads_point basePick, const ads_point next) {
  CString work = WorkText();
  ApplyDimVars();
  const TCHAR* command = baseline ? L"._DIMBASELINE" : L"._DIMCONTINUE";
  ads_point p = {next[0], next[1], next[2]};
  ads_name before{};
  acdbEntLast(before);
  int rc;
  if (!base) {
    MakeDimStyleCurrent();
    rc = acedCommandS(RTSTR, command, RTSTR, L"NON", RT3DPOINT, p, RTSTR, L"", RTSTR, L"", RTNONE);
    acedCommandS(RTNONE);
  } else {
    ShowStepPrompt(3);
    m_nRunState = 1;
    MakeDimStyleCurrent();
    AddMsgFilter(Dim_FilterWinMsg);
    ads_name b = {base[0], base[1]};
    ads_point pick = {basePick[0], basePick[1], basePick[2]};
    // The S option makes the picked dimension the base instead of the last one. Entity and pick
    // point go in as one list, since the side of the pick decides from which extension line the
    // chain runs.
    rc = acedCommandS(RTSTR, command, RTSTR, L"S", RTLB, RTENAME, b, RT3DPOINT, pick, RTLE, RTSTR, L"NON", RT3DPOINT,
                      p, RTSTR, L"", RTSTR, L"", RTNONE);
    RemoveMsgFilter();
    acedCommandS(RTNONE);
    if (m_bEndedByButton) return rc;
  }
  // Only a dimension the host command made is corrected, never an older last entity.
  AcDbObjectId made = NewLastEntity(before);
  // A command that succeeded but made nothing reports RTCAN, so the caller does not take it for a
  // finished dimension.
  if (rc != RTNORM || made.isNull()) return rc == RTNORM ? RTCAN : rc;
  m_idLastDim = made;
  CString text = Tvx_SkipAsterisk(work);
  acedCommandS(RTSTR, L"DIMEDIT", RTSTR, L"N", RTSTR, static_cast<const TCHAR*>(text), RTSTR, L"L", RTSTR, L"",
               RTNONE);
  // Shows the first extension line of the new dimension and gives it the chosen text movement, as
  // overrides on this one entity, L being the last one made.
  rc = acedCommandS(RTSTR, L"._DIMOVERRIDE", RTSTR, L"DIMSE1", RTSHORT, 0, RTSTR, L"DIMTMOVE", RTSHORT, m_nMove,
                    RTSTR, L"", RTSTR, L"L", RTSTR, L"", RTNONE);
  ResetTextAfterDimension();
  return rc;
}

// ---- Dialog ----

void CFuncDIMANG::OnText(int item, const TCHAR* text) {
  OnAngularText(item, text);
}

void CFuncDIMANG::OnTile(int tile) {
  if (tile >= 6 && tile <= 8) {
    // The flag and mode are set before the cancel is sent: the interrupted prompt then finds
    // m_bModeChanged and returns RTCAN for a new pass, where a plain cancel would end the command.
    m_bModeChanged = 1;
    m_nMode = tile - 6;
    SendCancel();
    return;
  }
  OnAngularTile(tile);
}

void Cmd_DimAng() {
  Dim_RunCommandObject<CFuncDIMANG>(0x70B, DimAng_TextCallback, DimAng_TileCallback,
                                    [](CFuncDIMANG* cmd) { cmd->Run(); });
}
