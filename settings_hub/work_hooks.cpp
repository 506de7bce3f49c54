// Until the selection services land, documents get no input-point filter and a re-activated
// command object is not re-pointed (that needs the command object's declaration).
#include "doc_reactor.h"

TvxFilter* Tvx_CreateDocFilter(AcApDocument*) {
  return nullptr;
}
void Tvx_DeleteDocFilter(TvxFilter*) {}
void Tvx_ReactivateWork(CDrag*) {}
