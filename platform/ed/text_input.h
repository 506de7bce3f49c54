// Text prompts of the host's own commands.
#pragma once

#include "ed/input.h"

// A host command's text prompt (TEXT's text, with TEXTEVAL 0): the line as typed, spaces and a
// leading "(" or "!" included; Enter gives the empty text.
TVX_PLATFORM_API int tvx_get_text_literal(const ACHAR* prompt, ACHAR* result, size_t len);
