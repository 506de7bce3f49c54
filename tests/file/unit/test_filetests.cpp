// The common file checks: the current-directory guard, drive types, sizes, write access, the
// read-only drawing and the removal of a module's command group.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "file_unit_fixture.h"
#include "tvx_filetests.h"

namespace {

namespace fs = std::filesystem;

class FileTestsTest : public filetest::FileUnitTest {
 protected:
  FileTestsTest() : FileUnitTest("files") {}
  // The buffer starts zeroed, so a call that fails without writing gives an empty string and not
  // stray characters.
  std::wstring CurrentDir() {
    wchar_t buf[MAX_PATH + 1] = L"";
    GetCurrentDirectoryW(MAX_PATH + 1, buf);
    return buf;
  }
};

TEST_F(FileTestsTest, KeeperRestoresTheDirectoryOfItsFlag) {
  fs::create_directories(dir_ + "/load");
  fs::create_directories(dir_ + "/now");
  fs::create_directories(dir_ + "/elsewhere");
  ASSERT_TRUE(SetCurrentDirectoryW(Win("load").c_str()));
  // This records whatever directory is current at the call, so it has to run while "load" is
  // current. The guard with flag 2 below reads it back.
  Tvx_RecordModuleLoadDir();
  ASSERT_TRUE(SetCurrentDirectoryW(Win("now").c_str()));
  // Read back from the system, so that the later comparison uses the spelling the system itself
  // returns.
  std::wstring now = CurrentDir();
  {
    // Flag 1 takes the directory current at construction, here "now", and the destructor returns
    // to it from "elsewhere".
    CCurDirKeeper keeper(1);
    SetCurrentDirectoryW(Win("elsewhere").c_str());
  }
  EXPECT_EQ(CurrentDir(), now);
  {
    // Flag 2 takes the recorded load directory. The guard is built while "now" is current, yet the
    // process ends up in "load": the destructor goes to the flag's directory, not to the one it
    // started from.
    CCurDirKeeper keeper(2);
    EXPECT_EQ(keeper.Directory(), CString(Win("load").c_str()));
  }
  EXPECT_EQ(CurrentDir(), Win("load"));
  // Flag 8: a directory spelt differently but the same after normalisation is left alone.
  {
    CCurDirKeeper keeper(1 | 8);
  }
  EXPECT_EQ(CurrentDir(), Win("load"));
  EXPECT_EQ(tvx_transcript(), L"");
}

TEST_F(FileTestsTest, KeeperReportsAMissingOrLostDirectory) {
  // The recorded directory is the process's: only a case that runs first (as ctest runs each case)
  // sees none.
  if (*Tvx_ModuleLoadDir() == 0) {
    {
      CCurDirKeeper keeper(2);
      EXPECT_TRUE(keeper.Directory().IsEmpty());
    }
    // Two messages from one guard: the failed lookup first, then the failed restore when the scope
    // ends with an empty directory.
    EXPECT_EQ(tvx_transcript(),
              L"\nTvxｴﾗｰ:ｶﾚﾝﾄ ﾃﾞｨﾚｸﾄﾘ の取得に失敗しました.\nTvxｴﾗｰ:ｶﾚﾝﾄ ﾃﾞｨﾚｸﾄﾘ の復元に失敗しました.");
    // The last check compares the whole transcript, so the messages of this part must be gone by
    // then.
    tvx_transcript_clear();
  }
  fs::create_directories(dir_ + "/gone");
  ASSERT_TRUE(SetCurrentDirectoryW(Win("gone").c_str()));
  {
    CCurDirKeeper keeper(1);
    // The process leaves "gone" before it is removed. The guard's destructor runs at the closing
    // brace, after the removal, and so has nowhere to return to.
    SetCurrentDirectoryW(tvx_to_windows(dir_).c_str());
    fs::remove(dir_ + "/gone");
  }
  EXPECT_EQ(tvx_transcript(), L"\nTvxｴﾗｰ:ﾃﾞｨﾚｸﾄﾘ の復元に失敗しました.");
}

TEST_F(FileTestsTest, CdromIsTheTypeOfThePathsDrive) {
  TvxDrive cd;
  cd.root = dir_ + "/cd";
  cd.type = DRIVE_CDROM;
  fs::create_directories(cd.root + "/sub");
  tvx_set_drive(L'E', cd);
  // The drive letter decides, in either case, and "E:" alone is enough. The drawings named here do
  // not exist, Q has no drive set up, and an empty path counts as no CD-ROM.
  struct Case {
    const wchar_t* path;
    bool cdrom;
  } cases[] = {
      {L"E:\\sub\\a.dwg", true}, {L"e:\\a.dwg", true},     {L"E:", true},
      {L"C:\\a.dwg", false},     {L"Q:\\none.dwg", false}, {L"", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Tvx_IsCdromPath(c.path), c.cdrom) << c.path;
    EXPECT_EQ(IsOnCdRomDrive(c.path), c.cdrom) << c.path;
  }
  EXPECT_FALSE(Tvx_IsCdromPath(nullptr));
  EXPECT_FALSE(IsOnCdRomDrive(nullptr));
}

TEST_F(FileTestsTest, FileSizeIsTheLowWordOfTheFirstMatch) {
  tvxtest::WriteFile(dir_ + "/five.dwg", "12345");
  tvxtest::WriteFile(dir_ + "/empty.dwg", "");
  // Sparse files: the sizes past 2 GiB cost no disk.
  fs::resize_file(tvxtest::WriteFile(dir_ + "/big/three.bin", ""), 3ull << 30);
  fs::resize_file(tvxtest::WriteFile(dir_ + "/big/four.bin", ""), 4ull << 30);
  // 3 GiB is 0xC0000000, which as a signed 32-bit LONG is -1073741824. 4 GiB has a low word of 0
  // but is expected as -1. A missing file gives 0 just as an empty one does, so the result alone
  // cannot tell them apart. "fi*.dwg" finds five.dwg.
  struct Case {
    std::string path;
    LONG size;
  } cases[] = {
      {"five.dwg", 5},
      {"empty.dwg", 0},
      {"missing.dwg", 0},
      {"fi*.dwg", 5},
      {"big/three.bin", static_cast<LONG>(0xC0000000u)},
      {"big/four.bin", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(Tvx_GetFileSize(Win(c.path).c_str()), c.size) << c.path;
  EXPECT_EQ(Tvx_GetFileSize(nullptr), 0);
}

TEST_F(FileTestsTest, WriteAccessNeedsAnUnsharedWritableFile) {
  std::wstring free = tvx_to_windows(tvxtest::WriteFile(dir_ + "/free.dwg", "x"));
  std::wstring held = tvx_to_windows(tvxtest::WriteFile(dir_ + "/held.dwg", "x"));
  std::wstring locked = tvx_to_windows(tvxtest::WriteFile(dir_ + "/ro.dwg", "x"));
  ASSERT_TRUE(SetFileAttributesW(locked.c_str(), FILE_ATTRIBUTE_READONLY));
  // This handle shares both reading and writing, so the 2 expected for held.dwg comes from the
  // check asking for the file unshared, not from the holder refusing it.
  HANDLE other = CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                             0, nullptr);
  ASSERT_NE(other, INVALID_HANDLE_VALUE);
  EXPECT_EQ(CheckWriteAccess(free.c_str()), 1);
  EXPECT_EQ(CheckWriteAccess(held.c_str()), 2);
  EXPECT_EQ(CheckWriteAccess(locked.c_str()), 2);
  // A missing file gives the same 2 as a held or read-only one; the result does not say which
  // reason applied.
  EXPECT_EQ(CheckWriteAccess(Win("missing.dwg").c_str()), 2);
  CloseHandle(other);
  EXPECT_EQ(CheckWriteAccess(held.c_str()), 1);
  // The check itself leaves no handle behind.
  EXPECT_EQ(CheckWriteAccess(free.c_str()), 1);
}

TEST_F(FileTestsTest, ReadOnlyDocumentIsNotWritable) {
  // The document starts out writable, so the change in the second check comes from readOnly_
  // alone.
  EXPECT_TRUE(IsDrawingWritable());
  acDocManager->curDocument()->readOnly_ = true;
  EXPECT_FALSE(IsDrawingWritable());
}

TEST_F(FileTestsTest, RemoveCommandGroupTakesOnlyThatModulesGroup) {
  // The unary plus turns the captureless lambda into a plain function pointer.
  auto noop = +[] {};
  AcEdCommandStack* stack = acedRegCmds;
  EXPECT_EQ(Tvx_CommandGroupName(62), CString(L"TVX_DLL_COMMANDS62"));
  ASSERT_EQ(stack->addCommand(L"TVX_DLL_COMMANDS62", L"TVX_A1", L"TVX_A1", 0, noop), Acad::eOk);
  ASSERT_EQ(stack->addCommand(L"TVX_DLL_COMMANDS62", L"TVX_A2", L"TVX_A2", 0, noop), Acad::eOk);
  // "TVX_DLL_COMMANDS6" is the beginning of "TVX_DLL_COMMANDS62", so a removal that compared just
  // part of the name would take TVX_B1 too.
  ASSERT_EQ(stack->addCommand(L"TVX_DLL_COMMANDS6", L"TVX_B1", L"TVX_B1", 0, noop), Acad::eOk);
  Tvx_RemoveCommandGroup(62);
  EXPECT_EQ(stack->lookupGlobalCmd(L"TVX_A1"), nullptr);
  EXPECT_EQ(stack->lookupGlobalCmd(L"TVX_A2"), nullptr);
  EXPECT_NE(stack->lookupGlobalCmd(L"TVX_B1"), nullptr);
}

}  // namespace
