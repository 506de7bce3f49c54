/*
 * Emulates Windows run-time and kernel calls on top of the standard C library. Text functions
 * share one case-folding routine, and the path and number functions build a std::wstring before
 * copying it into the caller's buffer. Kernel objects and memory blocks live in two tables, each
 * behind its own mutex, so a handle is valid from its allocation until it is closed or freed.
 * Failures are reported through a per-thread error value, which FormatMessageW can turn into text
 * when a caller passes it the code. The locale calls share one stored name in narrow and wide
 * form.
 */
#include "win/crt.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <mutex>
#include <unordered_map>
#include <vector>

#include "win/codepage.h"
#include "win/win_internal.h"

// The header's macros must not rename the C library's functions used here.
#undef setlocale
#undef wcstombs
#undef mbstowcs

namespace tvxwin {

// Folds by fixed offsets, so the result never depends on the process locale. Covered are ASCII,
// full-width Latin and Latin-1 letters, for example 0xE9 to 0xC9. 0xF7 is skipped because it is
// the division sign, and 0xFF stays as it is because its capital lies outside Latin-1.
wchar_t FoldUpper(wchar_t ch) {
  if (ch >= L'a' && ch <= L'z') return static_cast<wchar_t>(ch - L'a' + L'A');
  if (ch >= 0xFF41 && ch <= 0xFF5A) return static_cast<wchar_t>(ch - 0xFF41 + 0xFF21);
  if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return static_cast<wchar_t>(ch - 0x20);
  return ch;
}

std::wstring FoldUpper(const std::wstring& s) {
  std::wstring r(s);
  for (auto& c : r) c = FoldUpper(c);
  return r;
}

bool IEqual(const std::wstring& a, const std::wstring& b) {
  // Folding maps one character to one character, so strings of different length can never match.
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (FoldUpper(a[i]) != FoldUpper(b[i])) return false;
  return true;
}

namespace {
std::mutex g_handle_mutex;
// The map is allocated once and never deleted, so handles can still be closed while static objects
// are being destroyed at exit. Callers must hold g_handle_mutex.
std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>>& HandleMap() {
  static auto* m = new std::unordered_map<std::uintptr_t, std::shared_ptr<KernelObject>>();
  return *m;
}
std::uintptr_t g_next_handle = 0x1000;
}  // namespace

// Handle values rise by 4 from 0x1000 (0x1000, 0x1004 and so on) and are not reused after closing,
// so a stale handle does not come to name a newer object.
HANDLE AddHandle(std::shared_ptr<KernelObject> obj) {
  std::lock_guard<std::mutex> lock(g_handle_mutex);
  std::uintptr_t h = g_next_handle;
  g_next_handle += 4;
  HandleMap()[h] = std::move(obj);
  return reinterpret_cast<HANDLE>(h);
}

// Returns a shared reference, so the object stays alive for the caller even if another thread
// closes the handle meanwhile. An unknown handle gives null.
std::shared_ptr<KernelObject> GetHandle(HANDLE h) {
  std::lock_guard<std::mutex> lock(g_handle_mutex);
  auto it = HandleMap().find(reinterpret_cast<std::uintptr_t>(h));
  return it == HandleMap().end() ? nullptr : it->second;
}

bool RemoveHandle(HANDLE h) {
  // Locals are destroyed in reverse order, so this must be declared before the lock. An object's
  // destructor can then take its time, or use the handle table itself, without deadlocking.
  std::shared_ptr<KernelObject> keep;  // destroyed outside the lock
  std::lock_guard<std::mutex> lock(g_handle_mutex);
  auto it = HandleMap().find(reinterpret_cast<std::uintptr_t>(h));
  if (it == HandleMap().end()) return false;
  keep = std::move(it->second);
  HandleMap().erase(it);
  return true;
}

// The return value has two meanings. On success it is the length without the terminator, otherwise
// the size needed with it, and the buffer is untouched. For "abc", size 4 returns 3 and size 3
// returns 4.
DWORD CopyOut(const std::wstring& s, wchar_t* buf, DWORD size) {
  if (!buf || size < s.size() + 1) return static_cast<DWORD>(s.size() + 1);
  std::wmemcpy(buf, s.c_str(), s.size() + 1);
  return static_cast<DWORD>(s.size());
}

}  // namespace tvxwin

using tvxwin::FoldUpper;

// --- Conversions --------------------------------------------------------------------------------

int _wtoi(const wchar_t* s) {
  if (!s) return 0;
  long v = std::wcstol(s, nullptr, 10);
  // Where long is 64 bits wide, a plain cast would wrap. Clamping turns 3000000000 into 2147483647
  // instead.
  if (v > INT_MAX) return INT_MAX;
  if (v < INT_MIN) return INT_MIN;
  return static_cast<int>(v);
}
long _wtol(const wchar_t* s) {
  // Goes through _wtoi so that results stay within 32 bits, the width of long on Windows.
  return s ? static_cast<long>(_wtoi(s)) : 0;
}
long long _wtoi64(const wchar_t* s) {
  return s ? std::wcstoll(s, nullptr, 10) : 0;
}
double _wtof(const wchar_t* s) {
  return s ? std::wcstod(s, nullptr) : 0.0;
}

namespace {
// Produces digits from the lowest up, inserting each at the front. With asUnsigned the value is
// first narrowed to 32 bits, so -1 in radix 16 gives "ffffffff" and not sixteen digits. A minus
// sign appears only in signed radix 10.
std::wstring ToRadix(long long value, int radix, bool asUnsigned) {
  if (radix < 2 || radix > 36) radix = 10;
  bool neg = !asUnsigned && radix == 10 && value < 0;
  unsigned long long u = neg ? static_cast<unsigned long long>(-value)
                             : (asUnsigned ? static_cast<unsigned long long>(static_cast<unsigned int>(value))
                                           : static_cast<unsigned long long>(value));
  std::wstring r;
  // The body runs at least once, so zero yields "0" and not an empty string.
  do {
    int d = static_cast<int>(u % radix);
    r.insert(r.begin(), static_cast<wchar_t>(d < 10 ? L'0' + d : L'a' + d - 10));
    u /= radix;
  } while (u);
  if (neg) r.insert(r.begin(), L'-');
  return r;
}
}  // namespace

// The caller's buffer must hold the whole result and its terminator. The longest case is radix 2
// with 32 digits, which takes 33 characters.
wchar_t* _itow(int value, wchar_t* buf, int radix) {
  std::wstring r = ToRadix(value, radix, radix != 10);
  std::wmemcpy(buf, r.c_str(), r.size() + 1);
  return buf;
}
wchar_t* _ltow(long value, wchar_t* buf, int radix) {
  // Only the low 32 bits of the value are printed, matching the Windows width of long.
  return _itow(static_cast<int>(value), buf, radix);
}
errno_t _itow_s(int value, wchar_t* buf, std::size_t size, int radix) {
  if (!buf || size == 0) return EINVAL;
  std::wstring r = ToRadix(value, radix, radix != 10);
  // The terminator counts too: -12 needs a size of 4, and with 3 the buffer becomes empty and
  // ERANGE is returned.
  if (r.size() + 1 > size) {
    buf[0] = 0;
    return ERANGE;
  }
  std::wmemcpy(buf, r.c_str(), r.size() + 1);
  return 0;
}

// --- Compare and copy ---------------------------------------------------------------------------

namespace {
// The run time compares case-insensitively on the lower-case forms.
wchar_t FoldLower(wchar_t c) {
  // Folding up first lets one set of range checks serve both cases. Characters outside the three
  // letter ranges come back unchanged. The lower-case form matters for ordering: "A" sorts after
  // "_" (0x61 against 0x5F), while upper-case forms would put it before.
  wchar_t u = FoldUpper(c);
  if (u >= L'A' && u <= L'Z') return static_cast<wchar_t>(u + 32);
  if (u >= 0xFF21 && u <= 0xFF3A) return static_cast<wchar_t>(u + 0x20);
  if (u >= 0xC0 && u <= 0xDE && u != 0xD7) return static_cast<wchar_t>(u + 0x20);
  return c;
}
}  // namespace

// A null string compares as an empty one. The result is exactly -1, 0 or 1, taken from the first
// differing folded pair.
int _wcsnicmp(const wchar_t* a, const wchar_t* b, std::size_t n) {
  if (!a) a = L"";
  if (!b) b = L"";
  for (std::size_t i = 0; i < n; ++i) {
    wchar_t x = FoldLower(a[i]), y = FoldLower(b[i]);
    if (x != y) return x < y ? -1 : 1;
    // Both characters are equal here, so a zero means both strings ended together. This check also
    // keeps the loop from reading past the terminators when _wcsicmp passes the largest possible
    // count.
    if (!x) return 0;
  }
  return 0;
}
int _wcsicmp(const wchar_t* a, const wchar_t* b) {
  return _wcsnicmp(a, b, static_cast<std::size_t>(-1));
}
int lstrcmpiW(const wchar_t* a, const wchar_t* b) {
  return _wcsicmp(a, b);
}
int lstrcmpW(const wchar_t* a, const wchar_t* b) {
  int r = std::wcscmp(a ? a : L"", b ? b : L"");
  // wcscmp promises only the sign of its result, so it is reduced to -1, 0 or 1.
  return r < 0 ? -1 : (r > 0 ? 1 : 0);
}
int lstrlenW(const wchar_t* s) {
  return s ? static_cast<int>(std::wcslen(s)) : 0;
}
wchar_t* lstrcpyW(wchar_t* dst, const wchar_t* src) {
  if (!dst) return nullptr;
  return std::wcscpy(dst, src ? src : L"");
}
wchar_t* lstrcpynW(wchar_t* dst, const wchar_t* src, int n) {
  // With no room for even a terminator, nothing is written. Otherwise n of 4 turns "abcdef" into
  // "abc".
  if (!dst || n <= 0) return dst;
  if (!src) src = L"";
  int i = 0;
  for (; i < n - 1 && src[i]; ++i) dst[i] = src[i];
  dst[i] = 0;
  return dst;
}
wchar_t* lstrcatW(wchar_t* dst, const wchar_t* src) {
  if (!dst) return nullptr;
  return std::wcscat(dst, src ? src : L"");
}
wchar_t* _wcsupr(wchar_t* s) {
  for (wchar_t* p = s; p && *p; ++p) *p = FoldUpper(*p);
  return s;
}
wchar_t* _wcslwr(wchar_t* s) {
  for (wchar_t* p = s; p && *p; ++p) *p = FoldLower(*p);
  return s;
}
errno_t _wcsupr_s(wchar_t* s, std::size_t size) {
  // wcsnlen returns size when it finds no terminator within the buffer. Rejecting that case keeps
  // _wcsupr, which runs until a zero, inside the buffer.
  if (!s || ::wcsnlen(s, size) == size) return EINVAL;
  _wcsupr(s);
  return 0;
}
errno_t _wcslwr_s(wchar_t* s, std::size_t size) {
  if (!s || ::wcsnlen(s, size) == size) return EINVAL;
  _wcslwr(s);
  return 0;
}
// The copy comes from malloc, so the caller must release it with free. Null is returned for a null
// input or when memory runs out.
wchar_t* _wcsdup(const wchar_t* s) {
  if (!s) return nullptr;
  std::size_t n = std::wcslen(s) + 1;
  auto* r = static_cast<wchar_t*>(std::malloc(n * sizeof(wchar_t)));
  if (r) std::wmemcpy(r, s, n);
  return r;
}
wchar_t* _wcsrev(wchar_t* s) {
  if (!s) return s;
  std::size_t n = std::wcslen(s);
  // Swaps from both ends towards the middle; with an odd length the middle character stays in
  // place.
  for (std::size_t i = 0; i < n / 2; ++i) std::swap(s[i], s[n - 1 - i]);
  return s;
}

errno_t wcscpy_s(wchar_t* dst, std::size_t size, const wchar_t* src) {
  if (!dst || size == 0) return EINVAL;
  if (!src) {
    dst[0] = 0;
    return EINVAL;
  }
  std::size_t n = std::wcslen(src);
  if (n + 1 > size) {
    dst[0] = 0;
    return ERANGE;
  }
  std::wmemcpy(dst, src, n + 1);
  return 0;
}

errno_t wcscat_s(wchar_t* dst, std::size_t size, const wchar_t* src) {
  if (!dst || size == 0) return EINVAL;
  // The scan is bounded, so a destination without a terminator is detected and emptied instead of
  // being read past its end.
  std::size_t used = ::wcsnlen(dst, size);
  if (used == size) {
    dst[0] = 0;
    return EINVAL;
  }
  if (!src) {
    dst[0] = 0;
    return EINVAL;
  }
  std::size_t n = std::wcslen(src);
  // With size 6 and "abc" already present, "de" just fits (3 + 2 + 1), while "def" needs 7 and
  // empties the destination.
  if (used + n + 1 > size) {
    dst[0] = 0;
    return ERANGE;
  }
  std::wmemcpy(dst + used, src, n + 1);
  return 0;
}

// Copies at most count characters, or as many as fit when count is _TRUNCATE. A limited count that
// fits is a success: "abcdef" with size 4 and count 3 gives "abc" and 0. With _TRUNCATE the same
// buffer also gets "abc", but STRUNCATE reports the cut.
errno_t wcsncpy_s(wchar_t* dst, std::size_t size, const wchar_t* src, std::size_t count) {
  if (!dst || size == 0) return EINVAL;
  if (!src) {
    dst[0] = 0;
    // A null source is accepted when nothing was to be copied; the destination is an empty string
    // either way.
    return count == 0 ? 0 : EINVAL;
  }
  std::size_t n = std::wcslen(src);
  if (count != _TRUNCATE && count < n) n = count;
  if (n + 1 > size) {
    if (count == _TRUNCATE) {
      std::wmemcpy(dst, src, size - 1);
      dst[size - 1] = 0;
      return STRUNCATE;
    }
    dst[0] = 0;
    return ERANGE;
  }
  std::wmemcpy(dst, src, n);
  dst[n] = 0;
  return 0;
}

errno_t wcsncat_s(wchar_t* dst, std::size_t size, const wchar_t* src, std::size_t count) {
  if (!dst || size == 0) return EINVAL;
  std::size_t used = ::wcsnlen(dst, size);
  if (used == size) {
    dst[0] = 0;
    return EINVAL;
  }
  // The free tail is treated as a buffer of its own, starting at the old terminator. With size 6,
  // "abc" and _TRUNCATE, appending "defg" has 3 places left and gives "abcde".
  errno_t r = wcsncpy_s(dst + used, size - used, src, count);
  // On overflow wcsncpy_s has cleared only the tail, so the old text must be dropped here to leave
  // the whole destination empty.
  if (r == ERANGE) dst[0] = 0;
  return r;
}

// A non-null string starts a new scan and null continues the last one on this thread. Tokens are
// cut by writing zeros into the string, so it must be writable and outlive the scan. Scans of two
// strings cannot be interleaved on one thread.
wchar_t* _wcstok(wchar_t* s, const wchar_t* delim) {
  thread_local wchar_t* state = nullptr;
  return std::wcstok(s, delim, &state);
}

// --- Multibyte and locale -----------------------------------------------------------------------

std::size_t tvx_wcstombs(char* dst, const wchar_t* src, std::size_t n) {
  if (!src) return static_cast<std::size_t>(-1);
  std::size_t len = std::wcslen(src);
  if (len == 0) {
    if (dst && n) dst[0] = 0;
    return 0;
  }
  // Unmappable characters make the C library's conversion fail.
  BOOL usedDefault = FALSE;
  // A dry run over the whole text finds unmappable characters before anything is written to dst,
  // and gives the length returned for a null dst.
  int need = WideCharToMultiByte(CP_ACP, 0, src, static_cast<int>(len), nullptr, 0, nullptr, &usedDefault);
  if (usedDefault) return static_cast<std::size_t>(-1);
  if (!dst) return static_cast<std::size_t>(need);
  // Never split a double-byte character.
  std::size_t out = 0;
  for (std::size_t i = 0; i < len; ++i) {
    std::string one = tvx_wide_to_ansi(std::wstring(1, src[i]));
    if (out + one.size() > n) break;
    std::memcpy(dst + out, one.data(), one.size());
    out += one.size();
  }
  // The terminator is added only if a byte is left. With n of 3 and two double-byte characters,
  // the first fills 2 bytes, the second would need 4 and is left out, and the third byte becomes
  // the terminator. When the text fills n exactly, the result is not terminated.
  if (out < n) dst[out] = 0;
  return out;
}

std::size_t tvx_mbstowcs(wchar_t* dst, const char* src, std::size_t n) {
  if (!src) return static_cast<std::size_t>(-1);
  std::wstring w = tvx_ansi_to_wide(src);
  if (!dst) return w.size();
  // Here n counts wide characters. As in tvx_wcstombs, a result that fills all n places carries no
  // terminator, so callers must compare the return value with n.
  std::size_t out = w.size() < n ? w.size() : n;
  std::wmemcpy(dst, w.data(), out);
  if (out < n) dst[out] = 0;
  return out;
}

namespace {
std::mutex g_locale_mutex;
char g_locale_name[64] = "C";
wchar_t g_locale_wname[64] = L"C";

// Matching ignores ASCII case and takes the two long forms as prefixes, so "ja_JP.UTF-8" is
// accepted too.
bool IsJapaneseName(const std::string& n) {
  std::string l;
  for (char c : n) l += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return l.empty() || l == "ja" || l == "jpn" || l == "japanese" || l == ".932" || l == ".acp" ||
         l == "ja-jp" || l == "ja_jp" || l.rfind("japanese_japan", 0) == 0 || l.rfind("ja_jp.", 0) == 0 ||
         l == ".ocp";
}
}  // namespace

// Only the name is kept: the stand-in's multibyte code page is CP932 whatever the locale, and the C
// library's own locale stays UTF-8 for its wide/narrow conversions.
char* tvx_setlocale(int category, const char* name) {
  std::lock_guard<std::mutex> lock(g_locale_mutex);
  // A null name is a query. The pointer returned is to shared storage, so a later successful call
  // changes the text it points to.
  if (!name) return g_locale_name;
  std::string n(name);
  const char* result = nullptr;
  if (IsJapaneseName(n)) {
    result = "Japanese_Japan.932";
  } else if (n == "C" || n == "POSIX") {
    result = "C";
  } else {
    // An unknown name fails without touching the stored name, so the earlier setting remains in
    // force.
    return nullptr;
  }
  // Both forms are written under one lock so that tvx_setlocale and _wsetlocale report the same
  // name.
  std::snprintf(g_locale_name, sizeof g_locale_name, "%s", result);
  std::swprintf(g_locale_wname, 64, L"%s", result);
  return g_locale_name;
}

wchar_t* _wsetlocale(int category, const wchar_t* name) {
  if (!name) {
    // The lock is confined to this branch because tvx_setlocale takes the same non-recursive
    // mutex; holding it across that call would deadlock.
    std::lock_guard<std::mutex> lock(g_locale_mutex);
    return g_locale_wname;
  }
  std::string n;
  for (const wchar_t* p = name; *p; ++p) n += static_cast<char>(*p < 0x80 ? *p : '?');
  return tvx_setlocale(category, n.c_str()) ? g_locale_wname : nullptr;
}

// --- Path split ---------------------------------------------------------------------------------

namespace {
struct SplitParts {
  std::wstring drive, dir, fname, ext;
};
// Peels parts off in order: drive, directory up to the last slash of either kind, then extension
// from the last dot. "C:\dir\a.tar.gz" gives "C:", "\dir\", "a.tar" and ".gz". Joining the four
// parts restores the path.
SplitParts Split(const wchar_t* path) {
  SplitParts p;
  std::wstring s = path ? path : L"";
  std::size_t i = 0;
  if (s.size() >= 2 && s[1] == L':') {
    p.drive = s.substr(0, 2);
    i = 2;
  }
  std::wstring rest = s.substr(i);
  std::size_t slash = rest.find_last_of(L"\\/");
  if (slash != std::wstring::npos) {
    p.dir = rest.substr(0, slash + 1);
    rest = rest.substr(slash + 1);
  }
  // The directory is already gone, so a dot in a folder name, as in "\v1.2\readme", is not taken
  // for an extension. A name such as ".profile" is all extension with an empty fname.
  std::size_t dot = rest.rfind(L'.');
  if (dot != std::wstring::npos) {
    p.ext = rest.substr(dot);
    rest = rest.substr(0, dot);
  }
  p.fname = rest;
  return p;
}
// Cuts the text to max - 1 characters and terminates it. max must be at least 1, since max - 1
// would wrap around at zero. A null dst means that the caller does not want this part.
void Put(wchar_t* dst, const std::wstring& s, std::size_t max) {
  if (!dst) return;
  std::size_t n = s.size() < max - 1 ? s.size() : max - 1;
  std::wmemcpy(dst, s.data(), n);
  dst[n] = 0;
}
}  // namespace

void _wsplitpath(const wchar_t* path, wchar_t* drive, wchar_t* dir, wchar_t* fname, wchar_t* ext) {
  SplitParts p = Split(path);
  Put(drive, p.drive, _MAX_DRIVE);
  Put(dir, p.dir, _MAX_DIR);
  Put(fname, p.fname, _MAX_FNAME);
  Put(ext, p.ext, _MAX_EXT);
}

errno_t _wsplitpath_s(const wchar_t* path, wchar_t* drive, std::size_t driveSize, wchar_t* dir,
                      std::size_t dirSize, wchar_t* fname, std::size_t fnameSize, wchar_t* ext,
                      std::size_t extSize) {
  // Runs before the sizes are known to be valid, so it tests each one itself and writes only where
  // there is room.
  auto clear = [&] {
    if (drive && driveSize) drive[0] = 0;
    if (dir && dirSize) dir[0] = 0;
    if (fname && fnameSize) fname[0] = 0;
    if (ext && extSize) ext[0] = 0;
  };
  if (!path || (drive && !driveSize) || (dir && !dirSize) || (fname && !fnameSize) || (ext && !extSize)) {
    clear();
    return EINVAL;
  }
  SplitParts p = Split(path);
  // A length equal to the size leaves no room for the terminator, so "C:" needs 3. All parts are
  // checked before any is written: the caller gets either every requested part or empty strings.
  if ((drive && p.drive.size() >= driveSize) || (dir && p.dir.size() >= dirSize) ||
      (fname && p.fname.size() >= fnameSize) || (ext && p.ext.size() >= extSize)) {
    clear();
    return ERANGE;
  }
  if (drive) Put(drive, p.drive, driveSize);
  if (dir) Put(dir, p.dir, dirSize);
  if (fname) Put(fname, p.fname, fnameSize);
  if (ext) Put(ext, p.ext, extSize);
  return 0;
}

namespace {
// Adds the separators that the inputs lack: "C", "dir", "a" and "txt" give "C:dir\a.txt". Only the
// first character of drive is used, so "C" and "C:" are equal. Null or empty parts are left out
// along with their separators.
std::wstring MakePath(const wchar_t* drive, const wchar_t* dir, const wchar_t* fname, const wchar_t* ext) {
  std::wstring r;
  if (drive && *drive) {
    r += drive[0];
    r += L':';
  }
  if (dir && *dir) {
    r += dir;
    if (r.back() != L'\\' && r.back() != L'/') r += L'\\';
  }
  if (fname) r += fname;
  if (ext && *ext) {
    if (*ext != L'.') r += L'.';
    r += ext;
  }
  return r;
}
}  // namespace

// There is no size argument, so path must have room for the full result and its terminator. The
// result is built apart first, so path may also be one of the inputs.
void _wmakepath(wchar_t* path, const wchar_t* drive, const wchar_t* dir, const wchar_t* fname,
                const wchar_t* ext) {
  if (!path) return;
  std::wstring r = MakePath(drive, dir, fname, ext);
  std::wmemcpy(path, r.c_str(), r.size() + 1);
}

errno_t _wmakepath_s(wchar_t* path, std::size_t size, const wchar_t* drive, const wchar_t* dir,
                     const wchar_t* fname, const wchar_t* ext) {
  if (!path || size == 0) return EINVAL;
  std::wstring r = MakePath(drive, dir, fname, ext);
  if (r.size() + 1 > size) {
    path[0] = 0;
    return ERANGE;
  }
  std::wmemcpy(path, r.c_str(), r.size() + 1);
  return 0;
}

// --- Last error ---------------------------------------------------------------------------------

namespace {
// One value per thread, so a failure on one thread does not overwrite the code another is about to
// read.
thread_local DWORD t_last_error = 0;
}

DWORD GetLastError() {
  return t_last_error;
}
void SetLastError(DWORD code) {
  t_last_error = code;
}

// Several errno values share one code, so the mapping cannot be reversed. Values not listed become
// ERROR_INVALID_PARAMETER.
DWORD tvx_error_from_errno(int err) {
  switch (err) {
    case 0:
      return ERROR_SUCCESS;
    case ENOENT:
      return ERROR_FILE_NOT_FOUND;
    case ENOTDIR:
      return ERROR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
      return ERROR_ACCESS_DENIED;
    case EROFS:
      return ERROR_WRITE_PROTECT;
    case EEXIST:
      return ERROR_ALREADY_EXISTS;
    case ENOTEMPTY:
      return ERROR_DIR_NOT_EMPTY;
    case EMFILE:
    case ENFILE:
      return ERROR_TOO_MANY_OPEN_FILES;
    case ENOMEM:
      return ERROR_NOT_ENOUGH_MEMORY;
    case ENOSPC:
      return 112L;  // ERROR_DISK_FULL
    case EBUSY:
    case ETXTBSY:
      return ERROR_SHARING_VIOLATION;
    case ENAMETOOLONG:
      return 206L;  // ERROR_FILENAME_EXCED_RANGE
    case ENODEV:
    case ENXIO:
    case EIO:
      return ERROR_NOT_READY;
    case EBADF:
      return ERROR_INVALID_HANDLE;
    case EXDEV:
      return 17L;  // ERROR_NOT_SAME_DEVICE
    default:
      return ERROR_INVALID_PARAMETER;
  }
}

DWORD tvx_set_last_error_from_errno() {
  // Call this straight after the failing call, since other library calls in between may change
  // errno.
  DWORD e = tvx_error_from_errno(errno);
  SetLastError(e);
  return e;
}

namespace {
// Returns a static literal without a line end, or null for an id that has no text. A code newly
// added to tvx_error_from_errno needs a case here too before FormatMessageW can describe it.
const wchar_t* SystemMessage(DWORD id) {
  switch (id) {
    case ERROR_SUCCESS:
      return L"The operation completed successfully.";
    case ERROR_INVALID_FUNCTION:
      return L"Incorrect function.";
    case ERROR_FILE_NOT_FOUND:
      return L"The system cannot find the file specified.";
    case ERROR_PATH_NOT_FOUND:
      return L"The system cannot find the path specified.";
    case ERROR_TOO_MANY_OPEN_FILES:
      return L"The system cannot open the file.";
    case ERROR_ACCESS_DENIED:
      return L"Access is denied.";
    case ERROR_INVALID_HANDLE:
      return L"The handle is invalid.";
    case ERROR_NOT_ENOUGH_MEMORY:
      return L"Not enough memory resources are available to process this command.";
    case ERROR_WRITE_PROTECT:
      return L"The media is write protected.";
    case ERROR_NOT_READY:
      return L"The device is not ready.";
    case ERROR_SHARING_VIOLATION:
      return L"The process cannot access the file because it is being used by another process.";
    case ERROR_FILE_EXISTS:
      return L"The file exists.";
    case ERROR_INVALID_PARAMETER:
      return L"The parameter is incorrect.";
    case ERROR_INSUFFICIENT_BUFFER:
      return L"The data area passed to a system call is too small.";
    case ERROR_INVALID_NAME:
      return L"The filename, directory name, or volume label syntax is incorrect.";
    case ERROR_MOD_NOT_FOUND:
      return L"The specified module could not be found.";
    case ERROR_PROC_NOT_FOUND:
      return L"The specified procedure could not be found.";
    case ERROR_DIR_NOT_EMPTY:
      return L"The directory is not empty.";
    case ERROR_ALREADY_EXISTS:
      return L"Cannot create a file when that file already exists.";
    case ERROR_MORE_DATA:
      return L"More data is available.";
    case ERROR_NO_MORE_ITEMS:
      return L"No more data is available.";
    case 112L:
      return L"There is not enough space on the disk.";
    default:
      return nullptr;
  }
}

std::wstring ExpandInserts(const std::wstring& text, va_list* args, bool ignore) {
  // Without arguments, or when inserts are ignored, the text is returned untouched, so "%n" and
  // "%%" are kept as written as well.
  if (ignore || !args) return text;
  std::wstring out;
  va_list ap;
  // Reading from a copy leaves the caller's argument list where it was.
  va_copy(ap, *args);
  std::vector<const wchar_t*> inserts;
  // Inserts are wide strings, numbered %1..%9 in the order of the arguments.
  int maxIndex = 0;
  for (std::size_t i = 0; i + 1 < text.size(); ++i)
    if (text[i] == L'%' && text[i + 1] >= L'1' && text[i + 1] <= L'9')
      maxIndex = std::max(maxIndex, text[i + 1] - L'0');
  // Arguments can only be read in order, so all up to the highest number are fetched. A text that
  // uses only "%3" still needs three wide-string arguments.
  for (int i = 0; i < maxIndex; ++i) inserts.push_back(va_arg(ap, const wchar_t*));
  va_end(ap);
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'%' && i + 1 < text.size()) {
      wchar_t n = text[i + 1];
      if (n >= L'1' && n <= L'9') {
        const wchar_t* v = inserts[n - L'1'];
        out += v ? v : L"";
        ++i;
        continue;
      }
      if (n == L'n') {
        out += L"\r\n";
        ++i;
        continue;
      }
      if (n == L'%') {
        out += L'%';
        ++i;
        continue;
      }
    }
    // An ordinary character lands here, as does a percent sign at the end of the text or before a
    // character with no special meaning.
    out += text[i];
  }
  return out;
}
}  // namespace

DWORD FormatMessageW(DWORD flags, LPCVOID source, DWORD messageId, DWORD languageId, LPWSTR buf, DWORD size,
                     va_list* args) {
  std::wstring text;
  // The string source wins if both source flags are set; messageId is used only for system text.
  if (flags & FORMAT_MESSAGE_FROM_STRING) {
    text = ExpandInserts(static_cast<const wchar_t*>(source), args, flags & FORMAT_MESSAGE_IGNORE_INSERTS);
  } else if (flags & FORMAT_MESSAGE_FROM_SYSTEM) {
    const wchar_t* m = SystemMessage(messageId);
    if (!m) {
      SetLastError(317L);  // ERROR_MR_MID_NOT_FOUND
      return 0;
    }
    text = std::wstring(m) + L"\r\n";
  } else {
    SetLastError(ERROR_INVALID_PARAMETER);
    return 0;
  }
  if (flags & FORMAT_MESSAGE_ALLOCATE_BUFFER) {
    // A fixed block's handle is its data pointer, so the caller can read the result as text
    // directly and later pass the same pointer to LocalFree.
    auto* mem = static_cast<wchar_t*>(LocalAlloc(LMEM_FIXED, (text.size() + 1) * sizeof(wchar_t)));
    std::wmemcpy(mem, text.c_str(), text.size() + 1);
    *reinterpret_cast<wchar_t**>(buf) = mem;
    return static_cast<DWORD>(text.size());
  }
  // size counts characters, not bytes, and must include the terminator. On failure nothing is
  // written and 0 is returned; on success the count leaves the terminator out.
  if (!buf || size < text.size() + 1) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::wmemcpy(buf, text.c_str(), text.size() + 1);
  return static_cast<DWORD>(text.size());
}

// --- Global and local memory --------------------------------------------------------------------

namespace {
// Bookkeeping for one allocation. size is the number of bytes asked for, locks is raised only for
// movable blocks, and data is owned by the table entry until Free releases it.
struct Block {
  std::size_t size = 0;
  int locks = 0;
  unsigned char* data = nullptr;
  bool fixed = false;
};
std::mutex g_mem_mutex;
std::unordered_map<void*, Block>& Blocks() {
  static auto* m = new std::unordered_map<void*, Block>();
  return *m;
}

// A movable block's handle is a small allocation of its own, never the data pointer; a fixed block's
// handle is its data pointer, as on the host.
HGLOBAL Alloc(UINT flags, SIZE_T bytes) {
  // A request for zero bytes still allocates one, because malloc(0) may return null and that would
  // look like running out of memory. The recorded size stays 0.
  auto* data = static_cast<unsigned char*>((flags & GMEM_ZEROINIT) ? std::calloc(bytes ? bytes : 1, 1)
                                                                   : std::malloc(bytes ? bytes : 1));
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  std::lock_guard<std::mutex> lock(g_mem_mutex);
  Block b;
  b.size = bytes;
  b.data = data;
  b.fixed = !(flags & GMEM_MOVEABLE);
  // The one-byte allocation serves only as a unique address. It stays the same when GlobalReAlloc
  // moves the data, so a movable handle survives resizing.
  void* handle = b.fixed ? static_cast<void*>(data) : std::malloc(1);
  Blocks()[handle] = b;
  return handle;
}

// Success returns null; an unknown handle is returned unchanged as the sign of failure. The lock
// count is not consulted, so pointers from GlobalLock become invalid even if still locked.
HGLOBAL Free(HGLOBAL mem) {
  if (!mem) return nullptr;
  std::lock_guard<std::mutex> lock(g_mem_mutex);
  auto it = Blocks().find(mem);
  if (it == Blocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return mem;
  }
  // Read before the entry is erased, as the iterator is invalid afterwards. For a fixed block
  // handle and data are the same address, and freeing both would release it twice.
  bool fixed = it->second.fixed;
  std::free(it->second.data);
  Blocks().erase(it);
  if (!fixed) std::free(mem);
  return nullptr;
}
}  // namespace

HGLOBAL GlobalAlloc(UINT flags, SIZE_T bytes) {
  return Alloc(flags, bytes);
}
HGLOBAL GlobalFree(HGLOBAL mem) {
  return Free(mem);
}
HLOCAL LocalAlloc(UINT flags, SIZE_T bytes) {
  return Alloc(flags, bytes);
}
HLOCAL LocalFree(HLOCAL mem) {
  return Free(mem);
}

HGLOBAL GlobalReAlloc(HGLOBAL mem, SIZE_T bytes, UINT flags) {
  std::lock_guard<std::mutex> lock(g_mem_mutex);
  auto it = Blocks().find(mem);
  // A fixed block is refused because realloc may move its data, and the caller's handle is that
  // very address.
  if (it == Blocks().end() || it->second.fixed) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  Block& b = it->second;
  auto* data = static_cast<unsigned char*>(std::realloc(b.data, bytes ? bytes : 1));
  // A failed realloc leaves the old memory intact, and the entry still describes it, so the block
  // remains usable.
  if (!data) {
    SetLastError(ERROR_NOT_ENOUGH_MEMORY);
    return nullptr;
  }
  // Must run while the entry still holds the old size. Growing from 10 to 16 bytes clears bytes 10
  // to 15 only. Pointers obtained from GlobalLock before the resize may no longer be valid.
  if ((flags & GMEM_ZEROINIT) && bytes > b.size) std::memset(data + b.size, 0, bytes - b.size);
  b.data = data;
  b.size = bytes;
  return mem;
}

LPVOID GlobalLock(HGLOBAL mem) {
  std::lock_guard<std::mutex> lock(g_mem_mutex);
  auto it = Blocks().find(mem);
  if (it == Blocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return nullptr;
  }
  // Fixed blocks are not counted, since their address cannot change. For movable blocks each
  // successful lock should be paired with one GlobalUnlock.
  if (!it->second.fixed) ++it->second.locks;
  return it->second.data;
}

BOOL GlobalUnlock(HGLOBAL mem) {
  std::lock_guard<std::mutex> lock(g_mem_mutex);
  auto it = Blocks().find(mem);
  if (it == Blocks().end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (it->second.locks > 0) --it->second.locks;
  // TRUE means that the block is still locked. After two locks, the first unlock returns TRUE and
  // the second FALSE.
  if (it->second.locks > 0) return TRUE;
  // FALSE also stands for failure, so the error value is reset to let the caller tell a final
  // unlock from an unknown handle.
  SetLastError(NO_ERROR);
  return FALSE;
}

SIZE_T GlobalSize(HGLOBAL mem) {
  std::lock_guard<std::mutex> lock(g_mem_mutex);
  auto it = Blocks().find(mem);
  // Zero is returned both for an unknown handle and for a block of zero bytes; the last error is
  // not set in either case.
  return it == Blocks().end() ? 0 : it->second.size;
}

BOOL CloseHandle(HANDLE h) {
  // Removes the table's reference only. Code that already obtained the object from GetHandle keeps
  // it alive until it lets go. Closing the same handle twice fails the second time.
  if (!tvxwin::RemoveHandle(h)) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  return TRUE;
}
