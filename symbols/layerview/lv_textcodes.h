// The %% control codes of a single-line text as the Layer View shows them: %%c φ, %%p ±, %%d °,
// %%% %, %%o and %%u dropped, three digits one "?", any other code kept as written.
#pragma once

#include "host.h"

CString Tvx_DecodeTextCodes(const CString& text);
