/*
 * Loops over picking a chamfer line, dragging a note beside it and turning the result into a
 * leader, an MText and sometimes an extra line. Each placement composes the text, creates it at
 * the origin and lets the drag sampler move it by a matrix from the same geometry that builds the
 * final note. Dialog tiles and the E, F and S keys change members that the sampler reads at each
 * cursor move. The text is already in the drawing during the drag, so a way out must either commit
 * it and clear its id or erase it.
 */
#include "dimchm.h"

#include <algorithm>
#include <cmath>

#include "dim_commands.h"
#include "dim_docdata.h"
#include "ed/xformss.h"
#include "leader_fit.h"
#include "tvx_bind.h"
#include "tvx_curscale.h"
#include "tvx_dimprops.h"
#include "tvx_dimstyle.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_leaderxdata.h"
#include "tvx_objscale.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

constexpr double kSqrt2 = 1.41421356237309504880;
const TCHAR* const kTypeKey = L"TvxDimChamferType";
// Indexed by m_nPosMode for the drag prompt, so the order must match the values of kChmCentre,
// kChmSlide and kChmAuto.
const TCHAR* const kKeywords[3] = {L"F", L"S", L"E"};

// Kept while the module is loaded: the chamfer type and whether the tolerance is on.
struct DimchmKept {
  int type = 0, tolOn = 0;
};
DimchmKept& Kept() {
  static DimchmKept kept;
  return kept;
}

const CDimDialogItems kDimchmItems = {-1, 5, 8, 10, -1, 4, 5, 6, -1, -1};

constexpr auto Dimchm_OnText = &Dim_TextCallback<CFuncDIMCHM>;
constexpr auto Dimchm_OnTile = &Dim_TileCallback<CFuncDIMCHM>;

AcGePoint3d ToWorld(const AcGePoint3d& p) {
  ads_point in = {p.x, p.y, p.z}, out = {p.x, p.y, p.z};
  Tvx_UcsToWcs(out, in);
  return AcGePoint3d(out[0], out[1], out[2]);
}

CString DocSetting(const TCHAR* key) {
  TCHAR value[256] = L"";
  Tvx_GetCfgCurStr(key, value, L"");
  return value;
}

CString CurScale() {
  TCHAR scale[256] = L"";
  Tvx_GetCurScaleText(scale);
  return scale[0] ? CString(scale) : CString(TVX_DWGSCALE_TEXT);
}

CString RToS(double value, int unit, int precision) {
  TCHAR buffer[128] = L"";
  acdbRToS(value, unit, precision, buffer);
  return buffer;
}

bool StartsWithSign(const CString& s) {
  return !s.IsEmpty() && (s[0] == L'+' || s[0] == L'-');
}

}  // namespace

// CECOLOR is accepted as text or as a number. An unreadable variable counts as BYLAYER, and a
// number in text is held to 0..256, so "300" becomes 256. The string that comes back in the buffer
// has to be released here.
int Chm_CurrentColourIndex() {
  resbuf rb{};
  if (Tvx_GetVar(L"CECOLOR", &rb) != RTNORM) return 256;
  int index = 256;
  if (rb.restype == RTSTR && rb.resval.rstring) {
    CString s(rb.resval.rstring);
    if (s.CompareNoCase(L"BYBLOCK") == 0)
      index = 0;
    else if (s.CompareNoCase(L"BYLAYER") != 0)
      index = std::clamp(static_cast<int>(wcstol(s, nullptr, 10)), 0, 256);
    acutDelString(rb.resval.rstring);
  } else if (rb.restype == RTSHORT) {
    index = rb.resval.rint;
  }
  return index;
}

int Chm_LineColour() {
  int clrd = Dim_GetShortVar(L"DIMCLRD", 0);
  return clrd == 0 ? Chm_CurrentColourIndex() : clrd;
}

CFuncDIMCHM::CFuncDIMCHM(CDrag** current, std::uint32_t options)
    // The drag moves the note text's own selection set: the hidden point of option 0x1 would only
    // add an undo step of its own at the end of the run.
    : CDimDragLoop<CDimCmdBase>(kDimchmItems, current, options & ~static_cast<std::uint32_t>(kDragTmpPoint),
                                L"CMDDIMCHAM") {
  double s = Dim_GetRealVar(L"DIMSCALE", 1.0);
  m_dExtBeyond = Dim_GetRealVar(L"DIMEXE", 1.25) * s;
  m_dExtOffset = Dim_GetRealVar(L"DIMEXO", 0.625) * s;
  m_nClrd = Dim_GetShortVar(L"DIMCLRD", 0);
  m_nPosMode = kChmAuto;
}

// Hands the type and the tolerance switch to the next command object and copies the document's
// type setting into the common one. The set is freed here too, in case Run did not reach its own
// release.
CFuncDIMCHM::~CFuncDIMCHM() {
  Kept().type = m_nType;
  Kept().tolOn = m_bTolOn;
  CString type = DocSetting(kTypeKey);
  if (!type.IsEmpty()) Tvx_SetCfgCmnStr(kTypeKey, type);
  if (m_ss[0] || m_ss[1]) acedSSFree(m_ss);
}

void CFuncDIMCHM::Init() {
  m_nType = Kept().type;
  m_bTolOn = Kept().tolOn;
  m_strUpper = m_strLower = m_strPrecision = m_strText = L"0";
  m_strScale = TVX_DWGSCALE_TEXT;
  m_prompts[0] = L"Ｃ面取り部分を指示:";
  m_prompts[2] = L"寸法線の位置を指定(E=自動/F=中央/S=スライド)<現在=%s>: ";
}

void CFuncDIMCHM::SetPrompt(int index) {
  ArxCmdStep(index > 0 ? 1 : 0);
  ArxCmdSetText(m_prompts[index]);
}

int CFuncDIMCHM::Run() {
  m_nRunState = 0;
  Tvx_UseCurDimStyle();
  // RunPass reads the type from the document setting, so this must come before the first pass; the
  // value then replaces the one Init restored.
  Tvx_SetCfgCurStr(kTypeKey, Dim_CommonSetting(kTypeKey, L"0"));
  TvxDlgShowTile(6, 0);
  ReadDeviations();
  while (RunPass() != 0) {
  }
  if (m_ss[0] || m_ss[1]) {
    acedSSFree(m_ss);
    m_ss[0] = m_ss[1] = 0;
  }
  acedCommandS(RTNONE);
  acedRestoreStatusBar();
  TvxDlgUnload();
  return RTNORM;
}

int CFuncDIMCHM::RunPass() {
  CString scale = BeginPass({L"DIMFIT", L"DIMASO", L"DIMTFAC", L"DIMLFAC", L"DIMPOST", L"CELTYPE"});
  if (!scale.IsEmpty()) m_strScale = scale;

  int fit = Dim_GetShortVar(L"DIMFIT", 3);
  // Values 3 to 5 become 1 for this pass. BeginPass receives DIMFIT in its list of saved
  // variables, so the change must stay after that call.
  if (fit >= 3 && fit <= 5) Dim_SetShortVar(L"DIMFIT", 1);

  // Text that is no number reads as 0, and "7" is held to 2. Tiles 1 to 3 stand for types 0 to 2,
  // hence the + 1 below.
  m_nType = std::clamp(static_cast<int>(wcstol(DocSetting(kTypeKey), nullptr, 10)), 0, 2);
  TvxDlgSetTileById(m_nType + 1, 1);
  CString type;
  type.Format(L"%d", m_nType);
  Tvx_SetCfgCurStr(kTypeKey, type);
  TvxDlgSetTileById(5, m_bTolOn);
  m_bZeroSup = Dim_GetShortVar(L"DIMZIN", 0) != 0;
  TvxDlgSetTileById(4, m_bZeroSup);
  m_bTolZeroSup = Dim_GetShortVar(L"DIMTZIN", 0) != 0;
  TvxDlgSetTileById(6, m_bTolZeroSup);
  TvxDlgModeTextById(8, m_bTolOn ? 1 : 0, 0);
  TvxDlgModeTextById(10, m_bTolOn ? 1 : 0, 0);
  int dimdec = Dim_GetShortVar(L"DIMDEC", 4);
  if (dimdec >= 0 && dimdec <= 8) m_strPrecision = dimdec == 0 ? CString(L"0") : L"0." + CString(L'0', dimdec);
  TvxDlgSetTextById(104, m_strPrecision);
  // Text starting with an asterisk is kept for the next note; other text goes back to the measured
  // C<> template.
  if (m_strText.IsEmpty() || m_strText[0] != L'*') m_strText = L"C<>";
  TvxDlgSetTextById(5, m_strText);
  Tvx_SetCurScaleText(m_strScale);

  int more = 1;
  m_bNoteMade = false;
  int picked = PickLine();
  if (picked < 1) {
    more = 0;
  } else if (picked == 1) {
    // more stays 1 here, so a pick without a line leads to a new pass instead of ending the run.
    ShowStatus(L"線分を選択してください.");
  } else {
    acedRestoreStatusBar();
    if (!m_line[0] && !m_line[1]) {
      more = 0;
    } else {
      // State 1 marks a placement in progress. It drops to 0 below unless it was set to 2
      // meanwhile, and only 2 repeats the loop with the same line and fresh settings. A continue
      // jumps to that test, so a cancelled drag leaves the loop unless a restart is pending.
      do {
        StoreSettings();
        m_strNote.Empty();
        m_nPromptIndex = 1;
        m_nRunState = 1;
        m_strNote = ComposeNoteText();
        CreateNoteText();
        int placed = Place();
        if (m_nRunState == 1) m_nRunState = 0;
        if (placed != RTNORM) continue;
        if (m_bUseDimStyle) MakeDimStyleCurrent();
        // The text is made again because the style may just have changed: its size feeds Inputs,
        // and m_place must be built from the new values.
        m_strNote = ComposeNoteText();
        CreateNoteText();
        if (!Chm_Construct(Inputs(), m_ptDragged, true, m_place)) {
          EraseNoteText();
          continue;
        }
        Commit();
        m_bNoteMade = true;
        if (m_strText.IsEmpty() || m_strText[0] != L'*') {
          m_strText = L"C<>";
          TvxDlgSetTextById(5, m_strText);
        }
      } while (m_nRunState == 2);
    }
  }
  m_nRunState = 0;

  // A pass that made no note leaves no undo step of its own, so that U takes back the last note.
  EndPass(&m_strScale, m_bNoteMade);
  delete m_pLayer;
  m_pLayer = nullptr;
  return more;
}

// The pick reports an entity in bit 1 and a point in bit 2, while the result uses 1 for the point
// and 2 for the line, so bits of 2 alone return 1. Any of the bits 0x300, neither of the two low
// bits, or RTERROR from TakeScaleAt ends the run.
int CFuncDIMCHM::PickLine() {
  m_nRunState = 0;
  m_nPromptIndex = 0;
  SetPrompt(0);
  Tvx_SetCfgCurStr(L"FreezeOsMode", L"0");
  TvxDlgResetOsmode();
  AcDbObjectId id;
  ads_point at = {0, 0, 0};
  int bits = thunk_tvx_entsel(m_prompts[0], 1, &id, at);
  m_line[0] = m_line[1] = 0;
  m_lineId = AcDbObjectId();
  if ((bits & 0x300) || !(bits & 3)) return 0;
  int result = 0;
  if (bits & 2) {
    ads_point_set(at, m_ptPick);
    result += 1;
  }
  if ((bits & 1) && !id.isNull() && acdbGetAdsName(m_line, id) == Acad::eOk) {
    m_lineId = id;
    result += 2;
  }
  if (TakeScaleAt(m_ptPick, (result & 2) ? m_line : nullptr, true) == RTERROR) return 0;
  return result;
}

void CFuncDIMCHM::StoreSettings() {
  CString type;
  type.Format(L"%d", m_nType);
  Tvx_SetCfgCurStr(kTypeKey, type);
  ApplyValueVars(m_bTolOn != 0);
}

// The UCS points serve the construction; the length and the optional WCS points are taken before
// conversion. On failure, as when the entity cannot be opened as a line, the outputs stay
// untouched.
bool CFuncDIMCHM::ReadChamferLine(AcGePoint3d& startUcs, AcGePoint3d& endUcs, AcGePoint3d* startWcs,
                                  AcGePoint3d* endWcs, double* length) {
  AcDbObjectId id;
  if (acdbGetObjectId(id, m_line) != Acad::eOk) return false;
  CTvxTrans trans;
  AcDbLine* line = nullptr;
  if (acdbOpenObject(line, id, AcDb::kForRead) != Acad::eOk) return false;
  AcGePoint3d s = line->startPoint(), e = line->endPoint();
  line->close();
  if (startWcs) *startWcs = s;
  if (endWcs) *endWcs = e;
  if (length) *length = s.distanceTo(e);
  ads_point in = {s.x, s.y, s.z}, out = {s.x, s.y, s.z};
  Tvx_WcsToUcs(out, in);
  startUcs.set(out[0], out[1], out[2]);
  ads_point in2 = {e.x, e.y, e.z}, out2 = {e.x, e.y, e.z};
  Tvx_WcsToUcs(out2, in2);
  endUcs.set(out2[0], out2[1], out2[2]);
  return true;
}

// Equal texts give one ± value, different ones a stack. The lower value counts downwards, so upper
// 0.1 and lower 0.2 become \S+0.1^-0.2; while a lower -0.05 becomes ^+0.05. A zero gets a space in
// place of a sign. The comparison is textual, so 0.1 and 0.10 are stacked.
CString CFuncDIMCHM::ToleranceStack() {
  CString stack;
  if (m_strUpper != m_strLower) {
    double f = Dim_GetRealVar(L"DIMTFAC", 1.0);
    m_tol.savedTfac = f;
    CString upper = m_strUpper, lower = m_strLower;
    if (m_dUpper == 0.0)
      upper = L" " + (StartsWithSign(upper) ? upper.Mid(1) : upper);
    else if (!StartsWithSign(upper))
      upper = L"+" + upper;
    if (m_dLower == 0.0)
      lower = L"^ " + lower;
    else if (!lower.IsEmpty() && lower[0] == L'-')
      lower = L"^+" + lower.Mid(1);
    else
      lower = L"^-" + (!lower.IsEmpty() && lower[0] == L'+' ? lower.Mid(1) : lower);
    stack = L"{\\H" + RToS(f, -1, 10) + L"x;\\S" + upper + lower + L";}";
  } else {
    stack = L"{\\H" + RToS(m_tol.plusMinusFactor, -1, 10) + L"x;±" + m_strUpper + L"}";
  }
  // The tolerance now stands in the text itself; composing a note with tolerance therefore also
  // changes this drawing variable.
  Dim_SetShortVar(L"DIMTOL", 0);
  return stack;
}

CString CFuncDIMCHM::ComposeNoteText() {
  CString tmpl = m_strText;
  CString bare = Tvx_SkipAsterisk(tmpl);
  CString prefix, value, suffix;
  Dim_GetTextPrefix(bare, prefix);
  Dim_GetTextValuePart(bare, value);
  Dim_GetTextSuffix(bare, suffix);
  int dec = Dim_GetShortVar(L"DIMDEC", 4);
  int unit = Dim_GetShortVar(L"DIMUNIT", 2);
  if (unit == 8) unit = 2;
  double lfac = Dim_GetRealVar(L"DIMLFAC", 1.0);
  int tolj = Dim_GetShortVar(L"DIMTOLJ", 1);
  double length = 0.0;
  AcGePoint3d s, e;
  ReadChamferLine(s, e, nullptr, nullptr, &length);
  // Only a value part of exactly <> is measured: length 2.828 gives 2 with DIMLFAC 1 and 20 with
  // DIMLFAC 10. Other text is used as typed.
  CString body = value == L"<>" ? RToS(lfac * length / kSqrt2, unit, dec) : value;
  if (m_bTolOn) body += ToleranceStack();
  if (tmpl.IsEmpty()) return body;
  CString align;
  align.Format(L"\\A%d;", tolj == 0 ? 0 : tolj == 1 ? 1 : 2);
  return align + prefix + body + suffix;
}

void CFuncDIMCHM::EraseNoteText() {
  if (m_textId.isNull()) return;
  AcDbEntity* text = nullptr;
  if (acdbOpenObject(text, m_textId, AcDb::kForWrite) != Acad::eOk) {
    acutPrintf(L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗");
  } else {
    text->erase();
    text->close();
  }
  // The id is dropped even after a failed open, so later calls do not try the same entity again.
  m_textId = AcDbObjectId();
}

// Puts the text's bottom left corner at the origin, because Sampler and Commit each apply a single
// matrix that carries it from there to its place. The text of an earlier call is erased first, so
// unfinished notes do not pile up.
void CFuncDIMCHM::CreateNoteText() {
  if (m_ss[0] || m_ss[1]) {
    acedSSFree(m_ss);
    m_ss[0] = m_ss[1] = 0;
  }
  EraseNoteText();
  double s = Dim_GetRealVar(L"DIMSCALE", 1.0);
  double height = Dim_GetRealVar(L"DIMTXT", 2.5) * s;
  int colour = Dim_GetShortVar(L"DIMCLRT", 0);
  m_dArrow = Dim_GetRealVar(L"DIMASZ", 2.5) * s;
  m_dMargin = 0.7 * s;
  m_dGap = Dim_GetRealVar(L"DIMGAP", 0.625) * s;
  AcDbObjectId style;
  Tvx_GetTextStyleId(Dim_GetTextVar(L"DIMTXSTY"), Tvx_WorkingDatabase(), style);
  auto* text = new AcDbMText();
  text->setDatabaseDefaults(Tvx_WorkingDatabase());
  text->setContents(Tvx_SkipAsterisk(m_strNote));
  text->setAttachment(AcDbMText::kBottomLeft);
  text->setLocation(AcGePoint3d::kOrigin);
  text->setTextHeight(height);
  text->setColorIndex(static_cast<Adesk::UInt16>(colour));
  if (!style.isNull()) text->setTextStyle(style);
  m_textId = Tvx_AddToModelSpace(text);
  m_dTextWidth = 0.0;
  AcDbMText* made = nullptr;
  if (!m_textId.isNull() && acdbOpenObject(made, m_textId, AcDb::kForRead) == Acad::eOk) {
    AcGePoint3dArray box;
    made->getBoundingPoints(box);
    made->close();
    // The fourth bounding point is the bottom right corner; with the text at the origin its x is
    // the width.
    if (box.length() >= 4) m_dTextWidth = box[3].x;
  }
  // The margin counts at both ends: width 10 at DIMSCALE 1 gives 10 + 2 × 0.7 = 11.4.
  m_dShoulder = m_dTextWidth + 2 * m_dMargin;
  if (m_textId.isNull()) return;
  Tvx_SetObjectScale(m_textId, CurScale(), s);
  ads_name name{};
  // With a null set name acedSSAdd creates a new set holding just this text, which must be freed
  // before m_ss is filled again.
  if (acdbGetAdsName(name, m_textId) == Acad::eOk) acedSSAdd(name, nullptr, m_ss);
}

ChmInputs CFuncDIMCHM::Inputs() const {
  ChmInputs in;
  in.start = m_chmStart;
  in.end = m_chmEnd;
  in.type = m_nType;
  in.mode = m_nPosMode;
  in.arrow = m_dArrow;
  in.shoulder = m_dShoulder;
  in.extBeyond = m_dExtBeyond;
  in.extOffset = m_dExtOffset;
  return in;
}

int CFuncDIMCHM::Drag(ads_point out) {
  // KeyFilter finds this object through m_pCurCmd. It is removed as soon as the loop returns, so
  // that E, F and S are ordinary keys again.
  acedRegisterFilterWinMsg(&CFuncDIMCHM::KeyFilter);
  if (CDocData* data = Dim_GetDocData(nullptr)) data->m_pCurCmd = this;
  int rc = RunDragLoop(
      m_ss,
      [this] {
        m_prompts[1].Format(m_prompts[2], kKeywords[std::clamp(m_nPosMode, 0, 2)]);
        if (m_prompts[1].GetLength() > 79) m_prompts[1] = m_prompts[1].Left(79);
        SetPrompt(1);
        return m_prompts[1];
      },
      &CFuncDIMCHM::Sampler, out);
  acedRemoveFilterWinMsg(&CFuncDIMCHM::KeyFilter);
  int result = 2;
  // Replaced by the point from the loop when the drag succeeds; after a cancelled drag
  // Dim_EndDragLoop gets m_ptCur instead.
  ads_point cursor = {m_ptCur.x, m_ptCur.y, m_ptCur.z};
  if (rc == RTNORM) {
    ads_point_set(out, cursor);
  } else {
    if (m_ss[0] || m_ss[1]) {
      acedSSFree(m_ss);
      m_ss[0] = m_ss[1] = 0;
    }
    EraseNoteText();
    result = 0;
  }
  Dim_EndDragLoop(*this, cursor, true);
  return result;
}

int CFuncDIMCHM::Place() {
  AcGePoint3d s, e;
  if (!ReadChamferLine(s, e)) return RTERROR;
  m_chmStart = s;
  m_chmEnd = e;
  ads_point point = {0, 0, 0};
  if (Drag(point) != 2) return RTERROR;
  m_ptDragged.set(point[0], point[1], point[2]);
  // This is a trial whose result stays local; RunPass fills m_place after the text is remade. If
  // it fails, the text is erased before any leader exists.
  ChmPlacement check;
  if (!Chm_Construct(Inputs(), m_ptDragged, true, check)) {
    if (m_ss[0] || m_ss[1]) {
      acedSSFree(m_ss);
      m_ss[0] = m_ss[1] = 0;
    }
    EraseNoteText();
    return RTERROR;
  }
  return RTNORM;
}

// Converts the bend, base and shoulder end from UCS to WCS. The extension line's points need no
// conversion, because RunPass had them constructed in WCS. The text must be moved before its
// selection set is freed.
void CFuncDIMCHM::Commit() {
  ads_point anchor;
  AcGePoint3d bend = ToWorld(m_place.bend);
  Ldr_ToAds(bend, anchor);
  double m[16];
  Tvx_Matrix4Identity(m);
  Chm_TextTransform(anchor, m_dMargin, m_dGap, m_place.angle, m_dTextWidth, m_nType, m_place.side, m);
  ads_matrix matrix;
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) matrix[r][c] = m[r * 4 + c];
  if (m_ss[0] || m_ss[1]) acedXformSS(m_ss, matrix);

  double s = Dim_GetRealVar(L"DIMSCALE", 1.0);
  CString scale = CurScale();
  AcGePoint3dArray vertices;
  vertices.append(ToWorld(m_place.base));
  vertices.append(bend);
  // Type 0 has its text along the leader and needs two vertices; types 1 and 2 add the end of the
  // shoulder.
  if (m_nType != 0) vertices.append(ToWorld(m_place.shoulderEnd));
  auto* leader = new AcDbLeader();
  leader->setDatabaseDefaults(Tvx_WorkingDatabase());
  leader->setVisibility(AcDb::kVisible);
  CString block = Dim_GetTextVar(L"DIMLDRBLK");
  if (!block.IsEmpty()) leader->setDimldrblk(block);
  AcCmColor clrd;
  clrd.setColorIndex(static_cast<Adesk::UInt16>(Dim_GetShortVar(L"DIMCLRD", 0)));
  leader->setDimclrd(clrd);
  leader->setDimscale(s);
  // DIMASZ goes in unscaled because the leader multiplies it by its own DIMSCALE: 2.5 at scale 10
  // draws an arrow of 25, the same as m_dArrow.
  leader->setDimasz(Dim_GetRealVar(L"DIMASZ", 2.5));
  leader->setColorIndex(static_cast<Adesk::UInt16>(Chm_CurrentColourIndex()));
  for (const AcGePoint3d& v : vertices) leader->appendVertex(v);
  m_leaderId = Tvx_AddToModelSpace(leader);
  if (!m_leaderId.isNull()) Tvx_SetObjectScale(m_leaderId, scale, s);

  m_subLineId = AcDbObjectId();
  if (m_nPosMode != kChmCentre && m_place.subLine) {
    auto* sub = new AcDbLine(m_place.subStart, m_place.subEnd);
    sub->setDatabaseDefaults(Tvx_WorkingDatabase());
    sub->setColorIndex(static_cast<Adesk::UInt16>(Chm_LineColour()));
    m_subLineId = Tvx_AddToModelSpace(sub);
    if (!m_subLineId.isNull()) Tvx_SetObjectScale(m_subLineId, scale, s);
  }
  if (m_ss[0] || m_ss[1]) {
    acedSSFree(m_ss);
    m_ss[0] = m_ss[1] = 0;
  }

  TvxLeaderRecord record;
  Leader_SetRecordVertices(vertices, record);
  AcGePoint3d su, eu, sw, ew;
  if (ReadChamferLine(su, eu, &sw, &ew)) {
    Ldr_ToAds(sw, record.points[kLdrChmStartPoint]);
    Ldr_ToAds(ew, record.points[kLdrChmEndPoint]);
  }
  if (Leader_TextLowerCorners(m_textId, record.points[kLdrTextLU], record.points[kLdrTextRU])) {
    // The last segment is the leader itself for type 0 and the shoulder for types 1 and 2; its
    // direction is compared with that of the text's lower edge.
    const AcGePoint3d& from = vertices[vertices.length() - 2];
    const AcGePoint3d& to = vertices[vertices.length() - 1];
    const double* ll = record.points[kLdrTextLU];
    const double* lr = record.points[kLdrTextRU];
    double e = Tvx_NormalizeAngle(std::atan2(to.y - from.y, to.x - from.x), 6);
    double t = Tvx_NormalizeAngle(std::atan2(lr[1] - ll[1], lr[0] - ll[0]), 6);
    ads_name name{};
    if (acdbGetAdsName(name, m_textId) == Acad::eOk)
      Tvx_PlaceMTextBottom(name, record.points[kLdrTextLU], record.points[kLdrTextRU], Chm_TextFacesLeader(e, t));
  } else {
    acutPrintf(L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗");
  }
  record.leaderType = L"CHMFER";
  Leader_WriteAnnotation(m_leaderId, m_textId, AcDbObjectId(), m_lineId, m_subLineId, record);

  int kind = 2;
  CString chamfer;
  if (Tvx_SplitChamferText(m_strNote, nullptr, &chamfer, nullptr)) {
    TCHAR objectScale[256] = L"DwgScale";
    Tvx_GetObjectScale(m_leaderId, objectScale);
    double factor = wcscmp(objectScale, TVX_DWGSCALE_TEXT) == 0 ? 1.0 : s * Tvx_GetScaleFactor(objectScale);
    const double* a = record.points[kLdrChmStartPoint];
    const double* b = record.points[kLdrChmEndPoint];
    double expected = std::hypot(b[0] - a[0], b[1] - a[1]) / kSqrt2 / (factor != 0.0 ? factor : 1.0);
    int dec = std::clamp(Dim_GetShortVar(L"DIMDEC", 4), 0, 8);
    double number = wcstod(chamfer.Mid(1), nullptr);
    if (std::fabs(number - expected) < std::pow(10.0, -dec))
      kind = CString(objectScale).CompareNoCase(L"DWGSCALE") == 0 ? 0 : 1;
  }
  Tvx_ApplyDimElementStyleIds(m_lineId, m_leaderId, m_subLineId, m_textId, kind);

  // The finished entities must be forgotten here: CreateNoteText starts by erasing m_textId and
  // would otherwise delete this note when the next one is made.
  m_textId = m_leaderId = m_subLineId = AcDbObjectId();
  m_place.subLine = false;
}

void CFuncDIMCHM::OnText(int item, const TCHAR* text) {
  OnCommonText(item, text);
}

// Tiles 1 to 3 choose a type and 4 to 6 flip a switch; an unknown tile returns without reaching
// RestartCheck.
void CFuncDIMCHM::OnTile(int tile) {
  switch (tile) {
    case 1:
    case 2:
    case 3:
      m_nType = tile - 1;
      break;
    case 4:
      m_bZeroSup = !m_bZeroSup;
      break;
    case 5:
      m_bTolOn = !m_bTolOn;
      TvxDlgModeTextById(8, m_bTolOn ? 1 : 0, 0);
      TvxDlgModeTextById(10, m_bTolOn ? 1 : 0, 0);
      break;
    case 6:
      m_bTolZeroSup = !m_bTolZeroSup;
      break;
    default:
      return;
  }
  RestartCheck();
}

// Being static, it finds the command through Dim_RunningCommand. The matrix is built from identity
// at each sample, not added to the last one, because the text itself stays at the origin during
// the drag. Without a preview the matrix is left as received.
int CFuncDIMCHM::Sampler(ads_point point, ads_matrix matrix) {
  CFuncDIMCHM* cmd = Dim_RunningCommand<CFuncDIMCHM>();
  if (!cmd) return RTERROR;
  AcGePoint3d cursor(point[0], point[1], point[2]);
  AcGeMatrix3d unused;
  if (!cmd->BeginSample(cursor, unused, 0)) return RTERROR;
  acedRedraw(nullptr, 0);
  ads_point anchor = {0, 0, 0};
  int side = 0, flag = 0;
  double angle = 0.0;
  resbuf* list =
      Chm_BuildPreviewList(cmd->Inputs(), cursor, cmd->m_nType + 1,
                           cmd->m_nClrd == 0 ? Chm_CurrentColourIndex() : cmd->m_nClrd, anchor, side, angle, flag);
  cmd->m_pPreview = list;
  if (flag == 1) {
    double m[16];
    Tvx_Matrix4Identity(m);
    Chm_TextTransform(anchor, cmd->m_dMargin, cmd->m_dGap, angle, cmd->m_dTextWidth, cmd->m_nType, side, m);
    for (int r = 0; r < 4; ++r)
      for (int c = 0; c < 4; ++c) matrix[r][c] = m[r * 4 + c];
    cmd->DrawPreview();
  } else {
    acutRelRb(list);
    cmd->m_pPreview = nullptr;
  }
  cmd->EndSample(cursor, unused);
  return RTNORM;
}

// Key codes of letters equal their capitals, so e and E both arrive as 'E'. Returning true
// swallows the key before AutoCAD handles it; keys for another document or command pass through.
bool CFuncDIMCHM::KeyFilter(MSG* msg) {
  if (!msg || msg->message != WM_KEYDOWN) return false;
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data || data->Document() != acDocManager->mdiActiveDocument()) return false;
  auto* cmd = dynamic_cast<CFuncDIMCHM*>(data->m_pCurCmd);
  if (!cmd) return false;
  switch (msg->wParam) {
    case 'E':
      cmd->m_nPosMode = kChmAuto;
      return true;
    case 'F':
      cmd->m_nPosMode = kChmCentre;
      return true;
    case 'S':
      cmd->m_nPosMode = kChmSlide;
      return true;
    default:
      return false;
  }
}

// OSMODE is read first and put back last, since PickLine calls TvxDlgResetOsmode on the way. The
// document data is looked up again after the run and checked, not reused.
void Cmd_DimChm() {
  int osmode = Dim_GetShortVar(L"OSMODE", 0);
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data) return;
  // The reactor records none of the command's own entities.
  data->SetAssocBusy(1);
  Dim_RunCommandObject<CFuncDIMCHM>(1807, Dimchm_OnText, Dimchm_OnTile, [](CFuncDIMCHM* cmd) { cmd->Run(); });
  if (CDocData* after = Dim_GetDocData(nullptr)) after->SetAssocBusy(0);
  Tvx_SetOsmode(osmode);
}
