// The host's menu-macro call: acedMenuCmd("M=expression") evaluates a DIESEL expression and answers
// RTKWORD, after which acedGetInput gives the result text. "S=name" and "T2=name" switch the
// screen menu and the second tablet area by name: RTNORM, and the switch ("S=name") goes into a
// trace tests read (the stand-in shows no menus). Anything else answers RTERROR. The
// evaluator knows the functions the product's macros use: if, getvar, eq, =, and, or. Text outside
// "$(...)" is kept as it is; an unknown function, a missing ")" or too few arguments is an error.
#pragma once

#include <string>
#include <vector>

#include "win/wintypes.h"

TVX_PLATFORM_API int acedMenuCmd(const wchar_t* text);
// The menu switches made so far, in order, and their reset.
TVX_PLATFORM_API const std::vector<std::wstring>& tvx_menu_switches();
TVX_PLATFORM_API void tvx_menu_switches_clear();
// The DIESEL evaluation alone: false on an error.
TVX_PLATFORM_API bool tvx_diesel_eval(const std::wstring& expression, std::wstring* result);

// Sets what the next acedGetInput gives (the input engine's last keyword).
void tvx_input_set_last(const std::wstring& text);
