// A private folder for a run's work files: made once per process inside a temporary folder, with
// a name nobody can guess and only the user's rights, so that no other user can plant a link under
// a work file's fixed name and two runs never share their files. Not in the umbrella header.
#pragma once

#include <string>

#include "win/win.h"

// The private folder inside `base` (a Windows or POSIX path, with or without its trailing
// separator), as a Windows path without the trailing backslash; made at the first call for each
// base. `base` itself when the folder cannot be made.
TVX_PLATFORM_API std::wstring tvx_private_work_folder(const std::wstring& base);
