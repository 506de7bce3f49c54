// The command object shared by every command module and the settings hub.
//
// The hub keeps a pointer to the running command's object; its input-point filter writes the
// members marked "filter" below and calls OnInputPoint. Both sides are compiled from this one
// declaration: the order of the members and of the four virtual operations must not change.
#pragma once

#include <cstdint>

#include "host.h"

class CDrag;
class AcGeCurve3d;

// Option bits of CDrag::m_nOption.
enum : std::uint32_t {
  kDragTmpPoint = 0x1,     // a hidden point entity and a selection set holding it (acedDragGen)
  kDragPointInput = 0x2,   // passed by the hub's point input; nothing here
  kDragFreezeOsnap = 0x4,  // OSMODE 0 for the job
  kDragFreezeDrag = 0x8,   // DRAGMODE 2 for the job
  kDragCmdDialog = 0x10,   // the command's own dialog
  kDragCmdLineDefault = 0x20,
  kDragCmdLineCoord = 0x40,
  kDragCmdLineText = 0x80,
  kDragPickBox = 0x100,     // filter: objects crossing the pick box
  kDragCrossBox = 0x200,    // filter: objects crossing the enlarged box
  kDragKeepGui = 0x800,     // the destructor leaves the GUI state alone
  kDragModeWatch = 0x1000,  // a CDragModeReactor
  kDragUsePrompt = 0x2000,  // "CmdLine/UsePrompt" = "1" at the start
};

using TvxIdArrays = AcArray<AcDbObjectIdArray>;
using TvxMarkerArray = AcArray<Adesk::IntPtr>;
using TvxCurveArray = AcArray<AcGeCurve3d*>;

// Geometry of a picked curve, in world coordinates (see TvxSelectInfo).
struct TvxSelectInfo;
struct TvxCurveInfo {
  TvxSelectInfo* m_pOwner;
  std::int32_t m_nKind;  // a kind bit of the accepted-kind mask, 0 for none
  AcGePoint3d m_pt1;     // start; centre; base point; text position; first leader vertex
  AcGePoint3d m_pt2;     // end; text alignment point; last leader vertex
  AcGeVector3d m_vec;    // ellipse major axis; unit direction of an xline or ray
  double m_dRadius;
  double m_dStartAngle;
  double m_dEndAngle;
  double m_a, m_b, m_c;  // a*x + b*y + c = 0 in the UCS
  std::int32_t m_bPrepared;
  bool m_bClosed;  // ellipse
  AcGeVector3d m_normal;
  double m_dRatio;

  // Fills the record from a curve entity; true when it is one of the curves read.
  bool Read(const AcDbEntity* entity, double scale);
  // The coefficients of the curve's line in the current UCS (kept until forced).
  void PrepareUcs(double coef[3], int force);
};

// The record of the pick-and-highlight routines; commands embed it.
struct TvxSelectInfo {
  std::int32_t m_nMask;  // accepted kinds (0 reads as 0x3F in the hub's selections)
  std::int32_t m_nSavedOsmode;
  std::int32_t m_bOsFrozen;
  AcDbFullSubentPath m_path;  // outermost container first
  AcGePoint3d m_ptPick;
  std::int32_t m_bNested;
  std::int32_t m_bHilited;  // 1: the object under the point was highlighted
  AcDbObjectId m_idPicked;  // innermost when nested
  AcDbObjectId m_idHilite;  // the object that carries the highlight
  std::int64_t m_bWhole;    // highlight the outer object as a whole
  TvxCurveInfo m_curve;

  TvxSelectInfo();
  // Member by member, the sub-entity path included; the curve record keeps pointing at its own
  // owner. Assigning a record to itself does nothing.
  TvxSelectInfo(const TvxSelectInfo& other);
  TvxSelectInfo& operator=(const TvxSelectInfo& other);
  void Reset();
  // 1 highlights (only while HIGHLIGHT is 1), 0 unhighlights. 0 when the object does not open.
  int Highlight(int flag);
  // The geometry record from the 4x4 transform of a nested pick (settings hub only).
  int SetFromNested(const ads_matrix xform, double factor);
};

// Drag-mode watcher of a command (option 0x1000); the GUI's command watch feeds it names.
class CDragModeReactor : public AcEditorReactor {
 public:
  explicit CDragModeReactor(CDrag* drag) : m_pDrag(drag) {}
  virtual void OnDragModeChange(CString name);
  virtual void OnViewCommand(CString name);
  virtual void OnSelectCommand(CString name);

  CDrag* m_pDrag;
  int m_nDragState = 0;
};

class CDrag {
 public:
  CDrag();
  virtual ~CDrag();
  // 1: process and draw this sample; 0: the sampler answers that nothing changed.
  virtual int BeginSample(const AcGePoint3d& point, const AcGeMatrix3d& matrix, int force);
  virtual void EndSample(const AcGePoint3d& point, const AcGeMatrix3d& matrix);
  // Called by the hub's filter on every cursor move while dragging; set pointChanged to report
  // a changed point.
  virtual void OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int osnapMask, int ortho,
                            bool& pointChanged);

  void BeginJob(CDrag** current, std::uint32_t options);
  void BeginDrag(const TCHAR* prompt, const AcGePoint3d* base, bool selPreview);
  void EndDrag();
  int DrawPreview();
  void ClearPreview();
  void ClearGeometry();
  void ResetAppInt();
  int ClearAppInt();
  int ReadDynSelMode();
  void SaveHqGeom();
  void RestoreHqGeom();
  void ClearGrVecs();
  int ClearXYFilter();
  // Draws a pending preview list once, then releases it.
  void FlushPreview();
  int DragGen(const ads_name ss, const TCHAR* prompt, int cursor, int (*sampler)(ads_point, ads_matrix),
              ads_point result);
  void OrthoPoint(AcGePoint3d& out, const AcGePoint3d& base, const AcGePoint3d& cursor) const;
  // Draws the entity's exploded parts (nested references too) into a preview: colour mode 1 the
  // given colour, else the dimension-line colour (tvx_leaderpreview.h).
  static void AppendExplodedParts(AcGiWorldDraw* draw, const AcDbEntity* entity, int colourMode, int colour = 256);

  std::uint32_t m_nOption;
  std::int32_t m_bRestart;
  ads_name m_tmpEnt;
  ads_name m_tmpSS;
  bool m_bDragging;
  AcGePoint3d m_ptCursor;    // filter
  AcGePoint3d m_ptOsnap;     // filter
  AcGePoint3d m_ptComputed;  // filter
  AcGePoint3d m_ptCur;
  AcGePoint3d m_ptPrev;
  AcGePoint3d m_ptInputBase;
  AcGePoint3d m_ptLast;
  AcGePoint3d m_ptBoxMin;  // filter
  AcGePoint3d m_ptBoxMax;  // filter
  std::int32_t m_nSampleLimit;
  std::int32_t m_nSampleCount;
  std::int32_t m_bCheckRButton;
  std::int32_t m_bHasInputBase;
  std::int32_t m_bHasPrev;
  std::int32_t m_bAppInt;
  std::int32_t m_bDragMode2;
  std::int32_t m_bDynSel;  // filter
  resbuf* m_pPreview;
  resbuf* m_pHilite;
  AcGePoint3d m_ptViewCtr;
  AcGePoint3d m_ptSnap;
  double m_dViewSize;
  std::int64_t m_nSnapStatus;
  AcApDocument* m_pDoc;
  CDrag** m_ppCurrent;
  CString m_strDlgKey;
  CDragModeReactor* m_pModeReactor;
  bool m_bHasBase;
  AcGePoint3d m_ptBase;
  std::int32_t m_nSavedHqGeom;
  bool m_bSelPreview;
  CString m_strPrompt;
  AcDbObjectIdArray m_apertureIds;   // filter
  TvxIdArrays* m_nestedApertureIds;  // filter
  TvxMarkerArray m_apertureMarkers;  // filter
  AcDbObjectIdArray m_keyPointIds;   // filter
  TvxIdArrays* m_nestedKeyPointIds;  // filter
  TvxMarkerArray m_keyPointMarkers;  // filter
  TvxCurveArray m_alignmentPaths;    // filter; owned copies
  AcDbObjectIdArray m_pickBoxIds;    // filter
  AcDbObjectIdArray m_crossBoxIds;   // filter
};

// Reads DRAGMODE (0 when it cannot be read) and sets it as a short.
int Tvx_GetDragMode();
void Tvx_SetDragMode(int value);
