// The current annotation scale is kept with the drawing: set from a script, saved as DXF and as the
// native file, it reads back in a later run; the saved DXF audits clean in ezdxf.
#include <gtest/gtest.h>

#include "console_fixture.h"

using namespace tvxconsole;

TEST(ConsoleAnnotationScale, SurvivesASaveInBothFormats) {
  std::string set = tvxtest::WriteFile(tvxtest::SandboxDir() + "/set.scr", "(setvar \"CANNOSCALE\" \"1:50\")\n");
  std::string read = tvxtest::WriteFile(tvxtest::SandboxDir() + "/read.scr", "(princ (strcat \"<\" (getvar \"CANNOSCALE\") \">\"))\n");
  for (const char* ext : {".dxf", ".dwg"}) {
    std::string target = tvxtest::SandboxDir() + "/scaled" + ext;
    Result saved = Tvxcad({"--no-startup", "--registry", Registry(), "--script", set, "--save", target});
    ASSERT_EQ(saved.status, 0) << saved.out << saved.err;
    Result again = Tvxcad({"--no-startup", "--registry", Registry(), "--script", read, target});
    ASSERT_EQ(again.status, 0) << again.out << again.err;
    EXPECT_NE(again.out.find("<1:50>"), std::string::npos) << ext << ": " << again.out;
  }
  std::string py = tvxtest::EzdxfPython();
  if (py.empty()) GTEST_SKIP() << "python3 with ezdxf is not installed";
  std::string check = tvxtest::WriteFile(tvxtest::SandboxDir() + "/check.py",
                                         "import sys, ezdxf\n"
                                         "doc = ezdxf.readfile(sys.argv[1])\n"
                                         "a = doc.audit()\n"
                                         "v = doc.rootdict['AcDbVariableDictionary']['CANNOSCALE']\n"
                                         "sys.exit(0 if not a.has_errors and v.dxf.value == '1:50' else 1)\n");
  EXPECT_EQ(std::system((py + " " + check + " " + tvxtest::SandboxDir() + "/scaled.dxf").c_str()), 0);
}
