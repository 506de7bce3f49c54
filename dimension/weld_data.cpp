/*
 * Keeps the links between a welding symbol's block reference and its leaders, which are stored as
 * xdata on both ends: the symbol lists leader handles, each leader names itself and its symbol.
 * Reading a symbol fills m_pParts; leaders bound earlier wait in m_pPending and are matched once
 * the symbol's own list is known. WriteXdata then stamps a copy with its own block, record and
 * links, and ReloadParts uses the stored handles to bring symbol and leaders back to one point.
 */
#include "weld_data.h"

#include <string>
#include <unordered_set>

#include "tvx_weldxdata.h"
#include "tvx_numeric.h"
#include "tvx_xdata.h"

namespace {

// The caller releases the returned list with acutRelRb. A null result is ambiguous, so opened
// tells an object without this record (true) from one that could not be opened (false).
resbuf* ReadApp(AcDbObjectId id, const TCHAR* app, bool* opened = nullptr) {
  AcDbObject* obj = nullptr;
  bool ok = acdbOpenObject(obj, id, AcDb::kForRead) == Acad::eOk;
  if (opened) *opened = ok;
  if (!ok) return nullptr;
  resbuf* xdata = obj->xData(app);
  obj->close();
  return xdata;
}

// A live, not erased object of the working drawing.
bool IsLiveHandle(const CString& handle) {
  AcDbObjectId id;
  if (handle.IsEmpty()) return false;
  Tvx_HandleToId(handle, id);
  return !id.isNull();
}

}  // namespace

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
  // Handles are compared without case; a set keeps a long foreign list linear.
  auto folded = [](CString handle) { return std::wstring(handle.MakeUpper().GetString()); };
  std::unordered_set<std::wstring> known;
  // Seeding with the entries already present keeps their bound ids: with 2A listed, a record
  // holding 2a and 3F adds only 3F.
  for (const CWeldPartRef& part : *list) known.insert(folded(part.handle));
  for (rb = rb->rbnext; rb; rb = rb->rbnext) {
    if (rb->restype == 1002) return CString(rb->resval.rstring) == L"}";
    if (rb->restype != 1005) return false;
    CString handle(rb->resval.rstring);
    if (known.insert(folded(handle)).second) list->push_back({AcDbObjectId(), handle});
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
  // Without an id the caller's record is all there is to read; with one, arrowsXdata is ignored
  // and the list comes from the object itself.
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
  TakeOwnArrowsList(own);
  if (own) acutRelRb(own);
}

// An appended copy is still open for write while the database reports it, so it cannot be opened
// again: its own list is read from the object as it is passed.
void CWeldData::SetAppendedSymbol(const AcDbObject* symbol) {
  m_idSymbol = symbol->objectId();
  resbuf* own = symbol->xData(Weld_GetArrowsListAppName());
  TakeOwnArrowsList(own);
  if (own) acutRelRb(own);
}

void CWeldData::TakeOwnArrowsList(const resbuf* own) {
  // From here on m_pParts exists, which switches Bind from queueing leaders to matching them
  // against the list.
  if (!m_pParts) m_pParts = new CWeldPartList();
  ParseArrowsList(own, m_pParts);
  if (!m_pPending) return;
  // A queued leader that the symbol does not list is no part of it and loses its child record:
  // with 2A and 2B listed and 2A and 30 queued, 2A gets its id and 30 is stripped.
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
      // An entry already bound to another id is passed over, so a second copy of the same leader
      // does not displace the first; binding the same id again still succeeds.
      if (freeOnly && !part.id.isNull() && part.id != id) continue;
      part.id = id;
      return true;
    }
    return false;
  }
  // Before the list is known, only an object whose own handle is the one asked for can be queued;
  // for one with another handle, such as a copy, the answer is false.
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

void CWeldData::AddPart(AcDbObjectId id, const TCHAR* handle, const resbuf*) {
  if (!m_pParts) m_pParts = new CWeldPartList();
  if (CWeldPartRef* part = FindPart(handle))
    part->id = id;
  else
    m_pParts->push_back({id, CString(handle)});
}

void CWeldData::RemoveXdata(AcDbObjectId id, const TCHAR* appName) {
  Tvx_RemoveXdata(id, appName);
}

bool CWeldData::AddToArrowsList(AcDbObjectId partId, AcDbObjectId symbolId) {
  CString partHandle = Tvx_IdToHandleText(partId);
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, symbolId, AcDb::kForRead) != Acad::eOk) return false;
  resbuf* sym = obj->xData(Weld_GetSymAppName());
  resbuf* arrows = obj->xData(Weld_GetArrowsListAppName());
  // Closed here because the same object is opened again for write below, which fails while it is
  // still open for read.
  obj->close();
  CWeldPartList listed;
  bool wellFormed = ParseArrowsList(arrows, &listed);
  bool hasSym = sym != nullptr;
  if (sym) acutRelRb(sym);
  if (arrows) acutRelRb(arrows);
  // Only an object carrying a symbol record is given a list, and a malformed list is left as it is
  // rather than overwritten.
  if (!hasSym || !wellFormed) return false;
  for (const CWeldPartRef& part : listed)
    if (part.handle.CompareNoCase(partHandle) == 0) return true;

  resbuf* head = acutBuildList(1001, Weld_GetArrowsListAppName(), 1002, L"{", RTNONE);
  resbuf* tail = head->rbnext;
  auto append = [&tail](const CString& handle) {
    tail->rbnext = acutBuildList(1005, handle.GetString(), RTNONE);
    tail = tail->rbnext;
  };
  // Rewriting also drops handles that no longer resolve: 2A gone, 2B live and 2C new gives { 2B 2C
  // }.
  for (const CWeldPartRef& part : listed)
    if (part.handle != L"0" && IsLiveHandle(part.handle)) append(part.handle);
  if (!partHandle.IsEmpty() && partHandle != L"0") append(partHandle);
  tail->rbnext = acutBuildList(1002, L"}", RTNONE);

  // setXData refuses an application name that is not registered in the drawing.
  acdbRegApp(Weld_GetArrowsListAppName());
  bool written = false;
  if (acdbOpenObject(obj, symbolId, AcDb::kForWrite) == Acad::eOk) {
    written = obj->setXData(head) == Acad::eOk;
    obj->close();
  }
  acutRelRb(head);
  return written;
}

bool CWeldData::WriteChildXdata(AcDbObjectId symbolId, AcDbObjectId partId) {
  resbuf* child = acutBuildList(1001, Weld_GetChildAppName(), 1000, L"MYHANDLE", 1005,
                                Tvx_IdToHandleText(partId).GetString(), 1000, L"WELDPARTS", 1005,
                                Tvx_IdToHandleText(symbolId).GetString(), RTNONE);
  acdbRegApp(Weld_GetChildAppName());
  bool written = false;
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, partId, AcDb::kForWrite) == Acad::eOk) {
    if (AcDbLeader::cast(obj)) written = obj->setXData(child) == Acad::eOk;
    obj->close();
  }
  acutRelRb(child);
  return written;
}

bool CWeldData::WriteXdata() {
  Weld_MakeBlockUnique(m_idSymbol);
  // A copy carries the source symbol's list, and AddToArrowsList keeps listed handles that still
  // resolve, so without this the copy would also claim the source's leaders.
  RemoveXdata(m_idSymbol, Weld_GetArrowsListAppName());
  m_strHandle = Tvx_IdToHandleText(m_idSymbol);
  resbuf* xdata = BuildXdata();
  acdbRegApp(Weld_GetSymAppName());
  AcDbObject* obj = nullptr;
  bool isReference = false;
  if (acdbOpenObject(obj, m_idSymbol, AcDb::kForWrite) == Acad::eOk) {
    isReference = AcDbBlockReference::cast(obj) != nullptr;
    if (isReference) obj->setXData(xdata);
    obj->close();
  }
  acutRelRb(xdata);
  if (!isReference) return false;
  // This follows the symbol's record because AddToArrowsList rejects a symbol that has none.
  if (m_pParts) {
    for (const CWeldPartRef& part : *m_pParts) {
      WriteChildXdata(m_idSymbol, part.id);
      AddToArrowsList(part.id, m_idSymbol);
    }
  }
  return true;
}

void CWeldData::StoreOrStripXdata() {
  if (!m_idSymbol.isNull() && WriteXdata()) return;
  // The fallback turns the objects into plain geometry: both symbol records and the child record
  // of each part go, so that neither end refers to the other.
  if (!m_idSymbol.isNull()) {
    RemoveXdata(m_idSymbol, Weld_GetSymAppName());
    RemoveXdata(m_idSymbol, Weld_GetArrowsListAppName());
  }
  if (m_pParts)
    for (const CWeldPartRef& part : *m_pParts) RemoveXdata(part.id, Weld_GetChildAppName());
}

void CWeldData::ReloadParts() {
  AcDbObjectId symbolId = m_idSymbol;
  // A null id marks the case where leaders moved without their symbol being set; the symbol is
  // then found by its stored handle.
  bool movedLeaders = symbolId.isNull();
  if (movedLeaders) {
    if (m_strHandle.IsEmpty()) return;
    Tvx_HandleToId(m_strHandle, symbolId);
    if (symbolId.isNull()) return;
  }
  bool opened = false;
  resbuf* arrows = ReadApp(symbolId, Weld_GetArrowsListAppName(), &opened);
  if (!opened || !arrows) return;
  CWeldPartList listed;
  ParseArrowsList(arrows, &listed);
  acutRelRb(arrows);

  // A leader's last vertex is its symbol end. The scale is passed only when the symbol moved, so
  // moving a leader leaves the dimension scale alone.
  auto setEnd = [&listed](const AcGePoint3d& point, const double* scale) {
    for (const CWeldPartRef& part : listed) {
      AcDbObjectId id;
      Tvx_HandleToId(part.handle, id);
      AcDbLeader* leader = nullptr;
      if (id.isNull() || acdbOpenObject(leader, id, AcDb::kForWrite) != Acad::eOk) continue;
      if (leader->numVertices() > 0) leader->setVertexAt(leader->numVertices() - 1, point);
      if (scale) leader->setDimscale(*scale);
      leader->close();
    }
  };

  if (movedLeaders) {
    if (!m_pParts) return;
    bool found = false;
    AcGePoint3d point;
    // The first part that opens and has vertices sets the meeting point. If its end is now at
    // (10,5), the last vertex of each listed leader and the symbol's position all go there.
    for (const CWeldPartRef& part : *m_pParts) {
      if (part.handle.IsEmpty()) continue;
      AcDbObjectId id;
      Tvx_HandleToId(part.handle, id);
      AcDbLeader* leader = nullptr;
      if (id.isNull() || acdbOpenObject(leader, id, AcDb::kForRead) != Acad::eOk) continue;
      found = leader->numVertices() > 0;
      if (found) point = leader->lastVertex();
      leader->close();
      if (found) break;
    }
    if (!found) return;
    setEnd(point, nullptr);
    AcDbBlockReference* ref = nullptr;
    if (acdbOpenObject(ref, symbolId, AcDb::kForWrite) == Acad::eOk) {
      ref->setPosition(point);
      ref->close();
    }
    return;
  }
  AcDbBlockReference* ref = nullptr;
  if (acdbOpenObject(ref, symbolId, AcDb::kForRead) != Acad::eOk) return;
  AcGePoint3d position = ref->position();
  double scale = ref->scaleFactors().sx;
  ref->close();
  setEnd(position, &scale);
}

bool Weld_MakeBlockUnique(AcDbObjectId symbolId) {
  AcDbBlockReference* ref = nullptr;
  if (symbolId.isNull() || acdbOpenObject(ref, symbolId, AcDb::kForRead) != Acad::eOk) return false;
  AcDbBlockTableRecord* block = nullptr;
  if (acdbOpenObject(block, ref->blockTableRecord(), AcDb::kForRead) != Acad::eOk) {
    ref->close();
    return false;
  }
  AcDbObjectIdArray refs;
  block->getBlockReferenceIds(refs, false);
  if (refs.length() <= 1) {
    block->close();
    ref->close();
    return true;
  }
  AcDbObjectIdArray entities;
  AcDbBlockTableRecordIterator* it = nullptr;
  if (block->newIterator(it) == Acad::eOk) {
    for (; !it->done(); it->step()) {
      AcDbObjectId id;
      if (it->getEntityId(id) == Acad::eOk) entities.append(id);
    }
    delete it;
  }
  block->close();

  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* copy = new AcDbBlockTableRecord();
  copy->setBlockInsertUnits(AcDb::kUnitsMillimeters);
  copy->setOrigin(AcGePoint3d(0, 0, 0));
  AcDbBlockTable* table = nullptr;
  AcDbObjectId copyId;
  // The name *D asks for an anonymous block: the database completes the name when the record is
  // added, so copies do not collide.
  if (copy->setName(L"*D") != Acad::eOk || !db ||
      db->getBlockTable(table, AcDb::kForWrite) != Acad::eOk) {
    delete copy;
    ref->close();
    return false;
  }
  Acad::ErrorStatus es = table->add(copyId, copy);
  table->close();
  if (es != Acad::eOk) {
    // A record that was not added still belongs to this code; once added, the database owns it and
    // it is closed, not deleted.
    delete copy;
    ref->close();
    return false;
  }
  copy->close();
  AcDbIdMapping map;
  if (db->deepCloneObjects(entities, copyId, map) != Acad::eOk) {
    ref->close();
    return false;
  }
  // The reference is switched only after the clone succeeded, so a failure before this leaves it
  // on the shared block.
  bool done = ref->upgradeOpen() == Acad::eOk && ref->setBlockTableRecord(copyId) == Acad::eOk;
  ref->close();
  return done;
}
