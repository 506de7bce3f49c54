#include "win/modules.h"

#include <dirent.h>
#include <dlfcn.h>
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <cstdlib>
#include <map>
#include <mutex>
#include <set>
#include <unordered_map>

#include "win/codepage.h"
#include "win/crt.h"
#include "win/paths.h"
#include "win/resource_pack.h"
#include "win/win_internal.h"

using tvxwin::FoldUpper;
using tvxwin::IEqual;

namespace {

struct Module {
  void* dl = nullptr;
  std::string path;       // POSIX, canonical, as found on disk
  std::string real;       // the file itself, links resolved when it was loaded
  std::wstring fileName;  // on-disk file name
  int refs = 0;
  bool resolved = true;
  std::vector<TvxPackEntry> resources;  // a resource-only module (dl is null)
  // Exports looked up so far, found or not: modules look a neighbour's export up before each call.
  std::unordered_map<std::string, void*> exports;
};

constexpr char kPackMagic[] = "TVXRES 1\n";

// A resource pack file, read whole; false when the file is none (or unreadable).
bool ReadPack(const std::string& path, std::vector<TvxPackEntry>* out) {
  FILE* f = std::fopen(path.c_str(), "rb");
  if (!f) return false;
  // A shared object is told by its first bytes: it is not read whole.
  char magic[sizeof kPackMagic - 1];
  if (std::fread(magic, 1, sizeof magic, f) != sizeof magic || std::memcmp(magic, kPackMagic, sizeof magic) != 0) {
    std::fclose(f);
    return false;
  }
  std::vector<BYTE> bytes(magic, magic + sizeof magic);
  char buf[65536];
  size_t n;
  while ((n = std::fread(buf, 1, sizeof buf, f)) > 0) {
    bytes.insert(bytes.end(), buf, buf + n);
    if (bytes.size() > (64u << 20)) break;  // no pack is that large
  }
  std::fclose(f);
  return tvx_parse_resource_pack(bytes.data(), bytes.size(), out);
}

// A module's constructors may call back into the loader on the same thread.
std::recursive_mutex g_mutex;
// Moves on with every load, release and hiding: a module's bound export holds while it stays.
std::atomic<uint64_t> g_moduleChanges{1};
std::vector<Module*>& Loaded() {
  static auto* v = new std::vector<Module*>();
  return *v;
}
// Look-ups by a plain file name, as given: modules look their neighbours up before every call
// into them. Emptied whenever the loaded or hidden modules change.
std::unordered_map<std::wstring, Module*>& HandleCache() {
  static auto* v = new std::unordered_map<std::wstring, Module*>();
  return *v;
}
std::vector<std::string>& SearchDirs() {
  static auto* v = new std::vector<std::string>();
  return *v;
}
std::set<std::wstring>& HiddenModules() {
  static auto* s = new std::set<std::wstring>();
  return *s;
}
std::map<std::wstring, std::set<std::string>>& HiddenExports() {
  static auto* m = new std::map<std::wstring, std::set<std::string>>();
  return *m;
}

Module* MainProgram() {
  static Module* m = [] {
    auto* mod = new Module();
    mod->dl = dlopen(nullptr, RTLD_NOW);
    char buf[PATH_MAX];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    mod->path = n > 0 ? std::string(buf, n) : std::string();
    std::size_t s = mod->path.find_last_of('/');
    mod->fileName = tvx_utf8_to_wide(s == std::string::npos ? mod->path : mod->path.substr(s + 1));
    mod->refs = 1;
    return mod;
  }();
  return m;
}

std::wstring FilePart(const std::wstring& name) {
  std::size_t s = name.find_last_of(L"\\/:");
  return s == std::wstring::npos ? name : name.substr(s + 1);
}

bool HasFolder(const std::wstring& name) {
  return name.find_first_of(L"\\/:") != std::wstring::npos;
}

// The host appends ".dll" to a name without extension; a trailing "." means "no extension".
std::wstring WithExtension(std::wstring name) {
  std::wstring file = FilePart(name);
  if (!file.empty() && file.back() == L'.') {
    name.pop_back();
  } else if (file.find(L'.') == std::wstring::npos) {
    name += L".dll";
  }
  return name;
}

bool IsHidden(const std::wstring& fileName) {
  return HiddenModules().count(FoldUpper(fileName)) > 0;
}

std::string FindInDir(const std::string& dir, const std::wstring& file) {
  std::string name = tvxwin::FindNameNoCase(dir, file, [](const std::string& p) {
    struct stat st;
    return stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode);
  });
  return name.empty() ? "" : dir + "/" + name;
}

std::string RealPath(const std::string& p) {
  char buf[PATH_MAX];
  return realpath(p.c_str(), buf) ? std::string(buf) : p;
}

Module* FindLoaded(HMODULE h) {
  auto* m = reinterpret_cast<Module*>(h);
  if (m == MainProgram()) return m;
  auto& v = Loaded();
  return std::find(v.begin(), v.end(), m) != v.end() ? m : nullptr;
}

}  // namespace

std::string tvx_install_dir() {
  static std::string dir = [] {
    // A test gives each process an install folder of its own (links to the real one), so that
    // files the modules write there (the start-up module's GUI variant copy) stay its own.
    if (const char* env = std::getenv("TVX_INSTALL_DIR"); env && *env) return std::string(env);
    Dl_info info{};
    if (dladdr(reinterpret_cast<void*>(&tvx_install_dir), &info) && info.dli_fname) {
      std::string p = RealPath(info.dli_fname);
      std::size_t s = p.find_last_of('/');
      if (s != std::string::npos) return s == 0 ? std::string("/") : p.substr(0, s);
    }
    return std::string(".");
  }();
  return dir;
}

void tvx_add_module_search_dir(const char* dir) {
  if (!dir || !*dir) return;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  SearchDirs().push_back(dir);
}

void tvx_clear_module_search_dirs() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  SearchDirs().clear();
}

std::string tvx_find_module_file(const wchar_t* name) {
  if (!name || !*name) return "";
  std::wstring n = WithExtension(name);
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  if (IsHidden(FilePart(n))) return "";
  if (HasFolder(n)) {
    std::string p = tvx_to_posix(n);
    struct stat st;
    return (!p.empty() && stat(p.c_str(), &st) == 0 && S_ISREG(st.st_mode)) ? p : "";
  }
  std::vector<std::string> dirs;
  dirs.push_back(tvx_install_dir());
  // Never the current folder: a module planted where the host starts would run as native code.
  for (const auto& d : SearchDirs()) dirs.push_back(d);
  for (const auto& d : dirs) {
    std::string p = FindInDir(d, n);
    if (!p.empty()) return p;
  }
  return "";
}

namespace {

// glibc keeps a shared object mapped after its last dlclose when it has unique symbols (every module
// that uses std::make_shared has one), and a later dlopen of the same name hands back that old
// mapping even when the file was replaced meanwhile (the start-up module copies the chosen GUI
// variant over TvxGUI.arx at each load). The host's LoadLibrary loads the file as it is now: a file
// that is not the one first opened under its name is opened through a link named after the file's
// identity, which glibc takes for a new object.
std::map<std::string, std::pair<dev_t, ino_t>>& FirstOpened() {
  static auto* first = new std::map<std::string, std::pair<dev_t, ino_t>>();
  return *first;
}

// A module's calls into other objects are bound at their first call: a module links with every
// import resolved (--no-undefined), and binding all of them at the load, most never called in a
// session, was a large part of the start-up.
constexpr int kOpenFlags = RTLD_LAZY | RTLD_LOCAL;

void* OpenSharedObject(const std::string& path) {
  auto* first = &FirstOpened();
  struct stat st {};
  if (stat(path.c_str(), &st) != 0) return dlopen(path.c_str(), kOpenFlags);
  auto id = std::make_pair(st.st_dev, st.st_ino);
  auto known = first->find(path);
  if (known == first->end()) {
    void* dl = dlopen(path.c_str(), kOpenFlags);
    if (dl) (*first)[path] = id;
    return dl;
  }
  if (known->second == id) return dlopen(path.c_str(), kOpenFlags);
  const char* tmp = std::getenv("TVX_TEMP");
  std::string dir = tmp && *tmp ? tmp : "/tmp";
  std::size_t slash = path.find_last_of('/');
  char tag[96];
  std::snprintf(tag, sizeof tag, "/tvxmod-%ld-%llu-%llu-", static_cast<long>(getpid()),
                static_cast<unsigned long long>(st.st_dev), static_cast<unsigned long long>(st.st_ino));
  std::string alias = dir + tag + path.substr(slash + 1);
  std::string real = RealPath(path);
  char target[PATH_MAX];
  ssize_t n = readlink(alias.c_str(), target, sizeof target - 1);
  if (n < 0 || std::string(target, static_cast<std::size_t>(n)) != real) {
    unlink(alias.c_str());
    if (symlink(real.c_str(), alias.c_str()) != 0) return dlopen(path.c_str(), kOpenFlags);
  }
  return dlopen(alias.c_str(), kOpenFlags);
}

}  // namespace

bool tvxwin::ModuleFileOpened(const std::string& path) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  return FirstOpened().count(path) > 0 || FirstOpened().count(RealPath(path)) > 0;
}

HMODULE LoadLibraryExW(LPCWSTR name, HANDLE reserved, DWORD flags) {
  if (!name || !*name) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return nullptr;
  }
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::string path = tvx_find_module_file(name);
  if (path.empty()) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::string real = RealPath(path);
  bool resolve =
      !(flags & (DONT_RESOLVE_DLL_REFERENCES | LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
  for (Module* m : Loaded()) {
    if (m->real == real) {
      ++m->refs;
      if (resolve) m->resolved = true;
      return reinterpret_cast<HMODULE>(m);
    }
  }
  std::vector<TvxPackEntry> pack;
  bool isPack = ReadPack(path, &pack);
  void* dl = isPack ? nullptr : OpenSharedObject(path);
  if (!dl && !isPack) {
    SetLastError(193L);  // ERROR_BAD_EXE_FORMAT
    return nullptr;
  }
  auto* m = new Module();
  m->dl = dl;
  m->resources = std::move(pack);
  // The folder in canonical form, the file name as found (a symbolic link keeps its own name).
  std::size_t s = path.find_last_of('/');
  std::string dir = RealPath(s == 0 ? std::string("/") : path.substr(0, s));
  m->path = (dir == "/" ? "" : dir) + "/" + path.substr(s + 1);
  m->real = real;
  m->fileName = tvx_utf8_to_wide(path.substr(s + 1));
  m->refs = 1;
  m->resolved = resolve;
  Loaded().push_back(m);
  HandleCache().clear();
  ++g_moduleChanges;
  return reinterpret_cast<HMODULE>(m);
}

HMODULE LoadLibraryW(LPCWSTR name) {
  return LoadLibraryExW(name, nullptr, 0);
}

HMODULE GetModuleHandleW(LPCWSTR name) {
  if (!name) return reinterpret_cast<HMODULE>(MainProgram());
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  auto cached = HandleCache().find(name);
  if (cached != HandleCache().end()) return reinterpret_cast<HMODULE>(cached->second);
  std::wstring n = WithExtension(name);
  if (!IsHidden(FilePart(n))) {
    std::string posix = HasFolder(n) ? tvx_to_posix(n) : std::string();
    std::wstring wide = tvx_utf8_to_wide(posix), real = HasFolder(n) ? tvx_utf8_to_wide(RealPath(posix)) : L"";
    for (Module* m : Loaded()) {
      bool match = HasFolder(n) ? IEqual(wide, tvx_utf8_to_wide(m->path)) || IEqual(real, tvx_utf8_to_wide(m->real))
                                : IEqual(n, m->fileName);
      if (match) {
        if (!HasFolder(n)) HandleCache().emplace(name, m);
        return reinterpret_cast<HMODULE>(m);
      }
    }
  }
  SetLastError(ERROR_MOD_NOT_FOUND);
  return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Module* m = FindLoaded(module);
  if (!m) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  if (!name || IS_INTRESOURCE(name)) {  // export ordinals do not exist on this platform
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  auto hidden = HiddenExports().empty() ? HiddenExports().end() : HiddenExports().find(FoldUpper(m->fileName));
  if ((hidden != HiddenExports().end() && hidden->second.count(name)) ||
      (!HiddenModules().empty() && IsHidden(m->fileName))) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  auto known = m->exports.find(name);
  void* sym = known != m->exports.end() ? known->second
                                        : m->exports.emplace(name, m->dl ? dlsym(m->dl, name) : nullptr).first->second;
  if (!sym) {
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  return reinterpret_cast<FARPROC>(sym);
}

BOOL FreeLibrary(HMODULE module) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  auto* m = reinterpret_cast<Module*>(module);
  auto& v = Loaded();
  auto it = std::find(v.begin(), v.end(), m);
  if (it == v.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (--m->refs > 0) return TRUE;
  v.erase(it);
  HandleCache().clear();
  ++g_moduleChanges;
  if (m->dl) dlclose(m->dl);
  delete m;
  return TRUE;
}

DWORD GetModuleFileNameW(HMODULE module, LPWSTR buf, DWORD size) {
  std::wstring path;
  {
    std::lock_guard<std::recursive_mutex> lock(g_mutex);
    Module* m = module ? FindLoaded(module) : MainProgram();
    if (!m) {
      SetLastError(ERROR_MOD_NOT_FOUND);
      return 0;
    }
    path = tvx_to_windows(m->path);
  }
  if (!buf || size == 0) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  if (path.size() + 1 > size) {
    std::wmemcpy(buf, path.c_str(), size - 1);
    buf[size - 1] = 0;
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return size;
  }
  std::wmemcpy(buf, path.c_str(), path.size() + 1);
  SetLastError(ERROR_SUCCESS);
  return static_cast<DWORD>(path.size());
}

void tvx_hide_module(const wchar_t* moduleFileName) {
  if (!moduleFileName) return;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  HiddenModules().insert(FoldUpper(FilePart(WithExtension(moduleFileName))));
  HandleCache().clear();
  ++g_moduleChanges;
}

void tvx_hide_export(const wchar_t* moduleFileName, const char* exportName) {
  if (!moduleFileName || !exportName) return;
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  HiddenExports()[FoldUpper(FilePart(WithExtension(moduleFileName)))].insert(exportName);
  ++g_moduleChanges;
}

void tvx_unhide_all() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  HiddenModules().clear();
  HiddenExports().clear();
  HandleCache().clear();
  ++g_moduleChanges;
}

uint64_t tvx_module_changes() {
  return g_moduleChanges;
}

bool tvx_module_is_resolved(HMODULE module) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Module* m = FindLoaded(module);
  return m && m->resolved;
}

std::string tvx_module_posix_path(HMODULE module) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Module* m = FindLoaded(module);
  return m ? m->path : std::string();
}

std::wstring tvx_module_file_name(HMODULE module) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Module* m = FindLoaded(module);
  return m ? m->fileName : std::wstring();
}

int tvx_module_ref_count(HMODULE module) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Module* m = FindLoaded(module);
  return m ? m->refs : 0;
}

std::vector<HMODULE> tvx_loaded_modules() {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  std::vector<HMODULE> r;
  for (Module* m : Loaded()) r.push_back(reinterpret_cast<HMODULE>(m));
  return r;
}

bool tvx_parse_resource_pack(const BYTE* bytes, size_t size, std::vector<TvxPackEntry>* out) {
  size_t magic = sizeof kPackMagic - 1;
  if (!bytes || size < magic || std::memcmp(bytes, kPackMagic, magic) != 0) return false;
  std::vector<TvxPackEntry> entries;
  size_t at = magic;
  while (at < size) {
    const BYTE* nl = static_cast<const BYTE*>(std::memchr(bytes + at, '\n', size - at));
    if (!nl) return false;
    std::string line(reinterpret_cast<const char*>(bytes + at), static_cast<size_t>(nl - (bytes + at)));
    at = static_cast<size_t>(nl - bytes) + 1;
    if (line.empty()) continue;
    char type[32] = "", name[260] = "";
    unsigned long long length = 0;
    int used = 0;
    if (std::sscanf(line.c_str(), "%31s %259s %llu%n", type, name, &length, &used) != 3 ||
        static_cast<size_t>(used) != line.size() || length > size - at)
      return false;
    TvxPackEntry e;
    if (std::strcmp(type, "bitmap") == 0) {
      e.type = 2;  // RT_BITMAP
    } else if (std::strcmp(type, "string") == 0) {
      e.type = 6;  // RT_STRING: one string by its id ("#N"), UTF-8
    } else {
      char* end = nullptr;
      unsigned long t = std::strtoul(type, &end, 10);
      if (*end != 0 || t == 0 || t > 0xFFFF) return false;
      e.type = static_cast<UINT>(t);
    }
    e.name = FoldUpper(tvx_utf8_to_wide(name));
    e.data.assign(bytes + at, bytes + at + length);
    at += static_cast<size_t>(length);
    entries.push_back(std::move(e));
  }
  *out = std::move(entries);
  return true;
}

bool tvx_pack_resource(HMODULE module, UINT type, const std::wstring& name, std::vector<BYTE>* data) {
  std::lock_guard<std::recursive_mutex> lock(g_mutex);
  Module* m = module ? FindLoaded(module) : nullptr;
  if (!m || m->dl) return false;
  std::wstring key = FoldUpper(name);
  for (const TvxPackEntry& e : m->resources) {
    if (e.type != type || e.name != key) continue;
    if (data) {
      // A bitmap resource is the file without its file header.
      size_t skip = type == 2 && e.data.size() >= 14 && e.data[0] == 'B' && e.data[1] == 'M' ? 14 : 0;
      data->assign(e.data.begin() + static_cast<std::ptrdiff_t>(skip), e.data.end());
    }
    return true;
  }
  return false;
}
