// Input-context reactor, key-point monitor and per-document watch record of the common library,
// with the coordinate-system conversions. Commands that run the host's own commands or inputs inside
// their steps use these to learn whether the user cancelled a nested command, whether a point was
// picked on a key point, and to answer the host's next prompt for the user.
#pragma once

#include <cstdint>

#include "host.h"

class asdkInputPointMonitor;

// The module's per-document record of what the reactors noticed (one per open document).
struct TvxReactorDocData {
  asdkInputPointMonitor* m_pMonitor = nullptr;  // the document's attached key-point monitor
  std::uint8_t m_bKeyPointPick = 0;             // a point was picked on a key point
  std::uint8_t m_bWatchCancel = 0;              // a command watches its nested host command
  std::uint8_t m_bCancelled = 0;                // the watched nested command was cancelled
};

// The record of a document (null: the current one), created empty on first use; null only when
// there is no document.
TvxReactorDocData* Tvx_GetReactorDocData(AcApDocument* doc = nullptr);

// Sends a prepared command text to the host (Tvx_SendCommandString) after the next drag ends
// normally (ArmCommand) or after a number of normal point inputs (ArmCommandAfter).
class CTvxInputContextReactor : public AcEdInputContextReactor {
 public:
  // With a document it adds itself to that document's input-point manager.
  explicit CTvxInputContextReactor(AcApDocument* doc = nullptr);
  ~CTvxInputContextReactor() override;
  void endGetPoint(Acad::PromptStatus status, const AcGePoint3d& point, const ACHAR*& keyword) override;
  void endDragSequence(Acad::PromptStatus status, AcGePoint3d& pickPoint, AcGeVector3d& vec) override;

  virtual void Attach(AcApDocument* doc);
  virtual void Detach();
  virtual AcApDocument* GetDocument();
  virtual int IsAttached();

  AcGePoint3d GetLastPoint() const { return m_ptLast; }
  // The point input that sent the armed text (the count-th one).
  AcGePoint3d GetKeptPoint() const { return m_ptKept; }
  // Armed for the end of every following drag (the text is sent again at each).
  void ArmCommand(const TCHAR* text);
  // Armed for the count-th normal point input from now (sent once).
  void ArmCommandAfter(int count, const TCHAR* text);

  AcApDocument* m_pDoc;
  std::int32_t m_nCount;   // normal point inputs counted
  std::int32_t m_nTarget;  // point inputs to wait for
  CString m_strCommand;
  std::int32_t m_nMode;  // -1 idle, 1 armed for the end of a drag, 0 armed for a number of points
  AcGePoint3d m_ptLast;
  AcGePoint3d m_ptKept;
};

// Notices points picked on a key point of an object while it is attached to a document.
class asdkInputPointMonitor : public AcEdInputPointMonitor {
 public:
  // With the attach flag it adds itself to the document's input-point manager and becomes the
  // current document's monitor; either way the current document's key-point flag is cleared.
  asdkInputPointMonitor(int attach, AcApDocument* doc);
  ~asdkInputPointMonitor() override;
  Acad::ErrorStatus monitorInputPoint(
      bool& appendToTooltipStr, ACHAR*& additionalTooltipString, AcGiViewportDraw* drawContext,
      AcApDocument* document, bool pointComputed, int history, const AcGePoint3d& lastPoint,
      const AcGePoint3d& rawPoint, const AcGePoint3d& grippedPoint, const AcGePoint3d& cartesianSnappedPoint,
      const AcGePoint3d& osnappedPoint, AcDb::OsnapMask osnapMask, const TvxCustomOsnaps& customOsnapModes,
      AcDb::OsnapMask osnapOverrides, const TvxCustomOsnaps& customOsnapOverrides,
      const AcDbObjectIdArray& apertureEntities, const TvxNestedIds& nestedApertureEntities,
      const TvxGsMarkers& gsSelectionMark, const AcDbObjectIdArray& keyPointEntities,
      const TvxNestedIds& nestedKeyPointEntities, const TvxGsMarkers& keyPointGsSelectionMark,
      const TvxCurves& alignmentPaths, const AcGePoint3d& computedPoint, const ACHAR* tooltipString) override;
  bool excludeFromOsnapCalculation(const AcArray<AcDbObjectId>& nestedEntity,
                                   Adesk::IntPtr gsSelectionMark) override;

  AcApDocument* m_pDoc;
};

// Runs a host command through acedCmdS while watching it: the host's next prompt after a normal
// drag end is answered with a line end, and `cancelled` (when given) tells whether the user
// cancelled the command (the record's m_bCancelled keeps it until the next watch). The status of
// acedCmdS.
int Tvx_RunWatchedCommand(const resbuf* tokens, bool* cancelled = nullptr);

// Coordinate conversions in place on the caller's three doubles; each gives acedTrans's status.
int Tvx_UcsToWcsInPlace(ads_point point);
int Tvx_WcsToUcsInPlace(ads_point point);
int Tvx_WcsToUcsVectorInPlace(ads_point vector);
// The angle minus the angle of UCSXDIR, in radians, not normalised.
double Tvx_AngleToUcs(double angle);
