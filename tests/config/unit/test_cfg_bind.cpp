// The configuration module's calls into other modules: a module that is not loaded is loaded
// without resolving its references for the call and freed again; missing modules and exports give
// their messages and the stubs' default results.
#include <gtest/gtest.h>

#include <functional>

#include "cfg_bind.h"
#include "cfg_fixture.h"
#include "module_session.h"

namespace cfgtest {
namespace {

class CfgBind : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    tvx_transcript_clear();
  }
  void TearDown() override {
    tvx_unhide_all();
    tvx_app_quit();
  }
  static std::string Transcript() { return tvx_to_utf8(tvx_transcript()); }
};

TEST_F(CfgBind, MissingModulesGiveTheirMessageAndTheDefaults) {
  tvx_hide_module(L"TvxGUI.arx");
  tvx_hide_module(L"TvxFunc4.arx");
  tvx_hide_module(L"TvxFile.arx");
  tvx_hide_module(L"TvxUtil02.arx");
  const struct {
    const char* name;
    std::function<int()> call;
    int result;
    const char* message;
  } cases[] = {
      {"DispQtBase", [] { return thunk_tvx_DispQtBase(); }, 0, "\n cannot found TvxGUI.arx."},
      {"InitTvx", [] { return thunk_tvx_InitTvx(); }, 0, "\n cannot found TvxGUI.arx."},
      {"setbtn", [] { thunk_tvx_setbtn(); return -1; }, -1, "\n cannot found TvxGUI.arx."},
      {"InitFunc", [] { return thunk_tvx_InitFunc(); }, 0, "\n cannot found TvxFunc4.arx."},
      {"fileconfig", [] { return thunk_tvx_fileconfig(nullptr); }, 0, "\n cannot found TvxFile.arx."},
      {"emps_info", [] { return thunk_tvx_emps_info(nullptr); }, 0, "\n cannot found TvxUtil02.arx."},
  };
  for (const auto& c : cases) {
    tvx_transcript_clear();
    EXPECT_EQ(c.call(), c.result) << c.name;
    EXPECT_EQ(Transcript(), c.message) << c.name;
  }
}

TEST_F(CfgBind, ButtonModesWithoutTheCustomisationModuleChangeNothing) {
  // (The module is built: it is hidden so that the call finds none.)
  tvx_hide_module(L"TvxCst.arx");
  Tvx_ApplyButtonModes(1, 0);
  tvx_unhide_all();
  // One message for the module; the GUI is not asked to reload.
  EXPECT_EQ(Transcript(), "\n cannot found TvxCst.arx.");
}

TEST_F(CfgBind, AModuleNotLoadedIsLoadedForTheCallAndFreed) {
  ASSERT_EQ(GetModuleHandleW(L"TvxDll.arx"), nullptr);
  EXPECT_EQ(thunk_get_DimChgArrowType(), 1);
  EXPECT_EQ(Transcript(), "");
  EXPECT_EQ(GetModuleHandleW(L"TvxDll.arx"), nullptr);
  // Loaded without its entry point: the host never listed it.
  EXPECT_FALSE(tvxtest::IsLoaded(L"TvxDll.arx"));
}

TEST_F(CfgBind, LoadedModulesAreUsedAndMissingExportsNamed) {
  ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM) << tvx_to_utf8(tvx_app_last_error());
  HMODULE hub = GetModuleHandleW(L"TvxDll.arx");
  const int refs = tvx_module_ref_count(hub);
  thunk_set_DimChgArrowType(0);
  EXPECT_EQ(thunk_get_DimChgArrowType(), 0);
  EXPECT_EQ(tvx_module_ref_count(hub), refs);
  tvx_hide_export(L"TvxDll.arx", "dll_tvx_InitDraft");
  tvx_hide_export(L"TvxDll.arx", "dll_get_DimChgArrowType");
  tvx_transcript_clear();
  thunk_tvx_InitDraft();
  EXPECT_EQ(thunk_get_DimChgArrowType(), 1);
  EXPECT_EQ(Transcript(),
            "\n cannot found dll_tvx_InitDraft() in TvxDll.arx.\n cannot found dll_get_DimChgArrowType() in TvxDll.arx.");
  EXPECT_EQ(GetModuleHandleW(L"TvxDll.arx"), hub);
}

}  // namespace
}  // namespace cfgtest
