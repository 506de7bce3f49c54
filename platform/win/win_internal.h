// Shared pieces of platform/win's own sources (not for other areas).
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "win/wintypes.h"

namespace tvxwin {

// Case folding the host applies to names (registry, files, modules, INI): ASCII, full-width Latin and
// Latin-1 letters, folded to upper case (the host sorts names by their upper-case form).
wchar_t FoldUpper(wchar_t ch);
std::wstring FoldUpper(const std::wstring& s);
bool IEqual(const std::wstring& a, const std::wstring& b);

// Kernel handles: files, find handles, processes. One table, so CloseHandle works on all.
struct KernelObject {
  virtual ~KernelObject() = default;
};
HANDLE AddHandle(std::shared_ptr<KernelObject> obj);
std::shared_ptr<KernelObject> GetHandle(HANDLE h);
template <typename T>
std::shared_ptr<T> GetHandleAs(HANDLE h) {
  return std::dynamic_pointer_cast<T>(GetHandle(h));
}
bool RemoveHandle(HANDLE h);
// The descriptor of a file handle of CreateFileW; -1 for any other handle.
int FileHandleFd(HANDLE h);

// Copies s into buf of size characters (terminator included). Returns the length copied, or, when
// buf is too small, the size needed including the terminator (the host's usual convention).
DWORD CopyOut(const std::wstring& s, wchar_t* buf, DWORD size);

// Whether this process has loaded a module from the file at this path (POSIX): a copy over it must
// give the file a new identity, so that the next load takes the new file.
bool ModuleFileOpened(const std::string& path);

// The first name in the folder, in the folder's order, that equals `name` without regard to case
// and that `accept` takes (given the name's full path); "" when there is none or the folder cannot
// be read. A folder that has not changed for a while is read once and its listing kept.
std::string FindNameNoCase(const std::string& dir, const std::wstring& name,
                           const std::function<bool(const std::string&)>& accept);

}  // namespace tvxwin
