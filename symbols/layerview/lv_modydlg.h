// The CAD operation dialog of the Layer View (template 248, "Layer View/CAD操作"): a small top-most
// modeless window whose input loop runs the host's point, angle, distance and selection prompts to
// move, copy, rotate, stretch, scale or erase the entities of the chosen layers, one host undo
// group per operation. Its buttons steer the loop: they set the pending action and cancel the
// waiting prompt.
#pragma once

#include "CSsGetData.h"
#include "host.h"
#include "layerview/lv_selstack.h"
#include "tvx_dpi.h"
#include "viewer_button.h"

class CLayerViewSetting;

class CLayViewModyDlg : public CDialog {
 public:
  static constexpr UINT IDD = 248;
  enum : UINT {
    kModeGroup = 1428,
    kFirstMode = 1388,
    kLastMode = 1395,
    kDimGroup = 1429,
    kDimHome = 1427,
    kDimDec = 1426,
    kAmountGroup = 1430,
    kXLabel = 1431,
    kX = 1434,
    kYLabel = 1432,
    kY = 1435,
    kAngleLabel = 1433,
    kAngle = 1043,
    kPickAngle = 1436,
    kFactor = 1417,
    kSpin = 1418,
    kRefLabel = 1437,
    kRefLength = 1419,
    kPickRef = 1438,
    kNewLabel = 1439,
    kNewLength = 1420,
    kPickNew = 1440,
    kSelectGroup = 1441,
    kSelectAnew = 1421,
    kAdd = 1318,
    kRemove = 1423,
    kBasePoint = 1424,
    kStepBack = 1280,
    kEnd = 8,
    kScaleGroup = 1442,
    kByFactor = 1444,
    kByReference = 1443,
  };
  // The pending actions the controls set for the loop.
  enum { kPendEnd = 0, kPendMode, kPendAngle, kPendRef, kPendNew, kPendAnew, kPendAdd, kPendRemove, kPendBase, kPendBack };

  CLayViewModyDlg(int mode, CLayerViewSetting* settings, CWnd* parent);
  ~CLayViewModyDlg() override;

  int Run();
  void GetSelectedIds(AcDbObjectIdArray& ids) const { m_stack.GetCollectedIds(ids); }
  int GetOperationCount() const { return m_stack.GetStepCount(); }
  int GetMode() const { return m_mode; }
  int GetPending() const { return m_pending; }
  // A control's action: the pending action set and the waiting prompt cancelled.
  void SetPendingAndCancel(int pending);
  void ApplyLayout();
  // The spin's step on the scale factor.
  void OnSpin(int delta);
  // The drawing's scale factor for the X and Y values.
  static double DrawingFactor();

 protected:
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  BOOL OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* result) override;
  BOOL PreTranslateMessage(MSG* msg) override;
  void OnOK() override {}
  void OnCancel() override {}

 private:
  bool Select();
  bool AddObjects();
  bool RemoveObjects();
  bool PickBasePoint();
  bool Execute();
  bool MoveStep(AcGeVector3d& ucsVector, AcGeMatrix3d& xform, bool& have);
  bool RotateStep(AcGeMatrix3d& xform, bool& have);
  bool ScaleStep(AcGeMatrix3d& xform, bool& have);
  void PickAngle();
  void MeasureLength(int pending);
  // Going back one step from inside an operation's prompt; the base point follows the vector.
  void StepBackFromPrompt();
  bool ReadValue(UINT id, double& value, bool focusOnError);
  void WriteValue(UINT id, double value);
  bool ReadFactor(double& factor);
  void EnableSelectControls(bool on);
  void EnableBackAndBase();
  void Highlight(int on);
  void Enable(UINT id, bool on);
  void Show(UINT id, bool on);
  void FocusDrawing();

  int m_mode;
  CLayerViewSetting* m_settings;
  CSubEntSelFilter* m_filter = nullptr;
  int m_dimHome = 0, m_dimDec = 0, m_sizeChange = 0;
  CLayerSelStack m_stack;
  int m_pending = kPendEnd;
  AcGePoint3d m_base;
  bool m_running = false;
  bool m_basePick = true;
  // The template's rectangles (client pixels) for the layouts.
  struct Place {
    UINT id;
    CRect rect;
  };
  CArray<Place, const Place&> m_places;
  int m_groupGap = 0, m_rowGap = 0, m_buttonGap = 0;
  symbols::CTvxBtn m_pickAngle, m_pickRef, m_pickNew;
  CTvxDlgFont m_font;
};

// The command's side of a CAD operation: the dialog made, placed by the settings' position ratios
// over the document window, run, asked for its steps and (code 8) its entities, its place stored
// back as ratios, destroyed. The last operation code.
int Tvx_RunLayerViewCadDialog(int operation, CLayerViewSetting* settings, int* steps, AcDbObjectIdArray* entities);
