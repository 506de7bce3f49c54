// What the console tests of the symbols module share: a source drawing made in the test process
// and saved as DXF for the console host to insert, and a run of the host with the settings hub, the
// GUI and TvxFunc6 only (the parts and dimensioning modules would act on the inserted balloons and
// welds themselves).
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "symbols_db.h"
#include "test_support.h"

namespace symcon {

using namespace symtest;

// Runs the console host on the script with the given modules (no start-up module); the transcript.
inline std::string Run(const std::string& name, const std::string& script, const std::string& dxf,
                       const std::string& more = "") {
  return tvxtest::RunTvxcad(name, script,
                            "--no-startup --load TvxDll.arx --load TvxGUI.arx --load TvxFunc6.arx " + more +
                                " --save " + dxf + " --registry " + tvxtest::SandboxDir() + "/" + name + ".reg");
}

}  // namespace symcon
