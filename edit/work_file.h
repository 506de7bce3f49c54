// The section commands' work and report files keep fixed names in the temporary folder, which
// other users can write to: a name is used only while it is this user's own plain file that no one
// else may write, so that nothing planted under it is followed, written into or read back.
#pragma once

#include <cstdio>

#include "host.h"

// Opens a work file: "w" claims the name first (made exclusively when missing) and then replaces
// the file whole; "r" reads only a file that passes the same check. Null after the message
// "\n作業ファイル[%s]は使えません." when the name is refused, or when the file cannot be opened.
FILE* Tvx_OpenWorkFile(const TCHAR* path, const TCHAR* mode);
// Makes sure the name is this user's to write (made empty and private when missing); false after
// the message when it is refused. For files another function writes under the name.
bool Tvx_ClaimWorkFile(const TCHAR* path);
