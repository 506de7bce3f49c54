// Line-type elements by name, and one element's settings as the one text the configuration pages
// read and edit: ten fields separated by "\n", Par, Lin (before its TAB), Col, Wat ("既定" for
// DEFAULT), Fnm (".LIN" added), Lay, Lln, Lcl, Lwt, Lfn (".LIN" added), all upper-cased; the empty
// text for an element without a name.
#pragma once

#include "host.h"

// Loads the line types of the first element 0..199 whose name (common "TvxLineType/Use" not 0,
// default) or line type (Use 0; the part before a TAB) equals the name without regard to case:
// the number loaded (as Tvx_LoadElementLinetypes counts), 0 when no element matches.
int Tvx_LoadLinetypesByName(const TCHAR* name);
// The settings text of element i (see above).
CString Tvx_GetElementText(int index);
// Upper-cases the letters a-z of the text in place (other characters, Japanese and full-width
// letters included, stay) and gives the same text back.
CString& Tvx_StrUpperInPlace(CString& text);
// acedFindFile into a buffer of 256 characters; the host's result.
int Tvx_FindFile(const TCHAR* name, TCHAR* path);
