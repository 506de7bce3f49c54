// Rule files read into the conversion dialog's tree and written from it: the stored layout, the
// display texts and item data of the entries, and a rule without results kept apart from the next.
#include <gtest/gtest.h>

#include <functional>

#include "cnv_dialog.h"
#include "cnv_fixture.h"
#include "cnv_rulefile.h"

namespace {

// Fixture for passing rule text through the dialog: a file is loaded into the tree, then the tree
// is inspected or saved and compared as text.
class CnvTreeFile : public cnvtest::Drawing {
 protected:
  void SetUp() override {
    cnvtest::Drawing::SetUp();
    Tvx_EnsureCnvTemplates();
    dlg_ = new CCnvDlg(nullptr);
    ASSERT_TRUE(dlg_->Create(CCnvDlg::IDD, nullptr));
    dlg_->m_strCfgFolder = cnvtest::W(tvxtest::SandboxDir() + "/");
  }
  void TearDown() override {
    if (::IsWindow(dlg_->GetSafeHwnd())) dlg_->DestroyWindow();
    delete dlg_;
    cnvtest::Drawing::TearDown();
  }
  // Loads the text as a rule file and writes the tree back as the work file.
  std::wstring RoundTrip(const std::wstring& text, int* lines = nullptr) {
    // Written to the same folder as m_strCfgFolder, so the dialog finds it by its bare name.
    cnvtest::WriteRuleFile(tvxtest::SandboxDir() + "/in.cvt", text);
    const int n = dlg_->LoadRuleFile(L"in.cvt");
    if (lines) *lines = n;
    // Expects the save to succeed, so this helper does not suit texts that the writer refuses.
    EXPECT_EQ(dlg_->SaveRuleFile(CNV_WORK_FILE_NAME), 1);
    FILE* f = _wfopen(dlg_->m_strCfgFolder + CNV_WORK_FILE_NAME, L"rt");
    std::wstring out;
    wchar_t line[512];
    while (f && fgetws(line, 512, f)) out += line;
    if (f) std::fclose(f);
    return out;
  }
  std::vector<std::pair<std::wstring, DWORD>> Entries(int section) {
    std::vector<std::pair<std::wstring, DWORD>> out;
    CTreeCtrl& t = dlg_->m_tree;
    // Held in a std::function so that it can call itself. Each item is recorded before its
    // children, which puts a setting directly ahead of its entries in the flat list.
    std::function<void(HTREEITEM)> walk = [&](HTREEITEM parent) {
      for (HTREEITEM c = t.GetChildItem(parent); c; c = t.GetNextSiblingItem(c)) {
        out.push_back({static_cast<LPCTSTR>(t.GetItemText(c)), static_cast<DWORD>(t.GetItemData(c))});
        walk(c);
      }
    };
    walk(dlg_->SectionItem(section));
    return out;
  }
  CCnvDlg* dlg_ = nullptr;
};

// Expected output for the sections from through to, both included, when they hold no rules:
// header, end marker and a blank line.
std::wstring Empty(int from, int to) {
  std::wstring s;
  for (int i = from; i <= to; ++i) s += L"[" + std::wstring(CnvSectionName(i)) + L"]\n---End---\n\n";
  return s;
}

TEST_F(CnvTreeFile, TreeEntriesCarryTheirTextsAndData) {
  int lines = 0;
  RoundTrip(L"[備考]\nR\n\n[文字]\n[画層] <> 0\n[DIMASZ] = 3\n                {\n                        [色] = 1\n"
            L"                }\n---End---\n[字体のﾛｰﾄﾞ]\nSTD, txt.shx, ----------\n---End---\n[EOF]\n",
            &lines);
  EXPECT_EQ(lines, 6);
  EXPECT_STREQ(dlg_->m_strRemarks, L"R");
  using E = std::vector<std::pair<std::wstring, DWORD>>;
  // Loaded entries are worded differently from those put in through the dialog: に変更 here, に変更する
  // there. The writer has to understand both wordings, since either kind can be in the tree when
  // it is saved.
  EXPECT_EQ(Entries(1), (E{{L"設定1", CCnvDlg::MakeData(1, 2, 0, 0, 0)},
                           {L"画層 が <0> 以外のとき", CCnvDlg::MakeData(1, 3, 1, 2, 1)},
                           {L"<DIMASZ> が <3> のとき", CCnvDlg::MakeData(1, 3, 1, 1, 8)},
                           {L"色 を <1:赤> に変更", CCnvDlg::MakeData(1, 3, 2, 1, 3)}}));
  // The font name is shown in upper case, and the dashes standing for no big font are left out of
  // the text.
  EXPECT_EQ(Entries(9), (E{{L"<STD> を <TXT.SHX> で設定", CCnvDlg::MakeData(9, 2, 3, 1, 54)}}));
}

// Layout is kept but values are normalised: colour 256 is written as BYLAYER and 2x as 2X.
TEST_F(CnvTreeFile, SavedFilesKeepTheStoredLayout) {
  struct Row {
    std::wstring in, rules;  // rules: the text of section 1
  } rows[] = {
      // A negated condition and a colour in file form.
      {L"[文字]\n[画層] <> 0\n                {\n                        [色] = 256\n                }\n---End---\n",
       L"[画層] <> 0\n                {\n                        [色] = BYLAYER\n                }\n"},
      // A rule with results and no condition.
      {L"[文字]\n[***]\n                {\n                        [文字高さ] = 2x\n                }\n---End---\n",
       L"[***]\n                {\n                        [文字高さ] = 2X\n                }\n"},
      // A rule with conditions and no results keeps an empty block, so it stays apart from the next.
      {L"[文字]\n[画層] = A\n                {\n                }\n[画層] = B\n                {\n"
       L"                        [色] = 2\n                }\n---End---\n",
       L"[画層] = A\n                {\n                }\n[画層] = B\n                {\n"
       L"                        [色] = 2\n                }\n"},
  };
  for (const Row& r : rows) {
    const std::wstring out = RoundTrip(r.in);
    // The remarks are the fixed work-file text, whatever the input had, and sections 2 to 10 are
    // written even though they are empty.
    EXPECT_EQ(out, L"[備考]\n" CNV_WORK_FILE_REMARKS L"\n\n[文字]\n" + r.rules + L"---End---\n\n" + Empty(2, 10) + L"[EOF]\n")
        << r.in;
    CConvRuleData data;
    ASSERT_TRUE(data.Read(dlg_->m_strCfgFolder + CNV_WORK_FILE_NAME));
  }
  // The rule without results reads back as a rule of its own.
  CConvRuleData data;
  // Reads what the last row above left on disk, so the row with two rules has to stay last.
  ASSERT_TRUE(data.Read(dlg_->m_strCfgFolder + CNV_WORK_FILE_NAME));
  ASSERT_EQ(data.m_aSections[1].GetSize(), 4);
  EXPECT_STREQ(data.m_aSections[1][0], L"画層=A");
  // The empty string marks where the first rule's conditions end. Without it A and B would run
  // together as conditions of one rule.
  EXPECT_STREQ(data.m_aSections[1][1], L"");
  EXPECT_STREQ(data.m_aSections[1][2], L"画層=B");
}

TEST_F(CnvTreeFile, EmptyTreeWritesTheTenHeadersAndAMissingFileLeavesItEmpty) {
  // Starts at -1 so that the 0 expected below must have come from the load.
  int lines = -1;
  EXPECT_EQ(RoundTrip(L"", &lines), L"[備考]\n" CNV_WORK_FILE_REMARKS L"\n\n" + Empty(1, 10) + L"[EOF]\n");
  EXPECT_EQ(lines, 0);
  // A missing file gives 0, the same as an empty one, and its name is still taken over as the
  // current rule file.
  EXPECT_EQ(dlg_->LoadRuleFile(L"missing.cvt"), 0);
  EXPECT_TRUE(Entries(1).empty());
  EXPECT_STREQ(dlg_->m_strRuleFile, L"missing.cvt");
}

TEST_F(CnvTreeFile, LayerRulesWithoutALayerAreRefused) {
  // The rule has a line type condition but no layer condition, which section 6 requires.
  cnvtest::WriteRuleFile(tvxtest::SandboxDir() + "/in.cvt",
                         L"[画層の色･線種]\n[線種] = HIDDEN\n                {\n                        [色] = 1\n"
                         L"                }\n---End---\n");
  dlg_->LoadRuleFile(L"in.cvt");
  // Removes any work file left in the folder, so that its absence after the save shows that the
  // refused save wrote nothing.
  _wremove(dlg_->m_strCfgFolder + CNV_WORK_FILE_NAME);
  EXPECT_EQ(dlg_->SaveRuleFile(CNV_WORK_FILE_NAME), 0);
  EXPECT_NE(_waccess(dlg_->m_strCfgFolder + CNV_WORK_FILE_NAME, 0), 0);
  EXPECT_NE(tvx_transcript().find(L"[画層の色･線種] に画層名が指定されていません"), std::wstring::npos);
}

TEST_F(CnvTreeFile, SaveNamesGetTheRuleExtension) {
  struct Row {
    const wchar_t *typed, *saved;
  } rows[] = {{L"RULE", L"RULE.cvt"}, {L"rule.CVT", L"rule.CVT"}, {L"x.Cvt", L"x.Cvt.cvt"}, {L"a.cvt", L"a.cvt"}};
  for (const Row& r : rows) EXPECT_STREQ(CnvRuleFileName(r.typed), r.saved) << r.typed;
}

}  // namespace
