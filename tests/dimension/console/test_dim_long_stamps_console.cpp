// Texts longer than the buffers that read them, from a foreign drawing or a settings file: the
// reader cuts them, the command goes on.
#include <string>

#include "dimlin_support.h"

namespace {

// A dimension of a foreign drawing whose object-scale stamp is far longer than any scale text,
// then commands that modify it: each modification reads the stamp back.
TEST(DimLongStamps, ALongObjectScaleStampIsCutWhenTheDimensionIsModified) {
  edittest::TvxcadRun made = edittest::RunTvxcad("longstamp-made", "DIMLINEAR 0,0 30,0 15,10\n");
  ASSERT_EQ(made.status, 0) << made.transcript;
  std::string dxf = tvxtest::ReadFile(made.dxf);
  // The stamp goes at the end of the dimension entity: before the group 0 that follows it.
  size_t at = dxf.find("\nDIMENSION\r\n");
  ASSERT_NE(at, std::string::npos);
  at = dxf.find("\n  0\r\n", at + 1);
  ASSERT_NE(at, std::string::npos);
  dxf.insert(at + 1, "1001\r\nTVXOBJSC\r\n1000\r\n" + std::string(600, '9') + "\r\n");
  const std::string foreign = tvxtest::WriteFile(tvxtest::SandboxDir() + "/longstamp-foreign.dxf", dxf);
  struct Case {
    const char* name;
    const char* edit;
  } cases[] = {
      {"move", "MOVE ALL  0,0 5,5\n"},
      {"stretch", "STRETCH C -1,-1 31,1  0,0 0,3\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    edittest::TvxcadRun run = edittest::RunTvxcad(std::string("longstamp-") + c.name, c.edit, {foreign});
    ASSERT_EQ(run.status, 0) << run.transcript.substr(0, 2000);
    int stamped = 0;
    dimtest::ForEachDimension(run.dxf, [&](AcDbDimension* d) {
      if (resbuf* xd = d->xData(L"TVXOBJSC")) {
        ++stamped;
        acutRelRb(xd);
      }
    });
    EXPECT_EQ(stamped, 1);
  }
}

// The scale separator is read into a short buffer at every start of the GUI.
TEST(DimLongStamps, ALongScaleSeparatorSettingDoesNotStopTheNextStart) {
  const std::string registry = tvxtest::SandboxDir() + "/longsep-registry.db";
  edittest::TvxcadRun first = edittest::RunTvxcad(
      "longsep1", "(tvx_setcfgCmn \"TvxScSym\" \"" + std::string(200, ':') + "\")\n", {"--registry", registry});
  ASSERT_EQ(first.status, 0) << first.transcript.substr(0, 2000);
  edittest::TvxcadRun second =
      edittest::RunTvxcad("longsep2", "DIMLINEAR 0,0 30,0 15,10\n(princ \"started\")\n", {"--registry", registry});
  ASSERT_EQ(second.status, 0) << second.transcript.substr(0, 2000);
  EXPECT_NE(second.transcript.find("started"), std::string::npos);
}

}  // namespace
