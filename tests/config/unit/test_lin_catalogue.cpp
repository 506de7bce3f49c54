// The LIN header rules, the bytes' text (UTF-8 or CP932), the catalogue of the support path's
// files and the line-type lookup the settings check uses.
#include <gtest/gtest.h>

#include <filesystem>

#include "cfg_fixture.h"
#include "cfg_settings.h"
#include "lin_headers.h"

namespace cfgtest {
namespace {

std::vector<std::string> Items(const CStringArray& list, INT_PTR from = 0) {
  std::vector<std::string> out;
  for (INT_PTR i = from; i < list.GetSize(); ++i) out.push_back(U(list[i]));
  return out;
}

std::vector<std::string> Scan(const wchar_t* text) {
  CStringArray list;
  Tvx_ScanLinHeaders(text, list);
  return Items(list);
}

TEST(LinHeaders, WhichLinesDefineALineType) {
  const struct {
    const wchar_t* text;
    std::vector<std::string> items;
  } cases[] = {
      {L";c\n*CENS,(中心線 小) ____ _ ____\nA,1,-1\n", {"CENS(中心線 小)"}},
      {L";c\n*HIDS,Hidden ____\nA,1\n", {"HIDS"}},
      {L";c\n*CONTINUOUS,Solid\nA\n", {}},
      {L";c\n*;X,y\nA\n", {}},
      {L";c\n*A;B,y\nA\n", {}},                    // ";" at position 1
      {L";c\n*ABC;,y\nA\n", {"ABC;"}},             // ";" at position 3 does not skip
      {L";c\n*ABC\nA\n", {}},                      // no comma: no name
      {L"*FIRST,on the first line\nA\n", {}},      // not preceded by a line feed
      {L";c\r\n*dash,(x) __\r\nA,1\r\n*Dot,(y\r\nA\r\n", {"DASH(x)", "DOT"}},  // CR LF; "(" without ")"
      {L"\n*\n*AFTER,empty header\nA\n", {"AFTER"}},
      {L"\n*LAST,no line feed", {}},
      {L"\n**STARS,z\n", {"STARS"}},               // leading "*" removed
  };
  for (const auto& c : cases) EXPECT_EQ(Scan(c.text), c.items) << tvx_to_utf8(c.text);
}

TEST(LinHeaders, BytesAreUtf8WhenValidElseCp932) {
  const std::string utf8 = ";\n*CENS,(中心線 小) ____\nA\n";
  std::wstring wide = tvx_from_utf8(utf8);
  std::string cp932Bytes(wide.size() * 2 + 1, '\0');
  int n = WideCharToMultiByte(932, 0, wide.c_str(), static_cast<int>(wide.size()), cp932Bytes.data(),
                              static_cast<int>(cp932Bytes.size()), nullptr, nullptr);
  cp932Bytes.resize(n);
  const std::string cp932 = cp932Bytes;
  const std::string bom = "\xEF\xBB\xBF" + utf8;
  for (const std::string* bytes : {&utf8, &cp932, &bom}) {
    CStringArray list;
    Tvx_ScanLinHeaders(Tvx_LinBytesToText(bytes->data(), bytes->size()), list);
    EXPECT_EQ(Items(list), std::vector<std::string>{"CENS(中心線 小)"});
  }
  // A read cut inside a UTF-8 sequence stays UTF-8 (the cut sequence dropped).
  const std::string cut = utf8 + "\n*X,\xE4\xB8";
  EXPECT_EQ(U(Tvx_LinBytesToText(cut.data(), cut.size())), utf8 + "\n*X,");
  // A NUL byte ends the text: no header after it, and none made of NULs.
  static const char tail[] = "*\0\0,x\n*LATE,y\nA\n";
  const std::string nul = utf8 + std::string(tail, sizeof tail - 1);
  CStringArray list;
  Tvx_ScanLinHeaders(Tvx_LinBytesToText(nul.data(), nul.size()), list);
  EXPECT_EQ(Items(list), std::vector<std::string>{"CENS(中心線 小)"});
}

class LinCatalogue : public CfgHubTest {
 protected:
  void SetUp() override {
    CfgHubTest::SetUp();
    // Folders of the case's own: a whole program's run shares one sandbox.
    const std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    a_ = tvxtest::SandboxDir() + "/" + name + "_a";
    b_ = tvxtest::SandboxDir() + "/" + name + "_b";
    std::filesystem::create_directories(a_);
    std::filesystem::create_directories(b_);
    SetSupportPath({a_, tvxtest::SandboxDir() + "/missing", b_});
  }
  static void SetSupportPath(const std::vector<std::string>& folders) {
    std::wstring path;
    for (const std::string& f : folders) path += (path.empty() ? L"" : L";") + tvx_to_windows(f);
    ASSERT_EQ(acedSetEnv(L"ACAD", path.c_str()), RTNORM);
  }
  std::string a_, b_;
};

TEST_F(LinCatalogue, FilesOfThePathInOrderWithTheirLineTypes) {
  tvxtest::WriteFile(a_ + "/tx.lin", ";\n*CENS,(中心線 小) __ . __\nA,1\n*HIDS,(隠れ線) __\nA,1\n");
  tvxtest::WriteFile(a_ + "/tiny.lin", "\n*A,b\n");  // under 8 bytes
  tvxtest::WriteFile(a_ + "/notes.txt", "\n*NOT,a lin file\n");
  tvxtest::WriteFile(b_ + "/TX.LIN", ";\n*OTHER,x\nA\n");
  CCfgSettings model;
  EXPECT_EQ(Tvx_ScanLinFiles(model), 3);
  std::vector<std::vector<std::string>> files;
  for (int i = 0; i < model.m_nLinFileCount; ++i) files.push_back(Items(model.m_arrLinFiles[i]));
  std::sort(files.begin(), files.begin() + 2);  // the order within a folder is the enumeration's
  EXPECT_EQ(files[0], (std::vector<std::string>{"TINY.LIN"}));
  // The file name found twice gets two lists; reading goes by name through the search path, so
  // both read the first folder's file.
  EXPECT_EQ(files[1], (std::vector<std::string>{"TX.LIN", "CENS(中心線 小)", "HIDS(隠れ線)"}));
  EXPECT_EQ(files[2][0], "TX.LIN");

  EXPECT_EQ(model.FindLineTypeInFile(L"tx.lin", L"cens"), 1);
  EXPECT_EQ(model.FindLineTypeInFile(L"TX.LIN", L"HIDS"), 2);
  EXPECT_EQ(model.FindLineTypeInFile(L"TX.LIN", L"PHAS"), -1);
  EXPECT_EQ(model.FindLineTypeInFile(L"TINY.LIN", L"A"), -1);
  EXPECT_EQ(model.FindLineTypeInFile(L"NONE.LIN", L"CENS"), -2);
}

TEST_F(LinCatalogue, AtMostSixteenFilesAndOnlyTheFirstEightKilobytes) {
  for (int i = 0; i < 20; ++i) tvxtest::WriteFile(a_ + "/f" + std::to_string(100 + i) + ".lin", ";\n*L" + std::to_string(i) + ",x\nA\n");
  std::string big = ";" + std::string(8200, 'c') + "\n*LATE,beyond\nA\n";
  tvxtest::WriteFile(b_ + "/big.lin", big);
  CCfgSettings model;
  EXPECT_EQ(Tvx_ScanLinFiles(model), 16);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(model.m_arrLinFiles[i].GetSize(), 2) << i;
  EXPECT_EQ(model.FindLineTypeInFile(L"BIG.LIN", L"LATE"), -2);

  SetSupportPath({b_});
  EXPECT_EQ(Tvx_ScanLinFiles(model), 1);
  EXPECT_EQ(Items(model.m_arrLinFiles[0]), std::vector<std::string>{"BIG.LIN"});
}

}  // namespace
}  // namespace cfgtest
