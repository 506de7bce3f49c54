/*
 * Runs the two welding symbol commands: one draws new symbols in a loop, the other changes a
 * picked symbol or adds leaders to it. Both go through a common frame that registers the command
 * object as the document's current one, so that panel tiles and the drag filter can reach it while
 * a point prompt is waiting. The dialog fills the symbol's values, a drawing object made for the
 * chosen standard turns them into entities, and the preview uses that same object. Changes to the
 * drawing sit in an undo group that is either closed or rolled back as a whole.
 */
#include "weld_commands.h"

#include "dim_commands.h"
#include "dim_docdata.h"
#include "dim_helpers.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_tempblock.h"  // Tvx_ClearPickfirst
#include "tvx_undo.h"
#include "tvx_weldxdata.h"
#include "tvx_xdata.h"
#include "weld_data.h"
#include "weld_dialog.h"

namespace {

// OnTile sends this to make the waiting point prompt return RTCAN; the flags it has set tell that
// apart from the user's own cancel.
const TCHAR kCancel[] = {3, 0};
const TCHAR kTooShort[] = L"引出線の始点と2点目までの距離が短すぎます.\n2点目を再指示してください.";

AcGePoint3d Pnt(const ads_point p) {
  return AcGePoint3d(p[0], p[1], p[2]);
}

AcGePoint3d ToWcs(const ads_point p) {
  ads_point w;
  Tvx_UcsToWcs(w, p);
  return Pnt(w);
}

void ToUcs(const AcGePoint3d& p, ads_point out) {
  ads_point w = {p.x, p.y, p.z};
  Tvx_WcsToUcs(out, w);
}

// The first point is in UCS and the second in WCS, so the second is converted before measuring.
double UcsDistance(const ads_point a, const AcGePoint3d& lastWcs) {
  ads_point b;
  ToUcs(lastWcs, b);
  return Pnt(a).distanceTo(Pnt(b));
}

double DrawingVar(double (AcDbDatabase::*get)() const) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  return db ? (db->*get)() : 1.0;
}

// Draws the entities into the input point's drawing context and deletes them.
void DrawAndDelete(AcGiViewportDraw* drawContext, WeldEntityList& list) {
  for (AcDbEntity* e : list) drawContext->geometry().draw(e);
  Weld_DeleteEntities(list);
}

// Weld_SymInfo returns a reference to the stored pointer, so the object created on first use stays
// there for later calls.
void KeepLastValues(const CWeldSymInfo& info) {
  CWeldSymInfo*& last = Weld_SymInfo();
  if (!last) last = new CWeldSymInfo();
  last->CopyFrom(info);
}

// Points of one more leader from its start: Enter ends it, a point on top of the last is ignored.
// False for any other answer.
bool AskFurtherPoints(CDrag& drag, WeldPointList& points, bool panel) {
  // points must already hold the start. The prompt takes its base point in UCS, while the list and
  // the drag work in WCS.
  for (;;) {
    if (panel) {
      ArxCmdStep(1);
      ArxCmdSetText(L"次の点を指定:");
    }
    ads_point base, pt;
    ToUcs(points.back(), base);
    AcGePoint3d last = points.back();
    drag.BeginDrag(L"acedGetPoint", &last, false);
    int rc = acedGetPoint(base, L"\n次の点を指定:", pt);
    drag.EndDrag();
    if (rc == RTNONE) return true;
    if (rc != RTNORM) return false;
    if (Tvx_IsNearZero(UcsDistance(pt, points.back()), 6)) continue;
    points.push_back(ToWcs(pt));
  }
}

// Further leaders of a symbol, each from the start point, until Enter with the start point alone
// (true) or another answer or a drawing failure (false).
bool AddFurtherLeaders(CDrag& drag, CWeldDrawCtrl& drawer, AcDbObjectId symbol, const AcGePoint3d& start,
                       WeldPointList& points, double scale, const CWeldSettings& settings, bool& adding, bool panel) {
  // While this flag is set OnInputPoint previews a single leader instead of a whole symbol, so it
  // is cleared again on success and failure alike.
  adding = true;
  bool ok = true;
  for (;;) {
    points.assign(1, start);
    if (!AskFurtherPoints(drag, points, panel)) {
      ok = false;
      break;
    }
    // Enter straight after the start point is the normal way out. Cancelling returns false
    // instead, and the callers then roll back the whole undo group, including a symbol just
    // created.
    if (points.size() < 2) break;
    if (!drawer.AddLeader(symbol, points, scale, settings)) {
      ok = false;
      break;
    }
  }
  adding = false;
  return ok;
}

// The command frame: pick-first emptied, CMDECHO off, association suspended, the hub's drag filter
// attached for the run.
template <class Command>
void RunWeldCommand(void (*tileCallback)(int)) {
  CDocData* data = Dim_GetDocData();
  if (!data) return;
  Tvx_ClearPickfirst();
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 0);
  data->SetAssocBusy(1);
  auto* cmd = new Command(&data->m_pCurCmd, 0x70B);
  // The tile callback finds the command through this pointer, so it is set before the callback is
  // installed and before Run.
  data->m_pCurCmd = cmd;
  if (tileCallback) TvxDlgFpTile(tileCallback);
  thunk_Start_DragFilter(acDocManager->curDocument(), cmd);
  cmd->Run();
  // The filter is detached while the command still exists, because its document is read from it.
  thunk_End_DragFilter(cmd->m_pDoc);
  delete cmd;
  data->m_pCurCmd = nullptr;
  data->SetAssocBusy(0);
  Tvx_RestoreCmdEcho(echo);
}

void WeldSym_TileCallback(int tile) {
  CDocData* data = Dim_GetDocData();
  // A tile may arrive while another command or none is current; the cast then gives null and the
  // tile is ignored.
  if (auto* cmd = data ? dynamic_cast<CFuncWeldSym*>(data->m_pCurCmd) : nullptr) cmd->OnTile(tile);
}

int ElementIndex(const CWeldSettings& settings) {
  CTvxLayManager finder(0, -1);
  return finder.FindEntry(settings.Text(CWeldSettings::kLineTypeName), 0);
}

}  // namespace

// ---- TVX_WELDSYM ------------------------------------------------------------------------------------

CFuncWeldSym::CFuncWeldSym(CDrag** current, std::uint32_t options) {
  m_strDlgKey = L"CMDWELDSYM";
  // The 0x70B passed by the command frame becomes 0x45B here: 0x10 and 0x40 are added and both
  // 0x300 bits removed. CFuncWeldMod only adds 0x40 and gets 0x74B.
  BeginJob(current, (options | 0x10 | 0x40) & ~0x300u);
  m_settings.Load();
  m_bRight = true;
  m_info.Reset();
}

CFuncWeldSym::~CFuncWeldSym() = default;

// Handles the panel tiles while a point prompt is waiting. Tiles 1 and 2 only change the side,
// which the next preview picks up; 3 takes back the last point and 4 returns to the dialog, and
// both must set their flag before cancelling the prompt.
void CFuncWeldSym::OnTile(int tile) {
  switch (tile) {
    case 1:
      m_bRight = false;
      break;
    case 2:
      m_bRight = true;
      break;
    case 3:
      if (!m_points.empty()) {
        m_points.pop_back();
        if (m_points.empty()) TvxDlgModeTileById(3, 0);
      }
      m_bBack = true;
      Tvx_SendCommandString(kCancel);
      break;
    case 4:
      m_bReopen = true;
      TvxDlgModeTileById(4, 0);
      Tvx_SendCommandString(kCancel);
      break;
  }
}

bool CFuncWeldSym::OpenDialog() {
  CAcModuleResourceOverride resources(GetModuleHandleW(L"TvxFunc5.arx"));
  CWeldSymDialog dialog(&m_info, false, false);
  if (dialog.DoModal() != IDOK) return false;
  // The drawing object depends on the standard chosen in the dialog, so it can only be made after
  // OK.
  m_pDrawer.reset(Weld_NewDrawCtrl(m_info.m_standard));
  KeepLastValues(m_info);
  return true;
}

// Each pass makes one symbol: dialog, leader points, drawing, further leaders. The loop ends when
// the dialog is cancelled, the points are abandoned or drawing fails.
void CFuncWeldSym::Run() {
  TvxDlgSetTileById(m_bRight ? 2 : 1, 1);
  TvxDlgModeTileById(3, 0);
  TvxDlgModeTileById(4, 0);
  int element = ElementIndex(m_settings);
  BYTE autoFlag = 1;
  Tvx_UndoAutoOn(&autoFlag);
  for (;;) {
    TvxDlgModeTileById(3, 0);
    TvxDlgModeTileById(4, 0);
    m_idSymbol.setNull();
    if (!OpenDialog()) break;
    // The undo group starts only after the dialog's OK, so cancelling there leaves nothing to roll
    // back. From here each path must restore the current layer and end or undo the group.
    Tvx_UndoNextGroupQuiet();
    CTvxLayManager layers(0, element);
    layers.SetCurrent();
    SaveHqGeom();
    bool picked = GetLeaderPoints();
    RestoreHqGeom();
    if (!picked && !m_bReopen) {
      layers.RestoreCurrent();
      Tvx_UndoBack();
      break;
    }
    // m_info is not reset on this path, so the dialog comes up again with the values already
    // entered.
    if (m_bReopen) {
      m_bReopen = false;
      m_pDrawer.reset();
      layers.RestoreCurrent();
      Tvx_UndoBack();
      continue;
    }
    // The order matters: AddLeaders needs the id that CreateSymbol stores in m_idSymbol.
    bool made = m_pDrawer &&
                m_pDrawer->CreateSymbol(m_info, m_points, m_dScale, m_bRight, m_settings, m_idSymbol) &&
                AddLeaders();
    layers.RestoreCurrent();
    if (!made) {
      Tvx_UndoBack();
      break;
    }
    Tvx_UndoEndQuiet();
    m_info.Reset();
    m_pDrawer.reset();
  }
  m_pDrawer.reset();
  Tvx_UndoAutoRestore(autoFlag);
}

// Collects the leader's vertices in WCS. Enter finishes with two or more points and counts as
// giving up with one; RTCAN repeats the prompt only when the back tile caused it.
bool CFuncWeldSym::GetLeaderPoints() {
  TvxDlgModeTileById(4, 1);
  m_dScale = DrawingVar(&AcDbDatabase::dimscale);
  // With DIMASZ 2.5 and DIMSCALE 10 the limit is 50, and the first segment must be longer: exactly
  // 50 is refused. Later segments only must not have zero length.
  double shortest = 2 * DrawingVar(&AcDbDatabase::dimasz) * m_dScale;
  m_points.clear();
  for (;;) {
    m_bBack = false;
    ads_point pt;
    if (m_points.empty()) {
      TvxDlgModeTileById(3, 0);
      ArxCmdStep(0);
      ArxCmdSetText(L"始点を指定:");
      if (acedGetPoint(nullptr, L"\n始点を指定:", pt) != RTNORM) return false;
      m_points.push_back(ToWcs(pt));
      continue;
    }
    TvxDlgModeTileById(3, 1);
    ArxCmdStep(1);
    ArxCmdSetText(L"次の点を指定:");
    ads_point base;
    ToUcs(m_points.back(), base);
    AcGePoint3d last = m_points.back();
    BeginDrag(L"acedGetPoint", &last, false);
    int rc = acedGetPoint(base, L"\n次の点を指定:", pt);
    EndDrag();
    if (rc == RTCAN) {
      // OnTile has already removed the point. If it was the only one, the loop asks for the start
      // point again; otherwise the prompt continues from the point before.
      if (m_bBack) continue;
      return false;
    }
    if (rc == RTNONE) return m_points.size() >= 2;
    if (rc != RTNORM) return false;
    double d = UcsDistance(pt, m_points.back());
    if (m_points.size() == 1) {
      if (Tvx_IsNotPositive(d - shortest, 6)) {
        acedAlert(kTooShort);
        continue;
      }
    } else if (Tvx_IsNearZero(d, 6)) {
      continue;
    }
    m_points.push_back(ToWcs(pt));
  }
}

bool CFuncWeldSym::AddLeaders() {
  // Tiles 3 and 4 are set to 0 because the prompt for further leaders does not tell their cancel
  // from a real one.
  TvxDlgModeTileById(3, 0);
  TvxDlgModeTileById(4, 0);
  TvxDlgModeTextById(1, 0, 1);
  // This must be a copy: AddFurtherLeaders takes the start by reference and refills m_points for
  // each leader.
  AcGePoint3d start = m_points.back();
  bool ok = AddFurtherLeaders(*this, *m_pDrawer, m_idSymbol, start, m_points, m_dScale, m_settings, m_bAdding, true);
  TvxDlgModeTextById(1, 1, 1);
  return ok;
}

void CFuncWeldSym::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) {
  if (!drawContext || m_points.empty() || !m_pDrawer) return;
  // The cursor is added to a copy, so m_points holds only points really given. In adding mode
  // nothing is drawn until two points are fixed.
  WeldPointList points = m_points;
  points.push_back(point);
  WeldEntityList list;
  if (m_bAdding) {
    if (m_points.size() < 2 || !m_pDrawer->PreviewLeader(points, m_dScale, list, m_settings)) return;
  } else if (!m_pDrawer->BuildSymbol(m_info, points, m_dScale, m_bRight, list, m_settings, true)) {
    return;
  }
  DrawAndDelete(drawContext, list);
}

// ---- TVX_WELDMOD ------------------------------------------------------------------------------------

CFuncWeldMod::CFuncWeldMod(CDrag** current, std::uint32_t options) {
  BeginJob(current, options | 0x40);
  m_settings.Load();
  m_bRight = true;
  m_info.Reset();
}

CFuncWeldMod::~CFuncWeldMod() = default;

// Asks until a welding symbol is picked, then loads its values and side from the extended data.
// False on Enter, cancel or an entity that cannot be opened.
bool CFuncWeldMod::PickSymbol() {
  ArxCmdDispDlg(0);
  acutPrintf(L"\n");
  for (;;) {
    ads_name ent;
    ads_point pt;
    int rc = acedEntSel(L"\r溶接記号を指示: ", ent, pt);
    if (rc != RTNORM) {
      resbuf errno_;
      // ERRNO 7 means the pick hit nothing, so the prompt is repeated; other failures end the
      // selection.
      if (rc == RTERROR && acedGetVar(L"ERRNO", &errno_) == RTNORM && errno_.resval.rint == 7) continue;
      break;
    }
    AcDbObjectId id;
    acdbGetObjectId(id, ent);
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) {
      acutPrintf(L"\nエンティティのオープンに失敗");
      break;
    }
    bool qualifies = false;
    resbuf* xdata = nullptr;
    if (auto* ref = AcDbBlockReference::cast(entity)) {
      xdata = entity->xData(Weld_GetSymAppName());
      TCHAR own[256] = L"";
      // The handle stored in the data must be the block's own; a block carrying another object's
      // handle is refused.
      qualifies = xdata && Tvx_XdataHandleIs(xdata, L"MYHANDLE", id, own) && Weld_HasSymbolData(xdata);
      m_position = ref->position();
      m_idBlock = ref->blockTableRecord();
      // The scale comes from the block itself and not from DIMSCALE, so a changed symbol keeps its
      // size. These members count only once the pick qualifies.
      m_dScale = ref->scaleFactors().sx;
    }
    entity->close();
    if (qualifies) {
      m_idSymbol = id;
      CWeldData record;
      record.ToSymInfo(xdata, &m_info, &m_bRight);
      // The data list belongs to this method, so it is released on the accepting and the refusing
      // path, after ToSymInfo has read it.
      acutRelRb(xdata);
      ArxCmdDispDlg(1);
      return true;
    }
    if (xdata) acutRelRb(xdata);
    acutPrintf(L"\n溶接記号以外は選択できません\n");
  }
  ArxCmdDispDlg(1);
  return false;
}

bool CFuncWeldMod::OpenDialog() {
  CAcModuleResourceOverride resources(GetModuleHandleW(L"TvxFunc5.arx"));
  m_bFlip = false;
  CWeldSymDialog dialog(&m_info, true, m_bFlip);
  INT_PTR result = dialog.DoModal();
  m_bFlip = dialog.GetFlip();
  // Adding a leader closes the dialog with its own result code. It still needs the drawing object,
  // but the values are not remembered as the last used.
  if (result == CWeldSymDialog::kResultAddLeader) m_bAddLeader = true;
  if (result != IDOK && result != CWeldSymDialog::kResultAddLeader) return false;
  m_pDrawer.reset(Weld_NewDrawCtrl(m_info.m_standard));
  if (!m_bAddLeader) KeepLastValues(m_info);
  return true;
}

void CFuncWeldMod::Run() {
  int element = ElementIndex(m_settings);
  // The pick comes before any undo or layer change, so giving up here needs no restoring.
  if (!PickSymbol()) return;
  BYTE autoFlag = 1;
  Tvx_UndoAutoOn(&autoFlag);
  Tvx_UndoNextGroupQuiet();
  CTvxLayManager layers(0, element);
  layers.SetCurrent();
  if (!OpenDialog()) {
    layers.RestoreCurrent();
    Tvx_UndoBack();
    Tvx_UndoAutoRestore(autoFlag);
    return;
  }
  bool done = false;
  if (m_bAddLeader) {
    done = m_pDrawer && AddLeaders();
  } else {
    // The side read from the symbol is reversed only on a flip request, just before the symbol is
    // redrawn.
    if (m_bFlip) m_bRight = !m_bRight;
    done = m_pDrawer &&
           m_pDrawer->ModifySymbol(m_idSymbol, m_idBlock, m_position, m_dScale, m_bRight, m_info, m_settings);
  }
  layers.RestoreCurrent();
  if (done)
    Tvx_UndoEndQuiet();
  else
    Tvx_UndoBack();
  Tvx_UndoAutoRestore(autoFlag);
}

bool CFuncWeldMod::AddLeaders() {
  // Further leaders start at the block's insertion point, and no panel prompts are updated.
  return AddFurtherLeaders(*this, *m_pDrawer, m_idSymbol, m_position, m_points, m_dScale, m_settings, m_bAdding,
                           false);
}

void CFuncWeldMod::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) {
  // Only added leaders are previewed; a changed symbol appears once ModifySymbol has run.
  if (!drawContext || !m_bAdding || !m_pDrawer || m_points.size() < 2) return;
  WeldPointList points = m_points;
  points.push_back(point);
  WeldEntityList list;
  if (m_pDrawer->PreviewLeader(points, m_dScale, list, m_settings)) DrawAndDelete(drawContext, list);
}

// ---- Command functions ---------------------------------------------------------------------------------

void Cmd_WeldSym() {
  RunWeldCommand<CFuncWeldSym>(WeldSym_TileCallback);
}

void Cmd_WeldMod() {
  // No tile callback is passed, because this command handles no panel tiles.
  RunWeldCommand<CFuncWeldMod>(nullptr);
}
