#include "weld_data.h"

#include "tvx_weldxdata.h"
#include "tvx_xdata.h"

CWeldSymInfo*& Weld_SymInfo() {
  static CWeldSymInfo* info = nullptr;
  return info;
}

CWeldData::~CWeldData() {
  FreePartList(m_pParts);
  FreePartList(m_pPending);
}

bool CWeldData::IsHandle(const TCHAR* handle) const {
  return handle && m_strHandle.CompareNoCase(handle) == 0;
}

void CWeldData::SetHandle(const TCHAR* handle) {
  m_strHandle = handle ? handle : L"";
}

void CWeldData::FreePartList(CWeldPartList*& list) {
  delete list;
  list = nullptr;
}

bool CWeldData::ParseArrowsList(const resbuf* xdata, CWeldPartList* list) {
  if (!list) return false;
  if (!xdata) return true;
  if (xdata->restype != 1001 || CString(xdata->resval.rstring) != Weld_GetArrowsListAppName()) return false;
  const resbuf* rb = xdata->rbnext;
  if (!rb || rb->restype != 1002 || CString(rb->resval.rstring) != L"{") return false;
  for (rb = rb->rbnext; rb; rb = rb->rbnext) {
    if (rb->restype == 1002) return CString(rb->resval.rstring) == L"}";
    if (rb->restype != 1005) return false;
    CString handle(rb->resval.rstring);
    bool known = false;
    for (const CWeldPartRef& part : *list) known = known || part.handle.CompareNoCase(handle) == 0;
    if (!known) list->push_back({AcDbObjectId(), handle});
  }
  return false;
}

CWeldPartRef* CWeldData::FindPart(const TCHAR* handle) {
  if (!m_pParts) return nullptr;
  for (CWeldPartRef& part : *m_pParts)
    if (part.handle.CompareNoCase(handle) == 0) return &part;
  return nullptr;
}

void CWeldData::SetSymbol(AcDbObjectId symbolId, const resbuf* arrowsXdata) {
  m_idSymbol = symbolId;
  if (symbolId.isNull()) {
    if (arrowsXdata) {
      if (!m_pParts) m_pParts = new CWeldPartList();
      ParseArrowsList(arrowsXdata, m_pParts);
    }
    return;
  }
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, symbolId, AcDb::kForRead) != Acad::eOk) return;
  resbuf* own = obj->xData(Weld_GetArrowsListAppName());
  obj->close();
  if (!m_pParts) m_pParts = new CWeldPartList();
  ParseArrowsList(own, m_pParts);
  if (own) acutRelRb(own);
  if (!m_pPending) return;
  std::vector<AcDbObjectId> orphans;
  for (const CWeldPartRef& pending : *m_pPending) {
    if (CWeldPartRef* part = FindPart(pending.handle))
      part->id = pending.id;
    else if (!pending.id.isNull())
      orphans.push_back(pending.id);
  }
  for (auto it = orphans.rbegin(); it != orphans.rend(); ++it) Tvx_RemoveXdata(*it, Weld_GetChildAppName());
  FreePartList(m_pPending);
}

bool CWeldData::Bind(const TCHAR* handle, AcDbObjectId id, bool freeOnly) {
  if (m_pParts) {
    for (CWeldPartRef& part : *m_pParts) {
      if (part.handle.CompareNoCase(handle) != 0) continue;
      if (freeOnly && !part.id.isNull() && part.id != id) continue;
      part.id = id;
      return true;
    }
    return false;
  }
  if (Tvx_IdToHandleText(id).CompareNoCase(handle) != 0) return false;
  if (!m_pPending) m_pPending = new CWeldPartList();
  m_pPending->push_back({id, CString(handle)});
  return true;
}

bool CWeldData::BindPart(const TCHAR* handle, AcDbObjectId id) {
  return Bind(handle, id, false);
}

bool CWeldData::BindFreePart(const TCHAR* handle, AcDbObjectId id) {
  return Bind(handle, id, true);
}

void CWeldData::AddPart(AcDbObjectId id, const TCHAR* handle, const resbuf* partXdata) {
  if (!m_pParts) m_pParts = new CWeldPartList();
  if (CWeldPartRef* part = FindPart(handle))
    part->id = id;
  else
    m_pParts->push_back({id, CString(handle)});
}

void CWeldData::ReadXdata(const resbuf* symXdata) {}

void CWeldData::StoreOrStripXdata() {}

void CWeldData::ReloadParts() {}
