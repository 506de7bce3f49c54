// Saving a file so that no failure or crash loses it: the new content goes to a temporary file
// created exclusively beside the target, is flushed to disk, then renamed over the target, so the
// target's name holds the old or the new file at every instant. Every writer of the platform saves
// through here.
#pragma once

#include <cstddef>
#include <string>

#include "win/wintypes.h"

// A save in progress: write the new content to `fd`, then commit or abort.
struct TvxSaveFile {
  std::string target;  // the file that is replaced (a symbolic link's final file)
  std::string temp;    // the temporary file beside it
  int fd = -1;
  unsigned mode = 0666;  // permission bits the new file gets (the old file's, when there was one)
  bool existed = false;
  unsigned long long written = 0;  // bytes written through tvx_save_write
};

// Starts a save of `path` (a POSIX path). 0, or an errno: EISDIR for a folder, EACCES for a file
// its owner may not write (the read-only attribute), ENOENT for a link to nothing, else the error of
// the failing call.
TVX_PLATFORM_API int tvx_save_begin(const std::string& path, TvxSaveFile* save);
// Flushes the temporary file, keeps the old file as `bakPath` when given (a hard link, or a copy
// where the file system has none), renames the temporary file over the target and flushes the
// folder. 0 or an errno; on failure the temporary file is gone and the target is untouched.
TVX_PLATFORM_API int tvx_save_commit(TvxSaveFile* save, const std::string& bakPath = std::string());
// Appends bytes to the new content and starts them on their way to the disk at once, so that the
// commit's flush waits only for the last of them. 0 or an errno.
TVX_PLATFORM_API int tvx_save_write(TvxSaveFile* save, const char* data, std::size_t size);
// Empties the new content, to write it again from its start. 0 or an errno.
TVX_PLATFORM_API int tvx_save_rewind(TvxSaveFile* save);
// Drops the save: the temporary file is removed.
TVX_PLATFORM_API void tvx_save_abort(TvxSaveFile* save);
// The whole save of `bytes` as `path`, returning as tvx_save_commit does.
TVX_PLATFORM_API int tvx_save_file(const std::string& path, const std::string& bytes,
                                   const std::string& bakPath = std::string());
