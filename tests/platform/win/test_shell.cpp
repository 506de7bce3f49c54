// The shell namespace stand-in: id lists, the desktop's items, folder objects and file information.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "test_support.h"
#include "win/shell.h"
#include "win/win.h"

namespace {

std::string Sb(const std::string& rel) {
  return tvxtest::SandboxDir() + rel;
}

// Owns a list from the shell allocator.
struct Pidl {
  // Tests fill p through &item.p as an out parameter, so it must still be null then; a second fill
  // would lose the first list. Keep a Pidl where it was made: a copy would hold the same pointer
  // and free it twice.
  LPITEMIDLIST p = nullptr;
  ~Pidl() { CoTaskMemFree(p); }
};

// Puts a bar before each name, so the list for C:\Work reads |::Computer|C:\|Work. The 4096 is
// only an upper bound in bytes, not the list's size, so the walk relies on the list's own
// terminator. A bad list fails the test but does not stop it.
std::wstring Joined(LPCITEMIDLIST item) {
  std::wstring joined;
  EXPECT_TRUE(tvx_shell_walk_idlist(item, 4096, &joined));
  return joined;
}

// A null item asks for the folder's own name. Failure comes back as a marker text, so it shows up
// as a mismatch in the caller's comparison.
std::wstring Name(IShellFolder* folder, LPCITEMIDLIST item, DWORD flags) {
  STRRET ret;
  if (FAILED(folder->GetDisplayNameOf(item, flags, &ret))) return L"<failed>";
  wchar_t buf[264];
  StrRetToBufW(&ret, item, buf, 264);
  return buf;
}

// Every item of a folder, by its record (the in-folder parsing name).
std::vector<std::wstring> Enumerate(IShellFolder* folder, DWORD flags) {
  std::vector<std::wstring> names;
  IEnumIDList* e = nullptr;
  // EnumObjects may answer S_FALSE with a null enumerator, which FAILED does not catch; hence the
  // second check.
  if (FAILED(folder->EnumObjects(nullptr, flags, &e)) || !e) return {L"<failed>"};
  LPITEMIDLIST item = nullptr;
  ULONG got = 0;
  while (e->Next(1, &item, &got) == S_OK && got == 1) {
    names.push_back(Name(folder, item, SHGDN_FORPARSING | SHGDN_INFOLDER));
    // Next hands over a newly allocated list each time, so it is freed as soon as its name has
    // been taken.
    CoTaskMemFree(item);
  }
  e->Release();
  return names;
}

// Parses the path relative to parent, then binds to the resulting list; null means either step
// failed. The list is freed on return, while the folder belongs to the caller, who must Release
// it.
IShellFolder* Bind(IShellFolder* parent, const wchar_t* path) {
  Pidl item;
  // ParseDisplayName takes a non-const buffer, so the text is copied into a string that may be
  // written to.
  std::wstring text = path;
  if (FAILED(parent->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &item.p, nullptr))) return nullptr;
  IShellFolder* folder = nullptr;
  if (FAILED(parent->BindToObject(item.p, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder))))
    return nullptr;
  return folder;
}

// Every test here sees the same small tree, written in the sandbox and reached as C:\ShTest.
// Drives are reset before and after because some tests add E: or F:, which must not show up in the
// next test's listings.
class ShellNamespace : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_reset_drives();
    tvxtest::WriteFile(Sb("/ShTest/Work/b.dwg"), "AC1032");
    tvxtest::WriteFile(Sb("/ShTest/Work/a.txt"), "text");
    tvxtest::WriteFile(Sb("/ShTest/Work/.hidden"), "h");
    // The nested folder is what makes Sub report SFGAO_HASSUBFOLDER in the attribute checks.
    tvxtest::WriteFile(Sb("/ShTest/Work/Sub/Deeper/x.dxf"), "0");
    tvxtest::WriteFile(Sb("/ShTest/Desk/Plans/p.dwg"), "AC1032");
    tvx_shell_set_desktop_folder(L"C:\\ShTest\\Desk");
    ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
  }
  void TearDown() override {
    // TearDown also runs when the assertion in SetUp has failed, and desktop may then still be
    // null.
    if (desktop) desktop->Release();
    tvx_reset_drives();
  }
  IShellFolder* desktop = nullptr;
};

TEST(ShellIdList, RecordsCarryTheirLengthAndAUtf16Name) {
  Pidl item{tvx_shell_idlist_from_path(L"c:/Work\\図面")};
  ASSERT_NE(item.p, nullptr);
  const auto* bytes = reinterpret_cast<const unsigned char*>(item.p);
  // The length is stored low byte first and counts its own two bytes: ten UTF-16 units take 20
  // bytes, so the record is 22 long.
  EXPECT_EQ(bytes[0] | (bytes[1] << 8), 2 + 2 * 10);  // "::Computer"
  EXPECT_EQ(bytes[2], ':');
  EXPECT_EQ(bytes[3], 0);
  EXPECT_EQ(Joined(item.p), L"|::Computer|C:\\|Work|図面");
  EXPECT_EQ(tvx_shell_idlist_path(item.p), L"C:\\Work\\図面");

  // The byte count passed in limits the walk. In the valid one-record row, length 4 covers itself
  // and one character, and a zero length then ends the list. The row starting with 40 claims more
  // than its six bytes, and a single byte cannot even hold a length.
  struct Case {
    std::vector<unsigned char> bytes;
    bool ok;
  } cases[] = {
      {{0, 0}, true},                // the empty list: the desktop
      {{4, 0, 'A', 0, 0, 0}, true},  // one record "A"
      {{4, 0, 'A', 0}, false},       // no terminator
      {{5, 0, 'A', 0, 'B', 0, 0}, false},  // odd length
      {{1, 0, 0, 0}, false},         // shorter than its own length field
      {{40, 0, 'A', 0, 0, 0}, false},  // runs past the end
      {{0}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tvx_shell_walk_idlist(c.bytes.data(), c.bytes.size(), nullptr), c.ok) << c.bytes.size();
}

TEST(ShellIdList, TheAllocatorKnowsItsBlocks) {
  IMalloc* malloc = nullptr;
  ASSERT_EQ(SHGetMalloc(&malloc), S_OK);
  void* p = malloc->Alloc(10);
  EXPECT_EQ(malloc->GetSize(p), 10u);
  EXPECT_EQ(malloc->DidAlloc(p), 1);
  // Realloc may move the block, so the old pointer must be replaced before anything else uses it.
  p = malloc->Realloc(p, 30);
  EXPECT_EQ(malloc->GetSize(p), 30u);
  malloc->Free(p);
  malloc->Free(nullptr);
}

TEST_F(ShellNamespace, TheDesktopHoldsTheComputerItsFolderAndTheControlPanel) {
  // Comparing whole vectors checks the order too: the computer, then the desktop folder's own
  // subfolder, then the control panel.
  EXPECT_EQ(Enumerate(desktop, SHCONTF_FOLDERS),
            (std::vector<std::wstring>{L"::Computer", L"Plans", L"::ControlPanel"}));
  EXPECT_EQ(Name(desktop, nullptr, SHGDN_NORMAL), L"デスクトップ");
  EXPECT_EQ(Name(desktop, nullptr, SHGDN_FORPARSING), L"C:\\ShTest\\Desk");

  Pidl computer, panel;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DRIVES, &computer.p), S_OK);
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_CONTROLS, &panel.p), S_OK);
  EXPECT_EQ(Name(desktop, computer.p, SHGDN_NORMAL), L"コンピューター");
  EXPECT_EQ(Name(desktop, panel.p, SHGDN_NORMAL), L"コントロール パネル");
  wchar_t path[MAX_PATH];
  EXPECT_FALSE(SHGetPathFromIDListW(panel.p, path));  // no file-system path
  // path was not initialised, so this holds only if the failing call itself writes an empty
  // string.
  EXPECT_STREQ(path, L"");

  TvxDrive cd;
  cd.root = Sb("/ShTest");
  cd.type = DRIVE_CDROM;
  cd.label = L"DISC";
  tvx_set_drive(L'E', cd);
  IShellFolder* drives = nullptr;
  ASSERT_EQ(desktop->BindToObject(computer.p, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&drives)), S_OK);
  // Only C: has a fixed place, at the front; E: is searched for, so further drives in the list do
  // not matter.
  std::vector<std::wstring> letters = Enumerate(drives, SHCONTF_FOLDERS);
  EXPECT_EQ(letters.front(), L"C:\\");
  EXPECT_NE(std::find(letters.begin(), letters.end(), L"E:\\"), letters.end());
  Pidl e;
  std::wstring text = L"E:\\";
  ASSERT_EQ(drives->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &e.p, nullptr), S_OK);
  EXPECT_EQ(Name(drives, e.p, SHGDN_NORMAL), L"DISC (E:)");
  EXPECT_EQ(Name(drives, e.p, SHGDN_FORPARSING), L"E:\\");
  // The attribute word goes both ways: the bits set on entry are the ones asked about, and the
  // call leaves those that apply. All ones asks for everything.
  ULONG attributes = ~0u;
  LPCITEMIDLIST one = e.p;
  drives->GetAttributesOf(1, &one, &attributes);
  // 0x77 covers copy, move, link, rename, delete and property sheet. The expected 0x44 leaves only
  // link and property sheet, whereas items inside a folder are expected to have all of 0x77.
  EXPECT_EQ(attributes & SFGAO_CAPABILITYMASK & 0x77, 0x44u);  // drives sort in a group of their own
  EXPECT_TRUE(attributes & SFGAO_FOLDER);
  drives->Release();
}

TEST_F(ShellNamespace, FoldersParseBindAndListWhatTheFileSystemHolds) {
  IShellFolder* work = Bind(desktop, L"c:\\shtest\\WORK");
  ASSERT_NE(work, nullptr);
  EXPECT_EQ(Name(work, nullptr, SHGDN_FORPARSING), L"C:\\ShTest\\Work");  // the case on disk
  EXPECT_EQ(Enumerate(work, SHCONTF_FOLDERS), (std::vector<std::wstring>{L"Sub"}));
  EXPECT_EQ(Enumerate(work, SHCONTF_NONFOLDERS), (std::vector<std::wstring>{L"a.txt", L"b.dwg"}));
  EXPECT_EQ(Enumerate(work, SHCONTF_FOLDERS | SHCONTF_NONFOLDERS | SHCONTF_INCLUDEHIDDEN),
            (std::vector<std::wstring>{L".hidden", L"a.txt", L"b.dwg", L"Sub"}));

  Pidl sub, file, hidden;
  std::wstring s = L"sub", f = L"B.DWG", h = L".hidden";
  ASSERT_EQ(work->ParseDisplayName(nullptr, nullptr, s.data(), nullptr, &sub.p, nullptr), S_OK);
  ASSERT_EQ(work->ParseDisplayName(nullptr, nullptr, f.data(), nullptr, &file.p, nullptr), S_OK);
  ASSERT_EQ(work->ParseDisplayName(nullptr, nullptr, h.data(), nullptr, &hidden.p, nullptr), S_OK);
  // Bits in set must all be present and bits in clear all absent; any other attribute is left
  // unchecked.
  struct Case {
    LPCITEMIDLIST item;
    ULONG set, clear;
  } cases[] = {
      {sub.p, SFGAO_FOLDER | SFGAO_FILESYSTEM | SFGAO_HASSUBFOLDER | 0x77, SFGAO_GHOSTED},
      {file.p, SFGAO_FILESYSTEM | 0x77, SFGAO_FOLDER | SFGAO_DROPTARGET},
      {hidden.p, SFGAO_GHOSTED | SFGAO_HIDDEN, SFGAO_FOLDER},
  };
  for (const Case& c : cases) {
    // Set afresh for each item, since the previous call has cleared bits in its own copy and those
    // would no longer be asked about.
    ULONG a = ~0u;
    LPCITEMIDLIST one = c.item;
    ASSERT_EQ(work->GetAttributesOf(1, &one, &a), S_OK);
    EXPECT_EQ(a & c.set, c.set) << Joined(c.item);
    EXPECT_EQ(a & c.clear, 0u) << Joined(c.item);
  }
  EXPECT_EQ(Name(work, file.p, SHGDN_NORMAL), L"b.dwg");
  EXPECT_EQ(Name(work, file.p, SHGDN_FORPARSING), L"C:\\ShTest\\Work\\b.dwg");
  EXPECT_EQ(Name(work, file.p, SHGDN_FORPARSING | SHGDN_INFOLDER), L"b.dwg");

  // A file is no folder to bind; names that are not there do not parse.
  IShellFolder* none = nullptr;
  EXPECT_TRUE(FAILED(work->BindToObject(file.p, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&none))));
  Pidl missing;
  std::wstring m = L"nothing.dwg";
  EXPECT_TRUE(FAILED(work->ParseDisplayName(nullptr, nullptr, m.data(), nullptr, &missing.p, nullptr)));
  // A failed parse must leave the out pointer null, or the destructor would free a stray address.
  EXPECT_EQ(missing.p, nullptr);
  EXPECT_EQ(Bind(desktop, L"C:\\ShTest\\Work\\b.dwg\\x"), nullptr);

  // The order of names: 16 bits, without regard to case, shorter lists first.
  Pidl a, b;
  std::wstring an = L"a.txt";
  work->ParseDisplayName(nullptr, nullptr, an.data(), nullptr, &a.p, nullptr);
  // CompareIDs returns its order in the low 16 bits of a success code. "Before" is 0xFFFF there,
  // which HRESULT_CODE gives as 65535; only the cast to short turns it into -1.
  EXPECT_EQ(static_cast<short>(HRESULT_CODE(work->CompareIDs(0, a.p, file.p))), -1);
  EXPECT_EQ(static_cast<short>(HRESULT_CODE(work->CompareIDs(0, file.p, a.p))), 1);
  EXPECT_EQ(HRESULT_CODE(work->CompareIDs(0, file.p, file.p)), 0u);
  work->Release();
}

TEST_F(ShellNamespace, ANotReadyDriveNeitherParsesNorLists) {
  TvxDrive d;
  d.root = Sb("/ShTest");
  d.ready = false;
  tvx_set_drive(L'F', d);
  Pidl item;
  std::wstring text = L"F:\\Work";
  EXPECT_TRUE(FAILED(desktop->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &item.p, nullptr)));
  // Parsing has just been shown to refuse this drive, so the root's list is built straight from
  // the path. Binding to it still succeeds; it is the listing that fails.
  Pidl root{tvx_shell_idlist_from_path(L"F:\\")};
  IShellFolder* f = nullptr;
  ASSERT_EQ(desktop->BindToObject(root.p, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&f)), S_OK);
  IEnumIDList* e = nullptr;
  EXPECT_TRUE(FAILED(f->EnumObjects(nullptr, SHCONTF_FOLDERS, &e)));
  f->Release();
}

TEST_F(ShellNamespace, RenamesGiveTheNewItem) {
  tvxtest::WriteFile(Sb("/ShTest/Ren/old.dwg"), "x");
  IShellFolder* ren = Bind(desktop, L"C:\\ShTest\\Ren");
  ASSERT_NE(ren, nullptr);
  Pidl old, renamed;
  std::wstring o = L"old.dwg";
  ren->ParseDisplayName(nullptr, nullptr, o.data(), nullptr, &old.p, nullptr);
  ASSERT_EQ(ren->SetNameOf(nullptr, old.p, L"new.dwg", SHGDN_NORMAL, &renamed.p), S_OK);
  EXPECT_EQ(Joined(renamed.p), L"|new.dwg");
  // Looks the new name up through the file API, to show that the file itself was renamed and not
  // just the id list.
  EXPECT_EQ(GetFileAttributesW(L"C:\\ShTest\\Ren\\new.dwg"), FILE_ATTRIBUTE_ARCHIVE);
  // A name with a separator is refused. The null last argument means the caller does not want the
  // new list.
  EXPECT_TRUE(FAILED(ren->SetNameOf(nullptr, renamed.p, L"a/b", SHGDN_NORMAL, nullptr)));
  ren->Release();
}

TEST_F(ShellNamespace, FileInformationHasConstantIconsAndTypes) {
  struct Case {
    const wchar_t* path;
    UINT flags;
    int icon;
    const wchar_t* type;
  } cases[] = {
      {L"C:\\ShTest\\Work\\b.dwg", 0, kTvxIconDrawing, L"DWG ファイル"},
      {L"C:\\ShTest\\Work\\a.txt", 0, kTvxIconFile, L"TXT ファイル"},
      {L"C:\\ShTest\\Work\\Sub", 0, kTvxIconFolder, L"ファイル フォルダー"},
      {L"C:\\ShTest\\Work\\Sub", SHGFI_OPENICON, kTvxIconFolderOpen, L"ファイル フォルダー"},
      {L"C:\\", 0, kTvxIconDrive, L"ローカル ディスク"},
  };
  for (const Case& c : cases) {
    SHFILEINFOW info{};
    DWORD_PTR list = SHGetFileInfoW(c.path, 0, &info, sizeof info,
                                    c.flags | SHGFI_SYSICONINDEX | SHGFI_SMALLICON | SHGFI_TYPENAME);
    EXPECT_NE(list, 0u) << c.path;
    // With SHGFI_SYSICONINDEX the return value is the image list itself, the same small one for
    // every path; the large one checked below must differ.
    EXPECT_EQ(list, tvx_shell_system_image_list(true));
    EXPECT_EQ(info.iIcon, c.icon) << c.path;
    EXPECT_STREQ(info.szTypeName, c.type);
  }
  SHFILEINFOW info{};
  EXPECT_EQ(SHGetFileInfoW(L"C:\\ShTest\\nothing", 0, &info, sizeof info, SHGFI_TYPENAME), 0u);
  EXPECT_NE(SHGetFileInfoW(L"C:\\", 0, &info, sizeof info, SHGFI_SYSICONINDEX), tvx_shell_system_image_list(true));

  Pidl desk;
  ASSERT_EQ(SHGetSpecialFolderLocation(nullptr, CSIDL_DESKTOP, &desk.p), S_OK);
  // SHGFI_PIDL makes the call read its first argument as an id list, hence the cast to a string
  // pointer.
  EXPECT_NE(SHGetFileInfoW(reinterpret_cast<LPCWSTR>(desk.p), 0, &info, sizeof info,
                           SHGFI_PIDL | SHGFI_DISPLAYNAME | SHGFI_SYSICONINDEX),
            0u);
  EXPECT_STREQ(info.szDisplayName, L"デスクトップ");
  EXPECT_EQ(info.iIcon, kTvxIconDesktop);
}

TEST_F(ShellNamespace, FileDataAndPathsComeFromTheFileSystem) {
  tvxtest::WriteFile(Sb("/ShTest/Data/big.dwg"), std::string(1500, 'x'));
  IShellFolder* data = Bind(desktop, L"C:\\ShTest\\Data");
  ASSERT_NE(data, nullptr);
  Pidl file;
  std::wstring f = L"big.dwg";
  data->ParseDisplayName(nullptr, nullptr, f.data(), nullptr, &file.p, nullptr);
  WIN32_FIND_DATAW fd{};
  ASSERT_EQ(SHGetDataFromIDListW(data, file.p, SHGDFIL_FINDDATA, &fd, sizeof fd), S_OK);
  EXPECT_EQ(fd.nFileSizeLow, 1500u);
  EXPECT_STREQ(fd.cFileName, L"big.dwg");
  // A null item stands for the desktop itself, for which no find data is expected.
  EXPECT_TRUE(FAILED(SHGetDataFromIDListW(desktop, nullptr, SHGDFIL_FINDDATA, &fd, sizeof fd)));
  data->Release();

  Pidl abs;
  std::wstring text = L"C:\\ShTest\\Data\\big.dwg";
  ASSERT_EQ(desktop->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &abs.p, nullptr), S_OK);
  wchar_t path[MAX_PATH];
  EXPECT_TRUE(SHGetPathFromIDListW(abs.p, path));
  EXPECT_STREQ(path, L"C:\\ShTest\\Data\\big.dwg");

  // The default action of an item given by its id list shows its path.
  tvx_shell_clear_records();
  SHELLEXECUTEINFOW sei{};
  sei.cbSize = sizeof sei;
  sei.fMask = SEE_MASK_INVOKEIDLIST;
  // lpFile stays null, so the path in the record must have been worked out from the list.
  sei.lpIDList = abs.p;
  sei.nShow = SW_SHOWNORMAL;
  EXPECT_TRUE(ShellExecuteExW(&sei));
  ASSERT_EQ(tvx_shell_records().size(), 1u);
  EXPECT_EQ(tvx_shell_records()[0].file, L"C:\\ShTest\\Data\\big.dwg");
  EXPECT_TRUE(tvx_shell_records()[0].idList);
}

}  // namespace
