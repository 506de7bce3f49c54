// The editing module's per-document record: one per open drawing, made on first request and
// deleted with the drawing. Other modules keep records of the same class name; this one is the
// editing module's own.
#pragma once

#include "host.h"

class CDrag;
class CfuncEdReactor;
class CSsGetData;
class asdkInputPointMonitor;

// The last inputs of the moment-of-inertia command, kept while the drawing is open (not saved).
struct TvxInertiaInputs {
  CString text1;
  CString text2;
  CString text3;
  int mode = 0;
  bool flag = false;
  int option = 0;
  int revolution = 1;  // 0: 180 degrees, 1: 360 degrees
  CString thickness = L"1.0";
  CString density;
  int material = -1;
};

class CDocData {
 public:
  CDocData() = default;
  ~CDocData();
  CDocData(const CDocData&) = delete;
  CDocData& operator=(const CDocData&) = delete;

  // A host command run by a module command is "cancelled" only when the module's editor reactor
  // saw it cancelled between these two calls.
  void BeginHostCommand();
  void EndHostCommand();
  bool IsHostCommandCancelled() const { return m_bHostCancelled; }
  void OnCommandCancelled();

  bool HasSelectionCollector() const { return m_pCollector != nullptr; }
  void AddToSelectionCollector(AcDbObjectId id);
  void SetSelectionCollector(CSsGetData* collector) { m_pCollector = collector; }

  AcGePoint3d GetDragBasePoint() const { return m_ptDragBase; }
  void SetDragBasePoint(const AcGePoint3d& point) { m_ptDragBase = point; }

  resbuf* GetPreviewVectors() const { return m_pPreview; }
  // The record owns the list from here on; a list held before is released undrawn.
  void SetPreviewVectors(resbuf* list);
  void DrawPreview();
  // Draws the held list once more (XOR: it disappears) unless the view moved since it was drawn,
  // then releases it.
  void ErasePreview();

  CString GetInertiaText1() const { return m_inertia.text1; }
  void SetInertiaText1(const CString& text) { m_inertia.text1 = text; }
  CString GetInertiaText2() const { return m_inertia.text2; }
  void SetInertiaText2(const CString& text) { m_inertia.text2 = text; }
  CString GetInertiaText3() const { return m_inertia.text3; }
  void SetInertiaText3(const CString& text) { m_inertia.text3 = text; }
  int GetInertiaMode() const { return m_inertia.mode; }
  void SetInertiaMode(int value) { m_inertia.mode = value; }
  bool GetInertiaFlag() const { return m_inertia.flag; }
  void SetInertiaFlag(bool value) { m_inertia.flag = value; }
  int GetInertiaOption() const { return m_inertia.option; }
  void SetInertiaOption(int value) { m_inertia.option = value; }
  int GetInertiaRevolution() const { return m_inertia.revolution; }
  void SetInertiaRevolution(int value) { m_inertia.revolution = value; }
  CString GetInertiaThickness() const { return m_inertia.thickness; }
  void SetInertiaThickness(const CString& text) { m_inertia.thickness = text; }
  CString GetInertiaDensity() const { return m_inertia.density; }
  void SetInertiaDensity(const CString& text) { m_inertia.density = text; }
  int GetInertiaMaterial() const { return m_inertia.material; }
  void SetInertiaMaterial(int value) { m_inertia.material = value; }

  CDrag* m_pActiveCommand = nullptr;  // not owned
  asdkInputPointMonitor* m_pMonitor = nullptr;
  bool m_bSnappedPick = false;
  bool m_bHostRunning = false;
  bool m_bHostCancelled = false;
  TvxInertiaInputs m_inertia;
  CSsGetData* m_pCollector = nullptr;  // not owned
  resbuf* m_pPreview = nullptr;        // owned
  AcGePoint3d m_ptPreviewViewCtr;
  double m_dPreviewViewSize = 0.0;
  AcGePoint3d m_ptDragBase;
};

// The current drawing's record; null only without a drawing.
CDocData* Tvx_CurDocData();
// The manager joins the document manager when the module initialises and leaves it, deleting every
// record, when the module unloads.
void Tvx_CreateDocDataManager();
void Tvx_DeleteDocDataManager();
// The module's editor reactor, attached to the editor: the common one, which also tells the
// current drawing's record that a host command was cancelled.
CfuncEdReactor* Tvx_NewEditReactor();
