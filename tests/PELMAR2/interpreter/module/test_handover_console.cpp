// Whole sessions through tvxcad with the start-up module: the menu's placement, table and file
// entries with "Varnex.exe" mapped to a stub that plays the tool through the exchange files.
#include <sys/stat.h>

#include "lodrane_fixture.h"
#include "tvxcad_run.h"

namespace {

const wchar_t kKey[] = L"Software\\VB and VBA Program Settings\\Tolvex2019\\Pelmar2\\Settings";

class HandOverConsole : public ::testing::Test {
 protected:
  // An executable script in the sandbox.
  static std::string Script(const std::string& name, const std::string& text) {
    std::string path = tvxtest::WriteFile(tvxtest::SandboxDir() + "/" + name, "#!/bin/sh\n" + text);
    chmod(path.c_str(), 0755);
    return path;
  }
  // The tool: its first start hands over the width 30 for the symbol named in pelmar.ret2, every
  // later one is cancelled; each start appends a line to varnex.log.
  std::string Tool() {
    log_ = tvxtest::SandboxDir() + "/varnex.log";
    std::remove(log_.c_str());
    return Script("varnex-stub.sh",
                  "log=" + log_ +
                      "\n"
                      "if [ -s \"$log\" ]; then\n"
                      "  printf 'NO SELECT\\r\\n' > \"$TVX_TEMP/pelmar.ret2\"\n"
                      "else\n"
                      "  chosen=$(head -n 1 \"$TVX_TEMP/pelmar.ret2\" | tr -d '\\r')\n"
                      "  printf '1\\r\\nV1(W)\\r\\n 30\\r\\n' > \"$TVX_TEMP/pelmar.ret\"\n"
                      "  printf '%s\\r\\nPELMAR\\r\\n' \"$chosen\" > \"$TVX_TEMP/pelmar.ret2\"\n"
                      "fi\n"
                      "echo started >> \"$log\"\n");
  }
  static std::string Value(const wchar_t* name) {
    EXPECT_EQ(tvx_registry_open((tvxtest::SandboxDir() + "/tvxcad-registry.db").c_str()), ERROR_SUCCESS);
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kKey, 0, KEY_READ, &key) != ERROR_SUCCESS) return "-";
    wchar_t text[512] = L"";
    DWORD type = 0, size = sizeof(text);
    LONG rc = RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(text), &size);
    RegCloseKey(key);
    if (rc != ERROR_SUCCESS) return "-";
    return (type == REG_SZ ? "SZ:" : "?:") + tvx_to_utf8(text);
  }
  static std::string Definition() {
    std::string def = tvxtest::SandboxDir() + "/sq.pdf";
    tvxtest::WriteFile(def,
                       "$VAR\r\nV00001 = PRO(\"W\", 10)\r\n$GEO\r\nP00001 = PXY(0, 0)\r\n"
                       "P00002 = PPXY(P1, V1, 0)\r\nC00001 = CPR(P2, 2)\r\n$CON\r\n"
                       "LIN(P00001, P00002, \"1\", \"BYLAYER\")\r\nCIR(C00001, \"3\", \"BYLAYER\")\r\n");
    return tvx_to_utf8(tvx_to_windows(def));
  }
  std::string log_;
};

TEST_F(HandOverConsole, APlacementTestPlacesTheHandedOverValuesUntilTheToolIsCancelled) {
  std::string script = "PELMAR\n>> press 1022\n>> file " + Definition() + "\n\n100,100\nr\n>> press 2\n";
  edittest::TvxcadRun run = edittest::RunTvxcad("placing", script, {"--program", "Varnex.exe=" + Tool()}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(tvxtest::ReadFile(log_), "started\nstarted\n");
  // Both starts went straight to the variable input.
  EXPECT_EQ(Value(L"PmrNxt"), "SZ:1");
  EXPECT_EQ(Value(L"PmrMode"), "SZ:2");
  EXPECT_EQ(run.transcript.find("W<"), std::string::npos) << run.transcript;
  if (tvxtest::EzdxfPython().empty()) GTEST_SKIP() << "no ezdxf";
  std::string report;
  ASSERT_EQ(tvxtest::RunEzdxf("placing", R"PY(
import sys, ezdxf
from ezdxf import recover
doc, auditor = recover.readfile(sys.argv[1])
if auditor.has_errors or doc.audit().has_errors:
    print("audit errors"); sys.exit(1)
for e in doc.modelspace():
    if e.dxftype() == "LINE":
        print("LINE %g,%g %g,%g" % (e.dxf.start[0], e.dxf.start[1], e.dxf.end[0], e.dxf.end[1]))
    elif e.dxftype() == "CIRCLE":
        print("CIRCLE %g,%g %g" % (e.dxf.center[0], e.dxf.center[1], e.dxf.radius))
    else:
        print(e.dxftype())
)PY",
                              run.dxf, report),
            0)
      << report;
  EXPECT_EQ(report, "LINE 100,100 130,100\nCIRCLE 130,100 2\n") << run.transcript;
}

TEST_F(HandOverConsole, TableAndFileEditingReachTheToolAndNotepad) {
  std::string notepadLog = tvxtest::SandboxDir() + "/notepad.log";
  std::string notepad = Script("notepad-stub.sh", "echo \"$@\" >> " + notepadLog + "\n");
  std::string def = Definition();
  std::string script = "PELMAR\n>> press 1024\n>> press 1025\n>> file " + def + "\n>> press 2\n";
  edittest::TvxcadRun run = edittest::RunTvxcad(
      "editing", script, {"--program", "Varnex.exe=" + Tool(), "--program", "notepad.exe=" + notepad}, 60);
  ASSERT_EQ(run.status, 0) << run.transcript;
  EXPECT_EQ(tvxtest::ReadFile(log_), "started\n");
  EXPECT_EQ(Value(L"PmrNxt"), "SZ:0");
  EXPECT_EQ(Value(L"PmrMode"), "SZ:3");
  EXPECT_NE(run.transcript.find("[UI] ＰＤＦファイル編集: "), std::string::npos) << run.transcript;
  EXPECT_EQ(tvxtest::ReadFile(notepadLog), def + "\n") << run.transcript;
}

}  // namespace
