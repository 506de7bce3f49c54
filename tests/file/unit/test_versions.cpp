// The version table against the writers: every version the host's SAVEAS offers writes the
// identification that the inspection maps back, in the native container and in DXF; a DXF of
// release 12 from another writer is read alike.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "file_inspect.h"
#include "host.h"
#include "test_support.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a freshly started host with one new drawing. Events are cleared first, so that
// no input left from an earlier test is run by the command loop.
class VersionTable : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_clear();
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    dir_ = tvxtest::SandboxDir() + "/versions";
    fs::create_directories(dir_);
  }
  void TearDown() override { tvx_app_quit(); }
  std::string dir_;
};

TEST_F(VersionTable, EverySaveAsVersionIsRecognised) {
  const struct {
    const char* answers;  // after "._SAVEAS"
    const char* file;
    // The file code is the same for both containers, and the list code tells them apart: from 2000
    // on, DXF is the drawing's code plus one, as in 12 and 13 or 64 and 65.
    int code, listCode;
  } rows[] = {
      {"R14", "r14.dwg", 1400, 8},         {"2000", "v2000.dwg", 2000, 12},      {"2004", "v2004.dwg", 2004, 24},
      {"2007", "v2007.dwg", 2007, 36},     {"2010", "v2010.dwg", 2010, 48},      {"2013", "v2013.dwg", 2013, 60},
      {"2018", "v2018.dwg", 2018, 64},     {"DXF V R12 16", "r12.dxf", 1200, 1}, {"DXF V 2000 16", "d2000.dxf", 2000, 13},
      {"DXF V 2004 16", "d2004.dxf", 2004, 25}, {"DXF V 2007 16", "d2007.dxf", 2007, 37},
      {"DXF V 2010 16", "d2010.dxf", 2010, 49}, {"DXF V 2013 16", "d2013.dxf", 2013, 61},
      {"DXF V 2018 16", "d2018.dxf", 2018, 65},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.file);
    std::wstring path = tvx_to_windows(dir_) + L"\\" + tvx_from_utf8(row.file);
    // The complete command is queued before the loop runs: the version answers first, then the
    // path in quotes.
    tvx_events_push(L"._SAVEAS " + tvx_from_utf8(row.answers) + L" \"" + path + L"\"");
    ASSERT_EQ(tvx_command_loop(), RTNORM) << tvx_to_utf8(tvx_transcript());
    // Checking for the file first keeps a failed save from looking like a wrong version code.
    ASSERT_TRUE(fs::exists(dir_ + "/" + row.file)) << tvx_to_utf8(tvx_transcript());
    EXPECT_EQ(dll_tvx_GetAcadFileVer(path.c_str()), row.code);
    EXPECT_EQ(Tvx_GetListVersionCode(path.c_str()), row.listCode);
  }
}

TEST_F(VersionTable, ReleaseTwelveDxfOfAnotherWriter) {
  std::string py = tvxtest::EzdxfPython();
  if (py.empty()) GTEST_SKIP() << "ezdxf is not installed";
  std::string out;
  std::string path = dir_ + "/other.dxf";
  // The script receives the path as its first argument, and its output is kept for the failure
  // message.
  ASSERT_EQ(tvxtest::RunEzdxf("r12", "import sys, ezdxf\nezdxf.new('R12').saveas(sys.argv[1])\n", path, out), 0) << out;
  std::wstring win = tvx_to_windows(path);
  // Both codes must equal those of the r12.dxf row in the table above.
  EXPECT_EQ(dll_tvx_GetAcadFileVer(win.c_str()), 1200);
  EXPECT_EQ(Tvx_GetListVersionCode(win.c_str()), 1);
}

}  // namespace
