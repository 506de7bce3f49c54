/*
 * Wraps the host's system variable, document manager and command line calls in small functions, so
 * that the settings hub does not call them directly.
 */
#include "hub_host.h"

#include "ed/docs.h"
#include "ed/resbuf.h"
#include "ed/sysvars.h"
#include "ed/transcript.h"

CString Tvx_HostProfileName() {
  CString name;
  resbuf rb{};
  if (acedGetVar(L"CPROFILE", &rb) == RTNORM && rb.restype == RTSTR) {
    if (rb.resval.rstring) name = rb.resval.rstring;
    // The string from acedGetVar belongs to the caller and is freed once copied.
    acutDelString(rb.resval.rstring);
  }
  if (name.IsEmpty()) name = L"TvxStd";
  return name;
}

AcApDocument* Tvx_HostCurrentDocument() {
  return acDocManager->curDocument();
}

std::vector<AcApDocument*> Tvx_HostOpenDocuments() {
  std::vector<AcApDocument*> docs;
  AcApDocumentIterator* it = acDocManager->newAcApDocumentIterator();
  for (; it && !it->done(); it->step()) docs.push_back(it->document());
  // The iterator is owned here; if it is null, the list is empty and the delete does nothing.
  delete it;
  return docs;
}

void Tvx_HostAddDocReactor(AcApDocManagerReactor* reactor) {
  acDocManager->addReactor(reactor);
}
void Tvx_HostRemoveDocReactor(AcApDocManagerReactor* reactor) {
  acDocManager->removeReactor(reactor);
}

void Tvx_HostPrint(const wchar_t* text) {
  acutPrintf(L"%s", text);
}
