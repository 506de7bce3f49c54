// The host UI library's line-weight, index colour and user arrow-head combo boxes: their fixed
// entries, the default entry's place, entries added for values not listed and the shared recent
// lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host.h"
#include "mfc/acui_color.h"
#include "mfc/acui_lineweight.h"
#include "mfc/acui_userarrow.h"
#include "test_support.h"

namespace {

// The recent colours and arrow names are static and shared by all boxes of their class, so they
// are cleared before each test and again after it. Without that, an entry added in one test would
// show up in the exact lists that another expects.
class AcUiComboTest : public ::testing::Test {
 protected:
  CWnd host;
  void SetUp() override {
    CAcUiColorComboBox::ClearRecentColors();
    CAcUiUserArrowHeadComboBox::ClearRecentNames();
    ASSERT_TRUE(host.CreateEx(0, L"AfxWnd140u", L"host", WS_POPUP | WS_VISIBLE, CRect(0, 0, 400, 300), nullptr, 0));
  }
  void TearDown() override {
    host.DestroyWindow();
    CAcUiColorComboBox::ClearRecentColors();
    CAcUiUserArrowHeadComboBox::ClearRecentNames();
  }
  // Puts a plain system combo box under the host and then subclasses it with the class under test.
  // The tests read the entries straight afterwards, so attaching is the moment the list gets
  // filled; anything that must be in it from the start, such as a recent colour, has to be added
  // before this call. For a child window the menu argument carries the control id.
  void Attach(CComboBox& combo, UINT id) {
    HWND h = ::CreateWindowExW(0, L"ComboBox", L"", WS_CHILD | WS_VISIBLE | CBS_DROPDOWNLIST, 0, 0, 120, 200,
                               host.m_hWnd, reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), nullptr, nullptr);
    ASSERT_NE(h, nullptr);
    ASSERT_TRUE(combo.SubclassWindow(h));
  }
  static std::vector<std::wstring> Texts(const CComboBox& combo) {
    std::vector<std::wstring> out;
    for (int i = 0; i < combo.GetCount(); ++i) {
      CString s;
      combo.GetLBText(i, s);
      out.emplace_back(s);
    }
    return out;
  }
};

// Three leading entries take positions 0 to 2, so the weights start at 3. With 2.11 mm last and
// found at 26, the list holds 27 entries, 24 of them standard weights.
TEST_F(AcUiComboTest, LineWeightsWithTheDefaultAtPositionTwo) {
  CAcUiLineWeightComboBox combo;
  Attach(combo, 61);
  const std::vector<std::wstring> texts = Texts(combo);
  ASSERT_EQ(texts.size(), 3 + CAcUiLineWeightComboBox::StandardWeights().size());
  EXPECT_EQ(std::vector<std::wstring>(texts.begin(), texts.begin() + 5),
            (std::vector<std::wstring>{L"ByLayer", L"ByBlock", L"既定", L"0.00 mm", L"0.05 mm"}));
  EXPECT_EQ(texts.back(), L"2.11 mm");
  // Weights are in hundredths of a millimetre: 211 is shown as 2.11 mm. As input, -1 and -2 stand
  // for ByLayer and ByBlock; as a result, -1 means not found, which is what the unlisted weight 7
  // gives.
  const struct {
    int weight;
    int first;
  } cases[] = {{-1, 0}, {-2, 1}, {0, 3}, {211, 26}, {7, -1}};
  for (const auto& c : cases) EXPECT_EQ(combo.FindLineWeight(c.weight), c.first) << c.weight;
  // The default entry carries the default weight, so that weight is found twice.
  const int def = combo.GetLineWeight(CAcUiLineWeightComboBox::kDefaultEntry);
  EXPECT_EQ(combo.FindLineWeight(def), CAcUiLineWeightComboBox::kDefaultEntry);
  // The second argument makes the search go on after that entry, which skips the default at 2 and
  // reaches the same weight in its ordinary place, beyond 0.00 mm at 3.
  EXPECT_GT(combo.FindLineWeight(def, CAcUiLineWeightComboBox::kDefaultEntry), 3);
  EXPECT_EQ(combo.GetCurrentLineWeight(), -3) << "no selection";
  // Entry 10 lies seven places after the first weight at 3 and holds 0.25 mm.
  combo.SetCurSel(10);
  EXPECT_EQ(combo.GetCurrentLineWeight(), 25);
}

// Without ByLayer and ByBlock the default entry leads the list; without it the weights alone.
TEST_F(AcUiComboTest, LineWeightLeadingEntriesByOption) {
  CAcUiLineWeightComboBox combo;
  Attach(combo, 62);
  // The options are changed on a box that is already filled, so each setter has to rebuild the
  // list at once.
  combo.SetUseByLayer(false);
  combo.SetUseByBlock(false);
  std::vector<std::wstring> texts = Texts(combo);
  ASSERT_EQ(texts.size(), 1 + CAcUiLineWeightComboBox::StandardWeights().size());
  EXPECT_EQ(texts[0], L"既定");
  EXPECT_EQ(combo.FindLineWeight(-1), -1);
  // Only the default entry is still ahead of the weights, so 0 moves from position 3 to 1.
  EXPECT_EQ(combo.FindLineWeight(0), 1);
  combo.SetUseDefault(false);
  EXPECT_EQ(Texts(combo)[0], L"0.00 mm");
  combo.SetUseByBlock(true);
  EXPECT_EQ(Texts(combo)[0], L"ByBlock");
  EXPECT_EQ(combo.FindLineWeight(-2), 0);
}

TEST_F(AcUiComboTest, IndexColoursAddWhatIsNotListed) {
  CAcUiColorComboBox::AddRecentColor(30);
  CAcUiColorComboBox::AddRecentColor(2);  // listed already
  CAcUiColorComboBox combo;
  Attach(combo, 62);
  EXPECT_EQ(Texts(combo), (std::vector<std::wstring>{L"BYLAYER", L"BYBLOCK", L"red", L"yellow", L"green", L"cyan",
                                                     L"blue", L"magenta", L"white", L"30"}));
  EXPECT_EQ(combo.GetColorIndex(), 256) << "no selection";
  // The box starts with ten entries, 0 to 9. Colour 4 is found at 5 and colour 0 is BYBLOCK at 1.
  // The first 140 is appended at 10, the second finds it there, and 300 and -1 leave the selection
  // on it.
  const struct {
    int index;
    int entry;  // after setting; -1: a new entry at the end
  } cases[] = {{4, 5}, {0, 1}, {140, -1}, {140, 10}, {300, 10}, {-1, 10}};
  for (const auto& c : cases) {
    const int before = combo.GetCount();
    combo.SetColorIndex(c.index);
    if (c.entry < 0) {
      EXPECT_EQ(combo.GetCount(), before + 1) << c.index;
      EXPECT_EQ(combo.GetCurSel(), before) << c.index;
    } else {
      EXPECT_EQ(combo.GetCurSel(), c.entry) << c.index;
    }
  }
  EXPECT_EQ(combo.GetColorIndex(), 140) << "out-of-range values change nothing";
  combo.AddRecentColorIndex(77);
  EXPECT_EQ(combo.FindColorIndex(77), combo.GetCount() - 1);
  // The shared list runs from newest to oldest. It keeps 2 although the box did not add it twice,
  // and 140 is absent because selecting a colour does not make it a recent one.
  EXPECT_EQ(CAcUiColorComboBox::RecentColors(), (std::vector<int>{77, 2, 30}));
}

TEST_F(AcUiComboTest, UserArrowEntryAndRecentBlocksShared) {
  CAcUiUserArrowHeadComboBox::AddRecentName(L"OLDARROW");
  CAcUiUserArrowHeadComboBox first;
  Attach(first, 63);
  const size_t heads = CAcUiArrowHeadComboBox::ArrowHeadNames().size();
  std::vector<std::wstring> texts = Texts(first);
  ASSERT_EQ(texts.size(), heads + 2);
  EXPECT_EQ(texts[heads], L"OLDARROW");
  EXPECT_EQ(texts.back(), CAcUiUserArrowHeadComboBox::kUserArrow);
  // The built-in heads fill positions 0 to heads - 1 and OLDARROW sits at heads, so the new name
  // lands at heads + 1 and pushes the user entry, which must stay last, one further down.
  const int added = first.AddRecentArrowHead(L"MyArrow");
  EXPECT_EQ(added, static_cast<int>(heads) + 1) << "before the user entry";
  EXPECT_EQ(first.AddRecentArrowHead(L"MYARROW"), added) << "found ignoring case";
  EXPECT_EQ(first.FindArrowHead(L"oldarrow"), static_cast<int>(heads));
  CAcUiUserArrowHeadComboBox second;
  // The second box is filled from the shared names, newest first and with the spelling used last,
  // so MYARROW precedes OLDARROW here although the first box holds them the other way round.
  Attach(second, 64);
  texts = Texts(second);
  EXPECT_EQ(std::vector<std::wstring>(texts.begin() + static_cast<long>(heads), texts.end()),
            (std::vector<std::wstring>{L"MYARROW", L"OLDARROW", CAcUiUserArrowHeadComboBox::kUserArrow}));
}

}  // namespace
