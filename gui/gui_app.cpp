// The application object and the command group.
#include "gui_app.h"

#include "gui_commands.h"

#include "chglt.h"
#include "cmddlg.h"
#include "cmdline.h"
#include "gui_helpers.h"
#include "gui_shell.h"
#include "toolbar_display.h"
#include "toolbar_linetype.h"
#include "tvx_bind.h"
#include "tvx_cmdstack.h"

namespace {

// TVX_ReactCmd: only its start and end matter to the command watch.
void ReactCmd() {}

// Each row holds the kind, the suffix put after "TVX_" for the global name, the local name and the
// handler. {0, L"tb", L"tvxtb"} thus becomes the modal command TVX_tb, typed as tvxtb. Adding or
// removing a row means changing kTvxGuiCommandCount too: with too few rows the rest would hold
// null names and handlers.
const TvxGuiCommand kCommands[kTvxGuiCommandCount] = {
    {1, L"OBJOFF", L"OBJOFF", Tvx_ObjOffCmd},
    {1, L"OBJON", L"OBJON", Tvx_ObjOnCmd},
    {2, L"FITVIEW", L"FITVIEW", Tvx_FitViewCmd},
    {1, L"RDLYR", L"RDLYR", Tvx_RdLyrCmd},
    {1, L"OFFLYR", L"OFFLYR", Tvx_OffLyrCmd},
    {1, L"RDALL", L"RDALL", Tvx_RdAllCmd},
    {1, L"PRLYR", L"PRLYR", Tvx_PrLyrCmd},
    {1, L"CHGLT", L"CHGLT", Tvx_ChgLtCmd},
    {0, L"tb", L"tvxtb", Tvx_TbCmd},
    {0, L"dbset", L"tvxdbset", Tvx_DbSetCmd},
    {0, L"help", L"tvxhelp", Tvx_HelpCmd},
    {1, L"ScSym", L"TvxScSym", Tvx_ScSymCmd},
    {0, L"Reset", L"TvxReset", Tvx_ResetCmd},
    {1, L"InitTvx", L"TvxInitTvx", Tvx_InitTvxCmd},
    {0, L"start", L"tvx_start", Tvx_StartCmd},
    {1, L"ChgObjLt", L"ChgObjLt", Tvx_ChgObjLtCmd},
    {1, L"AdjustLt", L"AdjustLt", Tvx_AdjustLtCmd},
    {1, L"TB3Job", L"tvx_TB3Job", Tvx_TB3JobCmd},
    {1, L"DRAFTMODE", L"TVXDRAFTMODE", Tvx_DraftModeCmd},
    {1, L"CHGDRAFTV", L"TVXCHGDRAFTV", Tvx_ChgDraftVCmd},
    {1, L"CHGDRAFTM", L"TVXCHGDRAFTM", Tvx_ChgDraftMCmd},
    {0, L"T", L"tvxt", Tvx_TCmd},
    {0, L"COORDAUTO", L"COORDAUTO", Tvx_CoordAutoCmd},
    {1, L"InitCmd", L"TvxInitCmd", Tvx_InitCmd},
    {1, L"StartTb", L"TvxStartTb", Tvx_StartTbCmd},
    {1, L"VSnapCmd", L"TvxVSnapCmd", Tvx_VSnapCmd},
    {1, L"KitenCmd", L"TvxKitenCmd", Tvx_KitenCmd},
    {1, L"ReactCmd", L"TvxReactCmd", ReactCmd},
    {2, L"ZmE", L"Tvx_ZoomE", Tvx_ZoomE},
};

CString g_strTitle;

}  // namespace

// The two start-up flags begin at 1 and the listed window pointers at null, so the object
// describes a GUI that does not exist yet. Members missing here, such as m_pTabBar and
// m_bDockOnShow, take their initial values from the class definition.
CLoadApp::CLoadApp()
    : m_bGuiIncomplete(1),
      m_bStarting(1),
      m_nMigration(0),
      m_pToolBox(nullptr),
      m_pHandler(nullptr),
      m_pBar1(nullptr),
      m_pBar2(nullptr),
      m_pBar3(nullptr),
      m_pBar4(nullptr),
      m_pBar5(nullptr),
      m_pBar6(nullptr),
      m_pCapWnd(nullptr),
      m_nBold(0),
      m_nCanFloating(1),
      m_nCmdTabFixed(1),
      m_nPaletteOff(0),
      m_nCmdTabWide(0),
      m_nColor(0),
      m_nRbtnMode(0) {}

CLoadApp& Tvx_App() {
  // Built on the first call, so code that runs during static initialisation can already use it.
  static CLoadApp app;
  return app;
}

// Empty until Tvx_BuildProductTitle has run; the reference stays valid and shows the text of a
// later build.
const CString& Tvx_GetProductTitle() {
  return g_strTitle;
}

void Tvx_BuildProductTitle() {
  g_strTitle = thunk_getTvxProductName() + L"2019";
}

const TvxGuiCommand* Tvx_GuiCommandTable() {
  return kCommands;
}

// Values other than 1 and 2 fall through to modal. A transparent command can run inside another
// one; a modal one cannot.
Adesk::Int32 Tvx_GuiCommandFlags(int kind) {
  if (kind == 1) return ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET;
  if (kind == 2) return ACRX_CMD_TRANSPARENT;
  return ACRX_CMD_MODAL;
}

void Tvx_RegisterCommands() {
  for (const TvxGuiCommand& row : kCommands) {
    AcEdCommandStack* stack = Tvx_CommandStack();
    // Without a command stack the row is skipped, and nothing is reported to the caller.
    if (!stack) continue;
    CString global, local;
    global.Format(L"%s%s", L"TVX_", row.globalSuffix);
    local.Format(L"%s", row.localName);
    // The result is not looked at, so a row the host refuses does not stop the ones after it. The
    // group name must match the one Tvx_UnregisterCommands removes.
    stack->addCommand(TVX_GUI_CMD_GROUP, global, local, Tvx_GuiCommandFlags(row.kind), row.handler, nullptr,
                      -1, nullptr, nullptr);
  }
}

void Tvx_UnregisterCommands() {
  if (AcEdCommandStack* stack = Tvx_CommandStack()) stack->removeGroup(TVX_GUI_CMD_GROUP);
}

void Tvx_SaveGuiWindowSettings() {
  Tvx_SaveGuiSettings();
}
