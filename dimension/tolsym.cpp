// TVX_TOLSYM: the host's geometric tolerance frame, filled in its own dialog, on a leader whose
// last point gets a horizontal landing of DIMASZ x DIMSCALE; the frame is the leader's annotation.
#include <cmath>

#include "dim_cmdbase.h"
#include "ed/tolerance.h"
#include "symbol_cmd.h"
#include "tvx_dimstyle.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_undo.h"

namespace {

AcDbDatabase* WorkingDb() {
  return acdbHostApplicationServices()->workingDatabase();
}



}  // namespace

CFuncTolerance::CFuncTolerance(CDrag** current, std::uint32_t options) : CSymbolPlacement(current, options) {}

// Frees the frame when the command ends before Commit has handed it over.
CFuncTolerance::~CFuncTolerance() {
  delete m_pFrame;
}

// Runs the host's tolerance dialog on a new frame. m_pFrame keeps the frame only when the dialog
// ended with OK (DIASTAT 1) and the text is not empty; otherwise it is deleted and the result is
// false.
bool CFuncTolerance::EditFrame() {
  m_pFrame = new AcDbFcf();
  acedEditToleranceInteractive(m_pFrame);
  ACHAR* text = m_pFrame->text();
  bool empty = !text || text[0] == L'\0';
  acutDelString(text);
  if (empty || Dim_GetShortVar(L"DIASTAT") != 1) {
    delete m_pFrame;
    m_pFrame = nullptr;
    return false;
  }
  AcCmColor line, textColour;
  line.setColorIndex(static_cast<Adesk::UInt16>(Dim_GetShortVar(L"DIMCLRD")));
  textColour.setColorIndex(static_cast<Adesk::UInt16>(Dim_GetShortVar(L"DIMCLRT")));
  m_pFrame->setDimclrd(line);
  m_pFrame->setDimclrt(textColour);
  // The extents are measured with the frame at the origin, since FrameMatrix treats them as
  // offsets from the insertion point.
  m_pFrame->setLocation(AcGePoint3d::kOrigin);
  m_pFrame->getGeomExtents(m_frameExtents);
  return true;
}

bool CFuncTolerance::Input() {
  if (AcDbDatabase* db = WorkingDb()) {
    m_dScale = db->dimscale();
    m_dArrow = db->dimasz();
  }
  if (!InputLeader()) {
    delete m_pFrame;
    m_pFrame = nullptr;
    return false;
  }
  return true;
}

// Returns a new leader for the caller to own, or null with fewer than two points, extra included.
// right comes in as the preferred side and may be set to false; FrameMatrix must get the same
// value, or frame and landing part.
AcDbLeader* CFuncTolerance::BuildLeader(const AcGePoint3dArray& points, const AcGePoint3d* extra, bool& right,
                                        AcGePoint3d& landingEnd, bool keepLast) const {
  int n = points.length();
  if (n < 1 || (!extra && n < 2)) return nullptr;
  AcGePoint3d q = extra ? *extra : points[n - 1];
  AcGePoint3d o = extra ? points[n - 1] : points[n - 2];
  double ucs = Sym_UcsAngle();
  AcGeVector3d axis(std::cos(ucs), std::sin(ucs), 0);
  double x = AcGeVector3d(o.x - q.x, o.y - q.y, 0).dotProduct(axis);
  double landing = m_dArrow * m_dScale;
  double halfWidth = std::fabs(m_frameExtents.maxPoint().x - m_frameExtents.minPoint().x) / 2;
  // x is how far the previous point lies to the right of the last one along the UCS X axis. With a
  // landing of 2.5 and a frame 20 wide the limit is 12.5: x = 15 turns the landing to the left, x
  // = 10 leaves the side as passed in.
  if (Tvx_IsPositive(x - landing - halfWidth, 6)) {
    right = false;
    landingEnd = q - axis * landing;
  } else {
    landingEnd = right ? q + axis * landing : q - axis * landing;
  }
  auto* leader = new AcDbLeader();
  leader->setDatabaseDefaults(WorkingDb());
  AcDbDimStyleTableRecord* record = nullptr;
  if (acdbOpenObject(record, CurrentDimStyle(), AcDb::kForRead) == Acad::eOk) {
    leader->setDimstyleData(record);
    record->close();
  }
  // Without keepLast the last point is no vertex: points A and B give a leader from A straight to
  // the landing's end. Commit builds it so; the preview keeps B.
  int keep = keepLast ? n : n - 1;
  for (int i = 0; i < keep; ++i) leader->appendVertex(points[i]);
  if (keepLast && extra) leader->appendVertex(*extra);
  leader->appendVertex(landingEnd);
  return leader;
}

// The factors apply from right to left: centre on Y = 0, for the left side shift by the width,
// turn to the UCS, move to the point. Extents (0,-4) to (20,2) are raised by 1 to -3..3, and on
// the left side they end at X = 0.
AcGeMatrix3d CFuncTolerance::FrameMatrix(const AcGePoint3d& point, bool right) const {
  AcGePoint3d lo = m_frameExtents.minPoint(), hi = m_frameExtents.maxPoint();
  AcGeMatrix3d a = AcGeMatrix3d::translation(AcGeVector3d(0, -(hi.y + lo.y) / 2, 0));
  AcGeMatrix3d b = AcGeMatrix3d::translation(AcGeVector3d(-std::fabs(hi.x - lo.x), 0, 0));
  AcGeMatrix3d r = AcGeMatrix3d::rotation(Sym_UcsAngle(), AcGeVector3d::kZAxis);
  AcGeMatrix3d t = AcGeMatrix3d::translation(point.asVector());
  return right ? t * r * a : t * r * b * a;
}

bool CFuncTolerance::Commit() {
  AcDbBlockTableRecord* space = OpenSpace();
  if (!space) {
    delete m_pFrame;
    m_pFrame = nullptr;
    return false;
  }
  const TCHAR* scale = m_pTarget->ScaleText();
  bool right = true;
  AcGePoint3d landingEnd;
  AcDbObjectId leaderId, frameId;
  // With a single point there is no leader: leaderId stays null and the frame goes to that point.
  if (AcDbEntity* leader = BuildLeader(m_points, nullptr, right, landingEnd, false)) {
    if (!AppendClosed(space, leader, leaderId, scale, m_dScale)) return false;
  } else {
    landingEnd = m_points.last();
  }
  AcGeVector3d offset;
  // A clone placed at the origin shows how far centring moves the frame's location; offset is the
  // way back. A frame raised by 1 gives (0,-1) in an unrotated UCS.
  if (auto* copy = static_cast<AcDbFcf*>(m_pFrame->clone())) {
    copy->transformBy(FrameMatrix(AcGePoint3d::kOrigin, true));
    offset = AcGePoint3d::kOrigin - copy->location();
    delete copy;
  }
  m_pFrame->transformBy(FrameMatrix(landingEnd, right));
  AcDbEntity* frame = m_pFrame;
  // Cleared before the append, so that the destructor does not delete a frame already handed over.
  m_pFrame = nullptr;
  if (!AppendClosed(space, frame, frameId, scale, m_dScale)) return false;
  return FinishCommit(space, leaderId, frameId, &offset, scale, m_dScale);
}

void CFuncTolerance::OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int osnapMask, int, bool&) {
  if (!draw || !m_pFrame || !m_pTarget) return;
  AcGePoint3d cursor = PreviewCursor(point, osnapMask);
  AcDbObjectId arrow;
  CString arrowName = Dim_GetTextVar(L"DIMLDRBLK");
  if (!arrowName.IsEmpty()) Tvx_GetBlockId(arrow, arrowName.GetString(), WorkingDb());
  auto drawFrame = [&](const AcGePoint3d& at, bool right, int colour) {
    // Draws a clone, because FrameMatrix expects m_pFrame itself to stay at the origin.
    auto* copy = static_cast<AcDbFcf*>(m_pFrame->clone());
    if (!copy) return;
    if (colour >= 0) {
      AcCmColor grey;
      grey.setColorIndex(static_cast<Adesk::UInt16>(colour));
      copy->setDimclrd(grey);
      copy->setDimclrt(grey);
    }
    copy->transformBy(FrameMatrix(at, right));
    draw->geometry().draw(copy);
    delete copy;
  };
  bool right = true;
  AcGePoint3d end;
  if (m_points.length() >= 2) {
    int grey = PreviewGreyIndex();
    if (AcDbLeader* fixed = BuildLeader(m_points, nullptr, right, end, true)) {
      DrawLeaderParts(draw, fixed, grey, arrow);
      delete fixed;
    } else {
      end = cursor;
    }
    drawFrame(end, right, grey);
  }
  // BuildLeader never sets right back to true, so the grey leader's side must not carry over to
  // the live one.
  right = true;
  AcDbLeader* live = nullptr;
  AcDbEntity* extension = nullptr;
  if (m_points.length() >= 1) {
    live = BuildLeader(m_points, &cursor, right, end, true);
  } else {
    AcGePoint3dArray points;
    bool withCursor = false;
    if (BasePointPreview(cursor, points, withCursor, extension))
      live = BuildLeader(points, withCursor ? &cursor : nullptr, right, end, true);
  }
  if (m_pExtension) draw->geometry().draw(m_pExtension);
  // This extension belongs to the call and is deleted once drawn; m_pExtension is only drawn.
  if (extension) {
    draw->geometry().draw(extension);
    delete extension;
  }
  if (live) {
    DrawLeaderParts(draw, live, LiveLeaderColour(), arrow);
    delete live;
  } else {
    end = cursor;
  }
  drawFrame(end, right, -1);
}
