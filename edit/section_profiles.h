// Closed profiles picked for the section-property commands: solids and holes, found by the host's
// BOUNDARY around an inside point or joined by PEDIT from a first element, turned into one list of
// boundary segments (solids counter-clockwise, holes clockwise); and the object scale found on
// the way.
#pragma once

#include <vector>

#include "host.h"
#include "section_props.h"
#include "tvx_sysvars.h"

// The object-scale factor t of the run: 1 after a reset; the first search that ends on an entity
// fixes it for the rest of the run.
void TvxResetFigureScale();
double TvxGetFigureScale();

// Pairs of a kind text ("P1", "C0": heavy polyline or circle, then 1 solid / 0 hole) and an entity
// name; null when nothing was taken. The caller releases the list.
resbuf* TvxPickClosedFigures();

// Pick results.
constexpr int kTvxPickEnded = RTERROR;   // -5001: Enter, the right button, Esc or nothing picked
constexpr int kTvxPickCancel = RTCAN;    // -5002
constexpr int kTvxPickKeyword = RTKWORD; // -5005
constexpr int kTvxPickEntity = RTNORM;   // 5100
constexpr int kTvxPickPoint = 5002;      // a click on empty space
// An entity pick that also reports a click on empty space as a point (current UCS).
int TvxEntSelOrPoint(const TCHAR* prompt, ads_name entity, ads_point point);

// The object scale of one entity: 1 with the factor of its TVXOBJSC text, 0 with the drawing's
// (0 and no factor after "\nacdbOpenEntity failed" when it does not open).
int TvxGetObjectScaleFactor(AcDbObjectId id, double* factor);

// The segments of one figure (its kind element followed by its entity element), x and y over the
// divisor, in the current UCS, oriented by its kind.
std::vector<TvxSectionSegment> TvxFigureSegments(const resbuf* figure, double divisor);
bool TvxSegmentsAreCounterClockwise(const std::vector<TvxSectionSegment>& segments);
std::vector<TvxSectionSegment> TvxReverseSegments(const std::vector<TvxSectionSegment>& segments);

// A point of the entity's data (group 10, 11) in the current UCS: from the entity's own coordinate
// system, or from the world's when the host cannot take that one.
AcGePoint3d Tvx_EntityPointToUcs(const ads_name ent, const resbuf* point);

// System variables saved by name ("OSMODE PLINETYPE") and set back.
resbuf* TvxSaveSysVars(const TCHAR* names);
void TvxRestoreSysVars(const resbuf* saved);
// The settings hub's pick of an object or a point (dll_tvx_entselp), bound here: 2 a point, 3 a
// point on an object of the kinds (id set), 256 cancelled, 0 when the hub or its export is missing
// (after "\n cannot found ...").
int TvxEntSelPoint(const double* base, const TCHAR* prompt1, const TCHAR* prompt2, int kinds, AcDbObjectId* id,
                   double* point, TCHAR* keyword);

// The folders and layer of a section-property run: the GUI module's folder as acedFindFile gives
// "tvxgui.arx" less its file name (ending with a backslash), that folder joined with "cfg" by
// "%s\\cfg", TEMPPREFIX and DWGPREFIX without one trailing backslash, and CLAYER.
struct TvxSectionFolders {
  CString gui, cfg, temp, dwg, layer;
};
TvxSectionFolders Tvx_ReadSectionFolders();
// UNDOMARKS (0 when it cannot be read).
int Tvx_UndoMarks();

// Removes every highlight through TVXADS_REDRAW (acedInvoke "Tvxads_Redraw").
void TvxInvokeRedraw();
