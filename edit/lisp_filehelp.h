// What the module's utility LISP functions share: argument checks with their messages, and the
// checked file operations (a file is written only into a folder that a probe file shows writable).
#pragma once

#include <cstdio>
#include <string>

#include "host.h"

// Paths longer than this are refused as if they could not be opened.
constexpr size_t kTvxMaxPath = 260;

// "TVXｴﾗｰ <tag> : 引き数が足りません." / "TVXｴﾗｰ <tag> : 引き数が間違っています."
void Tvx_LispMissingArgument(const TCHAR* tag);
void Tvx_LispWrongArgument(const TCHAR* tag);
// The first `count` arguments as strings, checked in order with the messages above; false after a
// message.
bool Tvx_LispStringArgs(const resbuf* args, const TCHAR* tag, int count, const TCHAR** out);

// The folder that holds the path (or the path itself when it is a folder), with a trailing "\":
// 0 for a folder, 1 for a file's folder, -1 on failure with the last error set (ERROR_NOT_READY
// for a drive without its medium, ERROR_PATH_NOT_FOUND, ERROR_FILE_NOT_FOUND when the file must
// exist).
int Tvx_ResolveFolder(const TCHAR* path, bool missingAllowed, std::wstring* folder);
// Creates and deletes the first free "TX_%05d.T･P" in the folder: true when both worked (last error
// cleared); ERROR_WRITE_PROTECT when the file could not be made.
bool Tvx_ProbeWritable(const std::wstring& folder);
// The probe file's name for the counter.
std::wstring Tvx_ProbeFileName(const std::wstring& folder, int counter);

// _wfopen after, for a "w" mode, the folder and the probe; null when any step fails.
FILE* Tvx_OpenFileChecked(const TCHAR* path, const TCHAR* mode);
// 0 when deleted (the file must exist and its folder be writable), non-zero otherwise.
int Tvx_DeleteFileChecked(const TCHAR* path);
// Renames without ever replacing: an existing new path fails with ERROR_ACCESS_DENIED. 0 on success.
int Tvx_RenameFileChecked(const TCHAR* oldPath, const TCHAR* newPath);
// Last-write time as local MS-DOS date and time: 0, or -1 with the failing call's last error.
int Tvx_GetFileDosTime(const TCHAR* path, WORD* date, WORD* time);
int Tvx_SetFileDosTime(const TCHAR* path, WORD date, WORD time);

// Lines of a work file read the way the functions read them: text mode, at most 79 characters a
// line (a longer line goes on as the next), up to the end or a Ctrl-Z. The file stays open.
bool Tvx_ReadWorkLine(FILE* f, std::wstring* line);
