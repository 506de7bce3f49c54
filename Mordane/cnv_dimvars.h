// Dimension variables of one dimension or leader, read as text and set from a value text by the
// variable's name (the 66 names of the dimension-variable table, without case).
#pragma once

#include "host.h"

int GetDimVarText(const AcDbDimension* dim, const TCHAR* name, CString& text);
// The object must be open for write; the caller recomputes a dimension's block.
bool SetDimVarOnDimension(AcDbDimension* dim, const TCHAR* name, const TCHAR* value);
bool SetDimVarOnLeader(AcDbLeader* leader, const TCHAR* name, const TCHAR* value);
// The block name between the first "(" (after the first character) and the last ")"; false when
// the value has no such part.
bool ExtractArrowBlockName(const CString& value, CString& block);
