// The data one run of the Layer View works on: the drawing's extents and background, the layer
// list, a drawing object for every entity of the current space, and the undo marks of the
// dialogs' own actions (kind 0 entity edits, 1 layer state changes, 2 layers created or purged).
#pragma once

#include "host.h"
#include "layerview/lv_pane.h"
#include "mfc/collections.h"

class CLayerDrawList;
class CLayerGroup;
class CLayerItem;
class CLayerList;
class CLayerViewSetting;
class CLayerViewState;

class CLayerViewModel {
 public:
  CLayerViewModel();
  ~CLayerViewModel();
  CLayerViewModel(const CLayerViewModel&) = delete;
  CLayerViewModel& operator=(const CLayerViewModel&) = delete;

  bool LoadLayers(const CLayerViewSetting* settings);
  bool BuildDrawObjects();
  void AssignDrawObjects(bool parentBlock);
  void RestoreLayerStates();
  void AppendLayer(CLayerItem* entry);
  bool HasLayerNamed(const CString& name) const;
  void GetLayerNames(const AcDbObjectIdArray& layers, CStringArray& names) const;
  void AddPartialObjects(const AcDbObjectIdArray& entities, CLayerGroup* group) const;

  bool CopyLayerContents(const CLayerGroupArray& sources, const CLayerGroup* target);
  bool MoveLayerContents(const CLayerGroupArray& sources, const CLayerGroup* target);
  bool CopyEntities(const CLayerClipboard& clipboard, const CLayerGroupArray& sources, const CLayerGroup* target);
  bool MoveEntities(const CLayerClipboard& clipboard, const CLayerGroupArray& sources, const CLayerGroup* target);
  bool PurgeLayers(const AcDbObjectIdArray& layers, CLayerClipboard* clipboard);

  void First() { m_cursor = 0; }
  void Next() { ++m_cursor; }
  bool AtEnd() const;
  CLayerItem* Current() const;

  void SetState(CLayerViewState* state);
  CLayerViewState* GetState() const { return m_state; }
  void ResetState();
  void PushUndoMark(int kind);
  int CancelLastUndoMark();
  void EndUndoStep();
  // The kind undone, -1 without a mark. removed/restored: new lists the caller owns (with their
  // entries), or null.
  int Undo(const CLayerViewSetting* settings, CLayerList** removed, CLayerList** restored);
  int GetUndoMarkCount() const { return static_cast<int>(m_undoMarks.GetSize()); }

  void GetExtents(AcGePoint3d& minPoint, AcGePoint3d& maxPoint) const {
    minPoint = m_extMin;
    maxPoint = m_extMax;
  }
  AcCmColor GetBackgroundColor() const { return m_background; }
  CLayerList* GetLayerList() const { return m_layers; }
  CLayerDrawList* GetDrawObjects() const { return m_objects; }
  // Reads EXTMIN/EXTMAX (model space) or PEXTMIN/PEXTMAX by TILEMODE.
  void ReadExtents();

 private:
  // The layer ids of the sources' entries, without the target layer.
  static void CollectSourceLayers(const CLayerGroupArray& sources, AcDbObjectId target, AcDbObjectIdArray& layers);
  // The common checks of the four edits; the target layer, or null.
  static const CLayerItem* TargetEntry(const CLayerGroupArray& sources, const CLayerGroup* target);
  // Deep-clones the entities into the current space onto the layer and adds their drawing objects.
  bool CloneOnto(const AcDbObjectIdArray& entities, AcDbObjectId layer);

  AcGePoint3d m_extMin, m_extMax;
  AcCmColor m_background;
  CLayerList* m_layers = nullptr;
  CLayerDrawList* m_objects = nullptr;
  CLayerViewState* m_state = nullptr;
  int m_cursor = 0;
  CArray<int, int> m_undoMarks;
};

// Replaces holder's objects by those of the record's entities; false when the record cannot be
// read (holder then null).
bool Tvx_BuildSpaceDrawObjects(AcDbObjectId space, CLayerDrawList*& holder);
