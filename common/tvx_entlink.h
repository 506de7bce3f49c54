// One link of an annotation record to the entity it belongs to: the entity's handle and version text
// as read from the system's extended entity data ("MYHANDLE", "VERNUM"), and the object id they
// resolve to in the open drawing. The balloon and parts-information lists keep one per entity.
#pragma once

#include "host.h"

struct TvxEntityLink {
  CString m_strHandle;   // the linked entity's handle as stored
  CString m_strVersion;  // the version text read with the link
  AcDbObjectId m_id;     // null until resolved, and when the handle names no live entity

  // Looks the handle up in the working drawing unless an id is held; an erased entity gives the
  // null id. Then removes the balloon and parts-information data of the entity; returns the
  // result of that removal.
  bool Resolve();
  AcDbObjectId GetId() const { return m_id; }
  // True (taking the entity id and its "VERNUM") when the entity's "MYHANDLE" ("0" when absent)
  // equals the handle text without regard to case; otherwise false and nothing changes.
  bool Match(AcDbObject* object, const resbuf* xdata, AcDbObjectId entityId);
};

TvxEntityLink* Tvx_NewEntityLink();
// Frees the record with its texts.
void Tvx_FreeEntityLink(TvxEntityLink* link);
