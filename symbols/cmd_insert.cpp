/*
 * Lets the user choose a drawing, defines it as a block, drags a preview to a point and inserts it
 * there exploded. Tvx_CmdInsert owns the single CFuncIns and connects it to the dialog and the
 * drag filter; Run does the work while OnText and OnInputPoint are called back from its point
 * input. They meet in m_nWaiting: a changed value cancels the input and Run asks again. Scale and
 * rotation pass from run to run through Tvx_InsMemory. Once Run has opened its undo group, each
 * way out must close it and restore the automatic undo setting.
 */
#include "cmd_insert.h"

#include <cmath>
#include <vector>

#include "block_routines.h"
#include "rescale.h"
#include "symbols_edreactor.h"
#include "symbols_module.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_regkey.h"
#include "tvx_ssnewer.h"
#include "tvx_symbolsvc.h"
#include "tvx_sysvars.h"
#include "tvx_undo.h"
#include "tvx_xdata.h"

namespace {

constexpr std::uint32_t kInsOptions = kDragCmdDialog | kDragCmdLineCoord;
constexpr TCHAR kPointPrompt[] = L"挿入位置を指定:";

CFuncIns* g_pRunningIns = nullptr;
CDrag* g_pCurrentDrag = nullptr;

CString FileKey() {
  return Tvx_GetProfileRegKey() + L"\\File";
}

int InsTextHandler(int item, const TCHAR* text) {
  return g_pRunningIns ? g_pRunningIns->OnText(item, text) : 0;
}

// The strings of TvxFile's answer in order (list brackets skipped).
std::vector<CString> AnswerStrings(const resbuf* answer) {
  std::vector<CString> out;
  for (const resbuf* rb = answer; rb; rb = rb->rbnext)
    if (rb->restype == RTSTR && rb->resval.rstring) out.emplace_back(rb->resval.rstring);
  return out;
}

// TvxFile's file dialog in the figure folder, until the choice is a drawing it can open; the figure
// folder becomes the chosen one. Empty when nothing was chosen.
CString ChooseDrawing(CString& figureFolder) {
  for (;;) {
    // The folder argument is left out when none is known yet.
    resbuf* call = figureFolder.IsEmpty()
                       ? acutBuildList(RTSTR, L"Tvxads_TvxOpen", RTNONE)
                       : acutBuildList(RTSTR, L"Tvxads_TvxOpen", RTSTR, static_cast<const TCHAR*>(figureFolder), RTNONE);
    resbuf* answer = nullptr;
    int rc = acedInvoke(call, &answer);
    acutRelRb(call);
    if (rc != RTNORM) {
      acutRelRb(answer);
      acutPrintf(L"\nError:TvxOpen()");
      return CString();
    }
    std::vector<CString> strings = AnswerStrings(answer);
    acutRelRb(answer);
    if (strings.size() < 2) return CString();
    TCHAR folder[MAX_PATH] = L"";
    wcsncpy_s(folder, MAX_PATH, strings.front(), _TRUNCATE);
    Tvx_StripTrailingBackslash(folder);
    figureFolder = folder;
    CString path = figureFolder + L"\\" + strings.back();
    // After a refusal the dialog opens again in the folder just visited, as figureFolder has
    // already changed.
    if (thunk_tvx_IsExecutableFile(path, 1)) return path;
  }
}

// ATTREQ and ATTDIA off for the exploded insertion, put back afterwards.
struct AttributeVars {
  // Read when the object is created, so it has to exist before Quiet changes the variables.
  int attreq = Tvx_VarShort(L"ATTREQ", 0);
  int attdia = Tvx_VarShort(L"ATTDIA", 0);
  void Quiet() const {
    if (attreq == 1) Tvx_SetShortVar(L"ATTREQ", 0);
    if (attdia == 1) Tvx_SetShortVar(L"ATTDIA", 0);
  }
  void Restore() const {
    Tvx_SetShortVar(L"ATTREQ", attreq);
    Tvx_SetShortVar(L"ATTDIA", attdia);
  }
};

}  // namespace

TvxInsMemory& Tvx_InsMemory() {
  static TvxInsMemory memory;
  return memory;
}

CFuncIns::CFuncIns() {
  const TvxInsMemory& memory = Tvx_InsMemory();
  // The buffers hold 39 characters and the terminator; longer text is cut, not rejected.
  wcsncpy_s(m_szScale, 40, memory.scaleText, _TRUNCATE);
  wcsncpy_s(m_szRotation, 40, memory.rotationText, _TRUNCATE);
  m_dScale = memory.scale;
  m_dRotation = memory.rotation;
  m_strDlgKey = L"CMDINS";
}

// Runs after a cancelled insertion as well, so values typed before the cancel are kept.
CFuncIns::~CFuncIns() {
  TvxInsMemory& memory = Tvx_InsMemory();
  memory.scaleText = m_szScale;
  memory.rotationText = m_szRotation;
  memory.scale = m_dScale;
  memory.rotation = m_dRotation;
}

void CFuncIns::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) {
  // There is nothing to draw until Run has defined the block.
  if (!drawContext || m_blockId.isNull()) return;
  // A local object that is only drawn and never added to the drawing, so it needs no erasing.
  AcDbBlockReference preview(point, m_blockId);
  preview.setRotation(m_dRotation * M_PI / 180.0);
  preview.setNormal(AcGeVector3d(0, 0, 1));
  preview.setScaleFactors(AcGeScale3d(m_dScale, m_dScale, m_dScale));
  drawContext->geometry().draw(&preview);
}

int CFuncIns::OnText(int item, const TCHAR* text) {
  bool scale = item == 3 || item == 4;
  if (!scale && item != 5 && item != 6) return 0;
  // Points into the member buffer, so the text shown at the end is the one just stored, and after
  // a refusal the previous one.
  TCHAR* kept = scale ? m_szScale : m_szRotation;
  TCHAR evaluated[256] = L"";
  double value = 0.0;
  // A scale must be above 1e-8; a rotation must be above -720 and has no upper limit.
  bool accepted = text && text[0] && Tvx_CalcExpression(text, evaluated, 256, &value) &&
                  (scale ? value > 1e-8 : value > -720.0);
  if (!accepted) {
    TvxDlgSetTextById(item, kept);
    return 1;
  }
  if (scale) {
    m_dScale = value;
    // The scale is rewritten as a decimal number, while a rotation entered as 45*2 keeps that text
    // beside the value 90.
    acdbRToS(value, 2, 15, m_szScale, 40);
  } else {
    m_dRotation = value;
    wcsncpy_s(m_szRotation, 40, text, _TRUNCATE);
  }
  TvxDlgSetTextById(item, kept);
  // The preview and the insertion take the new value: the pending point input starts again.
  if (m_nWaiting == 1) {
    m_nWaiting = 2;
    Tvx_SendCommandString(L"\x03");
  }
  return 1;
}

void CFuncIns::Run() {
  CAcModuleResourceOverride resources(GetModuleHandleW(L"TvxFunc6.arx"));
  CString oldFolder, figureFolder;
  // Also the mode when the key cannot be opened or has no such value.
  DWORD figureMode = 1;
  {
    CTvxRegKey key;
    if (key.Open(FileKey(), 1)) {
      TCHAR text[256] = L"";
      if (key.GetString(L"Folder", text)) oldFolder = text;
      text[0] = L'\0';
      if (key.GetString(L"ZukeiFolder", text)) figureFolder = text;
      // Folder is replaced only while the file dialog is used. It is put back before the empty
      // path is tested, so a cancelled choice restores it too.
      if (!figureFolder.IsEmpty()) key.SetString(L"Folder", figureFolder);
      figureMode = key.GetDword(L"ZukeiFldMode", 1);
    }
  }
  TvxDlgSetTextById(3, m_szScale);
  TvxDlgSetTextById(5, m_szRotation);
  CString path = ChooseDrawing(figureFolder);
  {
    CTvxRegKey key;
    if (key.Open(FileKey(), 1)) {
      if (!oldFolder.IsEmpty()) key.SetString(L"Folder", oldFolder);
      // Mode 0 leaves the stored figure folder alone, wherever the user went in the dialog.
      if (!figureFolder.IsEmpty() && figureMode != 0) key.SetString(L"ZukeiFolder", figureFolder);
    }
  }
  if (path.IsEmpty()) return;

  BYTE undoFlag = 1;
  Tvx_UndoAutoOn(&undoFlag);
  Tvx_UndoNextGroupQuiet();
  // The way out for everything that goes wrong before the insertion: it rolls the group back,
  // block definition included. A cancelled point passes null, as there is nothing to report.
  auto fail = [&](const TCHAR* message) {
    if (message) acutPrintf(L"%s", message);
    Tvx_UndoGroupEndAndBack();
    Tvx_UndoAutoRestore(undoFlag);
  };
  TCHAR name[256] = L"";
  AcDbObjectId blockId = Tvx_DefineBlockFromFile(path, name, 256);
  if (blockId.isNull() || !name[0]) {
    fail(L"\nTvxｴﾗｰ:ブロックの定義を取り込めません.");
    return;
  }
  bool hasAttdefs = false;
  if (!Tvx_BlockHasAttdefs(name, &hasAttdefs)) {
    fail(L"\nTvxｴﾗｰ:システムが不安定なため挿入できません.");
    return;
  }

  // Set before the drag begins, because OnInputPoint draws from it.
  m_blockId = blockId;
  BeginDrag(L"acedGetPoint", nullptr, false);
  int hqGeom = Tvx_VarShort(L"HQGEOM", 0);
  Tvx_SetShortVar(L"HQGEOM", 0);
  ads_point point = {0, 0, 0};
  int rc = RTNORM;
  // RTCAN alone is the user's cancel and ends the loop; together with state 2 it comes from
  // OnText, and the point is asked for again with the new values.
  do {
    m_nWaiting = 1;
    rc = acedGetPoint(nullptr, CString(L"\n") + kPointPrompt, point);
  } while (rc == RTCAN && m_nWaiting == 2);
  m_nWaiting = 0;
  // Restored before the result is tested, so a cancel does not leave HQGEOM off.
  Tvx_SetShortVar(L"HQGEOM", hqGeom);
  EndDrag();
  if (rc != RTNORM) {
    fail(nullptr);
    return;
  }

  AttributeVars attributes;
  attributes.Quiet();
  ads_name last = {0, 0};
  // An empty drawing has no last object; the zero name then stands for that.
  if (!Tvx_EntLast(last)) last[0] = last[1] = 0;
  CString quoted;
  // The asterisk makes the insert place the block's separate objects: BOLT is passed as "*BOLT".
  quoted.Format(L"\"*%s\"", name);
  // NON keeps a running object snap from moving the point already picked. An exploded insertion
  // takes one scale for all axes.
  acedCommandS(RTSTR, L".-INSERT", RTSTR, static_cast<const TCHAR*>(quoted), RTSTR, L"NON", RT3DPOINT, point, RTREAL,
               m_dScale, RTREAL, m_dRotation, RTNONE);
  double source = Tvx_InsertWatch().sourceScale;
  // Without a source scale there is nothing to rescale by; the insertion stays and its undo group
  // is closed normally.
  if (Tvx_IsNearZero(source, 6)) {
    attributes.Restore();
    Tvx_UndoEndQuiet();
    Tvx_UndoAutoRestore(undoFlag);
    return;
  }
  ads_name ss = {0, 0};
  bool inserted = Tvx_SsAddNewer(last, ss) != 0;
  ArxCmdEndJob();
  if (inserted) {
    // The question is put only when the new objects include dimension objects.
    bool adjust = Tvx_HasDimensionObjects(ss) && Tvx_AskRescale();
    Tvx_RescaleDimObjects(ss, source, adjust, false);
    acedSSFree(ss);
  }
  attributes.Restore();
  acedCommandS(RTSTR, L".REGEN", RTNONE);
  Tvx_UndoEndQuiet();
  Tvx_UndoAutoRestore(undoFlag);
}

void Tvx_CmdInsert() {
  auto* ins = new CFuncIns();
  ins->BeginJob(&g_pCurrentDrag, kInsOptions);
  TvxDlgFpText(&InsTextHandler);
  g_pRunningIns = ins;
  AcApDocument* doc = acDocManager->mdiActiveDocument();
  thunk_Start_DragFilter(doc, ins);
  ins->Run();
  // The filter was given the object, so it ends before the object is deleted.
  thunk_End_DragFilter(doc);
  // Cleared before the delete, so a late dialog text finds null and is ignored.
  g_pRunningIns = nullptr;
  delete ins;
}
