#include "tvx_ssnewer.h"

namespace {

bool IsAttribOrSeqend(const ads_name entity) {
  resbuf* list = acdbEntGet(entity);
  bool skip = false;
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype != 0) continue;
    CString type = rb->resval.rstring ? rb->resval.rstring : L"";
    skip = type == L"ATTRIB" || type == L"SEQEND";
    break;
  }
  if (list) acutRelRb(list);
  return skip;
}

}  // namespace

int Tvx_SsAddNewer(ads_name entity, ads_name out) {
  out[0] = out[1] = 0;
  bool made = false;
  ads_name next;
  bool fromStart = entity[0] == 0 && entity[1] == 0;
  int found = acdbEntNext(fromStart ? nullptr : entity, next);
  while (found == RTNORM) {
    if (!made) {
      made = acedSSAdd(next, nullptr, out) == RTNORM;
    } else if (!IsAttribOrSeqend(next)) {
      acedSSAdd(next, out, out);
    }
    ads_name_set(next, entity);
    found = acdbEntNext(entity, next);
  }
  if (!made) return 0;
  Adesk::Int32 length = 0;
  if (acedSSLength(out, &length) != RTNORM || length == 0) {
    acedSSFree(out);
    out[0] = out[1] = 0;
    return 0;
  }
  return 1;
}
