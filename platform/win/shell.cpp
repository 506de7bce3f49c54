// The shell namespace over the file system: id lists of name records, the desktop with the
// computer, the desktop folder's items and the control panel, folder objects, file information.
#include "win/shell.h"

#include <sys/stat.h>

#include <algorithm>
#include <cstring>
#include <cwctype>
#include <memory>
#include <mutex>
#include <vector>

#include "win/crt.h"
#include "win/paths.h"
#include "win/refcounted.h"

// Converts between id lists, paths and display names through one middle form, a vector of names
// counted from the desktop. Walk unpacks a list into names, Resolve classifies an absolute vector
// as an Item, and attributes, icons, type names and display names are worked out from that Item;
// MakeList packs names back into a block of the shell allocator. A ShellFolder keeps just its own
// absolute names, so its methods put them in front of the caller's relative list and resolve the
// result afresh. The state shared between threads is the desktop folder's path, read and written
// under g_mutex.
const IID IID_IShellFolder = {0x000214E6, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}};

// shell_menu.cpp
HRESULT tvx_shell_make_context_menu(const std::vector<std::wstring>& paths, bool allFiles, REFIID iid, void** out);

namespace {

// The "::" prefix keeps virtual items apart from files, as a Windows file name holds no colon;
// CompareName sorts by it.
const wchar_t kComputer[] = L"::Computer";
const wchar_t kControlPanel[] = L"::ControlPanel";

// Guards g_desktop, which one thread may set while others resolve names.
std::mutex g_mutex;
std::wstring g_desktop = L"C:\\Desktop";

// Returns a copy, so that no caller holds a reference into g_desktop once the lock is gone.
std::wstring DesktopFolder() {
  std::lock_guard<std::mutex> lock(g_mutex);
  return g_desktop;
}

// --- The allocator: each block carries its size in front, 16 bytes so that the block stays aligned.
constexpr std::size_t kHeader = 16;
// The first eight bytes of a live block's header, the size being the next eight; DidAlloc knows a
// block by them.
constexpr std::uint64_t kMagic = 0x5456584d414c4c43ull;

// One allocator serves id lists, STRRET strings and CoTaskMemAlloc, so a block from one of them
// may be released through CoTaskMemFree or through the IMalloc that SHGetMalloc gives. The pointer
// handed out lies 16 bytes past the one malloc returned, so it must not go to plain free.
class ShellMalloc final : public IMalloc {
 public:
  HRESULT QueryInterface(REFIID, void** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  // The counts are constant because the one instance is a static of Malloc(); a caller's Release
  // destroys nothing.
  ULONG AddRef() override { return 1; }
  ULONG Release() override { return 1; }
  // A request for 10 bytes takes 26 from malloc and returns the address 16 bytes in. A request for
  // 0 still gets a block of its own, whose header records size 0.
  void* Alloc(SIZE_T size) override {
    auto* base = static_cast<unsigned char*>(std::malloc(kHeader + (size ? size : 1)));
    if (!base) return nullptr;
    std::uint64_t head[2] = {kMagic, static_cast<std::uint64_t>(size)};
    std::memcpy(base, head, sizeof head);
    return base + kHeader;
  }
  // Always moves: a new block, a copy of the smaller of the two sizes, then the old block is
  // freed. Null acts as Alloc. When the block is not one of this allocator's or memory runs out,
  // the result is null and the old block stays as it was.
  void* Realloc(void* p, SIZE_T size) override {
    if (!p) return Alloc(size);
    if (!DidAlloc(p)) return nullptr;
    void* q = Alloc(size);
    if (!q) return nullptr;
    std::memcpy(q, p, std::min<SIZE_T>(size, GetSize(p)));
    Free(p);
    return q;
  }
  // Null and blocks without the tag are left alone, with no report to the caller.
  void Free(void* p) override {
    if (!p || !DidAlloc(p)) return;
    auto* base = static_cast<unsigned char*>(p) - kHeader;
    std::uint64_t none[2] = {0, 0};
    std::memcpy(base, none, sizeof none);
    std::free(base);
  }
  // The size that was asked for, not the one malloc was given; null or a block without the tag
  // gives the largest SIZE_T.
  SIZE_T GetSize(void* p) override {
    if (!p || !DidAlloc(p)) return static_cast<SIZE_T>(-1);
    std::uint64_t head[2];
    std::memcpy(head, static_cast<unsigned char*>(p) - kHeader, sizeof head);
    return static_cast<SIZE_T>(head[1]);
  }
  // Reads the header in front of `p` before anything is known about it, so a non-null `p` needs 16
  // readable bytes before it.
  int DidAlloc(void* p) override {
    if (!p) return 0;
    std::uint64_t magic;
    std::memcpy(&magic, static_cast<unsigned char*>(p) - kHeader, sizeof magic);
    return magic == kMagic;
  }
  void HeapMinimize() override {}
};

ShellMalloc& Malloc() {
  static ShellMalloc m;
  return m;
}

// --- Id lists as name lists.
using Names = std::vector<std::wstring>;

// wchar_t holds a whole code point here while records hold 16-bit units, so a character above
// 0xFFFF becomes a surrogate pair. For U+1F600, 0xF600 is left after the subtraction: the upper
// bits 0x3D give 0xD83D, the lower ten 0x200 give 0xDE00.
std::u16string ToUtf16(const std::wstring& s) {
  std::u16string out;
  for (wchar_t c : s) {
    auto u = static_cast<std::uint32_t>(c);
    if (u >= 0x10000) {
      u -= 0x10000;
      out.push_back(static_cast<char16_t>(0xD800 + (u >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (u & 0x3FF)));
    } else {
      out.push_back(static_cast<char16_t>(u));
    }
  }
  return out;
}

// The reverse of ToUtf16: 0xD83D, 0xDE00 gives 0x10000 + (0x3D << 10) + 0x200 = U+1F600. Units are
// copied out with memcpy because a record may lie at an odd address.
std::wstring FromUtf16(const unsigned char* p, std::size_t units) {
  std::wstring out;
  for (std::size_t i = 0; i < units; ++i) {
    std::uint16_t u;
    std::memcpy(&u, p + 2 * i, 2);
    if (u >= 0xD800 && u < 0xDC00 && i + 1 < units) {
      std::uint16_t v;
      std::memcpy(&v, p + 2 * (i + 1), 2);
      if (v >= 0xDC00 && v < 0xE000) {
        out.push_back(static_cast<wchar_t>(0x10000 + ((u - 0xD800) << 10) + (v - 0xDC00)));
        ++i;
        continue;
      }
    }
    // A surrogate without its partner is kept as it stands, and ToUtf16 writes it back unchanged,
    // so a list survives the round trip.
    out.push_back(static_cast<wchar_t>(u));
  }
  return out;
}

// Reads the records of a list; false when a record is malformed or runs past `limit`.
bool Walk(const void* bytes, std::size_t limit, Names* names) {
  if (!bytes) return false;
  const auto* p = static_cast<const unsigned char*>(bytes);
  std::size_t at = 0;
  for (;;) {
    // `at` never passes `limit`, so the subtraction cannot wrap; fewer than two bytes left means
    // the terminator is missing.
    if (limit - at < 2) return false;
    std::uint16_t cb;
    std::memcpy(&cb, p + at, 2);
    // A count of zero ends the list; a list that begins with it is the desktop.
    if (cb == 0) return true;
    // The count includes its own two bytes and must be even: "ab" has cb = 6, and (6 - 2) / 2 = 2
    // units. Comparing with what is left, rather than adding to `at`, keeps the test free of
    // overflow.
    if (cb < 2 || (cb & 1) || cb > limit - at) return false;
    // With null `names` the walk only checks the list. Names read before a malformed record stay
    // in the vector even though the result is false.
    if (names) names->push_back(FromUtf16(p + at + 2, (cb - 2u) / 2u));
    at += cb;
  }
}

// A list in memory carries no length, so the limit is half the address range and the terminator
// ends the walk. Null gives no names, just as the desktop's empty list does; callers that must
// tell the two apart test `item` themselves.
Names NamesOf(LPCITEMIDLIST item) {
  Names names;
  if (item) Walk(item, static_cast<std::size_t>(-1) / 2, &names);
  return names;
}

// Measures first, then writes into a single block: {"::Computer"} takes 2 + 20 bytes for its
// record and 2 for the terminator, 24 in all. No names give the bare terminator. The caller owns
// the block and frees it with CoTaskMemFree; null means no memory.
LPITEMIDLIST MakeList(const Names& names) {
  std::vector<std::u16string> wide;
  std::size_t size = 2;
  for (const std::wstring& n : names) {
    wide.push_back(ToUtf16(n));
    size += 2 + 2 * wide.back().size();
  }
  auto* p = static_cast<unsigned char*>(Malloc().Alloc(size));
  if (!p) return nullptr;
  std::size_t at = 0;
  for (const std::u16string& w : wide) {
    // The count is 16 bits wide, which bounds a name at 32766 UTF-16 units (2 + 2 * 32766 =
    // 65534).
    auto cb = static_cast<std::uint16_t>(2 + 2 * w.size());
    std::memcpy(p + at, &cb, 2);
    std::memcpy(p + at + 2, w.data(), 2 * w.size());
    at += cb;
  }
  std::uint16_t zero = 0;
  std::memcpy(p + at, &zero, 2);
  return reinterpret_cast<LPITEMIDLIST>(p);
}

// --- What an absolute name list stands for.
enum class Kind { Desktop, Computer, ControlPanel, Drive, Path, None };

// `letter` is 0 for the desktop, the computer and the control panel, so callers test it before
// asking whether the drive is ready. `path` is set for the desktop too, and empty for the other
// virtual items.
struct Item {
  Kind kind = Kind::None;
  std::wstring path;  // Drive: "C:\"; Path: the full path
  wchar_t letter = 0;
};

bool IsDriveRecord(const std::wstring& n) {
  return n.size() == 3 && std::iswalpha(n[0]) && n[1] == L':' && n[2] == L'\\';
}

// Works on the names alone and never asks the disk, so a Path item may not exist; callers check
// that. {"::Computer", "C:\", "a", "b"} becomes the path "C:\a\b" with letter C, while {"a"}
// becomes "a" below the desktop folder. Early returns that set no kind leave None, the mark of a
// list that stands for nothing.
Item Resolve(const Names& abs) {
  Item it;
  if (abs.empty()) {
    it.kind = Kind::Desktop;
    it.path = DesktopFolder();
    return it;
  }
  if (abs[0] == kControlPanel) {
    // The control panel has no items here, so a longer list below it means nothing.
    it.kind = abs.size() == 1 ? Kind::ControlPanel : Kind::None;
    return it;
  }
  std::wstring path;
  std::size_t from = 1;
  if (abs[0] == kComputer) {
    if (abs.size() == 1) {
      it.kind = Kind::Computer;
      return it;
    }
    if (!IsDriveRecord(abs[1])) return it;
    it.letter = static_cast<wchar_t>(std::towupper(abs[1][0]));
    path = std::wstring(1, it.letter) + L":\\";
    if (abs.size() == 2) {
      it.kind = Kind::Drive;
      it.path = path;
      return it;
    }
    from = 2;
  } else {
    // A list that starts with neither virtual name counts from the desktop folder, and its first
    // name is already a path component.
    path = DesktopFolder();
    from = 0;
  }
  for (std::size_t i = from; i < abs.size(); ++i) {
    // A separator inside one record would make it stand for several levels, so the list is
    // refused.
    if (abs[i].empty() || abs[i].find_first_of(L"\\/") != std::wstring::npos) return it;
    // A drive root already ends in a backslash; without the test "C:\" and "a" would join with
    // two.
    if (!path.empty() && path.back() != L'\\') path += L'\\';
    path += abs[i];
  }
  it.kind = Kind::Path;
  it.path = path;
  // Items below the desktop folder get their letter from its path, so the ready checks cover them
  // as well.
  if (path.size() > 1 && path[1] == L':') it.letter = static_cast<wchar_t>(std::towupper(path[0]));
  return it;
}

// `out` is filled for a known drive even when it is not ready. Letter 0 gives false, which is why
// callers skip the check for a path without a letter.
bool DriveReady(wchar_t letter, TvxDrive* out = nullptr) {
  TvxDrive d;
  if (!letter || !tvx_get_drive(letter, &d)) return false;
  if (out) *out = d;
  return d.ready;
}

DWORD Attributes(const std::wstring& path) {
  return GetFileAttributesW(path.c_str());
}

bool IsDir(const std::wstring& path) {
  DWORD a = Attributes(path);
  // INVALID_FILE_ATTRIBUTES has every bit set, so without the first test a missing path would pass
  // for a folder.
  return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

// The entries of a folder, "." and ".." left out, sorted by name without regard to case.
std::vector<WIN32_FIND_DATAW> List(const std::wstring& folder) {
  std::vector<WIN32_FIND_DATAW> out;
  std::wstring pattern = folder;
  if (pattern.empty() || pattern.back() != L'\\') pattern += L'\\';
  pattern += L"*";
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(pattern.c_str(), &fd);
  // A folder that is missing or cannot be read gives the same empty list as an empty one; callers
  // that need the difference test beforehand.
  if (h == INVALID_HANDLE_VALUE) return out;
  do {
    if (!wcscmp(fd.cFileName, L".") || !wcscmp(fd.cFileName, L"..")) continue;
    out.push_back(fd);
  } while (FindNextFileW(h, &fd));
  FindClose(h);
  std::sort(out.begin(), out.end(), [](const WIN32_FIND_DATAW& a, const WIN32_FIND_DATAW& b) {
    return _wcsicmp(a.cFileName, b.cFileName) < 0;
  });
  return out;
}

// Reads and sorts the whole folder for one answer, which is why AttributesOf calls it only when
// that bit is asked for.
bool HasSubfolder(const std::wstring& folder) {
  for (const WIN32_FIND_DATAW& fd : List(folder))
    if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return true;
  return false;
}

// lstat looks at the link itself; stat would follow it and never report one.
bool IsSymlink(const std::wstring& path) {
  struct stat st;
  std::string p = tvx_to_posix(path);
  return !p.empty() && lstat(p.c_str(), &st) == 0 && S_ISLNK(st.st_mode);
}

// `asked` only saves work: the sub-folder and link bits are looked up when asked for, the others
// come back regardless. Callers therefore mask the result. 0 stands for an item that does not
// exist.
ULONG AttributesOf(const Item& it, ULONG asked) {
  ULONG a = 0;
  switch (it.kind) {
    case Kind::Desktop:
      a = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR | SFGAO_FILESYSTEM;
      break;
    case Kind::Computer:
      a = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_FILESYSANCESTOR | SFGAO_CANLINK | SFGAO_CANRENAME |
          SFGAO_HASPROPSHEET;
      break;
    case Kind::ControlPanel:
      a = SFGAO_FOLDER | SFGAO_HASSUBFOLDER | SFGAO_CANLINK;
      break;
    // A drive gets its bits without a test of readiness, so a drive with no medium still shows as
    // a folder.
    case Kind::Drive:
      a = SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_FILESYSANCESTOR | SFGAO_HASSUBFOLDER | SFGAO_DROPTARGET |
          SFGAO_CANLINK | SFGAO_HASPROPSHEET;
      break;
    case Kind::Path: {
      // Readiness comes first, so the path is not looked up on a drive without a medium.
      if (it.letter && !DriveReady(it.letter)) return 0;
      DWORD fa = Attributes(it.path);
      if (fa == INVALID_FILE_ATTRIBUTES) return 0;
      a = SFGAO_FILESYSTEM | SFGAO_CAPABILITYMASK;
      if (fa & FILE_ATTRIBUTE_DIRECTORY) {
        a |= SFGAO_FOLDER | SFGAO_FILESYSANCESTOR;
        if ((asked & SFGAO_HASSUBFOLDER) && HasSubfolder(it.path)) a |= SFGAO_HASSUBFOLDER;
      } else {
        // SFGAO_CAPABILITYMASK includes the drop-target bit, which only folders keep.
        a &= ~SFGAO_DROPTARGET;
      }
      if (fa & FILE_ATTRIBUTE_HIDDEN) a |= SFGAO_HIDDEN | SFGAO_GHOSTED;
      if (fa & FILE_ATTRIBUTE_READONLY) a |= SFGAO_READONLY;
      if ((asked & SFGAO_LINK) && IsSymlink(it.path)) a |= SFGAO_LINK;
      break;
    }
    case Kind::None:
      return 0;
  }
  return a;
}

// A type other than the three tested counts as a local disk.
std::wstring DriveKind(wchar_t letter) {
  TvxDrive d;
  tvx_get_drive(letter, &d);
  return d.type == DRIVE_CDROM       ? L"CD ドライブ"
         : d.type == DRIVE_REMOVABLE ? L"リムーバブル ディスク"
         : d.type == DRIVE_REMOTE    ? L"ネットワーク ドライブ"
                                     : L"ローカル ディスク";
}

// "<label> (C:)", the kind of drive standing in for a missing label.
std::wstring DriveName(wchar_t letter) {
  TvxDrive d;
  tvx_get_drive(letter, &d);
  return (d.label.empty() ? DriveKind(letter) : d.label) + L" (" + std::wstring(1, letter) + L":)";
}

std::wstring LastRecord(const Names& abs) {
  return abs.empty() ? std::wstring() : abs.back();
}

// With SHGDN_FORPARSING the text is one that ParseDisplayName reads back: the full path or "::"
// name for the desktop folder, or, with SHGDN_INFOLDER as well, the last record for the parent
// folder. Without it the text is for people, and SHGDN_INFOLDER changes nothing.
std::wstring DisplayName(const Names& abs, DWORD flags) {
  Item it = Resolve(abs);
  if (flags & SHGDN_FORPARSING) {
    if (flags & SHGDN_INFOLDER) return LastRecord(abs);
    switch (it.kind) {
      case Kind::Computer:
        return kComputer;
      case Kind::ControlPanel:
        return kControlPanel;
      default:
        return it.path;
    }
  }
  switch (it.kind) {
    case Kind::Desktop:
      return L"デスクトップ";
    case Kind::Computer:
      return L"コンピューター";
    case Kind::ControlPanel:
      return L"コントロール パネル";
    case Kind::Drive:
      return DriveName(it.letter);
    case Kind::Path:
      return LastRecord(abs);
    case Kind::None:
      break;
  }
  return L"";
}

// Only the last extension counts, in either case: "plan.dwg" is a drawing, "plan.dwg.bak" is not.
bool IsDrawingName(const std::wstring& name) {
  std::size_t dot = name.rfind(L'.');
  if (dot == std::wstring::npos) return false;
  std::wstring ext = name.substr(dot);
  for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towupper(c));
  return ext == L".DWG" || ext == L".DXF" || ext == L".DWT" || ext == L".DWS";
}

// `folder`, `open` and `name` matter only for items of the file system; the caller decides
// `folder`, as it may have to answer without the disk.
int IconOf(const Item& it, bool folder, bool open, const std::wstring& name) {
  switch (it.kind) {
    case Kind::Desktop:
      return kTvxIconDesktop;
    case Kind::Computer:
      return kTvxIconComputer;
    case Kind::ControlPanel:
      return kTvxIconControlPanel;
    case Kind::Drive: {
      TvxDrive d;
      tvx_get_drive(it.letter, &d);
      return d.type == DRIVE_CDROM       ? kTvxIconCdDrive
             : d.type == DRIVE_REMOVABLE ? kTvxIconRemovable
             : d.type == DRIVE_REMOTE    ? kTvxIconNetDrive
                                         : kTvxIconDrive;
    }
    default:
      if (folder) return open ? kTvxIconFolderOpen : kTvxIconFolder;
      return IsDrawingName(name) ? kTvxIconDrawing : kTvxIconFile;
  }
}

std::wstring TypeName(const Item& it, bool folder, const std::wstring& name) {
  switch (it.kind) {
    case Kind::Desktop:
    case Kind::Computer:
    case Kind::ControlPanel:
      return L"システム フォルダー";
    case Kind::Drive:
      return DriveKind(it.letter);
    default:
      break;
  }
  // Tested before the extension, so a folder named "a.b" is not described as a B file.
  if (folder) return L"ファイル フォルダー";
  std::size_t dot = name.rfind(L'.');
  // A name without a dot or ending in one has no extension to show; "plan.dwg" gives "DWG" in
  // front of the word for file.
  if (dot == std::wstring::npos || dot + 1 == name.size()) return L"ファイル";
  std::wstring ext = name.substr(dot + 1);
  for (wchar_t& c : ext) c = static_cast<wchar_t>(std::towupper(c));
  return ext + L" ファイル";
}

// A name in its folder, with the case the disk has; "" when it is not there.
std::wstring FoundName(const std::wstring& folder, const std::wstring& name) {
  // FindFirstFileW would match a wildcard against some other entry, and the dot names would not
  // lead one level down, so neither counts as a component.
  if (name.empty() || name == L"." || name == L".." || name.find_first_of(L"*?") != std::wstring::npos)
    return L"";
  std::wstring p = folder;
  if (p.empty() || p.back() != L'\\') p += L'\\';
  p += name;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(p.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return L"";
  FindClose(h);
  return fd.cFileName;
}

// Runs of separators give no empty parts: "\a\\b/" becomes "a", "b".
std::vector<std::wstring> SplitPath(const std::wstring& text) {
  std::vector<std::wstring> parts;
  std::wstring cur;
  for (wchar_t c : text) {
    if (c == L'\\' || c == L'/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

// Appends the existing components of `relative` under `folder`; false when one is missing.
bool ParseBelow(std::wstring folder, const std::wstring& relative, Names* abs) {
  for (const std::wstring& part : SplitPath(relative)) {
    // Checked before each step down, so a file may be the last component but not one in the
    // middle.
    if (!IsDir(folder)) return false;
    std::wstring found = FoundName(folder, part);
    if (found.empty()) return false;
    // The name as the disk spells it goes into the list, not the caller's spelling. On failure the
    // components found so far stay in `abs`, so callers must not use it then.
    abs->push_back(found);
    if (folder.back() != L'\\') folder += L'\\';
    folder += found;
  }
  return true;
}

// A full path ("C:", "C:\a\b") into an absolute list of existing components.
bool ParsePath(const std::wstring& text, Names* abs) {
  if (text.size() < 2 || !std::iswalpha(text[0]) || text[1] != L':') return false;
  // "C:name", a path relative to the drive's current folder, is refused.
  if (text.size() > 2 && text[2] != L'\\' && text[2] != L'/') return false;
  auto letter = static_cast<wchar_t>(std::towupper(text[0]));
  if (!DriveReady(letter)) return false;
  std::wstring normal = tvx_normalize_windows_path(text.c_str());
  if (normal.size() < 2) return false;
  abs->push_back(kComputer);
  abs->push_back(std::wstring(1, letter) + L":\\");
  // The part after "C:\" starts at 3; for a bare "C:" the minimum gives 2, the end of the text, so
  // nothing follows the drive. "C:\a\b" ends as {"::Computer", "C:\", "a", "b"}.
  return ParseBelow(std::wstring(1, letter) + L":\\", normal.substr(std::min<std::size_t>(3, normal.size())),
                    abs);
}

// The string is a block of the shell allocator that passes to the receiver; StrRetToBufW frees it
// after copying.
HRESULT MakeStrRet(const std::wstring& text, STRRET* out) {
  if (!out) return E_INVALIDARG;
  auto* p = static_cast<wchar_t*>(Malloc().Alloc((text.size() + 1) * sizeof(wchar_t)));
  if (!p) return E_OUTOFMEMORY;
  std::wmemcpy(p, text.c_str(), text.size() + 1);
  out->uType = STRRET_WSTR;
  out->pOleStr = p;
  return S_OK;
}

// Virtual items come before files, and "::Computer" before "::ControlPanel". The result is brought
// to -1, 0 or 1 so that CompareIDs can pack it into 16 bits.
int CompareName(const std::wstring& a, const std::wstring& b) {
  bool va = a.compare(0, 2, L"::") == 0, vb = b.compare(0, 2, L"::") == 0;
  if (va != vb) return va ? -1 : 1;
  int c = _wcsicmp(a.c_str(), b.c_str());
  return c < 0 ? -1 : c > 0 ? 1 : 0;
}

// --- Enumerator and folder objects.
class EnumList final : public TvxRefCounted<EnumList, IEnumIDList> {
 public:
  // Holds a snapshot of names taken by EnumObjects; changes on disk during the enumeration are not
  // seen.
  explicit EnumList(std::vector<Names> items) : m_items(std::move(items)) {}
  HRESULT QueryInterface(REFIID, void** out) override {
    if (out) *out = nullptr;
    return E_NOINTERFACE;
  }
  // Each list is built as it is handed out and belongs to the caller. S_FALSE tells that fewer
  // than `count` were left; `fetched` may be null.
  HRESULT Next(ULONG count, LPITEMIDLIST* items, ULONG* fetched) override {
    if (!items) return E_INVALIDARG;
    ULONG n = 0;
    while (n < count && m_at < m_items.size()) items[n++] = MakeList(m_items[m_at++]);
    if (fetched) *fetched = n;
    return n == count ? S_OK : S_FALSE;
  }
  HRESULT Skip(ULONG count) override {
    m_at = std::min(m_items.size(), m_at + count);
    return m_at < m_items.size() ? S_OK : S_FALSE;
  }
  HRESULT Reset() override {
    m_at = 0;
    return S_OK;
  }
  HRESULT Clone(IEnumIDList** out) override {
    if (!out) return E_INVALIDARG;
    auto* e = new EnumList(m_items);
    // The copy goes on from the same position and moves independently afterwards.
    e->m_at = m_at;
    *out = e;
    return S_OK;
  }

 private:
  friend class TvxRefCounted<EnumList, IEnumIDList>;
  // Private, with the counting base as friend, so that objects end through Release and not by a
  // plain delete or by leaving a scope.
  ~EnumList() = default;
  std::vector<Names> m_items;
  std::size_t m_at = 0;
};

class ShellFolder final : public TvxRefCounted<ShellFolder, IShellFolder> {
 public:
  // The location is absolute, empty for the desktop, and does not change afterwards. Nothing about
  // the disk is cached, so an object may outlive its folder; its calls then report errors.
  explicit ShellFolder(Names location) : m_location(std::move(location)) {}
  const Names& Location() const { return m_location; }

  HRESULT QueryInterface(REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    if (IsEqualIID(iid, IID_IShellFolder) || IsEqualIID(iid, IID_IUnknown)) {
      AddRef();
      *out = static_cast<IShellFolder*>(this);
      return S_OK;
    }
    *out = nullptr;
    return E_NOINTERFACE;
  }

  // What is accepted depends on the folder: the desktop takes "::" names, full paths and names
  // below the desktop folder; the computer takes full paths; drives and folders take relative
  // paths. Each component must exist.
  HRESULT ParseDisplayName(HWND, void*, LPWSTR name, ULONG* eaten, LPITEMIDLIST* out, ULONG* attributes) override {
    if (!name || !out) return E_INVALIDARG;
    *out = nullptr;
    std::wstring text = name;
    Names rel;
    Item here = Resolve(m_location);
    bool ok = false;
    if (here.kind == Kind::Desktop) {
      if (text == kComputer || text == kControlPanel) {
        rel.push_back(text);
        ok = true;
      } else if (text.size() >= 2 && text[1] == L':') {
        ok = ParsePath(text, &rel);
      } else if (text.compare(0, std::wcslen(kComputer) + 1, std::wstring(kComputer) + L"\\") == 0) {
        // Cuts the eleven characters of "::Computer\", so "::Computer\C:\a" is parsed as "C:\a".
        ok = ParsePath(text.substr(std::wcslen(kComputer) + 1), &rel);
      } else {
        ok = !text.empty() && ParseBelow(here.path, text, &rel);
      }
    } else if (here.kind == Kind::Computer) {
      Names full;
      ok = ParsePath(text, &full);
      // ParsePath counts from the desktop; its first name is this very folder and is dropped to
      // make the list relative.
      if (ok) rel.assign(full.begin() + 1, full.end());
    } else if (here.kind == Kind::Drive || here.kind == Kind::Path) {
      ok = !text.empty() && (!here.letter || DriveReady(here.letter)) && ParseBelow(here.path, text, &rel);
    }
    // A text of separators alone parses without error but names nothing, so the empty result is
    // refused too.
    if (!ok || rel.empty()) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
    *out = MakeList(rel);
    if (!*out) return E_OUTOFMEMORY;
    // Parsing is all or nothing, so on success the whole text was used.
    if (eaten) *eaten = static_cast<ULONG>(text.size());
    // On entry the bits asked about, on return those of them the item has. Resolve needs absolute
    // names, hence the location in front.
    if (attributes) {
      Names abs = m_location;
      abs.insert(abs.end(), rel.begin(), rel.end());
      *attributes &= AttributesOf(Resolve(abs), *attributes);
    }
    return S_OK;
  }

  HRESULT EnumObjects(HWND, DWORD flags, IEnumIDList** out) override {
    if (!out) return E_INVALIDARG;
    *out = nullptr;
    std::vector<Names> items;
    Item here = Resolve(m_location);
    const bool folders = flags & SHCONTF_FOLDERS, files = flags & SHCONTF_NONFOLDERS,
               hidden = flags & SHCONTF_INCLUDEHIDDEN;
    // Items are single names relative to this folder, as BindToObject and the others expect them.
    auto addListing = [&](const std::wstring& folder) {
      for (const WIN32_FIND_DATAW& fd : List(folder)) {
        bool dir = fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY;
        if ((dir && !folders) || (!dir && !files)) continue;
        if ((fd.dwFileAttributes & FILE_ATTRIBUTE_HIDDEN) && !hidden) continue;
        items.push_back({fd.cFileName});
      }
    };
    switch (here.kind) {
      case Kind::Desktop:
        // The order is fixed here: computer, sorted disk entries, control panel. The virtual items
        // appear even when the desktop folder is missing from the disk.
        if (folders) items.push_back({kComputer});
        if (IsDir(here.path)) addListing(here.path);
        if (folders) items.push_back({kControlPanel});
        break;
      case Kind::Computer:
        if (folders) {
          // Bit 0 is drive A: a mask of 4 gives i = 2 and the record "C:\". Drives are listed
          // whether ready or not.
          DWORD mask = GetLogicalDrives();
          for (int i = 0; i < 26; ++i)
            if (mask & (1u << i)) items.push_back({std::wstring(1, static_cast<wchar_t>(L'A' + i)) + L":\\"});
        }
        break;
      case Kind::ControlPanel:
        break;
      case Kind::Drive:
      case Kind::Path:
        // Asked first, so that a drive without a medium is reported as not ready rather than as a
        // missing folder.
        if (here.letter && !DriveReady(here.letter)) return HRESULT_FROM_WIN32(ERROR_NOT_READY);
        if (!IsDir(here.path)) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
        addListing(here.path);
        break;
      case Kind::None:
        return E_FAIL;
    }
    *out = new EnumList(std::move(items));
    return S_OK;
  }

  HRESULT BindToObject(LPCITEMIDLIST item, void*, REFIID iid, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    Names rel = NamesOf(item);
    if (!item || rel.empty()) return E_INVALIDARG;
    Names abs = m_location;
    abs.insert(abs.end(), rel.begin(), rel.end());
    Item it = Resolve(abs);
    // A drive is accepted without a test of readiness; the error comes when it is enumerated. A
    // file cannot be bound to.
    bool folder = it.kind == Kind::Computer || it.kind == Kind::ControlPanel || it.kind == Kind::Drive ||
                  (it.kind == Kind::Path && IsDir(it.path));
    if (!folder) return E_FAIL;
    auto* f = new ShellFolder(std::move(abs));
    HRESULT hr = f->QueryInterface(iid, out);
    // QueryInterface took a reference for the caller; this drops the one from creation, so an
    // interface that is not supported also destroys the object.
    f->Release();
    return hr;
  }

  HRESULT BindToStorage(LPCITEMIDLIST, void*, REFIID, void** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }

  HRESULT CompareIDs(LPARAM, LPCITEMIDLIST a, LPCITEMIDLIST b) override {
    if (!a || !b) return E_INVALIDARG;
    Names na = NamesOf(a), nb = NamesOf(b);
    int r = 0;
    std::size_t i = 0;
    // Stops at the first difference; when one list is the beginning of the other, the shorter
    // comes first.
    for (; i < na.size() && i < nb.size() && r == 0; ++i) r = CompareName(na[i], nb[i]);
    if (r == 0 && na.size() != nb.size()) r = na.size() < nb.size() ? -1 : 1;
    // The order travels in the low 16 bits of a success code, -1 as 0xFFFF; the caller casts them
    // to short to get the sign back.
    return MAKE_HRESULT(0, 0, static_cast<USHORT>(static_cast<short>(r)));
  }

  HRESULT CreateViewObject(HWND, REFIID, void** out) override {
    if (out) *out = nullptr;
    return E_NOTIMPL;
  }

  HRESULT GetAttributesOf(UINT count, LPCITEMIDLIST* items, ULONG* inOut) override {
    if (!inOut || (count && !items)) return E_INVALIDARG;
    ULONG asked = *inOut;
    // No items means the question is about the folder itself. Otherwise all bits start set and
    // each item clears those it lacks, leaving what the whole selection shares; one missing item
    // clears them all.
    ULONG all = count ? ~0u : AttributesOf(Resolve(m_location), asked);
    for (UINT i = 0; i < count; ++i) {
      Names abs = m_location;
      Names rel = NamesOf(items[i]);
      abs.insert(abs.end(), rel.begin(), rel.end());
      all &= AttributesOf(Resolve(abs), asked);
    }
    *inOut = asked & all;
    return S_OK;
  }

  // Context menus of existing files and folders; the virtual items have none.
  HRESULT GetUIObjectOf(HWND, UINT count, LPCITEMIDLIST* items, REFIID iid, UINT*, void** out) override {
    if (!out) return E_POINTER;
    *out = nullptr;
    if (!IsEqualIID(iid, IID_IContextMenu) && !IsEqualIID(iid, IID_IContextMenu2)) return E_NOINTERFACE;
    if (!count || !items) return E_INVALIDARG;
    std::vector<std::wstring> paths;
    bool allFiles = true;
    for (UINT i = 0; i < count; ++i) {
      Names abs = m_location;
      Names rel = NamesOf(items[i]);
      // An empty list would stand for this folder, which is not an item inside it.
      if (rel.empty()) return E_INVALIDARG;
      abs.insert(abs.end(), rel.begin(), rel.end());
      Item it = Resolve(abs);
      if (it.kind == Kind::Drive) {
        allFiles = false;
      } else if (it.kind == Kind::Path && Attributes(it.path) != INVALID_FILE_ATTRIBUTES) {
        if (IsDir(it.path)) allFiles = false;
      } else {
        // One virtual or missing item refuses the menu for the whole selection.
        return E_FAIL;
      }
      paths.push_back(it.path);
    }
    return tvx_shell_make_context_menu(paths, allFiles, iid, out);
  }

  // A null or empty item names the folder itself. The string in `name` is the caller's to free.
  HRESULT GetDisplayNameOf(LPCITEMIDLIST item, DWORD flags, STRRET* name) override {
    if (!name) return E_INVALIDARG;
    Names abs = m_location;
    Names rel = NamesOf(item);
    abs.insert(abs.end(), rel.begin(), rel.end());
    if (Resolve(abs).kind == Kind::None) return E_INVALIDARG;
    return MakeStrRet(DisplayName(abs, flags), name);
  }

  HRESULT SetNameOf(HWND, LPCITEMIDLIST item, LPCWSTR name, DWORD, LPITEMIDLIST* out) override {
    if (out) *out = nullptr;
    Names rel = NamesOf(item);
    // Only a direct child can be renamed, and a separator in the new name would turn the rename
    // into a move to another folder.
    if (!name || !*name || rel.size() != 1 || std::wcspbrk(name, L"\\/:*?\"<>|")) return E_INVALIDARG;
    Item here = Resolve(m_location);
    // Only these kinds have a path on disk to rename within.
    if (here.kind != Kind::Drive && here.kind != Kind::Path && here.kind != Kind::Desktop) return E_FAIL;
    std::wstring folder = here.path;
    if (folder.empty() || folder.back() != L'\\') folder += L'\\';
    if (!MoveFileW((folder + rel[0]).c_str(), (folder + name).c_str())) return HRESULT_FROM_WIN32(GetLastError());
    if (out) *out = MakeList({name});
    return S_OK;
  }

 private:
  friend class TvxRefCounted<ShellFolder, IShellFolder>;
  ~ShellFolder() = default;
  Names m_location;
};

}  // namespace

HRESULT SHGetMalloc(IMalloc** out) {
  if (!out) return E_INVALIDARG;
  *out = &Malloc();
  return S_OK;
}

HRESULT SHGetDesktopFolder(IShellFolder** out) {
  if (!out) return E_INVALIDARG;
  *out = new ShellFolder({});
  return S_OK;
}

void* CoTaskMemAlloc(SIZE_T size) {
  return Malloc().Alloc(size);
}

void CoTaskMemFree(void* p) {
  Malloc().Free(p);
}

// Consumes the string: it is freed and its pointer cleared, so `ret` holds nothing to free
// afterwards. Text longer than size - 1 characters is cut.
HRESULT StrRetToBufW(STRRET* ret, LPCITEMIDLIST, LPWSTR buf, UINT size) {
  if (!ret || !buf || !size) return E_INVALIDARG;
  buf[0] = L'\0';
  if (ret->uType != STRRET_WSTR) return E_FAIL;
  if (ret->pOleStr) {
    wcsncpy(buf, ret->pOleStr, size - 1);
    // wcsncpy writes no terminator when the text fills the count.
    buf[size - 1] = L'\0';
    Malloc().Free(ret->pOleStr);
    ret->pOleStr = nullptr;
  }
  return S_OK;
}

HRESULT SHGetSpecialFolderLocation(HWND, int folder, LPITEMIDLIST* out) {
  if (!out) return E_INVALIDARG;
  *out = nullptr;
  Names names;
  switch (folder) {
    case CSIDL_DESKTOP:
      break;
    case CSIDL_DRIVES:
      names.push_back(kComputer);
      break;
    case CSIDL_CONTROLS:
      names.push_back(kControlPanel);
      break;
    // The desktop's folder as a place on disk, not as the root: "C:\Desktop" gives {"::Computer",
    // "C:\", "Desktop"}. It must exist, unlike the empty list of CSIDL_DESKTOP.
    case CSIDL_DESKTOPDIRECTORY:
      if (!ParsePath(DesktopFolder(), &names)) return E_FAIL;
      break;
    default:
      return E_INVALIDARG;
  }
  *out = MakeList(names);
  return *out ? S_OK : E_OUTOFMEMORY;
}

HRESULT SHGetDataFromIDListW(IShellFolder* folder, LPCITEMIDLIST item, int format, void* out, int size) {
  // The absolute location is known only to this file's own folder class, so another implementation
  // of the interface is refused.
  auto* f = dynamic_cast<ShellFolder*>(folder);
  if (!f || !item || !out || format != SHGDFIL_FINDDATA || size < static_cast<int>(sizeof(WIN32_FIND_DATAW)))
    return E_INVALIDARG;
  Names abs = f->Location();
  Names rel = NamesOf(item);
  abs.insert(abs.end(), rel.begin(), rel.end());
  Item it = Resolve(abs);
  // Drives and virtual items have no directory entry to give find data from.
  if (it.kind != Kind::Path) return E_INVALIDARG;
  if (it.letter && !DriveReady(it.letter)) return HRESULT_FROM_WIN32(ERROR_NOT_READY);
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW(it.path.c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return HRESULT_FROM_WIN32(ERROR_FILE_NOT_FOUND);
  FindClose(h);
  std::memcpy(out, &fd, sizeof fd);
  return S_OK;
}

BOOL SHGetPathFromIDListW(PCIDLIST_ABSOLUTE item, LPWSTR path) {
  if (!path) return FALSE;
  // Cleared before the checks, so each later failure leaves an empty string. The buffer must hold
  // MAX_PATH characters.
  path[0] = L'\0';
  if (!item) return FALSE;
  Item it = Resolve(NamesOf(item));
  if (it.kind != Kind::Desktop && it.kind != Kind::Drive && it.kind != Kind::Path) return FALSE;
  if (it.letter && !DriveReady(it.letter)) return FALSE;
  // The terminator needs a place too, so 259 characters is the longest path that fits.
  if (it.path.size() >= MAX_PATH || Attributes(it.path) == INVALID_FILE_ATTRIBUTES) return FALSE;
  wcscpy(path, it.path.c_str());
  return TRUE;
}

// Names come from one of three sources: an id list passed in place of the path, a path taken as
// text with the caller's attributes, or a path that must exist. From there on all three share one
// course. 0 means failure.
DWORD_PTR SHGetFileInfoW(LPCWSTR path, DWORD attributes, SHFILEINFOW* info, UINT size, UINT flags) {
  if (!path) return 0;
  Names abs;
  bool folder = false;
  if (flags & SHGFI_PIDL) {
    // With SHGFI_PIDL the pointer is an id list in disguise and is never read as text.
    if (!Walk(path, static_cast<std::size_t>(-1) / 2, &abs)) return 0;
  } else if (flags & SHGFI_USEFILEATTRIBUTES) {
    std::wstring text = path;
    // An existing path gets the disk's spelling; one that does not exist is taken by its text
    // alone, so a type or icon can be had for a file yet to be made.
    if (!ParsePath(text, &abs)) {
      std::unique_ptr<ITEMIDLIST, void (*)(void*)> lexical(tvx_shell_idlist_from_path(text), CoTaskMemFree);
      abs = NamesOf(lexical.get());
    }
  } else if (!ParsePath(path, &abs)) {
    return 0;
  }
  Item it = Resolve(abs);
  if (it.kind == Kind::None) return 0;
  // Here the caller's attributes decide between folder and file; the disk decides in the other
  // case. Drives and virtual items count as folders in both.
  if (flags & SHGFI_USEFILEATTRIBUTES)
    folder = it.kind != Kind::Path || (attributes & FILE_ATTRIBUTE_DIRECTORY);
  else
    folder = it.kind != Kind::Path || IsDir(it.path);
  if (!(flags & SHGFI_USEFILEATTRIBUTES) && it.kind == Kind::Path && Attributes(it.path) == INVALID_FILE_ATTRIBUTES)
    return 0;
  const std::wstring name = LastRecord(abs);
  // `info` may be null for a caller that wants only the image list; a structure smaller than
  // expected is left untouched.
  if (info && size >= sizeof(SHFILEINFOW)) {
    // No icon handle is made: the caller draws by the index set on the next line.
    if (flags & SHGFI_ICON) info->hIcon = nullptr;
    if (flags & (SHGFI_SYSICONINDEX | SHGFI_ICON)) info->iIcon = IconOf(it, folder, flags & SHGFI_OPENICON, name);
    if (flags & SHGFI_DISPLAYNAME) {
      wcsncpy(info->szDisplayName, DisplayName(abs, SHGDN_NORMAL).c_str(), MAX_PATH - 1);
      info->szDisplayName[MAX_PATH - 1] = L'\0';
    }
    if (flags & SHGFI_TYPENAME) {
      wcsncpy(info->szTypeName, TypeName(it, folder, name).c_str(), 79);
      info->szTypeName[79] = L'\0';
    }
    if (flags & SHGFI_ATTRIBUTES) info->dwAttributes = AttributesOf(it, ~0u);
  }
  // The image list takes the place of the plain 1 as the result, and `iIcon` is an index into it.
  if (flags & SHGFI_SYSICONINDEX) return tvx_shell_system_image_list(flags & SHGFI_SMALLICON);
  return 1;
}

// Trailing backslashes go, but "C:\" keeps its own because a root needs it, hence the length of 3.
// Existing folder objects follow the change at their next call, as they resolve each time.
void tvx_shell_set_desktop_folder(const std::wstring& path) {
  std::lock_guard<std::mutex> lock(g_mutex);
  g_desktop = path;
  while (g_desktop.size() > 3 && g_desktop.back() == L'\\') g_desktop.pop_back();
}

std::wstring tvx_shell_desktop_folder() {
  return DesktopFolder();
}

// For bytes whose length is known: the walk stays within `limit`. `joined` gets the form
// "|::Computer|C:\|a" and is left alone when the list is malformed.
bool tvx_shell_walk_idlist(const void* bytes, std::size_t limit, std::wstring* joined) {
  Names names;
  if (!Walk(bytes, limit, &names)) return false;
  if (joined) {
    joined->clear();
    for (const std::wstring& n : names) *joined += L"|" + n;
  }
  return true;
}

// Purely textual, so the path need not exist and keeps the caller's spelling, apart from the drive
// letter, which is made upper case. Null for a path without a drive; the caller frees the list.
LPITEMIDLIST tvx_shell_idlist_from_path(const std::wstring& path) {
  std::wstring normal = tvx_normalize_windows_path(path.c_str());
  if (normal.size() < 2 || normal[1] != L':') return nullptr;
  Names abs{kComputer, std::wstring(1, static_cast<wchar_t>(std::towupper(normal[0]))) + L":\\"};
  // The text after "C:" starts with a separator, which SplitPath drops.
  for (const std::wstring& part : SplitPath(normal.substr(2))) abs.push_back(part);
  return MakeList(abs);
}

// Unlike SHGetPathFromIDListW, this checks neither that the path exists nor its length, so it also
// serves lists made from text alone.
std::wstring tvx_shell_idlist_path(LPCITEMIDLIST item) {
  if (!item) return L"";
  Item it = Resolve(NamesOf(item));
  return it.kind == Kind::Desktop || it.kind == Kind::Drive || it.kind == Kind::Path ? it.path : L"";
}
