// A private folder for a run's work files: made once per process inside a temporary folder, with
// a name nobody can guess and only the user's rights, so that no other user can plant a link under
// a work file's fixed name and two runs never share their files. Not in the umbrella header.
#pragma once

#include <cstdio>
#include <string>

#include "win/win.h"

// The private folder inside `base` (a Windows or POSIX path, with or without its trailing
// separator), as a Windows path without the trailing backslash; made at the first call for each
// base. `base` itself when the folder cannot be made.
TVX_PLATFORM_API std::wstring tvx_private_work_folder(const std::wstring& base);
// A file of a fixed name in a folder other users can write (the temporary folder) is opened as
// _wfopen does (the same modes), but only when the name itself is a regular file of the user's own
// with one link that nobody else may write, or is missing and is then made for the user alone
// (0600). The check is made on what was opened, so a link or a file planted under the name at any
// moment is neither written through nor read. Null with errno EACCES when refused.
TVX_PLATFORM_API FILE* tvx_wfopen_shared(const wchar_t* path, const wchar_t* mode);
