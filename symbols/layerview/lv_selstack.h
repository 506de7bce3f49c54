// The CAD operation dialog's selections: a stack of selection data, the current one on top, with
// the count of steps performed on the drawing (each one host undo group) that going back undoes.
#pragma once

#include "CSsGetData.h"
#include "host.h"

// The Layer View's selection data: mode 0 a full selection (objects with their stretch points and
// leader partners), 2 a partial selection and 3 objects to erase, both as ids only. The points of
// the base class hold one displacement per step performed on the selection.
class CLvSsGetData : public CSsGetData {
 public:
  // Mode 1 adds with the stored mode; false when the set is empty or unreadable.
  bool AddSelectionSet(const ads_name ss, int mode);
  int GetMode() const { return m_mode; }
  const AcDbObjectIdArray& CollectedIds() const { return m_collected; }
  // A copy first leaves deep clones at the old place.
  void TransformBy(int copy, const AcGeMatrix3d& matrix);
  void EraseCollected();
  void Clear();

 private:
  int m_mode = 0;
  AcDbObjectIdArray m_collected;
};

class CLayerSelStack {
 public:
  CLayerSelStack() = default;
  ~CLayerSelStack();
  CLayerSelStack(const CLayerSelStack&) = delete;
  CLayerSelStack& operator=(const CLayerSelStack&) = delete;

  void Clear();
  CLvSsGetData* Top() const;
  int GetCount() const { return static_cast<int>(m_selections.GetSize()); }
  // Mode 1 adds to a full selection on top; any other mode starts a new selection.
  bool AddSelection(const ads_name ss, int mode);
  // 0 after (un)highlighting the top's objects; the top's mode when it is not 0; 0 without any.
  int Highlight(int on, int removedOnly);
  bool CanGoBack() const;
  // Operation 7 (erase) and 8 (partial selection) never act on the held objects.
  bool HasObjects(int operation) const;
  bool GetLastVector(AcGeVector3d& vector, bool& hasPoint) const;
  void GetCollectedIds(AcDbObjectIdArray& ids) const;
  void ClearRemoved();
  void Transform(int copy, const AcGeMatrix3d& matrix);
  int Stretch(const AcGeVector3d& vector);
  void EraseCollected();
  void UpdateDimensions();
  void ResetDimTextPositions();
  // With push: the step's vector joins a full selection on top; without: one step back (host U).
  void StepBack(const AcGeVector3d& vector, bool push, bool skip);
  int GetStepCount() const { return m_steps; }

 private:
  void PopTop();
  void UndoOne();

  CArray<CLvSsGetData*, CLvSsGetData*> m_selections;
  int m_steps = 0;
};
