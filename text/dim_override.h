// Per-entity dimension variable overrides in the "ACAD" application's "DSTYLE" list:
// 1001 "ACAD", 1000 "DSTYLE", 1002 "{", pairs of 1070 (group code) and value, 1002 "}".
#pragma once

#include "host.h"

// The group code of the value that a dimension variable's group code takes: 1000 text (3-7),
// 1040 real (40-48, 140-147), 1070 integer (71-78, 170-178, 270-288); 0 for any other code.
int Tvx_DimOverrideValueCode(int groupCode);

// The "ACAD" data (from its 1001 on, or null) with the override set: a list of its own when there
// is none, the pair's value replaced, or the pair put before the closing "}". Data without a
// "DSTYLE" entry comes back unchanged. `value` has the kind's group code. A new list the caller
// frees; null when memory runs out.
resbuf* Tvx_DimOverrideList(const resbuf* acad, int groupCode, const resbuf* value);

// Sets the override on a dimension, geometric tolerance or leader open for write. `value` is a
// text (RTSTR), real (RTREAL) or integer (RTSHORT) node; a text is upper-cased. 1 done; 0 after
// the message for a code that names no variable or an entity that is no dimension object.
int Tvx_SetDimOverride(AcDbEntity* entity, int groupCode, const resbuf* value);

// The dimension's style with its overrides; the caller deletes the record. False when there is
// none to read.
bool Tvx_EffectiveDimStyle(const AcDbDimension* dimension, AcDbDimStyleTableRecord*& record);
