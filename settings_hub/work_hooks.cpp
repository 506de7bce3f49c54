// The selection services' side of the hub's document records: each document's input-point filter
// (TvxFilter, its pick-box marks and the drag-filter exports) and the command object that becomes
// reachable again when its document is activated. One file, because the hub's unit tests compile
// the record code with this file alone.
#include "drag_filter.h"

#include <cwchar>

#include "doc_reactor.h"
#include "hub_host.h"
#include "tvxdll_exports.h"

// Updated by every filter's processInputPoint when its history argument is non-zero, even with no
// work attached; otherwise the previous mask stays.
int g_nLastOsnapMask = 0;

namespace {

// acedTrans takes these numbers as its coordinate system codes, so the values are fixed.
enum { kWcs = 0, kUcs = 1, kDcs = 2 };

// Converts a position, not a displacement (the 0 argument). The output starts as a copy of the
// input, so a call that writes nothing gives the point back unchanged.
AcGePoint3d Trans(const AcGePoint3d& p, int from, int to) {
  resbuf rbFrom{}, rbTo{};
  rbFrom.restype = rbTo.restype = RTSHORT;
  rbFrom.resval.rint = static_cast<short>(from);
  rbTo.resval.rint = static_cast<short>(to);
  ads_point in = {p.x, p.y, p.z}, out = {p.x, p.y, p.z};
  acedTrans(in, &rbFrom, &rbTo, 0, out);
  return AcGePoint3d(out[0], out[1], out[2]);
}

// A variable that cannot be read counts as 0, which callers take as a mode being off or a pick box
// of no size. Short and long values sit in different union members, hence the test of restype.
int IntVar(const wchar_t* name) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return 0;
  return rb.restype == RTSHORT ? rb.resval.rint : static_cast<int>(rb.resval.rlong);
}

// Display units per pick-box pixel: VIEWSIZE over the screen height in pixels.
double UnitsPerPixel() {
  resbuf size{}, screen{};
  if (acedGetVar(L"VIEWSIZE", &size) != RTNORM || acedGetVar(L"SCREENSIZE", &screen) != RTNORM) return 0;
  // SCREENSIZE is a point whose second coordinate is the height. With VIEWSIZE 500 and 1000 pixels
  // the result is 0.5; a result of 0 shrinks the squares built from it to a point.
  double height = screen.resval.rpoint[1];
  return height > 0 ? size.resval.rreal / height : 0;
}

// Corners in the UCS of a square of half side h around a display-coordinate point.
void SquareCorners(const AcGePoint3d& dcs, double h, AcGePoint3d& lowerLeft, AcGePoint3d& upperRight) {
  // The half side is applied in display coordinates, where h was measured, and only then is each
  // corner converted.
  AcGePoint3d ll = Trans(AcGePoint3d(dcs.x - h, dcs.y - h, 0), kDcs, kUcs);
  AcGePoint3d ur = Trans(AcGePoint3d(dcs.x + h, dcs.y + h, 0), kDcs, kUcs);
  lowerLeft.set(ll.x, ll.y, 0);
  upperRight.set(ur.x, ur.y, 0);
}

// A DCS corner as a WCS vertex of a mark (x and y only).
AcGePoint3d MarkVertex(double x, double y) {
  AcGePoint3d w = Trans(Trans(AcGePoint3d(x, y, 0), kDcs, kUcs), kUcs, kWcs);
  return AcGePoint3d(w.x, w.y, 0);
}

void DrawMark(AcGiViewportDraw* drawContext, const AcGePoint3d* points, int count) {
  drawContext->subEntityTraits().setColor(7);
  drawContext->geometry().polyline(static_cast<Adesk::UInt32>(count), points);
}

// Objects crossing the UCS square; false (array untouched) when nothing was selected.
bool CollectCrossing(const AcGePoint3d& lowerLeft, const AcGePoint3d& upperRight, AcDbObjectIdArray& ids,
                     int* status) {
  ads_point p1 = {lowerLeft.x, lowerLeft.y, lowerLeft.z}, p2 = {upperRight.x, upperRight.y, upperRight.z};
  ads_name ss = {0, 0};
  *status = acedSSGet(L"C", p1, p2, nullptr, ss);
  // The status goes out through the pointer so that the caller can tell a rejected call (RTREJ)
  // from a plain miss.
  if (*status != RTNORM) return false;
  Adesk::Int32 length = 0;
  acedSSLength(ss, &length);
  for (Adesk::Int32 i = 0; i < length; ++i) {
    ads_name ent;
    AcDbObjectId id;
    // Ids are appended to what the array holds, so callers empty it first.
    if (acedSSName(ss, i, ent) == RTNORM && acdbGetObjectId(id, ent) == Acad::eOk) ids.append(id);
  }
  // The host has a limited number of selection sets, and this runs on input events: a set left
  // unfreed would soon exhaust them.
  acedSSFree(ss);
  return length > 0;
}

// Returns a heap copy of the same concrete type, owned by the caller, or null for a null curve or
// a type not listed here.
AcGeCurve3d* CopyCurve(const AcGeCurve3d* curve) {
  if (!curve) return nullptr;
  if (auto c = dynamic_cast<const AcGeLineSeg3d*>(curve)) return new AcGeLineSeg3d(*c);
  if (auto c = dynamic_cast<const AcGeRay3d*>(curve)) return new AcGeRay3d(*c);
  if (auto c = dynamic_cast<const AcGeLine3d*>(curve)) return new AcGeLine3d(*c);
  if (auto c = dynamic_cast<const AcGeCircArc3d*>(curve)) return new AcGeCircArc3d(*c);
  if (auto c = dynamic_cast<const AcGeEllipArc3d*>(curve)) return new AcGeEllipArc3d(*c);
  if (auto c = dynamic_cast<const AcGeNurbCurve3d*>(curve)) return new AcGeNurbCurve3d(*c);
  return nullptr;
}

// A null document means the current one. Null comes back when the reactor, the document, its
// record or the filter is missing, and the exports turn that into 0 or false.
TvxFilter* FilterOf(AcApDocument* doc) {
  if (!g_pTvxDocReactor) return nullptr;
  if (!doc) doc = Tvx_HostCurrentDocument();
  if (!doc) return nullptr;
  CDocData* rec = g_pTvxDocReactor->DocData(doc);
  return rec ? rec->filter : nullptr;
}

}  // namespace

void Tvx_PickSquare(const AcGePoint3d& ucsPoint, int extra, AcGePoint3d& lowerLeft, AcGePoint3d& upperRight) {
  // With PICKBOX 3, extra 10 and 0.5 units per pixel, h is 6.5 and the square is 13 display units
  // wide.
  double h = (IntVar(L"PICKBOX") + extra) * UnitsPerPixel();
  SquareCorners(Trans(ucsPoint, kUcs, kDcs), h, lowerLeft, upperRight);
}

void Tvx_DrawPickBox(AcGiViewportDraw* drawContext, const AcGePoint3d& point) {
  AcGePoint3d d = Trans(point, kUcs, kDcs);
  double h = IntVar(L"PICKBOX") * UnitsPerPixel();
  // The first corner is repeated as the fifth because a polyline does not close itself.
  AcGePoint3d square[5] = {MarkVertex(d.x - h, d.y - h), MarkVertex(d.x + h, d.y - h),
                           MarkVertex(d.x + h, d.y + h), MarkVertex(d.x - h, d.y + h),
                           MarkVertex(d.x - h, d.y - h)};
  DrawMark(drawContext, square, 5);
}

void Tvx_DrawPickCorners(AcGiViewportDraw* drawContext, const AcGePoint3d& point, AcGePoint3d& lowerLeft,
                         AcGePoint3d& upperRight) {
  AcGePoint3d d = Trans(point, kUcs, kDcs);
  double h = (IntVar(L"PICKBOX") + 10) * UnitsPerPixel();
  // The brackets' arms cover the outer 40 percent of each half side: with h = 10, e is 6, and the
  // first bracket runs from x-6 to the corner at x-10, then up from y-10 to y-6.
  double e = 0.6 * h;
  const double x = d.x, y = d.y;
  AcGePoint3d brackets[4][3] = {
      {MarkVertex(x - e, y - h), MarkVertex(x - h, y - h), MarkVertex(x - h, y - e)},
      {MarkVertex(x - h, y + e), MarkVertex(x - h, y + h), MarkVertex(x - e, y + h)},
      {MarkVertex(x + e, y + h), MarkVertex(x + h, y + h), MarkVertex(x + h, y + e)},
      {MarkVertex(x + h, y - e), MarkVertex(x + h, y - h), MarkVertex(x + e, y - h)},
  };
  for (auto& bracket : brackets) DrawMark(drawContext, bracket, 3);
  SquareCorners(d, h, lowerLeft, upperRight);
}

TvxFilter::TvxFilter(AcApDocument* document) {
  if (document) Attach(document);
}

// Detaching here keeps the host's input point manager from calling a deleted filter.
TvxFilter::~TvxFilter() {
  Detach();
}

// Leaves the previous document first, so a filter serves one document at a time. The document is
// remembered even if registration fails, and the result tells whether the host accepted the
// filter.
bool TvxFilter::Attach(AcApDocument* document) {
  Detach();
  if (!document) return false;
  m_pDoc = document;
  AcEdInputPointManager* manager = document->inputPointManager();
  return manager && manager->registerPointFilter(this) == Acad::eOk;
}

void TvxFilter::Detach() {
  m_pWork = nullptr;
  if (!m_pDoc) return;
  AcEdInputPointManager* manager = m_pDoc->inputPointManager();
  // Revokes only its own registration; a different filter that is current by now stays in place.
  if (manager && manager->currentPointFilter() == this) manager->revokePointFilter();
  m_pDoc = nullptr;
}

// On each input event, fills the attached work with the cursor, the entities near it and the
// alignment curves, lets it react through OnInputPoint, then draws the pick marks. The osnap mask
// and tooltip are handled before the early return, so they are passed on without a work too.
Acad::ErrorStatus TvxFilter::processInputPoint(
    bool& changedPoint, AcGePoint3d& newPoint, bool& displayOsnapGlyph, bool&, ACHAR*& newTooltipString,
    bool&, AcGiViewportDraw* drawContext, AcApDocument*, bool, int history, const AcGePoint3d&,
    const AcGePoint3d& rawPoint, const AcGePoint3d&, const AcGePoint3d&, const AcGePoint3d& osnappedPoint,
    AcDb::OsnapMask osnapMask, const TvxCustomOsnaps&, AcDb::OsnapMask, const TvxCustomOsnaps&,
    const AcDbObjectIdArray& apertureEntities, const TvxNestedIds& nestedApertureEntities,
    const TvxGsMarkers& gsSelectionMark, const AcDbObjectIdArray& keyPointEntities,
    const TvxNestedIds& nestedKeyPointEntities, const TvxGsMarkers& keyPointGsSelectionMark,
    const TvxCurves& alignmentPaths, const AcGePoint3d& computedPoint, const ACHAR* tooltipString) {
  changedPoint = false;
  if (history) g_nLastOsnapMask = osnapMask;
  if (tooltipString) newTooltipString = const_cast<ACHAR*>(tooltipString);

  CDrag* work = m_pWork;
  if (!m_pDoc || !work || m_pDoc != acDocManager->mdiActiveDocument() || !drawContext || !work->m_bDragging)
    return Acad::eOk;

  // With grid snap on, the work follows the computed point; otherwise it follows the raw cursor.
  AcGePoint3d cursor = IntVar(L"SNAPMODE") == 1 ? computedPoint : rawPoint;
  work->m_ptCursor = cursor;
  work->m_ptOsnap = osnappedPoint;
  work->m_ptComputed = computedPoint;
  // Read anew on each event, so a changed setting counts from the next one. An unset value
  // defaults to "1" (on); "0" or text that is not a number switches it off.
  wchar_t dynSel[256] = L"";
  dll_tvx_getcfgCmn(L"DynSelMode", dynSel, L"1");
  work->m_bDynSel = std::wcstol(dynSel, nullptr, 10) != 0 ? 1 : 0;

  AcGePoint3d ucsCursor = Trans(cursor, kWcs, kUcs);
  Tvx_PickSquare(ucsCursor, 0, work->m_ptBoxMin, work->m_ptBoxMax);

  bool collect = work->m_bSelPreview || work->m_bDynSel;
  if (collect) {
    // Bit 2 of CMDACTIVE means a transparent command is running. The crossing selections are then
    // skipped and both id lists keep their earlier contents.
    if (!(IntVar(L"CMDACTIVE") & 2)) {
      if (work->m_nOption & kDragPickBox) {
        int status = 0;
        work->m_pickBoxIds.setLogicalLength(0);
        if (!CollectCrossing(work->m_ptBoxMin, work->m_ptBoxMax, work->m_pickBoxIds, &status)) {
          work->m_pickBoxIds.setLogicalLength(0);
          // When the host rejects the selection call, the entities it found in the aperture stand
          // in; after a plain miss the list stays empty.
          if (status == RTREJ && !apertureEntities.isEmpty()) work->m_pickBoxIds = apertureEntities;
        }
      }
      if (work->m_nOption & kDragCrossBox) {
        AcGePoint3d ll, ur;
        int status = 0;
        // The same 10 extra pixels as in Tvx_DrawPickCorners, so the ids collected belong to a
        // square of the size the brackets show.
        Tvx_PickSquare(ucsCursor, 10, ll, ur);
        work->m_crossBoxIds.setLogicalLength(0);
        if (!CollectCrossing(ll, ur, work->m_crossBoxIds, &status)) work->m_crossBoxIds.setLogicalLength(0);
      }
    }
    work->m_apertureIds = apertureEntities;
    if (work->m_nestedApertureIds) *work->m_nestedApertureIds = nestedApertureEntities;
    work->m_apertureMarkers = gsSelectionMark;
    work->m_keyPointIds = keyPointEntities;
    if (work->m_nestedKeyPointIds) *work->m_nestedKeyPointIds = nestedKeyPointEntities;
    work->m_keyPointMarkers = keyPointGsSelectionMark;
    for (int i = 0; i < alignmentPaths.length(); ++i)
      if (AcGeCurve3d* copy = CopyCurve(alignmentPaths[i])) work->m_alignmentPaths.append(copy);
  }

  bool pointChanged = false;
  // Has to follow the collecting above, so that the work finds this event's data in its fields. Of
  // its effects, only pointChanged decides what is returned to the host.
  work->OnInputPoint(drawContext, cursor, osnapMask, IntVar(L"ORTHOMODE") == 1 ? 1 : 0, pointChanged);
  work->ClearGeometry();

  if (collect) {
    // The marks are centred on the raw cursor even when grid snap made the work use the computed
    // point.
    AcGePoint3d ucsRaw = Trans(rawPoint, kWcs, kUcs);
    if (work->m_nOption & kDragPickBox) Tvx_DrawPickBox(drawContext, ucsRaw);
    if (work->m_nOption & kDragCrossBox)
      Tvx_DrawPickCorners(drawContext, ucsRaw, work->m_ptBoxMin, work->m_ptBoxMax);
  }

  // The work only asks for a change; the point handed to the host is the computed one, and the
  // snap glyph is hidden with it.
  if (pointChanged) {
    changedPoint = true;
    newPoint = computedPoint;
    displayOsnapGlyph = false;
  }
  return Acad::eOk;
}

// ---- exports ----

TVX_EXPORT int dll_Start_DragFilter(AcApDocument* doc, CDrag* work) {
  // The filter uses the work on later input events, so the work must outlive its attachment: call
  // dll_End_DragFilter before destroying it.
  TvxFilter* filter = FilterOf(doc);
  if (!filter || !work) return 0;
  filter->SetWork(work);
  return 1;
}

// Returns 1 whenever the document has a filter, even if no work was attached.
TVX_EXPORT int dll_End_DragFilter(AcApDocument* doc) {
  TvxFilter* filter = FilterOf(doc);
  if (!filter) return 0;
  filter->ClearWork();
  return 1;
}

TVX_EXPORT bool dll_CurWork_DragCtrl(AcApDocument* doc, CDrag** work) {
  // Cleared first, so a false result leaves the caller with null. The out pointer may itself be
  // null when only the answer is wanted.
  if (work) *work = nullptr;
  TvxFilter* filter = FilterOf(doc);
  if (!filter || !filter->GetWork()) return false;
  if (work) *work = filter->GetWork();
  return true;
}

// ---- hooks of the document records ----

TvxFilter* Tvx_CreateDocFilter(AcApDocument* document) {
  return new TvxFilter(document);
}

// The destructor detaches through the stored document pointer, so the document must still exist
// here. A null filter is harmless.
void Tvx_DeleteDocFilter(TvxFilter* filter) {
  delete filter;
}

void Tvx_ReactivateWork(CDrag* work) {
  if (!work) return;
  // Puts the work back into the pointer variable that m_ppCurrent refers to, if there is one; the
  // restart flag is set either way.
  if (work->m_ppCurrent) *work->m_ppCurrent = work;
  work->m_bRestart = 1;
}
