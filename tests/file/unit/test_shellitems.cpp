// Shell items of the open and save dialog: id lists, the file list's filter and sort groups, and
// the column texts.
#include <fstream>
#include <vector>

#include "file_contextmenu.h"
#include "file_remarks.h"
#include "file_shellitems.h"
#include "file_unit_fixture.h"
#include "win/outside.h"

namespace {

// Owns one id list and frees it at the end of the scope; CoTaskMemFree accepts null, so a parse
// that failed needs no check. Don't copy a Pidl, as both copies would free the same list, and pass
// &p as an out parameter only while p is still null.
struct Pidl {
  LPITEMIDLIST p = nullptr;
  ~Pidl() { CoTaskMemFree(p); }
};

std::wstring Joined(LPCITEMIDLIST item) {
  std::wstring joined;
  if (!item) return L"<none>";
  EXPECT_TRUE(tvx_shell_walk_idlist(item, 4096, &joined));
  return joined;
}

TEST(ShellItemLists, CopiesCountsAndConcatenations) {
  IMalloc* m = nullptr;
  ASSERT_EQ(SHGetMalloc(&m), S_OK);
  Pidl three{tvx_shell_idlist_from_path(L"C:\\A")};  // ::Computer, C:\, A
  ASSERT_EQ(Tvx_PidlCount(three.p), 3);
  struct Case {
    // Positions count from 1. Position 0 is taken as the first record, 5 of 3 falls back to the
    // last one, and a negative position gives null.
    int n;
    const wchar_t* record;
  } items[] = {{0, L"|::Computer"}, {1, L"|::Computer"}, {2, L"|C:\\"}, {3, L"|A"}, {5, L"|A"}, {-1, L"<none>"}};
  for (const Case& c : items) {
    Pidl one{Tvx_PidlCopyItem(m, three.p, c.n)};
    EXPECT_EQ(Joined(one.p), c.record) << c.n;
  }
  // Asking for 9 records of a three-record list copies just the three.
  Pidl two{Tvx_PidlCopyFirst(m, three.p, 2)}, all{Tvx_PidlCopyFirst(m, three.p, 9)};
  EXPECT_EQ(Joined(two.p), L"|::Computer|C:\\");
  EXPECT_TRUE(Tvx_PidlEqual(all.p, three.p));
  EXPECT_FALSE(Tvx_PidlEqual(two.p, three.p));
  EXPECT_FALSE(Tvx_PidlEqual(nullptr, three.p));

  Pidl a{Tvx_PidlCopyItem(m, three.p, 3)};
  // A null side counts as an empty list. Each result is freed by its own Pidl, so the
  // concatenation must return a new list even then; handing back an operand would free it twice.
  Pidl joined{Tvx_PidlConcat(two.p, a.p)}, alone{Tvx_PidlConcat(nullptr, a.p)}, empty{Tvx_PidlConcat(two.p, nullptr)};
  EXPECT_TRUE(Tvx_PidlEqual(joined.p, three.p));
  EXPECT_EQ(Joined(alone.p), L"|A");
  EXPECT_EQ(Joined(empty.p), L"|::Computer|C:\\");
  Pidl clone{Tvx_PidlClone(m, three.p)};
  EXPECT_TRUE(Tvx_PidlEqual(clone.p, three.p));
  // Two null sides still give a real list, one with no records, rather than null.
  Pidl desktop{Tvx_PidlConcat(nullptr, nullptr)};
  EXPECT_EQ(Tvx_PidlCount(desktop.p), 0);
  EXPECT_EQ(Tvx_PidlCopyItem(m, desktop.p, 0), nullptr);  // an empty list has no record

  // The same item through the folder's order, which ignores case.
  Pidl upper{tvx_shell_idlist_from_path(L"C:\\a")};
  EXPECT_TRUE(Tvx_PidlSameItem(nullptr, upper.p, three.p));
  EXPECT_FALSE(Tvx_PidlEqual(upper.p, three.p));
}

TEST(ShellItemTexts, SizesTimesAndFreeSpace) {
  struct Size {
    // The two halves form one 64-bit size, which is rounded up to whole KB: {1, 1} is 4294967297
    // bytes, one byte over 4194304 KB, hence 4194305KB.
    DWORD high, low;
    const wchar_t* text;
  } sizes[] = {{0, 0, L"0KB"}, {0, 1, L"1KB"}, {0, 1024, L"1KB"}, {0, 1025, L"2KB"}, {1, 1, L"4194305KB"}};
  for (const Size& s : sizes) {
    CString out;
    Tvx_FormatSizeKB(out, s.high, s.low);
    EXPECT_STREQ(out, s.text);
  }
  struct Free {
    // Values below 100 in their unit show one decimal and larger ones none: 1536 / 1024 is 1.5KB,
    // while 102400 / 1024 is 100KB.
    ULONGLONG bytes;
    const wchar_t* text;
  } frees[] = {
      {1023, L"空きディスク容量: 1023バイト"},
      {99, L"空きディスク容量: 99.0バイト"},
      {1536, L"空きディスク容量: 1.5KB"},
      {102400, L"空きディスク容量: 100KB"},
      {12ull * 1024 * 1024 * 1024 + 512ull * 1024 * 1024, L"空きディスク容量: 12.5GB"},
      {512ull * 1024 * 1024 * 1024, L"空きディスク容量: 512GB"},
      {3ull * 1024 * 1024 * 1024 * 1024 * 1024, L"空きディスク容量: 3072TB"},  // TB is the last unit
  };
  for (const Free& f : frees) {
    CString out;
    Tvx_FormatFreeSpace(out, f.bytes);
    EXPECT_STREQ(out, f.text);
  }
  // SYSTEMTIME keeps the day of the week between month and day, so the 3 is Wednesday and the 30
  // is the day.
  SYSTEMTIME st{2026, 12, 3, 30, 9, 5, 0, 0};
  FILETIME local, utc;
  SystemTimeToFileTime(&st, &local);
  // The formatter is given UTC and shows local time. Starting from a local time and converting it
  // back keeps the expected text the same in any time zone.
  LocalFileTimeToFileTime(&local, &utc);
  CString out;
  Tvx_FormatFileTime(out, utc);
  EXPECT_STREQ(out, L"2026/12/30 09:05");
}

TEST(ShellItemTexts, SortGroups) {
  struct Case {
    ULONG attributes;
    // The two numbers add up to 30 in every row, so descending ranks the groups in exactly the
    // opposite order: drives go from 40 to -10, files from 0 to 30. A new group has to keep that
    // sum.
    int ascending, descending;
  } cases[] = {
      {SFGAO_FOLDER | 0x44, 40, -10},  // drives
      {0x44, 30, 0},
      {SFGAO_FOLDER | SFGAO_FILESYSTEM | 0x77, 10, 20},  // ordinary folders
      {SFGAO_FILESYSTEM | 0x77, 0, 30},                  // ordinary files
      {SFGAO_FOLDER | 0x54, 30, 0},                      // the computer
      {0x04, 20, 10},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tvx_ShellSortGroup(c.attributes, true), c.ascending) << std::hex << c.attributes;
    EXPECT_EQ(Tvx_ShellSortGroup(c.attributes, false), c.descending) << std::hex << c.attributes;
  }
}

// Builds a folder with three files and a subfolder, then binds folder_ to it for the tests. Only
// Plan.dwg is given remarks, which lets a remarks search single it out.
class ShellItemFilter : public filetest::FileUnitTest {
 protected:
  ShellItemFilter() : FileUnitTest("shellitems") {}
  void SetUp() override {
    FileUnitTest::SetUp();
    std::filesystem::create_directories(dir_ + "/Sub");
    std::ofstream(dir_ + "/notes.txt") << "ABC";
    // These six bytes are the file size that the find data test expects, so writing the summary
    // must not change it.
    std::ofstream(dir_ + "/Plan.dwg") << "AC1032";
    std::ofstream(dir_ + "/plain.dxf") << "0";
    const std::wstring folder = Win("");
    Tvx_WriteSummaryStream(folder.c_str(), L"Plan.dwg", L"A3横 1/1", L"xxABCxx");
    IShellFolder* desktop = nullptr;
    ASSERT_EQ(SHGetDesktopFolder(&desktop), S_OK);
    Pidl item;
    // ParseDisplayName takes a writable buffer, so it gets a copy of the const path.
    std::wstring text = folder;
    ASSERT_EQ(desktop->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &item.p, nullptr), S_OK);
    ASSERT_EQ(desktop->BindToObject(item.p, nullptr, IID_IShellFolder, reinterpret_cast<void**>(&folder_)), S_OK);
    desktop->Release();
  }
  void TearDown() override {
    // TearDown also runs when an ASSERT ends SetUp early, and folder_ may still be null then.
    if (folder_) folder_->Release();
    FileUnitTest::TearDown();
  }
  // Which items the filter shows, in name order.
  std::wstring Shown(const wchar_t* spec, const wchar_t* remarks, const wchar_t* name, std::wstring* texts = nullptr) {
    std::wstring shown;
    for (const wchar_t* n : {L"notes.txt", L"Plan.dwg", L"plain.dxf", L"Sub"}) {
      Pidl item;
      std::wstring text = n;
      folder_->ParseDisplayName(nullptr, nullptr, text.data(), nullptr, &item.p, nullptr);
      // The dashes are markers: a text that still reads "-" afterwards was not written by the
      // filter.
      TCHAR title[50] = L"-", comments[500] = L"-";
      if (Tvx_MatchFileFilter(folder_, item.p, spec, remarks, name, title, comments)) shown += std::wstring(n) + L" ";
      if (texts) *texts += std::wstring(title) + L"/" + comments + L" ";
    }
    return shown;
  }
  IShellFolder* folder_ = nullptr;
};

TEST_F(ShellItemFilter, TypeNameAndRemarksDecideWhatIsShown) {
  struct Case {
    // The conditions apply together: "N*" fits notes.txt, but "*.dwg" rules it out. Folders pass
    // every condition except an empty spec. Names match without regard to case, so "p*" finds
    // Plan.dwg, and both "*" and "" leave the remarks out of the decision.
    const wchar_t *spec, *remarks, *name, *shown;
  } cases[] = {
      {L"*.*", L"*", L"", L"notes.txt Plan.dwg plain.dxf Sub "},
      {L"*.*", L"", L"", L"notes.txt Plan.dwg plain.dxf Sub "},
      {L"*.dwg", L"", L"", L"Plan.dwg Sub "},  // folders always
      {L"*.dwg;*.dxf", L"", L"", L"Plan.dwg plain.dxf Sub "},
      {L"*.*", L"*ABC*", L"", L"Plan.dwg Sub "},  // a text file has no remarks to match
      {L"*.*", L"*abc*", L"", L"Sub "},            // remarks match as written
      {L"*.*", L"", L"p*", L"Plan.dwg plain.dxf Sub "},
      {L"*.dwg", L"", L"N*", L"Sub "},
      {L"", L"", L"", L""},  // no spec: nothing
  };
  for (const Case& c : cases) EXPECT_EQ(Shown(c.spec, c.remarks, c.name), c.shown) << c.spec << " " << c.remarks;

  // Remarks are read only for a remarks search.
  std::wstring texts;
  Shown(L"*.*", L"*", L"", &texts);
  EXPECT_EQ(texts, L"-/- -/- -/- -/- ");
  texts.clear();
  Shown(L"*.dwg", L"*ABC*", L"", &texts);
  // Only Plan.dwg has its texts filled in; the two other files fail "*.dwg" and the folder has no
  // remarks, so their markers stay.
  EXPECT_EQ(texts, L"-/- A3横 1/1/xxABCxx -/- -/- ");
}

TEST_F(ShellItemFilter, FindDataTypeNamesAndIcons) {
  Pidl plan, sub;
  std::wstring p = L"plan.dwg", s = L"Sub";
  folder_->ParseDisplayName(nullptr, nullptr, p.data(), nullptr, &plan.p, nullptr);
  folder_->ParseDisplayName(nullptr, nullptr, s.data(), nullptr, &sub.p, nullptr);
  WIN32_FIND_DATAW fd{};
  ASSERT_TRUE(Tvx_GetItemFindData(folder_, plan.p, &fd));
  EXPECT_EQ(fd.nFileSizeLow, 6u);
  ASSERT_TRUE(Tvx_GetItemFindData(folder_, sub.p, &fd));
  EXPECT_EQ(fd.nFileSizeLow, 0u);
  EXPECT_FALSE(Tvx_GetItemFindData(nullptr, sub.p, &fd));

  TCHAR type[80];
  ASSERT_TRUE(Tvx_GetItemTypeName(folder_, plan.p, type));
  EXPECT_STREQ(type, L"DWG ファイル");
  TCHAR name[kTvxShellNameLength];
  ASSERT_TRUE(Tvx_GetItemDisplayName(folder_, plan.p, SHGDN_NORMAL, name));
  // The item was parsed from "plan.dwg", so the name shown is the one stored on disk, not the one
  // typed.
  EXPECT_STREQ(name, L"Plan.dwg");

  IShellFolder* desktop = nullptr;
  SHGetDesktopFolder(&desktop);
  // The icon and open calls take the parent as an id list instead of a folder interface, so the
  // folder's full list is parsed from the desktop.
  Pidl parent;
  std::wstring folder = Win("");
  desktop->ParseDisplayName(nullptr, nullptr, folder.data(), nullptr, &parent.p, nullptr);
  desktop->Release();
  EXPECT_EQ(Tvx_GetItemIconIndex(parent.p, plan.p, SHGFI_SMALLICON), kTvxIconDrawing);
  EXPECT_EQ(Tvx_GetItemIconIndex(parent.p, sub.p, SHGFI_SMALLICON | SHGFI_OPENICON), kTvxIconFolderOpen);

  tvx_shell_clear_records();
  EXPECT_EQ(Tvx_OpenShellItem(nullptr, parent.p, plan.p), 1);
  ASSERT_EQ(tvx_shell_records().size(), 1u);
  EXPECT_EQ(tvx_shell_records()[0].file, Win("Plan.dwg"));
}

TEST_F(ShellItemFilter, ContextMenusCarryTheChosenCommandOutOnEveryItem) {
  Pidl plan, notes, sub;
  std::wstring p = L"Plan.dwg", n = L"notes.txt", s = L"Sub";
  folder_->ParseDisplayName(nullptr, nullptr, p.data(), nullptr, &plan.p, nullptr);
  folder_->ParseDisplayName(nullptr, nullptr, n.data(), nullptr, &notes.p, nullptr);
  folder_->ParseDisplayName(nullptr, nullptr, s.data(), nullptr, &sub.p, nullptr);
  struct Case {
    const char* name;
    // These pointers are borrowed from the Pidl objects above, which have to outlive the table.
    std::vector<LPCITEMIDLIST> items;
    const wchar_t* answer;  // nullptr: the menu is dismissed
    UINT command;
    const wchar_t* text;
    std::vector<std::wstring> opened;  // "verb file" of each shell call
  } cases[] = {
      {"open two", {plan.p, notes.p}, L"menu 開く(O)", 1, L"開く(&O)",
       {L"open " + Win("Plan.dwg"), L"open " + Win("notes.txt")}},
      {"print a file", {notes.p}, L"menu 印刷(P)", 2, L"印刷(&P)", {L"print " + Win("notes.txt")}},
      {"folder has no print", {sub.p}, L"menu 印刷(P)", 0, L"", {}},
      {"dismissed", {plan.p}, nullptr, 0, L"", {}},
  };
  for (const Case& c : cases) {
    tvx_ui_clear_events();
    // The answer must be queued before the menu is shown, because the call returns only after the
    // menu has closed. With nothing queued the menu counts as dismissed.
    if (c.answer) tvx_ui_queue_event(c.answer);
    tvx_shell_clear_records();
    // Starting from 99 and "-" proves that a dismissed menu really writes 0 and an empty text.
    UINT command = 99;
    CString text = L"-";
    std::vector<LPCITEMIDLIST> items = c.items;
    // The result is true for a dismissed menu and for an entry the menu lacks; only the command
    // number tells these from a command that ran.
    EXPECT_TRUE(Tvx_ShowShellContextMenu(nullptr, folder_, static_cast<UINT>(items.size()), items.data(),
                                         POINT{10, 10}, &command, &text))
        << c.name;
    EXPECT_EQ(command, c.command) << c.name;
    EXPECT_STREQ(text, c.text) << c.name;
    std::vector<std::wstring> opened;
    for (const TvxShellRecord& r : tvx_shell_records()) opened.push_back(r.verb + L" " + r.file);
    // Two selected items give two shell calls, in the order of the selection.
    EXPECT_EQ(opened, c.opened) << c.name;
  }
  // A failing shell call is the command's failure; the virtual items have no menu.
  tvx_ui_clear_events();
  tvx_ui_queue_event(L"menu 開く(O)");
  tvx_shell_set_next_result(2);
  LPCITEMIDLIST one[] = {plan.p};
  // The outputs for command and text are optional and may be null.
  EXPECT_FALSE(Tvx_ShowShellContextMenu(nullptr, folder_, 1, one, POINT{}, nullptr, nullptr));
  IShellFolder* desktop = nullptr;
  SHGetDesktopFolder(&desktop);
  Pidl computer;
  std::wstring c = L"::Computer";
  desktop->ParseDisplayName(nullptr, nullptr, c.data(), nullptr, &computer.p, nullptr);
  LPCITEMIDLIST virtualItem[] = {computer.p};
  EXPECT_FALSE(Tvx_ShowShellContextMenu(nullptr, desktop, 1, virtualItem, POINT{}, nullptr, nullptr));
  desktop->Release();
  tvx_ui_clear_events();
}

}  // namespace
