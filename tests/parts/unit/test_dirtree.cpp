// The editor's folder tree: root texts, children loaded on the first expansion (folders first,
// names without case; dot folders and blank names left out), selected folder and path, finding
// a path below its base folder and removing a base folder.
#include <filesystem>
#include <fstream>

#include "parts_dirtree.h"
#include "parts_unit_fixture.h"

namespace {

namespace fs = std::filesystem;

class DirTree : public partstest::PartsUnit {
 protected:
  void SetUp() override {
    PartsUnit::SetUp();
    root = fs::path(tvxtest::SandboxDir()) / "P";
    for (const char* dir : {"z", ".hidden", "empty"}) fs::create_directories(root / dir);
    for (const char* file : {"b.dwg", "A.DWG", " .dwg", "notes.txt", "z/x.dwg"}) std::ofstream(root / file) << "x";
    base = tvx_to_windows(root.string()).c_str();
    ASSERT_TRUE(host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP, CRect(0, 0, 400, 400), nullptr, 0));
    ASSERT_TRUE(tree.Create(WS_CHILD | TVS_HASBUTTONS, CRect(0, 0, 200, 300), &host, 1028));
    tree.m_folders.Add(base);
    tree.m_roots.Add(tree.AddRootFolder(base));
    tvx_msgbox_clear_log();
  }
  void TearDown() override {
    host.DestroyWindow();
    PartsUnit::TearDown();
  }
  std::vector<CString> Children(HTREEITEM item) {
    std::vector<CString> out;
    for (HTREEITEM c = tree.GetChildItem(item); c; c = tree.GetNextSiblingItem(c)) out.push_back(tree.GetItemText(c));
    return out;
  }
  fs::path root;
  CString base;
  CWnd host;
  CDirTreeCtrl tree;
};

TEST_F(DirTree, AFolderExpandsToItsFoldersThenDrawingsByName) {
  HTREEITEM top = tree.m_roots[0];
  EXPECT_EQ(tree.GetItemText(top), L"P(" + base + L")");
  tree.Expand(top, TVE_EXPAND);
  EXPECT_EQ(Children(top), (std::vector<CString>{L"empty", L"z", L"A.DWG", L"b.dwg"}));
  HTREEITEM empty = tree.GetChildItem(top);
  tree.Expand(empty, TVE_EXPAND);
  EXPECT_FALSE(tree.ItemHasChildren(empty));  // its button goes after the first expansion

  EXPECT_EQ(tree.GetSelectedFolder(), base + L"\\");  // nothing selected: the first root
  HTREEITEM drawing = tree.GetNextSiblingItem(tree.GetNextSiblingItem(empty));
  tree.SelectItem(drawing);
  EXPECT_TRUE(tree.IsFileSelected());
  EXPECT_EQ(tree.GetSelectedPath(), base + L"\\A.DWG");
  EXPECT_EQ(tree.GetSelectedFolder(), base + L"\\");
}

TEST_F(DirTree, APathIsFoundBelowItsBaseFolder) {
  ASSERT_TRUE(tree.SelectPath(base + L"\\Z\\X.dwg", true));  // without case
  EXPECT_EQ(tree.GetSelectedPath(), base + L"\\z\\x.dwg");
  ASSERT_TRUE(tree.SelectPath(base + L"\\z", true));
  EXPECT_EQ(tree.GetSelectedPath(), base + L"\\z\\");
  EXPECT_FALSE(tree.SelectPath(L"C:\\elsewhere\\a.dwg", false));
  EXPECT_FALSE(tree.SelectPath(base + L"\\missing.dwg", false));
  EXPECT_TRUE(tvx_msgbox_log().empty());

  // A drawing added after its folder was loaded: the tree offers to rebuild itself.
  std::ofstream(root / "z" / "new.dwg") << "x";
  tvx_msgbox_queue_answer(IDCANCEL);
  EXPECT_FALSE(tree.SelectPath(base + L"\\z\\new.dwg", false));
  tvx_msgbox_queue_answer(IDOK);
  EXPECT_TRUE(tree.SelectPath(base + L"\\z\\new.dwg", false));
  ASSERT_EQ(tvx_msgbox_log().size(), 2u);
  EXPECT_EQ(tvx_msgbox_log()[0].caption, L"部品情報");
  EXPECT_EQ(tree.GetSelectedPath(), base + L"\\z\\new.dwg");
}

TEST_F(DirTree, TheBaseFolderOfTheSelectionIsRemovedAfterTheQuestion) {
  ASSERT_TRUE(tree.SelectPath(base + L"\\b.dwg", true));
  tvx_msgbox_queue_answer(IDCANCEL);
  EXPECT_FALSE(tree.DeleteSelectedRoot());
  EXPECT_EQ(tree.m_folders.GetSize(), 1);
  tvx_msgbox_queue_answer(IDOK);
  EXPECT_TRUE(tree.DeleteSelectedRoot());
  EXPECT_EQ(tree.m_folders.GetSize(), 0);
  EXPECT_EQ(tree.GetCount(), 0u);
  ASSERT_EQ(tvx_msgbox_log().size(), 2u);
  EXPECT_EQ(tvx_msgbox_log()[0].text, L"ﾌｫﾙﾀﾞ[" + base + L"]を \n削除します。よろしいですか？");
  EXPECT_EQ(tvx_msgbox_log()[0].caption, L"基準フォルダ削除");
}

}  // namespace
