// The checked file operations of the utility LISP functions: folder resolution, the writability
// probe, renames that never replace, DOS time stamps; and the paper-format names.
#include <sys/stat.h>

#include "edit_unit_fixture.h"
#include "lisp_filehelp.h"
#include "lisp_functions.h"

namespace {

class FileHelp : public edittest::EditUnit {
 protected:
  void SetUp() override {
    EditUnit::SetUp();
    root_ = tvxtest::SandboxDir() + "/fh";
    std::system(("rm -rf '" + root_ + "'").c_str());
    tvxtest::WriteFile(root_ + "/dir/a.txt", "a");
  }
  void TearDown() override {
    tvx_reset_drives();
    EditUnit::TearDown();
  }
  std::string root_;
};

TEST_F(FileHelp, ResolveFolder) {
  TvxDrive cd;
  cd.root = tvxtest::SandboxDir() + "/cdrom";
  cd.ready = false;
  mkdir(cd.root.c_str(), 0777);
  tvx_set_drive(L'E', cd);
  struct Case {
    const wchar_t* path;
    bool missingAllowed;
    int result;
    const wchar_t* folder;
    DWORD error;
  };
  const Case cases[] = {
      {L"C:\\fh\\dir", false, 0, L"C:\\fh\\dir\\", 0},
      {L"C:\\fh\\dir\\", true, 1, L"C:\\fh\\dir\\", 0},  // no entry: its folder
      {L"C:\\fh\\dir\\", false, -1, nullptr, ERROR_FILE_NOT_FOUND},
      {L"C:\\FH\\Dir\\A.TXT", false, 1, L"C:\\FH\\Dir\\", 0},
      {L"C:\\fh\\dir\\new.txt", true, 1, L"C:\\fh\\dir\\", 0},
      {L"C:\\new.txt", true, 1, L"C:\\", 0},
      {L"C:\\fh\\dir\\new.txt", false, -1, nullptr, ERROR_FILE_NOT_FOUND},
      {L"C:\\fh\\nodir\\new.txt", true, -1, nullptr, ERROR_PATH_NOT_FOUND},
      {L"C:\\fh\\dir\\a.txt\\x", true, -1, nullptr, ERROR_PATH_NOT_FOUND},
      {L"E:\\x.txt", true, -1, nullptr, ERROR_NOT_READY},
      {L"Q:\\x\\y.txt", true, -1, nullptr, ERROR_NOT_READY},  // no such drive: its root does not answer
  };
  for (const Case& c : cases) {
    std::wstring folder = L"<none>";
    SetLastError(0);
    EXPECT_EQ(Tvx_ResolveFolder(c.path, c.missingAllowed, &folder), c.result) << tvx_to_utf8(c.path);
    if (c.folder) {
      EXPECT_EQ(tvx_to_utf8(folder), tvx_to_utf8(c.folder)) << tvx_to_utf8(c.path);
    } else {
      EXPECT_EQ(GetLastError(), c.error) << tvx_to_utf8(c.path);
    }
  }
}

TEST_F(FileHelp, ProbeTakesTheFirstFreeNameAndLeavesNothing) {
  const std::string taken = root_ + "/dir/TX_00000.T\xEF\xBD\xA5P";  // U+FF65 in UTF-8
  tvxtest::WriteFile(taken, "keep");
  EXPECT_EQ(tvx_to_utf8(Tvx_ProbeFileName(L"C:\\fh\\dir\\", 1)), "C:\\fh\\dir\\TX_00001.T\xEF\xBD\xA5P");
  SetLastError(5);
  EXPECT_TRUE(Tvx_ProbeWritable(L"C:\\fh\\dir\\"));
  EXPECT_EQ(GetLastError(), 0u);
  EXPECT_EQ(tvxtest::ReadFile(taken), "keep");
  struct stat st;
  EXPECT_NE(stat((root_ + "/dir/TX_00001.T\xEF\xBD\xA5P").c_str(), &st), 0);
  EXPECT_FALSE(Tvx_ProbeWritable(L"C:\\fh\\nodir\\"));
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_WRITE_PROTECT));
}

TEST_F(FileHelp, CheckedOpenRenameDelete) {
  // Writing needs an existing folder; a path over 260 characters is never opened.
  EXPECT_EQ(Tvx_OpenFileChecked(L"C:\\fh\\nodir\\x.txt", L"w"), nullptr);
  const std::wstring tooLong = L"C:\\fh\\dir\\" + std::wstring(260, L'a');
  EXPECT_EQ(Tvx_OpenFileChecked(tooLong.c_str(), L"w"), nullptr);
  EXPECT_EQ(Tvx_OpenFileChecked(tooLong.c_str(), L"r"), nullptr);
  FILE* f = Tvx_OpenFileChecked(L"C:\\fh\\dir\\b.txt", L"w");
  ASSERT_NE(f, nullptr);
  fputws(L"b\n", f);
  fclose(f);
  EXPECT_EQ(tvxtest::ReadFile(root_ + "/dir/b.txt"), "b\r\n");

  // A rename never replaces.
  SetLastError(0);
  EXPECT_NE(Tvx_RenameFileChecked(L"C:\\fh\\dir\\a.txt", L"C:\\fh\\dir\\b.txt"), 0);
  EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
  EXPECT_EQ(tvxtest::ReadFile(root_ + "/dir/b.txt"), "b\r\n");
  EXPECT_NE(Tvx_RenameFileChecked(L"C:\\fh\\dir\\missing.txt", L"C:\\fh\\dir\\c.txt"), 0);
  EXPECT_EQ(Tvx_RenameFileChecked(L"C:\\fh\\dir\\a.txt", L"C:\\fh\\dir\\c.txt"), 0);
  EXPECT_EQ(tvxtest::ReadFile(root_ + "/dir/c.txt"), "a");

  EXPECT_NE(Tvx_DeleteFileChecked(L"C:\\fh\\dir\\a.txt"), 0);
  EXPECT_EQ(Tvx_DeleteFileChecked(L"C:\\fh\\dir\\c.txt"), 0);
  EXPECT_EQ(tvxtest::ReadFile(root_ + "/dir/c.txt"), "");
}

TEST_F(FileHelp, DosTimeRoundTrip) {
  // 2015-06-30 13:45:20 (DOS times count two-second steps).
  const WORD date = static_cast<WORD>(((2015 - 1980) << 9) | (6 << 5) | 30);
  const WORD time = static_cast<WORD>((13 << 11) | (45 << 5) | 10);
  EXPECT_EQ(Tvx_SetFileDosTime(L"C:\\fh\\dir\\a.txt", date, time), 0);
  WORD d = 0, t = 0;
  EXPECT_EQ(Tvx_GetFileDosTime(L"C:\\fh\\dir\\a.txt", &d, &t), 0);
  EXPECT_EQ(d, date);
  EXPECT_EQ(t, time);
  EXPECT_EQ(Tvx_GetFileDosTime(L"C:\\fh\\dir\\missing.txt", &d, &t), -1);
  EXPECT_EQ(Tvx_SetFileDosTime(L"C:\\fh\\dir\\missing.txt", date, time), -1);
}

TEST(PaperFormat, Names) {
  struct Case {
    double width, height;
    const char* name;
  };
  const Case cases[] = {
      {420, 297, "A3"},        {297, 420, "A3ver"},   {420.0005, 297, "A3"},  {420.002, 297, "?"},
      {1189, 841, "A0"},       {841, 1189, "A0ver"},  {210, 148, "A5"},      {1456, 1030, "B0"},
      {182, 257, "B5ver"},     {364, 257, "B4"},      {400, 300, "?"},       {300, 400, "?ver"},
      {300, 300, "?ver"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(tvx_to_utf8(Tvx_PaperFormatName(c.width, c.height)), c.name) << c.width << " x " << c.height;
}

}  // namespace
