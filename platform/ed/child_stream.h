// A child program's event stream taken from this process's stream. Not in the umbrella header.
#pragma once

#include <string>

#include "ed/resbuf.h"

// The rest of the stream's front line, or its next line (refilling with `prompt` when dry), taken
// whole: a child program's event stream is made of them. False at the end of input.
TVX_PLATFORM_API bool tvx_events_take_line(const std::wstring& prompt, std::wstring* line);
