// --save says what the version it writes cannot hold, as SAVEAS does.
#include <gtest/gtest.h>

#include "console_fixture.h"

using namespace tvxconsole;

TEST(ConsoleSave, SaysWhatTheVersionWrittenCannotHold) {
  // A solid of another program's R2000 file: its modeler body is text inline, which R2018 keeps in
  // a section of its own.
  std::string solid = tvxtest::WriteFile(
      tvxtest::SandboxDir() + "/solid2000.dxf",
      "  0\r\nSECTION\r\n  2\r\nHEADER\r\n  9\r\n$ACADVER\r\n  1\r\nAC1015\r\n  0\r\nENDSEC\r\n"
      "  0\r\nSECTION\r\n  2\r\nENTITIES\r\n  0\r\n3DSOLID\r\n  5\r\n2A\r\n100\r\nAcDbEntity\r\n  8\r\n0\r\n"
      "100\r\nAcDbModelerGeometry\r\n 70\r\n1\r\n  1\r\nmnmoo m m\r\n  0\r\nENDSEC\r\n  0\r\nEOF\r\n");
  std::string empty = tvxtest::WriteFile(tvxtest::SandboxDir() + "/nothing.scr", "\n");
  std::string target = tvxtest::SandboxDir() + "/solid2018.dxf";
  Result saved = Tvxcad({"--no-startup", "--registry", Registry(), "--script", empty, solid, "--save", target});
  ASSERT_EQ(saved.status, 0) << saved.out << saved.err;
  EXPECT_NE(saved.out.find("modeler bodies kept in the form they were read, which readers of AC1032 cannot read: "
                           "1 3DSOLID"),
            std::string::npos)
      << saved.out;
  // Nothing to say: nothing said.
  Result plain = Tvxcad({"--no-startup", "--registry", Registry(), "--script", empty, "--save", target});
  ASSERT_EQ(plain.status, 0) << plain.out << plain.err;
  EXPECT_EQ(plain.out.find("cannot"), std::string::npos) << plain.out;
}
