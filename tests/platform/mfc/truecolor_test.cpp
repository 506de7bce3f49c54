// The host UI library's colour combo box: its fixed entries, colour indexes and true colours set
// and read back, and the shared recent colours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "mfc/acui_truecolor.h"
#include "test_support.h"

namespace {

// Checks a colour combo box through its public calls, comparing entry texts, selection and count
// after each step. The recent colours are static to the combo class, so they outlive a test; the
// fixture clears them before and after each one. A test that needs the control calls Attach, and
// recent colours meant to be in its list are added before that. Aci and Rgb build the colours that
// are passed in and compared.
AcCmColor Aci(int i) {
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(i));
  return c;
}

AcCmColor Rgb(int r, int g, int b) {
  AcCmColor c;
  c.setRGB(static_cast<Adesk::UInt8>(r), static_cast<Adesk::UInt8>(g), static_cast<Adesk::UInt8>(b));
  return c;
}

class TrueColorComboTest : public ::testing::Test {
 protected:
  CWnd host;
  CAcUiTrueColorComboBox combo;
  void SetUp() override {
    CAcUiTrueColorComboBox::ClearRecentColors();
    ASSERT_TRUE(
        host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  }
  void TearDown() override {
    // The test of the recent list alone never attaches, so the combo may have no window here.
    if (combo.m_hWnd) combo.DestroyWindow();
    host.DestroyWindow();
    CAcUiTrueColorComboBox::ClearRecentColors();
  }
  // Subclasses a plain ComboBox window. A failed ASSERT leaves only this helper, and the calling
  // test runs on.
  void Attach() {
    HWND h = ::CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 120, 200,
                               host.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(60)), nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(combo.SubclassWindow(h));
  }
  std::vector<std::wstring> Texts() {
    std::vector<std::wstring> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString s;
      combo.GetLBText(i, s);
      out.emplace_back(s);
    }
    return out;
  }
};

TEST_F(TrueColorComboTest, FixedEntriesThenRecentColours) {
  CAcUiTrueColorComboBox::AddRecentColor(Aci(30));
  CAcUiTrueColorComboBox::AddRecentColor(Aci(1));  // listed already: no second entry
  CAcUiTrueColorComboBox::AddRecentColor(Rgb(10, 20, 30));
  Attach();
  // Nine fixed entries come first, then the recent ones, newest first: 10,20,30 was added after
  // 30.
  EXPECT_EQ(Texts(), (std::vector<std::wstring>{L"BYLAYER", L"BYBLOCK", L"red", L"yellow", L"green", L"cyan", L"blue",
                                                L"magenta", L"white", L"10,20,30", L"30"}));
  EXPECT_EQ(combo.GetColor(), AcCmColor());  // no selection: ByLayer
}

TEST_F(TrueColorComboTest, SetAndGetColours) {
  Attach();
  struct Case {
    const char* name;
    AcCmColor color;
    int entry;  // -1: a new entry at the end
  } const cases[] = {
      {"ByLayer", Aci(256), 0}, {"ByBlock", Aci(0), 1},          {"a standard colour", Aci(5), 6},
      {"an index", Aci(140), -1}, {"a true colour", Rgb(1, 2, 3), -1}, {"the same true colour again", Rgb(1, 2, 3), 10},
  };
  // The cases share one combo, so their order matters: index 140 becomes entry 9, the true colour
  // entry 10, and its repeat must find entry 10 again.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int before = combo.GetCount();
    combo.SetColor(c.color);
    EXPECT_EQ(combo.GetColor(), c.color);
    if (c.entry >= 0) {
      EXPECT_EQ(combo.GetCurSel(), c.entry);
      EXPECT_EQ(combo.GetCount(), before);
    } else {
      EXPECT_EQ(combo.GetCurSel(), before);
      EXPECT_EQ(combo.GetCount(), before + 1);
    }
  }
  combo.SetColorIndex(3);
  EXPECT_EQ(combo.GetColorIndex(), 3);
  combo.SetColorIndex(300);  // outside the palette: unchanged
  EXPECT_EQ(combo.GetColorIndex(), 3);
  EXPECT_EQ(combo.FindColor(Rgb(9, 9, 9)), -1);
}

TEST_F(TrueColorComboTest, RecentColoursNewestFirstAndLimited) {
  // Six additions leave 25 as the newest; adding 23 again gives 23, 25, 24, 22, with no second 23.
  for (int i = 20; i < 26; ++i) CAcUiTrueColorComboBox::AddRecentColor(Aci(i));
  CAcUiTrueColorComboBox::AddRecentColor(Aci(23));  // moves to the front
  std::vector<AcCmColor> recent = CAcUiTrueColorComboBox::RecentColors();
  ASSERT_EQ(recent.size(), static_cast<std::size_t>(CAcUiTrueColorComboBox::kMaxRecent));
  EXPECT_EQ(recent[0], Aci(23));
  EXPECT_EQ(recent[1], Aci(25));
  EXPECT_EQ(recent[2], Aci(24));
  EXPECT_EQ(recent[3], Aci(22));
}

}  // namespace
