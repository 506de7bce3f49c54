// Where the host's toolbars come from and how they outlive a run: the definition files of the
// installation and the layout kept in the profile.
#include "hostcmds_fixture.h"
#include "mfc/mfc.h"
#include "mfc/toolbar_defs.h"
#include "win/registry_stats.h"
#include "win/registry_tree.h"

using hctest::HostCmdTest;

namespace {

// Drives the toolbar manager from its two sources, definition text and the registry profile, and
// reads the result back through the query calls. Parsing is checked alone first, then loading from
// a file, then saving and loading the profile. The toolbars are state shared by the whole process,
// so they are reset before and after each test. A reset drops the toolbars but leaves the profile
// in the registry, which is why a save, a reset and a load in that order stand for a restart.
// Toolbar ids taken before a reset have to be looked up again by name.
class ToolbarProfileTest : public HostCmdTest {
 protected:
  void SetUp() override {
    HostCmdTest::SetUp();
    tvx_toolbars_reset();
  }
  void TearDown() override { tvx_toolbars_reset(); }
};

// Shared by the parse test and the load test, whose counts depend on it: the one group line covers
// both toolbars, and the second toolbar has three items (button, separator, button). Names with a
// blank need quotes, and a button may leave out help and macro.
const wchar_t kDefs[] =
    L"; product toolbars\n"
    L"group TX_TB\n"
    L"toolbar Tvx2002_0 top hide\n"
    L"space 400\n"
    L"toolbar \"作図 補助\" bottom show\n"
    L"button 線 \"線を描く\" \"^C^CLINE \"\n"
    L"separator\n"
    L"button 円\n";

}  // namespace

TEST_F(ToolbarProfileTest, DefinitionsGiveGroupsSidesItemsAndVisibility) {
  std::vector<TvxToolbarDef> defs;
  std::wstring error;
  ASSERT_TRUE(tvx_toolbar_defs_parse(kDefs, &defs, &error)) << error;
  ASSERT_EQ(defs.size(), 2u);
  EXPECT_EQ(defs[0].group, L"TX_TB");
  EXPECT_FALSE(defs[0].visible);
  ASSERT_EQ(defs[0].items.size(), 1u);
  // The space line becomes an item of its own with that width, so the loaded toolbar later
  // measures 400 although it has no button.
  EXPECT_EQ(defs[0].items[0].width, 400);
  EXPECT_EQ(defs[1].name, L"作図 補助");
  EXPECT_EQ(defs[1].dock, TvxToolbarDock::kBottom);
  EXPECT_TRUE(defs[1].visible);
  ASSERT_EQ(defs[1].items.size(), 3u);
  EXPECT_EQ(defs[1].items[0].help, L"線を描く");
  // The blank before the closing quote belongs to the macro and must survive parsing.
  EXPECT_EQ(defs[1].items[0].macro, L"^C^CLINE ");
  EXPECT_TRUE(defs[1].items[1].separator);
}

TEST_F(ToolbarProfileTest, FaultyDefinitionsNameTheLineAndLoadNothing) {
  struct Case {
    const wchar_t* text;
    const wchar_t* error;
  };
  const Case cases[] = {
      {L"button X\n", L"line 1: button before any toolbar"},
      {L"toolbar A\nspace 0\n", L"line 2: space LENGTH (1..2000)"},
      {L"toolbar A\nspace 12x\n", L"line 2: space LENGTH (1..2000)"},
      {L"toolbar A sideways\n", L"line 1: unknown word \"sideways\""},
      {L"toolbar A\ntoolbar a\n", L"line 2: toolbar \"a\" defined twice"},
      {L"toolbar \"A\n", L"line 1: unclosed quote"},
      {L"\n\nmenu X\n", L"line 3: unknown verb \"menu\""},
  };
  for (const Case& c : cases) {
    // One element is put in beforehand, so a failing parse that cleared the vector or added to it
    // would change the size from 1.
    std::vector<TvxToolbarDef> defs{TvxToolbarDef{}};
    std::wstring error;
    EXPECT_FALSE(tvx_toolbar_defs_parse(c.text, &defs, &error)) << c.text;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(defs.size(), 1u) << "untouched on failure";
  }
  // The first line is valid and only the second is faulty, so finding no toolbar A shows that a
  // file is taken as a whole or not at all.
  std::string bad = tvxtest::WriteFile(tvxtest::SandboxDir() + "/bad.tbdef", "toolbar A show\nbutton\n");
  std::wstring error;
  EXPECT_FALSE(tvx_toolbars_load_definitions(bad, &error));
  EXPECT_EQ(error, L"line 2: button NAME [HELP [MACRO]]");
  EXPECT_EQ(tvx_toolbar_find(L"A"), 0);
}

TEST_F(ToolbarProfileTest, LoadedDefinitionsMakeToolbarsOnceAndShowTheVisibleOnes) {
  std::string path = tvxtest::WriteFile(tvxtest::SandboxDir() + "/tx.tbdef", tvx_wide_to_utf8(kDefs));
  std::wstring error;
  ASSERT_TRUE(tvx_toolbars_load_definitions(path, &error)) << error;
  // Name and group are given in another case than in the file, since the lookup ignores case.
  int tab = tvx_toolbar_find(L"TVX2002_0", L"tx_tb");
  int aid = tvx_toolbar_find(L"作図 補助");
  ASSERT_TRUE(tab && aid);
  EXPECT_EQ(tvx_toolbar_length(tab), 400);
  EXPECT_FALSE(tvx_toolbar_info(tab).visible);
  EXPECT_TRUE(tvx_toolbar_info(aid).visible);
  EXPECT_EQ(tvx_toolbar_info(aid).dock, TvxToolbarDock::kBottom);
  // A second load leaves what exists (a user's changes stay).
  tvx_toolbar_delete_item(aid, 0);
  ASSERT_TRUE(tvx_toolbars_load_definitions(path, &error));
  // Three items less the deleted one; a load that filled the toolbar again would give 3.
  EXPECT_EQ(tvx_toolbar_info(aid).items.size(), 2u);
  EXPECT_EQ(tvx_toolbars(L"TX_TB").size(), 2u);
}

TEST_F(ToolbarProfileTest, TheProfileKeepsItemsVisibilitySidesAndDockingOrder) {
  int a = tvx_toolbar_create(L"尺度", L"TX_TB");
  int b = tvx_toolbar_create(L"線種", L"TX_TB");
  int c = tvx_toolbar_create(L"画面操作", L"TX_TB");
  int f = tvx_toolbar_create(L"浮動", L"TX_TB");
  TvxToolbarItem item;
  item.name = L"dmy0";
  item.macro = L"^C";
  tvx_toolbar_add_item(a, -1, item);
  TvxToolbarItem sep;
  sep.separator = true;
  tvx_toolbar_add_item(a, -1, sep);
  // Docked in the reverse of the order of creation, so the comparison of left edges at the end
  // cannot pass on creation order.
  tvx_toolbar_dock(b, TvxToolbarDock::kTop);
  tvx_toolbar_dock(a, TvxToolbarDock::kTop);
  tvx_toolbar_dock(c, TvxToolbarDock::kRight);
  tvx_toolbar_show(c, false);
  // The arguments are top, left and rows: 300 comes back as floatTop and 200 as floatLeft.
  tvx_toolbar_float(f, 300, 200, 2);
  tvx_toolbars_save_profile();

  tvx_toolbars_reset();
  // Only this toolbar exists before the load, and without items. The load must therefore fill an
  // existing toolbar and also create the other three.
  tvx_toolbar_create(L"尺度", L"TX_TB");  // the definitions of the next start
  tvx_toolbars_load_profile();
  a = tvx_toolbar_find(L"尺度");
  b = tvx_toolbar_find(L"線種");
  c = tvx_toolbar_find(L"画面操作");
  f = tvx_toolbar_find(L"浮動");
  ASSERT_TRUE(a && b && c && f);
  TvxToolbarInfo ia = tvx_toolbar_info(a);
  ASSERT_EQ(ia.items.size(), 2u);
  EXPECT_EQ(ia.items[0].name, L"dmy0");
  EXPECT_EQ(ia.items[0].macro, L"^C");
  EXPECT_TRUE(ia.items[1].separator);
  // A newly created toolbar is hidden, so this value comes from the profile.
  EXPECT_TRUE(ia.visible);
  EXPECT_EQ(ia.dock, TvxToolbarDock::kTop);
  EXPECT_FALSE(tvx_toolbar_info(c).visible);
  EXPECT_EQ(tvx_toolbar_info(c).dock, TvxToolbarDock::kRight);
  TvxToolbarInfo inf = tvx_toolbar_info(f);
  EXPECT_EQ(inf.dock, TvxToolbarDock::kFloating);
  EXPECT_EQ(inf.floatLeft, 200);
  EXPECT_EQ(inf.floatTop, 300);
  EXPECT_EQ(inf.rows, 2);
  // 線種 was docked before 尺度 and stays in front of it.
  RECT ra{}, rb{};
  GetWindowRect(tvx_toolbar_window(a), &ra);
  GetWindowRect(tvx_toolbar_window(b), &rb);
  EXPECT_LT(rb.left, ra.left);
}

TEST_F(ToolbarProfileTest, ADamagedProfileRecordIsSkipped) {
  int a = tvx_toolbar_create(L"尺度", L"TX_TB");
  tvx_toolbar_dock(a, TvxToolbarDock::kLeft);
  tvx_toolbars_save_profile();
  HKEY h = nullptr;
  // A toolbar's record lies under the profile key by group, then by name.
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, TVX_TOOLBAR_PROFILE_KEY L"\\TX_TB\\尺度", 0, KEY_ALL_ACCESS, &h),
            ERROR_SUCCESS);
  DWORD count = 3;  // items that are not there
  RegSetValueExW(h, L"ItemCount", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&count), sizeof count);
  RegCloseKey(h);
  tvx_toolbars_reset();
  tvx_toolbars_load_profile();
  // The whole record is passed over: no toolbar is made from it, not even an empty one.
  EXPECT_EQ(tvx_toolbar_find(L"尺度"), 0);
}

// The layout comes from the profile once per session: a second drawing leaves the toolbars as the
// session has them (a module's windows inside them stay).
TEST_F(ToolbarProfileTest, ASecondDrawingDoesNotLoadTheLayoutAgain) {
  tvx_app_start();
  int a = tvx_toolbar_create(L"尺度", L"TX_TB");
  tvx_toolbar_dock(a, TvxToolbarDock::kLeft);
  tvx_toolbars_save_profile();
  // From here the session says bottom while the saved profile still says left, so a second load
  // would show up as kLeft.
  tvx_toolbar_dock(a, TvxToolbarDock::kBottom);
  ASSERT_NE(tvx_doc_new(), nullptr);
  EXPECT_EQ(tvx_toolbar_info(tvx_toolbar_find(L"尺度")).dock, TvxToolbarDock::kBottom);
  // The next session takes the layout its predecessor left.
  tvx_app_quit();
  // The explicit save stored kLeft. For kBottom to come back, the layout must have been written
  // again by the end of the session.
  tvx_toolbars_reset();
  tvx_toolbar_create(L"尺度", L"TX_TB");
  ASSERT_NE(tvx_doc_new(), nullptr);
  EXPECT_EQ(tvx_toolbar_info(tvx_toolbar_find(L"尺度")).dock, TvxToolbarDock::kBottom);
  tvx_app_quit();
}

namespace {

// A key's sub-keys and values in enumeration order, with their types and bytes, as one text.
std::wstring Dump(HKEY h) {
  std::wstring out;
  for (DWORD i = 0;; ++i) {
    wchar_t name[512];
    // The call overwrites both sizes with the lengths it found, so they are set anew for every
    // value.
    DWORD n = 512, type = 0;
    BYTE data[4096];
    DWORD size = sizeof data;
    if (RegEnumValueW(h, i, name, &n, nullptr, &type, data, &size) != ERROR_SUCCESS) break;
    out += std::wstring(name) + L"=" + std::to_wstring(type) + L":";
    // Bytes are written in decimal: a REG_DWORD ItemCount of 3 gives "ItemCount=4:3,0,0,0,".
    for (DWORD b = 0; b < size; ++b) out += std::to_wstring(data[b]) + L",";
    out += L"\n";
  }
  for (DWORD i = 0;; ++i) {
    wchar_t name[512];
    DWORD n = 512;
    if (RegEnumKeyExW(h, i, name, &n, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) break;
    HKEY sub = nullptr;
    if (RegOpenKeyExW(h, name, 0, KEY_READ, &sub) != ERROR_SUCCESS) break;
    // The end mark keeps a nested key apart from one that follows at the same level.
    out += L"[" + std::wstring(name) + L"]\n" + Dump(sub) + L"[end]\n";
    RegCloseKey(sub);
  }
  return out;
}

std::wstring DumpProfile() {
  HKEY h = nullptr;
  // A missing key gives a text of its own, because a key that is there but empty gives an empty
  // one.
  if (RegOpenKeyExW(HKEY_CURRENT_USER, TVX_TOOLBAR_PROFILE_KEY, 0, KEY_READ, &h) != ERROR_SUCCESS) return L"<none>";
  std::wstring d = Dump(h);
  RegCloseKey(h);
  return d;
}

}  // namespace

// A save over the last session's profile holds what a save into an empty one would: records of
// toolbars that went are gone, items beyond a shorter list too; a save with nothing changed writes
// nothing.
TEST_F(ToolbarProfileTest, ASaveOverAnOlderProfileHoldsWhatAFreshSaveWould) {
  TvxToolbarItem item;
  item.name = L"dmy0";
  int a = tvx_toolbar_create(L"尺度", L"TX_TB");
  for (int i = 0; i < 3; ++i) tvx_toolbar_add_item(a, -1, item);
  int b = tvx_toolbar_create(L"線種", L"TX_TB");
  tvx_toolbar_create(L"Other", L"MY_TB");
  tvx_toolbar_dock(b, TvxToolbarDock::kLeft);
  tvx_toolbars_save_profile();
  // A stray sub-key and value of a record are not the toolbar's.
  HKEY h = nullptr;
  ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, TVX_TOOLBAR_PROFILE_KEY L"\\TX_TB\\尺度\\Old", 0, nullptr, 0,
                            KEY_ALL_ACCESS, nullptr, &h, nullptr),
            ERROR_SUCCESS);
  RegCloseKey(h);
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, TVX_TOOLBAR_PROFILE_KEY L"\\TX_TB\\尺度", 0, KEY_ALL_ACCESS, &h),
            ERROR_SUCCESS);
  DWORD one = 1;
  RegSetValueExW(h, L"Stray", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&one), sizeof one);
  RegCloseKey(h);

  // No load follows this reset, so the next save knows nothing of the old toolbars and must find
  // their leftovers in the registry itself.
  tvx_toolbars_reset();
  a = tvx_toolbar_create(L"尺度", L"TX_TB");
  tvx_toolbar_add_item(a, -1, item);
  tvx_toolbar_dock(a, TvxToolbarDock::kRight);
  tvx_toolbar_create(L"画面操作", L"TX_TB");
  tvx_toolbars_save_profile();
  const std::wstring over = DumpProfile();

  // Equal dumps alone would not reveal values rewritten with the same content, so the write
  // transactions are compared as well.
  const std::uint64_t before = tvx_registry_write_transactions();
  tvx_toolbars_save_profile();
  EXPECT_EQ(tvx_registry_write_transactions(), before) << "nothing changed, nothing written";
  EXPECT_EQ(DumpProfile(), over);

  ASSERT_EQ(RegDeleteTreeW(HKEY_CURRENT_USER, TVX_TOOLBAR_PROFILE_KEY), ERROR_SUCCESS);
  tvx_toolbars_save_profile();
  // This comparison also covers the stray sub-key and value, which have no check of their own, and
  // the enumeration order.
  EXPECT_EQ(DumpProfile(), over);
  // Guards against both saves being wrong in the same way: the list shrank from three items to
  // one, so Item000 stays and Item001 goes.
  EXPECT_EQ(over.find(L"線種"), std::wstring::npos);
  EXPECT_EQ(over.find(L"MY_TB"), std::wstring::npos);
  EXPECT_EQ(over.find(L"Item001"), std::wstring::npos);
  EXPECT_NE(over.find(L"Item000"), std::wstring::npos);
}
