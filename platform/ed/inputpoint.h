// The input-point manager of a document: one point filter, any number of point monitors, and
// input-context reactors. While a point or entity input waits in the MDI-active document, every
// cursor move runs the filter (which may change the computed point) and then the monitors, with
// the classic argument list.
#pragma once

#include <vector>

#include "db/acadstrc.h"
#include "db/dbid.h"
#include "ed/gi.h"
#include "ge/acarray.h"
#include "ge/gevec.h"

class AcApDocument;
class AcGeCurve3d;
class AcDbCustomOsnapMode;

namespace AcDb {
// Values are combined as bits. The fixed underlying type lets any combination be cast back to the
// enum, as tvxProcess does with OSMODE. The flags from 0x10000 up lie outside the bits it takes
// from there, so it does not pass them on.
enum OsnapMask : std::int32_t {
  kOsMaskEnd = 0x1,
  kOsMaskMid = 0x2,
  kOsMaskCen = 0x4,
  kOsMaskNode = 0x8,
  kOsMaskQuad = 0x10,
  kOsMaskInt = 0x20,
  kOsMaskIns = 0x40,
  kOsMaskPerp = 0x80,
  kOsMaskTan = 0x100,
  kOsMaskNear = 0x200,
  kOsMaskQuick = 0x400,
  kOsMaskApint = 0x800,
  kOsMaskImmediate = 0x10000,
  kOsMaskAllowTan = 0x20000,
  kOsMaskDisablePerp = 0x40000,
  kOsMaskRelCartesian = 0x80000,
  kOsMaskRelPolar = 0x100000,
  kOsMaskNoneOverride = 0x200000,
};
}  // namespace AcDb

// History bits of an input point, and the status of a prompt.
namespace Acad {
// The numbers match the classic result codes (RTNORM 5100, RTNONE 5000, RTCAN -5002, RTKWORD
// -5005), so they must not be renumbered.
enum PromptStatus {
  eNormal = 5100,
  eNone = 5000,
  eError = -5001,
  eCancel = -5002,
  eRejected = -5003,
  eFailed = -5004,
  eKeyword = -5005,
  eDirect = -5999,
};
// Flags are joined with |: a history of 0x20 (eOrtho) becomes 0xA0 once tvxProcess adds eOsnapped.
// The pick result is a field, not a flag: mask it with ePickMask and compare. For 0x4080 the
// masked value is 0x4000, eUsedOsnapBox; eDidNotPick is 0 and can't be tested with & alone.
enum PointHistoryBits {
  eTablet = 0x1,
  eNotDigitizer = 0x2,
  eLastPt = 0x4,
  eGripped = 0x8,
  eCartSnapped = 0x10,
  eOrtho = 0x20,
  eCyclingPt = 0x40,
  eOsnapped = 0x80,
  ePolarAngle = 0x100,
  eAligned = 0x400,
  eAppFiltered = 0x800,
  eForcedPick = 0x1000,
  ePickMask = 0xE000,
  eDidNotPick = 0x0000,
  eUsedPickBox = 0x2000,
  eUsedOsnapBox = 0x4000,
  ePickAborted = 0x8000,
};
}  // namespace Acad

using TvxNestedIds = AcArray<AcDbObjectIdArray>;
using TvxGsMarkers = AcArray<Adesk::IntPtr>;
using TvxCustomOsnaps = AcArray<AcDbCustomOsnapMode*>;
using TvxCurves = AcArray<AcGeCurve3d*>;

// Applications derive from this. The manager keeps only a pointer, so the owner must revoke the
// filter before destroying it.
class TVX_PLATFORM_API AcEdInputPointFilter {
 public:
  virtual ~AcEdInputPointFilter() = default;
  // The classic form. Set changedPoint and newPoint to replace the computed point.
  virtual Acad::ErrorStatus processInputPoint(
      bool& changedPoint, AcGePoint3d& newPoint, bool& displayOsnapGlyph, bool& changedTooltipStr,
      ACHAR*& newTooltipString, bool& retry, AcGiViewportDraw* drawContext, AcApDocument* document,
      bool pointComputed, int history, const AcGePoint3d& lastPoint, const AcGePoint3d& rawPoint,
      const AcGePoint3d& grippedPoint, const AcGePoint3d& cartesianSnappedPoint,
      const AcGePoint3d& osnappedPoint, AcDb::OsnapMask osnapMask, const TvxCustomOsnaps& customOsnapModes,
      AcDb::OsnapMask osnapOverrides, const TvxCustomOsnaps& customOsnapOverrides,
      const AcDbObjectIdArray& apertureEntities, const TvxNestedIds& nestedApertureEntities,
      const TvxGsMarkers& gsSelectionMark, const AcDbObjectIdArray& keyPointEntities,
      const TvxNestedIds& nestedKeyPointEntities, const TvxGsMarkers& keyPointGsSelectionMark,
      const TvxCurves& alignmentPaths, const AcGePoint3d& computedPoint, const ACHAR* tooltipString) {
    // The default leaves the computed point as it is, so a derived class that does not override
    // this changes nothing.
    changedPoint = false;
    return Acad::eOk;
  }
};

// Sees the same cursor as the filter but can't move it. The owner must remove the monitor from the
// manager before destroying it.
class TVX_PLATFORM_API AcEdInputPointMonitor {
 public:
  virtual ~AcEdInputPointMonitor() = default;
  // computedPoint is the point after the filter has run, while rawPoint is the cursor as it came
  // in; comparing them shows whether the filter moved it.
  virtual Acad::ErrorStatus monitorInputPoint(
      bool& appendToTooltipStr, ACHAR*& additionalTooltipString, AcGiViewportDraw* drawContext,
      AcApDocument* document, bool pointComputed, int history, const AcGePoint3d& lastPoint,
      const AcGePoint3d& rawPoint, const AcGePoint3d& grippedPoint, const AcGePoint3d& cartesianSnappedPoint,
      const AcGePoint3d& osnappedPoint, AcDb::OsnapMask osnapMask, const TvxCustomOsnaps& customOsnapModes,
      AcDb::OsnapMask osnapOverrides, const TvxCustomOsnaps& customOsnapOverrides,
      const AcDbObjectIdArray& apertureEntities, const TvxNestedIds& nestedApertureEntities,
      const TvxGsMarkers& gsSelectionMark, const AcDbObjectIdArray& keyPointEntities,
      const TvxNestedIds& nestedKeyPointEntities, const TvxGsMarkers& keyPointGsSelectionMark,
      const TvxCurves& alignmentPaths, const AcGePoint3d& computedPoint, const ACHAR* tooltipString) {
    appendToTooltipStr = false;
    return Acad::eOk;
  }
  virtual bool excludeFromOsnapCalculation(const AcArray<AcDbObjectId>& nestedEntity,
                                           Adesk::IntPtr gsSelectionMark) {
    return false;
  }
};

// The hooks have empty bodies, so a derived class overrides just those it needs. The manager does
// not call them itself: it stores the reactors and hands out the list through tvxReactors.
class TVX_PLATFORM_API AcEdInputContextReactor {
 public:
  virtual ~AcEdInputContextReactor() = default;
  virtual void beginGetPoint(const AcGePoint3d* pointIn, const ACHAR* promptString, int initGetFlags,
                             const ACHAR* pKeywords) {}
  // pKeyword is a reference to the pointer, so an override can put another keyword in its place;
  // pointOut is read-only.
  virtual void endGetPoint(Acad::PromptStatus returnStatus, const AcGePoint3d& pointOut,
                           const ACHAR*& pKeyword) {}
  virtual void beginDragSequence(const ACHAR* promptString) {}
  // pickPoint and vec are writable references, so an override can change both for the caller.
  virtual void endDragSequence(Acad::PromptStatus returnStatus, AcGePoint3d& pickPoint, AcGeVector3d& vec) {}
  virtual void beginSSGet(const ACHAR* pPrompt, int initGetFlags, const ACHAR* pKeywords,
                          const ACHAR* pSSControls, const AcArray<AcGePoint3d>& points,
                          const resbuf* entMask) {}
  virtual void endSSGet(Acad::PromptStatus returnStatus, const AcArray<AcDbObjectId>& ss) {}
};

// Holds the registrations of one document. It owns none of the registered objects; each must be
// taken out before it is destroyed, or the next cursor would call through a dangling pointer.
class TVX_PLATFORM_API AcEdInputPointManager {
 public:
  // The document is stored unchecked and passed to filters and monitors; tvx_input_point_manager
  // turns a null one away first.
  explicit AcEdInputPointManager(AcApDocument* doc) : doc_(doc) {}
  // One filter per document: eIllegalReplacement when another one is registered.
  Acad::ErrorStatus registerPointFilter(AcEdInputPointFilter* filter);
  // Takes no filter argument: it drops whichever filter is registered, and succeeds when there is
  // none.
  Acad::ErrorStatus revokePointFilter();
  AcEdInputPointFilter* currentPointFilter() const { return filter_; }
  Acad::ErrorStatus addPointMonitor(AcEdInputPointMonitor* monitor);
  Acad::ErrorStatus removePointMonitor(AcEdInputPointMonitor* monitor);
  Acad::ErrorStatus addInputContextReactor(AcEdInputContextReactor* reactor);
  Acad::ErrorStatus removeInputContextReactor(AcEdInputContextReactor* reactor);
  Acad::ErrorStatus turnOnForcedPick();
  Acad::ErrorStatus turnOffForcedPick();
  // Above zero, tvxProcess looks up nested entities under the cursor even when no running snap is
  // set.
  int forcedPickCount() const { return forcedPick_; }
  Acad::ErrorStatus disableSystemCursorGraphics() { return Acad::eOk; }
  Acad::ErrorStatus enableSystemCursorGraphics() { return Acad::eOk; }
  int systemCursorDisableCount() const { return 0; }

  // ---- platform side ----
  // Runs the filter and the monitors for a cursor at `raw`; returns the point the input takes.
  AcGePoint3d tvxProcess(const AcGePoint3d& raw, int history);
  // Refers to the live list. A caller whose reactors may register or remove others while it loops
  // needs a copy, as tvxProcess makes for monitors.
  const std::vector<AcEdInputContextReactor*>& tvxReactors() const { return reactors_; }
  const std::vector<AcEdInputPointMonitor*>& tvxMonitors() const { return monitors_; }

 private:
  AcApDocument* doc_;
  AcEdInputPointFilter* filter_ = nullptr;
  // Holds no null and no duplicate; the order is the calling order.
  std::vector<AcEdInputPointMonitor*> monitors_;
  std::vector<AcEdInputContextReactor*> reactors_;
  int forcedPick_ = 0;
};

// Creates the manager on first request and returns the same one afterwards, until the document is
// destroyed. The caller must not delete it.
TVX_PLATFORM_API AcEdInputPointManager* tvx_input_point_manager(AcApDocument* doc);
