// Orniset: the line editor (CDummyDlg) and the dimension-text editor (CMojiDlg), their commands,
// LISP functions and export.
#pragma once

#include <vector>

#include "host.h"
#include "orn_values.h"

// The module's instance (its resources), null when it is not loaded.
HINSTANCE Orn_Instance();
// Registers the module's templates, menu, strings, bitmap, icon and cursor once.
void Orn_EnsureResources();

// Runs the line editor over the lines with the registered strings: true and the edited lines when
// the user confirmed the edit; -1 in *built when the dialog could not be built.
bool Orn_RunLineEditor(std::vector<CString>& lines, const std::vector<CString>& strings, int* built = nullptr);
// Runs the dimension-text editor on the current document's settings; false when it could not be
// built.
bool Orn_RunDimEditor();

// TvxText/TvxTextNum (common, default 99; a text that is no number reads as 99).
int Orn_TextNum();

void Orn_CmdTextEditor();
void Orn_CmdDimTextEdit();
int Orn_LispEditor();
int Orn_LispDimEditor();
