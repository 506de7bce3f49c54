// Button images: the listings of the system's bitmap files and of the host's image modules and menu
// files, the toolbar-bitmap checks of the preview, and the GUI's icon strip of the snap toolbar.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "cst_fixture.h"
#include "cst_icondlg.h"
#include "cst_images.h"
#include "ed/sysvars.h"

namespace csttest {
namespace {

struct BmpSpec {
  int width = 16, height = 15, bits = 4;
  size_t cut = 0;     // bytes taken off the end
  size_t pad = 0;     // bytes added at the end
};

// A bitmap file as a paint program writes it (grey pixels).
std::string Bmp(const BmpSpec& s) {
  size_t colors = s.bits <= 8 ? (size_t{1} << s.bits) : 0;
  size_t stride = ((static_cast<size_t>(s.width) * s.bits + 31) / 32) * 4;
  size_t off = 14 + 40 + colors * 4;
  std::string f(off + stride * static_cast<size_t>(s.height) + s.pad, '\x77');
  auto put = [&](size_t at, unsigned v, int n) {
    for (int k = 0; k < n; ++k) f[at + k] = static_cast<char>(v >> (8 * k));
  };
  f[0] = 'B';
  f[1] = 'M';
  put(2, static_cast<unsigned>(f.size()), 4);
  put(6, 0, 4);
  put(10, static_cast<unsigned>(off), 4);
  put(14, 40, 4);
  put(18, static_cast<unsigned>(s.width), 4);
  put(22, static_cast<unsigned>(s.height), 4);
  put(26, 1, 2);
  put(28, static_cast<unsigned>(s.bits), 2);
  put(30, 0, 4);
  put(34, 0, 4);
  for (int k = 38; k < 54; ++k) f[k] = 0;
  f.resize(f.size() - s.cut);
  return f;
}

std::string Entry(const std::string& type, const std::string& name, const std::string& data) {
  return type + " " + name + " " + std::to_string(data.size()) + "\n" + data;
}

class CstImagesTest : public CstTest {
 protected:
  // A folder of toolbar bitmaps as the image folder of the image sources.
  CMyResource* WithBitmaps(const std::vector<std::string>& names) {
    std::string dir = tvxtest::SandboxDir() + "/images";
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    for (const std::string& n : names) tvxtest::WriteFile(dir + "/" + n, Bmp({}));
    CMyResource* res = Resource();
    if (res) res->m_sources.folder = (tvx_to_windows(dir) + L"\\").c_str();
    return res;
  }
  static std::vector<std::string> Images(const CMyResource& res) {
    std::vector<std::string> out;
    for (const CString& e : res.m_images) out.push_back(U(e));
    return out;
  }
  static bool Holds(const std::vector<std::string>& list, const std::string& entry) {
    return std::find(list.begin(), list.end(), entry) != list.end();
  }
  static bool Names(const std::vector<std::string>& list, const std::string& file) {
    for (const std::string& e : list)
      if (e.compare(0, file.size() + 1, file + "\n") == 0) return true;
    return false;
  }
};

TEST_F(CstImagesTest, SystemListingsMatchTheCatalogue) {
  CMyResource* res = WithBitmaps({"TB_330.BMP", "TB_850.BMP", "TB_700.BMP", "TB_806.BMP", "TB_215.BMP", "TB_101.BMP"});
  ASSERT_NE(res, nullptr);
  ASSERT_NE(res->GuiModule(), nullptr);
  // Tab 2 (編集): the empty slot's file gets the user texts named after it.
  EXPECT_EQ(res->ListSystemImages(2, 10), 1);
  EXPECT_EQ(Images(*res), std::vector<std::string>{"TB_330.BMP\nﾕｰｻﾞｰ330\nﾕｰｻﾞｰ定義330\n^C^C"});
  // Tab 1 (作成): the product word becomes the short product name (the stand-in's, no start-up
  // module being loaded here).
  EXPECT_EQ(res->ListSystemImages(1, 10), 1);
  EXPECT_EQ(Images(*res),
            std::vector<std::string>{"TB_215.BMP\nVELMORハッチング\nVELMORハッチングを実行します\n^C^CTVX_BHAT"});
  // User images: 802..999 only, the special ones with their fixed entries.
  res->ListSystemImages(8, 10);
  std::vector<std::string> user = Images(*res);
  EXPECT_EQ(user, (std::vector<std::string>{"TB_806.BMP\n下書線ｵﾌﾞｼﾞｪｸﾄ\n下書線の表示\n^C^CTVX_OBJON R",
                                            "TB_850.BMP\nﾕｰｻﾞｰ850\nﾕｰｻﾞｰ定義850\n^C^C"}));
  // All: catalogue files in their first tab (the product word kept), then user images.
  res->ListSystemImages(9, 10);
  std::vector<std::string> all = Images(*res);
  EXPECT_TRUE(Holds(all, "TB_850.BMP\nﾕｰｻﾞｰ850\nﾕｰｻﾞｰ定義850\n^C^C"));
  EXPECT_TRUE(Holds(all, "TB_215.BMP\nTolvexハッチング\nTolvexハッチングを実行します\n^C^CTVX_BHAT"));
  EXPECT_TRUE(Names(all, "TB_101.BMP"));
  EXPECT_TRUE(Names(all, "TB_330.BMP"));
  EXPECT_FALSE(Names(all, "TB_700.BMP"));
  EXPECT_FALSE(Names(user, "TB_700.BMP"));
}

TEST(CstImageNames, ToolbarBitmapFiles) {
  struct Case {
    const wchar_t* name;
    unsigned long long size;
    bool accepted;
    int number;
  } cases[] = {
      {L"TB_802.BMP", 238, true, 802},     {L"tb_850.bmp", 64, true, 850},    {L"TB_GEAR.BMP", 2048, true, 0},
      {L"TB_802.BMP", 63, false, 0},       {L"TB_802.BMP", 2049, false, 0},   {L"TB_8.BMP", 238, false, 0},
      {L"XB_802.BMP", 238, false, 0},      {L"TB_802.BMX", 238, false, 0},
  };
  for (const Case& c : cases) {
    int n = -1;
    EXPECT_EQ(Tvx_IsToolbarBitmapFile(c.name, c.size, &n), c.accepted) << U(c.name);
    if (c.accepted) {
      EXPECT_EQ(n, c.number) << U(c.name);
    }
  }
}

TEST(CstImageNames, CatalogueRecordByBitmapSkipsSeparators) {
  std::vector<CstCatalogRecord> tab5 = Tvx_CatalogRecords(5, false);
  EXPECT_EQ(Tvx_FindCatalogRecordByBitmap(L"tb_gear.bmp", tab5.data(), static_cast<int>(tab5.size())), 0);
  EXPECT_EQ(Tvx_FindCatalogRecordByBitmap(L"TB_BOMINS.BMP", tab5.data(), static_cast<int>(tab5.size())), 5);
  EXPECT_EQ(Tvx_FindCatalogRecordByBitmap(L"TB_-01.BMP", tab5.data(), static_cast<int>(tab5.size())), -1);
  std::vector<CstCatalogRecord> tab6 = Tvx_CatalogRecords(6, true);
  EXPECT_EQ(Tvx_FindCatalogRecordByBitmap(L"TB_622.BMP", tab6.data(), static_cast<int>(tab6.size())), 24);
}

TEST(CstMenuText, ToolbarsButtonsAndHelp) {
  const wchar_t* menu =
      L"***MENUGROUP=ACM\r\n"
      L"ID_Early   [_Button(\"Early\", ICON_E, ICON_E)]^C^CEARLY\r\n"
      L"**TB_DRAW\r\n"
      L"ID_TbDraw [_Toolbar(\"Draw\", _Top, _Show, 0, 0, 1)]\r\n"
      L"ID_Line   [_Button(\"Line\", ICON_LINE, ICON_LINE)]^C^C_LINE\r\n"
      L"ID_Nohelp [_Button(\"Plain\", ICON_P, ICON_P)]^C^CPLAIN,X\r\n"
      L"ID_TbEdit [_Toolbar(\"Edit\", _Top, _Show, 0, 0, 1)]\r\n"
      L"ID_Move   [_Button(\"Move\", ICON_MOVE, ICON_MOVE)]^C^C_MOVE\r\n"
      L"***HELPSTRINGS\r\n"
      L"ID_LINE  [Draws a line]\r\n"
      L"ID_MOVE  [Moves objects]\r\n"
      L"***END\r\n"
      L"ID_EARLY [not a help string]\r\n";
  CstMenuLists lists;
  Tvx_ParseMenuText(menu, lists);
  ASSERT_EQ(lists.toolbars.size(), 2u);
  EXPECT_EQ(U(lists.toolbars[0]), "Draw\n1\n2");
  EXPECT_EQ(U(lists.toolbars[1]), "Edit\n3\n3");
  ASSERT_EQ(lists.buttons.size(), 4u);
  // The button before the first toolbar is only in the whole list.
  EXPECT_EQ(U(lists.buttons[0]), "ICON_E\nEarly\nEarly\n^C^CEARLY");
  EXPECT_EQ(U(lists.buttons[1]), "ICON_LINE\nLine\nDraws a line\n^C^C_LINE");
  // Without help the tooltip describes the button; a comma stays in the macro.
  EXPECT_EQ(U(lists.buttons[2]), "ICON_P\nPlain\nPlain\n^C^CPLAIN,X");
  struct Case {
    int index;
    size_t count;
  } cases[] = {{0, 2}, {1, 1}, {2, 4}, {-1, 4}};
  for (const Case& c : cases) EXPECT_EQ(Tvx_MenuToolbarButtons(lists, c.index).size(), c.count) << c.index;
}

TEST(CstMenuText, HostButtonStrings) {
  struct Case {
    const wchar_t* text;
    bool accepted;
    const char* entry;
  } cases[] = {
      {L"_Button\nICON_16_LINE\nline\nLine  \n^C^C_line\nCreates lines", true,
       "ICON_16_LINE\nLine\nCreates lines\n^C^C_line"},
      {L"_Button\nICON_16_ARC\nx\n\n\n", true, "ICON_16_ARC\nｶｽﾀﾑ\nｶｽﾀﾑ\n^C^C"},
      {L"_Button\nICON_16_ARC\n\nArc\n^C^CARC\nhelp", false, ""},
      {L"_Button\nICON_16_ARC", false, ""},
      {L"_Toolbar\nICON_16_ARC\nx\nArc\n^C^CARC\nhelp", false, ""},
  };
  for (const Case& c : cases) {
    CString entry;
    EXPECT_EQ(Tvx_AcadButtonEntry(c.text, entry), c.accepted) << U(c.text);
    if (c.accepted) {
      EXPECT_EQ(U(entry), c.entry);
    }
  }
}

// The host's modules beside a program folder holding ACAD.EXE; the Mechanical menu in its ACADM\.
class CstHostImagesTest : public CstImagesTest {
 protected:
  void SetUp() override {
    CstImagesTest::SetUp();
    host_ = tvxtest::SandboxDir() + "/hostprog";
    std::filesystem::remove_all(host_);
    std::filesystem::create_directories(host_ + "/ACADM");
    tvxtest::WriteFile(host_ + "/ACAD.EXE", "program");
    std::string strings = "TVXRES 1\n";
    // 8981 has no string: the sub-groups after it keep their own ranges.
    for (int id : {8980, 8982, 10900, 10901})
      strings += Entry("string", "#" + std::to_string(id), "Group" + std::to_string(id));
    strings += Entry("string", "#10420", "_Button\nICON_16_INSERT\ninsert\nInsert\n^C^C_insert\nInserts a block");
    strings += Entry("string", "#10550", "_Button\nICON_16_NEW\nnew\nNew\n^C^C_new\nNew drawing");
    tvxtest::WriteFile(host_ + "/AcadRes.dll", strings);
    tvxtest::WriteFile(host_ + "/AcadBtn.dll", "TVXRES 1\n" + Entry("bitmap", "ICON_16_INSERT", Bmp({.bits = 8})));
    // The Mechanical module's pictures: one of the toolbar size, one too large to be a button.
    tvxtest::WriteFile(host_ + "/ACADM/AcadM.dll", "TVXRES 1\n" + Entry("bitmap", "IX", Bmp({.height = 16})) +
                                                       Entry("bitmap", "IBIG", Bmp({.width = 32, .height = 32})));
    tvxtest::WriteFile(host_ + "/ACADM/AcadM.mnu",
                       "ID_TbA [_Toolbar(\"A\", _Top, _Show, 0, 0, 1)]\nID_X [_Button(\"X\", IX, IX)]^C^CX\n");
    tvx_set_host_program_dir(tvx_to_windows(host_));
  }
  void TearDown() override {
    tvx_set_host_program_dir(L"");
    CstImagesTest::TearDown();
  }
  std::string host_;
};

TEST_F(CstHostImagesTest, PackStringsListTheHostsButtonsAndTheMenuIsReadOnce) {
  CMyResource* res = Resource();
  ASSERT_NE(res, nullptr);
  ASSERT_NE(res->m_sources.modules[0][1], nullptr);
  EXPECT_EQ(res->ListAutoCADImages(0, 0, 0), 2);
  EXPECT_EQ(U(res->m_images[0]), "ICON_16_INSERT\nInsert\nInserts a block\n^C^C_insert");
  // The sub-group of string 8982 lists its own range, though 8981 before it has no string.
  int low = 0, high = 0;
  ASSERT_TRUE(Tvx_AcadSubGroupRange(8982, &low, &high));
  EXPECT_EQ(res->ListAutoCADImages(0, low, high), 1);
  EXPECT_EQ(U(res->m_images[0]), "ICON_16_INSERT\nInsert\nInserts a block\n^C^C_insert");
  EXPECT_FALSE(Tvx_AcadSubGroupRange(10901, &low, &high));
  // The menu file is read at the first listing of its group only.
  EXPECT_EQ(res->ListAutoCADImages(1, 0, 0), 1);
  tvxtest::WriteFile(host_ + "/ACADM/AcadM.mnu", "nothing\n");
  EXPECT_EQ(res->ListAutoCADImages(1, 5, 5), 1);
  EXPECT_EQ(U(res->m_images[0]), "IX\nX\nX\n^C^CX");
  // A menu file that is no text lists nothing.
  tvxtest::WriteFile(host_ + "/ACADM/AcadMPP.mnu", std::string("ID_X [_Button(\"X\", IX, IX)]\0^C", 30));
  res->m_sources.paths[2][1] = (tvx_to_windows(host_) + L"\\ACADM\\ACADMPP.MNU").c_str();
  EXPECT_EQ(res->ListAutoCADImages(2, 0, 0), 0);
  // The pack's bitmap draws; a name it lacks does not.
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(mem, 32, 32);
  HGDIOBJ old = SelectObject(mem, target);
  EXPECT_TRUE(Tvx_DrawButtonImage(CDC::FromHandle(mem), 0, L"ICON_16_INSERT", CRect(0, 0, 16, 16)));
  EXPECT_FALSE(Tvx_DrawButtonImage(CDC::FromHandle(mem), 0, L"ICON_16_NONE", CRect(0, 0, 16, 16)));
  // Kind 1 is the Mechanical module found in the program folder's ACADM\; only 16 x 15 or 16 x 16
  // pictures are drawn, and the kinds do not share their modules.
  EXPECT_NE(res->m_sources.modules[1][0], nullptr);
  EXPECT_TRUE(Tvx_DrawButtonImage(CDC::FromHandle(mem), 1, L"IX", CRect(0, 0, 16, 16)));
  EXPECT_FALSE(Tvx_DrawButtonImage(CDC::FromHandle(mem), 1, L"IBIG", CRect(0, 0, 16, 16)));
  EXPECT_FALSE(Tvx_DrawButtonImage(CDC::FromHandle(mem), 0, L"IX", CRect(0, 0, 16, 16)));
  SelectObject(mem, old);
  DeleteObject(target);
  DeleteDC(mem);
}

TEST_F(CstImagesTest, ToolbarBitmapPreviewChecks) {
  std::string dir = tvxtest::SandboxDir() + "/preview";
  std::filesystem::create_directories(dir);
  struct Case {
    const char* name;
    std::string bytes;
    const char* answer;
  } cases[] = {
      {"four.bmp", Bmp({}), "OK"},
      {"eight.bmp", Bmp({.height = 16, .bits = 8}), "OK"},
      {"small.bmp", std::string(150, 'B'), "ﾌｧｲﾙが小さすぎます."},
      {"large.bmp", Bmp({.width = 32, .height = 32, .bits = 4}), "ﾂｰﾙﾊﾞｰ用の画像ではありません."},
      // The header promises 16 rows of 8 bits; the file ends before the last rows.
      {"cut.bmp", Bmp({.height = 16, .bits = 8, .cut = 200}), "ﾂｰﾙﾊﾞｰ用の画像ではありません."},
      {"missing.bmp", "", "ﾌｧｲﾙのｵｰﾌﾟﾝに失敗."},
  };
  HDC mem = CreateCompatibleDC(nullptr);
  HBITMAP target = CreateCompatibleBitmap(mem, 32, 32);
  HGDIOBJ old = SelectObject(mem, target);
  for (const Case& c : cases) {
    std::string path = dir + "/" + c.name;
    if (!c.bytes.empty()) tvxtest::WriteFile(path, c.bytes);
    CString answer = CMyResource::DrawToolbarBitmap(CDC::FromHandle(mem), tvx_to_windows(path).c_str(), 0, 0, 16, 15);
    EXPECT_EQ(U(answer), c.answer) << c.name;
  }
  SelectObject(mem, old);
  DeleteObject(target);
  DeleteDC(mem);
  // A bitmap resource is checked alike: its rows must be inside the data.
  std::string dib = Bmp({.height = 16, .bits = 8}).substr(14);
  EXPECT_EQ(Tvx_CheckButtonDib(reinterpret_cast<const BYTE*>(dib.data()), dib.size()), 40u + 256 * 4);
  EXPECT_EQ(Tvx_CheckButtonDib(reinterpret_cast<const BYTE*>(dib.data()), dib.size() - 1), 0u);
}

// The snap toolbar's icons are the GUI module's bitmap 109 in both GUIs.
TEST_F(CstTest, BothGuisHoldTheSnapToolbarIcons) {
  for (const wchar_t* gui : {L"TvxGUI1.arx", L"TvxGUI2.arx"}) {
    ASSERT_EQ(acedArxLoad(gui), RTNORM) << U(gui) << tvx_to_utf8(tvx_app_last_error());
    HBITMAP strip = LoadBitmapW(GetModuleHandleW(gui), MAKEINTRESOURCE(109));
    EXPECT_NE(strip, nullptr) << U(gui);
    BITMAP bm{};
    if (strip) GetObjectW(strip, sizeof bm, &bm);
    EXPECT_EQ(bm.bmWidth, 26 * 16) << U(gui);
    EXPECT_EQ(bm.bmHeight, 16) << U(gui);
    if (strip) DeleteObject(strip);
    EXPECT_EQ(acedArxUnload(gui), RTNORM) << U(gui);
  }
}

}  // namespace
}  // namespace csttest
