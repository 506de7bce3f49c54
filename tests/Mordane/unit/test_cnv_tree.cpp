// Editing the conversion dialog's tree: the entries that the condition and result dialogs report
// (texts, data, placement, and what the rule writer makes of them), the context menus per section
// and level, inversion, moving, deleting and clearing, and the copy into 寸法設定.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "cnv_dialog.h"
#include "cnv_fixture.h"
#include "cnv_rulefile.h"
#include "cnv_rules.h"
#include "ed/msgbox.h"

namespace {

using Entries = std::vector<std::pair<std::wstring, DWORD>>;

// Fixture that gives each test its own live dialog, created without a parent and with its rule
// files kept in the sandbox folder. The dialog's entry operations and commands act on whatever
// item is selected in the tree, so the helpers below set the selection first and the tests then
// check the tree, the message log or the saved file.
class CnvTree : public cnvtest::Drawing {
 protected:
  void SetUp() override {
    cnvtest::Drawing::SetUp();
    // Has to precede Create, which looks up the dialog template by its IDD.
    Tvx_EnsureCnvTemplates();
    dlg_ = new CCnvDlg(nullptr);
    // A failure here skips the test body but TearDown still runs, with dlg_ allocated and no
    // window behind it.
    ASSERT_TRUE(dlg_->Create(CCnvDlg::IDD, nullptr));
    // The trailing slash matters because file names are appended to this folder with nothing in
    // between.
    dlg_->m_strCfgFolder = cnvtest::W(tvxtest::SandboxDir() + "/");
    // Drops whatever was logged while the dialog came up, so LastMessage can report only what the
    // test itself caused.
    tvx_msgbox_clear_log();
  }
  void TearDown() override {
    // The window is absent if Create failed, hence the check; the C++ object exists either way and
    // is deleted after its window has gone.
    if (::IsWindow(dlg_->GetSafeHwnd())) dlg_->DestroyWindow();
    delete dlg_;
    cnvtest::Drawing::TearDown();
  }
  CTreeCtrl& Tree() { return dlg_->m_tree; }
  HTREEITEM Section(int s) { return dlg_->SectionItem(s); }
  // Counts from 0 and gives null when the parent has no children or the index is past the last
  // one.
  HTREEITEM Child(HTREEITEM parent, int index) {
    HTREEITEM c = Tree().GetChildItem(parent);
    for (int i = 0; c && i < index; ++i) c = Tree().GetNextSiblingItem(c);
    return c;
  }
  void Select(HTREEITEM item) { Tree().SelectItem(item); }
  // A new setting in the section, selected.
  HTREEITEM AddSetting(int s) {
    // The command adds to the selected section and moves the selection to the new setting, which
    // is how its handle is found afterwards. The check is an EXPECT because ASSERT macros cannot
    // be used in a function that returns a value.
    Select(Section(s));
    EXPECT_TRUE(dlg_->OnTreeCommand(40001));
    return Tree().GetSelectedItem();
  }
  // Direct children only, in display order. Pairing text with item data lets one comparison cover
  // order, wording and data together.
  Entries Children(HTREEITEM parent) {
    Entries out;
    for (HTREEITEM c = Tree().GetChildItem(parent); c; c = Tree().GetNextSiblingItem(c))
      out.push_back({static_cast<LPCTSTR>(Tree().GetItemText(c)), static_cast<DWORD>(Tree().GetItemData(c))});
    return out;
  }
  std::wstring LastMessage() {
    const auto& log = tvx_msgbox_log();
    // An empty log yields an empty string, so a missing message fails the comparison instead of
    // calling back() on an empty vector.
    return log.empty() ? std::wstring() : log.back().text;
  }
  // The lines of the work file that the tree writes, from the section's header to its end.
  std::wstring WrittenSection(int s) {
    // Saves the whole tree first, so what is read back reflects the tree at this moment and not an
    // earlier save.
    EXPECT_EQ(dlg_->SaveRuleFile(CNV_WORK_FILE_NAME), 1);
    // Text mode turns line ends into a single \n, which the header and end-marker comparisons
    // below rely on.
    FILE* f = _wfopen(dlg_->m_strCfgFolder + CNV_WORK_FILE_NAME, L"rt");
    std::wstring out, header = L"[" + std::wstring(CnvSectionName(s)) + L"]\n";
    bool in = false;
    wchar_t line[512];
    // If the file did not open, the loop is skipped and the result is empty. A line longer than
    // the buffer arrives in pieces that are joined again in out.
    while (f && fgetws(line, 512, f)) {
      if (!in && header == line) {
        in = true;
        continue;
      }
      // Neither the header nor the end marker becomes part of the result, so expected texts hold
      // just the section's own lines.
      if (in && std::wstring(line) == L"---End---\n") break;
      if (in) out += line;
    }
    if (f) std::fclose(f);
    return out;
  }
  CCnvDlg* dlg_ = nullptr;
};

// Arguments are section, level, kind, sense and property. In the data below, level 2 lies directly
// under a section and level 3 under a setting; kind 0 is a setting, 1 a condition, 2 a result and
// 3 an entry of a list section; sense 1 is plain and 2 negated.
DWORD D(int s, int l, int k, int sense, int p) { return CCnvDlg::MakeData(s, l, k, sense, p); }

TEST_F(CnvTree, ItemDataFieldsPackAndUnpack) {
  struct Row {
    int s, l, k, sense, p;
  } rows[] = {{0, 0, 0, 0, 0}, {10, 2, 3, 1, 55}, {1, 3, 1, 2, 9}, {6, 3, 2, 1, 8}, {255, 255, 15, 15, 255}};
  // The last row sets each field to its maximum (8, 8, 4, 4 and 8 bits), so a field that is cut
  // short or spills into its neighbour shows up.
  for (const Row& r : rows) {
    const DWORD d = D(r.s, r.l, r.k, r.sense, r.p);
    EXPECT_EQ(CCnvDlg::DataSection(d), r.s);
    EXPECT_EQ(CCnvDlg::DataLevel(d), r.l);
    EXPECT_EQ(CCnvDlg::DataKind(d), r.k);
    EXPECT_EQ(CCnvDlg::DataSense(d), r.sense);
    EXPECT_EQ(CCnvDlg::DataProperty(d), r.p);
  }
  // Fixes the bit layout itself, which a round trip alone would not: 01 section, 03 level, 1 kind,
  // 2 sense, 09 property.
  EXPECT_EQ(D(1, 3, 1, 2, 9), 0x01031209u);
  HTREEITEM setting = AddSetting(1);
  // -1 leaves a field as it is. The new setting starts as (1, 2, 0, 0, 0); only kind and property
  // are given, so it becomes (1, 2, 2, 0, 7).
  dlg_->SetItemFields(setting, -1, -1, 2, -1, 7);
  EXPECT_EQ(Tree().GetItemData(setting), D(1, 2, 2, 0, 7));
}

// Each entry operation's text and data, and the line the rule writer makes of it.
// The caption's small icon and the tree's fifteen pictures (the drawing, the ten sections, a
// setting, a condition, a result, an entry), the sections shown with their own.
TEST_F(CnvTree, CaptionIconAndTreePictures) {
  EXPECT_NE(dlg_->GetIcon(FALSE), nullptr);
  CImageList* images = Tree().GetImageList(TVSIL_NORMAL);
  ASSERT_NE(images, nullptr);
  // 1 drawing + 10 sections + 4 item pictures. With the drawing at 0, a section's number is also
  // its picture index, and a condition's picture is 12.
  EXPECT_EQ(images->GetImageCount(), 15);
  int image = -1, selected = -1;
  ASSERT_TRUE(Tree().GetItemImage(Section(7), image, selected));
  EXPECT_EQ(image, 7);
  EXPECT_EQ(selected, 7);
}

// DIMASZ and DIMTXT both carry property 8, so the item data cannot tell the writer which variable
// an entry is for. The display text has to hold the name and value in a form the writer can take
// apart, and a change of wording has to be matched there.
TEST_F(CnvTree, EntryTextsReadBackThroughTheWriter) {
  struct Row {
    const char* name;
    int section;  // 0: a setting of section 1 or 2 is selected, else the section itself
    std::function<void(CCnvDlg*)> put;
    std::wstring text;
    DWORD data;
    // Conditions precede the braces and results stand inside them. A setting without conditions is
    // written under [***], one without results keeps an empty block, and a colour such as "1:赤" is
    // reduced to its number.
    std::wstring written;
  } rows[] = {
      {"condition", 1, [](CCnvDlg* d) { d->PutPropertyEntry(1, 1, L"A*"); }, L"画層 が <A*> のとき", D(1, 3, 1, 1, 1),
       L"[画層] = A*\n                {\n                }\n"},
      {"colour result", 1, [](CCnvDlg* d) { d->PutPropertyEntry(3, 2, L"1:赤"); }, L"色 を <1:赤> に変更する",
       D(1, 3, 2, 1, 3), L"[***]\n                {\n                        [色] = 1\n                }\n"},
      {"dimension condition", 2, [](CCnvDlg* d) { d->PutDimVarEntry(1, L"DIMASZ", L"3"); },
       L"<DIMASZ> が <3> のとき", D(2, 3, 1, 1, 8), L"[DIMASZ] = 3\n                {\n                }\n"},
      {"dimension result", 2, [](CCnvDlg* d) { d->PutDimVarEntry(2, L"DIMTXT", L"2.5"); },
       L"<DIMTXT> を <2.5> に変更する", D(2, 3, 2, 1, 8),
       L"[***]\n                {\n                        [DIMTXT] = 2.5\n                }\n"},
      {"dimension setting", 5, [](CCnvDlg* d) { d->PutDimVarEntry(3, L"DIMSCALE", L"2"); },
       L"<DIMSCALE> を <2> に変更する", D(5, 2, 3, 1, 51), L"DIMSCALE, 2\n"},
      {"layer", 7, [](CCnvDlg* d) { d->PutLayerEntry(L"NEW", L"3:緑", L"HIDDEN"); }, L"<NEW> を <3:緑, HIDDEN> で作成",
       D(7, 2, 3, 1, 52), L"NEW, 3, HIDDEN\n"},
      {"line type", 8, [](CCnvDlg* d) { d->PutLinetypeEntry(L"acad.lin", L"HIDDEN"); }, L"<HIDDEN> をﾛｰﾄﾞ（acad.lin）",
       D(8, 2, 3, 1, 53), L"acad.lin, HIDDEN\n"},
      {"font with big font", 9, [](CCnvDlg* d) { d->PutFontEntry(L"JS", L"romans.shx", L"extfont.shx"); },
       L"<JS> を作成 （romans.shx,extfont.shx）", D(9, 2, 3, 1, 54), L"JS, romans.shx, extfont.shx\n"},
      {"TrueType font ignores a big font", 9, [](CCnvDlg* d) { d->PutFontEntry(L"JS", L"arial.ttf", L"big.shx"); },
       L"<JS> を作成 （arial.ttf）", D(9, 2, 3, 1, 54), L"JS, arial.ttf, ----------\n"},
      {"shx font alone", 9, [](CCnvDlg* d) { d->PutFontEntry(L"JS", L"ROMANS.SHX", L""); },
       L"<JS> を作成 （ROMANS.SHX）", D(9, 2, 3, 1, 54), L"JS, ROMANS.SHX, ----------\n"},
      {"arrow", 10, [](CCnvDlg* d) { d->PutArrowEntry(L"_DOT"); }, L"<_DOT> をﾛｰﾄﾞ", D(10, 2, 3, 1, 55), L"_DOT\n"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Loading with an empty name leaves an empty tree. Without it the three font rows would pile
    // up in section 9 and the single-entry comparison would fail.
    ASSERT_GE(dlg_->LoadRuleFile(L""), 0);
    // Sections 1 and 2 hold their entries inside a setting, while the list sections hold them
    // directly, which is why the expected levels are 3 and 2. The parent is fetched after the
    // load, from the tree as it now stands.
    HTREEITEM parent = r.section <= 2 ? AddSetting(r.section) : Section(r.section);
    Select(parent);
    r.put(dlg_);
    EXPECT_EQ(Children(parent), (Entries{{r.text, r.data}}));
    EXPECT_EQ(WrittenSection(r.section), r.written);
  }
}

TEST_F(CnvTree, EntryOperationsNeedTheirValuesAndTheirSection) {
  HTREEITEM setting = AddSetting(1);
  // Section and selection both fit this call, so the empty value alone is the reason that nothing
  // is added.
  dlg_->PutPropertyEntry(1, 1, L"");
  dlg_->PutLayerEntry(L"L", L"1:赤", L"");  // all three needed
  dlg_->PutFontEntry(L"", L"romans.shx", L"");
  EXPECT_TRUE(Children(setting).empty());
  // A setting of section 1 is selected: entries of sections 7 to 10 and 5 go nowhere.
  dlg_->PutLayerEntry(L"L", L"1:赤", L"CONTINUOUS");
  dlg_->PutArrowEntry(L"_DOT");
  dlg_->PutDimVarEntry(3, L"DIMSCALE", L"2");
  for (int s : {5, 7, 10}) EXPECT_TRUE(Children(Section(s)).empty()) << s;
  EXPECT_TRUE(Children(setting).empty());
}

// Conditions stay at the start of a setting; an edit replaces the entry's text and keeps its place.
TEST_F(CnvTree, ConditionsComeBeforeResults) {
  HTREEITEM setting = AddSetting(1);
  dlg_->PutPropertyEntry(5, 2, L"2x");
  // Adding an entry moves the selection onto it, and a put with an entry selected edits that
  // entry. The setting is therefore selected again before each further addition.
  Select(setting);
  dlg_->PutPropertyEntry(1, 1, L"A");
  Select(setting);
  dlg_->PutPropertyEntry(3, 2, L"2:黄");
  Select(setting);
  dlg_->PutPropertyEntry(2, 1, L"HIDDEN");
  // Added as result 5, condition 1, result 3, condition 2. Each condition goes in after the
  // existing conditions and ahead of the results, while each kind keeps its own order of arrival.
  EXPECT_EQ(Children(setting), (Entries{{L"画層 が <A> のとき", D(1, 3, 1, 1, 1)},
                                        {L"線種 が <HIDDEN> のとき", D(1, 3, 1, 1, 2)},
                                        {L"文字高さ を <2x> に変更する", D(1, 3, 2, 1, 5)},
                                        {L"色 を <2:黄> に変更する", D(1, 3, 2, 1, 3)}}));
  // The condition added last sits at index 1, not at the end, and is the selected item.
  EXPECT_EQ(Tree().GetSelectedItem(), Child(setting, 1));
  Select(Child(setting, 0));
  dlg_->PutPropertyEntry(1, 1, L"B");
  EXPECT_EQ(Children(setting)[0], (std::pair<std::wstring, DWORD>{L"画層 が <B> のとき", D(1, 3, 1, 1, 1)}));
  EXPECT_EQ(Children(setting).size(), 4u);
}

TEST_F(CnvTree, ListSectionEntriesKeepTheSelection) {
  HTREEITEM arrows = Section(10);
  Select(arrows);
  // In a list section the selection stays on the section after a put, so the second call appends
  // another entry without a new Select.
  dlg_->PutArrowEntry(L"_DOT");
  dlg_->PutArrowEntry(L"_OPEN");
  EXPECT_EQ(Tree().GetSelectedItem(), arrows);
  Select(Child(arrows, 0));
  // With an entry selected instead, the put replaces it in place: _DOT becomes _NONE and still
  // stands before _OPEN.
  dlg_->PutArrowEntry(L"_NONE");
  EXPECT_EQ(Children(arrows), (Entries{{L"<_NONE> をﾛｰﾄﾞ", D(10, 2, 3, 1, 55)}, {L"<_OPEN> をﾛｰﾄﾞ", D(10, 2, 3, 1, 55)}}));
  // An edit of a negated dimension condition keeps it negated.
  HTREEITEM setting = AddSetting(2);
  dlg_->PutDimVarEntry(1, L"DIMASZ", L"3");
  Select(Child(setting, 0));
  dlg_->InvertCondition();
  // The edit changes the value from 3 to 4 but leaves sense 2 alone. The text must keep its
  // negated wording too, and the writer then uses <> instead of =.
  dlg_->PutDimVarEntry(1, L"DIMASZ", L"4");
  EXPECT_EQ(Children(setting), (Entries{{L"<DIMASZ> が <4> 以外のとき", D(2, 3, 1, 2, 8)}}));
  EXPECT_EQ(WrittenSection(2), L"[DIMASZ] <> 4\n                {\n                }\n");
}

TEST_F(CnvTree, InvertingTwiceRestoresTextAndSense) {
  struct Row {
    std::wstring text, inverted;
  } rows[] = {{L"画層 が <A*> のとき", L"画層 が <A*> 以外のとき"},
              {L"<DIMASZ> が <3> のとき", L"<DIMASZ> が <3> 以外のとき"},
              {L"A かつ B のとき", L"A かつ B 以外のとき"},
              {L"A かつ B", L"A 以外かつ B"}};
  for (const Row& r : rows) {
    SCOPED_TRACE(&r - rows);
    HTREEITEM setting = AddSetting(1);
    // Inserted by hand because the rows include texts that the entry operations in these tests do
    // not produce.
    HTREEITEM item = Tree().InsertItem(r.text.c_str(), 12, 12, setting);
    // The data makes the item a plain condition. Left at 0 it would have the kind of a setting,
    // which cannot be inverted.
    Tree().SetItemData(item, D(1, 3, 1, 1, 1));
    Select(item);
    // Ids 1025 and 40018 reach the same inversion; using one for each direction covers both. Text
    // and sense have to change together, or the tree would show one thing and carry another.
    EXPECT_TRUE(dlg_->OnTreeCommand(1025));
    EXPECT_EQ(std::wstring(Tree().GetItemText(item)), r.inverted);
    EXPECT_EQ(dlg_->ItemSense(item), 2);
    EXPECT_TRUE(dlg_->OnTreeCommand(40018));
    EXPECT_EQ(std::wstring(Tree().GetItemText(item)), r.text);
    EXPECT_EQ(dlg_->ItemSense(item), 1);
  }
  // A text with neither marker comes back unchanged.
  EXPECT_EQ(CnvToggleNegation(L"no marker", 1), CString(L"no marker"));
  // A result, a setting or nothing cannot be inverted.
  HTREEITEM setting = AddSetting(1);
  dlg_->PutPropertyEntry(3, 2, L"1:赤");
  // The cast is needed because the elements of a braced list in a range-for must all have the same
  // type.
  for (HTREEITEM item : {Child(setting, 0), setting, static_cast<HTREEITEM>(nullptr)}) {
    tvx_msgbox_clear_log();
    Select(item);
    const CString before = item ? Tree().GetItemText(item) : CString();
    dlg_->InvertCondition();
    EXPECT_EQ(LastMessage(), L"ﾂﾘｰの中から反転する条件を選択してください");
    if (item) EXPECT_EQ(Tree().GetItemText(item), before);
  }
}

// Command 1027 moves the selected item up and 1028 moves it down. The setting starts with one
// condition followed by two results, so the first result already stands at the upper limit of its
// kind.
TEST_F(CnvTree, MovesStayAmongTheirKind) {
  HTREEITEM setting = AddSetting(1);
  dlg_->PutPropertyEntry(1, 1, L"A");
  Select(setting);
  dlg_->PutPropertyEntry(3, 2, L"1:赤");
  Select(setting);
  dlg_->PutPropertyEntry(5, 2, L"2x");
  const Entries start = Children(setting);
  // The first result does not move up past the condition.
  Select(Child(setting, 1));
  dlg_->OnTreeCommand(1027);
  EXPECT_EQ(Children(setting), start);
  // The last result moves up past the other result, and back down.
  Select(Child(setting, 2));
  dlg_->OnTreeCommand(1027);
  EXPECT_EQ(Children(setting), (Entries{start[0], start[2], start[1]}));
  // The selection follows the moved entry, so the next command takes the same entry back down.
  EXPECT_EQ(std::wstring(Tree().GetItemText(Tree().GetSelectedItem())), start[2].first);
  dlg_->OnTreeCommand(1028);
  EXPECT_EQ(Children(setting), start);
  // A setting moves with its entries.
  HTREEITEM second = AddSetting(1);
  Select(second);
  dlg_->OnTreeCommand(1027);
  HTREEITEM first = Child(Section(1), 0);
  // The setting added second now stands first, and the earlier one at index 1 must still have its
  // three entries in their original order.
  EXPECT_EQ(std::wstring(Tree().GetItemText(first)), L"設定2");
  EXPECT_EQ(Children(Child(Section(1), 1)), start);
  // Entries of the list sections and the sections themselves do not move.
  for (HTREEITEM item : {Section(1), Section(10)}) {
    // Both items give the same message, so without this the second check could pass on the first
    // one's text.
    tvx_msgbox_clear_log();
    Select(item);
    dlg_->OnTreeCommand(1028);
    EXPECT_EQ(LastMessage(), L"現在選択中の項目は移動できません");
  }
  Select(Section(10));
  dlg_->PutArrowEntry(L"_DOT");
  Select(Child(Section(10), 0));
  tvx_msgbox_clear_log();
  dlg_->OnTreeCommand(1027);
  EXPECT_EQ(LastMessage(), L"現在選択中の項目は移動できません");
}

// A new setting's number is the current count plus one, not the next unused number. Two settings
// less 設定1 leave one, so the next is again 設定2. Names can therefore repeat and cannot serve to
// identify a setting.
TEST_F(CnvTree, SettingsAreNumberedByTheirCountWhenAdded) {
  HTREEITEM first = AddSetting(3);
  AddSetting(3);
  Select(first);
  // The answer is queued ahead of the command because the question is asked while the command
  // runs.
  tvx_msgbox_queue_answer(IDYES);
  dlg_->OnTreeCommand(40015);
  EXPECT_EQ(tvx_msgbox_log().back().text, L"[設定1] を削除します.\nよろしいですか？");
  AddSetting(3);
  EXPECT_EQ(Children(Section(3)), (Entries{{L"設定2", D(3, 2, 0, 0, 0)}, {L"設定2", D(3, 2, 0, 0, 0)}}));
}

// In section 6 the clearing of conditions spares the layer condition, since a rule there without a
// layer is refused when the file is saved.
TEST_F(CnvTree, ClearingAsksAndKeepsTheLayerOfALayerSetting) {
  HTREEITEM setting = AddSetting(6);
  dlg_->PutPropertyEntry(1, 1, L"A");
  Select(setting);
  dlg_->PutPropertyEntry(3, 1, L"1:赤");
  Select(setting);
  dlg_->PutPropertyEntry(3, 2, L"2:黄");
  Select(setting);
  // Answered No (the default): nothing changes.
  dlg_->OnTreeCommand(40003);
  EXPECT_EQ(LastMessage(), L"[設定1] の条件をすべてｸﾘｱします.\nよろしいですか？");
  EXPECT_EQ(Children(setting).size(), 3u);
  tvx_msgbox_queue_answer(IDYES);
  // Three entries become two: the colour condition goes, while the layer condition and the result
  // remain.
  dlg_->OnTreeCommand(40003);
  EXPECT_EQ(Children(setting), (Entries{{L"画層 が <A> のとき", D(6, 3, 1, 1, 1)},
                                        {L"色 を <2:黄> に変更する", D(6, 3, 2, 1, 3)}}));
  tvx_msgbox_queue_answer(IDYES);
  dlg_->OnTreeCommand(40004);
  EXPECT_EQ(LastMessage(), L"[設定1] の変換結果をすべてｸﾘｱします.\nよろしいですか？");
  EXPECT_EQ(Children(setting).size(), 1u);
  // With no results left the command reports that there is nothing to delete and asks no question,
  // so no answer is queued.
  dlg_->OnTreeCommand(40004);
  EXPECT_EQ(LastMessage(), L"削除するﾃﾞｰﾀがありません");
  // Section clears.
  Select(Section(6));
  tvx_msgbox_queue_answer(IDYES);
  dlg_->OnTreeCommand(40002);
  EXPECT_EQ(LastMessage(), L"[画層の色･線種] の設定をすべてｸﾘｱします.\nよろしいですか？");
  EXPECT_FALSE(Tree().ItemHasChildren(Section(6)));
  dlg_->OnTreeCommand(40002);
  EXPECT_EQ(LastMessage(), L"削除するﾃﾞｰﾀがありません");
  Select(Section(10));
  dlg_->PutArrowEntry(L"_DOT");
  tvx_msgbox_queue_answer(IDYES);
  // List sections are emptied by 40017, whereas sections made of settings use 40002.
  dlg_->OnTreeCommand(40017);
  EXPECT_EQ(LastMessage(), L"[矢印のﾛｰﾄﾞ] に含まれる項目をすべて削除します.\nよろしいですか？");
  EXPECT_FALSE(Tree().ItemHasChildren(Section(10)));
}

TEST_F(CnvTree, DeletingSelectsANeighbour) {
  HTREEITEM setting = AddSetting(1);
  dlg_->PutPropertyEntry(1, 1, L"A");
  Select(setting);
  dlg_->PutPropertyEntry(2, 1, L"B");
  Select(setting);
  dlg_->PutPropertyEntry(3, 2, L"1:赤");
  // 40014 deletes results only.
  Select(Child(setting, 0));
  dlg_->OnTreeCommand(40014);
  EXPECT_EQ(Children(setting).size(), 3u);
  // Deleting the first of three entries selects the one that followed it, which has now moved up
  // to index 0.
  dlg_->OnTreeCommand(40012);
  EXPECT_EQ(Tree().GetSelectedItem(), Child(setting, 0));
  EXPECT_EQ(std::wstring(Tree().GetItemText(Child(setting, 0))), L"線種 が <B> のとき");
  Select(Child(setting, 1));
  // The result is last in the list, so the selection falls back to the entry before it.
  dlg_->OnTreeCommand(40014);
  EXPECT_EQ(Tree().GetSelectedItem(), Child(setting, 0));
  // No sibling is left after this deletion, so the selection goes up to the setting.
  dlg_->OnTreeCommand(40012);
  EXPECT_EQ(Tree().GetSelectedItem(), setting);
}

// The delete button and keys post the command that fits the selected item.
TEST_F(CnvTree, DeleteButtonPostsTheCommandOfTheItem) {
  HTREEITEM setting = AddSetting(4);
  dlg_->PutPropertyEntry(2, 1, L"B");
  HTREEITEM condition = Child(setting, 0);
  Select(Section(8));
  dlg_->PutLinetypeEntry(L"acad.lin", L"HIDDEN");
  struct Row {
    HTREEITEM item;
    UINT posted;
  } rows[] = {{Section(4), 40002}, {setting, 40015}, {condition, 40012}, {Section(8), 40017},
              {Child(Section(8), 0), 40014}, {Tree().GetRootItem(), 0}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.posted);
    Select(r.item);
    dlg_->OnTreeCommand(1022);
    MSG msg{};
    // Stays 0 when nothing is posted, which is the expected outcome for the root item. Filtering
    // on WM_COMMAND keeps other window messages from being mistaken for the command.
    UINT posted = 0;
    while (PeekMessageW(&msg, dlg_->GetSafeHwnd(), WM_COMMAND, WM_COMMAND, PM_REMOVE)) posted = LOWORD(msg.wParam);
    EXPECT_EQ(posted, r.posted);
  }
}

// The ids of a menu in order (sub-menus in brackets), greyed ones marked with "-", separators as 0.
std::wstring Describe(CMenu* menu) {
  std::wstring out;
  for (int i = 0; i < static_cast<int>(menu->GetMenuItemCount()); ++i) {
    if (!out.empty()) out += L" ";
    const UINT state = menu->GetMenuState(static_cast<UINT>(i), MF_BYPOSITION);
    const std::wstring grey = state & MF_GRAYED ? L"-" : L"";
    // Sub-menus are tested first because they have no id of their own: GetMenuItemID gives -1 for
    // them, and 0 for a separator.
    if (CMenu* sub = menu->GetSubMenu(i)) {
      out += grey + L"[" + Describe(sub) + L"]";
    } else {
      out += grey + std::to_wstring(menu->GetMenuItemID(i));
    }
  }
  return out;
}

TEST_F(CnvTree, MenusFollowTheSectionAndLevel) {
  struct Row {
    const char* name;
    // Builds the state the row needs and returns the item whose menu is wanted.
    std::function<HTREEITEM()> select;
    std::wstring menu;
  } rows[] = {
      {"empty section", [&] { return Section(1); }, L"40001 -40002"},
      {"section 2 appends the copy", [&] { AddSetting(2); return Section(2); }, L"40001 40002 0 40019"},
      {"empty setting of section 1", [&] { return AddSetting(1); },
       L"[40021 40022 40023 40024 40025 40026 40027 40029] -40003 0 [40031 40032 40033 40034 40035 40036 40037] -40004 0 "
       L"40015"},
      {"setting of section 2",
       [&] {
         HTREEITEM s = AddSetting(2);
         // The single result is what enables 40004, while 40003 stays grey because the setting has
         // no condition.
         dlg_->PutDimVarEntry(2, L"DIMASZ", L"3");
         Select(s);
         return s;
       },
       L"[40021 40022 40023 40024 -40025 -40026 -40027 40028 -40029] -40003 0 [40031 40032 40033 40034 -40035 -40036 "
       L"-40037 40038] 40004 0 40015 0 40019"},
      {"empty setting of section 6", [&] { return AddSetting(6); },
       L"[40021 -40022 -40023 -40025 -40026 -40027 -40029] -40003 0 -[40032 40033 -40035 -40036 -40037] -40004 0 40015"},
      {"section 6 setting with a layer",
       [&] {
         HTREEITEM s = AddSetting(6);
         // The layer condition opens up the rest of a section 6 setting: 40021 turns grey, as the
         // layer is now given, and 40022, 40023 and the results sub-menu become available. Without
         // a layer it is the other way round.
         dlg_->PutPropertyEntry(1, 1, L"A");
         Select(s);
         return s;
       },
       L"[-40021 40022 40023 -40025 -40026 -40027 -40029] 40003 0 [40032 40033 -40035 -40036 -40037] -40004 0 40015"},
      {"layer condition of section 6",
       [&] {
         HTREEITEM s = AddSetting(6);
         // This condition can be edited but neither inverted nor deleted, unlike the condition of
         // section 3 further down.
         dlg_->PutPropertyEntry(1, 1, L"A");
         return Child(s, 0);
       },
       L"40011 -40018 -40012"},
      {"condition", [&] { HTREEITEM s = AddSetting(3); dlg_->PutPropertyEntry(2, 1, L"B"); return Child(s, 0); },
       L"40011 40018 40012"},
      {"result", [&] { HTREEITEM s = AddSetting(3); dlg_->PutPropertyEntry(2, 2, L"B"); return Child(s, 0); },
       L"40013 40014"},
      {"dimension result of section 2",
       [&] { HTREEITEM s = AddSetting(2); dlg_->PutDimVarEntry(2, L"DIMASZ", L"3"); return Child(s, 0); },
       L"40013 40014 0 40019"},
      {"colour result of section 2",
       [&] { HTREEITEM s = AddSetting(2); dlg_->PutPropertyEntry(3, 2, L"1:赤"); return Child(s, 0); },
       L"40013 40014"},
      {"empty list section", [&] { return Section(7); }, L"40016 -40017"},
      {"arrow entry",
       [&] {
         Select(Section(10));
         dlg_->PutArrowEntry(L"_DOT");
         return Child(Section(10), 0);
       },
       L"40013 40014"},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    // Starts each row from an empty tree, since greyed items depend on what the sections and
    // settings already contain.
    ASSERT_GE(dlg_->LoadRuleFile(L""), 0);
    // Selected again here because the puts in a row's function may leave another item selected.
    Select(r.select());
    // Has to stay in scope while popup is read, as its destructor destroys the menu it holds
    // together with the sub-menus.
    CMenu menu;
    CMenu* popup = dlg_->PrepareItemMenu(menu);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(Describe(popup), r.menu);
  }
  // The list sections' menus lose the "変換結果" of their texts.
  Select(Section(10));
  CMenu menu;
  CMenu* popup = dlg_->PrepareItemMenu(menu);
  ASSERT_NE(popup, nullptr);
  CString text;
  popup->GetMenuString(40016, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString(L"追加"));
  popup->GetMenuString(40017, text, MF_BYCOMMAND);
  EXPECT_EQ(text, CString(L"ｸﾘｱ"));
  Select(Tree().GetRootItem());
  CMenu none;
  // The root item has no menu, so callers have to expect a null result.
  EXPECT_EQ(dlg_->PrepareItemMenu(none), nullptr);
}

// The add button on an arrow entry shows the shortened menu, answered here with "削除".
TEST_F(CnvTree, AddButtonOnAnArrowEntryShowsTheShortMenu) {
  Select(Section(10));
  dlg_->PutArrowEntry(L"_DOT");
  Select(Child(Section(10), 0));
  // Queued before the command so that the choice is waiting when the menu comes up.
  tvx_ui_queue_event(L"menu 削除");
  dlg_->OnTreeCommand(1021);
  // Messages are dispatched here until none are left, so that a command posted by the menu choice
  // has run before the tree is checked.
  MSG msg{};
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
  EXPECT_FALSE(Tree().ItemHasChildren(Section(10)));
  Select(Tree().GetRootItem());
  dlg_->OnTreeCommand(1021);
  EXPECT_EQ(LastMessage(), L"ﾂﾘｰの中から追加したい項目を選択してください");
}

TEST_F(CnvTree, CopyToDimensionSettingsKeepsTheLastValueOfAVariable) {
  Select(Section(5));
  // Lower case on purpose: the copied DIMASZ must be recognised as the same variable and replace
  // this entry.
  dlg_->PutDimVarEntry(3, L"dimasz", L"1");
  dlg_->PutDimVarEntry(3, L"DIMGAP", L"0.5");
  HTREEITEM setting = AddSetting(2);
  dlg_->PutDimVarEntry(1, L"DIMTXT", L"2.5");  // a condition is not copied
  Select(setting);
  dlg_->PutDimVarEntry(2, L"DIMASZ", L"3");
  Select(setting);
  dlg_->PutPropertyEntry(3, 2, L"1:赤");
  Select(setting);
  dlg_->PutDimVarEntry(2, L"DIMASZ", L"4");
  Select(setting);
  // With the setting selected, all its dimension results are copied in order, and the condition
  // and the colour are passed over. DIMASZ 3 replaces dimasz 1 and is replaced by 4 in turn; the
  // replacement goes to the end, so DIMGAP comes first.
  dlg_->OnTreeCommand(40019);
  EXPECT_EQ(Children(Section(5)), (Entries{{L"<DIMGAP> を <0.5> に変更する", D(5, 2, 3, 1, 51)},
                                           {L"<DIMASZ> を <4> に変更する", D(5, 2, 3, 1, 51)}}));
  EXPECT_EQ(WrittenSection(5), L"DIMGAP, 0.5\nDIMASZ, 4\n");
  // One selected result alone.
  Select(Child(setting, 1));
  dlg_->OnTreeCommand(40019);
  EXPECT_EQ(Children(Section(5)).back().first, L"<DIMASZ> を <3> に変更する");
  EXPECT_EQ(Children(Section(5)).size(), 2u);
}

}  // namespace
