// The list files of the drawing-frame module: the frame type record, the reading rules, the
// relative template paths and the bytes on disk (CP932, CR LF).
#include <gtest/gtest.h>

#include "frame_lists.h"
#include "test_support.h"

namespace {

std::wstring W(const std::string& s) {
  return tvx_from_utf8(s);
}

// A file of UTF-8 lines written as the ANSI code page with CR LF, as the host writes it.
std::string WriteAnsi(const std::string& name, const std::string& utf8) {
  std::wstring wide = W(utf8);
  std::string bytes(wide.size() * 2 + 1, '\0');
  int n = WideCharToMultiByte(932, 0, wide.c_str(), static_cast<int>(wide.size()), bytes.data(),
                              static_cast<int>(bytes.size()), nullptr, nullptr);
  bytes.resize(n > 0 ? n : 0);
  std::string crlf;
  for (char c : bytes) crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
  return tvxtest::WriteFile(tvxtest::SandboxDir() + "/" + name, crlf);
}

CString Path(const std::string& posix) {
  return tvx_to_windows(posix).c_str();
}

TEST(FrameType, FindLineComparesTheKeyWithoutCase) {
  CFrmDt type;
  type.m_lines.Add(L"横 A3 420.0 297.0 \"C:\\t\\a3.dwt\"");
  type.m_lines.Add(L"縦 USER 450.0 320.0 ");
  const struct {
    const wchar_t* line;
    int index;
  } cases[] = {
      {L"横 A3 420.0 297.0 \"other.dwt\"", 0},  // the key stops at the quote
      {L"横 a3 420.0 297.0 ", 0},
      {L"縦 user 450.0 320.0 \"x\"", 1},
      {L"縦 A3 420.0 297.0 ", -1},
      {L"横 A3 420.0 297.0 \"\"", 0},
  };
  for (const auto& c : cases) EXPECT_EQ(type.FindLine(c.line), c.index) << tvx_to_utf8(c.line);
}

TEST(FrameType, SetLineReplacesAppendsRemovesAndStopsAtAHundred) {
  CFrmDt type;
  EXPECT_EQ(type.SetLine(L"横 A3 420.0 297.0 \"a.dwt\"", false), 0);
  EXPECT_EQ(type.SetLine(L"横 A3 420.0 297.0 \"b.dwt\"", false), 1);
  ASSERT_EQ(type.m_lines.GetSize(), 1);
  EXPECT_STREQ(type.m_lines[0], L"横 A3 420.0 297.0 \"b.dwt\"");
  // A line without a template gets its trailing blank, so that it stays a key.
  EXPECT_EQ(type.SetLine(L"横 A4 297.0 210.0", false), 0);
  EXPECT_STREQ(type.m_lines[1], L"横 A4 297.0 210.0 ");
  EXPECT_EQ(type.SetLine(L"横 A4 297.0 210.0 ", true), 1);
  EXPECT_EQ(type.SetLine(L"横 A4 297.0 210.0 ", true), 0);
  for (int i = 0; i < 120; ++i) {
    CString line;
    line.Format(L"横 USER %d.0 10.0 ", 100 + i);
    type.SetLine(line, false);
  }
  EXPECT_EQ(type.m_lines.GetSize(), CFrmDt::kMaxLines);
}

TEST(FrameTypesFile, ReadsRecordsByTheirRules) {
  std::string path = WriteAnsi("TX_PTYPE.DAT",
                               "横 A1 841.0 594.0 \"lost.dwt\"\n"  // before the first "####": lost
                               "####\n"
                               "社内標準   \n"                    // trailing blanks dropped
                               "横 A3 420.0 297.0 \"C:\\a.dwt\"\n"
                               "\n"
                               "横 A3 420.0 297.0 \"C:\\b.dwt\"\n"  // the same key: the later line wins
                               "縦 A4 297.0 210.0 \"C:\\c.dwt\"\t\n"
                               "####\n"
                               "空\n");
  CArray<CFrmDt*> types;
  Tvx_ReadFrameTypes(Path(path), types);
  ASSERT_EQ(types.GetSize(), 2);
  EXPECT_STREQ(types[0]->m_name, L"社内標準");
  ASSERT_EQ(types[0]->m_lines.GetSize(), 2);
  EXPECT_STREQ(types[0]->m_lines[0], L"横 A3 420.0 297.0 \"C:\\b.dwt\"");
  EXPECT_STREQ(types[0]->m_lines[1], L"縦 A4 297.0 210.0 \"C:\\c.dwt\"");
  EXPECT_STREQ(types[1]->m_name, L"空");
  EXPECT_EQ(types[1]->m_lines.GetSize(), 0);
  Tvx_FreeFrameTypes(types);
  Tvx_ReadFrameTypes(Path(tvxtest::SandboxDir() + "/missing.dat"), types);
  EXPECT_EQ(types.GetSize(), 0);
}

TEST(FrameTypesFile, PathsInTheInstallFolderTravelRelative) {
  const CString folder = L"C:\\Tolvex\\";
  CArray<CFrmDt*> types;
  auto* type = new CFrmDt();
  type->m_name = L"標準";
  type->m_lines.Add(L"横 A3 420.0 297.0 \"c:\\tolvex\\Template\\A3.dwt\"");
  type->m_lines.Add(L"縦 A3 420.0 297.0 \"D:\\other\\A3.dwt\"");
  type->m_lines.Add(L"横 A4 297.0 210.0 ");
  types.Add(type);
  std::string path = tvxtest::SandboxDir() + "/cfg/TX_PTYPE.DAT";
  tvxtest::WriteFile(path, "");
  ASSERT_TRUE(Tvx_WriteFrameTypes(Path(path), types, folder));
  Tvx_FreeFrameTypes(types);
  std::string bytes = tvxtest::ReadFile(path);
  // "####" CR LF, the name in CP932 (標準 = 95 57 8F 80), the relative line.
  EXPECT_EQ(bytes.substr(0, 6), "####\r\n");
  EXPECT_EQ(bytes.substr(6, 6), "\x95W\x8F\x80\r\n");
  Tvx_ReadFrameTypes(Path(path), types);
  ASSERT_EQ(types.GetSize(), 1);
  ASSERT_EQ(types[0]->m_lines.GetSize(), 3);
  EXPECT_STREQ(types[0]->m_lines[0], L"横 A3 420.0 297.0 \"..\\Template\\A3.dwt\"");
  EXPECT_STREQ(types[0]->m_lines[1], L"縦 A3 420.0 297.0 \"D:\\other\\A3.dwt\"");
  EXPECT_STREQ(types[0]->m_lines[2], L"横 A4 297.0 210.0 ");
  EXPECT_STREQ(Tvx_AbsoluteTemplatePath(L"\"..\\Template\\A3.dwt\"", folder), L"C:\\Tolvex\\Template\\A3.dwt");
  EXPECT_STREQ(Tvx_AbsoluteTemplatePath(L"\"D:\\other\\A3.dwt\"", folder), L"D:\\other\\A3.dwt");
  EXPECT_STREQ(Tvx_AbsoluteTemplatePath(L"", folder), L"");
  Tvx_FreeFrameTypes(types);
  EXPECT_FALSE(Tvx_WriteFrameTypes(Path(tvxtest::SandboxDir() + "/no/such/folder/x.dat"), types, folder));
}

TEST(UserPapersFile, KeepsLinesWithABlankAfterTheirFirstCharacter) {
  std::string path = WriteAnsi("TX_PSIZE.DAT", "450.0 320.0\n 100.0 50.0\n600.0\n\n500.0 400.0  \n");
  CStringArray papers;
  Tvx_ReadUserPapers(Path(path), papers);
  ASSERT_EQ(papers.GetSize(), 2);
  EXPECT_STREQ(papers[0], L"450.0 320.0");
  EXPECT_STREQ(papers[1], L"500.0 400.0");
  ASSERT_TRUE(Tvx_WriteUserPapers(Path(path), papers));
  EXPECT_EQ(tvxtest::ReadFile(path), "450.0 320.0\r\n500.0 400.0\r\n");
}

// Sides no paper has would reach the frame's size and its count of tenths: such lines are skipped.
TEST(UserPapersFile, SkipsLinesWhoseSidesAreNoPaper) {
  std::string path = WriteAnsi("TX_PSIZE.DAT",
                               "nan 320.0\n450.0 inf\n1e308 2\n-3 4\n0 5\n200000 100\n450.0 320.0\n");
  CStringArray papers;
  Tvx_ReadUserPapers(Path(path), papers);
  ASSERT_EQ(papers.GetSize(), 1);
  EXPECT_STREQ(papers[0], L"450.0 320.0");
}

TEST(ScaleListFile, ShowsTheSeparatorAndWritesTheBlankBack) {
  std::string path = WriteAnsi("TX_SCALE.DAT", "1 2\n1\n12\n 1 5\n1 50\n");
  CStringArray scales;
  Tvx_ReadScaleList(Path(path), L":", scales);
  ASSERT_EQ(scales.GetSize(), 2);
  EXPECT_STREQ(scales[0], L"1:2");
  EXPECT_STREQ(scales[1], L"1:50");
  scales.Add(L"x");
  scales.Add(L":12");
  ASSERT_TRUE(Tvx_WriteScaleList(Path(path), scales, L":"));
  EXPECT_EQ(tvxtest::ReadFile(path), "1 2\r\n1 50\r\n");
  // An empty list leaves the file as it was.
  CStringArray none;
  EXPECT_TRUE(Tvx_WriteScaleList(Path(path), none, L":"));
  EXPECT_EQ(tvxtest::ReadFile(path), "1 2\r\n1 50\r\n");
}

// A line is read 254 characters at a time; what is longer goes on as a line of its own.
TEST(ScaleListFile, LongLinesAreCutAt254Characters) {
  std::string longLine = "1 " + std::string(300, '9');
  std::string path = WriteAnsi("long.dat", longLine + "\n1 2\n");
  CStringArray scales;
  Tvx_ReadScaleList(Path(path), L"/", scales);
  ASSERT_EQ(scales.GetSize(), 2);
  EXPECT_EQ(scales[0].GetLength(), 254);
  EXPECT_STREQ(scales[1], L"1/2");
}

}  // namespace
