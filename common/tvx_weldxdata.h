// Welding-symbol extended data as the association code of the dimensioning module reads it: the
// three application names and the completeness checks of a symbol record and of a leader's link.
#pragma once

#include "host.h"

const TCHAR* Weld_GetSymAppName();         // "TVX_WELDSYM"
const TCHAR* Weld_GetArrowsListAppName();  // "TVX_WELDARROWSLIST"
const TCHAR* Weld_GetChildAppName();       // "TVX_WELDCHILD"

// True when a TVX_WELDSYM record holds "MYHANDLE" and non-empty "WELDSYMU", "WELDSYMD" and
// "WELDTYPE".
bool Weld_HasSymbolData(const resbuf* symXdata);
// A leader's TVX_WELDCHILD record: its "WELDPARTS" handle goes to ownerHandle (256 characters).
// True when that handle names a live object of the working drawing that carries a complete
// TVX_WELDSYM; an incomplete one is removed from the symbol and gives false.
bool Weld_GetParentSymbol(const resbuf* childXdata, TCHAR* ownerHandle, size_t size);
template <size_t N>
bool Weld_GetParentSymbol(const resbuf* childXdata, TCHAR (&ownerHandle)[N]) {
  return Weld_GetParentSymbol(childXdata, ownerHandle, N);
}
