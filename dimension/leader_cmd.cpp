/*
 * Draws leaders with a text above and below the landing, one per turn, until the input ends. Run
 * sets up each turn by saving the UCS, layer and dimension variables and loading the choices into
 * the dialog; FirstInput takes the tip, CollectPoints the further points, CreateEntities builds
 * the objects and WriteRecord ties them together. Dialog callbacks arrive through OnTile and
 * OnText while an input waits; they change members and ask for a restart, which the input loops
 * see as m_nRunState 2. Picked vertices are kept in world coordinates, because a restart can turn
 * the UCS between two points.
 */
#include "leader_cmd.h"

#include <algorithm>
#include <cmath>

#include "dim_commands.h"
#include "dim_docdata.h"
#include "dimdia.h"
#include "ed/textbox.h"
#include "leader_fit.h"
#include "tvx_bind.h"
#include "tvx_curscale.h"
#include "tvx_dimgeom.h"
#include "tvx_dimstyle.h"
#include "tvx_dlgdriver.h"
#include "tvx_exports.h"
#include "tvx_layers.h"
#include "tvx_leaderxdata.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_pick.h"
#include "tvx_preview.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const CDimDialogItems kNoItems = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0};

// Kept between runs while the module is loaded.
struct LeaderChoices {
  int type = 0;
  int tolMode = 0;
};
// The constructor reads these choices and the destructor writes them back, so the next command
// object starts with the last ones.
LeaderChoices& Kept() {
  static LeaderChoices kept;
  return kept;
}

constexpr auto Ldr_TextCallback = &Dim_TextCallback<CFuncDIMLDR>;
constexpr auto Ldr_TileCallback = &Dim_TileCallback<CFuncDIMLDR>;

// The drag takes a plain function, so the running command object is looked up at each cursor move;
// without one the drag gets RTERROR.
int Ldr_Sampler(ads_point cursor, ads_matrix) {
  CFuncDIMLDR* cmd = Dim_RunningCommand<CFuncDIMLDR>();
  return cmd ? cmd->Sample(cursor) : RTERROR;
}

AcGeVector3d Dir(double a) {
  return AcGeVector3d(std::cos(a), std::sin(a), 0);
}



AcGePoint3d UcsToWcs(const AcGePoint3d& p) {
  ads_point in, out;
  Ldr_ToAds(p, in);
  Tvx_UcsToWcs(out, in);
  return Ldr_FromAds(out);
}

AcGePoint3d WcsToUcs(const AcGePoint3d& p) {
  ads_point in, out;
  Ldr_ToAds(p, in);
  Tvx_WcsToUcs(out, in);
  return Ldr_FromAds(out);
}

CString DocSetting(const TCHAR* key) {
  TCHAR value[256] = L"";
  Tvx_GetCfgCurStr(key, value, L"");
  return value;
}


bool TextBox(const TCHAR* text, double height, ads_point lo, ads_point hi) {
  if (!text || !*text) return false;
  // Group 1 is the string and 40 the height. No style is given, so the box is measured in the
  // current text style.
  resbuf* args = acutBuildList(1, text, 40, height, RTNONE);
  int rc = acedTextBox(args, lo, hi);
  acutRelRb(args);
  return rc == RTNORM;
}

// A number text without its sign and whether it had one.
CString Unsigned(const CString& text, TCHAR* sign) {
  *sign = 0;
  // "-0.02" returns "0.02" with sign '-'; "0.02" comes back unchanged with sign 0.
  if (!text.IsEmpty() && (text[0] == L'+' || text[0] == L'-')) {
    *sign = text[0];
    return text.Mid(1);
  }
  return text;
}

bool IsZeroText(const CString& text) {
  // "0", "+0.00" and also a text that is no number count as zero, as _wtof gives 0 for it.
  return std::fabs(_wtof(text)) < 1e-12;
}

}  // namespace

// Returns 0 for an empty text or a failed measurement, so callers can take the maximum of two
// widths without a test.
double Tvx_TextBoxWidth(const TCHAR* text, double height) {
  ads_point lo, hi;
  return TextBox(text, height, lo, hi) ? hi[0] - lo[0] : 0.0;
}

double Tvx_TextBoxHeight(const TCHAR* text, double height) {
  ads_point lo, hi;
  return TextBox(text, height, lo, hi) ? hi[1] - lo[1] : 0.0;
}

int Tvx_CallDimEditor() {
  const TCHAR* module = L"Orniset.arx";
  HMODULE handle = GetModuleHandle(module);
  bool loaded = false;
  // GetModuleHandle adds no reference, so only a module loaded by this call is freed below; one
  // that was already there stays loaded.
  if (!handle) {
    handle = LoadLibrary(module);
    loaded = handle != nullptr;
  }
  if (!handle) {
    acutPrintf(L"\n cannot found %s", module);
    return 0;
  }
  auto editor =
      reinterpret_cast<PFN_dll_tvx_DimEditor>(reinterpret_cast<void*>(GetProcAddress(handle, "dll_tvx_DimEditor")));
  if (!editor) {
    acutPrintf(L"\n cannot found dll_tvx_DimEditor() in %s.", module);
    if (loaded) FreeLibrary(handle);
    return 0;
  }
  editor();
  if (loaded) FreeLibrary(handle);
  return 1;
}

// Builds the MText code for a tolerance. Lower is the amount subtracted, as in DIMTM: "0.02" and
// "0.01" give \S+0.02^-0.01; while a lower of "-0.01" is shown as +0.01. The height factor is
// plusMinusFactor for the ± form and tfac for the stacked one.
CString Ldr_ToleranceStack(const CString& upper, const CString& lower, double tfac, double plusMinusFactor) {
  TCHAR factor[64] = L"";
  double u = _wtof(upper), l = _wtof(lower);
  // Compared by value as well as by text, so "0.1" and "0.10" also become ±0.1.
  if (upper == lower || std::fabs(u - l) < 1e-6) {
    acdbRToS(plusMinusFactor, -1, 10, factor);
    return CString(L"{\\H") + factor + L"x;±" + upper + L"}";
  }
  acdbRToS(tfac, -1, 10, factor);
  TCHAR sign = 0;
  CString up;
  if (IsZeroText(upper)) {
    // A zero gets a space in place of a sign, which keeps its digits under those of the signed
    // row: "0" and "0.02" give \S 0^-0.02;.
    up = CString(L" ") + Unsigned(upper, &sign);
  } else {
    CString bare = Unsigned(upper, &sign);
    up = sign ? upper : CString(L"+") + upper;
  }
  CString low;
  if (IsZeroText(lower)) {
    low = CString(L"^ ") + lower;
  } else {
    CString bare = Unsigned(lower, &sign);
    low = CString(sign == L'-' ? L"^+" : L"^-") + bare;
  }
  return CString(L"{\\H") + factor + L"x;\\S" + up + low + L";}";
}

// Goes by the length alone: "0" gives 0, "0.00" gives 2, ten characters give 8. An empty text, two
// characters or more than ten give -1, and callers then leave DIMDEC as it is.
int Ldr_TemplateDecimals(const CString& t) {
  int n = t.GetLength();
  if (n == 1) return 0;
  if (n >= 3 && n <= 10) return n - 2;
  return -1;
}

// ---- the command object ----

CFuncDIMLDR::CFuncDIMLDR(CDrag** current, std::uint32_t options)
    : CDimCmdBase(kNoItems, current, options, L"CMDDIMLDR") {
  m_nType = Kept().type;
  m_bTolMode = Kept().tolMode;
  m_prompts[0] = L"値を入力、または矢印先端の位置、または円、円弧を指示:";
  m_prompts[1] = L"値を入力、矢印先端の位置を指示:";
  m_prompts[2] = L"次の点を指示:";
}

CFuncDIMLDR::~CFuncDIMLDR() {
  Kept().type = m_nType;
  Kept().tolMode = m_bTolMode;
  // Carries the document's choices into the common settings, from which the next Run fills its
  // document again. An empty value is not written, so it cannot wipe a stored one.
  for (const TCHAR* key : {L"TvxLeaderType", L"TvxLeaderXyCod", L"TvxLeaderTxtVert"}) {
    CString value = DocSetting(key);
    if (!value.IsEmpty()) Tvx_SetCfgCmnStr(key, value);
  }
}

void CFuncDIMLDR::ShowPrompt(int k) {
  ArxCmdStep(k > 0 ? 1 : 0);
  ArxCmdSetText(m_prompts[k]);
}

void CFuncDIMLDR::ShowEnabling() {
  int on = m_bXyMode ? 1 : 0;
  TvxDlgModeTextById(7, on, on);
  TvxDlgModeTextById(101, on, on);
  TvxDlgModeTileById(5, on);
  TvxDlgModeTileById(6, on);
  TvxDlgModeTileById(9, on);
  // The tolerance fields need both modes; the tolerance switch alone leaves them disabled while
  // coordinates are off.
  int tol = m_bXyMode && m_bTolMode ? 1 : 0;
  TvxDlgModeTextById(4, tol, tol);
  TvxDlgModeTextById(6, tol, tol);
}

void CFuncDIMLDR::OnTile(int tile) {
  switch (tile) {
    case 1:
    case 2:
    case 3:
      m_nType = tile - 1;
      break;
    case 4:
      m_bXyMode = !m_bXyMode;
      break;
    case 5:
      m_bTolMode = !m_bTolMode;
      break;
    case 6:
      m_bZeroSup = !m_bZeroSup;
      break;
    case 9:
      m_bTolZeroSup = !m_bTolZeroSup;
      break;
    case 10:
      m_bVertical = !m_bVertical;
      // Stored at once because the next turn reads it from the document, and ApplyTurnVariables,
      // which stores the type and the coordinate mode, does not write this one.
      Tvx_SetCfgCurStr(L"TvxLeaderTxtVert", m_bVertical ? L"1" : L"0");
      break;
    case 7:
    case 8:
      // The editor is not opened inside the callback. The request is only noted, and the input
      // loop serves it after the wait has ended. A second press before that just changes which
      // text is edited.
      if (m_bEditorRequest) {
        m_nEditorIndex = tile - 7;
        return;
      }
      m_bEditorRequest = 1;
      m_nEditorIndex = tile - 7;
      RestartCheck();
      return;
    default:
      return;
  }
  if (tile >= 4) ShowEnabling();
  RestartCheck();
}

void CFuncDIMLDR::OnText(int item, const TCHAR* text) {
  CString value = text ? text : L"";
  switch (item) {
    case 4:
    case 6: {
      CString& stored = item == 4 ? m_strTolUpper : m_strTolLower;
      wchar_t* end = nullptr;
      std::wcstod(value, &end);
      // An empty text or one with a rest after the number, such as "0.1a", is dropped and the
      // field shows the last good value again.
      if (value.IsEmpty() || (end && *end)) {
        TvxDlgSetTextById(item, stored);
        return;
      }
      stored = value;
      double tfac = m_dSavedTfac;
      double u = _wtof(m_strTolUpper), l = _wtof(m_strTolLower);
      // Equal deviations are written as ±, which has its own height factor. 0.1 and 0.1 set
      // DIMTFAC to m_dPlusMinus; 0.1 and 0.2 go back to the value read when the turn began.
      if (std::fabs(u - l) < 1e-6) tfac = m_dPlusMinus;
      AcApDocument* doc = acDocManager->curDocument();
      // Dialog callbacks can run outside the command's hold on the document, so a write lock is
      // taken for the variable and released only if it was granted.
      bool locked = doc && acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk;
      Dim_SetRealVar(L"DIMTFAC", tfac);
      if (locked) acDocManager->unlockDocument(doc);
      RestartCheck();
      return;
    }
    case 101: {
      // The typed template applies to the leader being drawn: the restarted turn takes its
      // template from DIMDEC, so DIMDEC follows the template at once.
      m_strTemplate = value;
      int dec = Ldr_TemplateDecimals(m_strTemplate);
      if (dec >= 0) {
        AcApDocument* doc = acDocManager->curDocument();
        bool locked = doc && acDocManager->lockDocument(doc, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk;
        Dim_SetShortVar(L"DIMDEC", dec);
        if (locked) acDocManager->unlockDocument(doc);
      }
      RestartCheck();
      return;
    }
    case 9:
      m_strUpperText = value;
      if (m_strLowerText.IsEmpty()) TvxDlgSetFocusTextById(11, 1);
      return;
    case 11:
      m_strLowerText = value;
      return;
    default:
      return;
  }
}

// Passes the text to the editor and back through the setting TvxDimDlg, with TvxDimDlgMode naming
// the upper (0) or lower (1) one. If the editor cannot be called, both texts stay as they are.
void CFuncDIMLDR::ServeEditorRequest() {
  CString index;
  index.Format(L"%d", m_nEditorIndex);
  Tvx_SetCfgCurStr(L"TvxDimDlgMode", index);
  Tvx_SetCfgCurStr(L"TvxDimDlg", m_nEditorIndex == 0 ? m_strUpperText : m_strLowerText);
  if (Tvx_CallDimEditor()) {
    CString edited = DocSetting(L"TvxDimDlg");
    if (m_nEditorIndex == 0) {
      m_strUpperText = edited;
      TvxDlgSetTextById(9, edited);
    } else {
      m_strLowerText = edited;
      TvxDlgSetTextById(11, edited);
    }
  }
  // Cleared even when the editor failed, or the waiting loops would serve the same request again
  // and again.
  m_bEditorRequest = 0;
}

CString CFuncDIMLDR::CoordinatesText(const ads_point point) const {
  double lfac = Dim_GetRealVar(L"DIMLFAC", 1.0);
  int unit = Dim_GetShortVar(L"DIMUNIT", 2);
  // DIMUNIT 8 is the Windows desktop format, which acdbRToS does not know, so decimal is used.
  // Point (12.5,3) with DIMLFAC 2 and DIMZIN 8 gives "(25,6)".
  if (unit == 8) unit = 2;
  int dec = Dim_GetShortVar(L"DIMDEC", 4);
  TCHAR x[64] = L"", y[64] = L"";
  acdbRToS(point[0] * lfac, unit, dec, x);
  acdbRToS(point[1] * lfac, unit, dec, y);
  CString text;
  text.Format(L"(%s,%s)", x, y);
  return text;
}

// Brings the UCS, the document settings and the dimension variables in line with the dialog. It
// runs once after the first input and again after each restart while points are being picked.
void CFuncDIMLDR::ApplyTurnVariables() {
  if (m_bVertical)
    Tvx_UcsRotateZ(L"DIM_LEADER", 90.0);
  else
    Tvx_UcsRestore(L"DIM_LEADER");
  CString type;
  type.Format(L"%d", m_nType);
  Tvx_SetCfgCurStr(L"TvxLeaderType", type);
  Tvx_SetCfgCurStr(L"TvxLeaderXyCod", m_bXyMode ? L"1" : L"0");
  Dim_SetShortVar(L"DIMZIN", m_bZeroSup ? 8 : 0);
  Dim_SetShortVar(L"DIMTZIN", m_bTolZeroSup ? 8 : 0);
  if (m_bTolMode) {
    // Both deviations share one precision, so the longer one decides: "0.1" with "0.025" needs 3
    // decimals.
    Dim_SetShortVar(L"DIMTDEC", std::max(Dim_DecimalDigits(m_strTolUpper), Dim_DecimalDigits(m_strTolLower)));
    Dim_SetRealVar(L"DIMTP", _wtof(m_strTolUpper));
    Dim_SetRealVar(L"DIMTM", _wtof(m_strTolLower));
  }
  int dec = Ldr_TemplateDecimals(m_strTemplate);
  if (dec >= 0) Dim_SetShortVar(L"DIMDEC", dec);
}

// Waits for the arrow tip or a circle or arc. Returns 1 with a point, 0 when the input ends or
// fails, and 2 when a dialog change asks for a new turn. An entity that was hit is returned in
// picked, else picked stays zero.
int CFuncDIMLDR::FirstInput(ads_point point, ads_name& picked, int* bits) {
  for (;;) {
    m_nRunState = 1;
    ShowPrompt(0);
    AcDbObjectId id;
    *bits = thunk_tvx_entselp(nullptr, m_prompts[0], m_prompts[1], 6, &id, point, nullptr);
    int state = m_nRunState;
    m_nRunState = 0;
    // Tested before the state, because an editor button asks for a restart too. It only interrupts
    // the wait and does not begin the turn again.
    if (m_bEditorRequest) {
      ServeEditorRequest();
      continue;
    }
    if (state == 2) return 2;  // a dialog change: the turn begins again
    if (*bits == 0 || (*bits & 0x300)) return 0;
    picked[0] = picked[1] = 0;
    if ((*bits & 1) && !id.isNull() && acdbGetAdsName(picked, id) != Acad::eOk) return 0;
    return 1;
  }
}

int CFuncDIMLDR::Sample(ads_point cursor) {
  AcGePoint3d cur(cursor[0], cursor[1], cursor[2]);
  if (!BeginSample(cur, AcGeMatrix3d::kIdentity, 0)) return RTNORM;
  resbuf autosnap{};
  int snapBits = acedGetVar(L"AUTOSNAP", &autosnap) == RTNORM ? autosnap.resval.rint : 0;
  // Bit 8 of AUTOSNAP is polar tracking. A temporary tracking point is set at the base on the
  // first sample, and again only when the cursor comes back after leaving the aperture; without
  // that flag each sample near the base would send the command.
  if (snapBits & 8) {
    bool inside = Tvx_IsInAperture(cursor, m_ptBase);
    if (m_bFirstSample || (m_bLeftAperture && inside)) {
      Tvx_SendCommandString(L"_TT _NON @\n");
      m_bLeftAperture = 0;
    } else if (!inside) {
      m_bLeftAperture = 1;
    }
    m_bTracking = 1;
  } else if (m_bTracking) {
    Tvx_SendCommandString(L"TT NON @\n");
    m_bTracking = 0;
  }
  m_bFirstSample = 0;
  ads_point p = {cursor[0], cursor[1], cursor[2]};
  // Filter 1 keeps the base's y and filter 2 its x; ortho counts only without a filter. Base
  // (10,5) and cursor (30,8) with filter 1 give (30,5). CollectPoints applies the same rule to the
  // final point, and the two must agree or the leader differs from its preview.
  int filter = Tvx_GetIsXYFilter();
  if (filter == 1)
    p[1] = m_ptBase[1];
  else if (filter == 2)
    p[0] = m_ptBase[0];
  else if (Tvx_IsOrthoMode()) {
    AcGePoint3d o;
    OrthoPoint(o, Ldr_FromAds(m_ptBase), Ldr_FromAds(p));
    Ldr_ToAds(o, p);
  }
  int status = 0;
  // The radius matters only for the first segment, whose tip sits on the circle; from the second
  // point on the tip has already been moved there.
  resbuf* list = TvxGetLeaderVectors(m_nType + 1, 256, m_ptBase, m_points.size() == 1 ? m_dRadius : 0.0, p,
                                     &status);
  if (!list) {
    acutPrintf(L"\nads_buildlist() エラー: メモリーが足りません");
  } else {
    // The old preview goes only once the new list exists, so a failed build leaves the last
    // picture on screen.
    ClearPreview();
    m_pPreview = list;
    DrawPreview();
  }
  EndSample(cur, AcGeMatrix3d::kIdentity);
  return RTNORM;
}

void CFuncDIMLDR::DrawSegments() {
  // acedGrDraw takes UCS points, hence the conversion. The redraw after each drag wipes these
  // vectors, so they are drawn anew for every point.
  for (size_t i = 1; i < m_points.size(); ++i) {
    ads_point a, b;
    Ldr_ToAds(WcsToUcs(m_points[i - 1]), a);
    Ldr_ToAds(WcsToUcs(m_points[i]), b);
    acedGrDraw(a, b, 256, 0);
  }
}

// Picks points until Enter, which returns RTNORM; any other end returns the drag's own code and
// the turn creates nothing. Enter right after the tip leaves a single point, and CreateEntities
// then draws nothing.
int CFuncDIMLDR::CollectPoints() {
  for (;;) {
    if (m_points.empty()) {
      m_points.push_back(UcsToWcs(Ldr_FromAds(m_ptFirst)));
      ads_point_set(m_ptFirst, m_ptBase);
    } else {
      Ldr_ToAds(WcsToUcs(m_points.back()), m_ptBase);
    }
    DrawSegments();
    // LASTPOINT is what "@" refers to, both in typed relative input and in the tracking command
    // that Sample sends.
    resbuf last{};
    last.restype = RT3DPOINT;
    ads_point_set(m_ptBase, last.resval.rpoint);
    acedSetVar(L"LASTPOINT", &last);
    CString prompt = CString(L' ', 40) + L"\r" + m_prompts[2] + L" ";
    ShowPrompt(2);
    m_bFirstSample = 1;
    m_nRunState = 1;
    ads_point result;
    int rc = DragGen(m_tmpSS, prompt, 0, Ldr_Sampler, result);
    int state = m_nRunState;
    m_nRunState = 0;
    ClearPreview();
    acedRedraw(nullptr, 0);
    // Unlike a restart at the first input, this one keeps the points picked so far: only the
    // variables are applied again and the drag resumes from the last vertex.
    if (m_bEditorRequest || state == 2) {
      const bool editor = m_bEditorRequest != 0;
      if (editor) ServeEditorRequest();
      ApplyTurnVariables();
      // A template typed while the points are picked gives the coordinates its decimals.
      if (!editor && m_bXyMode) {
        m_strUpperText = CoordinatesText(m_ptFirst);
        TvxDlgSetTextById(9, m_strUpperText);
      }
      continue;
    }
    if (rc == RTNONE) return RTNORM;
    if (rc != RTNORM) return rc;
    int filter = ClearXYFilter();
    if (filter == 1)
      result[1] = m_ptBase[1];
    else if (filter == 2)
      result[0] = m_ptBase[0];
    else if (Tvx_IsOrthoMode()) {
      AcGePoint3d o;
      OrthoPoint(o, Ldr_FromAds(m_ptBase), Ldr_FromAds(result));
      Ldr_ToAds(o, result);
    }
    m_points.push_back(UcsToWcs(Ldr_FromAds(result)));
    if (m_points.size() == 2 && m_dRadius > 0.0) {
      // A picked circle: the arrow tip sits on it, towards the second point.
      AcGeVector3d d = m_points[1] - m_points[0];
      // Centre (0,0), radius 5 and second point (20,0) put the tip at (5,0). A second point on the
      // centre has no direction, so the tip is left there. m_ptFirst keeps the centre, which is
      // what the coordinates text shows.
      if (d.length() > 1e-12) m_points[0] = m_points[0] + d.normal() * m_dRadius;
    }
  }
}

// Places the texts in UCS terms, converts each location to world coordinates and builds the leader
// last, as the landing length depends on the text widths. The three ids are reset first, so after
// an early return WriteRecord finds nothing to record.
void CFuncDIMLDR::CreateEntities() {
  m_firstTextId = m_secondTextId = m_leaderId = AcDbObjectId();
  size_t n = m_points.size();
  if (n < 2) return;
  double ds = Dim_GetRealVar(L"DIMSCALE", 1.0);
  // DIMSCALE may be 0, which would shrink every size below to nothing.
  if (ds == 0.0) ds = 1.0;
  double g = 0.7 * ds, gap = Dim_GetRealVar(L"DIMGAP", 0.625) * ds;
  double txt = Dim_GetRealVar(L"DIMTXT", 2.5);
  AcGePoint3d p = WcsToUcs(m_points[n - 1]), q = WcsToUcs(m_points[n - 2]);
  // Direction in which the texts extend from the last point p. Type 0 goes back along the last
  // segment towards q; type 1 goes level away from q, type 2 level back over it. With q (0,0) and
  // p (30,10), type 1 gives 0 and type 2 gives pi.
  double d = m_nType == 0 ? std::atan2(q.y - p.y, q.x - p.x)
                          : (m_nType == 1 ? (p.x > q.x ? 0.0 : kPi) : (p.x > q.x ? kPi : 0.0));
  double r = Tvx_FoldAngle(d, 6);
  double worldRotation = Tvx_AngleUcsToWcs(r);
  AcDbObjectId style;
  Tvx_GetTextStyleId(Dim_GetTextVar(L"DIMTXSTY"), Tvx_WorkingDatabase(), style);
  int colour = Dim_GetShortVar(L"DIMCLRT", 0);
  // A leading asterisk only marks a text to be kept for the next turn and is not drawn.
  CString upper = Tvx_SkipAsterisk(m_strUpperText), lower = Tvx_SkipAsterisk(m_strLowerText);
  double w1 = Tvx_TextBoxWidth(upper, txt) * ds, w2 = Tvx_TextBoxWidth(lower, txt) * ds;
  double h2 = Tvx_TextBoxHeight(lower, txt) * ds;
  double w = std::max(w1, w2);
  bool right = std::cos(d) > 0;
  CString scale = DocSetting(L"TvxCurSc");

  // Expects a UCS location for the text's lower left corner and returns the id of the text added
  // to model space.
  auto makeText = [&](const CString& contents, const AcGePoint3d& ucsLocation) {
    auto* text = new AcDbMText();
    text->setDatabaseDefaults(Tvx_WorkingDatabase());
    text->setContents(contents);
    text->setTextHeight(txt * ds);
    if (!style.isNull()) text->setTextStyle(style);
    text->setColorIndex(static_cast<Adesk::UInt16>(colour));
    text->setAttachment(AcDbMText::kBottomLeft);
    text->setRotation(worldRotation);
    text->setLocation(UcsToWcs(ucsLocation));
    AcDbObjectId id = Tvx_AddToModelSpace(text);
    Tvx_SetObjectScale(id, scale, ds);
    return id;
  };

  if (!upper.IsEmpty()) {
    if (right) {
      m_firstTextId = makeText(upper, p + Dir(d) * g + Dir(d + kPi / 2) * gap);
    } else {
      // Leftwards the text must start at its far end, so its width has to be known first. It is
      // created at p, measured and then moved. actualWidth is the width as laid out, while the
      // text box counts format codes as characters. With d = pi, d - pi/2 points up.
      m_firstTextId = makeText(upper, p);
      AcDbMText* text = nullptr;
      if (acdbOpenObject(text, m_firstTextId, AcDb::kForWrite) == Acad::eOk) {
        w = std::max(text->actualWidth(), w2);
        text->setLocation(UcsToWcs(p + Dir(d) * (w + g) + Dir(d - kPi / 2) * gap));
        text->close();
      }
    }
  }
  // Level types get a landing as an extra vertex, longer than the wider text by g at each end:
  // with scale 1 and w = 10 it is 11.4 long. For type 0 the last segment itself carries the text.
  if (m_nType != 0 && (!upper.IsEmpty() || !lower.IsEmpty()))
    m_points.push_back(UcsToWcs(p + Dir(d) * (2 * g + w)));
  if (!lower.IsEmpty()) {
    // Both branches start at the left end of the text, and side points downwards in each: -pi/2
    // for d = 0, 3pi/2 for d = pi. The text hangs by its bottom corner, so its height is added to
    // the distance.
    AcGePoint3d b = right ? p + Dir(d) * g : p + Dir(d) * (w + g);
    double side = right ? d - kPi / 2 : d + kPi / 2;
    m_secondTextId = makeText(lower, b + Dir(side) * (h2 + g));
    Tvx_PlaceMTextTop(m_secondTextId, true);
  }

  auto* leader = new AcDbLeader();
  leader->setDatabaseDefaults(Tvx_WorkingDatabase());
  CString block = Dim_GetTextVar(L"DIMLDRBLK");
  if (!block.IsEmpty()) leader->setDimldrblk(block);
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(Dim_GetShortVar(L"DIMCLRD", 0)));
  leader->setDimclrd(c);
  leader->setDimscale(ds);
  leader->setDimasz(Dim_GetRealVar(L"DIMASZ", 2.5));
  for (const AcGePoint3d& v : m_points) leader->appendVertex(v);
  m_leaderId = Tvx_AddToModelSpace(leader);

  // Texts parallel to the landing are anchored on the side facing the leader.
  size_t m = m_points.size();
  AcGePoint3d from = m_points[m - 2], to = m_points[m - 1];
  double landing = Tvx_NormalizeAngle(std::atan2(to.y - from.y, to.x - from.x), 6);
  for (AcDbObjectId id : {m_firstTextId, m_secondTextId}) {
    if (id.isNull()) continue;
    AcDbMText* text = nullptr;
    if (acdbOpenObject(text, id, AcDb::kForRead) != Acad::eOk) continue;
    AcGePoint3dArray box;
    text->getBoundingPoints(box);
    text->close();
    // Corners 2 and 3 are the lower left and lower right, so their direction is the text's
    // baseline. Fewer than four corners give no angle and the text is left alone.
    if (box.length() < 4) continue;
    double angle = Tvx_NormalizeAngle(std::atan2(box[3].y - box[2].y, box[3].x - box[2].x), 6);
    int answer = Chm_TextFacesLeader(landing, angle);
    // Answer 2 leaves the text as placed; 0 and 1 select the anchoring side.
    if (answer == 2) continue;
    if (id == m_firstTextId) {
      ads_name name;
      ads_point ll, lr;
      Ldr_ToAds(box[2], ll);
      Ldr_ToAds(box[3], lr);
      if (acdbGetAdsName(name, id) == Acad::eOk) Tvx_PlaceMTextBottom(name, ll, lr, answer);
    } else {
      Tvx_PlaceMTextTop(id, answer == 1);
    }
  }
}

void CFuncDIMLDR::WriteRecord() {
  // A leader without texts stays a plain leader with no record.
  if (m_firstTextId.isNull() && m_secondTextId.isNull()) return;
  TvxLeaderRecord r;
  AcGePoint3dArray vertices;
  for (const AcGePoint3d& v : m_points) vertices.append(v);
  Leader_SetRecordVertices(vertices, r);
  Leader_TextLowerCorners(m_firstTextId, r.points[kLdrTextLU], r.points[kLdrTextRU]);
  Leader_TextLowerCorners(m_secondTextId, r.points[kLdrTextLD], r.points[kLdrTextRD]);
  r.leaderType = m_nType == 0 ? L"LEADER_PARA" : L"LEADER_LEVEL";
  Leader_WriteAnnotation(m_leaderId, m_firstTextId, m_secondTextId, AcDbObjectId(), AcDbObjectId(), r);
  m_firstTextId = m_secondTextId = m_leaderId = AcDbObjectId();
}

int CFuncDIMLDR::Run() {
  Tvx_UseCurDimStyle();
  // Starts the document from the common settings; a key never stored becomes "0" in both places.
  // The destructor copies the other way.
  for (const TCHAR* key : {L"TvxLeaderType", L"TvxLeaderXyCod", L"TvxLeaderTxtVert"}) {
    TCHAR value[256] = L"";
    Tvx_GetCfgCmnStr(key, value, L"");
    if (!value[0]) {
      Tvx_SetCfgCmnStr(key, L"0");
      wcscpy(value, L"0");
    }
    Tvx_SetCfgCurStr(key, value);
  }
  m_strTolUpper = Dim_FormatDialogNumber(Dim_GetRealVar(L"DIMTP", 0.0));
  m_strTolLower = Dim_FormatDialogNumber(Dim_GetRealVar(L"DIMTM", 0.0));
  TvxDlgSetTextById(4, m_strTolUpper);
  TvxDlgSetTextById(6, m_strTolLower);
  TvxDlgShowTile(9, 0);

  for (;;) {
    Tvx_UndoNextGroup();
    if (!m_pLayer) m_pLayer = new CTvxLayManager(0, 4);
    m_pLayer->SetCurrent(-1);
    Tvx_UcsSave(L"DIM_LEADER");
    CDimSavedVars saved;
    // Only the listed variables return to their old values after the turn. DIMDEC, DIMZIN and
    // DIMTZIN are left out, and the next turn reads the dialog's choices back from them.
    saved.Save({L"DIMFIT", L"DIMASO", L"DIMTFAC", L"DIMLFAC", L"DIMPOST", L"CELTYPE"});
    m_dSavedTfac = Dim_GetRealVar(L"DIMTFAC", 1.0);
    m_dPlusMinus = _wtof(Dim_CommonSetting(L"TvxDIMTFACPLMI", L"0.7"));
    m_strScale = DocSetting(L"TvxCurSc");
    Dim_SetShortVar(L"DIMASO", 1);
    int fit = Dim_GetShortVar(L"DIMFIT", 3);
    if (fit >= 3 && fit <= 5) Dim_SetShortVar(L"DIMFIT", 1);
    Dim_SetTextVar(L"DIMPOST", L"<>");

    m_nType = _wtoi(DocSetting(L"TvxLeaderType"));
    if (m_nType < 0 || m_nType > 2) m_nType = 0;
    m_bXyMode = DocSetting(L"TvxLeaderXyCod") == L"1";
    m_bVertical = DocSetting(L"TvxLeaderTxtVert") == L"1";
    for (int t = 1; t <= 3; ++t) TvxDlgSetTileById(t, t == m_nType + 1 ? 1 : 0);
    TvxDlgSetTileById(4, m_bXyMode);
    TvxDlgSetTileById(10, m_bVertical);
    TvxDlgSetTileById(5, m_bTolMode);
    m_bZeroSup = Dim_GetShortVar(L"DIMZIN", 0) != 0;
    m_bTolZeroSup = Dim_GetShortVar(L"DIMTZIN", 0) != 0;
    TvxDlgSetTileById(6, m_bZeroSup);
    TvxDlgSetTileById(9, m_bTolZeroSup);
    ShowEnabling();
    int dimdec = Dim_GetShortVar(L"DIMDEC", 4);
    // The reverse of Ldr_TemplateDecimals: 2 gives "0.00" and 0 gives "0". Outside 0 to 8 the
    // former template stays.
    if (dimdec >= 0 && dimdec <= 8) m_strTemplate = dimdec == 0 ? CString(L"0") : L"0." + CString(L'0', dimdec);
    TvxDlgSetTextById(101, m_strTemplate);
    // Texts last for one leader unless they begin with an asterisk; the same test follows the
    // creation of the entities.
    if (!m_strUpperText.IsEmpty() && m_strUpperText[0] != L'*') m_strUpperText.Empty();
    if (!m_strLowerText.IsEmpty() && m_strLowerText[0] != L'*') m_strLowerText.Empty();
    TvxDlgSetTextById(9, m_strUpperText);
    TvxDlgSetTextById(11, m_strLowerText);
    if (!m_bXyMode && m_strUpperText.IsEmpty()) TvxDlgSetFocusTextById(9, 1);

    ads_point point = {0, 0, 0};
    ads_name picked = {0, 0};
    int bits = 0;
    int first = FirstInput(point, picked, &bits);
    bool finished = false;
    bool error = false;
    if (first == 1) {
      AcDbObjectId pickedId;
      if (picked[0] || picked[1]) acdbGetObjectId(pickedId, picked);
      int scaleRc = TakeScaleAt(point, (bits & 1) ? picked : nullptr, true);
      m_dRadius = 0.0;
      ads_point_set(point, m_ptFirst);
      AcDbEntity* entity = nullptr;
      if (scaleRc == RTERROR) {
        // No return here: the variables, UCS, scale, layer and undo group below must be put back
        // first.
        error = true;
      } else if (!pickedId.isNull() && acdbOpenObject(entity, pickedId, AcDb::kForRead) == Acad::eOk) {
        AcDbCircle* circle = AcDbCircle::cast(entity);
        AcDbArc* arc = AcDbArc::cast(entity);
        if (circle || arc) {
          AcGePoint3d centre = circle ? circle->center() : arc->center();
          m_dRadius = circle ? circle->radius() : arc->radius();
          // The database holds the centre in world coordinates, while m_ptFirst is a UCS point
          // like the picked one.
          Ldr_ToAds(WcsToUcs(centre), m_ptFirst);
        }
        entity->close();
      }
      if (!error) {
        ApplyTurnVariables();
        if (m_bXyMode) {
          m_strUpperText = CoordinatesText(m_ptFirst);
          TvxDlgSetTextById(9, m_strUpperText);
        }
        m_points.clear();
        int rc = CollectPoints();
        if (rc == RTNORM) {
          if (m_bXyMode && m_bTolMode) {
            double tfac = Dim_GetRealVar(L"DIMTFAC", 1.0);
            CString stack = Ldr_ToleranceStack(m_strTolUpper, m_strTolLower, tfac, m_dPlusMinus);
            CString x, y;
            // Puts the tolerance behind both numbers: in "(12.5,3.0)" the comma is at 5, so the
            // stack goes after "(12.5" and again between ",3.0" and the closing bracket.
            int comma = m_strUpperText.Find(L',');
            CString text = m_strUpperText;
            if (comma > 0 && text.Right(1) == L")")
              text = text.Left(comma) + stack + text.Mid(comma, text.GetLength() - comma - 1) + stack + L")";
            CString align;
            // The MText code \A takes 0, 1 or 2 for bottom, middle or top, the same values as
            // DIMTOLJ.
            align.Format(L"\\A%d;", Dim_GetShortVar(L"DIMTOLJ", 1));
            m_strUpperText = align + text;
            Dim_SetShortVar(L"DIMTOL", 0);
          }
          CreateEntities();
          WriteRecord();
          if (!m_strUpperText.IsEmpty() && m_strUpperText[0] != L'*') m_strUpperText.Empty();
          if (!m_strLowerText.IsEmpty() && m_strLowerText[0] != L'*') m_strLowerText.Empty();
          finished = true;
        }
      }
    }
    // Reached after every outcome of the turn, including a cancelled or failed one, so the next
    // turn saves clean values and not those set by this one.
    saved.Restore();
    Tvx_UcsRestore(L"DIM_LEADER");
    Tvx_SetCurScaleText(m_strScale);
    m_pLayer->RestoreCurrent();
    Tvx_UndoEnd();
    if (error) return RTERROR;
    if (first == 2) {
      // The next turn reads its choices from the document settings: a tile pressed while the first
      // input waited must survive the restart.
      CString type;
      type.Format(L"%d", m_nType);
      Tvx_SetCfgCurStr(L"TvxLeaderType", type);
      Tvx_SetCfgCurStr(L"TvxLeaderXyCod", m_bXyMode ? L"1" : L"0");
      continue;
    }
    // A drawn leader leads to the next turn; ending either input without one leaves the loop.
    if (finished) continue;
    break;
  }
  ClearGrVecs();
  acedCommandS(RTNONE);
  acedRestoreStatusBar();
  TvxDlgUnload();
  return RTNORM;
}

void Cmd_Leader() {
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data) return;
  // The reactor records none of the command's own entities.
  data->SetAssocBusy(1);
  Dim_RunCommandObject<CFuncDIMLDR>(0x75B, Ldr_TextCallback, Ldr_TileCallback,
                                    [](CFuncDIMLDR* cmd) { cmd->Run(); });
  // The document data is fetched anew, as the pointer from before may no longer hold after the
  // command; the flag must be cleared or the reactor would stay off.
  if (CDocData* after = Dim_GetDocData(nullptr)) after->SetAssocBusy(0);
}
