/*
 * Emulates the host's profile files, environment and system queries on POSIX calls. A profile call
 * loads the whole file into lines, finds its section and key by scanning them, and a write then
 * saves all the lines back, so nothing is cached between calls and comments survive edits
 * elsewhere in the file. Environment calls work on the real process environment, with fallbacks
 * for a few host names. Profile and environment work each have their own mutex, neither of them
 * recursive, so a function that holds one must not call another that takes it.
 */
#include "win/ini.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <mutex>
#include <sstream>
#include <vector>

#include "win/codepage.h"
#include "win/crt.h"
#include "win/paths.h"
#include "win/savefile.h"
#include "win/win_internal.h"

extern char** environ;

using tvxwin::IEqual;

namespace {

// How the file was encoded when loaded. Save writes the same form back, and a new file gets the
// ANSI default.
enum class IniEncoding { kAnsi, kUtf8Bom, kUtf16Bom };

struct IniFile {
  bool exists = false;
  IniEncoding encoding = IniEncoding::kAnsi;
  std::vector<std::wstring> lines;
};

// One process-wide lock: the host serialises profile access too.
std::mutex g_ini_mutex;

// One slash, backslash or colon is enough to count as a path: "app.ini" becomes
// "C:\WINDOWS\app.ini", while ".\app.ini" is converted as it stands.
std::string IniPosixPath(LPCWSTR fileName) {
  std::wstring n = fileName ? fileName : L"";
  if (n.find_first_of(L"\\/:") == std::wstring::npos) n = L"C:\\WINDOWS\\" + n;
  return tvx_to_posix(n);
}

// A file that cannot be opened gives no lines and exists false, so readers fall through to their
// defaults and writers start from an empty profile.
IniFile Load(const std::string& path) {
  IniFile f;
  std::ifstream in(path, std::ios::binary);
  if (!in) return f;
  f.exists = true;
  std::stringstream ss;
  ss << in.rdbuf();
  std::string bytes = ss.str();
  std::wstring text;
  if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF &&
      static_cast<unsigned char>(bytes[1]) == 0xFE) {
    f.encoding = IniEncoding::kUtf16Bom;
    // An odd last byte is dropped: 7 bytes give (7 - 2) / 2 = 2 units. The units are copied
    // without swapping, which relies on a little-endian machine.
    std::u16string u((bytes.size() - 2) / 2, u'\0');
    std::memcpy(u.data(), bytes.data() + 2, u.size() * 2);
    text = tvx_utf16_to_wide(u.data(), u.size());
  } else if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) {
    f.encoding = IniEncoding::kUtf8Bom;
    text = tvx_utf8_to_wide(bytes.substr(3));
  } else {
    text = tvx_ansi_to_wide(bytes);
  }
  std::wstring cur;
  for (wchar_t c : text) {
    if (c == L'\n') {
      // Both LF and CR LF files give the same lines. Save ends them all with CR LF, so the first
      // write converts an LF file.
      if (!cur.empty() && cur.back() == L'\r') cur.pop_back();
      f.lines.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  // Keeps a last line that has no line end. After a final line end nothing is added, so loading
  // and saving again does not grow the file.
  if (!cur.empty()) f.lines.push_back(cur);
  return f;
}

bool Save(const std::string& path, const IniFile& f) {
  std::wstring text;
  for (const auto& l : f.lines) text += l + L"\r\n";
  std::string bytes;
  if (f.encoding == IniEncoding::kUtf16Bom) {
    std::u16string u = tvx_wide_to_utf16(text);
    bytes = "\xFF\xFE";
    bytes.append(reinterpret_cast<const char*>(u.data()), u.size() * 2);
  } else if (f.encoding == IniEncoding::kUtf8Bom) {
    bytes = "\xEF\xBB\xBF" + tvx_wide_to_utf8(text);
  } else {
    bytes = tvx_wide_to_ansi(text);
  }
  // A read-only file stays as it is, as on the host.
  int rc = tvx_save_file(path, bytes);
  // The save reports its error as a return value; it goes into errno because the callers turn
  // errno into the last error.
  if (rc != 0) errno = rc;
  return rc == 0;
}

std::wstring Trim(const std::wstring& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && (s[b] == L' ' || s[b] == L'\t')) ++b;
  while (e > b && (s[e - 1] == L' ' || s[e - 1] == L'\t')) --e;
  return s.substr(b, e - b);
}

bool IsSection(const std::wstring& line, std::wstring* name) {
  std::wstring t = Trim(line);
  if (t.size() < 2 || t[0] != L'[') return false;
  // The first "]" closes the name and the rest of the line is ignored: "[ Main ] x" gives "Main".
  std::size_t close = t.find(L']');
  if (close == std::wstring::npos) return false;
  if (name) *name = Trim(t.substr(1, close - 1));
  return true;
}

bool IsEntry(const std::wstring& line, std::wstring* key, std::wstring* value) {
  std::wstring t = Trim(line);
  if (t.empty() || t[0] == L';') return false;
  // The first "=" splits the line, so "a = b=c" gives key "a" and value "b=c". A line without "="
  // is no entry.
  std::size_t eq = t.find(L'=');
  if (eq == std::wstring::npos) return false;
  if (key) *key = Trim(t.substr(0, eq));
  if (value) {
    std::wstring v = Trim(t.substr(eq + 1));
    // Blanks are trimmed before the quotes come off, so blanks inside the quotes survive. The size
    // test keeps a lone quote character from matching itself.
    if (v.size() >= 2 && (v[0] == L'"' || v[0] == L'\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
    *value = v;
  }
  return true;
}

// [begin, end) line range of a section's body, begin pointing at the header; false when absent.
bool FindSection(const IniFile& f, const std::wstring& section, std::size_t* header, std::size_t* end) {
  // The first section of that name wins; a later duplicate is not looked at. The body starts at
  // header + 1 and runs to the next header or the end of the file.
  for (std::size_t i = 0; i < f.lines.size(); ++i) {
    std::wstring name;
    if (IsSection(f.lines[i], &name) && IEqual(name, section)) {
      std::size_t j = i + 1;
      while (j < f.lines.size() && !IsSection(f.lines[j], nullptr)) ++j;
      *header = i;
      *end = j;
      return true;
    }
  }
  return false;
}

// Copies one string cut at size-1 characters; returns the length copied.
DWORD CopyCut(const std::wstring& s, LPWSTR buf, DWORD size) {
  if (!buf || size == 0) return 0;
  // Size 0 was turned away above, as size - 1 would wrap. With size 4, "hello" is copied as "hel"
  // and 3 is returned.
  std::size_t n = std::min<std::size_t>(s.size(), size - 1);
  std::wmemcpy(buf, s.data(), n);
  buf[n] = 0;
  return static_cast<DWORD>(n);
}

// Copies a list of strings, each terminated, ending with an extra terminator. A list that does not
// fit is cut and ends with two terminators; the host then returns size - 2.
DWORD CopyList(const std::vector<std::wstring>& items, LPWSTR buf, DWORD size) {
  if (!buf || size == 0) return 0;
  std::wstring all;
  for (const auto& s : items) {
    all += s;
    all += L'\0';
  }
  // The items "a" and "bc" make 5 characters with their terminators and need size 6. With size 5
  // the code below copies 3 characters, adds two terminators and returns 3.
  if (all.size() + 1 <= size) {
    std::wmemcpy(buf, all.data(), all.size());
    buf[all.size()] = 0;
    return static_cast<DWORD>(all.size());
  }
  // With size 1 there is no room for two terminators, and size - 2 would wrap round to a huge
  // count.
  if (size < 2) {
    buf[0] = 0;
    return 0;
  }
  std::wmemcpy(buf, all.data(), size - 2);
  buf[size - 2] = 0;
  buf[size - 1] = 0;
  return size - 2;
}

}  // namespace

DWORD GetPrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR defaultValue, LPWSTR buf, DWORD size,
                               LPCWSTR fileName) {
  // Held to the end of the call. GetPrivateProfileIntW and GetPrivateProfileSectionNamesW come
  // through here and so take no lock themselves; doing so would deadlock.
  std::lock_guard<std::mutex> lock(g_ini_mutex);
  IniFile f = Load(IniPosixPath(fileName));
  if (!section) {
    std::vector<std::wstring> names;
    for (const auto& l : f.lines) {
      std::wstring n;
      if (IsSection(l, &n)) names.push_back(n);
    }
    return CopyList(names, buf, size);
  }
  std::size_t header = 0, end = 0;
  // When the section is absent header and end stay 0, so the loops below also test found. A null
  // key then lists nothing.
  bool found = FindSection(f, section, &header, &end);
  if (!key) {
    std::vector<std::wstring> keys;
    for (std::size_t i = header + 1; found && i < end; ++i) {
      std::wstring k;
      if (IsEntry(f.lines[i], &k, nullptr)) keys.push_back(k);
    }
    return CopyList(keys, buf, size);
  }
  for (std::size_t i = header + 1; found && i < end; ++i) {
    std::wstring k, v;
    // The first matching key wins, and a key with an empty value returns that empty value, not the
    // default.
    if (IsEntry(f.lines[i], &k, &v) && IEqual(k, key)) return CopyCut(v, buf, size);
  }
  // Trailing spaces of the default are dropped, but leading ones stay.
  std::wstring def = defaultValue ? defaultValue : L"";
  while (!def.empty() && def.back() == L' ') def.pop_back();
  // The last error is set just for a missing file; a missing section or key in an existing file
  // leaves it alone.
  if (!f.exists) SetLastError(ERROR_FILE_NOT_FOUND);
  return CopyCut(def, buf, size);
}

UINT GetPrivateProfileIntW(LPCWSTR section, LPCWSTR key, INT defaultValue, LPCWSTR fileName) {
  wchar_t buf[64];
  // A one-character default of code 1 marks a missing key, which an ordinary default such as "0"
  // could not tell from a stored value.
  if (GetPrivateProfileStringW(section, key, L"\x01", buf, 64, fileName) == 1 && buf[0] == 1)
    return static_cast<UINT>(defaultValue);
  // Reads leading decimal digits only: "12px" gives 12, and both "abc" and "0x10" give 0, not the
  // default.
  long v = std::wcstol(buf, nullptr, 10);
  return v < 0 ? 0u : static_cast<UINT>(v);  // the host gives 0 for a negative value
}

DWORD GetPrivateProfileSectionW(LPCWSTR section, LPWSTR buf, DWORD size, LPCWSTR fileName) {
  std::lock_guard<std::mutex> lock(g_ini_mutex);
  IniFile f = Load(IniPosixPath(fileName));
  std::vector<std::wstring> items;
  std::size_t header = 0, end = 0;
  if (section && FindSection(f, section, &header, &end)) {
    for (std::size_t i = header + 1; i < end; ++i) {
      // Lines are returned whole apart from outer blanks: quotes stay, and a line without "=" is
      // listed too, unlike in the key list.
      std::wstring t = Trim(f.lines[i]);
      if (!t.empty() && t[0] != L';') items.push_back(t);
    }
  }
  return CopyList(items, buf, size);
}

DWORD GetPrivateProfileSectionNamesW(LPWSTR buf, DWORD size, LPCWSTR fileName) {
  return GetPrivateProfileStringW(nullptr, nullptr, nullptr, buf, size, fileName);
}

BOOL WritePrivateProfileStringW(LPCWSTR section, LPCWSTR key, LPCWSTR value, LPCWSTR fileName) {
  if (!section) return TRUE;  // a flush request: every write is already on disk
  std::lock_guard<std::mutex> lock(g_ini_mutex);
  std::string path = IniPosixPath(fileName);
  if (path.empty()) {
    SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  IniFile f = Load(path);
  std::size_t header = 0, end = 0;
  bool found = FindSection(f, section, &header, &end);
  // Deleting a section takes its header and everything up to the next header, comments and blank
  // lines included.
  if (!key) {
    if (found)
      f.lines.erase(f.lines.begin() + static_cast<long>(header), f.lines.begin() + static_cast<long>(end));
  } else {
    std::size_t at = std::wstring::npos;
    for (std::size_t i = header + 1; found && i < end; ++i) {
      std::wstring k;
      if (IsEntry(f.lines[i], &k, nullptr) && IEqual(k, key)) {
        at = i;
        break;
      }
    }
    if (!value) {
      if (at != std::wstring::npos) f.lines.erase(f.lines.begin() + static_cast<long>(at));
    } else {
      // The whole line is replaced, so the key takes the caller's spelling. The value is written
      // without added quotes, so its outer blanks are lost when it is read back.
      std::wstring line = std::wstring(key) + L"=" + value;
      if (at != std::wstring::npos) {
        f.lines[at] = line;
      } else if (found) {
        // Steps back over blank lines so the new entry joins the others and the gap before the
        // next section stays. With an entry at 1, a blank at 2 and a header at 3, ins goes from 3
        // to 2.
        std::size_t ins = end;
        while (ins > header + 1 && Trim(f.lines[ins - 1]).empty()) --ins;
        f.lines.insert(f.lines.begin() + static_cast<long>(ins), line);
      } else {
        f.lines.push_back(L"[" + std::wstring(section) + L"]");
        f.lines.push_back(line);
      }
    }
  }
  if (!Save(path, f)) {
    tvx_set_last_error_from_errno();
    // A missing file would have been created, so "not found" on a write is reported as a missing
    // path.
    if (GetLastError() == ERROR_FILE_NOT_FOUND) SetLastError(ERROR_PATH_NOT_FOUND);
    return FALSE;
  }
  return TRUE;
}

BOOL WritePrivateProfileSectionW(LPCWSTR section, LPCWSTR keysAndValues, LPCWSTR fileName) {
  if (!section) return FALSE;
  std::lock_guard<std::mutex> lock(g_ini_mutex);
  std::string path = IniPosixPath(fileName);
  IniFile f = Load(path);
  std::size_t header = 0, end = 0;
  std::vector<std::wstring> body;
  // Walks the terminated strings until an empty one. A null list gives an empty body, which leaves
  // a section with its header alone.
  for (const wchar_t* p = keysAndValues; p && *p; p += wcslen(p) + 1) body.push_back(p);
  if (FindSection(f, section, &header, &end)) {
    // The header line is kept as written; the old body goes completely, comments included.
    f.lines.erase(f.lines.begin() + static_cast<long>(header) + 1, f.lines.begin() + static_cast<long>(end));
    f.lines.insert(f.lines.begin() + static_cast<long>(header) + 1, body.begin(), body.end());
  } else {
    f.lines.push_back(L"[" + std::wstring(section) + L"]");
    f.lines.insert(f.lines.end(), body.begin(), body.end());
  }
  if (!Save(path, f)) {
    tvx_set_last_error_from_errno();
    return FALSE;
  }
  return TRUE;
}

// --- Environment -----------------------------------------------------------------------------------

namespace {
// Held while the environment is searched or changed, because setenv may move or replace strings
// still being read. EnvName takes no lock and expects its caller to hold this one.
std::mutex g_env_mutex;

// The variable's real name in the environment (case-insensitive match), or "" when absent.
std::string EnvName(const std::wstring& name) {
  std::string n = tvx_wide_to_utf8(name);
  // The exact spelling is tried first, so if "Path" and "PATH" both exist the one asked for wins.
  // Otherwise the first match in environment order is used.
  if (std::getenv(n.c_str())) return n;
  for (char** e = environ; e && *e; ++e) {
    const char* eq = std::strchr(*e, '=');
    if (!eq) continue;
    std::string k(*e, static_cast<std::size_t>(eq - *e));
    if (IEqual(tvx_utf8_to_wide(k), name)) return k;
  }
  return "";
}

bool LookupEnv(const std::wstring& name, std::wstring* value) {
  std::lock_guard<std::mutex> lock(g_env_mutex);
  std::string real = EnvName(name);
  // A variable that is set wins over the fallbacks below, even when its value is empty.
  if (!real.empty()) {
    *value = tvx_utf8_to_wide(std::getenv(real.c_str()));
    return true;
  }
  // Variables every host session has.
  if (IEqual(name, L"windir") || IEqual(name, L"SystemRoot")) {
    *value = L"C:\\WINDOWS";
    return true;
  }
  if (IEqual(name, L"TEMP") || IEqual(name, L"TMP")) {
    wchar_t buf[MAX_PATH * 4];
    DWORD n = GetTempPathW(MAX_PATH * 4, buf);
    if (n > 1 && n < MAX_PATH * 4) {
      *value = std::wstring(buf, n - 1);  // without the trailing "\"
      return true;
    }
  }
  return false;
}
}  // namespace

DWORD GetEnvironmentVariableW(LPCWSTR name, LPWSTR buf, DWORD size) {
  std::wstring v;
  if (!name || !LookupEnv(name, &v)) {
    SetLastError(ERROR_ENVVAR_NOT_FOUND);
    return 0;
  }
  // An empty value returns 0 just as a missing variable does, so the last error is cleared to let
  // the caller tell them apart.
  if (v.empty() && buf && size) {
    buf[0] = 0;
    SetLastError(ERROR_SUCCESS);
    return 0;
  }
  return tvxwin::CopyOut(v, buf, size);
}

BOOL SetEnvironmentVariableW(LPCWSTR name, LPCWSTR value) {
  // An "=" ends the name in an environment entry, so a name cannot contain one.
  if (!name || !*name || std::wcschr(name, L'=')) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
  }
  std::lock_guard<std::mutex> lock(g_env_mutex);
  // Reusing the existing spelling makes a write to "path" change "PATH" instead of adding a second
  // variable that differs only in case.
  std::string real = EnvName(name);
  if (real.empty()) real = tvx_wide_to_utf8(name);
  int rc = value ? setenv(real.c_str(), tvx_wide_to_utf8(value).c_str(), 1) : unsetenv(real.c_str());
  if (rc != 0) {
    tvx_set_last_error_from_errno();
    return FALSE;
  }
  return TRUE;
}

DWORD ExpandEnvironmentStringsW(LPCWSTR src, LPWSTR dst, DWORD size) {
  if (!src) {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  std::wstring s(src), out;
  for (std::size_t i = 0; i < s.size();) {
    if (s[i] == L'%') {
      std::size_t close = s.find(L'%', i + 1);
      // An empty name, as in "%%", is not looked up: the first "%" is copied and the second may
      // open a name.
      if (close != std::wstring::npos && close > i + 1) {
        std::wstring v;
        if (LookupEnv(s.substr(i + 1, close - i - 1), &v)) {
          // The value is appended without being scanned again, so a "%NAME%" inside it is not
          // expanded.
          out += v;
          i = close + 1;
          continue;
        }
        // An unknown name stays as written; its closing "%" may open the next name.
        out += s.substr(i, close - i);
        // In "100%x%TEMP%" the unknown "x" yields "%x", and the scan resumes at the second "%",
        // where "%TEMP%" expands.
        i = close;
        continue;
      }
    }
    out += s[i++];
  }
  DWORD need = static_cast<DWORD>(out.size() + 1);
  // A buffer that is too small is left untouched; the caller finds out by comparing the result
  // with its size.
  if (dst && size >= need) std::wmemcpy(dst, out.c_str(), need);
  return need;
}

UINT GetWindowsDirectoryW(LPWSTR buf, UINT size) {
  return tvxwin::CopyOut(L"C:\\WINDOWS", buf, size);
}
UINT GetSystemDirectoryW(LPWSTR buf, UINT size) {
  return tvxwin::CopyOut(L"C:\\WINDOWS\\system32", buf, size);
}
DWORD GetCurrentProcessId() {
  return static_cast<DWORD>(getpid());
}

BOOL GetComputerNameW(LPWSTR buf, LPDWORD size) {
  if (!size) return FALSE;
  char host[256] = {};
  // The last byte is held back and stays zero, so the name is terminated even if it gets cut.
  gethostname(host, sizeof host - 1);
  std::wstring w = tvx_utf8_to_wide(host);
  for (auto& c : w) c = tvxwin::FoldUpper(c);
  // On success the size excludes the terminator, unlike in GetUserNameW: "PC1" needs room for 4
  // and reports 3, while "user" there reports 5.
  if (!buf || *size < w.size() + 1) {
    *size = static_cast<DWORD>(w.size() + 1);
    SetLastError(111L);  // ERROR_BUFFER_OVERFLOW
    return FALSE;
  }
  std::wmemcpy(buf, w.c_str(), w.size() + 1);
  *size = static_cast<DWORD>(w.size());
  return TRUE;
}

BOOL GetUserNameW(LPWSTR buf, LPDWORD size) {
  if (!size) return FALSE;
  const char* u = std::getenv("USER");
  std::wstring w = tvx_utf8_to_wide(u && *u ? u : "user");
  if (!buf || *size < w.size() + 1) {
    *size = static_cast<DWORD>(w.size() + 1);
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::wmemcpy(buf, w.c_str(), w.size() + 1);
  *size = static_cast<DWORD>(w.size() + 1);
  return TRUE;
}

BOOL GetVersionExW(OSVERSIONINFOW* info) {
  // The caller must set the size field first; it is the only sign of which of the two structures
  // was passed.
  if (!info || (info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOW) &&
                info->dwOSVersionInfoSize != sizeof(OSVERSIONINFOEXW))) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  info->dwMajorVersion = 10;
  info->dwMinorVersion = 0;
  info->dwBuildNumber = 19045;
  info->dwPlatformId = VER_PLATFORM_WIN32_NT;
  info->szCSDVersion[0] = 0;
  if (info->dwOSVersionInfoSize == sizeof(OSVERSIONINFOEXW)) {
    // The cast works because both structures begin with the same fields, and the size has shown
    // that the extra ones exist.
    auto* ex = reinterpret_cast<OSVERSIONINFOEXW*>(info);
    ex->wServicePackMajor = 0;
    ex->wServicePackMinor = 0;
    ex->wSuiteMask = 0x100;  // single user
    ex->wProductType = 1;    // workstation
    ex->wReserved = 0;
  }
  return TRUE;
}
