/*
 * Serves a command's drag: it manages the reactor held in the CDrag object, reads numbers and
 * texts typed without a prompt, and works out where a nested pick lies in the world. The reactor
 * belongs to the CDrag field, which is null whenever none is attached. The read functions turn a
 * failed integer input into 0.
 */
#include "tvx_draginput.h"

#include <new>

#include "tvx_dlgdriver.h"

int Tvx_AttachDragModeReactor(CDrag& drag) {
  if (drag.m_pModeReactor) return 1;
  // The non-throwing new gives null when memory runs out, which becomes the result 0.
  drag.m_pModeReactor = new (std::nothrow) CDragModeReactor(&drag);
  return drag.m_pModeReactor ? 1 : 0;
}

int Tvx_DetachDragModeReactor(CDrag& drag) {
  if (drag.m_pModeReactor) {
    delete drag.m_pModeReactor;
    // Cleared so that a second detach deletes nothing and a later attach creates a new reactor.
    drag.m_pModeReactor = nullptr;
  }
  return TvxDlgResetDrgmode();
}

int Tvx_ReadItemText(CString& text) {
  int item = 0;
  // A failed integer read does not end the function; the text is still asked for.
  if (acedGetInt(nullptr, &item) != RTNORM) item = 0;
  TCHAR buffer[kTvxReadTextSize] = {0};
  if (acedGetString(0, nullptr, buffer, kTvxReadTextSize) != RTNORM) buffer[0] = 0;
  text = buffer;
  return item;
}

int Tvx_ReadItem() {
  int item = 0;
  if (acedGetInt(nullptr, &item) != RTNORM) item = 0;
  return item;
}

int Tvx_ReadText(TCHAR text[kTvxReadTextSize]) {
  text[0] = 0;
  return acedGetString(0, nullptr, text, kTvxReadTextSize);
}

namespace {
// Objects other than block references place their contents nowhere: the identity.
AcGeMatrix3d CompoundTransform(const AcDbObject* object) {
  AcGeMatrix3d matrix;
  if (const AcDbBlockReference* ref = AcDbBlockReference::cast(object))
    ref->getCompoundObjectTransform(matrix);
  return matrix;
}
}  // namespace

bool Tvx_GetPathEntityTransform(const AcDbObjectIdArray& path, AcGeMatrix3d& matrix, AcDbObjectId& entity,
                                AcDbObjectIdArray& outPath) {
  outPath.setLogicalLength(0);
  matrix.setToIdentity();
  if (path.length() == 0) return false;
  if (path.length() == 1) {
    entity = path[0];
    return true;
  }
  AcGeMatrix3d previous;
  for (int i = 0; i < path.length(); ++i) {
    // Multiplies in the container before this one, so the last object's own transform stays out.
    // For A, B, E the matrix is the identity at A, then TA, then TA * TB at E.
    if (i > 0) matrix = matrix * previous;
    outPath.append(path[i]);
    AcDbObject* object = nullptr;
    // On failure outPath already includes the id that did not open, while entity still names the
    // one before it.
    if (acdbOpenObject(object, path[i], AcDb::kForRead) != Acad::eOk || !object) return false;
    previous = CompoundTransform(object);
    object->close();
    entity = path[i];
  }
  return true;
}
