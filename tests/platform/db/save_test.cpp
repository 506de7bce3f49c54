// Saving a drawing: the file keeps its mode, a read-only drawing or a folder under the drawing's
// name is refused with nothing changed, a link is written through, and links planted in the folder
// are never followed.
#include <sys/stat.h>
#include <unistd.h>

#include "db/dbents.h"
#include "db_fixture.h"

namespace {

unsigned ModeOf(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_mode & 07777 : 0;
}

TEST_F(DbTest, SaveKeepsModeAndRefusesReadOnlyDrawingsAndFolders) {
  add(new AcDbLine(AcGePoint3d(0, 0, 0), AcGePoint3d(1, 1, 0)));
  std::string file = tvxtest::WriteFile(path("private.dwg"), "old");
  chmod(file.c_str(), 0600);
  ASSERT_EQ(db->saveAs(wpath("private.dwg").c_str()), Acad::eOk);
  EXPECT_EQ(ModeOf(file), 0600u);
  EXPECT_EQ(tvxtest::ReadFile(path("private.bak")), "old");

  std::string readOnly = tvxtest::WriteFile(path("locked.dwg"), "locked");
  chmod(readOnly.c_str(), 0444);
  mkdir(path("folder.dwg").c_str(), 0777);
  for (const char* name : {"locked", "folder"}) {
    std::string dwg = std::string(name) + ".dwg";
    EXPECT_EQ(db->saveAs(wpath(dwg).c_str()), Acad::eFileAccessErr) << name;
    EXPECT_NE(db->tvxLastError().find(wpath(dwg)), std::wstring::npos) << name;
    EXPECT_NE(access(path(std::string(name) + ".bak").c_str(), F_OK), 0) << name;
  }
  EXPECT_EQ(tvxtest::ReadFile(readOnly), "locked");
  struct stat st;
  ASSERT_EQ(stat(path("folder.dwg").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

// A folder named like a drawing is no drawing to read: refused, as a missing file is.
TEST_F(DbTest, ReadingAFolderIsRefused) {
  mkdir(path("shelf.dwg").c_str(), 0777);
  for (const char* name : {"shelf.dwg", "missing.dwg"}) {
    AcDbDatabase other(false, true);
    EXPECT_EQ(other.readDwgFile(wpath(name).c_str()), Acad::eFileNotFound) << name;
  }
}

TEST_F(DbTest, SaveWritesThroughALinkAndNeverThroughPlantedOnes) {
  std::string victim = tvxtest::WriteFile(path("victim.txt"), "victim");
  tvxtest::WriteFile(path("planted.dwg"), "old");
  for (const std::string& name : {std::string("planted.dwg.tmp") + std::to_string(getpid()),
                                  std::string("planted.dwg.tmp")})
    ASSERT_EQ(symlink(victim.c_str(), path(name).c_str()), 0);
  ASSERT_EQ(db->saveAs(wpath("planted.dwg").c_str()), Acad::eOk);
  EXPECT_EQ(tvxtest::ReadFile(victim), "victim");
  EXPECT_EQ(tvxtest::ReadFile(path("planted.dwg")).substr(0, 4), "AC10");

  tvxtest::WriteFile(path("real.dwg"), "x");
  ASSERT_EQ(symlink("real.dwg", path("alias.dwg").c_str()), 0);
  ASSERT_EQ(db->saveAs(wpath("alias.dwg").c_str(), false), Acad::eOk);
  struct stat st;
  ASSERT_EQ(lstat(path("alias.dwg").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  EXPECT_EQ(tvxtest::ReadFile(path("real.dwg")).substr(0, 4), "AC10");
}

// A preview offset near 4 GB must not wrap the bound check.
TEST_F(DbTest, PreviewOfAFileWithAHugeOffsetIsRefused) {
  std::string bytes = "AC1032" + std::string(200, '\0');
  bytes[13] = '\xE0';
  bytes[14] = '\xFF';
  bytes[15] = '\xFF';
  bytes[16] = '\xFF';
  tvxtest::WriteFile(path("wrap.dwg"), bytes);
  EXPECT_FALSE(acdbGetPreviewBitmapFromDwg(wpath("wrap.dwg").c_str()));
}

}  // namespace
