#include "parts_entselfilter.h"

#include "balloon_xdata.h"

CEntSelFilter::CEntSelFilter(AcApDocument* doc) {
  if (doc && addSSgetFilterInputContextReactor(doc, this) == Acad::eOk) m_pDoc = doc;
}

CEntSelFilter::~CEntSelFilter() {
  if (m_pDoc) Detach();
}

void CEntSelFilter::Attach() {
  Detach();
  AcApDocument* doc = acDocManager->curDocument();
  if (doc && addSSgetFilterInputContextReactor(doc, this) == Acad::eOk) m_pDoc = doc;
}

void CEntSelFilter::Detach() {
  if (m_pDoc) removeSSgetFilterInputContextReactor(m_pDoc, this);
  m_pDoc = nullptr;
}

void CEntSelFilter::SetBlockMode(AcDbObjectId block) {
  m_bBlockMode = true;
  m_blockId = block;
}

void CEntSelFilter::SetBalloonMode(AcDbObjectId keepOut) {
  m_bBalloonMode = true;
  m_keepOut = keepOut;
}

bool CEntSelFilter::Accepts(AcDbObjectId id) const {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return true;
  auto* ref = AcDbBlockReference::cast(entity);
  AcDbObjectId block = ref ? ref->blockTableRecord() : AcDbObjectId::kNull;
  AcRxClass* cls = entity->isA();
  entity->close();
  if (m_bBlockMode) return ref && block == m_blockId;
  if (m_bBalloonMode) {
    if (!ref || id == m_keepOut) return false;
    resbuf* record = nullptr;
    int kind = Tvx_GetBalloonXDataKind(id, &record);
    if (record) acutRelRb(record);
    return kind == 2;
  }
  if (!cls) return false;
  if (!m_classes.empty()) {
    bool match = false;
    for (AcRxClass* c : m_classes) match = match || _wcsicmp(c->name(), cls->name()) == 0 || cls->isDerivedFrom(c);
    if (!match) return false;
  }
  return id != m_excluded || m_excluded.isNull();
}

void CEntSelFilter::Filter(AcEdSelectionSetService& service, const AcDbObjectIdArray& ids) const {
  std::vector<bool> keep;
  for (int i = 0; i < ids.length(); ++i) keep.push_back(Accepts(ids[i]));
  for (int i = ids.length() - 1; i >= 0; --i)
    if (!keep[static_cast<size_t>(i)]) service.remove(i);
}

void CEntSelFilter::ssgetAddFilter(int, AcEdSelectionSetService& service, const AcDbObjectIdArray&,
                                   const AcDbObjectIdArray& subSelectionSet) {
  Filter(service, subSelectionSet);
}

void CEntSelFilter::endSSGet(Acad::PromptStatus, int, AcEdSelectionSetService& service,
                             const AcDbObjectIdArray& selectionSet) {
  Filter(service, selectionSet);
}
