// Drawing-database and view services of the drawing module: appending to blocks, views and window
// selection, the last point, angle and side tests, unused blocks, object-scale texts, text styles,
// the prompt key and the colour palette.
#pragma once

#include "host.h"

bool Tvx_AddBlockRecord(const TCHAR* name, AcDbObjectId* id);
// Appends the entity (left open) to the named block of the database, creating a missing block in
// the working database first.
bool Tvx_AppendToBlock(const TCHAR* blockName, AcDbEntity* entity, AcDbObjectId* id, AcDbDatabase* db);

void Tvx_GetViewCorners(AcGePoint3d& lowerLeft, AcGePoint3d& upperRight);
void Tvx_SetViewToRect(double x1, double y1, double x2, double y2);
void Tvx_ZoomToRect(const AcGePoint3d& lowerLeft, const AcGePoint3d& upperRight);
// acedSSGet after zooming out far enough that the window (widened by a pixel) is in view; the view
// comes back afterwards. SORTENTS is 0 during the selection.
int Tvx_SSGetWindowInView(double x1, double y1, double x2, double y2, const TCHAR* mode, const void* p1,
                          const void* p2, const resbuf* filter, ads_name ss);
void Tvx_SelSetToIds(const ads_name ss, AcDbObjectIdArray& ids);

bool Tvx_GetLastPointWcs(AcGePoint3d& point);
void Tvx_SetLastPointWcs(const AcGePoint3d& point);
// The counter-clockwise angle at P1 from P1->P0 to P1->P2, in [0, 2pi).
double Tvx_AngleAtVertex(const AcGePoint3d& p0, const AcGePoint3d& p1, const AcGePoint3d& p2);
// P1 in the frame of P0->P2 (replaced by its local coordinates): 0 on the line (1e-6), -1 left,
// 1 right.
int Tvx_PointSide(const AcGePoint3d& p0, AcGePoint3d& p1, const AcGePoint3d& p2);
AcGeVector3d& Tvx_GetUcsNormal(AcGeVector3d& normal, AcDbDatabase* db);
// A UCS angle as the angle of the same direction in the WCS.
double Tvx_AngleUcsToWcs(double angle);

void Tvx_GetTextStyleNames(CStringArray& names);
int Tvx_FindNoCase(const CString& text, const CStringArray& items);
int Tvx_FindLineSettingIndex(const TCHAR* name, int def);
void Tvx_EraseBlockIfUnused(AcDbObjectId blockId);
void Tvx_EraseNamedBlockIfUnused(const TCHAR* name, AcDbDatabase* db);

// The current document's TvxCurSc into the text, unless it is empty or unset.
void Tvx_GetCurScaleText(CString& text);

// True when a cursor move is already waiting in the drawing window's message queue (a read of it
// then takes no typed input).
bool Tvx_CursorEventPending();

// A prompt of the host's command line as a short key: "<...>" parts removed, an option list
// "[...]" replaced by the three characters before its "]", blanks and colons removed. A "[" without
// a usable "]" after it ends the text before it.
CString& Tvx_PromptKey(CString& out, const CString& prompt);

// The host's colours 1..255 (and a palette for palette displays) for the hatch dialog.
class CTvxColorPalette {
 public:
  CTvxColorPalette();
  ~CTvxColorPalette();
  void Init(CWnd* window);

  CArray<DWORD, DWORD> m_colors;
  bool m_bPaletteDevice = false;
  bool m_bHasPalette = false;
};
CTvxColorPalette& Tvx_ColorPalette();
