// The parts module loaded into the host the way a session loads it: the start-up module first,
// which loads the settings hub, the GUI and the parts module.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "module_session.h"
#include "test_support.h"

namespace partstest {

class PartsModule : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_events_push(L"");
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxDll.arx", L"TvxGUI.arx", L"TvxUtil02.arx"}));
  }
  void TearDown() override { tvx_app_quit(); }

  static int Run(const std::wstring& script) {
    tvx_events_push(script);
    return tvx_command_loop(false);
  }
};

}  // namespace partstest
