// --save says what the version it writes cannot hold, as SAVEAS does, and what kept it from writing;
// long refused input is shown cut.
#include <gtest/gtest.h>

#include <filesystem>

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

// A failed --save says what kept the file from being written, not a status number.
TEST(ConsoleSave, FailureSaysWhatFailed) {
  const std::string dir = tvxtest::SandboxDir() + "/savefail";
  std::filesystem::create_directories(dir + "/folder.dxf");
  tvxtest::WriteFile(dir + "/plain", "x");
  std::filesystem::remove(dir + "/a.dxf");
  std::filesystem::remove(dir + "/b.dxf");
  std::filesystem::create_symlink("b.dxf", dir + "/a.dxf");
  std::filesystem::create_symlink("a.dxf", dir + "/b.dxf");
  std::string empty = tvxtest::WriteFile(dir + "/nothing.scr", "\n");
  const struct {
    std::string target, reason;
  } cases[] = {
      {dir + "/folder.dxf", ": a folder"},
      {dir + "/plain/x.dxf", "is a file, not a folder"},
      {dir + "/a.dxf", "its links lead round in a circle"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.target);
    Result r = Tvxcad({"--no-startup", "--registry", Registry(), "--script", empty, "--save", c.target});
    EXPECT_NE(r.status, 0);
    EXPECT_NE(r.err.find(c.reason), std::string::npos) << r.err;
    EXPECT_EQ(r.err.find("(error "), std::string::npos) << r.err;
  }
}

// A megabyte typed is not written out again by the messages about it: echo, message and the
// script's stop each show its start and its length.
TEST(ConsoleScript, LongRefusedInputIsShownCut) {
  const std::string dir = tvxtest::SandboxDir();
  const struct {
    const char* name;
    std::string line;
  } cases[] = {
      {"command", std::string(1000000, 'X')},
      {"lisp", "(" + std::string(200000, 'a') + " 1 2)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::string script = tvxtest::WriteFile(dir + "/long_" + c.name + ".scr", c.line + "\n");
    Result r = Tvxcad({"--no-startup", "--registry", Registry(), "--script", script});
    EXPECT_NE(r.status, 0);
    EXPECT_LT(r.out.size(), 4000u);
    EXPECT_LT(r.err.size(), 2000u);
    const std::string length = "(全 " + std::to_string(c.line.size()) + " 文字)";
    EXPECT_NE(r.out.find(length), std::string::npos) << r.out.substr(0, 2000);
    EXPECT_NE(r.err.find(length), std::string::npos) << r.err.substr(0, 2000);
  }
}
