/*
 * Loads a test plug-in and follows its life in the host: finding it by name, the messages it
 * receives, its commands, LISP functions and exports, and its removal. The plug-in keeps a message
 * log that is read through one of its exports, so tests can compare the exact order of events. The
 * fixture only adds the plug-in's folder to the search path. Each test decides for itself whether
 * drawings are opened before or after the load, which shapes the messages and definitions it then
 * checks.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "ed/ed.h"
#include "test_support.h"

namespace {
// The folder of the test plug-in. (The test environment may carry only TVX_BIN_DIR; the test
// modules are built next to it.)
std::string PluginDir() {
  const char* dir = std::getenv("TVX_TESTBIN_DIR");
  return dir ? dir : tvxtest::BinDir() + "/../testbin";
}
class Modules : public ::testing::Test {
 protected:
  // Must run before a load, since the tests name the plug-in without a folder.
  void SetUp() override { tvx_add_module_search_dir(PluginDir().c_str()); }

  static std::wstring Log() {
    HMODULE h = GetModuleHandleW(L"TvxTestPlugin.arx");
    if (!h) return L"(not loaded)";
    // GetProcAddress returns an untyped function pointer; the cast has to state the export's real
    // signature, or the call is undefined.
    auto fn = reinterpret_cast<const wchar_t* (*)()>(
        reinterpret_cast<void*>(GetProcAddress(h, "TvxTest_MessageLog")));
    return fn ? fn() : L"(no log)";
  }
};
}  // namespace

TEST_F(Modules, MessagesReachLoadedModulesInHostOrder) {
  tvx_doc_new();
  ASSERT_EQ(acedArxLoad(L"tvxtestplugin"), RTNORM)
      << tvx_app_last_error();  // name without extension, any case
  // Drawing1 was open before the load, yet its load message is still delivered, right after init.
  EXPECT_EQ(Log(), L"init,load:Drawing1.dwg");
  tvx_doc_new();
  EXPECT_EQ(Log(), L"init,load:Drawing1.dwg,load:Drawing2.dwg");
  // Closes Drawing2, because the drawing opened last is the current one.
  tvx_doc_close(curDoc());
  EXPECT_EQ(Log(), L"init,load:Drawing1.dwg,load:Drawing2.dwg,unload:Drawing2.dwg");
  resbuf* loaded = acedArxLoaded();
  ASSERT_NE(loaded, nullptr);
  EXPECT_STREQ(loaded->resval.rstring, L"TvxTestPlugin.arx");
  acutRelRb(loaded);
}

TEST_F(Modules, LoadingAModuleTwiceOrAMissingModuleFails) {
  ASSERT_EQ(acedArxLoad(L"TvxTestPlugin.arx"), RTNORM);
  // Another spelling of the same file name counts as the same module, so this is a second load.
  EXPECT_EQ(acedArxLoad(L"TVXTESTPLUGIN.ARX"), RTERROR);
  EXPECT_EQ(acedArxLoad(L"NoSuchModule"), RTERROR);
  EXPECT_NE(tvx_app_last_error().find(L"NoSuchModule.arx"), std::wstring::npos);
  EXPECT_EQ(tvx_app_modules().size(), 1u);
}

TEST_F(Modules, CommandsAndFunctionsOfAModuleWork) {
  tvx_doc_new();
  ASSERT_EQ(acedArxLoad(L"TvxTestPlugin"), RTNORM);
  tvx_transcript_clear();
  // The command is started by its local name; the greeting below reports the global one.
  EXPECT_EQ(tvx_run_command(L"_.tvxtest_hello_local"), RTNORM);
  EXPECT_EQ(tvx_transcript(), L"\nHello from TVXTEST_HELLO in Drawing1.dwg");
  resbuf* args = acutBuildList(RTSTR, L"tvxtest-greet", RTSTR, L"you", 0);
  resbuf* result = nullptr;
  ASSERT_EQ(acedInvoke(args, &result), RTNORM);  // through kInvkSubrMsg
  ASSERT_NE(result, nullptr);
  EXPECT_STREQ(result->resval.rstring, L"Hello, you");
  acutRelRb(result);
  acutRelRb(args);
  resbuf* fail = acutBuildList(RTSTR, L"tvxtest-fail", 0);
  EXPECT_EQ(acedInvoke(fail, &result), RTERROR);
  acutRelRb(fail);
  EXPECT_EQ(tvx_run_command(L"tvxtest-lispcmd"), RTNORM);  // a "C:" function runs as a command
  EXPECT_NE(tvx_transcript().find(L"C:TVXTEST-LISPCMD ran"), std::wstring::npos);
}

TEST_F(Modules, LispFunctionsOfADocumentOpenedBeforeTheLoadAreDefined) {
  AcApDocument* first = tvx_doc_new();
  tvx_doc_new();
  ASSERT_EQ(acedArxLoad(L"TvxTestPlugin"), RTNORM);
  // The load ran while the second drawing was current, so the first has its functions only if the
  // load visited every open drawing.
  acDocManager->setCurDocument(first);
  EXPECT_TRUE(tvx_lisp_defined(L"tvxtest-add"));
  EXPECT_EQ(curDoc(), first);  // the load leaves the current document as it was
}

TEST_F(Modules, UnloadRemovesCommandsAndFunctions) {
  tvx_doc_new();
  ASSERT_EQ(acedArxLoad(L"TvxTestPlugin"), RTNORM);
  EXPECT_EQ(acedArxUnload(L"tvxtestplugin"), RTNORM);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"TVXTEST_HELLO"), nullptr);
  EXPECT_FALSE(tvx_lisp_defined(L"tvxtest-add"));
  // Unloading also unmaps the module, so a handle or export pointer taken earlier must not be used
  // afterwards.
  EXPECT_EQ(GetModuleHandleW(L"TvxTestPlugin.arx"), nullptr);
  EXPECT_EQ(acedArxUnload(L"tvxtestplugin"), RTERROR);
}

TEST_F(Modules, ExportsAreFoundByFileNameAndExportName) {
  ASSERT_EQ(acedArxLoad(L"TvxTestPlugin"), RTNORM);
  HMODULE h = GetModuleHandleW(L"tvxtestplugin.ARX");
  ASSERT_NE(h, nullptr);
  auto add = reinterpret_cast<int (*)(int, int)>(reinterpret_cast<void*>(GetProcAddress(h, "TvxTest_Add")));
  ASSERT_NE(add, nullptr);
  EXPECT_EQ(add(2, 3), 5);
  EXPECT_EQ(GetProcAddress(h, "NoSuchExport"), nullptr);
  EXPECT_EQ(GetProcAddress(h, "CmdHello"), nullptr);  // internal symbols stay hidden
}

// The drawings close while the modules still run; then quit, then the unload.
TEST_F(Modules, QuitClosesTheDrawingsThenSendsQuitThenUnload) {
  tvx_doc_new();
  ASSERT_EQ(acedArxLoad(L"TvxTestPlugin"), RTNORM);
  // Keep the module mapped after quit so that its log can be read.
  HMODULE keep = LoadLibraryW(L"TvxTestPlugin.arx");
  tvx_app_quit();
  auto fn = reinterpret_cast<const wchar_t* (*)()>(
      reinterpret_cast<void*>(GetProcAddress(keep, "TvxTest_MessageLog")));
  ASSERT_NE(fn, nullptr);
  EXPECT_EQ(std::wstring(fn()), L"init,load:Drawing1.dwg,unload:Drawing1.dwg,quit,unloadapp");
  // Gives back the extra reference; fn points into the module and must not be called after this.
  FreeLibrary(keep);
}
