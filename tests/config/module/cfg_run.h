// What the configuration command tests share: tvxcad runs on one registry per case, each saving a
// drawing that must pass ezdxf's audit, and the common settings printed by a script read back.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "test_support.h"
#include "tvx_regkey.h"
#include "tvxcad_run.h"

namespace cfgtest {

using edittest::TvxcadRun;

// Prints a common setting between markers, "[key=value]" (a missing key reads as empty); the
// marker is put together at run time, so that the echoed script line never matches it.
inline std::string Show(const std::string& key) {
  return "(princ (strcat \"\\n[\" \"" + key + "\" \"=\" (tvx_getcfgcmn \"" + key + "\") \"]\"))\n";
}

// The value that Show printed last for the key; "<not shown>" when it never was.
inline std::string Shown(const std::string& transcript, const std::string& key) {
  std::string mark = "[" + key + "=";
  size_t at = transcript.rfind(mark);
  if (at == std::string::npos) return "<not shown>";
  size_t start = at + mark.size();
  size_t end = transcript.find(']', start);
  return transcript.substr(start, end - start);
}

inline size_t Count(const std::string& text, const std::string& part) {
  size_t n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size())) ++n;
  return n;
}

// A DWORD below the profile key (`sub` starts with a backslash) of the runs' registry; -1 when
// missing, -2 when the registry cannot be opened.
inline long StoredProfileDword(const wchar_t* sub, const wchar_t* name) {
  if (tvx_registry_open((tvxtest::SandboxDir() + "/tvxcad-registry.db").c_str()) != ERROR_SUCCESS) return -2;
  CString path = Tvx_GetProfileRegKey() + sub;
  HKEY key = nullptr;
  long value = -1;
  if (RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key) == ERROR_SUCCESS) {
    DWORD v = 0, type = 0, size = sizeof v;
    if (RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&v), &size) == ERROR_SUCCESS &&
        type == REG_DWORD)
      value = static_cast<long>(v);
    RegCloseKey(key);
  }
  tvx_registry_close();
  return value;
}

class CfgCommandTest : public ::testing::Test {
 protected:
  // A run that must end normally with a drawing that passes ezdxf's audit.
  TvxcadRun Run(const std::string& name, const std::string& script) {
    TvxcadRun run = edittest::RunTvxcad(name, script);
    EXPECT_EQ(run.status, 0) << run.transcript;
    EXPECT_EQ(edittest::EzdxfAudit(run.dxf), "") << name;
    return run;
  }
};

}  // namespace cfgtest
