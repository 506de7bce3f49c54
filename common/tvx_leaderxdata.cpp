#include "tvx_leaderxdata.h"

#include <cmath>

#include "tvx_dimgeom.h"
#include "tvx_numeric.h"
#include "tvx_xdata.h"

const TCHAR* const kTvxLeaderPointKeys[kLdrPointCount] = {
    L"BASEPOINT",   L"SECONDBASEPOINT", L"SECONDPOINT", L"BEFOREPOINT", L"LASTPOINT",   L"CHMSTTPOINT",
    L"CHMENDPOINT", L"TEXTPOINTLU",     L"TEXTPOINTRU", L"TEXTPOINTLD", L"TEXTPOINTRD",
};

namespace {

// Appends items to a chain built front to back.
class ChainBuilder {
 public:
  ~ChainBuilder() {
    if (head_) acutRelRb(head_);
  }
  bool Add(resbuf* item) {
    if (!item) {
      failed_ = true;
      return false;
    }
    if (!head_)
      head_ = item;
    else
      tail_->rbnext = item;
    while (item->rbnext) item = item->rbnext;
    tail_ = item;
    return true;
  }
  void Text(int code, const TCHAR* text) { Add(acutBuildList(code, text, RTNONE)); }
  void Point(const TCHAR* key, const ads_point p) { Add(acutBuildList(1000, key, 1010, p, RTNONE)); }
  void Handle(const TCHAR* key, const CString& handle) {
    Add(acutBuildList(1000, key, 1005, handle.IsEmpty() ? L"0" : handle.GetString(), RTNONE));
  }
  resbuf* Release() {
    if (failed_) return nullptr;
    resbuf* h = head_;
    head_ = nullptr;
    return h;
  }

 private:
  resbuf* head_ = nullptr;
  resbuf* tail_ = nullptr;
  bool failed_ = false;
};

// The value item after the key; null when the key is absent or nothing follows it.
const resbuf* ValueOf(const resbuf* xdata, const TCHAR* key) {
  for (const resbuf* rb = xdata; rb; rb = rb->rbnext)
    if (rb->restype == 1000 && rb->resval.rstring && std::wcscmp(rb->resval.rstring, key) == 0) return rb->rbnext;
  return nullptr;
}

CString HandleValue(const resbuf* xdata, const TCHAR* key) {
  const resbuf* v = ValueOf(xdata, key);
  if (!v || !(v->restype == 1005 || v->restype == 1000) || !v->resval.rstring) return L"0";
  return v->resval.rstring;
}

class DocWriteLock {
 public:
  DocWriteLock() : doc_(acDocManager->curDocument()) {
    locked_ = doc_ && acDocManager->lockDocument(doc_, AcAp::kWrite, nullptr, nullptr, true) == Acad::eOk;
  }
  ~DocWriteLock() {
    if (locked_) acDocManager->unlockDocument(doc_);
  }

 private:
  AcApDocument* doc_;
  bool locked_ = false;
};

bool WriteChild(AcDbObjectId part, const CString& leaderHandle) {
  if (part.isNull()) return true;
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, part, AcDb::kForWrite) != Acad::eOk) return false;
  resbuf* child = Leader_BuildChildXdata(leaderHandle, Tvx_IdToHandleText(part));
  Acad::ErrorStatus es = child ? Leader_SetXdata(obj, TVX_LEADERCHILD_APP, child) : Acad::eOutOfMemory;
  if (child) acutRelRb(child);
  obj->close();
  return es == Acad::eOk;
}

}  // namespace

resbuf* Leader_BuildParentXdata(const TvxLeaderRecord& r, bool textsBeforeChamfer) {
  ChainBuilder chain;
  chain.Text(1001, TVX_LEADER_APP);
  chain.Handle(L"MYHANDLE", r.myHandle);
  chain.Handle(L"FIRSTTEXT", r.firstText);
  chain.Handle(L"SECONDTEXT", r.secondText);
  chain.Handle(L"CHMFERLINE", r.chamferLine);
  chain.Handle(L"CHMFERSUBLINE", r.chamferSubLine);
  for (int i = kLdrBasePoint; i <= kLdrLastPoint; ++i) chain.Point(kTvxLeaderPointKeys[i], r.points[i]);
  auto chamfer = [&] {
    chain.Point(kTvxLeaderPointKeys[kLdrChmStartPoint], r.points[kLdrChmStartPoint]);
    chain.Point(kTvxLeaderPointKeys[kLdrChmEndPoint], r.points[kLdrChmEndPoint]);
  };
  if (!textsBeforeChamfer) chamfer();
  for (int i = kLdrTextLU; i <= kLdrTextRD; ++i) chain.Point(kTvxLeaderPointKeys[i], r.points[i]);
  if (textsBeforeChamfer) chamfer();
  chain.Add(acutBuildList(1000, L"LEADERTYPE", 1000, r.leaderType.GetString(), RTNONE));
  return chain.Release();
}

resbuf* Leader_BuildChildXdata(const TCHAR* leaderHandle, const TCHAR* ownHandle) {
  ChainBuilder chain;
  chain.Text(1001, TVX_LEADERCHILD_APP);
  chain.Handle(L"LEADER", leaderHandle);
  chain.Handle(L"MYHANDLE", ownHandle);
  return chain.Release();
}

void Leader_ReadParentXdata(const resbuf* xdata, TvxLeaderRecord& r) {
  r.myHandle = HandleValue(xdata, L"MYHANDLE");
  r.firstText = HandleValue(xdata, L"FIRSTTEXT");
  r.secondText = HandleValue(xdata, L"SECONDTEXT");
  r.chamferLine = HandleValue(xdata, L"CHMFERLINE");
  r.chamferSubLine = HandleValue(xdata, L"CHMFERSUBLINE");
  for (int i = 0; i < kLdrPointCount; ++i) Tvx_GetXdataPoint(xdata, kTvxLeaderPointKeys[i], r.points[i]);
  const resbuf* type = ValueOf(xdata, L"LEADERTYPE");
  if (type && type->restype == 1000 && type->resval.rstring) r.leaderType = type->resval.rstring;
}

double Leader_FrameAngle(const ads_point base, const ads_point secondBase) {
  return Tvx_NormalizeAngle(std::atan2(secondBase[1] - base[1], secondBase[0] - base[0]), 6);
}

void Leader_SetRecordVertices(const AcGePoint3dArray& vertices, TvxLeaderRecord& r) {
  int n = vertices.length();
  if (n < 2) return;
  auto copy = [](const AcGePoint3d& p, ads_point out) {
    out[0] = p.x;
    out[1] = p.y;
    out[2] = p.z;
  };
  copy(vertices[0], r.points[kLdrBasePoint]);
  copy(vertices[1], r.points[kLdrSecondBasePoint]);
  double a = Leader_FrameAngle(r.points[kLdrBasePoint], r.points[kLdrSecondBasePoint]);
  const int index[3] = {1, n - 2, n - 1};
  const int slot[3] = {kLdrSecondPoint, kLdrBeforePoint, kLdrLastPoint};
  for (int k = 0; k < 3; ++k) {
    ads_point v;
    copy(vertices[index[k]], v);
    Tvx_ToLeaderFrame(r.points[kLdrBasePoint], a, v, r.points[slot[k]]);
  }
}

bool Leader_TextLowerCorners(AcDbObjectId text, ads_point lowerLeft, ads_point lowerRight) {
  for (int i = 0; i < 3; ++i) lowerLeft[i] = lowerRight[i] = 0.0;
  AcDbMText* mtext = nullptr;
  if (text.isNull() || acdbOpenObject(mtext, text, AcDb::kForRead) != Acad::eOk) return false;
  AcGePoint3dArray box;
  mtext->getBoundingPoints(box);
  mtext->close();
  if (box.length() < 4) return false;
  for (int i = 0; i < 3; ++i) {
    lowerLeft[i] = box[2][i];
    lowerRight[i] = box[3][i];
  }
  return true;
}

Acad::ErrorStatus Leader_SetXdata(AcDbObject* object, const TCHAR* app, const resbuf* list) {
  if (!object || !list) return Acad::eInvalidInput;
  acdbRegApp(app);
  return object->setXData(list);
}

bool Leader_WriteAnnotation(AcDbObjectId leader, AcDbObjectId firstText, AcDbObjectId secondText,
                            AcDbObjectId chamferLine, AcDbObjectId chamferSubLine, TvxLeaderRecord& r,
                            bool textsBeforeChamfer) {
  AcDbObject* obj = nullptr;
  if (leader.isNull() || acdbOpenObject(obj, leader, AcDb::kForWrite) != Acad::eOk) return false;
  r.myHandle = Tvx_IdToHandleText(leader);
  r.firstText = Tvx_IdToHandleText(firstText);
  r.secondText = Tvx_IdToHandleText(secondText);
  r.chamferLine = Tvx_IdToHandleText(chamferLine);
  r.chamferSubLine = Tvx_IdToHandleText(chamferSubLine);
  resbuf* parent = Leader_BuildParentXdata(r, textsBeforeChamfer);
  Acad::ErrorStatus es = parent ? Leader_SetXdata(obj, TVX_LEADER_APP, parent) : Acad::eOutOfMemory;
  if (parent) acutRelRb(parent);
  obj->close();
  if (es != Acad::eOk) return false;
  for (AcDbObjectId part : {firstText, secondText, chamferLine, chamferSubLine})
    if (!WriteChild(part, r.myHandle)) return false;
  return true;
}

int Tvx_RemoveAppXdata(AcDbObjectId id, const TCHAR* appName) {
  if (id.isNull()) return 0;
  DocWriteLock lock;
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForWrite) != Acad::eOk) return 0;
  if (resbuf* list = acutBuildList(1001, appName, RTNONE)) {
    obj->setXData(list);
    acutRelRb(list);
  }
  obj->close();
  return 0;
}

bool Leader_SetVertex(AcDbObjectId leader, int number, const AcGePoint3d& point) {
  AcDbEntity* entity = nullptr;
  if (leader.isNull() || leader.isErased() || acdbOpenObject(entity, leader, AcDb::kForWrite) != Acad::eOk)
    return false;
  if (auto* l = AcDbLeader::cast(entity)) l->setVertexAt(number - 1, point);
  entity->close();
  return true;
}

bool Leader_IsChamferSingleText(AcDbObjectId object) {
  AcDbObject* obj = nullptr;
  if (object.isNull() || acdbOpenObject(obj, object, AcDb::kForRead) != Acad::eOk) return false;
  resbuf* child = obj->xData(TVX_LEADERCHILD_APP);
  obj->close();
  if (!child) return false;
  CString leaderHandle = HandleValue(child, L"LEADER");
  acutRelRb(child);
  AcDbObjectId leader;
  Tvx_HandleToId(leaderHandle, leader);
  if (leader.isNull() || acdbOpenObject(obj, leader, AcDb::kForRead) != Acad::eOk) return false;
  resbuf* parent = obj->xData(TVX_LEADER_APP);
  obj->close();
  if (!parent) return false;
  TvxLeaderRecord r;
  Leader_ReadParentXdata(parent, r);
  acutRelRb(parent);
  if (r.leaderType.CompareNoCase(L"CHMFER") != 0) return false;
  AcDbObjectId first, second;
  Tvx_HandleToId(r.firstText, first);
  Tvx_HandleToId(r.secondText, second);
  if (first.isNull() == second.isNull()) return false;
  return (first.isNull() ? second : first) == object;
}
