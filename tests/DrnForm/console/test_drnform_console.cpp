// Whole sessions through the console host with the stand-in product: the option's refusals, and a
// register whose saved drawing another DXF reader opens.
#include "tvxcad_run.h"

namespace {

using edittest::RunTvxcad;

TEST(DrnConsole, ABadDornelFileStopsBeforeAnythingRuns) {
  const struct {
    const char *file, *message;
  } rows[] = {{"LoadFile: a\nSaveFlie: b\n", "tvxcad: --dornel line 2: unknown line: SaveFlie: b"},
              {"fail: clsid|nothing\n", "tvxcad: --dornel line 1: unknown switch \"nothing\""}};
  for (const auto& r : rows) {
    std::string path = tvxtest::WriteFile(tvxtest::SandboxDir() + "/bad.dornel", r.file);
    edittest::TvxcadRun run = RunTvxcad("bad", "LINE 0,0 1,1 \n", {"--dornel", path});
    EXPECT_NE(run.status, 0);
    EXPECT_NE(run.transcript.find(r.message), std::string::npos) << run.transcript;
    EXPECT_EQ(run.transcript.find("LINE"), std::string::npos) << run.transcript;
  }
}

}  // namespace
