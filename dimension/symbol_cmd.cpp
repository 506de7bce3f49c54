// What the datum and tolerance symbol commands share: the command frame, the target pick, the
// base-point step, the point loop, the space and the preview's leader drawing.
#include "symbol_cmd.h"

#include <cmath>

#include "dim_commands.h"
#include "dim_docdata.h"
#include "dim_helpers.h"
#include "tvx_bind.h"
#include "tvx_dimstyle.h"
#include "tvx_layers.h"
#include "tvx_tempblock.h"  // Tvx_ClearPickfirst
#include "tvx_undo.h"
#include "tvx_curscale.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

namespace {

const TCHAR kTargetPrompt[] = L"矢印先端の位置、または基準となる図形を指示：";
const TCHAR kBasePrompt[] = L"引き出しの基点を指示:";
const TCHAR kNextPrompt[] = L"次の点を指示:";
const TCHAR kTooShort[] = L"\n引出線の始点と2点目までの距離が短すぎます.";

AcGePoint3d ToWcs(const ads_point ucs) {
  ads_point w;
  Tvx_UcsToWcs(w, ucs);
  return AcGePoint3d(w[0], w[1], w[2]);
}

void ToUcs(const AcGePoint3d& wcs, ads_point out) {
  ads_point w = {wcs.x, wcs.y, wcs.z};
  Tvx_WcsToUcs(out, w);
}

bool SameXY(const AcGePoint3d& a, const AcGePoint3d& b) {
  return Tvx_IsNearZero(std::hypot(a.x - b.x, a.y - b.y), 6);
}

// A base point of the step: RTNORM and the point (WCS), or the input's result.
int AskBasePoint(CDrag& drag, AcGePoint3d& point) {
  ArxCmdSetText(kBasePrompt);
  drag.BeginDrag(L"acedGetPoint", nullptr, false);
  ads_point pt;
  int rc = acedGetPoint(nullptr, L"\n引き出しの基点を指示:", pt);
  drag.EndDrag();
  if (rc == RTNORM) point = ToWcs(pt);
  return rc;
}

// The host allocates the string it returns and leaves it to the caller, so it is copied first and
// then freed. A failed read or a variable of another type gives an empty string.
CString TextVar(const TCHAR* name) {
  resbuf rb{};
  CString text;
  if (Tvx_GetVar(name, &rb) == RTNORM && rb.restype == RTSTR) {
    text = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  return text;
}

bool IsPlaceholderLinetype(const CString& name) {
  return name.IsEmpty() || name.CompareNoCase(L"BYLAYER") == 0 || name.CompareNoCase(L"BYBLOCK") == 0;
}

// The command frame: pick-first emptied, CMDECHO off, the hub's drag filter attached for the run.
template <class Command>
void RunSymbolCommand() {
  CDocData* data = Dim_GetDocData();
  if (!data) return;
  Tvx_ClearPickfirst();
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 0);
  auto* cmd = new Command(&data->m_pCurCmd, 1803);
  data->m_pCurCmd = cmd;
  thunk_Start_DragFilter(acDocManager->curDocument(), cmd);
  ArxCmdNotifyNULL(1);
  cmd->Run();
  ArxCmdNotifyNULL(0);
  // Detached while cmd still exists: its m_pDoc is read here, and the filter was started with this
  // very object.
  thunk_End_DragFilter(cmd->m_pDoc);
  delete cmd;
  // Looked up again instead of reusing data, since the whole interactive command has run in
  // between. Clearing the pointer keeps m_pCurCmd from pointing at the deleted command.
  if (CDocData* after = Dim_GetDocData()) after->m_pCurCmd = nullptr;
  Tvx_RestoreCmdEcho(echo);
}

}  // namespace

void Cmd_DatumSym() {
  RunSymbolCommand<CFuncDatum>();
}

void Cmd_TolSym() {
  RunSymbolCommand<CFuncTolerance>();
}

// Forces bit 0x40 on and bit 0x200 off whatever the caller passes: 1803 is 0x70B and reaches
// BeginJob as 0x54B.
CSymbolPlacement::CSymbolPlacement(CDrag** current, std::uint32_t options) {
  BeginJob(current, (options | 0x40) & ~0x200u);
}

void CSymbolPlacement::Run() {
  BYTE autoFlag = 1;
  Tvx_UndoAutoOn(&autoFlag);
  Tvx_UndoNextGroupQuiet();
  {
    CTvxLayManager layers(TVX_LAYKIND_LINETYPE, kTvxDimLine);
    layers.SetCurrent();
    Tvx_UseCurDimStyle();
    // Short-circuits: a step that returns false keeps the later ones from running, and the pass
    // ends in Tvx_UndoBack. The current layer is restored before either outcome, and AfterCommit
    // runs before the undo group is ended.
    const bool done = Prepare() && Input() && Commit();
    layers.RestoreCurrent();
    if (done) {
      AfterCommit();
      Tvx_UndoEndQuiet();
    } else {
      Tvx_UndoBack();
    }
  }
  Tvx_UndoAutoRestore(autoFlag);
}

// Frees only what the commit did not hand over: AppendClosed clears m_pExtension, so an extension
// entity already in the drawing is not deleted here.
CSymbolPlacement::~CSymbolPlacement() {
  delete m_pExtension;
  delete m_pTarget;
  m_points.removeAll();
}

// Asks for an object or a bare point and builds the target from it. Success also makes the
// target's scale text the current one and sets DIMLFAC to match, so it changes drawing settings as
// well as m_pTarget.
int CSymbolPlacement::PickTarget() {
  ArxCmdStep(0);
  ArxCmdSetText(kTargetPrompt);
  ResetAppInt();
  AcDbObjectId id;
  ads_point pt = {0, 0, 0};
  int bits = thunk_tvx_entselp(nullptr, kTargetPrompt, L"矢印先端の位置を指示:", KindMask(), &id, pt, nullptr);
  Tvx_SetCfgCurStr(L"FreezeOsMode", L"0");
  TvxDlgResetOsmode();
  ResetAppInt();
  if (bits < 0 || !(bits & 0x3)) return 0;
  delete m_pTarget;
  m_pTarget = NewTarget();
  if (!m_pTarget) return -1;
  // Without bit 0x1 the id passed is null, which sends SelectTarget straight to its point branch.
  // A failed target is deleted and the pointer cleared, so the destructor does not delete it
  // again.
  if (!m_pTarget->SelectTarget((bits & 0x1) ? id : AcDbObjectId(), ToWcs(pt))) {
    delete m_pTarget;
    m_pTarget = nullptr;
    return -1;
  }
  resbuf rb{};
  double dimscale = Tvx_GetVar(L"DIMSCALE", &rb) == RTNORM && rb.restype == RTREAL ? rb.resval.rreal : 1.0;
  double factor = Tvx_GetScaleFactor(m_pTarget->ScaleText());
  Tvx_SetCurScaleText(m_pTarget->ScaleText());
  thunk_tvx_ScHint();
  // Makes DIMSCALE * factor * DIMLFAC equal 1: DIMSCALE 50 with factor 2 gives a DIMLFAC of 0.01.
  // A zero product cannot be inverted, so DIMLFAC then keeps its value.
  if (dimscale * factor != 0.0) {
    resbuf lfac{};
    lfac.restype = RTREAL;
    lfac.resval.rreal = 1.0 / dimscale / factor;
    acedSetVar(L"DIMLFAC", &lfac);
  }
  return bits & 0x3;
}

// Repeats the prompt until the base differs from the arrow point in plan. A rejected extension is
// deleted at once; an accepted one replaces m_pExtension, which owns it until the commit. The
// arrow goes into m_points before the base, because a leader starts at its arrow.
bool CSymbolPlacement::AttachToGeometry() {
  for (;;) {
    AcGePoint3d base;
    if (AskBasePoint(*this, base) != RTNORM) return false;
    AcDbEntity* extension = nullptr;
    AcGePoint3d arrow = m_pTarget->GetAttachPoint(base, &extension);
    if (SameXY(base, arrow)) {
      delete extension;
      acutPrintf(kTooShort);
      continue;
    }
    delete m_pExtension;
    m_pExtension = extension;
    m_points.append(arrow);
    m_points.append(base);
    return true;
  }
}

bool CSymbolPlacement::AttachToDimLine() {
  for (;;) {
    AcGePoint3dArray list;
    AcGePoint3d base;
    if (AskBasePoint(*this, base) != RTNORM) return false;
    if (!TargetDimLinePoints(base, list)) {
      acutPrintf(kTooShort);
      continue;
    }
    for (int i = 0; i < list.length(); ++i) m_points.append(list[i]);
    return true;
  }
}

bool CSymbolPlacement::InputLeader() {
  m_points.removeAll();
  int picked = PickTarget();
  if (picked <= 0) return false;
  if (m_pTarget->HasTarget()) {
    bool attached = m_pTarget->IsDiametric() || m_pTarget->IsRadial() ? AttachToDimLine() : AttachToGeometry();
    if (!attached) return false;
  } else {
    m_points.append(m_pTarget->PickPoint());
  }
  int rc = RTNONE;
  for (;;) {
    BeginDrag(L"acedGetPoint", nullptr, false);
    ads_point base, pt;
    // m_points is in WCS while acedGetPoint takes and returns UCS points, so the last point is
    // converted for the rubber band and the answer is converted back before it is stored.
    ToUcs(m_points.last(), base);
    ArxCmdSetText(kNextPrompt);
    rc = acedGetPoint(base, L"\n次の点を指示:", pt);
    EndDrag();
    if (rc != RTNORM) break;
    if (Tvx_IsNearZero(std::hypot(pt[0] - base[0], pt[1] - base[1]), 6)) {
      acutPrintf(L"\n同じポイントを指示されました.");
      continue;
    }
    m_points.append(ToWcs(pt));
  }
  // Only Enter (RTNONE) finishes the leader; Esc and other results fail. AttachToGeometry has
  // already supplied two points, so Enter at the first prompt is enough there, while a bare point
  // needs at least one more.
  return rc == RTNONE && m_points.length() >= 2;
}

AcGePoint3d CSymbolPlacement::PreviewCursor(const AcGePoint3d& point, int osnapMask) const {
  return osnapMask == 0 ? m_ptComputed : point;
}

// Makes the same choice between dimension line and geometry as InputLeader, but keeps nothing in
// the object. The points array must come in empty, since its length is tested, and the caller owns
// the extension returned.
bool CSymbolPlacement::BasePointPreview(const AcGePoint3d& cursor, AcGePoint3dArray& points, bool& withCursor,
                                        AcDbEntity*& extension) const {
  extension = nullptr;
  withCursor = false;
  if (m_pTarget->IsDiametric() || m_pTarget->IsRadial()) return TargetDimLinePoints(cursor, points) && points.length() >= 2;
  points.append(m_pTarget->GetAttachPoint(cursor, &extension));
  withCursor = true;
  return true;
}

AcDbBlockTableRecord* CSymbolPlacement::OpenSpace() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbBlockTable* table = nullptr;
  if (!db || db->getBlockTable(table, AcDb::kForRead) != Acad::eOk) return nullptr;
  AcDbBlockTableRecord* space = nullptr;
  const TCHAR* name = db->tilemode() ? ACDB_MODEL_SPACE : ACDB_PAPER_SPACE;
  Acad::ErrorStatus es = table->getAt(name, space, AcDb::kForWrite);
  table->close();
  return es == Acad::eOk ? space : nullptr;
}

bool CSymbolPlacement::AppendClosed(AcDbBlockTableRecord* space, AcDbEntity*& entity, AcDbObjectId& id,
                                    const TCHAR* scale, double drawingScale) {
  AcDbEntity* e = entity;
  entity = nullptr;
  if (space->appendAcDbEntity(id, e) != Acad::eOk) {
    // AppendClosed has not handed the entity to the database yet, so it can be deleted directly;
    // after a successful append it is closed instead, because the drawing then owns it.
    space->close();
    delete e;
    return false;
  }
  e->close();
  Tvx_SetObjectScale(id, scale, drawingScale);
  return true;
}

bool CSymbolPlacement::FinishCommit(AcDbBlockTableRecord* space, AcDbObjectId leaderId, AcDbObjectId annotation,
                                    const AcGeVector3d* offset, const TCHAR* scale, double drawingScale) {
  AcDbObjectId id;
  // The space is already closed when AppendClosed fails, so this return must not close it a second
  // time.
  if (m_pExtension && !AppendClosed(space, m_pExtension, id, scale, drawingScale)) return false;
  space->close();
  AcDbLeader* leader = nullptr;
  if (acdbOpenObject(leader, leaderId, AcDb::kForWrite) != Acad::eOk) return false;
  if (!leader->annotationObjId().isNull()) leader->detachAnnotation();
  if (offset) leader->setAnnotationOffset(*offset);
  leader->attachAnnotation(annotation);
  leader->evaluateLeader();
  leader->close();
  return true;
}

// DIMCLRD comes first; 0 (BYBLOCK) falls back to the configured colour, then CECOLOR, then 256
// (BYLAYER). The unsigned cast turns -1 into a huge number, so one test catches both ends of the
// range. A CECOLOR of "BYLAYER" parses as 0 and ends as 256.
int CSymbolPlacement::LiveLeaderColour() {
  resbuf rb{};
  int colour = Tvx_GetVar(L"DIMCLRD", &rb) == RTNORM && rb.restype == RTSHORT ? rb.resval.rint : 0;
  if (colour == 0) colour = Tvx_GetCfgCmnInt(L"TvxLineType/Col004", -1);
  if (static_cast<unsigned>(colour) > 256) {
    int current = _wtoi(TextVar(L"CECOLOR").GetString());
    colour = current > 0 && current <= 256 ? current : 256;
  }
  return colour;
}

CString CSymbolPlacement::LiveLeaderLinetype() {
  CString name = TextVar(L"DIMLTYPE");
  if (IsPlaceholderLinetype(name)) {
    TCHAR value[256] = L"";
    Tvx_GetCfgCmnStr(L"TvxLineType/Lin004", value, L"");
    name = value;
  }
  if (IsPlaceholderLinetype(name)) name = TextVar(L"CELTYPE");
  return name;
}

int CSymbolPlacement::PreviewGreyIndex() {
  COLORREF grey = 0;
  Tvx_GetFadedGray(&grey);
  // The nearest colour of the index palette.
  int best = 7;
  // Minus one marks that there is no candidate yet. The comparison below is strict, so of several
  // equally near colours the lowest index wins.
  long bestDistance = -1;
  for (int i = 1; i < 256; ++i) {
    std::uint32_t rgb = acedGetRGB(i);
    long dr = static_cast<long>(rgb & 0xFF) - static_cast<long>(grey & 0xFF);
    long dg = static_cast<long>((rgb >> 8) & 0xFF) - static_cast<long>((grey >> 8) & 0xFF);
    long db = static_cast<long>((rgb >> 16) & 0xFF) - static_cast<long>((grey >> 16) & 0xFF);
    long d = dr * dr + dg * dg + db * db;
    if (bestDistance < 0 || d < bestDistance) {
      bestDistance = d;
      best = i;
    }
  }
  return best;
}

AcDbObjectId CSymbolPlacement::CurrentDimStyle() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  return db ? db->dimstyle() : AcDbObjectId();
}

// Explode hands over new entities, so each part and each piece of the arrow block is deleted here
// once drawn. The block's pieces are dressed one by one, which gives the arrow the same colour and
// line type as the leader line.
void CSymbolPlacement::DrawLeaderParts(AcGiViewportDraw* draw, const AcDbLeader* leader, int colour,
                                       AcDbObjectId arrowBlock) {
  CString linetype = LiveLeaderLinetype();
  auto dress = [&](AcDbEntity* part) {
    part->setColorIndex(static_cast<Adesk::UInt16>(colour));
    if (!linetype.IsEmpty()) part->setLinetype(linetype.GetString());
  };
  AcArray<AcDbEntity*> parts;
  leader->explode(parts);
  for (int i = parts.length() - 1; i >= 0; --i) {
    AcDbEntity* part = parts[i];
    if (auto* ref = AcDbBlockReference::cast(part)) {
      if (!arrowBlock.isNull() && ref->blockTableRecord() != arrowBlock) ref->setBlockTableRecord(arrowBlock);
      AcArray<AcDbEntity*> inner;
      ref->explode(inner);
      for (int k = 0; k < inner.length(); ++k) {
        dress(inner[k]);
        draw->geometry().draw(inner[k]);
        delete inner[k];
      }
    } else {
      dress(part);
      draw->geometry().draw(part);
    }
    delete part;
  }
}
