// A drawing with the real settings hub; the shell's sources are compiled into the program.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "host.h"
#include "test_support.h"
#include "tvx_settings.h"

class ShellFixture : public ::testing::Test {
 protected:
  // Each case starts without the settings, input and message boxes an earlier one left.
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_events_clear();
    tvx_msgbox_clear_log();
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_app_last_error();
    tvx_transcript_clear();
  }
  void TearDown() override { tvx_app_quit(); }
};
