// The welding symbols' stored vocabulary: the five standard editions, each edition's symbol table
// (number and stored name, in the edition's row order) and its surface-contour codes. One table per
// edition serves the records, the drawing and the palette, which adds captions and pictures to the
// same rows.
#pragma once

#include "host.h"

// Symbol numbers (the identifiers of the symbols' icons).
enum WeldSymbolNumber {
  kWeldArcSeam = 430, kWeldArcSpot = 431, kWeldBacking = 432, kWeldBead = 434, kWeldEdge = 436,
  kWeldFlangeBoth = 437, kWeldFlangeHalf = 439, kWeldFlareK = 441, kWeldFlareBevel = 442,
  kWeldFlareV = 444, kWeldFlareX = 446, kWeldHGroove = 447, kWeldHoldJoint = 448, kWeldIGroove = 456,
  kWeldIGrooveBoth = 457, kWeldJGroove = 459, kWeldJGrooveBoth = 461, kWeldKeyhole = 462,
  kWeldKGroove = 464, kWeldSurfacing = 465, kWeldNone = 467, kWeldPermanentBack = 468, kWeldPlug = 470,
  kWeldBevel = 472, kWeldBevelBroad = 473, kWeldKBroad = 475, kWeldRemovableBack = 477,
  kWeldScarfJoint = 479, kWeldSeam = 481, kWeldSeam2010 = 482, kWeldSeamOnSide = 486, kWeldSlot = 488,
  kWeldSpot = 490, kWeldSpot2010 = 491, kWeldSpotOnSide = 495, kWeldSteepBevel = 497,
  kWeldSteepV = 499, kWeldStud = 501, kWeldFillet = 502, kWeldFilletBoth = 504,
  kWeldSurfaceJoint = 505, kWeldStaggered = 510, kWeldEqualStaggered = 513, kWeldUGroove = 516,
  kWeldUranami = 518, kWeldVGroove = 520, kWeldVBroad = 521, kWeldXBroad = 523, kWeldXGroove = 525,
};

enum WeldEdition { kWeldZ1981 = 0, kWeldZ1987, kWeldZ2000, kWeldISO2553, kWeldZ2010, kWeldEditionCount };

// One symbol of an edition's table: what the records store and what the palette shows.
struct WeldSymbolRow {
  int number;
  const TCHAR* name;     // the name stored in TVX_WELDSYM
  const TCHAR* caption;  // under the palette picture; "\r\n" breaks the line
  int paletteIcon;
  int upperIcon;  // the symbol as drawn above the reference line
  int lowerIcon;  // and below it
  int buttonId;   // the palette button that offers it
  int isCombination;  // choosing it sets both sides
  int ownSide;        // combination: the number of the clicked side
  int oppositeSide;   // combination: the number of the other side
  int hasIdLine;      // a side holding it offers the ISO identification line
};
using WeldSymbolEntry = WeldSymbolRow;

struct WeldEditionTable {
  const TCHAR* text;  // the edition as stored under WELDTYPE
  const WeldSymbolRow* rows;
  int count;
};

// The edition of a text compared without case; -1 when it is none of the five.
int Weld_EditionIndex(const TCHAR* edition);
// The edition's table (index 0 to 4), or null.
const WeldEditionTable* Weld_EditionTable(int index);
const TCHAR* Weld_EditionText(int index);

CString Weld_SymbolName(int number, const TCHAR* edition);
int Weld_SymbolNumber(const TCHAR* name, const TCHAR* edition);
CString Weld_SurfaceCode(const TCHAR* displayName, const TCHAR* edition);
CString Weld_SurfaceName(const TCHAR* code, const TCHAR* edition);
