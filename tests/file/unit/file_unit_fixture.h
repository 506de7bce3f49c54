// The file module's unit tests start alike: a fresh registry, a started host with one drawing, an
// empty transcript and a folder of their own in the sandbox (one per case); drives added by a case go with it.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "host.h"
#include "test_support.h"

namespace filetest {

class FileUnitTest : public ::testing::Test {
 protected:
  explicit FileUnitTest(const char* folder) : folder_(folder) {}
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_events_clear();
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_transcript_clear();
    // One folder per case, so that cases run in one process do not see each other's files.
    dir_ = tvxtest::SandboxDir() + "/" + folder_ + "/" + ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::create_directories(dir_);
  }
  void TearDown() override {
    tvx_reset_drives();
    tvx_app_quit();
  }
  // A path of the case's folder in the host's form.
  std::wstring Win(const std::string& name) const { return tvx_to_windows(dir_ + "/" + name); }
  // An empty drawing with the limits and DIMSCALE given, saved natively in `folder` (the case's
  // folder when empty); no backup is left.
  std::wstring Drawing(const std::string& name, double x = 840, double y = 594, double scale = 2,
                       const std::string& folder = "") {
    std::string d = folder.empty() ? dir_ : folder;
    std::filesystem::create_directories(d);
    AcDbDatabase db(true, true);
    db.setLimmax(AcGePoint2d(x, y));
    db.setDimscale(scale);
    std::wstring path = tvx_to_windows(d + "/" + name);
    EXPECT_EQ(db.saveAs(path.c_str(), false), Acad::eOk);
    return path;
  }

  std::string folder_;
  std::string dir_;
};

}  // namespace filetest
