// Application objects of a module: one static instance answers the host's application messages
// through one virtual handler per message, so that a module overrides only what it needs. The
// module's acrxEntryPoint forwards each message to the object (tvxDispatch).
#pragma once

#include "ed/app.h"

class AcRxDbxApp {
 public:
  // unlocked: the module may be unloaded while the host runs; mdiAware: it copes with several
  // open drawings. Both are told to the dynamic linker at kInitAppMsg.
  AcRxDbxApp(bool unlocked, bool mdiAware) : m_bUnlocked(unlocked), m_bMdiAware(mdiAware) {}
  virtual ~AcRxDbxApp() = default;
  AcRxDbxApp(const AcRxDbxApp&) = delete;
  AcRxDbxApp& operator=(const AcRxDbxApp&) = delete;

  // Slots 0 to 15 in this order, slot 16 the server-component registration.
  virtual AcRx::AppRetCode On_kInitAppMsg(void* pkt) {
    if (m_bUnlocked) acrxDynamicLinker->unlockApplication(pkt);
    if (m_bMdiAware) acrxDynamicLinker->registerAppMDIAware(pkt);
    RegisterServerComponents();
    return AcRx::kRetOK;
  }
  virtual AcRx::AppRetCode On_kUnloadAppMsg(void* pkt) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kLoadDwgMsg(void* pkt) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kUnloadDwgMsg(void* pkt) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kInvkSubrMsg(void* pkt) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kCfgMsg(void* pkt) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kEndMsg(void* pkt) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kQuitMsg(void* pkt) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kSaveMsg(void* pkt) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kDependencyMsg(void* pkt) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kNoDependencyMsg(void* pkt) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kOleUnloadAppMsg(void* pkt) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kPreQuitMsg(void* pkt) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kInitDialogMsg(void* pkt) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kEndDialogMsg(void* pkt) { return AcRx::kRetOK; }
  virtual AcRx::AppRetCode On_kNullMsg(void* pkt) { return AcRx::kRetOK; }
  virtual void RegisterServerComponents() {}

  // Message 0 goes to slot 15, messages 1 to 6 to slots 0 to 5, 7 to 15 to slots 6 to 14; any
  // other code is answered kRetOK without a handler.
  AcRx::AppRetCode tvxDispatch(AcRx::AppMsgCode msg, void* pkt) {
    using Handler = AcRx::AppRetCode (AcRxDbxApp::*)(void*);
    static constexpr Handler kSlots[16] = {
        &AcRxDbxApp::On_kInitAppMsg,     &AcRxDbxApp::On_kUnloadAppMsg,     &AcRxDbxApp::On_kLoadDwgMsg,
        &AcRxDbxApp::On_kUnloadDwgMsg,   &AcRxDbxApp::On_kInvkSubrMsg,      &AcRxDbxApp::On_kCfgMsg,
        &AcRxDbxApp::On_kEndMsg,         &AcRxDbxApp::On_kQuitMsg,          &AcRxDbxApp::On_kSaveMsg,
        &AcRxDbxApp::On_kDependencyMsg,  &AcRxDbxApp::On_kNoDependencyMsg, &AcRxDbxApp::On_kOleUnloadAppMsg,
        &AcRxDbxApp::On_kPreQuitMsg,     &AcRxDbxApp::On_kInitDialogMsg,    &AcRxDbxApp::On_kEndDialogMsg,
        &AcRxDbxApp::On_kNullMsg,
    };
    int code = static_cast<int>(msg);
    if (code == 0) return (this->*kSlots[15])(pkt);
    if (code >= 1 && code <= 15) return (this->*kSlots[code - 1])(pkt);
    return AcRx::kRetOK;
  }

 private:
  bool m_bUnlocked;
  bool m_bMdiAware;
};

// The application class of a module that runs inside the editor (commands, LISP functions).
class AcRxArxApp : public AcRxDbxApp {
 public:
  AcRxArxApp(bool unlocked = true, bool mdiAware = true) : AcRxDbxApp(unlocked, mdiAware) {}
};
