// The symbol save tool's answer as the block-save commands take it: the file they replace.
#pragma once

#include "host.h"

// RETPATH when it names a drawing by a full path ("C:\folder\NAME.DWG": a drive, a backslash, no
// part of dots and blanks alone (".", ".."), no empty part, no control character, ".DWG" in any
// case); else empty, as after a cancel. A path that climbs out of the folder it names, or is
// relative to wherever the host stands, would replace a file nobody chose.
CString Tvx_KestrunSaveTarget(const CString& retpath);
