// The object-snap toolbar's stored layout and its editing rules, and the rows a stored tab gives the
// button dialog.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "cst_btndlg.h"
#include "cst_fixture.h"
#include "cst_osdlg.h"
#include "win/registry_tree.h"

namespace csttest {
namespace {

// Covers two things that share no state: the snap toolbar's layout and the button dialog's rows.
// The fixture's tests write registry values under the TB keys, then call the loader or the reset
// and look at the outcome; the rule tests edit entry vectors in memory. The helpers here reduce a
// list to its numbers and its count of on entries, so a whole layout compares in one line. The
// last test passes its stored values in as arguments and needs no registry key.
std::vector<int> Numbers(const std::vector<CstSnapEntry>& entries) {
  std::vector<int> out;
  for (const CstSnapEntry& e : entries) out.push_back(e.number);
  return out;
}

int OnCount(const std::vector<CstSnapEntry>& entries) {
  int n = 0;
  for (const CstSnapEntry& e : entries) n += e.on;
  return n;
}

class CstSnapTest : public CstTest {
 protected:
  static CString Tb(int n) {
    CString k;
    k.Format(L"%s\\TB%d", SetKey().GetString(), n);
    return k;
  }
  // A negative lot or use leaves that value unwritten, which differs from storing 0. A separator's
  // -1 goes through the DWORD cast and is stored as 0xFFFFFFFF.
  static void Store(const std::vector<int>& numbers, long lot, long use) {
    for (size_t i = 0; i < numbers.size(); ++i) {
      CString name;
      name.Format(L"Btn%02d", static_cast<int>(i));
      SetDword(Tb(1), name, static_cast<DWORD>(numbers[i]));
    }
    if (lot >= 0) SetDword(Tb(1), L"BtnLot", static_cast<DWORD>(lot));
    if (use >= 0) SetDword(Tb(1), L"BtnUse", static_cast<DWORD>(use));
  }
};

TEST_F(CstSnapTest, StoredLayoutsAndTheirDefault) {
  SetDword(Profile() + L"\\Settings", L"Current", 0);
  const std::vector<int> fallback = Numbers(Tvx_DefaultSnapEntries());
  ASSERT_EQ(fallback.size(), 29u);
  // -1 is the number of a separator; separators count among the 29 entries.
  EXPECT_EQ(fallback[13], -1);
  EXPECT_EQ(fallback[17], -1);
  EXPECT_EQ(fallback[22], -1);
  struct Case {
    const char* what;
    // The first use entries are on, separators included: {3, 0, -1, 7, 1} with use 3 gives three
    // on, the third being the separator. A dropped number takes its on state with it, so {3, 26,
    // 4, 99, 5} with use 5 ends with three on.
    std::vector<int> stored;
    long lot, use;
    std::vector<int> loaded;  // empty: the default layout
    int on;
  } cases[] = {
      {"no values", {}, -1, -1, {}, 29},
      {"off entries after the on ones", {3, 0, -1, 7, 1}, 5, 3, {3, 0, -1, 7, 1}, 3},
      {"numbers 26 and above dropped", {3, 26, 4, 99, 5}, 5, 5, {3, 4, 5}, 3},
      {"fewer than two buttons", {3, -1, -1}, 3, 3, {}, 29},
      {"more on than entries", {3, 4}, 2, 3, {}, 29},
      {"no entries", {3, 4}, 0, 0, {}, 29},
      {"more entries than the GUI reads", {3, 4}, 150, 2, {}, 29},
  };
  for (const Case& c : cases) {
    // Clears the values of the case before, as a longer layout would leave its later Btn values
    // behind. In the first case nothing is stored afterwards, so the loader meets a missing key.
    RegDeleteTreeW(HKEY_CURRENT_USER, Tb(1));
    if (c.lot >= 0 || !c.stored.empty()) Store(c.stored, c.lot, c.use);
    std::vector<CstSnapEntry> entries = Tvx_LoadSnapEntries(Tb(1));
    EXPECT_EQ(Numbers(entries), c.loaded.empty() ? fallback : c.loaded) << c.what;
    EXPECT_EQ(OnCount(entries), c.on) << c.what;
  }
}

TEST(CstSnapRules, MovesSeparatorsAndSwitches) {
  std::vector<CstSnapEntry> e = {{0, 1}, {1, 1}, {-1, 1}, {2, 1}, {3, 0}};
  std::vector<int> sel = {0};
  EXPECT_EQ(U(Tvx_SnapMove(e, sel, -1)), "これ以上移動できません.");
  sel = {};
  EXPECT_EQ(U(Tvx_SnapMove(e, sel, 1)), "ﾎﾞﾀﾝを選択してください.");
  // The selected pair moves down as a block: the separator at 2 lands in front of it at 0, and sel
  // is rewritten to {1, 2} so that it still names the same buttons.
  sel = {0, 1};
  EXPECT_EQ(U(Tvx_SnapMove(e, sel, 1)), "");
  EXPECT_EQ(Numbers(e), (std::vector<int>{-1, 0, 1, 2, 3}));
  EXPECT_EQ(sel, (std::vector<int>{1, 2}));
  sel = {4};
  EXPECT_EQ(U(Tvx_SnapMove(e, sel, 1)), "これ以上移動できません.");
  // Every selected entry takes the opposite of the first one's state: the entry that was off stays
  // off, it is not flipped on its own.
  Tvx_SnapToggle(e, {1, 4});
  EXPECT_EQ(e[1].on, 0);
  EXPECT_EQ(e[4].on, 0);
  // Entry 1 was switched off just above, so the pair goes on; entry 2 was on already and stays so.
  Tvx_SnapToggle(e, {1, 2});
  EXPECT_EQ(e[1].on, 1);
  EXPECT_EQ(e[2].on, 1);

  // A separator goes in before the focused entry: {0, 1, 2} with focus 1 becomes {0, -1, 1, 2}. It
  // is refused at the first entry, without a focus, and where the entry before is already a
  // separator. With the focus on a separator the same call removes it, and select names the entry
  // that takes its place.
  struct Case {
    std::vector<CstSnapEntry> before;
    int focused;
    const char* message;
    std::vector<int> after;
    int select;
  } cases[] = {
      {{{0, 1}, {-1, 1}, {2, 1}}, 0, "この位置にはｾﾊﾟﾚｰﾀを挿入できません.", {0, -1, 2}, -1},
      {{{0, 1}, {-1, 1}, {2, 1}}, 2, "この位置にはｾﾊﾟﾚｰﾀを挿入できません.", {0, -1, 2}, -1},
      {{{0, 1}, {-1, 1}, {2, 1}}, 1, "", {0, 2}, 1},
      {{{0, 1}, {1, 1}, {2, 0}}, 1, "", {0, -1, 1, 2}, 1},
      {{{0, 1}, {1, 1}}, -1, "この位置にはｾﾊﾟﾚｰﾀを挿入できません.", {0, 1}, -1},
      {{{0, 1}}, 0, "この位置にはｾﾊﾟﾚｰﾀを挿入できません.", {0}, -1},
  };
  for (size_t i = 0; i < std::size(cases); ++i) {
    std::vector<CstSnapEntry> entries = cases[i].before;
    int select = -1;
    EXPECT_EQ(U(Tvx_SnapSeparator(entries, cases[i].focused, &select)), cases[i].message) << i;
    EXPECT_EQ(Numbers(entries), cases[i].after) << i;
    EXPECT_EQ(select, cases[i].select) << i;
  }
  // A separator inserted inside the part that is on is on.
  std::vector<CstSnapEntry> entries = {{0, 1}, {1, 1}, {2, 0}, {3, 0}};
  int select = -1;
  // The later position goes first, so index 1 still means button 1 in the second call. Between two
  // off entries the separator is off; between two on entries it is on.
  Tvx_SnapSeparator(entries, 3, &select);
  EXPECT_EQ(entries[3].on, 0);
  Tvx_SnapSeparator(entries, 1, &select);
  EXPECT_EQ(entries[1].on, 1);
}

TEST_F(CstSnapTest, ResetWritesTheFirstBarAndCreatesTheOthers) {
  // The reset takes no set key, so Current has to name the set that Tb() points into.
  SetDword(Profile() + L"\\Settings", L"Current", 0);
  Store({3, 4}, 2, 2);
  SetDword(Tb(2), L"Mine", 7);
  // -1 resets every bar: the first gets the default layout in place of its two buttons, the second
  // keeps its own value, and 5 and 6 are created while 3 and 4 are not.
  Tvx_ResetToolbarButtons(-1);
  EXPECT_EQ(Dword(Tb(1), L"BtnLot"), 29);
  EXPECT_EQ(Dword(Tb(1), L"BtnUse"), 29);
  {
    CTvxRegKey tb1;
    ASSERT_TRUE(tb1.Open(Tb(1), 0));
    // The fallback 5 tells a missing value from a stored separator, which reads as 0xFFFFFFFF.
    EXPECT_EQ(tb1.GetDword(L"Btn13", 5), 0xFFFFFFFFu);
  }
  EXPECT_EQ(Dword(Tb(1), L"Btn28"), 25);
  EXPECT_EQ(Dword(Tb(2), L"Mine"), 7);
  EXPECT_TRUE(Exists(Tb(5)));
  EXPECT_TRUE(Exists(Tb(6)));
  EXPECT_FALSE(Exists(Tb(3)));
  EXPECT_FALSE(Exists(Tb(4)));
  // One bar: only that one.
  RegDeleteTreeW(HKEY_CURRENT_USER, SetKey());
  // The argument counts from zero: 4 means the key TB5.
  Tvx_ResetToolbarButtons(4);
  EXPECT_TRUE(Exists(Tb(5)));
  EXPECT_FALSE(Exists(Tb(1)));
  EXPECT_FALSE(Exists(Tb(6)));
}

TEST(CstButtonRows, AStoredTabLoads) {
  const CString a = L"3\nTB_101.BMP\nA\nAa\n^C^CA", b = L"3\nTB_102.BMP\nB\nBb\n^C^CB";
  const CString d = L"3\nTB_618.BMP\nDornelで開く\nd\n^C^CDRNOPEN";
  const CString sep = kCstSeparatorDef;
  const CString product = L"3\nTB_215.BMP\nTolvexハッチング\nTolvex\n^C^CTVX_BHAT";
  struct Case {
    const char* what;
    std::vector<CString> stored;
    // Runs parallel to stored and tells whether the registry had the value at all; an entry marked
    // 0 is skipped.
    std::vector<bool> present;
    bool dornel;
    std::vector<CString> rows;
  } cases[] = {
      {"the separator before the first drawing-management button goes", {a, b, sep, d}, {1, 1, 1, 1}, false, {a, b}},
      {"with support everything stays", {a, b, sep, d}, {1, 1, 1, 1}, true, {a, b, sep, d}},
      {"a lone separator before it stays", {sep, d, a}, {1, 1, 1}, false, {sep, a}},
      {"missing and short values are skipped", {a, L"", L"3\nTB", b}, {1, 0, 1, 1}, true, {a, b}},
      {"the product word", {product}, {1}, true, {L"3\nTB_215.BMP\nACMEハッチング\nACME\n^C^CTVX_BHAT"}},
  };
  for (const Case& c : cases) {
    std::vector<CString> rows = Tvx_LoadButtonRows(c.stored, c.present, c.dornel, L"ACME");
    // Must stop the test on a mismatch, as the loop below indexes c.rows by the positions of rows.
    ASSERT_EQ(rows.size(), c.rows.size()) << c.what;
    for (size_t i = 0; i < rows.size(); ++i) EXPECT_EQ(U(rows[i]), U(c.rows[i])) << c.what << " " << i;
  }
  EXPECT_TRUE(Tvx_IsStandardCaption(L"文字･情報"));
  EXPECT_FALSE(Tvx_IsStandardCaption(L"ﾌｧｲﾙ"));
}

}  // namespace
}  // namespace csttest
