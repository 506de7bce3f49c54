// TVX_LENGTHEN: lines, arcs and elliptical arcs lengthened or shortened at the nearer end, one
// undo step per pick; the dynamic mode hands the object to the host's LENGTHEN.
#include <cmath>
#include <cwchar>

#include "CReference.h"
#include "cmd_chamfer.h"
#include "edit_commands.h"
#include "edit_docdata.h"
#include "edit_hostcmd.h"
#include "edit_utils.h"
#include "lengthen_shape.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_reactors.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

CDrag* g_pCurrent = nullptr;
const TCHAR kCancel[] = {3, 0};
const TCHAR kPrompt[] = L"ｵﾌﾞｼﾞｪｸﾄを選択 :";

// Kept from one run to the next while the module is loaded.
struct LengthenMemory {
  int mode = kHenIncrement, spec = kHenLength;
  TCHAR lengthText[40] = L"", angleText[40] = L"";
  bool onScreen = false;
  double length = 0, angle = 0;
};
LengthenMemory g_memory;

// Copies at most 39 characters and sets the last place to zero itself, because wcsncpy writes no
// terminator when the text fills the count: a text of 50 characters is kept as its first 39.
void CopyText(TCHAR (&out)[40], const TCHAR* text) {
  std::wcsncpy(out, text, 39);
  out[39] = L'\0';
}

short ShortVar(const TCHAR* name) {
  resbuf rb{};
  return acedGetVar(name, &rb) == RTNORM && rb.restype == RTSHORT ? rb.resval.rint : 0;
}
void SetShort(const TCHAR* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

// The shape of a line, arc or elliptical arc (an ellipse that is not closed).
bool ReadShape(AcDbObjectId id, HenShape* shape) {
  // The entity is closed again on the one path below. Only the fields of the found kind are
  // filled, so readers must look at kind first.
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  bool ok = true;
  if (auto* line = AcDbLine::cast(e)) {
    shape->kind = kHenLine;
    shape->start = line->startPoint();
    shape->end = line->endPoint();
  } else if (auto* arc = AcDbArc::cast(e)) {
    shape->kind = kHenArc;
    shape->center = arc->center();
    shape->radius = arc->radius();
    shape->startAngle = arc->startAngle();
    shape->endAngle = arc->endAngle();
    shape->normal = arc->normal();
  } else if (auto* el = AcDbEllipse::cast(e)) {
    // A full ellipse runs over 2 pi, which fmod brings to 0 and the test refuses; a half ellipse
    // from 0 to pi leaves 3.14 and passes.
    double sweep = std::fmod(el->endParam() - el->startParam(), 6.28318530717958647692);
    ok = std::fabs(sweep) > 1e-9;
    shape->kind = kHenEllipticalArc;
    shape->center = el->center();
    shape->normal = el->normal();
    shape->majorAxis = el->majorAxis();
    shape->ratio = el->radiusRatio();
    shape->startAngle = el->startAngle();
    shape->endAngle = el->endAngle();
  } else {
    ok = false;
  }
  e->close();
  return ok;
}

// One run of the command. Run loops over picks, OnInputPoint previews the object under the cursor
// while a pick is waiting, and the dialog callbacks change the settings and break the pick off so
// that the loop starts again with them. Between runs the settings live in g_memory, loaded by the
// constructor and stored by the destructor.
class CFuncHEN : public CDrag {
 public:
  CFuncHEN() {
    m_strDlgKey = L"CMDLENHEN";
    BeginJob(&g_pCurrent, 0x1059);
    m_nMode = g_memory.mode;
    m_nSpec = g_memory.spec;
    std::wcscpy(m_szLength, g_memory.lengthText);
    std::wcscpy(m_szAngle, g_memory.angleText);
    m_bOnScreen = g_memory.onScreen;
    m_dLength = g_memory.length;
    m_dAngle = g_memory.angle;
  }
  // Besides storing the settings, this puts back the undo state that Run saved in m_undoFlag, so
  // the object must be deleted for the settings to last.
  ~CFuncHEN() override {
    g_memory.mode = m_nMode;
    g_memory.spec = m_nSpec;
    std::wcscpy(g_memory.lengthText, m_szLength);
    std::wcscpy(g_memory.angleText, m_szAngle);
    g_memory.onScreen = m_bOnScreen;
    g_memory.length = m_dLength;
    g_memory.angle = m_dAngle;
    Tvx_UndoAutoRestore(m_undoFlag);
  }

  void Run();
  void OnDialogText(int item, const TCHAR* text);
  void OnDialogTile(int tile);
  void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) override;

 private:
  // Mask matched against HenShape::kind, so it has to follow the bit values of the kinds. Bit 1 is
  // missing when the mode is neither ratio nor dynamic and the spec is not length; otherwise the
  // wider mask applies.
  int AcceptedKinds() const {
    return m_nMode == kHenRatio || m_nMode == kHenDynamic || m_nSpec == kHenLength ? 0x4005 : 0x4004;
  }
  bool Accepts(AcDbObjectId id) const {
    HenShape shape;
    if (!ReadShape(id, &shape)) return false;
    return (shape.kind & AcceptedKinds()) != 0;
  }
  void UpdateTiles();
  void StepBack();
  int ComputeNewShape(AcDbObjectId id, const AcGePoint3d& decision, const AcGePoint3d& cursor);
  void Apply();
  void DynamicLength();
  void MeasureAngle();
  AcDbObjectId FindUnderCursor(const AcGePoint3d& ucs) const;
  void DrawNewShape(AcGiViewportDraw* draw) const;
  // The end (world) the visible part of the object leads to from the decision point.
  bool FindEndOnScreen(AcDbObjectId id, const AcGePoint3d& decision, AcGePoint3d* end) const;
  void DimObject(AcDbObjectId id);
  void RestoreDimmed();
  void SetTraitsColor(AcGiViewportDraw* draw) const;
  // A refusal beside the cursor: the text 12 pixels high on a light box at the pick box's lower
  // right corner.
  void ShowCursorMessage(AcGiViewportDraw* draw, const TCHAR* text, const AcGePoint3d& ucsPoint) const;

  int m_nMode = 0, m_nSpec = 0;
  TCHAR m_szLength[40] = {}, m_szAngle[40] = {};
  bool m_bOnScreen = false;
  double m_dLength = 0, m_dAngle = 0;
  AcDbObjectId m_picked;  // the accepted object under the cursor
  // m_nWait: 0 no pick running, 1 a pick or the host command is waiting, 2 broken off by a dialog
  // button. m_nPhase: 0 picking, 2 inside the host's LENGTHEN, 4 a step back was asked for.
  int m_bStepBack = 0, m_bRefRequest = 0, m_nWait = 0, m_nPhase = 0, m_nSteps = 0;
  AcDbObjectId m_dynamicId;
  bool m_bReady = false;
  AcDbObjectId m_workId;
  HenShape m_shape;
  HenResult m_result;
  AcGePoint3d m_lastCursor;  // UCS
  int m_nCaptionMode = -1;
  BYTE m_undoFlag = 0;
  AcDbObjectId m_dimmedId;
  AcCmColor m_savedColor;
};

CFuncHEN* Current() {
  return static_cast<CFuncHEN*>(g_pCurrent);
}

// Brings the enabled tiles in line with mode, spec and steps. The length text is open for a length
// spec outside the dynamic mode, angle text and angle measuring only for an angle spec in
// increment or total mode.
void CFuncHEN::UpdateTiles() {
  bool dynamic = m_nMode == kHenDynamic;
  TvxDlgModeTileById(5, dynamic ? 0 : 1);
  TvxDlgModeTextById(3, !dynamic && m_nSpec == kHenLength ? 1 : 0, 0);
  bool angleOk = m_nMode == kHenIncrement || m_nMode == kHenTotal;
  TvxDlgModeTileById(6, angleOk ? 1 : 0);
  TvxDlgModeTextById(4, angleOk && m_nSpec == kHenAngle ? 1 : 0, 0);
  TvxDlgModeTileById(7, angleOk && m_nSpec == kHenAngle ? 1 : 0);
  if (m_nMode != m_nCaptionMode) {
    TvxDlgSetTileText(5, m_nMode == kHenRatio ? L"長さ(％)" : L"長さ");
    m_nCaptionMode = m_nMode;
  }
  TvxDlgModeTileById(8, m_bStepBack ? 1 : 0);
}

// Takes a typed length or angle as an expression. The number goes into the calculation while the
// text stays as typed: 10+5 keeps that text and gives 15. Values closer to 0 than 1e-8 count as no
// entry, and the kept text is written back so the field shows what was accepted.
void CFuncHEN::OnDialogText(int item, const TCHAR* text) {
  double value = 0.0;
  TCHAR result[64] = L"";
  bool evaluated = text && *text && Tvx_CalcExpression(text, result, 64, &value);
  if (item == 3) {
    if (!evaluated || std::fabs(value) < 1e-8) {
      m_dLength = 0;
      m_szLength[0] = L'\0';
    } else {
      m_dLength = value;
      CopyText(m_szLength, text);
    }
    TvxDlgSetTextById(3, m_szLength);
  } else if (item == 4) {
    // A text that is no expression still counts by its leading number: wcstod reads 30x as 30, and
    // abc as 0, which resets the angle.
    if (!evaluated && text && *text) value = std::wcstod(text, nullptr);
    if (!text || !*text || std::fabs(value) < 1e-8) {
      m_dAngle = 0;
      Tvx_AngToS(0.0, -1, 10, m_szAngle, 40);
    } else {
      m_dAngle = value;
      CopyText(m_szAngle, text);
    }
    TvxDlgSetTextById(4, m_szAngle);
  }
}

// Tiles 1 to 4 set the mode to 0 to 3, tiles 5 and 6 the spec to 0 or 1; 7 asks for an angle
// measurement, 8 for a step back, and 9 flips the on-screen switch. Other numbers are ignored.
void CFuncHEN::OnDialogTile(int tile) {
  if (tile < 1 || tile > 9) return;
  if (tile <= 4) {
    m_nMode = tile - 1;
    TvxDlgModeTileById(9, tile >= 3 ? 1 : 0);
    if (m_nMode == kHenRatio && m_nSpec == kHenAngle) {
      m_nSpec = kHenLength;
      TvxDlgSetTileById(5, 1);
    }
    UpdateTiles();
  } else if (tile <= 6) {
    m_nSpec = tile - 5;
    UpdateTiles();
  } else if (tile == 7) {
    m_bRefRequest = 1;
  } else if (tile == 8) {
    m_nPhase = 4;
  } else {
    m_bOnScreen = !m_bOnScreen;
  }
  // Only a waiting pick is broken off. The 2 tells Run that the cancel came from a button; without
  // it the same cancel would end the command.
  if (m_nWait == 1) {
    m_nWait = 2;
    Tvx_SendCommandString(kCancel);
  }
}

// Takes back the last applied pick and opens a group for the next one. m_nSteps counts the picks
// applied in this run: from 2 the first call leaves 1 and the button stays on, the second leaves 0
// and switches it off. At 0 no undo runs, so work done before the command is not touched.
void CFuncHEN::StepBack() {
  if (m_nSteps > 0) {
    Tvx_UndoGroupEndAndBack();
    Tvx_UndoBack();
    Tvx_UndoNextGroupQuiet();
    --m_nSteps;
  }
  if (m_nSteps <= 0) m_bStepBack = 0;
  TvxDlgModeTileById(8, m_bStepBack);
}

void CFuncHEN::MeasureAngle() {
  double degrees = 0.0;
  if (!Tvx_GetByReference(kTvxRefAngle, &degrees, L"または直線", false)) return;
  m_dAngle = degrees;
  Tvx_RToS(degrees, -1, 10, m_szAngle, 40);
  TvxDlgSetTextById(4, m_szAngle);
}

// Works out what the object would become and leaves it in m_shape and m_result without touching
// the drawing. The cursor preview and the final pick both use it, so both follow the same
// calculation.
int CFuncHEN::ComputeNewShape(AcDbObjectId id, const AcGePoint3d& decision, const AcGePoint3d& cursor) {
  m_bReady = false;
  m_workId = id;
  double value = m_nSpec == kHenAngle ? m_dAngle : m_dLength;
  // In the dynamic mode no shape is computed while the object is still being looked for:
  // m_dynamicId is set only by the pick.
  if (m_nMode == kHenDynamic && m_dynamicId.isNull()) return 0;
  if (id.isNull() || !ReadShape(id, &m_shape)) return 0;
  if ((m_nMode == kHenIncrement || m_nMode == kHenTotal) && m_nSpec == kHenLength) {
    // Objects drawn at their own scale take the increment at that scale.
    TCHAR scale[256] = L"";
    double a = 1, b = 1;
    // Example: at a dimension scale of 100 and an object scale read as a = 1, b = 50, an entered
    // 10 becomes 100 * 10 * 1 / 50 = 20. If a test fails, the entered value is used unchanged.
    if (Tvx_GetObjScText(id, scale) && Tvx_ParseScale(scale, &a, &b) && Tvx_GetDimScale() > 1e-8 && b != 0)
      value = Tvx_GetDimScale() * value * a / b;
  }
  AcGePoint3d decided = decision;
  if (m_bOnScreen && (m_nMode == kHenTotal || m_nMode == kHenDynamic)) FindEndOnScreen(id, decision, &decided);
  int ok = Hen_ComputeShape(m_shape, m_nMode, m_nSpec, value, decided, cursor, &m_result);
  m_bReady = ok == 1;
  return ok;
}

// Goes through the ids in m_pickBoxIds and keeps the accepted object nearest to the cursor; at
// equal distance the earlier one stays. A null id means there is nothing to work on.
AcDbObjectId CFuncHEN::FindUnderCursor(const AcGePoint3d& ucs) const {
  AcDbObjectId best;
  double bestDistance = 0.0;
  AcGePoint3d cursor = Tvx_ToWcs(ucs);
  for (AcDbObjectId id : m_pickBoxIds) {
    if (!Accepts(id)) continue;
    // Any curve kind: lines, arcs and elliptical arcs alike.
    AcDbCurve* curve = nullptr;
    if (acdbOpenObject(curve, id, AcDb::kForRead) != Acad::eOk) continue;
    AcGePoint3d nearest;
    bool ok = curve->getClosestPointTo(cursor, nearest) == Acad::eOk;
    curve->close();
    if (!ok) continue;
    double distance = nearest.distanceTo(cursor);
    if (best.isNull() || distance < bestDistance) {
      best = id;
      bestDistance = distance;
    }
  }
  return best;
}

void CFuncHEN::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) {
  m_lastCursor = Tvx_ToUcs(point);
  // Comes before the search and the phase test: DimObject saves the current colour, and on an
  // object still grey from the last move it would save the grey and lose the real one.
  RestoreDimmed();
  m_nOption |= kDragPickBox;
  m_nOption &= ~std::uint32_t(kDragCrossBox);
  if (m_nPhase != 0) return;
  m_picked = FindUnderCursor(m_lastCursor);
  if (m_picked.isNull()) return;
  DimObject(m_picked);
  ComputeNewShape(m_picked, point, point);
  if (!drawContext) return;
  if (!m_bReady && m_result.message) ShowCursorMessage(drawContext, m_result.message, m_lastCursor);
  if (m_bReady && m_bDragMode2) {
    DrawNewShape(drawContext);
  } else {
    // The object itself, in its own colour over the dimmed one.
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, m_picked, AcDb::kForRead) == Acad::eOk) {
      // The clone is not in the database, so it can be recoloured for drawing alone and must be
      // deleted here.
      AcDbEntity* copy = AcDbEntity::cast(e->clone());
      e->close();
      if (copy) {
        copy->setColor(m_savedColor);
        drawContext->geometry().draw(copy);
        delete copy;
      }
    }
  }
}

// Greys the object in the drawing itself, not in a temporary image, so each successful call needs
// a RestoreDimmed before the next one and before the pick is evaluated.
void CFuncHEN::DimObject(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForWrite) != Acad::eOk) return;
  m_savedColor = e->color();
  COLORREF grey = Tvx_GetFadedGray(nullptr);
  AcCmColor dimmed;
  dimmed.setRGB(GetRValue(grey), GetGValue(grey), GetBValue(grey));
  e->setColor(dimmed);
  e->close();
  m_dimmedId = id;
  if (m_nMode == kHenDynamic) {
    TvxSelectInfo info;
    info.m_idPicked = info.m_idHilite = id;
    info.Highlight(1);
  }
}

void CFuncHEN::RestoreDimmed() {
  if (m_dimmedId.isNull()) return;
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, m_dimmedId, AcDb::kForWrite) == Acad::eOk) {
    e->setColor(m_savedColor);
    e->close();
  }
  m_dimmedId = AcDbObjectId();
}

void CFuncHEN::SetTraitsColor(AcGiViewportDraw* draw) const {
  if (m_savedColor.isByColor())
    draw->subEntityTraits().setTrueColor(RGB(m_savedColor.red(), m_savedColor.green(), m_savedColor.blue()));
  else
    draw->subEntityTraits().setColor(m_savedColor.colorIndex());
}

void CFuncHEN::ShowCursorMessage(AcGiViewportDraw* draw, const TCHAR* text, const AcGePoint3d& ucsPoint) const {
  if (!draw || !text || !*text) return;
  resbuf size{}, screen{};
  if (acedGetVar(L"VIEWSIZE", &size) != RTNORM || acedGetVar(L"SCREENSIZE", &screen) != RTNORM ||
      screen.resval.rpoint[1] <= 0)
    return;
  // Drawing units per pixel times 12: a view 600 units high on 800 pixels gives 0.75 per pixel and
  // a text height of 9.
  double height = size.resval.rreal / screen.resval.rpoint[1] * 12.0;
  ads_point at = {ucsPoint.x, ucsPoint.y, ucsPoint.z}, lowerLeft, upperRight;
  if (Tvx_PickBoxCorners(at, lowerLeft, upperRight) != RTNORM) return;
  AcGePoint3d corner = Tvx_ToWcs(AcGePoint3d(upperRight[0], lowerLeft[1], 0));
  // The insertion point sits on the base line, so it goes one text height down to hang the text
  // below the box corner.
  AcDbText message(AcGePoint3d(corner.x, corner.y - height, corner.z), text, AcDbObjectId::kNull, height, 0);
  if (AcDbDatabase* db = Tvx_WorkingDatabase()) message.setTextStyle(db->textstyle());
  message.setColorIndex(7);
  AcDbExtents extents;
  if (message.getGeomExtents(extents) == Acad::eOk) {
    AcGePoint3d lo = extents.minPoint(), hi = extents.maxPoint();
    AcGePoint3d box[4] = {lo, AcGePoint3d(hi.x, lo.y, lo.z), hi, AcGePoint3d(lo.x, hi.y, lo.z)};
    draw->subEntityTraits().setTrueColor(RGB(229, 223, 154));
    draw->geometry().polygon(4, box);
  }
  draw->subEntityTraits().setColor(7);
  draw->geometry().text(message.position(), AcGeVector3d::kZAxis, AcGeVector3d::kXAxis, height, 1.0, 0.0, text);
}

bool CFuncHEN::FindEndOnScreen(AcDbObjectId id, const AcGePoint3d& decision, AcGePoint3d* end) const {
  HenShape shape;
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(L"\nｴﾝﾃｨﾃｨのｵｰﾌﾟﾝに失敗");
    return false;
  }
  e->close();
  if (!ReadShape(id, &shape)) return false;
  resbuf centre{}, size{}, screen{};
  if (acedGetVar(L"VIEWCTR", &centre) != RTNORM || acedGetVar(L"VIEWSIZE", &size) != RTNORM ||
      acedGetVar(L"SCREENSIZE", &screen) != RTNORM || screen.resval.rpoint[1] <= 0)
    return false;
  double height = size.resval.rreal;
  // The width follows from the pixel ratio: 600 high on 1600 by 800 pixels is 1200 wide.
  double width = height * screen.resval.rpoint[0] / screen.resval.rpoint[1];
  AcGePoint3d viewCentre = Tvx_ToWcs(AcGePoint3d(centre.resval.rpoint[0], centre.resval.rpoint[1], centre.resval.rpoint[2]));
  return Hen_EndOnScreen(shape, viewCentre, width, height, decision, end);
}

void CFuncHEN::DrawNewShape(AcGiViewportDraw* draw) const {
  if (!m_bReady) return;
  SetTraitsColor(draw);
  draw->subEntityTraits().setHighlight(true);
  draw->subEntityTraits().setLineWeight(AcDb::kLnWt070);
  if (m_shape.kind != kHenEllipticalArc) draw->subEntityTraits().setThickness(0.7);
  if (m_shape.kind == kHenLine) {
    AcGePoint3d pts[2] = {m_result.start, m_result.end};
    draw->geometry().polyline(2, pts);
  } else if (m_shape.kind == kHenArc) {
    // fmod keeps the sign, so an arc across the zero direction comes out negative: from 6.0 to 1.0
    // gives -5.0, and adding 2 pi makes the sweep 1.283.
    double sweep = std::fmod(m_result.endAngle - m_result.startAngle, 6.28318530717958647692);
    if (sweep < 0) sweep += 6.28318530717958647692;
    draw->geometry().circularArc(m_shape.center, m_shape.radius, m_shape.normal,
                                 AcGeVector3d(std::cos(m_result.startAngle), std::sin(m_result.startAngle), 0),
                                 sweep);
  } else if (m_shape.kind == kHenEllipticalArc) {
    // Drawn by points along it, as its spline form would be.
    AcDbEllipse e(m_shape.center, m_shape.normal, m_shape.majorAxis, m_shape.ratio, m_result.startAngle, m_result.endAngle);
    double from = 0, to = 0;
    e.getStartParam(from);
    e.getEndParam(to);
    AcGePoint3d points[65];
    for (int i = 0; i <= 64; ++i) e.getPointAtParam(from + (to - from) * i / 64.0, points[i]);
    draw->geometry().polyline(65, points);
  }
}

// Writes the computed result into the object, then closes the undo group and opens the next, so
// that each pick can be taken back by itself.
void CFuncHEN::Apply() {
  AcDbEntity* e = nullptr;
  if (acdbOpenObject(e, m_workId, AcDb::kForWrite) == Acad::eOk) {
    if (auto* line = AcDbLine::cast(e)) {
      if (m_result.movingEnd == 0)
        line->setStartPoint(m_result.start);
      else
        line->setEndPoint(m_result.end);
    } else if (auto* arc = AcDbArc::cast(e)) {
      arc->setStartAngle(m_result.startAngle);
      arc->setEndAngle(m_result.endAngle);
    } else if (auto* el = AcDbEllipse::cast(e)) {
      // The two angles are written one after the other: the fixed end goes first and the moving
      // end last.
      if (m_result.movingEnd == 1) {
        el->setStartAngle(m_result.startAngle);
        el->setEndAngle(m_result.endAngle);
      } else {
        el->setEndAngle(m_result.endAngle);
        el->setStartAngle(m_result.startAngle);
      }
    }
    e->close();
  }
  acedCommandS(RTNONE);
  Tvx_UndoEndQuiet();
  Tvx_UndoNextGroupQuiet();
  ++m_nSteps;
  m_bStepBack = 1;
  m_nPhase = 0;
}

// Hands the picked object to the host's LENGTHEN with its dynamic option. m_nWait is 1 meanwhile,
// so a dialog button breaks the host command off in the same way as a pick, and phase 2 keeps
// OnInputPoint from previewing.
void CFuncHEN::DynamicLength() {
  m_nWait = 1;
  m_nPhase = 2;
  ArxCmdSetText(L"長さを指示 :");
  ads_point base = {m_lastCursor.x, m_lastCursor.y, m_lastCursor.z};
  AcGePoint3d end;
  HenShape shape;
  if (m_bOnScreen && ReadShape(m_dynamicId, &shape) && shape.kind != kHenEllipticalArc &&
      FindEndOnScreen(m_dynamicId, Tvx_ToWcs(m_lastCursor), &end)) {
    AcGePoint3d ucs = Tvx_ToUcs(end);
    base[0] = ucs.x, base[1] = ucs.y, base[2] = ucs.z;
  }
  Tvx_FreezeOsMode(0);
  Tvx_SetLastPoint(base);
  ads_name ent;
  acdbGetAdsName(ent, m_dynamicId);
  CTvxInputContextReactor reactor;
  reactor.ArmCommandAfter(1, L"\n");
  reactor.Attach(acDocManager->curDocument());
  Tvx_SetRButtonCheck(17);
  CDocData* data = Tvx_CurDocData();
  if (data) data->BeginHostCommand();
  // Entity and point between RTLB and RTLE form one answer, as from an entity pick; the point
  // decides which end LENGTHEN moves.
  acedCommandS(RTSTR, L".LENGTHEN", RTSTR, L"DY", RTLB, RTENAME, ent, RTPOINT, base, RTLE, RTNONE);
  reactor.Detach();
  bool cancelled = false;
  if (data) {
    data->EndHostCommand();
    cancelled = data->IsHostCommandCancelled();
  }
  Tvx_ClearRButton();
  // A step back asked for during the host command undoes the previous pick; otherwise only a
  // command that was not cancelled counts as a step.
  if (m_nWait == 2 && m_nPhase == 4) {
    StepBack();
  } else if (!cancelled) {
    Tvx_UndoEndQuiet();
    Tvx_UndoNextGroupQuiet();
    ++m_nSteps;
    m_bStepBack = 1;
  }
  m_nPhase = 0;
  m_nWait = 0;
}

// One pass of the loop is one pick. Buttons, missed picks and refused objects lead to a new pass;
// Esc or Enter closes the dialog and leaves.
void CFuncHEN::Run() {
  m_nSteps = 0;
  if (!m_szAngle[0]) std::wcscpy(m_szAngle, L"0");
  TvxDlgSetTileById(m_nMode + 1, 1);
  TvxDlgSetTileById(m_nSpec + 5, 1);
  TvxDlgSetTextById(3, m_szLength);
  TvxDlgSetTextById(4, m_szAngle);
  TvxDlgModeTileById(9, m_nMode >= kHenTotal ? 1 : 0);
  TvxDlgSetTileById(9, m_bOnScreen ? 1 : 0);
  m_bStepBack = 0;
  UpdateTiles();
  Tvx_UndoAutoOn(&m_undoFlag);
  Tvx_UndoNextGroupQuiet();

  for (;;) {
    TvxDlgModeTileById(8, m_bStepBack);
    acedRestoreStatusBar();
    g_pCurrent = this;
    m_dynamicId = AcDbObjectId();
    m_bRefRequest = 0;
    m_nPhase = 0;
    Tvx_SetRButtonCheck(0);
    ResetAppInt();
    Tvx_FreezeOsMode(1);
    m_bReady = false;
    m_picked = AcDbObjectId();
    ReadDynSelMode();
    m_nWait = 1;
    int preview = ShortVar(L"SELECTIONPREVIEW");
    // The host's own selection preview would mix with the one drawn here, so it is off during the
    // pick and set back before anything can leave the pass.
    SetShort(L"SELECTIONPREVIEW", 0);
    ArxCmdSetText(kPrompt);
    // OnInputPoint changes the same option bits during the drag, so they are saved here and
    // restored after the pick.
    std::uint32_t options = m_nOption;
    m_nOption = (m_nOption | kDragPickBox) & ~std::uint32_t(kDragCrossBox);
    BeginDrag(L"acedEntSel", nullptr, true);
    ads_name picked;
    ads_point pickPoint = {0, 0, 0};
    int rc = acedEntSel(L"\nｵﾌﾞｼﾞｪｸﾄを選択 :", picked, pickPoint);
    m_nOption = options;
    SetShort(L"SELECTIONPREVIEW", preview);
    // ERRNO 7 is a pick that hit nothing; it is turned into a normal answer so that a miss does
    // not end the command.
    if (rc == RTERROR && ShortVar(L"ERRNO") == 7) rc = RTNORM;
    EndDrag();
    RestoreDimmed();
    // Tested before rc is: a button ends the pick with a cancel that must not be taken for the
    // user's own.
    if (m_nWait == 2) {
      m_nWait = 0;
      if (m_nPhase == 4) StepBack();
      if (m_bRefRequest) {
        m_bRefRequest = 0;
        MeasureAngle();
      }
      continue;
    }
    if (rc == RTNORM && m_picked.isNull()) {
      // A pick that the preview did not see (no cursor move before it): the picked object itself.
      AcDbObjectId id;
      if (acdbGetObjectId(id, picked) == Acad::eOk && Accepts(id)) {
        m_picked = id;
        m_lastCursor = AcGePoint3d(pickPoint[0], pickPoint[1], pickPoint[2]);
      }
    }
    if (rc == RTNORM && m_picked.isNull()) continue;
    if (rc == RTNORM && m_nMode == kHenDynamic) m_dynamicId = m_picked;
    if (rc == RTNORM && !m_bReady && m_nMode != kHenDynamic) {
      AcGePoint3d decision = Tvx_ToWcs(m_lastCursor);
      ComputeNewShape(m_picked, decision, decision);
    }
    Tvx_ClearRButton();
    ClearPreview();
    acedRestoreStatusBar();
    m_nWait = 0;
    if (rc != RTNORM) {
      acedRestoreStatusBar();
      Tvx_FreezeOsMode(0);
      TvxDlgResetOsmode();
      TvxDlgUnload();
      Tvx_UndoEndQuiet();
      return;
    }
    if (m_nMode == kHenDynamic && !m_dynamicId.isNull()) {
      DynamicLength();
      continue;
    }
    if (m_bReady) {
      Apply();
    } else if (m_result.message) {
      acutPrintf(L"\n%s", m_result.message);
    }
  }
}

int OnTextCallback(int item, const TCHAR* text) {
  CFuncHEN* work = Current();
  if (!work) return item;
  work->OnDialogText(item, text);
  return 1;
}
void OnTileCallback(int tile) {
  if (CFuncHEN* work = Current()) work->OnDialogTile(tile);
}

}  // namespace

// Deleting the command stores its settings, and only then is g_pCurrent cleared, after which late
// dialog callbacks find no command.
void Tvx_CmdLengthen() {
  auto* work = new CFuncHEN();
  TvxDlgFpText(&OnTextCallback);
  TvxDlgFpTile(&OnTileCallback);
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  g_pCurrent = nullptr;
}
