#include "tvx_leaderxdata.h"

#include "tvx_numeric.h"

namespace {

// The text after the group-1000 item `key` of an application's data, empty when absent.
CString RecordValue(AcDbObjectId id, const TCHAR* app, const TCHAR* key) {
  AcDbObject* obj = nullptr;
  if (id.isNull() || acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) return CString();
  resbuf* data = obj->xData(app);
  obj->close();
  CString value;
  for (resbuf* rb = data; rb && rb->rbnext; rb = rb->rbnext) {
    if (rb->restype == 1000 && rb->resval.rstring && wcscmp(rb->resval.rstring, key) == 0) {
      resbuf* next = rb->rbnext;
      if ((next->restype == 1000 || next->restype == 1005) && next->resval.rstring) value = next->resval.rstring;
      break;
    }
  }
  acutRelRb(data);
  return value;
}

AcDbObjectId LiveId(const CString& handle) {
  AcDbObjectId id;
  if (handle.IsEmpty() || !Tvx_HandleToId(handle, id) || id.isErased()) return AcDbObjectId();
  return id;
}

}  // namespace

bool Leader_IsChamferSingleText(AcDbObjectId object) {
  AcDbObjectId leader = LiveId(RecordValue(object, L"TVXLEADERCHILD", L"LEADER"));
  if (leader.isNull()) return false;
  if (RecordValue(leader, L"TVXLEADER", L"LEADERTYPE").CompareNoCase(L"CHMFER") != 0) return false;
  AcDbObjectId first = LiveId(RecordValue(leader, L"TVXLEADER", L"FIRSTTEXT"));
  AcDbObjectId second = LiveId(RecordValue(leader, L"TVXLEADER", L"SECONDTEXT"));
  if (first.isNull() == second.isNull()) return false;
  return (first.isNull() ? second : first) == object;
}
