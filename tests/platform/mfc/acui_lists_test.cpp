// The host UI library's line type and plot style name boxes: their leading items by option, item
// data and the look-ups by value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "mfc/acui_lists.h"
#include "test_support.h"

namespace {

// The line type box lists records of the working database, so the application and a document must
// exist before a box is attached. Teardown goes in the opposite order: window first, then
// application.
class AcUiListsTest : public ::testing::Test {
 protected:
  CWnd host;
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_TRUE(
        host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  }
  void TearDown() override {
    host.DestroyWindow();
    tvx_app_quit();
  }
  void Attach(CComboBox& combo, UINT id) {
    HWND h = ::CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 120, 200,
                               host.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(combo.SubclassWindow(h));
  }
  // Reads at most count texts from first on and stops early at the end of the list, so a short
  // list gives a short result and not an error.
  static std::vector<std::wstring> Texts(const CComboBox& combo, int first = 0, int count = 100) {
    std::vector<std::wstring> out;
    for (int i = first; i < combo.GetCount() && i < first + count; ++i) {
      CString s;
      combo.GetLBText(i, s);
      out.emplace_back(s);
    }
    return out;
  }
};

TEST_F(AcUiListsTest, LineTypesCarryTheirRecordIds) {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbLinetypeTable* table = nullptr;
  ASSERT_EQ(db->getLinetypeTable(table, AcDb::kForRead), Acad::eOk);
  AcDbObjectId continuous, byLayer;
  ASSERT_EQ(table->getAt(L"Continuous", continuous), Acad::eOk);
  ASSERT_EQ(table->getAt(L"ByLayer", byLayer), Acad::eOk);
  // The table is needed just for the look-ups. The ids remain usable after it is closed, unlike
  // the table pointer.
  table->close();
  CAcUiLineTypeComboBox combo;
  Attach(combo, 62);
  EXPECT_EQ(Texts(combo, 0, 2), (std::vector<std::wstring>{L"ByLayer", L"ByBlock"}));
  ASSERT_TRUE(combo.SetLinetype(continuous));
  EXPECT_EQ(combo.GetLinetype(), continuous);
  CString text;
  combo.GetLBText(combo.GetCurSel(), text);
  EXPECT_EQ(text, L"Continuous");
  // Changing an option rebuilds the list and drops the selection, which is why the current line
  // type is a null id further down although Continuous is still listed.
  combo.SetUseByLayer(false);
  combo.SetUseByBlock(false);
  // The ByLayer record still exists in the database; it is only no longer offered, so it can be
  // neither found nor selected.
  EXPECT_EQ(combo.FindLinetype(byLayer), -1);
  EXPECT_EQ(Texts(combo), std::vector<std::wstring>{L"Continuous"});
  EXPECT_TRUE(combo.GetLinetype().isNull());
  EXPECT_FALSE(combo.SetLinetype(byLayer));
}

TEST_F(AcUiListsTest, PlotStyleNamesFoundIgnoringCase) {
  CAcUiPlotStyleNamesComboBox combo;
  Attach(combo, 63);
  EXPECT_EQ(Texts(combo), (std::vector<std::wstring>{L"ByLayer", L"ByBlock", L"Normal"}));
  EXPECT_TRUE(combo.SetName(L"normal"));
  EXPECT_EQ(combo.GetName(), L"Normal");
  // Three names are listed already, so the new one gets index 3. The other spelling finds that
  // same entry, and an empty name is refused with -1.
  EXPECT_EQ(combo.AddName(L"Style 1"), 3);
  EXPECT_EQ(combo.AddName(L"STYLE 1"), 3);
  EXPECT_EQ(combo.AddName(L""), -1);
  // The rebuilt list keeps the added name but not the selection, so the current name becomes
  // empty.
  combo.SetUseByBlock(false);
  EXPECT_EQ(Texts(combo), (std::vector<std::wstring>{L"ByLayer", L"Normal", L"Style 1"}));
  EXPECT_EQ(combo.GetName(), L"");
  EXPECT_FALSE(combo.SetName(L"none"));
}

}  // namespace
