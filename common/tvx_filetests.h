// File and folder checks the file, plot and conversion modules share: the current-directory guard,
// drive types, file sizes and write access, and the removal of a module's command group.
#pragma once

#include "host.h"

// Records the process's current directory (at most 260 characters) as the directory of this
// module's initialisation; each module links its own copy of this library, so each keeps its own.
void Tvx_RecordModuleLoadDir();
// The recorded directory; empty before Tvx_RecordModuleLoadDir.
const TCHAR* Tvx_ModuleLoadDir();

// Guard of the process's current directory. Flag 1 saves the current directory now, otherwise the
// directory recorded at initialisation is taken; the destructor makes it current again, with flag 8
// only when it differs from the current one after normalisation.
class CCurDirKeeper {
 public:
  explicit CCurDirKeeper(int flags);
  ~CCurDirKeeper();
  CCurDirKeeper(const CCurDirKeeper&) = delete;
  CCurDirKeeper& operator=(const CCurDirKeeper&) = delete;
  const CString& Directory() const { return m_strDir; }

 private:
  int m_nFlags;
  CString m_strDir;
};

// True when the drive of the path (its drive and folder root) is a CD-ROM drive.
bool Tvx_IsCdromPath(const TCHAR* path);
// True when the drive and folder part of the path is of the CD-ROM drive type.
bool IsOnCdRomDrive(const TCHAR* path);
// The low 32 bits of the size of the first file the path names (wildcards allowed); -1 for a size
// that is a whole multiple of 4 GiB; 0 when no file is found or it is empty.
LONG Tvx_GetFileSize(const TCHAR* path);
// 1 when the file exists and can be opened for writing with no sharing, else 2 (missing,
// write-protected or in use).
int CheckWriteAccess(const TCHAR* path);
// The shell's folder browser on `owner` with `title` and the browser flags, its selection set to
// `initial` as soon as it is ready (Tvx_BrowseCallback). The chosen folder's file-system path;
// empty when cancelled or when the choice has no such path.
CString Tvx_ChooseFolder(HWND owner, const TCHAR* title, UINT flags, const TCHAR* initial);
// The browser's callback: selects the folder given as data once the browser is initialised; 0.
int Tvx_BrowseCallback(HWND window, UINT message, LPARAM param, LPARAM data);

// What the write test does with a file that is already there: open it for writing and keep it,
// or create it anew (the old content goes) and delete it.
enum class TvxExistingFile { kOpen, kReplace };
// 0 the path was free (created new and deleted), 1 a file is there and takes writing, 2 it cannot
// be written. With a caption, a refusal shows the system's reason in a message box on `owner`.
int Tvx_TestWritablePath(const TCHAR* path, TvxExistingFile existing, HWND owner, const TCHAR* caption);

// False only when WRITESTAT can be read and is not 1 (the current drawing is read-only).
bool IsDrawingWritable();

// "TVX_DLL_COMMANDS<number>", the command group of the module with that group number.
CString Tvx_CommandGroupName(int moduleNumber);
// Removes that group from the host's command stack ("ACAD_REGISTERED_COMMANDS").
void Tvx_RemoveCommandGroup(int moduleNumber);
// A module's unload and quit both end here, so the group goes once: nothing when `registered` is
// false, else it is cleared and the group removed. True when it was removed.
bool Tvx_RemoveCommandGroupOnce(bool& registered, const TCHAR* group);
