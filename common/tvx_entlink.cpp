/*
 * Ties a stored handle to a live entity: Match takes the id from an entity whose data carries the
 * handle, and Resolve looks it up in the drawing.
 */
#include "tvx_entlink.h"

#include "tvx_numeric.h"
#include "tvx_partsxdata.h"

TvxEntityLink* Tvx_NewEntityLink() {
  return new TvxEntityLink();
}

void Tvx_FreeEntityLink(TvxEntityLink* link) {
  delete link;
}

bool TvxEntityLink::Resolve() {
  if (m_id.isNull()) {
    AcDbObjectId found;
    Tvx_HandleToId(m_strHandle, found);
    m_id = found;
  }
  // Dropping an erased id also makes the next Resolve look the handle up again.
  if (!m_id.isNull() && m_id.isErased()) m_id = AcDbObjectId::kNull;
  return Tvx_StripPartsXData(m_id);
}

bool TvxEntityLink::Match(AcDbObject*, const resbuf* xdata, AcDbObjectId entityId) {
  CString handle;
  Tvx_GetXDataText(handle, xdata, L"MYHANDLE", L"0");
  // Returns before any member is written, so a mismatch keeps the earlier link.
  if (handle.CompareNoCase(m_strHandle) != 0) return false;
  m_id = entityId;
  Tvx_GetXDataText(m_strVersion, xdata, L"VERNUM", L"");
  return true;
}
