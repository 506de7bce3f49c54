// TVX_FCONV from the console host with the file module's stand-in: each row of the format list
// writes its version into the output folder, the source untouched; the skips and failures; SDI and
// "BalloonRepair" around the batch; the second run's starting folders.
#include <sys/stat.h>

#include "symbols_console.h"

namespace {

constexpr char kMake[] = R"PY(
import sys, ezdxf
doc = ezdxf.new("R2018", setup=False)
doc.modelspace().add_line((0, 0), (10, 5))
doc.modelspace().add_circle((3, 3), 2)
doc.saveas(sys.argv[1])
)PY";

// The version a DXF file names, after ezdxf read it with a clean audit.
constexpr char kVersion[] = R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
print(doc.header["$ACADVER"], len(doc.modelspace()))
)PY";

class FconvConsole : public ::testing::Test {
 protected:
  void SetUp() override {
    if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
    tvx_app_start();
    out_ = tvxtest::SandboxDir() + "/out";
    mkdir(out_.c_str(), 0755);
  }
  void TearDown() override { tvx_app_quit(); }

  std::string Source(const std::string& name) {
    std::string path = tvxtest::SandboxDir() + "/" + name, out;
    EXPECT_EQ(tvxtest::RunEzdxf("make", kMake, path, out), 0) << out;
    return path;
  }
  static std::string Win(const std::string& posix) { return tvx_to_utf8(tvx_to_windows(posix)); }

  // A run of the host with the file module's stand-in on the script.
  std::string Run(const std::string& name, const std::string& script) {
    std::string file = tvxtest::TestBinDir() + "/symbols/TvxFile.arx";
    return symcon::Run(name, script, tvxtest::SandboxDir() + "/" + name + "_saved.dxf", "--load '" + file + "'");
  }
  // TVX_FCONV on the files, then the row and the output folder.
  static std::string Convert(const std::string& files, const std::string& row, const std::string& folder) {
    return "TVX_FCONV\n>> file " + files + "\n>> select 1034 \"" + row + "\"\n>> press 1\n>> folder " + folder + "\n";
  }
  std::string out_;
};

TEST_F(FconvConsole, EachRowWritesItsVersionAndLeavesTheSourceAlone) {
  std::string source = Source("part.dxf");
  std::string before = tvxtest::ReadFile(source);
  const struct {
    const char* row;
    const char* ext;
    const char* id;
  } rows[] = {
      {"2018 DWG", "DWG", "AC1032"}, {"2013 DWG", "DWG", "AC1027"}, {"2010 DWG", "DWG", "AC1024"},
      {"2007 DWG", "DWG", "AC1021"}, {"2004 DWG", "DWG", "AC1018"}, {"2000 DWG", "DWG", "AC1015"},
      {"R14 DWG", "DWG", "AC1014"},  {"2018 DXF", "DXF", "AC1032"}, {"2013 DXF", "DXF", "AC1027"},
      {"2010 DXF", "DXF", "AC1024"}, {"2007 DXF", "DXF", "AC1021"}, {"2004 DXF", "DXF", "AC1018"},
      {"2000 DXF", "DXF", "AC1015"}, {"R12 DXF", "DXF", "AC1009"},
  };
  int n = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(r.row);
    std::string folder = out_ + "/" + std::to_string(n++);
    mkdir(folder.c_str(), 0755);
    std::string transcript = Run("row", Convert(Win(source), r.row, Win(folder)));
    std::string target = folder + "/part." + r.ext;
    EXPECT_NE(transcript.find("\n処理ﾌｧｲﾙ>" + Win(target)), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("\n処理終了"), std::string::npos) << transcript;
    EXPECT_NE(transcript.find("変換処理 終了しました"), std::string::npos) << transcript;
    std::string written = tvxtest::ReadFile(target);
    if (std::string(r.ext) == "DWG") {
      EXPECT_EQ(written.substr(0, 6), r.id);
    } else {
      std::string version;
      EXPECT_EQ(tvxtest::RunEzdxf("version", kVersion, target, version), 0) << version;
      EXPECT_EQ(version, std::string(r.id) + " 2\n");
    }
  }
  EXPECT_EQ(tvxtest::ReadFile(source), before);
}

TEST_F(FconvConsole, SkipsAndFailuresAreNamedAndTheOthersGoOn) {
  std::string good = Source("good.dxf"), same = Source("same.dxf");
  std::string notDrawing = tvxtest::WriteFile(tvxtest::SandboxDir() + "/fake.dxf", "no drawing\n");
  std::string text = tvxtest::WriteFile(tvxtest::SandboxDir() + "/notes.txt", "notes\n");
  // A drawing by its head whose tables break off: it passes the version test and cannot be opened.
  std::string damaged = tvxtest::WriteFile(
      tvxtest::SandboxDir() + "/damaged.dxf",
      "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\nAC1032\n  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n"
      "  0\nTABLE\n  2\nLAYER\n 70\nmany\n  0\nLAYER\n  2\n" +
          std::string(120, 'x') + "\n");
  // The target of "same" is in its own folder with its own extension; "blocked" cannot be written.
  std::string blockedSource = Source("blocked.dxf");
  std::string blocked = tvxtest::WriteFile(out_ + "/blocked.DXF", "old\n");
  ASSERT_EQ(chmod(blocked.c_str(), 0444), 0);
  std::string transcript =
      Run("skips", Convert(Win(good) + " " + Win(notDrawing) + " " + Win(text) + " " + Win(damaged), "2018 DXF", Win(out_)) +
                       Convert(Win(same), "2018 DXF", Win(tvxtest::SandboxDir())) +
                       Convert(Win(blockedSource), "2018 DXF", Win(out_)));
  EXPECT_NE(transcript.find("\n処理ﾌｧｲﾙ>" + Win(out_ + "/good.DXF")), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("\n図面ﾌｧｲﾙを開けません>" + Win(notDrawing)), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("\n図面ﾌｧｲﾙを開けません>" + Win(damaged)), std::string::npos) << transcript;
  // A file of another kind is only a skip notice, not shown while other files are converted.
  EXPECT_EQ(transcript.find("無効なﾌｧｲﾙをｽｷｯﾌﾟ"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("\n上書不可>same.dxf"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("\n書込不可>" + Win(blocked)), std::string::npos) << transcript;
  EXPECT_EQ(tvxtest::ReadFile(blocked), "old\n");
}

TEST_F(FconvConsole, NothingToConvertShowsTheSkipsAndStops) {
  std::string open = Source("open.dxf");
  std::string text = tvxtest::WriteFile(tvxtest::SandboxDir() + "/notes.txt", "notes\n");
  std::string transcript = symcon::Run(
      "nothing", "SDI\n2\nTVX_FCONV\n>> file " + Win(open) + " " + Win(text) + "\n(getvar \"SDI\")\n",
      tvxtest::SandboxDir() + "/nothing_saved.dxf",
      "--load '" + tvxtest::TestBinDir() + "/symbols/TvxFile.arx' '" + open + "'");
  EXPECT_NE(transcript.find("\nｵｰﾌﾟﾝ中のﾌｧｲﾙをｽｷｯﾌﾟ>" + Win(open) + "\n無効なﾌｧｲﾙをｽｷｯﾌﾟ>" + Win(text)),
            std::string::npos)
      << transcript;
  EXPECT_NE(transcript.find("[UI] message box \"VELMOR2019\": 処理を中止します -> OK"), std::string::npos) << transcript;
  EXPECT_NE(transcript.find("(getvar \"SDI\")\n1\n"), std::string::npos) << transcript;
}

TEST_F(FconvConsole, SdiAndBalloonRepairAroundTheBatch) {
  std::string source = Source("sdi.dxf");
  const struct {
    const char* name;
    int sdi;
    const char* answers;  // after the file choice
    const char* sdiAfter;
    const char* repairAfter;
  } cases[] = {
      {"converted from SDI 2", 2, ">> select 1034 \"2018 DXF\"\n>> press 1\n", "1", "\"1\""},
      {"converted from SDI 0", 0, ">> select 1034 \"2018 DXF\"\n>> press 1\n", "0", "\"1\""},
      {"format cancelled", 2, ">> press 2\n", "1", "\"5\""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string folder = c.answers[3] == 's' ? ">> folder " + Win(out_) + "\n" : "";
    std::string transcript = Run("sdi", "SDI\n" + std::to_string(c.sdi) + "\n(tvx_setcfgcmn \"BalloonRepair\" \"5\")\n" +
                                            "TVX_FCONV\n>> file " + Win(source) + "\n" + c.answers + folder +
                                            "(getvar \"SDI\")\n(tvx_getcfgcmn \"BalloonRepair\")\n");
    EXPECT_NE(transcript.find(std::string("(getvar \"SDI\")\n") + c.sdiAfter + "\n"), std::string::npos)
        << transcript;
    EXPECT_NE(transcript.find(std::string("(tvx_getcfgcmn \"BalloonRepair\")\n") + c.repairAfter + "\n"),
              std::string::npos)
        << transcript;
  }
}

TEST_F(FconvConsole, TheSecondRunStartsInTheFoldersOfTheFirst) {
  mkdir((tvxtest::SandboxDir() + "/src").c_str(), 0755);
  std::string source = Source("src/again.dxf");
  // The second run only confirms the folder the browser opened with; the file dialog tells the
  // folder it was started in through the file module's stand-in.
  const std::string ask = "(princ (strcat \"start=\" tvxopen-folder))\n";
  std::string transcript = Run("again", Convert(Win(source), "2018 DXF", Win(out_)) + ask + "TVX_FCONV\n>> file " +
                                            Win(source) + "\n>> select 1034 \"2013 DXF\"\n>> press 1\n>> folder\n" + ask);
  const std::string done = "\n処理ﾌｧｲﾙ>" + Win(out_ + "/again.DXF");
  size_t first = transcript.find(done);
  ASSERT_NE(first, std::string::npos) << transcript;
  EXPECT_NE(transcript.find(done, first + 1), std::string::npos) << transcript;
  // Printed as it is only by the second run's question: the first file dialog had no folder.
  size_t started = transcript.find("start=" + Win(tvxtest::SandboxDir() + "/src") + "\\");
  EXPECT_NE(started, std::string::npos) << transcript;
  EXPECT_GT(started, transcript.find(done, first + 1)) << transcript;
  // The converted file was replaced by the second run's version.
  std::string version;
  EXPECT_EQ(tvxtest::RunEzdxf("version", kVersion, out_ + "/again.DXF", version), 0) << version;
  EXPECT_EQ(version, "AC1027 2\n");
}

}  // namespace
