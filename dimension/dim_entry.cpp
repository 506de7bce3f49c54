// TvxFunc5's entry point: the command group, the LISP functions of every drawing, the module's
// reactors, per-document records and the fit table.
#include "cdrag.h"
#include "dim_commands.h"
#include "dim_docdata.h"
#include "dim_reactors.h"
#include "fit_table.h"
#include "tvx_filetests.h"
#include "tvx_scale.h"
#include "tvx_statics.h"
#include "weld_data.h"
#include "weld_buttons.h"

namespace {

struct CommandRow {
  const TCHAR* name;
  const TCHAR* local;
  int flagIndex;
  int number;  // travels with the row: the GUI's dialog template of the command, or 0
  AcRxFunctionPtr function;
};

const Adesk::Int32 kFlagTable[] = {2, 0, 1, 3};

const CommandRow kCommands[] = {
    {L"DIMLIN", L"DLI", 0, 5500, Cmd_DimLin},
    {L"DIMDIA", L"DDI", 0, 5501, Cmd_DimDia},
    {L"DIMANG", L"DAN", 0, 5502, Cmd_DimAng},
    {L"DIMARC", L"DAR", 0, 5503, Cmd_DimArc},
    {L"DIMOBL", L"DOB", 0, 5504, Cmd_DimObl},
    {L"DIMRAD", L"DRA", 0, 0, Cmd_DimRad},
    {L"DIMHLF", L"DHL", 0, 5511, Cmd_DimHlf},
    {L"DHLFEX", L"DHLFEX", 0, 0, Cmd_DimHlfEx},
    {L"DIMCHM", L"DCH", 0, 5512, Cmd_DimChm},
    {L"DIMORD", L"DOR", 0, 5513, Cmd_DimOrd},
    {L"LEADER", L"LE", 0, 5514, Cmd_Leader},
    {L"DIMCAR", L"DCA", 0, 5516, Cmd_DimCar},
    {L"DIMCTH", L"DCT", 0, 5517, Cmd_DimCth},
    {L"REFDIMSTYLE", L"DRS", 0, 0, Cmd_RefDimStyle},
    {L"DELDIM", L"DELD", 0, 0, Cmd_DelDim},
    {L"DIST", L"SDIST", 0, 0, Cmd_Dist},
    {L"PDIST", L"PDIST", 0, 0, Cmd_PDist},
    {L"DIMPAR", L"DPA", 0, 5519, Cmd_DimPar},
    {L"CHDIM", L"CHDIM", 0, 0, Cmd_ChDim},
    {L"DIMTOL", L"DTOL", 0, 0, Cmd_DimTol},
    {L"MOVEBYSCALE", L"MVBSCL", 0, 0, Cmd_MoveByScale},
    {L"SETLEADER", L"SETLE", 0, 0, Cmd_SetLeader},
    {L"EDIST", L"EDST", 0, 0, Cmd_EDist},
    {L"EDITDIM", L"EDDIM", 0, 0, Cmd_EditDim},
    {L"WELDSYM", L"WELDSYM", 0, 0, Cmd_WeldSym},
    {L"WELDMOD", L"WELDMOD", 0, 0, Cmd_WeldMod},
    {L"TOLSYM", L"TOLSYM", 0, 0, Cmd_TolSym},
    {L"DATUMSYM", L"DATUMSYM", 0, 0, Cmd_DatumSym},
};

struct LispRow {
  const TCHAR* name;
  int (*function)();
};

// The function code is the row's index.
const LispRow kLispFunctions[] = {
    {L"TVXADS_GETDIMSCALEFROMDWG", Lisp_GetDimScaleFromDwg},
    {L"TVXADS_LINETYPECREATE", Lisp_LinetypeCreate},
    {L"TVXADS_YESNOMSGDLG", Lisp_YesNoMsgDlg},
    {L"TVXADS_DELETEBLOCKTABLE", Lisp_DeleteBlockTable},
    {L"TVXADS_GETMTXTTOL", Lisp_GetMTxtTol},
    {L"TVXADS_MBSTRSTR", Lisp_MbStrStr},
    {L"TVXADS_Rdrw", Lisp_Rdrw},
    {L"TVXADS_LyrList", Lisp_LyrList},
    {L"TVXADS_Shell", Lisp_Shell},
    {L"TVXADS_SendCmdToAutoCAD", Lisp_SendCmdToAutoCAD},
    {L"Tvxads_ALTWDown", Lisp_AltWDown},
    {L"C:TvxMakeGroup", Lisp_MakeGroup},
    {L"C:TvxGroupPurge", Lisp_GroupPurge},
    {L"C:TvxRemoveGroup", Lisp_RemoveGroup},
    {L"C:TvxExplodeGroup", Lisp_ExplodeGroup},
    {L"TvxGetGNameFromEntity", Lisp_GetGNameFromEntity},
};
constexpr int kLispCount = sizeof(kLispFunctions) / sizeof(kLispFunctions[0]);

CDocReactor* g_pDocReactor = nullptr;
CfuncEdReactor* g_pEdReactor = nullptr;
bool g_bInitialized = false;

CString GroupName() {
  return Tvx_CommandGroupName(5);
}

void RegisterCommands() {
  CString group = GroupName();
  for (const CommandRow& row : kCommands) {
    CString global;
    global.Format(L"%s%s", L"TVX_", row.name);
    acedRegCmds->addCommand(group, global, row.local, kFlagTable[row.flagIndex], row.function, nullptr, -1,
                            nullptr, nullptr);
  }
}

void OnInitApp(void* appId) {
  acrxDynamicLinker->unlockApplication(appId);
  acrxDynamicLinker->registerAppMDIAware(appId);
  Weld_RegisterResources();
  if (!g_pDocReactor) {
    g_pDocReactor = new CDocReactor(true);
    AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
    for (; it && !it->done(); it->step()) g_pDocReactor->documentCreated(it->document());
    delete it;
  }
  RegisterCommands();
  Fit_Load();
  if (!Dim_DocRecords()) Dim_DocRecords() = new std::vector<CData*>();
  if (!g_pEdReactor) {
    g_pEdReactor = new CfuncEdReactor();
    acedEditor->addReactor(g_pEdReactor);
  }
  g_tvxDpi.Init(adsw_acadMainWnd());
  g_bInitialized = true;
}

// CData records go with their pending leader records: nothing else frees them once the module is
// gone.
void OnUnloadApp() {
  delete g_pDocReactor;
  g_pDocReactor = nullptr;
  if (!g_bInitialized) return;
  g_bInitialized = false;
  acedRegCmds->removeGroup(GroupName());
  Fit_Free();
  Dim_DeleteDocRecords();
  if (g_pEdReactor) {
    acedEditor->removeReactor(g_pEdReactor);
    delete g_pEdReactor;
    g_pEdReactor = nullptr;
  }
  if (CWeldSymInfo*& info = Weld_SymInfo()) {
    delete info;
    info = nullptr;
  }
}

void DefineLispFunctions() {
  for (int code = 0; code < kLispCount; ++code) {
    if (acedDefun(kLispFunctions[code].name, code) != RTNORM) return;
    if (acedRegFunc(kLispFunctions[code].function, code) != RTNORM) return;
  }
}

void OnLoadDwg() {
  Tvx_SyncScaleOnLoad();
  DefineLispFunctions();
  CData* record = Dim_GetOrAddDocRecord();
  if (!record) return;
  record->m_pDoc = acDocManager->curDocument();
  record->m_pReactor = new CfuncReactor();
  if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) db->addReactor(record->m_pReactor);
}

void OnUnloadDwg() {
  for (int code = 0; code < kLispCount; ++code) acedUndef(kLispFunctions[code].name, code);
  CData* record = Dim_FindDocRecord(nullptr);
  if (!record || !record->m_pReactor) return;
  if (AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase()) db->removeReactor(record->m_pReactor);
  delete record->m_pReactor;
  record->m_pReactor = nullptr;
}

void OnInvokeSubr() {
  acedRetVoid();
  int code = acedGetFunCode();
  if (code < 0 || code >= kLispCount) return;
  kLispFunctions[code].function();
}

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      OnInitApp(appId);
      break;
    case AcRx::kUnloadAppMsg:
    case AcRx::kQuitMsg:
      OnUnloadApp();
      break;
    case AcRx::kLoadDwgMsg:
      OnLoadDwg();
      break;
    case AcRx::kUnloadDwgMsg:
      OnUnloadDwg();
      break;
    case AcRx::kInvkSubrMsg:
      OnInvokeSubr();
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
