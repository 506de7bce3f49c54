// Rule files as the engine reads them: the ten sections in any order, rule terms, list entries,
// the line parsers, and damaged or cut files.
#include <gtest/gtest.h>

#include "cnv_fixture.h"
#include "cnv_rulefile.h"

namespace {

class CnvRuleFile : public cnvtest::Drawing {
 protected:
  // Writes the text to the same r.cvt on each call and returns the data by value, so results of
  // earlier calls stay usable after the file is overwritten.
  CConvRuleData ReadText(const std::wstring& text, bool* ok = nullptr) {
    const std::string path = cnvtest::WriteRuleFile(tvxtest::SandboxDir() + "/r.cvt", text);
    CConvRuleData data;
    const bool read = data.Read(cnvtest::W(path));
    if (ok) *ok = read;
    return data;
  }
};

// Copies one section into plain strings for comparison. The index is the section's fixed number
// and not its place in the file: 1 is 文字, 5 is 寸法設定 and 10 is 矢印のﾛｰﾄﾞ.
std::vector<std::wstring> List(const CConvRuleData& d, int s) {
  std::vector<std::wstring> out;
  for (INT_PTR i = 0; i < d.m_aSections[s].GetSize(); ++i) out.push_back(static_cast<LPCTSTR>(d.m_aSections[s][i]));
  return out;
}

TEST_F(CnvRuleFile, SectionsReadInAnyOrderWithTermsUpperCased) {
  bool ok = false;
  CConvRuleData d = ReadText(
      L"[備考]\n  Mixed Case remarks \n\n"
      L"[線種のﾛｰﾄﾞ]\nacad.lin, hidden\n---End---\n\n"
      L"[文字]\n[画層] = abc\n[画層] <> TEST\n[色] = 1\n                {\n"
      L"                        [画層] <> TEST\n                        [文字高さ] = 2x\n                }\n"
      L"[***]\n                {\n                        [色] = BYLAYER\n                }\n---End---\n\n"
      L"[画層の作成]\nNEWL, 1, CONTINUOUS\nL2, bylayer, DASHED\n---End---\n\n"
      L"[字体のﾛｰﾄﾞ]\nSTD, txt.shx, ----------\nJP, romans.shx, extfont.shx\n---End---\n\n"
      L"[寸法設定]\nDIMSCALE, 2\nDIMBLK, 開矢印 (_OPEN)\n---End---\n\n"
      L"[矢印のﾛｰﾄﾞ]\n_DOT\n---End---\n\n[EOF]\n",
      &ok);
  ASSERT_TRUE(ok);
  // Remarks keep their case and lose only the outer blanks, unlike the rule terms below.
  EXPECT_STREQ(d.m_strRemarks, L"Mixed Case remarks");
  // A rule takes two entries in a row, its conditions and then its results, each joined with
  // commas; two rules give four entries. Colours are completed, so 1 becomes 1:赤. In the results
  // the <> is stored as a plain =, since negation has a meaning only in a condition.
  EXPECT_EQ(List(d, 1), (std::vector<std::wstring>{L"画層=ABC,画層<>TEST,色=1:赤", L"画層=TEST,文字高さ=2X", L"***",
                                                    L"色=256:BYLAYER"}));
  EXPECT_EQ(List(d, 8), (std::vector<std::wstring>{L"ACAD.LIN,HIDDEN"}));
  EXPECT_EQ(List(d, 7), (std::vector<std::wstring>{L"NEWL,1:赤,CONTINUOUS", L"L2,256:BYLAYER,DASHED"}));
  // A third field made of dashes stands for no value and is left out of the entry; a real name
  // there is kept.
  EXPECT_EQ(List(d, 9), (std::vector<std::wstring>{L"STD,TXT.SHX", L"JP,ROMANS.SHX,EXTFONT.SHX"}));
  EXPECT_EQ(List(d, 5), (std::vector<std::wstring>{L"DIMSCALE,2", L"DIMBLK,開矢印 (_OPEN)"}));
  EXPECT_EQ(List(d, 10), (std::vector<std::wstring>{L"_DOT"}));
  EXPECT_TRUE(List(d, 2).empty());
}

TEST_F(CnvRuleFile, EofHidesLaterSectionsAndAnEmptyLineEndsAListSection) {
  bool ok = false;
  CConvRuleData d = ReadText(
      L"[線種のﾛｰﾄﾞ]\nacad.lin, HIDDEN\n\nacad.lin, CENTER\n---End---\n[EOF]\n"
      L"[矢印のﾛｰﾄﾞ]\n_DOT\n---End---\n",
      &ok);
  ASSERT_TRUE(ok);
  // CENTER stands behind the empty line and is lost, although the section's end mark comes later.
  EXPECT_EQ(List(d, 8), (std::vector<std::wstring>{L"ACAD.LIN,HIDDEN"}));
  EXPECT_TRUE(List(d, 10).empty());
}

TEST_F(CnvRuleFile, DamagedCutAndMissingFilesReadSafely) {
  bool ok = true;
  // A rule without its closing brace is not read; an unknown section is ignored.
  CConvRuleData cut = ReadText(L"[不明]\nx\n[文字]\n[画層] = A\n                {\n  [色] = 1\n", &ok);
  // The file still counts as read, though its only rule is dropped. A file without a known
  // section, as in the next case, is a failed read.
  EXPECT_TRUE(ok);
  EXPECT_TRUE(List(cut, 1).empty());
  CConvRuleData empty = ReadText(L"nothing here\n", &ok);
  EXPECT_FALSE(ok);
  CConvRuleData missing;
  EXPECT_FALSE(missing.Read(L"/no/such/rule.cvt"));
  // A line of 300 characters arrives as 255 and 45.
  std::wstring longLine(300, L'A');
  CConvRuleData split = ReadText(L"[矢印のﾛｰﾄﾞ]\n" + longLine + L"\n---End---\n", &ok);
  ASSERT_EQ(List(split, 10).size(), 2u);
  EXPECT_EQ(List(split, 10)[0].size(), 255u);
  EXPECT_EQ(List(split, 10)[1].size(), 45u);
}

TEST_F(CnvRuleFile, FilesAreWrittenAndReadInTheAnsiCodePage) {
  const std::string path = cnvtest::WriteRuleFile(tvxtest::SandboxDir() + "/cp.cvt", L"[備考]\n");
  const std::string bytes = tvxtest::ReadFile(path);
  // The two characters take two bytes each in code page 932, and the newline is written as a
  // carriage return and a line feed.
  EXPECT_EQ(bytes, std::string("[\x94\xf5\x8d\x6c]\r\n"));
}

TEST_F(CnvRuleFile, KeyLinesAndFieldsSplitAsStored) {
  // Both != and <> negate, but only behind the key: the last row starts with <> and still counts
  // as a plain condition. A line without an operator gives an empty key and an empty value.
  struct Row {
    const wchar_t* line;
    const wchar_t *key, *value;
    bool negated;
  } rows[] = {
      {L"[画層] != A*", L"画層", L"A*", true},   {L"[画層] = A*", L"画層", L"A*", false},
      {L"  [色] <> 1", L"色", L"1", true},        {L"[DIMASZ] = 3.5", L"DIMASZ", L"3.5", false},
      {L"no key line", L"", L"", false},          {L"[画層] A", L"", L"", false},
      {L"<>[画層] = A", L"<>[画層", L"A", false},
  };
  for (const Row& r : rows) {
    CString key, value;
    ParseRuleKeyLine(r.line, key, value);
    EXPECT_STREQ(key, r.key) << r.line;
    EXPECT_STREQ(value, r.value) << r.line;
    EXPECT_EQ(IsNegatedRuleLine(r.line), r.negated) << r.line;
  }
  CString a, b, c;
  // Fields are trimmed and a fourth one is ignored. The dashes come through unchanged here;
  // leaving them out is done when the section is stored.
  SplitRuleFields(L" STD , txt.shx ,----------, extra", a, b, c);
  EXPECT_STREQ(a, L"STD");
  EXPECT_STREQ(b, L"txt.shx");
  EXPECT_STREQ(c, L"----------");
  // The three strings still hold the previous fields, so a short line has to empty the ones it
  // does not fill.
  SplitRuleFields(L"ONLY", a, b, c);
  EXPECT_STREQ(a, L"ONLY");
  EXPECT_TRUE(b.IsEmpty() && c.IsEmpty());
}

}  // namespace
