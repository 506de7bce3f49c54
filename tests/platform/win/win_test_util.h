// Helpers of the OS stand-in's tests.
#pragma once
#include <cstdlib>
#include <string>

#include "win/modules.h"

namespace wintest {

// The folder of the test-only module and child program: TVX_TESTBIN_DIR, else "testbin" beside
// the install folder (the build's layout).
inline std::string TestBin() {
  const char* e = std::getenv("TVX_TESTBIN_DIR");
  return e && *e ? std::string(e) : tvx_install_dir() + "/../testbin";
}

}  // namespace wintest
