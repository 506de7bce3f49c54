/*
 * Keeps the selections of an operation dialog on a stack, so that steps on the drawing can be
 * taken back one at a time. AddSelection pushes a new selection or extends the top one; Transform,
 * Stretch and EraseCollected act on the top and count a step. The caller then records the step's
 * vector with StepBack in push mode. Going back removes that vector and runs the host's undo, and
 * drops a selection once it has no vectors left, so vectors and undo groups must stay in pace.
 */
#include "layerview/lv_selstack.h"


// Modes 2 and 3 gather ids without duplicates and pass over entities that cannot be resolved;
// other modes go to the base class. Mode 1 leaves the stored mode as it was.
bool CLvSsGetData::AddSelectionSet(const ads_name ss, int mode) {
  Adesk::Int32 length = 0;
  if (acedSSLength(ss, &length) != RTNORM || length == 0) return false;
  if (mode != 1) m_mode = mode;
  if (m_mode == 2 || m_mode == 3) {
    for (Adesk::Int32 i = 0; i < length; ++i) {
      ads_name entity;
      AcDbObjectId id;
      if (acedSSName(ss, i, entity) != RTNORM || acdbGetObjectId(id, entity) != Acad::eOk) continue;
      if (!m_collected.contains(id)) m_collected.append(id);
    }
    return true;
  }
  return CSsGetData::AddSelectionSet(ss);
}

void CLvSsGetData::TransformBy(int copy, const AcGeMatrix3d& matrix) {
  TransformAll(copy, matrix);
}

void CLvSsGetData::EraseCollected() {
  for (int i = 0; i < m_collected.length(); ++i) {
    AcDbObject* object = nullptr;
    // An object that cannot be opened for writing, for instance one already erased, is passed over
    // and the rest still go.
    if (acdbOpenObject(object, m_collected[i], AcDb::kForWrite) != Acad::eOk) continue;
    object->erase();
    object->close();
  }
}

void CLvSsGetData::Clear() {
  CSsGetData::Clear();
  m_collected.removeAll();
  m_mode = 0;
}

// ---- the stack ----

CLayerSelStack::~CLayerSelStack() {
  Clear();
}

void CLayerSelStack::Clear() {
  while (m_selections.GetSize() > 0) PopTop();
}

// Needs a stack that is not empty; the stack owns its selections.
void CLayerSelStack::PopTop() {
  INT_PTR last = m_selections.GetSize() - 1;
  delete m_selections[last];
  m_selections.RemoveAt(last);
}

CLvSsGetData* CLayerSelStack::Top() const {
  return m_selections.GetSize() > 0 ? m_selections[m_selections.GetSize() - 1] : nullptr;
}

// The new selection is filled before it is pushed, so an empty set leaves the stack and the old
// top unchanged.
bool CLayerSelStack::AddSelection(const ads_name ss, int mode) {
  CLvSsGetData* top = Top();
  if (mode == 1) return top && top->GetMode() == 0 && top->AddSelectionSet(ss, 1);
  auto* data = new CLvSsGetData;
  if (!data->AddSelectionSet(ss, mode)) {
    delete data;
    return false;
  }
  // The objects of the selection before are done with; its vectors stay for going back.
  if (top)
    while (top->GetSize() > 0) top->RemoveAt(top->GetSize() - 1);
  m_selections.Add(data);
  return true;
}

int CLayerSelStack::Highlight(int on, int removedOnly) {
  CLvSsGetData* top = Top();
  if (!top) return 0;
  if (top->GetMode() != 0) return top->GetMode();
  top->Highlight(on, removedOnly);
  return 0;
}

bool CLayerSelStack::CanGoBack() const {
  CLvSsGetData* top = Top();
  if (!top) return false;
  // The one state with nothing to go back to is a single full selection without a recorded step.
  return !(GetCount() == 1 && top->GetMode() == 0 && !top->HasPoints());
}

bool CLayerSelStack::HasObjects(int operation) const {
  if (operation == 7 || operation == 8) return false;
  CLvSsGetData* top = Top();
  return top && top->GetMode() != 3 && top->HasItems();
}

// True with hasPoint false means that going back is possible but there is no vector, and the
// argument is left unchanged. A vector (5,0,0) pushed by StepBack is stored as the point (5,0,0)
// and comes back the same.
bool CLayerSelStack::GetLastVector(AcGeVector3d& vector, bool& hasPoint) const {
  if (!CanGoBack()) return false;
  CLvSsGetData* top = Top();
  hasPoint = top->HasPoints();
  if (hasPoint) vector = top->m_history.last().asVector();
  return true;
}

void CLayerSelStack::GetCollectedIds(AcDbObjectIdArray& ids) const {
  ids.removeAll();
  if (CLvSsGetData* top = Top()) ids = top->CollectedIds();
}

void CLayerSelStack::ClearRemoved() {
  if (CLvSsGetData* top = Top()) top->m_removeList.removeAll();
}

void CLayerSelStack::Transform(int copy, const AcGeMatrix3d& matrix) {
  CLvSsGetData* top = Top();
  if (!top) return;
  top->TransformBy(copy, matrix);
  ++m_steps;
}

int CLayerSelStack::Stretch(const AcGeVector3d& vector) {
  CLvSsGetData* top = Top();
  if (!top) return 0;
  ++m_steps;
  return top->StretchAll(vector);
}

void CLayerSelStack::EraseCollected() {
  if (CLvSsGetData* top = Top()) top->EraseCollected();
  ++m_steps;
}

void CLayerSelStack::UpdateDimensions() {
  if (CLvSsGetData* top = Top()) top->UpdateDimensions();
}

void CLayerSelStack::ResetDimTextPositions() {
  if (CLvSsGetData* top = Top()) top->ResetDimTextPositions();
}

void CLayerSelStack::UndoOne() {
  acedCommandS(RTSTR, L"U", RTNONE);
  --m_steps;
}

// With vectors on top, one is removed and one undo is run. Without any, the top selection is
// popped: if it still held objects nothing more happens, otherwise the selection below it gives up
// its last step too. Mode 3 needs just the undo, since its step was the erasing itself.
void CLayerSelStack::StepBack(const AcGeVector3d& vector, bool push, bool skip) {
  if (skip) return;
  CLvSsGetData* top = Top();
  if (push) {
    if (top && top->GetMode() == 0) top->m_history.append(AcGePoint3d::kOrigin + vector);
    return;
  }
  if (top && top->HasPoints()) {
    top->m_history.removeLast();
    UndoOne();
    return;
  }
  if (!top) return;
  const bool heldObjects = top->HasItems();
  const int mode = top->GetMode();
  PopTop();
  // A selection on which no step was performed is simply dropped.
  if (heldObjects) return;
  if (mode != 3) {
    top = Top();
    if (!top) return;
    if (top->GetMode() == 3) {
      PopTop();
    } else {
      if (top->HasPoints()) top->m_history.removeLast();
      if (GetCount() == 1 && !top->HasPoints()) return;
    }
  }
  UndoOne();
}
