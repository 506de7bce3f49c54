// TVX_PLOT: the plot dialog and the plots and previews started from it; TVX_PLOTLT outside a
// batch.
#include <algorithm>

#include "plot_area.h"
#include "plot_batch.h"
#include "plot_dlg.h"
#include "plot_module.h"
#include "plot_switches.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_layout.h"
#include "tvx_pick.h"

namespace {

void StatusText(const TCHAR* text) {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(text);
}

// Runs the host's plot with the dialog's frame and parts-information choices in force.
// False when the host's plot failed (no file written, no job spooled).
bool PlotWithSwitches(CMyPlot& plot, int preview) {
  // The preview branch leaves this alone, so only a failed plot command returns false and brings
  // the dialog back with an error.
  bool plotted = true;
  plot.HidePartsInfo();
  Tvx_SetFrameLayersPlottable(plot.m_bFrame);
  if (preview) {
    plot.ApplyToLayout(1);
  } else {
    plot.m_bBatch = 0;
    int applied = 1;
    applied = plot.ApplyToLayout(0);
    (void)applied;
    plot.m_nResult = 0;
    bool fileDevice = Tvx_FindFileDevice(plot.m_strDeviceName, nullptr, nullptr);
    std::vector<CString> tokens = Tvx_PlotCommandTokens(fileDevice, plot.m_strOutFile);
    resbuf* list = nullptr;
    resbuf* tail = nullptr;
    for (const CString& t : tokens) {
      // acutBuildList makes one string node per token. Linking the nodes by hand gives acedCmdS a
      // single list of any length, which is owned here and released after the call.
      resbuf* rb = acutBuildList(RTSTR, static_cast<const TCHAR*>(t), RTNONE);
      if (!list)
        list = rb;
      else
        tail->rbnext = rb;
      tail = rb;
    }
    plotted = acedCmdS(list) == RTNORM;
    acutRelRb(list);
  }
  // Both branches must reach these two calls, because the parts information was hidden and the
  // frame layers were switched before the branch. A return placed in between would leave the
  // drawing in that state.
  Tvx_RestoreFrameLayers();
  plot.ShowPartsInfo();
  return plotted;
}

// The paper at the output scale placed on the drawing; its printable corner becomes the plot area.
void PickArea(CMyPlot& plot) {
  // The sides are sorted and then laid out by the drawing limits: 420 x 297 with portrait limits
  // becomes 297 wide and 420 high. The scale is B over A, so 1 : 100 gives 100, and an unset value
  // gives 1.
  double a = std::min(plot.m_dPaperWidth, plot.m_dPaperHeight), b = std::max(plot.m_dPaperWidth, plot.m_dPaperHeight);
  double width = plot.m_bLimitsPortrait ? a : b, height = plot.m_bLimitsPortrait ? b : a;
  double scale = plot.m_nScaleA > 0 && plot.m_nScaleB > 0 ? static_cast<double>(plot.m_nScaleB) / plot.m_nScaleA : 1;
  AcGePoint3d paper, printable;
  if (Tvx_PickPlotArea(plot.m_bPortrait, plot.m_bLowerLeft, plot.m_nRotation, scale, width, height, plot.m_areaMargin,
                       paper, printable)) {
    // Reached only after a completed pick. Otherwise m_bAreaPicked keeps the 0 set by the dialog's
    // button, and CheckArea refuses to plot a given range.
    plot.m_ptArea = AcGePoint2d(printable.x, printable.y);
    plot.m_bAreaPicked = 1;
  }
}

}  // namespace

HINSTANCE Tvx_PlotInstance() {
  return GetModuleHandleW(L"TvxPlot.arx");
}

std::vector<CString> Tvx_PlotCommandTokens(bool fileDevice, const CString& outFile) {
  // The elements answer the prompts in order, an empty one standing for Enter. The file form first
  // sets FILEDIA to 0 so that the name is taken from this list, and quotes the name because it may
  // hold spaces.
  if (fileDevice)
    return {L"FILEDIA", L"0", L".-PLOT", L"N", L"", L"", L"", L"\"" + outFile + L"\"", L"N", L"Y", L"FILEDIA", L"1"};
  return {L"PLOT", L"N", L"", L"", L"", L"N", L"", L"Y"};
}

void Tvx_CmdPlot() {
  Tvx_ClearLayoutRefresh();
  // The global pointer doubles as the running flag, batches included. This return comes before
  // document activation is disabled and DBMOD is pushed, so there is nothing to undo.
  if (g_pTvxPlot) {
    StatusText(L"TVX_PLOTｺﾏﾝﾄﾞは,既に実行されています.");
    return;
  }
  AcApDocManager* docs = acDocManagerPtr();
  docs->disableDocumentActivation();
  ArxCmdSetText(L"お待ちください...");
  Tvx_MigratePlotSettings();
  AcApDocument* startDoc = docs->curDocument();
  Tvx_EnsurePlotTemplates();
  {
    CAcModuleResourceOverride resources(Tvx_PlotInstance());
    g_pTvxPlot = new CMyPlot(acedGetAcadFrame());
  }
  CMyPlot& plot = *g_pTvxPlot;
  plot.m_pStartDoc = startDoc;
  if (startDoc) startDoc->pushDbmod();
  CString script;
  bool batchStarted = false;
  if (!plot.LoadSettings()) {
    ::MessageBoxW(adsw_acadMainWnd(), L"ﾌﾟﾛｯﾄ設定ﾀﾞｲｱﾛｸﾞの初期化に失敗しました.", Tvx_GetProductNameYear(), MB_OK);
  } else {
    for (;;) {
      // The same object is shown again on each turn and keeps its choices; only the result is
      // reset. The branches go by m_nResult, because the area pick ends the dialog with IDCANCEL
      // just as a cancel does.
      plot.m_nResult = 0;
      INT_PTR shown;
      {
        CAcModuleResourceOverride resources(Tvx_PlotInstance());
        shown = plot.DoModal();
      }
      if (shown == -1) break;  // no dialog could be made
      if (plot.m_nResult == 1) {
        if (!PlotWithSwitches(plot, 0)) {
          // The host has said why; the dialog comes back to change the device or the file.
          ::MessageBoxW(adsw_acadMainWnd(), L"ﾌﾟﾛｯﾀｰへの送信に失敗しました.", Tvx_GetProductNameYear(),
                        MB_OK | MB_ICONERROR);
          ArxCmdSetText(L"ﾌﾟﾛｯﾀを設定してください.");
          continue;
        }
        CString question = L"ﾌﾟﾛｯﾀｰへの送信を終了しました.\n" + thunk_getTvxShortProductName() + L"ﾌﾟﾛｯﾄｺﾏﾝﾄﾞを終了しますか?";
        if (::MessageBoxW(adsw_acadMainWnd(), question, Tvx_GetProductNameYear(), MB_YESNO) == IDYES) {
          plot.m_nResult = -1;
          break;
        }
        ArxCmdSetText(L"ﾌﾟﾛｯﾀを設定してください.");
      } else if (plot.m_nResult == 2) {
        PickArea(plot);
      } else if (plot.m_nResult == 3) {
        PlotWithSwitches(plot, 1);
      } else if (plot.m_nResult == 4) {
        if (Tvx_StartPlotBatch(plot, script)) {
          batchStarted = true;
          break;
        }
      } else if (plot.m_nResult == -1 || plot.m_nResult == 0) {
        break;
      }
    }
  }
  // A started batch still needs the object, which TVX_PLOTLT reaches through the global pointer.
  if (!batchStarted) {
    delete g_pTvxPlot;
    g_pTvxPlot = nullptr;
  }
  docs->enableDocumentActivation();
  ArxCmdLoadDlg(0);
  if (startDoc) startDoc->popDbmod();
  if (batchStarted) {
    resbuf value;
    if (acedGetVar(L"USERR1", &value) == RTNORM) acedSetVar(L"USERR1", &value);
    acedCommandS(RTSTR, L"SCRIPT", RTSTR, static_cast<const TCHAR*>(script), RTNONE);
    return;
  }
  const TCHAR* regen = L"\x03(command \"_.regen\")\n";
  if (startDoc) {
    docs->setCurDocument(startDoc, AcAp::kNone, false);
    docs->sendStringToExecute(startDoc, regen, true, false, true);
  } else {
    Tvx_SendCommandString(regen);
  }
}

void Tvx_CmdPlotLt() {
  // Without a plot object this starts TVX_PLOT; with one that is not in a batch it does nothing.
  if (!g_pTvxPlot) {
    Tvx_SendCommandString(L"TVX_PLOT\n");
    return;
  }
  if (g_pTvxPlot->m_bBatch) Tvx_PlotBatchStep();
}
