// The input method: one input context per thread that every window uses until it is given another
// or none (ImmAssociateContext with null detaches it, and ImmGetContext then returns null). A
// context holds its open status and its conversion and sentence modes; nothing is composed.
// Kept out of the umbrella header: only the editors that switch the input method include it.
#pragma once

#include "win/wintypes.h"

struct tvx_input_context;
using HIMC = tvx_input_context*;

// Conversion modes.
#define IME_CMODE_ALPHANUMERIC 0x0000
#define IME_CMODE_NATIVE 0x0001
#define IME_CMODE_KATAKANA 0x0002
#define IME_CMODE_FULLSHAPE 0x0008
#define IME_CMODE_ROMAN 0x0010
#define IME_CMODE_CHARCODE 0x0020
#define IME_CMODE_HANJACONVERT 0x0040
#define IME_CMODE_SOFTKBD 0x0080
#define IME_CMODE_NOCONVERSION 0x0100
// Sentence modes.
#define IME_SMODE_NONE 0x0000
#define IME_SMODE_PLAURALCLAUSE 0x0001
#define IME_SMODE_SINGLECONVERT 0x0002
#define IME_SMODE_AUTOMATIC 0x0004
#define IME_SMODE_PHRASEPREDICT 0x0008
#define IME_SMODE_CONVERSATION 0x0010

// The context the window uses (null for a null window or a detached one). Release it after use.
TVX_PLATFORM_API HIMC ImmGetContext(HWND hwnd);
TVX_PLATFORM_API BOOL ImmReleaseContext(HWND hwnd, HIMC himc);
// Either out pointer may be null. FALSE for a null context.
TVX_PLATFORM_API BOOL ImmGetConversionStatus(HIMC himc, LPDWORD conversion, LPDWORD sentence);
TVX_PLATFORM_API BOOL ImmSetConversionStatus(HIMC himc, DWORD conversion, DWORD sentence);
TVX_PLATFORM_API BOOL ImmGetOpenStatus(HIMC himc);
TVX_PLATFORM_API BOOL ImmSetOpenStatus(HIMC himc, BOOL open);
// Gives the window the context (null: none) and returns the one it used before.
TVX_PLATFORM_API HIMC ImmAssociateContext(HWND hwnd, HIMC himc);

// Tests: the thread's context back to closed, alphanumeric and phrase prediction, every window
// attached to it again.
TVX_PLATFORM_API void tvx_imm_reset();
