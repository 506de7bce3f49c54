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
// Whether a file of a fixed name in a folder other users can write (the temporary folder) may be
// read or written: when it is missing, or a regular file of the user's own that nobody else may
// write. A link, another user's file or one open to others' writing is refused: it could send a
// write to any file of the user's or hand over another user's contents.
TVX_PLATFORM_API bool tvx_shared_file_safe(const std::wstring& path);
