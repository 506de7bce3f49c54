/*
 * Dimensions arc lengths in two ways, one of which a setting picks when the command starts.
 * CFuncDIMARC types the host's angular dimension with a length as its text, computed from the
 * radius, the vertex, two points and the place of the dimension line. While the host waits, cursor
 * moves reach OnCursorMove, which restarts the command when the length changes. Chained dimensions
 * get their text afterwards, from the geometry of the dimension just made. CFuncDIMARCNEW types
 * the host's own arc-length command, which measures by itself. Both run on the passes of
 * CDimAngularBase.
 */
#include "dimarc.h"

#include <cmath>

#include "dim_commands.h"
#include "dimdia.h"
#include "ge/geads.h"
#include "tvx_bind.h"
#include "tvx_curscale.h"
#include "tvx_dimstyle.h"
#include "tvx_layers.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

// ---- Arc length ----

double DimArc_Length(double radius, const ads_point vertex, const ads_point first, const ads_point second,
                     const ads_point location) {
  // Everything is turned so that the first point lies at angle 0; s is then the counterclockwise
  // angle to the second point and a the one to the location. With radius 10 and s = π/2, a
  // location at π/4 gives 15.708, and one at π lies on the other arc and gives 3π/2 * 10 = 47.124.
  static const ads_point origin = {0, 0, 0};
  double alpha = acutAngle(vertex, first);
  ads_point turnedSecond, turnedLocation;
  Tvx_RotateVector(vertex, alpha, second, turnedSecond);
  Tvx_RotateVector(vertex, alpha, location, turnedLocation);
  double s = acutAngle(origin, turnedSecond), a = acutAngle(origin, turnedLocation);
  const double full = 2.0 * M_PI;
  // fmod keeps the sign, so a full turn is added and reduced again: -π/2 becomes 3π/2. Both angles
  // must lie in one turn for the comparison below to hold.
  s = std::fmod(std::fmod(s, full) + full, full);
  a = std::fmod(std::fmod(a, full) + full, full);
  // The second point's own direction counts as the other arc. If both points lie in one direction,
  // s is 0 and the result is the full circumference.
  return (a >= 0.0 && a < s) ? s * radius : (full - s) * radius;
}

CString DimArc_LengthText(double length, const TCHAR* textTemplate, double lfac, int unit, int decimals) {
  // acdbRToS does not know the format 8 that DIMUNIT may hold, so it is written as decimal, format
  // 2.
  if (unit == 8) unit = 2;
  TCHAR number[80] = L"";
  // The linear factor scales the number before rounding: a length of 15.708 with a factor of 2 and
  // two decimals becomes 31.42.
  acdbRToS(lfac * length, unit, decimals, number);
  CString value;
  Dim_GetTextValuePart(textTemplate ? textTemplate : L"", value);
  // The prefix and tail are kept only when the value part is exactly "<>", the mark for the
  // measured value; with another value part the bare number is returned.
  if (value != L"<>") return number;
  CString prefix, tail;
  Dim_GetTextPrefix(textTemplate, prefix);
  Dim_GetTextSuffix(textTemplate, tail);
  return prefix + number + tail;
}

namespace {

struct DimArcChoices {
  int mode = 0, kind = 0;
  CDimChoices dialog;
};
DimArcChoices& KeptArc() {
  static DimArcChoices kept;
  return kept;
}
struct DimArcNewChoices {
  // The symbol choice -1 means none made yet; the first pass then takes it from DIMARCSYM.
  int kind = 0, arcSym = -1;
  CDimChoices dialog;
};
DimArcNewChoices& KeptArcNew() {
  static DimArcNewChoices kept;
  return kept;
}

// The order matters: the index of a text is the DIMARCSYM value written for it.
const TCHAR* const kArcSymTexts[3] = {L"0:寸法値の前", L"1:寸法値の上", L"2:なし"};

constexpr auto DimArc_TextCallback = &Dim_TextCallback<CFuncDIMARC>;
constexpr auto DimArc_TileCallback = &Dim_TileCallback<CFuncDIMARC>;
constexpr auto DimArcNew_TextCallback = &Dim_TextCallback<CFuncDIMARCNEW>;
constexpr auto DimArcNew_TileCallback = &Dim_TileCallback<CFuncDIMARCNEW>;

// The end of a host command by a right click or Enter; the tracking filter also follows the cursor.
bool DimArc_EndFilter(MSG* msg) {
  return Dim_FilterWinMsg(msg);
}
bool DimArc_TrackFilter(MSG* msg) {
  // The end-of-command check is run for its effect and its result dropped; the answer to the host
  // comes from the cursor tracking alone.
  Dim_FilterWinMsg(msg);
  return CDimCmdBase::TrackCursor(msg);
}

// Entities give their geometry in world coordinates, while the prompts, the cursor and the typed
// points use the user coordinate system; mixing them would give wrong angles in a turned one.
void WcsToUcs(const AcGePoint3d& in, ads_point out) {
  out[0] = in.x;
  out[1] = in.y;
  out[2] = in.z;
  Tvx_PointWcsToUcs(out);
}

void Copy(ads_point to, const ads_point from) {
  to[0] = from[0];
  to[1] = from[1];
  to[2] = from[2];
}

void InitPrompts(CString* prompts, const TCHAR* first) {
  static const TCHAR* const texts[12] = {L"",
                                         L"頂点を指示:",
                                         L"次の点、または基準となる寸法図形を指示:",
                                         L"次の点を指示:",
                                         L"円、円弧、または頂点を指示、または基準となる寸法図形を指示:",
                                         L"頂点を指示:",
                                         L"寸法線の位置を指定:",
                                         L"2点目を指示:",
                                         L"3点目を指示:",
                                         L"2本目の線分を指示:",
                                         L"円弧上の1点目を指示:",
                                         L"円弧上の2点目を指示:"};
  for (int i = 0; i < 12; ++i) prompts[i] = texts[i];
  // The first prompt differs between the two commands and replaces the table's entry 0.
  prompts[0] = first;
}

}  // namespace

// ---- CFuncDIMARC ----

CFuncDIMARC::CFuncDIMARC(CDrag** current, std::uint32_t options) : CDimAngularBase(current, options, L"CMDDIMARC") {}

CFuncDIMARC::~CFuncDIMARC() {
  DimArcChoices& kept = KeptArc();
  kept.mode = m_nMode;
  kept.kind = m_nKind;
  KeepChoices(kept.dialog);
}

void CFuncDIMARC::Init() {
  m_nMode = KeptArc().mode;
  m_nKind = KeptArc().kind;
  TakeChoices(KeptArc().dialog);
  m_bUserPos = m_bZeroSup = m_bTolZeroSup = 0;
  m_strUpper = m_strLower = m_strPrecision = m_strText = L"0";
  m_nRunState = m_bModeChanged = m_bContinued = m_bBased = 0;
  m_strSavedScale = L"DwgScale";
  InitPrompts(m_prompts, L"円、円弧、または頂点を指示:");
}

// As for angles, a chain is offered only after this object has made a dimension that still exists;
// before that a single one is asked for.
int CFuncDIMARC::Run() {
  m_bContinued = m_bBased = 0;
  return RunPasses(
      L"DIMDEC", [this] { TvxDlgSetTileById(m_nMode + 6, 1); },
      [this] { return m_nMode == 0 || !IsAlive(m_idLastDim) ? StepSingle() : StepChain(m_nMode == 2); });
}

void CFuncDIMARC::ApplyDimVars() {
  // The movement comes from the start of the pass, the same value that the finishing calls and the
  // overrides use, so one dimension does not mix two settings.
  ApplyAngularVars(L"DIMDEC", m_nPassMove);
}

// Factor, format and decimals are read at each call, so the result follows the variables in force
// at that moment. The tolerance is not part of this text; it is added when the command is typed.
CString CFuncDIMARC::MakeArcLengthText(double radius, const ads_point vertex, const ads_point first,
                                       const ads_point second, const ads_point location) {
  return DimArc_LengthText(DimArc_Length(radius, vertex, first, second, location), m_strText,
                           Dim_GetRealVar(L"DIMLFAC", 1.0), Dim_GetShortVar(L"DIMUNIT", 2),
                           Dim_GetShortVar(L"DIMDEC", 4));
}

// Leaves `text` untouched when the object cannot be read, is another kind of dimension or has
// parallel lines, so the caller must fill it beforehand.
void CFuncDIMARC::TextFromDimension(const ads_name dimension, CString& text) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, dimension) != Acad::eOk) return;
  CTvxTrans trans;
  AcDbObject* obj = nullptr;
  if (!trans.m_pTrans || trans.m_pTrans->getObject(obj, id, AcDb::kForRead) != Acad::eOk) return;
  ads_point v, p1, p2, at;
  double radius = 0.0;
  if (auto* three = AcDb3PointAngularDimension::cast(obj)) {
    WcsToUcs(three->centerPoint(), v);
    WcsToUcs(three->xLine1Point(), p1);
    WcsToUcs(three->xLine2Point(), p2);
    WcsToUcs(three->arcPoint(), at);
    // The first point is taken to lie on the arc, so its distance from the centre serves as the
    // radius. The arc point plays the part of the location and decides which of the two arcs is
    // meant.
    radius = acutDistance(v, p1);
  } else if (auto* two = AcDb2LineAngularDimension::cast(obj)) {
    ads_point s1, s2;
    WcsToUcs(two->xLine1Start(), s1);
    WcsToUcs(two->xLine1End(), p1);
    WcsToUcs(two->xLine2Start(), s2);
    WcsToUcs(two->xLine2End(), p2);
    WcsToUcs(two->arcPoint(), at);
    // The 0 lets the lines meet beyond their ends, as the sides of an angle often do not touch.
    // Parallel lines have no vertex and end the method here.
    if (acdbInters(s1, p1, s2, p2, 0, v) != RTNORM) return;
    radius = acutDistance(v, s1);
  } else {
    return;
  }
  text = MakeArcLengthText(radius, v, p1, p2, at);
}

// Acts only in state 1, while the host command waits. Setting state 2 makes PlaceNewDimension loop
// and also keeps further moves from cancelling again before the retry; the new text is stored
// first because that retry reads m_strArcText.
void CFuncDIMARC::OnCursorMove(const ads_point cursor) {
  CString text = MakeArcLengthText(m_dRadius, m_ptVertex, m_ptFirst, m_ptSecond, cursor);
  if (text == m_strArcText || m_nRunState != 1) return;
  // The cursor crossed to the other arc: the host command is typed again with its length.
  m_nRunState = 2;
  m_strArcText = text;
  SendCancel();
}

// Follows the same pattern of results as the angular command: 0 ends, RTCAN starts a new pass, and
// declined first points return to the entity prompt. An arc needs no further points, a circle
// needs two, and a bare point becomes a vertex that needs two.
int CFuncDIMARC::StepSingle() {
  for (;;) {
    Tvx_SetCurScaleText(m_strSavedScale);
    m_nRunState = 0;
    ShowStepPrompt(0);
    int r = PickEntityOrPoint(m_prompts[0], m_prompts[1], 6, m_picked, m_found, m_ptPicked);
    if (m_bModeChanged) return RTCAN;
    if (r == RTERROR) return RTERROR;
    if (r < 1) return 0;
    ads_point first, second;
    if (r == 2) {
      ads_point vertex;
      Copy(vertex, m_ptPicked);
      for (;;) {
        ShowStepPrompt(7);
        int rc = AskPoint(vertex, m_prompts[7], first);
        if (m_bModeChanged) return RTCAN;
        if (rc == RTCAN) return 0;
        if (rc != RTNORM) break;
        ShowStepPrompt(8);
        rc = AskPoint(vertex, m_prompts[8], second);
        if (m_bModeChanged) return RTCAN;
        if (rc == RTCAN) return 0;
        // Enter at the second point asks for the first one again; the circle's loop below does the
        // same.
        if (rc == RTNONE) continue;
        if (rc != RTNORM) break;
        return CreateFromVertex(vertex, first, second);
      }
      continue;
    }
    AcDbObjectId id;
    if (acdbGetObjectId(id, m_picked) != Acad::eOk) {
      acutPrintf(L"\nacdbGetObjectId failed");
      return RTERROR;
    }
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return RTERROR;
    bool isArc = AcDbArc::cast(entity) != nullptr;
    auto* circle = isArc ? nullptr : AcDbCircle::cast(entity);
    ads_point centre = {0, 0, 0};
    // Centre and radius are copied while the entity is open, since the pointer must not be used
    // after close.
    if (circle) WcsToUcs(circle->center(), centre);
    double radius = circle ? circle->radius() : 0.0;
    entity->close();
    if (isArc) {
      ads_name arc = {m_picked[0], m_picked[1]};
      return CreateFromArc(arc, m_ptPicked);
    }
    if (!circle) {
      ShowStatus(L"円、円弧を選択してください.");
      continue;
    }
    for (;;) {
      ShowStepPrompt(10);
      int rc = AskPoint(centre, m_prompts[10], first);
      if (m_bModeChanged) return RTCAN;
      if (rc == RTCAN) return 0;
      if (rc != RTNORM) break;
      ShowStepPrompt(11);
      rc = AskPoint(centre, m_prompts[11], second);
      if (m_bModeChanged) return RTCAN;
      if (rc == RTCAN) return 0;
      if (rc == RTNONE) continue;
      if (rc != RTNORM) break;
      // CreateFromCircle takes the radius from this field instead of a parameter, so it has to be
      // set before the call.
      m_dRadius = radius;
      return CreateFromCircle(centre, first, second);
    }
  }
}

int CFuncDIMARC::StepChain(bool baseline) {
  for (;;) {
    m_nRunState = 0;
    ShowStepPrompt(2);
    int r = PickEntityOrPoint(m_prompts[2], m_prompts[3], kDimEveryKind, m_picked, m_found, m_ptPicked);
    if (m_bModeChanged) return RTCAN;
    if (r == RTERROR) return RTERROR;
    if (r < 1) return 0;
    if (!(r & 1)) return CreateChain(baseline, nullptr, nullptr, m_ptPicked);
    ads_name base = {m_found[0], m_found[1]};
    ads_point pick;
    Copy(pick, m_ptPicked);
    if (!Dim_IsDimension(base)) {
      ShowStatus(baseline ? L"角度の自動調整寸法ｵﾌﾞｼﾞｪｸﾄを選択してください."
                          : L"長さ、または角度の自動調整寸法ｵﾌﾞｼﾞｪｸﾄを選択してください.");
      return RTNONE;
    }
    // The baseline case hands over no point, so the results of the host's own prompt are
    // translated here: RTNONE picks the base again and RTCAN ends the command.
    if (baseline) {
      // The host command takes the next point from the user.
      int rc = CreateChain(true, base, pick, nullptr);
      if (m_bModeChanged) return RTCAN;
      if (rc == RTNONE) continue;
      if (rc == RTCAN) return 0;
      return rc;
    }
    ads_point next = {0, 0, 0};
    ShowStepPrompt(3);
    int rc = AskPoint(nullptr, m_prompts[3], next);
    if (m_bModeChanged) return RTCAN;
    if (rc == RTNONE) continue;
    if (rc == RTCAN) return 0;
    if (rc != RTNORM) return rc;
    return CreateChain(false, base, pick, next);
  }
}

// The text starts from m_strArcText, not m_strText, so a retry after a cursor move picks up the
// new length. The tracking filter is what makes those moves arrive while the host waits.
int CFuncDIMARC::CreateNew(const std::function<resbuf*(const TCHAR*)>& tokens) {
  return PlaceNewDimension(
      [this] {
        CString text = m_strArcText;
        AddAngularTolerance(text, L"");
        return text;
      },
      tokens, DimArc_TrackFilter, [this] { ApplyDimVars(); },
      [this] {
        ads_name last{};
        // The id lets the next pass continue from this dimension.
        if (acdbEntLast(last) == RTNORM) acdbGetObjectId(m_idLastDim, last);
        m_bContinued = m_bBased = 1;
        FinishNewDimension(m_nPassMove);
      });
}

int CFuncDIMARC::CreateFromVertex(const ads_point vertex, const ads_point first, const ads_point second) {
  Copy(m_ptVertex, vertex);
  Copy(m_ptFirst, first);
  Copy(m_ptSecond, second);
  // There is no circle to ask, so the first point defines the arc: its distance from the vertex is
  // the radius, and the second point gives only a direction.
  m_dRadius = acutDistance(vertex, first);
  return CreateFromCircle(vertex, first, second);
}

int CFuncDIMARC::CreateFromCircle(const ads_point centre, const ads_point first, const ads_point second) {
  Copy(m_ptVertex, centre);
  Copy(m_ptFirst, first);
  Copy(m_ptSecond, second);
  resbuf last{};
  ads_point location = {0, 0, 0};
  // The cursor has not reported yet, so the last point entered stands in for the location, or the
  // origin if it cannot be read. The first cursor move that yields another text corrects the
  // guess.
  if (acedGetVar(L"LASTPOINT", &last) == RTNORM) Copy(location, last.resval.rpoint);
  m_strArcText = MakeArcLengthText(m_dRadius, m_ptVertex, m_ptFirst, m_ptSecond, location);
  return CreateNew([this](const TCHAR* text) {
    return acutBuildList(RTSTR, L"._DIMANGULAR", RTSTR, L"", RTSTR, L"NON", RT3DPOINT, m_ptVertex, RTSTR, L"NON",
                         RT3DPOINT, m_ptFirst, RTSTR, L"NON", RT3DPOINT, m_ptSecond, RTSTR, L"T", RTSTR, text,
                         RTNONE);
  });
}

int CFuncDIMARC::CreateFromArc(const ads_name arc, const ads_point pick) {
  AcDbObjectId id;
  AcDbArc* entity = nullptr;
  if (acdbGetObjectId(id, arc) != Acad::eOk || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
    return RTERROR;
  AcGePoint3d start, end;
  entity->getStartPoint(start);
  entity->getEndPoint(end);
  // Start and end become the first and second point, so a location within the arc gives its own
  // length and one beyond it the rest of the circle.
  WcsToUcs(entity->center(), m_ptVertex);
  WcsToUcs(start, m_ptFirst);
  WcsToUcs(end, m_ptSecond);
  m_dRadius = entity->radius();
  // The arc is released before the host command, which has to open it itself.
  entity->close();
  resbuf last{};
  ads_point location = {0, 0, 0};
  if (acedGetVar(L"LASTPOINT", &last) == RTNORM) Copy(location, last.resval.rpoint);
  m_strArcText = MakeArcLengthText(m_dRadius, m_ptVertex, m_ptFirst, m_ptSecond, location);
  ads_name a = {arc[0], arc[1]};
  ads_point p;
  Copy(p, pick);
  return CreateNew([&](const TCHAR* text) {
    resbuf* list = Dim_AppendTokens(acutBuildList(RTSTR, L"._DIMANGULAR", RTNONE), Dim_SelectionTokens(a, p));
    return Dim_AppendTokens(list, acutBuildList(RTSTR, L"T", RTSTR, text, RTNONE));
  });
}

// With a base and a point the whole command is typed; with a base alone the host asks for the
// point; without a base the chain runs from the host's last dimension and `next` must be given. In
// each case the new dimension is given its length text afterwards, as no cursor tracking runs
// here.
int CFuncDIMARC::CreateChain(bool baseline, const ads_name base, const ads_point basePick, const ads_point next) {
  ApplyDimVars();
  const TCHAR* command = baseline ? L"._DIMBASELINE" : L"._DIMCONTINUE";
  ads_name before{};
  acdbEntLast(before);
  int rc;
  bool made;
  if (base) {
    ShowStepPrompt(3);
    m_nRunState = 1;
    MakeDimStyleCurrent();
    resbuf* tokens = Dim_AppendTokens(acutBuildList(RTSTR, command, RTSTR, L"S", RTNONE),
                                      Dim_SelectionTokens(base, basePick));
    if (next) {
      ads_point p;
      Copy(p, next);
      AddMsgFilter(DimArc_EndFilter);
      rc = acedCmdS(Dim_AppendTokens(tokens, acutBuildList(RTSTR, L"NON", RT3DPOINT, p, RTSTR, L"", RTSTR, L"",
                                                           RTNONE)));
      // acedCmdS does not free the list it is given, so it is released here.
      acutRelRb(tokens);
      RemoveMsgFilter();
      acedCommandS(RTNONE);
    } else {
      rc = TypeHostCommand(tokens, DimArc_EndFilter);
    }
    m_nRunState = 0;
    if (rc != RTNORM) {
      m_bContinued = m_bBased = 1;
      return rc;
    }
    // An ending by right click or Enter can still report RTNORM, so the button flag decides
    // whether there is a dimension to re-text.
    made = !m_bEndedByButton;
  } else {
    MakeDimStyleCurrent();
    ads_point p;
    Copy(p, next);
    // Both chains end after the one dimension.
    rc = acedCommandS(RTSTR, command, RTSTR, L"NON", RT3DPOINT, p, RTSTR, L"", RTSTR, L"", RTNONE);
    acedCommandS(RTNONE);
    made = rc == RTNORM;
  }
  // Only a dimension the host command made is re-texted, never an older last entity.
  AcDbObjectId id = NewLastEntity(before);
  if (made && !id.isNull()) {
    m_idLastDim = id;
    ads_name last{};
    acdbGetAdsName(last, id);
    // The template is the fallback: TextFromDimension overwrites it only if it can work out a
    // length from the new dimension.
    CString text = m_strText;
    TextFromDimension(last, text);
    AddAngularTolerance(text, L"");
    CString typed = Tvx_SkipAsterisk(text);
    // NEWTEXT is a subcommand of the DIM mode, and EXIT leaves that mode; without it the commands
    // that follow would be read at the DIM prompt.
    acedCommandS(RTSTR, L"._DIM", RTSTR, L"NEWTEXT", RTSTR, static_cast<const TCHAR*>(typed), RTSTR, L"L", RTSTR,
                 L"", RTSTR, L"EXIT", RTNONE);
    rc = acedCommandS(RTSTR, L"._DIMOVERRIDE", RTSTR, L"DIMSE1", RTSHORT, 0, RTSTR, L"DIMTMOVE", RTSHORT,
                      m_nPassMove, RTSTR, L"", RTSTR, L"L", RTSTR, L"", RTNONE);
  } else if (rc == RTNORM) {
    // Success without a new dimension becomes RTCAN. After a picked baseline StepChain turns that
    // into 0 and the command ends; a continued chain passes it on and gets another pass.
    rc = RTCAN;
  }
  m_bContinued = m_bBased = 1;
  return rc;
}

void CFuncDIMARC::OnText(int item, const TCHAR* text) {
  OnAngularText(item, text);
}

void CFuncDIMARC::OnTile(int tile) {
  if (tile >= 6 && tile <= 8) {
    m_nMode = tile - 6;
    // Set before the cancel so that the interrupted step returns RTCAN for a new pass in the
    // chosen mode rather than ending the command.
    m_bModeChanged = 1;
    SendCancel();
    return;
  }
  OnAngularTile(tile);
}

// ---- CFuncDIMARCNEW ----

CFuncDIMARCNEW::CFuncDIMARCNEW(CDrag** current, std::uint32_t options)
    : CDimAngularBase(current, options, L"CMDDIMARCNEW") {
  // ApplyDimVars writes DIMARCSYM, so this command has it saved with the other variables of the
  // pass.
  m_bKeepArcSym = true;
}

CFuncDIMARCNEW::~CFuncDIMARCNEW() {
  DimArcNewChoices& kept = KeptArcNew();
  kept.kind = m_nKind;
  kept.arcSym = m_nArcSym;
  KeepChoices(kept.dialog);
}

void CFuncDIMARCNEW::Init() {
  m_nKind = KeptArcNew().kind;
  m_nArcSym = KeptArcNew().arcSym;
  TakeChoices(KeptArcNew().dialog);
  m_bUserPos = m_bZeroSup = m_bTolZeroSup = 0;
  m_strUpper = m_strLower = m_strPrecision = m_strText = L"0";
  m_nRunState = 0;
  m_strSavedScale = L"DwgScale";
  InitPrompts(m_prompts, L"円弧を選択:");
}

void CFuncDIMARCNEW::ApplyDimVars() {
  ApplyAngularVars(L"DIMDEC", m_nPassMove);
  // A value outside 0 to 2 leaves the drawing's symbol setting as it is.
  if (m_nArcSym >= 0 && m_nArcSym < 3) Dim_SetShortVar(L"DIMARCSYM", m_nArcSym);
}

int CFuncDIMARCNEW::Run() {
  return RunPasses(
      L"DIMDEC",
      [this] {
        // Read from the drawing only while nothing has been chosen; afterwards the user's choice
        // holds for later passes and, through the kept choices, for later commands.
        if (m_nArcSym == -1) m_nArcSym = Dim_GetShortVar(L"DIMARCSYM", 0);
        if (m_nArcSym >= 0 && m_nArcSym < 3) TvxDlgSetTextById(105, kArcSymTexts[m_nArcSym]);
      },
      [this] { return StepArc(); });
}

int CFuncDIMARCNEW::StepArc() {
  for (;;) {
    Tvx_SetCurScaleText(m_strSavedScale);
    ShowStepPrompt(0);
    m_nRunState = 0;
    AcDbObjectId id;
    ads_point point = {0, 0, 0};
    int bits = thunk_tvx_entsel(m_prompts[0], 4, &id, point);
    // The snap state is put back before the results are looked at, so ending the pick restores it
    // as well.
    Tvx_SetCfgCurStr(L"FreezeOsMode", L"0");
    TvxDlgResetOsmode();
    if ((bits & 0x300) || !(bits & 3)) return 0;
    ads_name arc = {0, 0};
    bool object = (bits & 1) && !id.isNull() && acdbGetAdsName(arc, id) == Acad::eOk;
    // The scale is taken at the picked point even when no usable entity was hit, and a failure
    // here ends the command before the type check.
    if (TakeScaleAt(point, object ? arc : nullptr, true) == RTERROR) return RTERROR;
    bool isArc = false;
    AcDbEntity* entity = nullptr;
    if (object && acdbOpenObject(entity, id, AcDb::kForRead) == Acad::eOk) {
      isArc = AcDbArc::cast(entity) != nullptr;
      entity->close();
    }
    if (!isArc) {
      ShowStatus(L"円弧を選択してください.");
      continue;
    }
    // The host measures the arc itself, so the text template goes in with only the tolerance added
    // and the plain end filter is enough. No id is kept, as this command has no chains.
    return PlaceNewDimension(
        [this] {
          CString text = m_strText;
          AddAngularTolerance(text, L"");
          return text;
        },
        [&](const TCHAR* text) {
          resbuf* list = Dim_AppendTokens(acutBuildList(RTSTR, L"_DIMARC", RTNONE), Dim_SelectionTokens(arc, point));
          return Dim_AppendTokens(list, acutBuildList(RTSTR, L"T", RTSTR, text, RTNONE));
        },
        DimArc_EndFilter, [this] { ApplyDimVars(); }, [this] { FinishNewDimension(m_nPassMove); });
  }
}

void CFuncDIMARCNEW::OnText(int item, const TCHAR* text) {
  if (item == 105) {
    int index = Dim_ChoiceIndex(kArcSymTexts, 3, text);
    // A text that matches none of the three gives a negative index and keeps the former choice.
    if (index >= 0) m_nArcSym = index;
    RestartCheck();
    return;
  }
  OnAngularText(item, text);
}

void CFuncDIMARCNEW::OnTile(int tile) {
  OnAngularTile(tile);
}

// ---- Command functions ----

void DimArcNew_Command() {
  Dim_RunCommandObject<CFuncDIMARCNEW>(0x70B, DimArcNew_TextCallback, DimArcNew_TileCallback,
                                       [](CFuncDIMARCNEW* cmd) { cmd->Run(); });
}

void Cmd_DimArc() {
  // The setting counts as 1 when absent, so the host's own arc-length command is the default;
  // another value selects the angular dimension with a computed length.
  if (Tvx_GetCfgCmnInt(L"TvxUseArcDim", 1) == 1) {
    DimArcNew_Command();
    return;
  }
  Dim_RunCommandObject<CFuncDIMARC>(0x70B, DimArc_TextCallback, DimArc_TileCallback,
                                    [](CFuncDIMARC* cmd) { cmd->Run(); });
}
