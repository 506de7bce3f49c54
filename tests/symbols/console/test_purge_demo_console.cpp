// TVX_PURGEM with every "PurgeSelect" bit on the demo drawing: the arrowheads its datum symbol and
// its weld symbol name only through their dimension overrides stay, the block nothing names goes.
#include "symbols_console.h"

namespace {

// The names of the block records of a saved DXF text.
std::vector<std::string> blockNames(std::string text) {
  std::string plain;
  for (char c : text)
    if (c != '\r') plain += c;
  std::vector<std::string> names;
  for (size_t at = plain.find("\n  0\nBLOCK_RECORD\n"); at != std::string::npos;
       at = plain.find("\n  0\nBLOCK_RECORD\n", at + 1)) {
    size_t name = plain.find("\n  2\n", at);
    if (name == std::string::npos) break;
    name += 5;
    names.push_back(plain.substr(name, plain.find('\n', name) - name));
  }
  return names;
}

TEST(PurgeDemoConsole, ArrowheadsNamedByOverridesStay) {
  std::string script = tvxtest::ReadFile(tvxtest::SourceDir() + "/demo/demo.scr");
  ASSERT_FALSE(script.empty());
  script += "(tvx_setcfgcmn \"PurgeSelect\" 127)\nTVX_PURGEM\n";
  std::string dxf = tvxtest::SandboxDir() + "/demo_purged.dxf";
  std::string out = tvxtest::RunTvxcad("demo_purge", script,
                                       "--registry " + tvxtest::SandboxDir() + "/demo_purge.reg --save " + dxf);
  ASSERT_NE(out.find("TVX_PURGEM"), std::string::npos) << out;
  std::vector<std::string> names = blockNames(tvxtest::ReadFile(dxf));
  for (const char* kept : {"_DatumFilled", "ARRI"}) {
    EXPECT_NE(std::find(names.begin(), names.end(), kept), names.end()) << kept << "\n" << out;
    EXPECT_EQ(out.find(std::string("\"") + kept + "\" "), std::string::npos) << kept;
  }
  // What nothing names is still purged.
  EXPECT_NE(out.find("\"TempArrw\" "), std::string::npos) << out;
}

}  // namespace
