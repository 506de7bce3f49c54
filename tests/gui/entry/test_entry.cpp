// The GUI module loaded into the host as the start-up module loads it.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "entry_util.h"
#include "host.h"
#include "test_support.h"
#include "tvx_bind.h"
#include "tvx_settings.h"

namespace {

const wchar_t* const kLispNames[] = {
    L"Tvxads_FpText",       L"Tvxads_FpTile",        L"Tvxads_LoadDlg",     L"Tvxads_ModeInit",
    L"Tvxads_ModeText",     L"Tvxads_ModeTile",      L"Tvxads_GetText",     L"Tvxads_OSnapMode",
    L"Tvxads_SetCmbText",   L"Tvxads_SetText",       L"Tvxads_SetTile",     L"Tvxads_GetTile",
    L"Tvxads_UnloadDlg",    L"Tvxads_SetFocusText",  L"Tvxads_InputText",   L"Tvxads_RedrawBitmap",
    L"Tvxads_MaskEvent",    L"Tvxads_TakeOver",      L"Tvxads_ShowText",    L"Tvxads_ShowTile",
    L"Tvxads_ShowCombo",    L"Tvxads_SetTileText",   L"Tvxads_AddCmbList",  L"Tvxads_ClrCmbList",
    L"Tvxads_DelCmbList",   L"Tvxads_GetCmbList",    L"Tvxads_ModeCmbList", L"Tvxads_SelCmbItem",
    L"Tvxads_GetCmbLines",  L"Tvxads_InsCmbList",    L"Tvxads_SortCmbList", L"Tvxads_ResetOsmode",
    L"Tvxads_ResetDrgmode", L"Tvxads_GetCmbListLot", L"Tvxads_GetCmbItem",  L"Tvxads_GetCmbIndex",
    L"Tvxads_GetTB2Btn",    L"TvxScAddCmbList",      L"TvxScClrCmbList",    L"TvxScCmbEnabled",
    L"TvxResetPaper",       L"TvxLtCmbEnabled",      L"TvxLtFreezeReactor", L"ArxCmd_DispDlg",
    L"ArxCmd_LoadDlg",      L"ArxCmd_EndJob",        L"ArxCmd_ShowText",    L"ArxCmd_ModeText",
    L"ArxCmd_SetFocusText", L"ArxCmd_SetText",       L"ArxCmd_GetText",     L"ArxCmd_SetTile",
    L"ArxCmd_GetTile",      L"ArxCmd_GetHWnd",       L"ArxCmd_SetLastPt",   L"ArxCmd_SendAcadCmd",
    L"ArxCmd_CoordAuto",    L"ArxCmd_Step",          L"ArxCmd_NULL",        L"ArxCmd_TakeOverHWND",
};

constexpr Adesk::Int32 kModal = ACRX_CMD_MODAL;
constexpr Adesk::Int32 kPickSet = ACRX_CMD_TRANSPARENT | ACRX_CMD_USEPICKSET;
constexpr Adesk::Int32 kTransparent = ACRX_CMD_TRANSPARENT;

struct CommandRow {
  const wchar_t* global;
  const wchar_t* local;
  Adesk::Int32 flags;
};
const CommandRow kCommands[] = {
    {L"TVX_OBJOFF", L"OBJOFF", kPickSet},
    {L"TVX_OBJON", L"OBJON", kPickSet},
    {L"TVX_FITVIEW", L"FITVIEW", kTransparent},
    {L"TVX_RDLYR", L"RDLYR", kPickSet},
    {L"TVX_OFFLYR", L"OFFLYR", kPickSet},
    {L"TVX_RDALL", L"RDALL", kPickSet},
    {L"TVX_PRLYR", L"PRLYR", kPickSet},
    {L"TVX_CHGLT", L"CHGLT", kPickSet},
    {L"TVX_tb", L"tvxtb", kModal},
    {L"TVX_dbset", L"tvxdbset", kModal},
    {L"TVX_help", L"tvxhelp", kModal},
    {L"TVX_ScSym", L"TvxScSym", kPickSet},
    {L"TVX_Reset", L"TvxReset", kModal},
    {L"TVX_InitTvx", L"TvxInitTvx", kPickSet},
    {L"TVX_start", L"tvx_start", kModal},
    {L"TVX_ChgObjLt", L"ChgObjLt", kPickSet},
    {L"TVX_AdjustLt", L"AdjustLt", kPickSet},
    {L"TVX_TB3Job", L"tvx_TB3Job", kPickSet},
    {L"TVX_DRAFTMODE", L"TVXDRAFTMODE", kPickSet},
    {L"TVX_CHGDRAFTV", L"TVXCHGDRAFTV", kPickSet},
    {L"TVX_CHGDRAFTM", L"TVXCHGDRAFTM", kPickSet},
    {L"TVX_T", L"tvxt", kModal},
    {L"TVX_COORDAUTO", L"COORDAUTO", kModal},
    {L"TVX_InitCmd", L"TvxInitCmd", kPickSet},
    {L"TVX_StartTb", L"TvxStartTb", kPickSet},
    {L"TVX_VSnapCmd", L"TvxVSnapCmd", kPickSet},
    {L"TVX_KitenCmd", L"TvxKitenCmd", kPickSet},
    {L"TVX_ReactCmd", L"TvxReactCmd", kPickSet},
    {L"TVX_ZmE", L"Tvx_ZoomE", kTransparent},
};
constexpr const wchar_t* kGroup = L"Tolvex2019";

int CountGroup() {
  auto commands = acedRegCmds->commands();
  return static_cast<int>(std::count_if(commands.begin(), commands.end(), [](AcEdCommand* c) {
    return c && std::wstring(c->groupName()) == kGroup;
  }));
}

// The host's log of LISP loads lasts as long as the process: a case counts from where it started.
size_t g_loadsBefore = 0;

int CountLoads(const std::wstring& name) {
  const auto& log = tvx_lisp_load_log();
  return static_cast<int>(std::count(log.begin() + static_cast<long>(g_loadsBefore), log.end(), name));
}

// Loads of the product's LISP file by its full path in the GUI's folder.
int CountLispFileLoads() {
  std::wstring file = tvx_to_windows(tvx_install_dir() + "/TvxFuncs.lsp");
  const auto& log = tvx_lisp_load_log();
  return static_cast<int>(
      std::count_if(log.begin() + static_cast<long>(g_loadsBefore), log.end(), [&](const std::wstring& name) {
        return CString(name.c_str()).CompareNoCase(file.c_str()) == 0;
      }));
}

int CountInfoBoxes() {
  const auto& log = tvx_msgbox_log();
  return static_cast<int>(std::count_if(log.begin(), log.end(), [](const TvxMsgBoxRecord& box) {
    return box.text.find(L"2019 には、次の便利なコマンドが追加されています。\n") != std::wstring::npos &&
           (box.type & MB_ICONMASK) == MB_ICONINFORMATION;
  }));
}

class GuiEntry : public ::testing::Test {
 protected:
  // Each case is a first run: a registry without the announced release or the GUI variant, and no
  // message boxes, LISP loads or typed input of an earlier case.
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_events_clear();
    tvx_transcript_clear();
    tvx_msgbox_clear_log();
    g_loadsBefore = tvx_lisp_load_log().size();
  }
  // The start-up module first, as in a real session; it loads the modules it finds.
  void LoadModules() {
    ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"TvxDll.arx", L"TvxGUI.arx"}));
    ASSERT_TRUE(tvxtest::IsLoaded(L"TvxGUI.arx"));
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }

  static void ExpectLispDefined(bool defined) {
    for (const wchar_t* name : kLispNames) EXPECT_EQ(tvx_lisp_defined(name), defined) << name;
  }
  // Runs what the modules typed into the command line.
  static void RunTyped() { EXPECT_EQ(tvx_command_loop(false), RTNORM) << tvx_command_loop_error(); }
};

TEST_F(GuiEntry, RegistersTheCommandGroupByGlobalAndLocalName) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  EXPECT_EQ(CountGroup(), 29);
  for (const CommandRow& row : kCommands) {
    SCOPED_TRACE(row.global);
    AcEdCommand* global = acedRegCmds->lookupGlobalCmd(row.global);
    ASSERT_NE(global, nullptr);
    EXPECT_STREQ(global->groupName(), kGroup);
    EXPECT_STREQ(global->globalName(), row.global);
    EXPECT_STREQ(global->localName(), row.local);
    EXPECT_EQ(global->commandFlags(), row.flags);
    EXPECT_NE(global->functionAddr(), nullptr);
    EXPECT_EQ(acedRegCmds->lookupLocalCmd(row.local), global);
  }
  // The banner with the product title.
  EXPECT_NE(tvx_transcript().find(L"ｺﾏﾝﾄﾞが利用可能です．*****\n"), std::wstring::npos) << tvx_transcript();
  EXPECT_NE(tvx_transcript().find(L"2019 ｺﾏﾝﾄﾞ"), std::wstring::npos) << tvx_transcript();
}

// A second initialisation message adds nothing but the banner; before any command has made the
// tool box, the dialog export answers null.
TEST_F(GuiEntry, SecondInitialisationOnlyPrintsTheBanner) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  HMODULE gui = GetModuleHandleW(L"TvxGUI.arx");
  ASSERT_NE(gui, nullptr);
  auto entry = reinterpret_cast<TvxEntryPoint>(GetProcAddress(gui, "acrxEntryPoint"));
  auto dialog = reinterpret_cast<CWnd* (*)()>(GetProcAddress(gui, "dll_getTvxDialog"));
  ASSERT_NE(entry, nullptr);
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog(), nullptr);
  HWND main = adsw_acadMainWnd();
  LONG_PTR proc = GetWindowLongPtrW(main, GWLP_WNDPROC);
  size_t boxes = tvx_msgbox_log().size();
  tvx_transcript_clear();
  {
    TvxModuleScope scope(gui);
    EXPECT_EQ(entry(AcRx::kInitAppMsg, gui), AcRx::kRetOK);
  }
  std::wstring out = tvx_transcript();
  EXPECT_EQ(out, L"\n***** Tolvex2019 ｺﾏﾝﾄﾞが利用可能です．*****\n");
  EXPECT_EQ(CountGroup(), 29);
  EXPECT_EQ(GetWindowLongPtrW(main, GWLP_WNDPROC), proc);
  EXPECT_EQ(tvx_msgbox_log().size(), boxes);
}

// The commands whose windows are not there yet run and print nothing of their own; typed by
// either name they run the same command.
TEST_F(GuiEntry, CommandsWithoutTheirWindowsRunQuietly) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  UseToolBoxGui();
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  RunTyped();
  for (const wchar_t* typed : {L"TvxStartTb", L"TvxReactCmd"}) {
    SCOPED_TRACE(typed);
    tvx_transcript_clear();
    EXPECT_EQ(tvx_run_command(typed), RTNORM);
    std::wstring out = tvx_transcript();
    EXPECT_EQ(out.find(L"不明"), std::wstring::npos) << out;
    EXPECT_EQ(out.find(L"Unknown"), std::wstring::npos) << out;
    EXPECT_LE(out.size(), std::wstring(typed).size() + 4) << out;
  }
  // tb asks which bars to show (its dialog, captioned with the product title).
  for (const wchar_t* typed : {L"tvxtb", L"TVX_tb"}) {
    SCOPED_TRACE(typed);
    tvx_transcript_clear();
    EXPECT_EQ(tvx_run_command(typed), RTNORM);
    EXPECT_NE(tvx_transcript().find(L"[UI] dialog \"Tolvex2019\" not answered: Cancel"), std::wstring::npos)
        << tvx_transcript();
  }
}

TEST_F(GuiEntry, EveryDrawingGetsTheLispFunctionsAndTheLispFile) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  ExpectLispDefined(true);
  RunTyped();
  EXPECT_EQ(CountLispFileLoads(), 1);

  // A drawing opened after the module was loaded, and one after a drawing was closed.
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  ExpectLispDefined(true);
  RunTyped();
  EXPECT_EQ(CountLispFileLoads(), 2);
  tvx_doc_close(second);
  ASSERT_NE(tvx_doc_new(), nullptr);
  ExpectLispDefined(true);
  RunTyped();
  EXPECT_EQ(CountLispFileLoads(), 3);
  EXPECT_EQ(tvx_transcript().find(L"LOAD failed"), std::wstring::npos) << tvx_transcript();

  // A function of the table answers in the new drawing.
  resbuf* result = nullptr;
  EXPECT_EQ(tvx_lisp_eval(L"(Tvxads_ResetOsmode)", &result), RTNORM) << tvx_transcript();
  acutRelRb(result);
}

// The information box comes once per release: at the first drawing load, not at the next ones,
// and not at all when the release was announced already.
TEST_F(GuiEntry, InformationBoxOnlyUntilTheReleaseWasAnnounced) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  EXPECT_EQ(CountInfoBoxes(), 1);
  ASSERT_NE(tvx_doc_new(), nullptr);
  EXPECT_EQ(CountInfoBoxes(), 1);

  CString path = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd\\Settings";
  HKEY key = nullptr;
  ASSERT_EQ(RegOpenKeyExW(HKEY_CURRENT_USER, path, 0, KEY_READ, &key), ERROR_SUCCESS);
  DWORD value = 0, size = sizeof(value), type = 0;
  EXPECT_EQ(RegQueryValueExW(key, L"DispMsg", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size),
            ERROR_SUCCESS);
  RegCloseKey(key);
  EXPECT_EQ(type, static_cast<DWORD>(REG_DWORD));
  EXPECT_EQ(value, 3510u);
}

TEST_F(GuiEntry, ReleaseAlreadyAnnouncedShowsNoBox) {
  HKEY key = nullptr;
  ASSERT_EQ(
      RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd\\Settings", 0,
                      nullptr, 0, KEY_ALL_ACCESS, nullptr, &key, nullptr),
      ERROR_SUCCESS);
  DWORD value = 3600;
  RegSetValueExW(key, L"DispMsg", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof(value));
  RegCloseKey(key);
  ASSERT_NE(tvx_doc_new(), nullptr);
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  EXPECT_EQ(CountInfoBoxes(), 0);
}

// Unloading takes the group away and gives the host's main window its own procedure back: typed
// text still reaches the command line afterwards.
TEST_F(GuiEntry, UnloadRemovesTheGroupAndRestoresTheMainWindow) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  HWND main = adsw_acadMainWnd();
  ASSERT_NE(main, nullptr);
  LONG_PTR before = GetWindowLongPtrW(main, GWLP_WNDPROC);
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  EXPECT_NE(GetWindowLongPtrW(main, GWLP_WNDPROC), before);
  RunTyped();

  ASSERT_EQ(acedArxUnload(L"TvxGUI.arx"), RTNORM);
  EXPECT_EQ(CountGroup(), 0);
  EXPECT_EQ(acedRegCmds->lookupLocalCmd(L"tvxtb"), nullptr);
  EXPECT_EQ(GetWindowLongPtrW(main, GWLP_WNDPROC), before);
  ExpectLispDefined(false);

  int loads = CountLoads(L"TvxFuncs");
  COPYDATASTRUCT data{};
  std::wstring text = L"(load \"TvxFuncs\")\n";
  data.dwData = 1;
  data.cbData = static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t));
  data.lpData = text.data();
  SendMessageW(main, WM_COPYDATA, reinterpret_cast<WPARAM>(main), reinterpret_cast<LPARAM>(&data));
  RunTyped();
  EXPECT_EQ(CountLoads(L"TvxFuncs"), loads + 1);

  // Loaded again, it comes up as the first time.
  ASSERT_EQ(acedArxLoad(L"TvxGUI.arx"), RTNORM) << tvx_app_last_error();
  EXPECT_EQ(CountGroup(), 29);
  ExpectLispDefined(true);
}

// The commands of other modules reach the scale hint through the calling stub, which answers -1
// whatever the export returns.
TEST_F(GuiEntry, ScaleHintExportAnswersTheCallingStub) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  ASSERT_NO_FATAL_FAILURE(LoadModules());
  auto hint = reinterpret_cast<PFN_dll_tvx_ScHint>(GetProcAddress(GetModuleHandleW(L"TvxGUI.arx"), "dll_tvx_ScHint"));
  ASSERT_NE(hint, nullptr);
  ASSERT_EQ(Tvx_SetCfgCmnInt(L"TvxScTime", 0), 1);
  EXPECT_EQ(hint(), 0);
  // A shown hint answers the hint object itself.
  ASSERT_EQ(Tvx_SetCfgCmnInt(L"TvxScTime", 15), 1);
  EXPECT_NE(hint(), 0);
  tvx_transcript_clear();
  EXPECT_EQ(thunk_tvx_ScHint(), -1);
  EXPECT_EQ(tvx_transcript(), L"");
  // The hint shown goes with the module: its window and timer would run code no longer loaded.
  INT_PTR last = hint();
  ASSERT_NE(last, 0);
  HWND window = reinterpret_cast<CWnd*>(last)->GetSafeHwnd();
  ASSERT_TRUE(IsWindow(window));
  ASSERT_EQ(acedArxUnload(L"TvxGUI.arx"), RTNORM);
  EXPECT_FALSE(IsWindow(window));
}

}  // namespace
