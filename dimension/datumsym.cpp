// TVX_DATUMSYM: the datum identifier in a frame (an anonymous block, scaled by DIMSCALE, upright in
// the UCS) at the end of a leader with the filled datum triangle, carrying TVXDATUMSYM.
#include <cmath>

#include "dim_cmdbase.h"
#include "dim_helpers.h"
#include "symbol_cmd.h"
#include "tvx_dimstyle.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_settings.h"
#include "tvx_undo.h"
#include "weld_helpers.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

AcDbDatabase* WorkingDb() {
  return acdbHostApplicationServices()->workingDatabase();
}

AcDbObjectId TextStyleId(AcDbDatabase* db, const CString& name) {
  AcDbObjectId id;
  AcDbTextStyleTable* table = nullptr;
  if (name.IsEmpty() || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) return id;
  table->getAt(name.GetString(), id);
  table->close();
  return id;
}

bool NotAbove(double a, double b) {
  return Tvx_IsNotPositive(a - b, 6);
}

}  // namespace

CFuncDatum::CFuncDatum(CDrag** current, std::uint32_t options) : CSymbolPlacement(current, options) {}

CFuncDatum::~CFuncDatum() {
  delete m_pSymbol;
}

void CFuncDatum::AfterCommit() {
  acedCommandS(RTSTR, L"REDRAW", RTNONE);
}

bool CFuncDatum::MakeSymbol() {
  const TCHAR* prompt = L"\nデータムIDを入力<A>:";
  ArxCmdNotifyNULL(1);
  Tvx_SetCfgDocInt(m_pDoc, L"CMDENTERON", 1);
  ArxCmdLoadDlg(0);
  ArxCmdSetText(prompt);
  TCHAR id[133] = L"";
  int rc = acedGetString(0, prompt, id);
  Tvx_SetCfgDocInt(m_pDoc, L"CMDENTERON", 0);
  ArxCmdNotifyNULL(0);
  if (rc != RTNORM) return false;
  if (id[0] == L'\0') wcscpy(id, L"A");

  AcDbDatabase* db = WorkingDb();
  if (!db) return false;
  m_dScale = db->dimscale();
  m_dTextHeight = db->dimtxt();
  AcDbObjectId style = TextStyleId(db, Dim_GetTextVar(L"DIMTXSTY"));
  auto* text = new AcDbText(AcGePoint3d::kOrigin, id, style, m_dTextHeight, 0.0);
  text->setDatabaseDefaults(db);
  if (!style.isNull()) text->setTextStyle(style);
  text->setHeight(m_dTextHeight);
  text->setHorizontalMode(AcDb::kTextMid);
  text->setVerticalMode(AcDb::kTextVertMid);
  AcDbExtents box;
  text->getGeomExtents(box);
  double w = box.maxPoint().x - box.minPoint().x, h = box.maxPoint().y - box.minPoint().y;
  text->setAlignmentPoint(AcGePoint3d::kOrigin);
  text->setPosition(AcGePoint3d(-w / 2, -h / 2, 0));
  text->setColorIndex(static_cast<Adesk::UInt16>(Dim_GetShortVar(L"DIMCLRT")));

  double m = m_dTextHeight / 2;
  auto* frame = new AcDbPolyline(4);
  frame->setDatabaseDefaults(db);
  const double corners[4][2] = {{-w / 2 - m, -h / 2 - m}, {w / 2 + m, -h / 2 - m}, {w / 2 + m, h / 2 + m}, {-w / 2 - m, h / 2 + m}};
  for (unsigned i = 0; i < 4; ++i) frame->addVertexAt(i, AcGePoint2d(corners[i][0], corners[i][1]));
  frame->setClosed(true);
  frame->setColorIndex(static_cast<Adesk::UInt16>(Dim_GetShortVar(L"DIMCLRD")));
  m_symbolExtents = AcDbExtents();
  m_symbolExtents.addPoint(AcGePoint3d(corners[0][0] * m_dScale, corners[0][1] * m_dScale, 0));
  m_symbolExtents.addPoint(AcGePoint3d(corners[2][0] * m_dScale, corners[2][1] * m_dScale, 0));

  // The record joins the block table before its entities: entities go into a record of the drawing.
  auto* block = new AcDbBlockTableRecord();
  AcDbBlockTable* table = nullptr;
  bool added = block->setName(L"*D") == Acad::eOk && db->getBlockTable(table, AcDb::kForWrite) == Acad::eOk;
  if (added) {
    added = table->add(m_idSymbolBlock, block) == Acad::eOk;
    table->close();
  }
  if (!added) {
    delete block;
    delete text;
    delete frame;
    return false;
  }
  AcDbObjectId partId;
  bool ok = block->appendAcDbEntity(partId, text) == Acad::eOk;
  if (ok)
    text->close();
  else
    delete text;
  ok = ok && block->appendAcDbEntity(partId, frame) == Acad::eOk;
  if (ok)
    frame->close();
  else if (frame->objectId().isNull())
    delete frame;
  block->close();
  if (!ok) return false;
  m_pSymbol = new AcDbBlockReference(AcGePoint3d::kOrigin, m_idSymbolBlock);
  m_pSymbol->setDatabaseDefaults(db);
  m_pSymbol->setScaleFactors(AcGeScale3d(m_dScale, m_dScale, m_dScale));
  return true;
}

bool CFuncDatum::Input() {
  CString name = Tvx_LoadArrowBlock(L"_DatumFilled");
  if (Tvx_GetBlockId(m_idArrowBlock, name.GetString(), WorkingDb()) != Acad::eOk) return false;
  if (!InputLeader()) {
    delete m_pSymbol;
    m_pSymbol = nullptr;
    return false;
  }
  return true;
}

int CFuncDatum::SideOf(const AcGePoint3d& from, const AcGePoint3d& to) {
  double a = Tvx_NormalizeAngle(std::atan2(to.y - from.y, to.x - from.x) - Sym_UcsAngle(), 6);
  if (NotAbove(a, kPi / 4) || !NotAbove(a, 7 * kPi / 4)) return 3;
  if (NotAbove(a, 3 * kPi / 4)) return 1;
  if (NotAbove(a, 5 * kPi / 4)) return 2;
  return 0;
}

AcDbLeader* CFuncDatum::BuildLeader(const AcGePoint3dArray& points, const AcGePoint3d* extra, int& side,
                                    AcGePoint3d& end) const {
  int n = points.length();
  if (n < 1 || (!extra && n < 2)) return nullptr;
  AcGePoint3d from = extra ? points[n - 1] : points[n - 2];
  AcGePoint3d to = extra ? *extra : points[n - 1];
  side = SideOf(from, to);
  end = to;
  auto* leader = new AcDbLeader();
  leader->setDatabaseDefaults(WorkingDb());
  AcDbObjectId style = CurrentDimStyle();
  AcDbDimStyleTableRecord* record = nullptr;
  if (acdbOpenObject(record, style, AcDb::kForRead) == Acad::eOk) {
    leader->setDimstyleData(record);
    record->close();
  }
  leader->setDimldrblk(m_idArrowBlock);
  for (int i = 0; i < n; ++i) leader->appendVertex(points[i]);
  if (extra) leader->appendVertex(*extra);
  return leader;
}

AcGeMatrix3d CFuncDatum::SymbolMatrix(const AcGePoint3d& point, int side) const {
  double w = m_symbolExtents.maxPoint().x - m_symbolExtents.minPoint().x;
  double h = m_symbolExtents.maxPoint().y - m_symbolExtents.minPoint().y;
  AcGeVector3d offset(w / 2, 0, 0);
  if (side == 0) offset.set(0, -h / 2, 0);
  if (side == 1) offset.set(0, h / 2, 0);
  if (side == 2) offset.set(-w / 2, 0, 0);
  return AcGeMatrix3d::translation(point.asVector()) * AcGeMatrix3d::rotation(Sym_UcsAngle(), AcGeVector3d::kZAxis) *
         AcGeMatrix3d::translation(offset);
}

bool CFuncDatum::Commit() {
  AcDbBlockTableRecord* space = OpenSpace();
  if (!space) {
    delete m_pSymbol;
    m_pSymbol = nullptr;
    return false;
  }
  const TCHAR* scale = m_pTarget->ScaleText();
  int side = 1;
  AcGePoint3d end;
  AcDbObjectId leaderId, symbolId;
  if (AcDbEntity* leader = BuildLeader(m_points, nullptr, side, end)) {
    if (!AppendClosed(space, leader, leaderId, scale, m_dScale)) return false;
  } else {
    end = m_points.last();
  }
  m_pSymbol->transformBy(SymbolMatrix(end, side));
  if (space->appendAcDbEntity(symbolId, m_pSymbol) != Acad::eOk) {
    space->close();
    delete m_pSymbol;
    m_pSymbol = nullptr;
    return false;
  }
  acdbRegApp(L"TVXDATUMSYM");
  TCHAR handle[256] = L"";
  symbolId.handle().getIntoAsciiBuffer(handle);
  resbuf* xdata = acutBuildList(1001, L"TVXDATUMSYM", 1000, L"MYHANDLE", 1005, handle, 1000, L"VERNUM", 1000,
                                L"1.0.0", RTNONE);
  m_pSymbol->setXData(xdata);
  acutRelRb(xdata);
  m_pSymbol->close();
  m_pSymbol = nullptr;
  Tvx_SetObjectScale(symbolId, scale, m_dScale);
  return FinishCommit(space, leaderId, symbolId, nullptr, scale, m_dScale);
}

void CFuncDatum::OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int osnapMask, int, bool&) {
  if (!draw || !m_pSymbol || !m_pTarget) return;
  AcGePoint3d cursor = PreviewCursor(point, osnapMask);
  int side = 1;
  AcGePoint3d end;
  auto drawSymbol = [&](int colour) {
    auto* copy = static_cast<AcDbBlockReference*>(m_pSymbol->clone());
    if (!copy) return;
    copy->transformBy(SymbolMatrix(end, side));
    if (colour < 0) {
      draw->geometry().draw(copy);
    } else {
      AcArray<AcDbEntity*> parts;
      copy->explode(parts);
      for (int i = parts.length() - 1; i >= 0; --i) {
        parts[i]->setColorIndex(static_cast<Adesk::UInt16>(colour));
        draw->geometry().draw(parts[i]);
        delete parts[i];
      }
    }
    delete copy;
  };
  // The part already fixed, in the preview grey.
  if (m_points.length() >= 2) {
    int grey = PreviewGreyIndex();
    if (AcDbLeader* fixed = BuildLeader(m_points, nullptr, side, end)) {
      DrawLeaderParts(draw, fixed, grey, m_idArrowBlock);
      delete fixed;
    } else {
      end = cursor;
    }
    drawSymbol(grey);
  }
  // The live part, ending at the cursor.
  AcDbLeader* live = nullptr;
  AcDbEntity* extension = nullptr;
  side = 1;
  if (m_points.length() >= 1) {
    live = BuildLeader(m_points, &cursor, side, end);
  } else {
    AcGePoint3dArray points;
    bool withCursor = false;
    if (BasePointPreview(cursor, points, withCursor, extension))
      live = BuildLeader(points, withCursor ? &cursor : nullptr, side, end);
  }
  if (m_pExtension) draw->geometry().draw(m_pExtension);
  if (extension) {
    draw->geometry().draw(extension);
    delete extension;
  }
  if (live) {
    DrawLeaderParts(draw, live, LiveLeaderColour(), m_idArrowBlock);
    delete live;
  } else {
    end = cursor;
  }
  drawSymbol(-1);
}
