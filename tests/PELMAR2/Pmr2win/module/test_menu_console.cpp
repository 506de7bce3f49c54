// PELMAR through tvxcad: the authoring module's definition left at its selection, the Explorer with
// the default and a failing result, and the exit, then the session goes on.
#include "tvxcad_run.h"

namespace {

TEST(MenuConsole, DefinitionExplorerAndExit) {
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "pelmar",
      "PELMAR\n>> press 1021\n>> esc\n>> press 1026\n>> shellresult 2\n>> press 1026\n>> press 2\nLINE 0,0 10,0 \n", {},
      60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  const std::string& t = run.transcript;
  EXPECT_NE(t.find("\nパラメトリック定義する図形を指示："), std::string::npos) << t;
  size_t shell = t.find("[UI] shell open \"C:\\WINDOWS\\explorer.exe\" \"/e,");
  ASSERT_NE(shell, std::string::npos) << t;
  EXPECT_NE(t.find("\\zidivuv\\data\"", shell), std::string::npos) << t;
  size_t failed = t.find("ｴｸｽﾌﾟﾛｰﾗの起動に失敗しました(2) - [C:\\WINDOWS\\explorer.exe /e,");
  EXPECT_NE(failed, std::string::npos) << t;
  EXPECT_GT(failed, shell);
  EXPECT_EQ(edittest::ReadDrawing(run.dxf), std::vector<std::string>{"LINE 0,0 10,0"});
}

}  // namespace
