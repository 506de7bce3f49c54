// The batch conversion's script lines for one drawing.
#pragma once

#include "host.h"

// Opens the drawing (answering its read-only question when `answerReadOnly`) and converts it; empty
// for a path that cannot be written as one script line.
CString Cnv_BatchScriptLines(const CString& path, bool answerReadOnly);
