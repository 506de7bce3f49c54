// The input-point filter of each open document. While a command object is attached and dragging,
// it copies the host's points and the objects under the cursor into the object and calls its
// OnInputPoint on every cursor move of the document's point and entity input.
#pragma once

#include "cdrag.h"
#include "host.h"

class TvxFilter : public AcEdInputPointFilter {
 public:
  static const wchar_t* className() { return L"TvxFilter"; }

  explicit TvxFilter(AcApDocument* document);
  ~TvxFilter() override;

  Acad::ErrorStatus processInputPoint(
      bool& changedPoint, AcGePoint3d& newPoint, bool& displayOsnapGlyph, bool& changedTooltipStr,
      ACHAR*& newTooltipString, bool& retry, AcGiViewportDraw* drawContext, AcApDocument* document,
      bool pointComputed, int history, const AcGePoint3d& lastPoint, const AcGePoint3d& rawPoint,
      const AcGePoint3d& grippedPoint, const AcGePoint3d& cartesianSnappedPoint,
      const AcGePoint3d& osnappedPoint, AcDb::OsnapMask osnapMask, const TvxCustomOsnaps& customOsnapModes,
      AcDb::OsnapMask osnapOverrides, const TvxCustomOsnaps& customOsnapOverrides,
      const AcDbObjectIdArray& apertureEntities, const TvxNestedIds& nestedApertureEntities,
      const TvxGsMarkers& gsSelectionMark, const AcDbObjectIdArray& keyPointEntities,
      const TvxNestedIds& nestedKeyPointEntities, const TvxGsMarkers& keyPointGsSelectionMark,
      const TvxCurves& alignmentPaths, const AcGePoint3d& computedPoint, const ACHAR* tooltipString) override;

  virtual bool Attach(AcApDocument* document);
  virtual void Detach();
  virtual AcApDocument* GetDocument() const { return m_pDoc; }
  virtual bool IsAttached() const { return m_pDoc != nullptr; }

  CDrag* GetWork() const { return m_pWork; }
  void SetWork(CDrag* work) { m_pWork = work; }
  void ClearWork() { m_pWork = nullptr; }

 private:
  AcApDocument* m_pDoc = nullptr;
  CDrag* m_pWork = nullptr;
};

// The object-snap mask of the last input point that had an input history (snap-lock check).
extern int g_nLastOsnapMask;

// Pick-box marks drawn into the draw context of the current input event (point in the UCS).
void Tvx_DrawPickBox(AcGiViewportDraw* drawContext, const AcGePoint3d& point);
void Tvx_DrawPickCorners(AcGiViewportDraw* drawContext, const AcGePoint3d& point, AcGePoint3d& lowerLeft,
                         AcGePoint3d& upperRight);
// The square of half side (PICKBOX + extra) * VIEWSIZE / screen height around a UCS point, as
// UCS corners with z 0.
void Tvx_PickSquare(const AcGePoint3d& ucsPoint, int extra, AcGePoint3d& lowerLeft, AcGePoint3d& upperRight);
