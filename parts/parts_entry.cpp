// The module's application object: the command group, the LISP functions defined in every drawing,
// the database reactor per drawing and the balloon repair at load.
#include "ed/arxapp.h"
#include "balloon_xdata.h"
#include "parts_dbreactor.h"
#include "parts_docdata.h"
#include "parts_infoedit.h"
#include "parts_module.h"
#include "tvx_inplace.h"
#include "tvx_pictures.h"
#include "parts_dialogs.h"
#include "tvx_scale.h"
#include "tvx_statics.h"

namespace {

CTvxEditorReactor* g_pEdReactor = nullptr;

int ReadCmdActive() {
  resbuf rb{};
  if (acedGetVar(L"CMDACTIVE", &rb) != RTNORM) return 0;
  return rb.restype == RTSHORT ? rb.resval.rint : 0;
}

AcApDocument* WorkingDocument() {
  return acDocManager->document(acdbHostApplicationServices()->workingDatabase());
}

class CTvxUtil02App : public AcRxArxApp {
 public:
  CTvxUtil02App() : AcRxArxApp(true, true) {}

  AcRx::AppRetCode On_kInitAppMsg(void* pkt) override {
    AcRxArxApp::On_kInitAppMsg(pkt);
    // The rows' move buttons and the folder tree's pictures.
    Tvx_RegisterPictureFiles(Tvx_PartsInstance(),
                             {{217, "UTIL02/U217.ICO"}, {218, "UTIL02/U218.ICO"}, {219, "UTIL02/U219.ICO"},
                              {220, "UTIL02/U220.ICO"}, {221, "UTIL02/U221.ICO"}},
                             L"TvxUtil02.arx");
    Tvx_InitDatabaseReactorClass();
    Tvx_CreateDocDataManager();
    if (auto* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK_NAME))) {
      const TvxPartsCommandRow* rows = Tvx_PartsCommandTable();
      for (int i = 0; i < kTvxPartsCommandCount; ++i)
        stack->addCommand(kTvxPartsGroup, rows[i].globalName, rows[i].localName, 0,
                          reinterpret_cast<AcRxFunctionPtr>(rows[i].function), nullptr, -1, nullptr, nullptr);
    }
    if (!g_pEdReactor) {
      g_pEdReactor = new CTvxEditorReactor();
      acedEditor->addReactor(g_pEdReactor);
    }
    g_tvxDpi.Init(adsw_acadMainWnd());
    return AcRx::kRetOK;
  }

  AcRx::AppRetCode On_kUnloadAppMsg(void*) override {
    Tvx_DeleteDatabaseReactorClass();
    if (auto* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(ACRX_COMMAND_DOCK_NAME))) {
      const TvxPartsCommandRow* rows = Tvx_PartsCommandTable();
      for (int i = 0; i < kTvxPartsCommandCount; ++i) stack->removeCmd(kTvxPartsGroup, rows[i].globalName);
    }
    if (g_pEdReactor) {
      acedEditor->removeReactor(g_pEdReactor);
      delete g_pEdReactor;
      g_pEdReactor = nullptr;
    }
    // The records hold reactors whose code is this module's: they go before the module does.
    Tvx_DeleteDocDataManager();
    Tvx_DestroyInplaceEdit();
    return AcRx::kRetOK;
  }

  AcRx::AppRetCode On_kLoadDwgMsg(void*) override {
    const TvxPartsLispRow* rows = Tvx_PartsLispTable();
    for (int code = 0; code < kTvxPartsLispCount; ++code) acedDefun(rows[code].name, code);
    Tvx_SyncScaleOnLoad();
    AcApDocument* doc = WorkingDocument();
    if (CDocData* data = Tvx_DocData(doc)) data->AttachDatabaseReactor(doc);
    if (Tvx_ShouldRepairAtLoad(ReadCmdActive())) Tvx_RepairBalloonsAtLoad();
    return AcRx::kRetOK;
  }

  AcRx::AppRetCode On_kUnloadDwgMsg(void*) override {
    const TvxPartsLispRow* rows = Tvx_PartsLispTable();
    for (int code = 0; code < kTvxPartsLispCount; ++code) acedUndef(rows[code].name, code);
    AcApDocument* doc = WorkingDocument();
    if (CDocData* data = Tvx_DocData(doc)) data->ReleaseDatabaseReactor(doc);
    return AcRx::kRetOK;
  }

  AcRx::AppRetCode On_kInvkSubrMsg(void*) override {
    Tvx_RunPartsLisp(acedGetFunCode());
    return AcRx::kRetOK;
  }
};

CTvxUtil02App g_app;

}  // namespace

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  return g_app.tvxDispatch(msg, appId);
}

// The detail view of the editing module hands over the ids of the entities it copied; the array
// stays the caller's.
TVX_EXPORT int dll_tvx_balloonRestor(AcDbObjectIdArray* ids) {
  if (!ids) return 0;
  // A module only mapped into the process, never initialised, tracks nothing: nothing is pending.
  CDocData* data = Tvx_FindCurDocData();
  if (!data) return 1;
  for (int i = 0; i < ids->length(); ++i) {
    AcDbEntity* entity = nullptr;
    if (acdbOpenObject(entity, (*ids)[i], AcDb::kForWrite) != Acad::eOk) continue;
    resbuf* record = nullptr;
    int kind = Tvx_GetBalloonXDataKindOf(entity, &record);
    if (kind >= 1 && kind <= 3) {
      bool was = data->Busy;
      data->Busy = true;
      data->FileChange(entity, record, kind);
      data->Busy = was;
    }
    if (record) acutRelRb(record);
    entity->close();
  }
  data->ProcessPending();
  return 1;
}

// The configuration module opens the parts-information editor from its parts-table page.
TVX_EXPORT int dll_tvx_emps_info(HWND parent) {
  return Tvx_RunPartsInfoEditor(parent);
}
