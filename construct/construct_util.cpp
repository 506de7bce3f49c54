/*
 * Carries construction elements between the drawing, the solvers and the dialogs. Con_ReadElement
 * turns a picked object into UCS geometry; resulting lines stay in the UCS as a base and an angle
 * until Con_AppendXline or Con_PreviewXline converts them to the WCS. Con_AppendXlineStep wraps
 * several appends in one undo group. On the dialog side, ConValueList changes its texts, its
 * values and the dialog's list 1 together, while the kept texts carry a list from one run to the
 * next.
 */
#include "construct_util.h"

#include "circle_solve.h"
#include "construct_module.h"
#include "construct_lines.h"
#include "tvx_isoview.h"
#include "tvx_undo.h"

#include <cmath>

#include "tvx_colors.h"
#include "tvx_drafting.h"
#include "tvx_dlgdriver.h"
#include "tvx_draftline.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

// *value is written only on success, so a caller's default survives a text that does not evaluate.
// Null and empty texts are turned away before the calculator is called.
bool Con_EvalText(const TCHAR* text, double* value) {
  if (!text || !*text) return false;
  TCHAR out[256] = L"";
  double v = 0.0;
  if (!Tvx_EvalCalText(text, out, 256, &v)) return false;
  *value = v;
  return true;
}

double Con_CurScale() {
  return Tvx_GetCurScale();
}

CString Con_RealText(double value) {
  TCHAR buf[64] = L"";
  acdbRToS(value, 2, -1, buf);
  return buf;
}

CString Con_RealText10(double value) {
  TCHAR buf[64] = L"";
  Tvx_RToS(value, -1, 10, buf, 64);
  return buf;
}

namespace {

// acedTrans between the WCS (0) and the UCS (1); a displacement when disp is 1.
AcGePoint3d Trans(double x, double y, double z, int from, int to, int disp) {
  // out starts as a copy of the input, so it holds defined coordinates even if acedTrans writes
  // nothing.
  ads_point a = {x, y, z}, out = {x, y, z};
  resbuf rbFrom{}, rbTo{};
  rbFrom.restype = rbTo.restype = RTSHORT;
  rbFrom.resval.rint = static_cast<short>(from);
  rbTo.resval.rint = static_cast<short>(to);
  acedTrans(a, &rbFrom, &rbTo, disp, out);
  return AcGePoint3d(out[0], out[1], out[2]);
}

}  // namespace

AcGePoint3d Con_UcsToWcs(const AcGePoint3d& p) {
  return Trans(p.x, p.y, p.z, 1, 0, 0);
}

AcGePoint3d Con_WcsToUcs(const AcGePoint3d& p) {
  return Trans(p.x, p.y, p.z, 0, 1, 0);
}

AcGeVector3d Con_UcsToWcsVector(const AcGeVector3d& v) {
  // As a displacement the vector is turned but not shifted by the UCS origin. With an unrotated
  // UCS at (10,0,0), the vector (1,0,0) stays (1,0,0), whereas the point (1,0,0) becomes (11,0,0).
  return Trans(v.x, v.y, v.z, 1, 0, 1).asVector();
}

int Con_DraftFallbackColor() {
  int color = Tvx_GetCfgCmnInt(L"TvxLineType/Col001", 134);
  if (color == 256) color = Tvx_GetCfgCmnInt(L"TvxLineType/Lcl001", 134);
  return color;
}

void Con_ShowPrompt(const TCHAR* prompt) {
  ArxCmdSetText(prompt);
  acutPrintf(L"\n%s", prompt);
}

bool Con_AppendXline(CTvxDraftInfo* draft, bool applyDraft, const AcGePoint3d& baseUcs, double angle) {
  auto* xline = new AcDbXline();
  xline->setDatabaseDefaults();
  xline->setBasePoint(Con_UcsToWcs(baseUcs));
  xline->setUnitDir(Con_UcsToWcsVector(AcGeVector3d(std::cos(angle), std::sin(angle), 0.0)));
  // The draft properties come after setDatabaseDefaults, which would otherwise overwrite them.
  if (applyDraft && draft) draft->ApplyToEntity(xline);
  return !Tvx_AddToModelSpace(xline).isNull();
}

void Con_DrawDraftXline(AcGiWorldDraw* draw, const AcGePoint3d& p1, const AcGePoint3d& p2, int fallbackColor) {
  // Points this close together give no usable direction for a line.
  if (!draw || p1.distanceTo(p2) < 1e-12) return;
  int color = fallbackColor;
  AcDbObjectId linetype;
  if (!Tvx_GetElementColorLinetype(1, color, linetype)) {
    // Both values were handed to the lookup as outputs, so both are set again in case it changed
    // one before failing.
    color = fallbackColor;
    linetype = AcDbObjectId();
  }
  Tvx_DrawPreviewXline(draw, p1, p2, color, linetype);
}

// Takes over the token list and releases it whatever the status. The caller must pass a list that
// acutRelRb can free and must not use it afterwards.
int Con_HostCommand(resbuf* tokens) {
  int rc = acedCmdS(tokens);
  acutRelRb(tokens);
  return rc;
}

void Con_FinishHostInput() {
  // This node lives on the stack, so it goes straight to acedCmdS and not through Con_HostCommand,
  // which would release it.
  resbuf none{};
  none.restype = RTNONE;
  acedCmdS(&none);
}

void Con_StatusText(const TCHAR* text) {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(text);
}

// *out may be partly filled when the result is false, so it is to be used only after true. The
// object is closed on every path once it has been opened.
bool Con_ReadElement(AcDbObjectId id, const AcGePoint3d& pickUcs, ConElement* out) {
  AcDbEntity* entity = nullptr;
  if (id.isNull() || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  bool ok = true;
  AcGePoint3d p1, p2;
  out->point = {pickUcs.x, pickUcs.y};
  if (auto* line = AcDbLine::cast(entity)) {
    p1 = line->startPoint();
    p2 = line->endPoint();
    out->kind = kConLine;
  } else if (auto* xline = AcDbXline::cast(entity)) {
    p1 = xline->basePoint();
    // A second point one unit along the direction lets construction lines and rays share the
    // two-point path of lines. A ray thereby counts as its whole line, also behind its base.
    p2 = p1 + xline->unitDir();
    out->kind = kConLine;
  } else if (auto* ray = AcDbRay::cast(entity)) {
    p1 = ray->basePoint();
    p2 = p1 + ray->unitDir();
    out->kind = kConLine;
  } else if (auto* circle = AcDbCircle::cast(entity)) {
    AcGePoint3d c = Con_WcsToUcs(circle->center());
    out->kind = kConCircle;
    out->circle = {c.x, c.y, circle->radius()};
  } else if (auto* arc = AcDbArc::cast(entity)) {
    AcGePoint3d c = Con_WcsToUcs(arc->center());
    out->kind = kConCircle;
    out->circle = {c.x, c.y, arc->radius()};
  } else {
    ok = false;
  }
  entity->close();
  if (ok && out->kind == kConLine) {
    // Both points are converted before the line is built, so the line is in UCS coordinates like
    // the pick point. Only x and y enter it.
    AcGePoint3d u1 = Con_WcsToUcs(p1), u2 = Con_WcsToUcs(p2);
    int found = 0;
    Geo2d_LineFromPoints(u1.x, u1.y, u2.x, u2.y, &found, &out->line);
    ok = found != 0;
  }
  return ok;
}

bool Con_AppendXlineStep(CTvxDraftInfo* draft, const ConXline* lines, int count) {
  bool hojo = draft && draft->GetHojoMode() != 0;
  Tvx_UndoNextGroup();
  bool ok = true;
  // The append stands to the left of && so that it runs even after an earlier failure. If the
  // second of three lines fails, the first and third are still appended and the result is false.
  for (int i = 0; i < count; ++i)
    ok = Con_AppendXline(draft, hojo, AcGePoint3d(lines[i].base.x, lines[i].base.y, 0), lines[i].angle) && ok;
  // Reached after failed appends too, so the group opened above is closed in either case.
  Tvx_UndoEnd();
  return ok;
}

void Con_PreviewXline(AcGiWorldDraw* draw, const ConXline& line, int fallbackColor) {
  double d = Tvx_GetViewDiagonal();
  // The negated test also catches NaN, which d <= 0 would let through.
  if (!(d > 0)) d = 1e6;
  AcGePoint3d base(line.base.x, line.base.y, 0);
  AcGeVector3d dir(std::cos(line.angle) * d, std::sin(line.angle) * d, 0);
  Con_DrawDraftXline(draw, Con_UcsToWcs(base - dir), Con_UcsToWcs(base + dir), fallbackColor);
}

bool ConValueList::Add(const CString& t, double v) {
  // Tested before anything is stored, so a refused entry leaves the texts, the values and the
  // dialog unchanged.
  if (text.size() >= 128) {
    acutPrintf(L"\n入力項目は 128 個までです");
    return false;
  }
  text.push_back(t);
  value.push_back(v);
  TvxDlgAddCmbList(1, t);
  return true;
}

bool ConValueList::Remove(const CString& t) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] != t) continue;
    // Text and value at the same index belong together, so both are erased. Returning straight
    // afterwards leaves further entries with an equal text in place.
    text.erase(text.begin() + static_cast<long>(i));
    value.erase(value.begin() + static_cast<long>(i));
    TvxDlgDelCmbListById(1, t);
    return true;
  }
  return false;
}

void ConValueList::Clear() {
  text.clear();
  value.clear();
  TvxDlgClrCmbList(1);
}

// Adds to whatever the list already holds and fills the dialog through Add, so the limit of 128
// applies here as well.
void ConValueList::Restore(const CStringArray& kept, bool plainNumber) {
  for (int i = 0; i < kept.GetSize(); ++i) {
    double v = 0;
    // _wtof reads the leading number: with plainNumber, a text "12abc" that does not evaluate
    // gives 12, and "abc" gives 0.
    if (!Con_EvalText(kept[i], &v)) v = plainNumber ? _wtof(kept[i]) : 0;
    Add(kept[i], v);
  }
}

void ConValueList::Keep(CStringArray& kept) const {
  kept.RemoveAll();
  for (const CString& t : text) kept.Add(t);
}

void Con_AngleDialogMode(int mode, bool pair, bool listEmpty) {
  bool list = mode == 3;
  TvxDlgModeTextById(2, list ? 1 : 0, 0);
  TvxDlgModeCmbList(1, list ? 1 : 0);
  TvxDlgModeTileById(5, list ? 1 : 0);
  TvxDlgModeTileById(6, list ? 1 : 0);
  bool pairMode = mode == 0 || mode == 1;
  TvxDlgModeTextById(3, pairMode ? 1 : 0, 0);
  TvxDlgModeTileById(7, pairMode ? 1 : 0);
  // Texts 4 and 5 need both a pair mode and the pair switch: in mode 1 with pair off, text 3 and
  // tile 7 get 1 while these two get 0.
  TvxDlgModeTextById(4, pairMode && pair ? 1 : 0, 0);
  TvxDlgModeTextById(5, pairMode && pair ? 1 : 0, 0);
  if (list && listEmpty) TvxDlgSetFocusTextById(2, 1);
}

void Con_OpenAngleDialog(int mode, const ConAngleLineKept& kept, bool* keepList, ConValueList* list,
                         double spacing, const CString& spacingText, bool pair) {
  // Modes 0 to 3 correspond to tiles 1 to 4.
  TvxDlgSetTileById(mode + 1, 1);
  if (kept.keepList) {
    *keepList = true;
    TvxDlgSetTileById(6, 1);
    list->Restore(kept.list);
  }
  // Must follow Restore, because whether the list is empty decides if text 2 gets the focus in
  // mode 3.
  Con_AngleDialogMode(mode, pair, list->empty());
  if (spacing > 1e-8) TvxDlgSetTextById(5, spacingText);
  TvxDlgSetTileById(7, pair ? 1 : 0);
}

void Con_KeepAngleList(bool keepList, const ConValueList& list, ConAngleLineKept* kept) {
  kept->keepList = keepList;
  // Emptied first so that switching the keeping off also drops the texts of an earlier run.
  kept->list.RemoveAll();
  if (keepList) list.Keep(kept->list);
}

std::vector<double> Con_ModeDirections(int mode, const std::vector<double>& list) {
  switch (mode) {
    case 0:
      return {0.0};
    case 1:
      return {90.0};
    case 2:
      return {0.0, 90.0};
    default:
      return list;
  }
}
