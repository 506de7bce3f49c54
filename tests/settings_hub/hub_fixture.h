// A hub with a common map and no registry behind it, for tests of the exports and the reactor.
#pragma once

#include <gtest/gtest.h>

#include <memory>

#include "doc_reactor.h"

class HubFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    g_pTvxDocReactor = new CDocReactor();
    g_pTvxDocReactor->m_maps.push_back(std::make_unique<CTvxCfg>(nullptr));
    g_pTvxDocReactor->m_bSavePermitted = 1;
  }
  void TearDown() override { Tvx_HubTerminate(); }
  CTvxCfg& Common() { return *g_pTvxDocReactor->CommonCfg(); }
};
