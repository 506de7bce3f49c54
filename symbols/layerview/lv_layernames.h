// The name rules of the Layer View's layer pages: new-layer names from the name format, the
// checks of a layer's name before it is written, and the excluded-layer list's additions.
#pragma once

#include "host.h"

class CLayerItem;
class CLayerList;

// The platform's symbol-name check without "|"; with references accepted, a name holding "|"
// after its first character (a layer of an attached reference) passes as it is.
bool Tvx_LvIsValidLayerName(const CString& name, bool referencesAccepted);

// The first free name format + "%03d" for 1..999, else format + "%d" for 1000..9999; empty when
// every one is taken or the layer table cannot be read.
CString Tvx_LvMakeNewLayerName(AcDbDatabase* db, const CString& format);

enum TvxLvNameCheck { kLvNameOk, kLvNameNotRenamable, kLvNameInvalid, kLvNameTaken };
// The checks, in order, of the name entered for an entry (none: a new layer) against the model's
// layers: layer 0 and reference layers keep their names, the name must be valid, and no other
// entry may bear it (ignoring case; a change of case alone is no clash).
TvxLvNameCheck Tvx_LvCheckLayerName(const CLayerItem* entry, const CString& name, const CLayerList* layers);
// The message box text of a failed check.
CString Tvx_LvLayerNameMessage(TvxLvNameCheck check, const CString& name);

enum TvxLvExcludedAdd { kLvExcludedAdded, kLvExcludedInvalid, kLvExcludedFull, kLvExcludedKnown };
// Appends a name to the excluded-layer list: at most 100 names, an invalid name refused, a name
// already listed (ignoring case) left out.
TvxLvExcludedAdd Tvx_LvAddExcludedName(CStringArray& names, const CString& name);
