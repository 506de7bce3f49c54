/*
 * Runs the chain editing command as a loop in which a mode handler picks a dimension, checks its
 * kind, asks for the points it needs and hands them to an engine built for that one operation. A
 * handler's result of 1, or a nonzero m_nRetry, starts the next turn; 0 with m_nRetry at 0 ends
 * the command. A click in the mode dialog changes m_nMode and cancels the pending prompt, so the
 * loop comes round in the new mode. Points go to the engines in WCS.
 */
#include "editdim_cmd.h"

#include <vector>

#include "dim_commands.h"
#include "dim_docdata.h"
#include "editdim_engines.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

constexpr const TCHAR* kModeKey = L"TvxEditDimMode";
// A dimension by its own dimension line or arc (0x2000). The hub's kind test and-s a dimension's
// kind 1 with the mask, so the line bit is added: without it no dimension is ever accepted, and with
// it a plain line is picked and refused with its message.
constexpr int kPickKinds = kTvxKindDimLine | kTvxKindLine;

enum PickBits { kPickedEntity = 1, kPickedPoint = 2 };

}  // namespace

CFuncEditDim::CFuncEditDim(CDrag** current, std::uint32_t options) {
  m_strDlgKey = L"CMDEDITDIM";
  BeginJob(current, options);
}

void CFuncEditDim::OnTile(int tile) {
  CDocData* data = Dim_GetDocData(nullptr);
  if (auto* cmd = data ? dynamic_cast<CFuncEditDim*>(data->m_pCurCmd) : nullptr) cmd->OnModeTile(tile);
}

void CFuncEditDim::OnModeTile(int tile) {
  // Tiles 1 to 4 stand for modes 0 to 3, so tile 3 selects kJoin (2). A click on the active mode
  // is ignored and leaves the prompt running.
  if (tile < 1 || tile > 4 || tile == m_nMode + 1) return;
  m_nMode = tile - 1;
  // Must be set before the cancel goes out: the cancelled handler returns 0, and the nonzero retry
  // is what keeps Run from ending.
  m_nRetry = 1;
  const TCHAR cancel[2] = {3, 0};
  Tvx_SendCommandString(cancel);
}

void CFuncEditDim::Begin() {
  m_nMode = Tvx_GetCfgCmnInt(kModeKey, 0);
  m_nRetry = 0;
  TvxDlgSetTileById(m_nMode + 1, 1);
}

void CFuncEditDim::End() {
  Tvx_SetCfgCmnInt(kModeKey, m_nMode);
  ArxCmdSetLastPt();
  acedRestoreStatusBar();
  TvxDlgUnload();
}

void CFuncEditDim::Run() {
  Begin();
  for (;;) {
    m_nRetry = 0;
    int more;
    switch (m_nMode) {
      case kInsert:
        more = DoInsert();
        break;
      case kSplit:
        more = DoSplit();
        break;
      case kJoin:
        more = DoJoin();
        break;
      case kMoveLine:
        more = DoMoveLine();
        break;
      default:
        more = 0;
        m_nRetry = 0;
        break;
    }
    if (m_nMode < kInsert || m_nMode > kMoveLine) break;
    // Cancelling the pick gives 0 with no retry and ends the command; a refused radial dimension
    // gives 0 with retry 2 and goes round again.
    if (more != 1 && m_nRetry == 0) break;
  }
  End();
}

int CFuncEditDim::PickDimension(const TCHAR* prompt, AcDbObjectId& id, ads_point point) {
  for (;;) {
    ArxCmdStep(0);
    ArxCmdSetText(prompt);
    Tvx_SetCfgCurStr(L"FreezeOsMode", L"0");
    TvxDlgResetOsmode();
    AcDbObjectId picked;
    ads_point at = {0, 0, 0};
    int bits = thunk_tvx_entsel(prompt, kPickKinds, &picked, at);
    if (bits == 0 || (bits & ~(kPickedEntity | kPickedPoint))) return 0;
    if (bits & kPickedPoint) {
      ads_point snapped;
      // The pick may lie a little beside the dimension, so it is snapped onto the geometry; if the
      // snap fails the raw point stands.
      if (acedOsnap(at, L"NEAR", snapped) == RTNORM) {
        at[0] = snapped[0];
        at[1] = snapped[1];
        at[2] = snapped[2];
      }
      Tvx_UcsToWcs(point, at);
    }
    if (bits & kPickedEntity) {
      id = picked;
      return 1;
    }
    // Empty space: the prompt again.
  }
}

// Returns 1 if the dimension may be cut or joined. A refusal by kind or text sets m_nRetry to 2,
// so the user picks again, while an object that cannot be opened leaves it at 0 and ends the
// command. The entity is closed before returning because the engine opens it again for write.
int CFuncEditDim::CheckEditable(AcDbObjectId id, const TCHAR* word) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(L"\n 選択図形を開く事が出来ませんでした");
    return 0;
  }
  auto* dim = AcDbDimension::cast(entity);
  if (!dim) {
    entity->close();
    acutPrintf(L"\n 寸法図形を渡してください");
    m_nRetry = 2;
    return 0;
  }
  bool refused = true;
  // A fixed text would keep its old value after the measured points change, so it is refused
  // before the kinds are looked at.
  if (!Tvx_IsMeasuredDimText(dim))
    acutPrintf(L"\n この寸法は%s出来ません。(理由：固定値寸法,etc)", word);
  else if (AcDbOrdinateDimension::cast(dim))
    acutPrintf(L"\n 座標寸法は%s出来ません", word);
  else if (AcDbArcDimension::cast(dim))
    acutPrintf(L"\n 円弧長寸法は%s出来ません", word);
  else if (AcDbRadialDimension::cast(dim) || AcDbDiametricDimension::cast(dim) || AcDbRadialDimensionLarge::cast(dim))
    acutPrintf(L"\n 半径及び直径寸法は%s出来ません", word);
  else
    refused = false;
  entity->close();
  if (refused) m_nRetry = 2;
  return refused ? 0 : 1;
}

// Does not look at a text override as CheckEditable does: a move leaves the measured points alone,
// so a fixed text stays as true as it was.
int CFuncEditDim::CheckMovable(AcDbObjectId id) {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(L"\n 選択図形を開く事が出来ませんでした");
    return 0;
  }
  auto* dim = AcDbDimension::cast(entity);
  const TCHAR* message = nullptr;
  if (!dim)
    message = L"\n 寸法図形を渡してください";
  else if (AcDbOrdinateDimension::cast(dim))
    message = L"\n 座標寸法は寸法移動出来ません";
  else if (AcDbArcDimension::cast(dim))
    message = L"\n 円弧長寸法は寸法移動出来ません";
  else if (AcDbRadialDimension::cast(dim) || AcDbDiametricDimension::cast(dim) || AcDbRadialDimensionLarge::cast(dim))
    message = L"\n 半径及び直径寸法は寸法移動出来ません";
  entity->close();
  if (!message) return 1;
  acutPrintf(L"%s", message);
  m_nRetry = 2;
  return 0;
}

int CFuncEditDim::GetPoint(const TCHAR* prompt, ads_point out) {
  return GetTargetPoint(prompt, nullptr, out);
}

int CFuncEditDim::GetTargetPoint(const TCHAR* prompt, const ads_point base, ads_point out) {
  ArxCmdStep(0);
  ArxCmdSetText(prompt);
  CString text;
  text.Format(L"\n%s", prompt);
  ads_point ucsBase = {0, 0, 0}, answer = {0, 0, 0};
  // acedGetPoint takes and returns UCS points; with no base it gets null and draws no rubber band.
  if (base) Tvx_WcsToUcs(ucsBase, base);
  ArxCmdNotifyNULL(1);
  int rc = acedGetPoint(base ? ucsBase : nullptr, text, answer);
  ArxCmdNotifyNULL(0);
  if (rc != RTNORM) return 0;
  Tvx_UcsToWcs(out, answer);
  return 1;
}

int CFuncEditDim::DoJoin() {
  AcDbObjectId id;
  ads_point pick = {0, 0, 0};
  if (!PickDimension(L"(結合) 対象となる寸法線を指示: ", id, pick)) return 0;
  if (!CheckEditable(id, L"結合")) return 0;
  CDimJoin join(id, pick);
  return join.Run();
}

int CFuncEditDim::DoSplit() {
  AcDbObjectId id;
  ads_point pick = {0, 0, 0}, point = {0, 0, 0};
  if (!PickDimension(L"(分割) 対象となる寸法線を指示: ", id, pick)) return 0;
  if (!CheckEditable(id, L"分割")) return 0;
  if (!GetPoint(L"(分割) 点を指示: ", point)) return 0;
  CDimSplit split(id, {Dim_ToGe(point)});
  return split.Run();
}

int CFuncEditDim::DoInsert() {
  AcDbObjectId id;
  ads_point pick = {0, 0, 0}, first = {0, 0, 0}, second = {0, 0, 0};
  if (!PickDimension(L"(挿入) 対象となる寸法線を指示: ", id, pick)) return 0;
  if (!CheckEditable(id, L"挿入")) return 0;
  if (!GetPoint(L"(挿入) 1点目を指示: ", first)) return 0;
  if (!GetPoint(L"(挿入) 2点目を指示: ", second)) return 0;
  CDimSplit insert(id, {Dim_ToGe(first), Dim_ToGe(second)});
  return insert.Run();
}

int CFuncEditDim::DoMoveLine() {
  AcDbObjectId id;
  ads_point base = {0, 0, 0};
  if (!PickDimension(L"(寸法線移動) 対象となる寸法線を指示: ", id, base)) return 0;
  if (!CheckMovable(id)) return 0;
  for (;;) {
    ads_point target = {0, 0, 0};
    if (!GetTargetPoint(L"(寸法線移動) 目的点を指示: ", base, target)) {
      // Cancelling here goes back to picking a dimension; cancelling that pick is what ends the
      // command.
      m_nRetry = 1;
      return 0;
    }
    CDimLineMove move(id, base, target);
    if (!move.Run()) return 0;
    // The target becomes the next base, so each move counts from where the line now stands: from y
    // 10 to 25 shifts it 15, then to 30 shifts it 5 more.
    base[0] = target[0];
    base[1] = target[1];
    base[2] = target[2];
  }
}

void Cmd_EditDim() {
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data) return;
  auto* cmd = new CFuncEditDim(&data->m_pCurCmd, 0x75B);
  // Registered before Run, since OnTile finds the command through this pointer.
  data->m_pCurCmd = cmd;
  TvxDlgFpTile(&CFuncEditDim::OnTile);
  cmd->Run();
  delete cmd;
  if (CDocData* after = Dim_GetDocData(nullptr)) after->m_pCurCmd = nullptr;
}
