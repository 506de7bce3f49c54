// What the shape commands share when they show, preview and append their results: the status-bar
// message, UCS/WCS points, the current colour and line type of previews, model-space appends and
// the numbers typed into the command dialog.
#pragma once

#include <vector>

#include "host.h"

// The message text of the host's frame window (its status bar).
void Tvx_DrawStatus(const TCHAR* text);

AcGePoint3d Tvx_DrawToWcs(const AcGePoint3d& ucs);
AcGePoint3d Tvx_DrawToUcs(const AcGePoint3d& wcs);

// The colour index of CECOLOR (256 ByLayer, 0 ByBlock).
int Tvx_DrawCurrentColor();

// 0 when the keyboard focus is in the current document's window (both handles set), 1 otherwise.
int Tvx_IsFocusOffDocument();

// A temporary polyline through the WCS points drawn into the preview context (closed when asked)
// in the colour and line type (the current ones for -1 / the null id).
void Tvx_DrawPreviewPolyline(AcGiViewportDraw* draw, const std::vector<AcGePoint3d>& wcs, bool closed,
                             int color, AcDbObjectId linetype);

// Appends the entity to model space of the working database and closes it; deleted when that
// fails.
bool Tvx_DrawAppend(AcDbEntity* entity, AcDbObjectId* id = nullptr);

// The calculator's value of a text: false when it does not evaluate.
bool Tvx_DrawCalc(const TCHAR* text, double* value);
// A value in the current units at precision 10, trailing zeros suppressed.
CString Tvx_DrawRealText(double value);
CString Tvx_DrawAngleText(double value);

// Integer and real system variables.
int Tvx_DrawGetShort(const TCHAR* name, int def);
void Tvx_DrawSetShort(const TCHAR* name, int value);
double Tvx_DrawGetReal(const TCHAR* name, double def);
void Tvx_DrawSetReal(const TCHAR* name, double value);
// Text system variables (empty when the variable cannot be read as a text).
CString Tvx_DrawGetText(const TCHAR* name);
void Tvx_DrawSetText(const TCHAR* name, const TCHAR* value);

// One undo step around host commands that draw: a group is opened; when nothing was appended by
// the end, the empty group is taken back again.
class CTvxDrawStep {
 public:
  CTvxDrawStep();
  ~CTvxDrawStep();
  CTvxDrawStep(const CTvxDrawStep&) = delete;
  CTvxDrawStep& operator=(const CTvxDrawStep&) = delete;

 private:
  ads_name m_last = {0, 0};
};

class CTvxLayManager;
// The line-type element of centre lines: with the line-type table in use the element named by the
// combo's text (-1 when there is none), otherwise -1 with the current properties on, else element 0.
int Tvx_DrawCenterElement(bool tableInUse, const TCHAR* comboName, bool currentProps);
// Loads the element into the manager, loads its line types, creates its layer and makes it current;
// false for -1 or an element that does not load.
bool Tvx_DrawMakeElementCurrent(CTvxLayManager& manager, int element);
// The preview colour and line type of an element: colour 7 without one or outside 1..255.
void Tvx_DrawElementPreview(int element, int& color, AcDbObjectId& linetype);
