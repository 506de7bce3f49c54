// The fetch script's lines for one drawing the server names.
#pragma once

#include "host.h"

// Opens the drawing, answering its read-only question when `answerReadOnly`; empty for a path that
// cannot be written as one script line.
CString Drn_OpenScriptLines(const CString& path, bool answerReadOnly);
