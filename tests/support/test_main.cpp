// Test entry: gives the process its own sandbox before any platform service starts, quits the
// application at the end and removes the sandbox unless TVX_KEEP_SANDBOX is set.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <string>

#include "ed/app.h"
#include "ed/cmdproc.h"
#include "ed/commands.h"
#include "ed/events.h"
#include "ed/input.h"
#include "ed/lisp.h"
#include "ed/msgbox.h"
#include "ed/sysvars_reset.h"
#include "ed/transcript.h"
#include "mfc/gdi.h"
#include "mfc/host_toolbars.h"
#include "test_support.h"
#include "win/modules.h"
#include "win/paths.h"
#include "win/registry.h"

namespace tvxtest {
namespace {
std::string g_sandbox;
}
const std::string& SandboxDir() { return g_sandbox; }
}  // namespace tvxtest

namespace {

// CTest runs every case in a process of its own. A whole program run (a shuffled order included)
// gives each case after the first the same start: the session of the case before ended as the
// host's exit ends it, the default (fiberless) command model, the application's system variables
// at their defaults, the calculator loaded, no commands registered, a sandbox of its own
// (registry, temporary folder, the "C:" drive and the files helpers write there, also for the
// console hosts it starts), the screen at 96 DPI, no host toolbars and no transcript, status-bar
// text, message boxes, pending input or input that ran out of the stream left over, the event
// stream answering message boxes and UI events again (a case may have put a source of its own,
// whose captures are gone, in its place), every module
// and export a case hid found again. The install folder stays.
class FreshStartForEachCase : public ::testing::EmptyTestEventListener {
 public:
  explicit FreshStartForEachCase(std::string root) : root_(std::move(root)) {}
  void OnTestStart(const ::testing::TestInfo&) override {
    namespace fs = std::filesystem;
    if (cases_++ == 0) return;
    tvx_app_quit();
    tvx_unhide_all();
    tvx_set_fiber_world(false);
    tvx_sysvars_reset_application();
    tvx_set_cal_available(true);
    // The modules' commands went with them; what is left was registered by a case itself, and a
    // command of the same name the next case adds would be refused as a duplicate.
    std::set<std::wstring> groups;
    for (AcEdCommand* c : acedRegCmds->commands()) groups.insert(c->group_);
    for (const std::wstring& g : groups) acedRegCmds->removeGroup(g.c_str());
    std::string dir = root_ + "/case-" + std::to_string(cases_);
    std::error_code ec;
    fs::create_directories(dir + "/tmp", ec);
    tvxtest::g_sandbox = dir;
    setenv("TVX_SANDBOX", dir.c_str(), 1);
    setenv("TVX_REGISTRY", (dir + "/registry.db").c_str(), 1);
    setenv("TVX_TEMP", (dir + "/tmp").c_str(), 1);
    tvx_reset_drives();
    tvx_registry_open((dir + "/registry.db").c_str());
    tvx_set_screen_dpi(96);
    tvx_toolbars_reset();
    tvx_events_clear();
    tvx_events_reset_sources();
    tvx_input_reset_ended();
    // An empty status bar is shown before the transcript is cleared: left pending, its line would
    // open the next case's transcript.
    tvx_status_set(L"");
    tvx_status_flush();
    tvx_transcript_clear();
    tvx_msgbox_clear_log();
  }

 private:
  std::string root_;
  int cases_ = 0;
};

}  // namespace

int main(int argc, char** argv) {
  namespace fs = std::filesystem;
  std::string tmpl = (fs::temp_directory_path() / "tvxtest-XXXXXX").string();
  if (!mkdtemp(tmpl.data())) return 2;
  tvxtest::g_sandbox = tmpl;
  fs::create_directories(tmpl + "/tmp");
  setenv("TVX_SANDBOX", tmpl.c_str(), 1);
  setenv("TVX_REGISTRY", (tmpl + "/registry.db").c_str(), 1);
  setenv("TVX_TEMP", (tmpl + "/tmp").c_str(), 1);
  // An install folder of the process's own, of links to the build's: the start-up module copies the
  // chosen GUI variant over TvxGUI.arx in it, and tests running beside each other (one with the
  // tool-box GUI, one with the tab bar) never load each other's choice. The folders next to the
  // real one ("../testbin", "../review") are reached from it as well.
  {
    std::error_code ec;
    fs::path real = tvxtest::BinDir(), mine = fs::path(tmpl) / "bin";
    fs::create_directories(mine, ec);
    for (const auto& entry : fs::directory_iterator(real, ec))
      fs::create_symlink(entry.path(), mine / entry.path().filename(), ec);
    for (const char* sibling : {"testbin", "tests", "review"}) {
      fs::path target = real.parent_path() / sibling;
      if (fs::exists(target, ec)) fs::create_directory_symlink(target, fs::path(tmpl) / sibling, ec);
    }
    setenv("TVX_INSTALL_DIR", mine.c_str(), 1);
  }
  ::testing::InitGoogleTest(&argc, argv);
  ::testing::UnitTest::GetInstance()->listeners().Append(new FreshStartForEachCase(tmpl));
  int rc = RUN_ALL_TESTS();
  // The application quits as the host's does: drawings still open are closed, modules unloaded.
  tvx_app_quit();
  if (!std::getenv("TVX_KEEP_SANDBOX")) {
    std::error_code ec;
    fs::remove_all(tmpl, ec);
  }
  return rc;
}
