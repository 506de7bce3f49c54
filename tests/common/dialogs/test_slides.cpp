// The slide list and slide view: which drawings a folder lists, the thumbnail sizes, selection by
// path, and what an item or the view paints (the slide, or the no-slide icon, and the name).
#include <filesystem>

#include "dialogs_fixture.h"
#include "tvx_sldlst.h"

namespace {

using dlgtest::DialogTest;

// These ids tie the controls in the registered template to the members that OnInitDialog attaches
// to them.
constexpr UINT kList = 1000;
constexpr UINT kView = 1001;

// A slide of 100 x 50 dots with one vector and the end record.
std::string SlideBytes() {
  // The length is given explicitly as 16 characters; the zero byte pushed next makes 17 in front
  // of the numbers.
  std::string b("AutoCAD Slide\r\n\x1a", 16);
  b.push_back('\0');
  auto u8 = [&](int v) { b.push_back(static_cast<char>(v & 0xFF)); };
  // Low byte first: 0x1234 is stored as 0x34, 0x12.
  auto u16 = [&](int v) { u8(v), u8(v >> 8); };
  u8(0x56), u8(2), u16(100), u16(50), u16(0x9680), u16(0x0098), u16(0), u16(0x1234);
  u16(0), u16(0), u16(100), u16(50);  // a vector across the slide
  u8(0), u8(0xFC);
  return b;
}

// A dialog that is also the list's owner, which the list consults before it draws its items.
class SlideDlg : public CDialogEx, public CSldLstOwner {
 public:
  SlideDlg() : CDialogEx(dlgtest::kTemplate) {}
  BOOL OnInitDialog() override {
    CDialogEx::OnInitDialog();
    // The controls exist by the time the base call has returned; attaching the members routes the
    // controls' messages, painting included, through their classes.
    m_list.SubclassDlgItem(kList, this);
    m_view.SubclassDlgItem(kView, this);
    m_list.SetOwnerDialog(this);
    // While this flag is TRUE, or while the list has no owner dialog, the items draw nothing, so
    // it is cleared last.
    m_bSettingUp = FALSE;
    return TRUE;
  }
  CSldLst m_list;
  CSlideView m_view;
};

class SlideListTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    folder_ = tvxtest::SandboxDir() + "/parts";
    // The sandbox is the process's: each test lists only the drawings it writes itself.
    std::filesystem::remove_all(folder_);
    TvxDlgTemplate t = Template(WS_SYSMENU);
    t.cx = 300;
    t.cy = 200;
    // LBS_HASSTRINGS keeps the names in an owner-drawn list, so GetText can read them back, and
    // LBS_SORT fixes the order the tests index by.
    t.items.push_back({kList, L"ListBox", L"",
                       LBS_OWNERDRAWFIXED | LBS_HASSTRINGS | LBS_MULTICOLUMN | LBS_SORT | LBS_NOTIFY, 5, 5,
                       200, 150});
    t.items.push_back({kView, L"Static", L"", SS_OWNERDRAW, 210, 5, 80, 60});
    tvx_register_dialog(L"", t);
  }
  // The default content is no real drawing: the list goes by file names and does not look inside.
  void Write(const std::string& name, const std::string& bytes = "x") {
    tvxtest::WriteFile(folder_ + "/" + name, bytes);
  }
  std::wstring Folder() const { return tvx_to_windows(folder_); }
  std::vector<std::wstring> Items(CListBox& list) {
    std::vector<std::wstring> out;
    for (int i = 0; i < list.GetCount(); ++i) {
      CString s;
      list.GetText(i, s);
      out.push_back(std::wstring(s));
    }
    return out;
  }
  // What the list's items drew in one paint of the list.
  std::vector<TvxGdiOp> PaintList() {
    // Invalidate marks the whole list and UpdateWindow paints it at once, so the operations are
    // there when the next line reads them.
    dlg_.m_list.Invalidate();
    dlg_.m_list.UpdateWindow();
    return tvx_window_paint_ops(dlg_.m_list.m_hWnd);
  }
  std::string folder_;
  SlideDlg dlg_;
};

TEST_F(SlideListTest, ListsTheFolderDrawingsOnly) {
  Write("b.dwg");
  Write("A.DWG");
  Write("c.dwgx");
  Write("notes.txt");
  Write("\xE3\x80\x80.dwg");  // a name of one ideographic blank
  // A folder with a drawing's extension must not be listed either.
  std::filesystem::create_directories(folder_ + "/dir.dwg");
  ASSERT_TRUE(dlg_.Create(dlgtest::kTemplate));
  // The answer is 1 although two drawings are listed, so it is not a count. The two trailing
  // backslashes are reduced to one in m_strFolder.
  EXPECT_EQ(dlg_.m_list.FillFromFolder((Folder() + L"\\\\").c_str()), 1);
  EXPECT_EQ(Items(dlg_.m_list), (std::vector<std::wstring>{L"A.DWG", L"b.dwg"}));
  EXPECT_EQ(dlg_.m_list.m_slides.size(), 2u);
  EXPECT_EQ(std::wstring(dlg_.m_list.m_strFolder), Folder() + L"\\");

  // Filling again starts afresh.
  std::filesystem::remove(folder_ + "/b.dwg");
  dlg_.m_list.FillFromFolder(Folder().c_str());
  EXPECT_EQ(Items(dlg_.m_list), (std::vector<std::wstring>{L"A.DWG"}));
  EXPECT_EQ(dlg_.m_list.m_slides.size(), 1u);
}

TEST_F(SlideListTest, ThumbSizesAreClampedToTheFourSizes) {
  ASSERT_TRUE(dlg_.Create(dlgtest::kTemplate));
  struct Row {
    int index, used, width, height;
  };
  // Out-of-range indexes go to the nearest end: 7 becomes 3, the smallest size, and -1 becomes 0,
  // the largest.
  const Row rows[] = {{7, 3, 64, 58}, {-1, 0, 320, 220}, {1, 1, 192, 140}, {2, 2, 128, 100}};
  for (const Row& r : rows) {
    dlg_.m_list.SetThumbSize(r.index);
    EXPECT_EQ(dlg_.m_list.m_nSizeIndex, r.used);
    EXPECT_EQ(dlg_.m_list.m_nColumnWidth, r.width);
    EXPECT_EQ(dlg_.m_list.m_nItemHeight, r.height);
    // Asks the control itself, since the members could change without the list box being told of
    // its new item height.
    EXPECT_EQ(dlg_.m_list.SendMessage(LB_GETITEMHEIGHT, 0), r.height);
  }
  // Measuring takes the height only from 9 to 49 pixels.
  const int heights[][2] = {{30, 30}, {9, 9}, {49, 49}, {50, 17}, {8, 17}};
  for (auto& h : heights) {
    dlg_.m_list.m_nItemHeight = h[0];
    // The height comes in as 17, so a result of 17 means MeasureItem left it alone, as for 8 and
    // 50.
    MEASUREITEMSTRUCT mis{ODT_LISTBOX, kList, 0, 0, 17, 0};
    dlg_.m_list.MeasureItem(&mis);
    EXPECT_EQ(mis.itemHeight, static_cast<UINT>(h[1])) << h[0];
  }
}

TEST_F(SlideListTest, SelectsTheItemAPathNames) {
  Write("a.dwg");
  Write("B.dwg");
  ASSERT_TRUE(dlg_.Create(dlgtest::kTemplate));
  dlg_.m_list.FillFromFolder(Folder().c_str());
  struct Row {
    std::wstring path;
    int selected;
  };
  // The name matches without regard to case and a doubled backslash is accepted, but the folder
  // has to be the listed one: "a.dwg" elsewhere selects nothing.
  const Row rows[] = {{Folder() + L"\\b.DWG", 1},
                      {Folder() + L"\\\\a.dwg", 0},
                      {Folder() + L"\\c.dwg", -1},
                      {L"C:\\elsewhere\\a.dwg", -1}};
  for (const Row& r : rows) {
    // Starting from item 0 makes the rows expecting -1 show that a failed lookup clears the
    // selection instead of keeping it.
    dlg_.m_list.SetCurSel(0);
    CSldLst::SelectByPath(dlg_.m_list, r.path.c_str());
    EXPECT_EQ(dlg_.m_list.GetCurSel(), r.selected) << tvx_to_utf8(r.path);
  }
}

TEST_F(SlideListTest, ItemsShowTheirSlideOrTheNoSlideIconAboveTheName) {
  Write("a.dwg");
  Write("a.sld", SlideBytes());
  Write("b.dwg");  // no slide
  Write("c.dwg");
  Write("c.sld", "not a slide file at all, but long enough to be read");
  ASSERT_TRUE(dlg_.Create(dlgtest::kTemplate));
  dlg_.ShowWindow(SW_SHOW);
  dlg_.m_list.FillFromFolder(Folder().c_str());
  dlg_.m_list.SetThumbSize(2);  // 128 x 100
  std::vector<TvxGdiOp> ops = PaintList();

  std::vector<TvxGdiOp> names = OpsOf(ops, "DrawText");
  ASSERT_EQ(names.size(), 3u);
  EXPECT_EQ(names[0].text, L"a");
  EXPECT_EQ(names[1].text, L"b");
  EXPECT_EQ(names[2].text, L"c");
  CRect item;
  dlg_.m_list.GetItemRect(1, &item);
  // The name, without its extension, takes the lowest 16 pixels of the item.
  EXPECT_EQ(CRect(names[1].rc), CRect(item.left, item.bottom - 16, item.right, item.bottom));
  EXPECT_EQ(names[1].bkMode, TRANSPARENT);

  // The slide of "a" framed into its picture area; "b" and "c" show the icon.
  EXPECT_FALSE(OpsOf(ops, "DrawEdge").empty());
  std::vector<TvxGdiOp> icons = OpsOf(ops, "DrawIcon");
  // A missing slide file and an unreadable one end the same way, with the icon.
  ASSERT_EQ(icons.size(), 2u);
  EXPECT_EQ(IconId(icons[0]), 222);
  // The 48 is the icon's 32 plus the 16 of the name strip, which centres the icon in the area
  // above the name. In an item of 128 x 100 it sits 48 from the left and 26 from the top.
  EXPECT_EQ(CPoint(icons[0].rc.left, icons[0].rc.top),
            CPoint(item.left + (item.Width() - 32) / 2, item.top + (item.Height() - 48) / 2));
  EXPECT_NE(dlg_.m_list.m_slides[0]->m_nSize, 0);
}

TEST_F(SlideListTest, NothingIsDrawnWhileTheOwnerSetsUp) {
  Write("a.dwg");
  ASSERT_TRUE(dlg_.Create(dlgtest::kTemplate));
  dlg_.ShowWindow(SW_SHOW);
  dlg_.m_list.FillFromFolder(Folder().c_str());
  dlg_.m_bSettingUp = TRUE;
  EXPECT_TRUE(OpsOf(PaintList(), "DrawText").empty());
  dlg_.m_list.SetOwnerDialog(nullptr);
  // With the flag cleared again, the missing owner is the one reason left for drawing nothing.
  dlg_.m_bSettingUp = FALSE;
  EXPECT_TRUE(OpsOf(PaintList(), "DrawText").empty());
}

TEST_F(SlideListTest, TheViewShowsTheSlideBesideADrawing) {
  Write("a.sld", SlideBytes());
  ASSERT_TRUE(dlg_.Create(dlgtest::kTemplate));
  dlg_.ShowWindow(SW_SHOW);
  struct Row {
    std::wstring path;
    bool slide;
  };
  // The slide is looked for beside the drawing, under its name with the other extension. Naming
  // the slide file itself does not count, nor does a path that is an extension alone.
  const Row rows[] = {{Folder() + L"\\a.DWG", true},
                      {Folder() + L"\\a.sld", false},
                      {Folder() + L"\\b.dwg", false},
                      {L".dwg", false}};
  // The row with a slide comes first, so the next ones also show that an earlier slide is dropped.
  for (const Row& r : rows) {
    dlg_.m_view.SetDwgFile(r.path.c_str());
    EXPECT_EQ(dlg_.m_view.m_bSlide != FALSE, r.slide) << tvx_to_utf8(r.path);
    // Nothing is invalidated here: UpdateWindow paints only what is already marked, so SetDwgFile
    // has to mark the view itself.
    dlg_.m_view.UpdateWindow();
    std::vector<TvxGdiOp> ops = tvx_window_paint_ops(dlg_.m_view.m_hWnd);
    std::vector<TvxGdiOp> fills = OpsOf(ops, "FillRect");
    ASSERT_FALSE(fills.empty());
    // The white background is the first fill with or without a slide, so no earlier picture shows
    // through.
    EXPECT_EQ(fills[0].color, RGB(255, 255, 255));
    EXPECT_EQ(OpsOf(ops, "DrawEdge").empty(), !r.slide) << tvx_to_utf8(r.path);
  }
}

}  // namespace
