// Drafting helpers the drawing and construction commands share: line types of a database, the
// current line type, the preview of a construction line, the preview colour, the value-suspend
// guard, the entity-kind bit and calculator input of the command dialogs.
#pragma once

#include "host.h"

class AcGiWorldDraw;

// 1 when the database's line-type table holds the name; 0 for a null database, a table that does
// not open or a missing name.
int Tvx_LinetypeExists(const TCHAR* name, AcDbDatabase* db);
// The status of the table lookup (id written on eOk); eNullHandle (15) for a null database, the
// status of opening the table when that fails.
Acad::ErrorStatus Tvx_GetLinetypeIdInDb(AcDbObjectId* id, const TCHAR* name, AcDbDatabase* db);
// The line type new objects get in the working drawing: CELTYPE, or for "ByLayer" (any case) the
// current layer's; CELTYPE's id itself when its name cannot be read.
AcDbObjectId Tvx_GetCurrentLinetypeId();

// Draws a construction line through p1 towards p2 (world coordinates) with the colour index and
// line type, as transient geometry; never added to a database. Nothing for p1 equal to p2.
void Tvx_DrawPreviewXline(AcGiWorldDraw* draw, const AcGePoint3d& p1, const AcGePoint3d& p2, int color,
                          AcDbObjectId linetype);
// The preview colour: the common TvxPrevCL (default 1); flag 256 for a colour of 256 or more, else 0.
int Tvx_GetPrevCL(int* color, int* flag);

// The kind bit of the mask that the object satisfies (see Tvx_MatchKindById), 0 for none.
int Tvx_EntityKindBit(AcDbObjectId id, int mask);

// Evaluates a typed expression with the host calculator after turning integer literals into reals
// ("2*3" is computed as "2.0*3.0"). 1 with the value and its text; 0 when the calculator is missing
// or has no value for the text, and for an expression of 1024 characters or more after the rewrite
// ("\n式が間違っています"), so that a caller never reads an unset value.
int Tvx_EvalCalText(const TCHAR* text, TCHAR* out, size_t size, double* value);

// Sets a 16-bit value to 0 for a while (an object-snap mode during a snap of its own) and writes it
// back. Both do nothing unless enabled, or while held.
class CTvxValueSuspend {
 public:
  void Suspend() {
    if (!m_bEnabled || m_bHeld || !m_pValue) return;
    m_nSaved = *m_pValue;
    *m_pValue = 0;
  }
  void Resume() {
    if (!m_bEnabled || m_bHeld || !m_pValue) return;
    *m_pValue = m_nSaved;
  }

  bool m_bEnabled = false;
  bool m_bHeld = false;
  Adesk::Int16* m_pValue = nullptr;
  Adesk::Int16 m_nSaved = 0;
};
