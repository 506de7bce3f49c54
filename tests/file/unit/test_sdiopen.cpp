// The single-document open hands the host's OPEN its answers in order, and the host takes them.
#include <sys/stat.h>

#include "file_module.h"
#include "file_unit_fixture.h"
#include "tvx_sysvars.h"

namespace {

class SdiOpen : public filetest::FileUnitTest {
 protected:
  SdiOpen() : FileUnitTest("sdiopen") {}
};

TEST_F(SdiOpen, AnswersFollowTheModifiedAndReadOnlyFlags) {
  Tvx_SetShortVar(L"SDI", 1);
  std::wstring path = Drawing("next.dwg");
  std::wstring locked = Drawing("locked.dwg");
  // Mode 0444 takes the write bits away, so the last row opens a file that is read-only on disk as
  // well as by its flag.
  chmod(tvx_to_posix(locked).c_str(), 0444);
  const struct {
    int modified, readOnly;
    // The modified flag puts a Y before the path and the read-only flag puts one after it, so {1,
    // 1} gives ".OPEN Y path Y".
    std::wstring file, call;
  } cases[] = {
      {0, 0, path, L".OPEN " + path},
      {1, 0, path, L".OPEN Y " + path},
      {1, 1, locked, L".OPEN Y " + locked + L" Y"},
  };
  for (const auto& c : cases) {
    acDocManager->curDocument()->database()->tvxSetModified(c.modified != 0);
    tvx_command_log_clear();
    EXPECT_EQ(Tvx_SdiOpenDrawing(c.file.c_str(), c.modified, c.readOnly), 1);
    // Calling front() on an empty log is undefined, so the test has to stop here.
    ASSERT_FALSE(tvx_command_log().empty());
    EXPECT_EQ(tvx_command_log().front(), c.call);
    EXPECT_EQ(acDocManager->documentCount(), 1);
    EXPECT_EQ(std::wstring(acDocManager->curDocument()->fileName()), c.file);
    EXPECT_EQ(acDocManager->curDocument()->isReadOnly(), c.readOnly == 1);
  }
}

}  // namespace
