// The module in the console host: loaded after start-up, a script drives its LISP functions and
// test commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "test_support.h"

namespace {

std::string RunTvxcad(const std::string& script) {
  std::string path = tvxtest::WriteFile(tvxtest::SandboxDir() + "/hub.scr", script);
  std::string cmd = tvxtest::BinDir() + "/tvxcad --no-startup --load TvxDll --script " + path + " 2>&1";
  std::string out;
  if (FILE* p = popen(cmd.c_str(), "r")) {
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    pclose(p);
  }
  return out;
}

TEST(HubConsole, ScriptDrivesTheLispFunctionsAndTestCommands) {
  std::string out = RunTvxcad(
      "(tvx_getcfgcmn \"TvxScSym\")\n"
      "(tvx_getcfgcmn \"HubProbe\" 5)\n"
      "(tvx_setcfgloc \"HubLoc\" 1.5)\n"
      "(tvx_getcfgloc \"HubLoc\")\n"
      "(tvx_getpoint nil nil)\n3,4\n"
      "TVX_GP\n110,120\n"
      "TVX_N1\n"
      "(tvx_entsel \"a\")\n");
  for (const char* part :
       {"\"/\"", "\"5\"", "\"1.5000\"", "[tvx_getpoint] --- pos=(3.000000, 4.000000, 0.000000), ",
        "(3.0 4.0 0.0)", "DLL-GetPoint :", "pos=(110.000000, 120.000000, 0.000000), ",
        " cannot found dll_tvx_nea1sel() in TvxDll.arx.Dll Error!",
        "TVXｴﾗｰ (tvx_entsel) : 引き数が足りません."})
    EXPECT_NE(out.find(part), std::string::npos) << part << "\n" << out;
}

}  // namespace
