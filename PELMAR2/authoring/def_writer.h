// The definition file writer: the used items of the model as the four sections $VAR, $GEO, $CON
// and $ATR, one statement a line.
#pragma once

#include <string>
#include <vector>

#include "def_model.h"

// Marks the used items and gives the file's lines, each ending in "\n".
std::vector<std::wstring> Def_DefinitionLines();
// Writes the file in the ANSI code page with CR LF line ends and echoes every line on the text
// screen. kDefOk, or kDefError after "\n書出しファイルがオープンできません。" with no file left (an existing one is kept).
int Def_WriteDefinitionFile(const wchar_t* path);
