// Dialog-driver wrappers: the argument lists they hand to the GUI's LISP functions, and their
// failure texts when the GUI is missing or a function fails.
#include <functional>
#include <string>

#include "client_fixture.h"

namespace clienttest {
namespace {

int TextFunc(int, const TCHAR*) {
  return 0;
}
void TileFunc(int) {}

struct WrapperCase {
  const char* name;
  std::function<int()> call;
  std::wstring sent;     // the GUI's record of the call
  std::wstring failure;  // printed when the call fails
};

std::vector<WrapperCase> Wrappers() {
  std::wstring textPtr = std::to_wstring(reinterpret_cast<LONG_PTR>(&TextFunc));
  std::wstring tilePtr = std::to_wstring(reinterpret_cast<LONG_PTR>(&TileFunc));
  static TCHAR buf[256];
  return {
      {"FpText", [] { return TvxDlgFpText(TextFunc); }, L"Tvxads_FpText(ptr:" + textPtr + L")",
       L"\nError:TvxDlgFpText()"},
      {"FpTile", [] { return TvxDlgFpTile(TileFunc); }, L"Tvxads_FpTile(ptr:" + tilePtr + L")",
       L"\nError:TvxDlgFpTile()"},
      {"Unload", [] { return TvxDlgUnload(); }, L"Tvxads_UnloadDlg()", L"\nError:TvxDlgUnload()"},
      {"SetFocusText", [] { return TvxDlgSetFocusText(L"3", L"1"); }, L"Tvxads_SetFocusText(\"3\", \"1\")",
       L"\nError:TvxDlgSetFocusText()"},
      {"SetFocusText null", [] { return TvxDlgSetFocusText(L"3", nullptr); }, L"Tvxads_SetFocusText(\"3\")",
       L"\nError:TvxDlgSetFocusText()"},
      {"SetText", [] { return TvxDlgSetText(L"2", L"12.5"); }, L"Tvxads_SetText(\"2\", \"12.5\")",
       L"\nError:TvxDlgSetText()"},
      {"ModeText", [] { return TvxDlgModeText(L"4", 1, 0); }, L"Tvxads_ModeText(\"4\", short:1, short:0)",
       L"\nError:TvxDlgModeText()"},
      {"SetTile", [] { return TvxDlgSetTile(L"5", L"1"); }, L"Tvxads_SetTile(\"5\", \"1\")",
       L"\nError:TvxDlgSetTile()"},
      {"SetTile null", [] { return TvxDlgSetTile(L"5", nullptr); }, L"Tvxads_SetTile(\"5\")",
       L"\nError:TvxDlgSetTile()"},
      {"ModeTile", [] { return TvxDlgModeTile(L"6", 2); }, L"Tvxads_ModeTile(\"6\", short:2)",
       L"\nError:TvxDlgModeTile()"},
      {"SetCmbText", [] { return TvxDlgSetCmbText(4202, L"A3"); }, L"Tvxads_SetCmbText(short:4202, \"A3\")",
       L"\nError:TvxDlgSetCmbText()"},
      {"ResetOsmode", [] { return TvxDlgResetOsmode(); }, L"Tvxads_ResetOsmode()",
       L"\nError:Tvxads_ResetOsmode()"},
      {"ResetDrgmode", [] { return TvxDlgResetDrgmode(); }, L"Tvxads_ResetDrgmode()",
       L"\nError:Tvxads_ResetDrgmode()"},
      {"EndJob",
       [] {
         ArxCmdEndJob();
         return 1;
       },
       L"ArxCmd_EndJob()", L"\nError:ArxCmdEndJob()"},
      {"ArxSetText", [] { return ArxCmdSetText(L"点を指示"); }, L"ArxCmd_SetText(\"1\", \"点を指示\")",
       L"\nError:ArxCmdSetText()"},
      {"SetLastPt", [] { return ArxCmdSetLastPt(); }, L"ArxCmd_SetLastPt()", L""},
      {"LoadDlg 0", [] { return ArxCmdLoadDlg(0); }, L"ArxCmd_LoadDlg(\"DEFAULT\")",
       L"\nError:ArxCmdLoadDlg()"},
      {"LoadDlg 1", [] { return ArxCmdLoadDlg(1); }, L"ArxCmd_LoadDlg(\"TEXT\")", L"\nError:ArxCmdLoadDlg()"},
      {"LoadDlg 2", [] { return ArxCmdLoadDlg(2); }, L"ArxCmd_LoadDlg(\"COORD\")",
       L"\nError:ArxCmdLoadDlg()"},
      {"NotifyNULL", [] { return ArxCmdNotifyNULL(1); }, L"ArxCmd_NULL(short:1)",
       L"\nError:ArxCmdNotifyNULL()"},
      {"RedrawBitmap", [] { return TvxDlgRedrawBitmap(0); }, L"Tvxads_RedrawBitmap(short:0)",
       L"\nError:TvxDlgRedrawBitmap()"},
      {"SetFocusTextById", [] { return TvxDlgSetFocusTextById(4103, 1); },
       L"Tvxads_SetFocusText(\"4103\", \"1\")", L"\nError:TvxDlgSetFocusText()"},
      {"SetTextById", [] { return TvxDlgSetTextById(4101, L"abc"); }, L"Tvxads_SetText(\"4101\", \"abc\")",
       L"\nError:TvxDlgSetText()"},
      {"GetText", [] { return TvxDlgGetText(4102, buf); }, L"Tvxads_GetText(\"4102\")",
       L"\nError:TvxDlgGetText()"},
      {"ModeTextById", [] { return TvxDlgModeTextById(4104, 0, 1); },
       L"Tvxads_ModeText(\"4104\", short:0, short:1)", L"\nError:TvxDlgModeText()"},
      {"SetTileById", [] { return TvxDlgSetTileById(4003, 0); }, L"Tvxads_SetTile(\"4003\", \"0\")",
       L"\nError:TvxDlgSetTile()"},
      {"ModeTileById", [] { return TvxDlgModeTileById(4003, 1); }, L"Tvxads_ModeTile(\"4003\", short:1)",
       L"\nError:TvxDlgModeTile()"},
      {"ModeCmbList", [] { return TvxDlgModeCmbList(4201, 0); }, L"Tvxads_ModeCmbList(\"4201\", short:0)",
       L"\nError:TvxDlgModeCmbList()"},
      {"ClrCmbList", [] { return TvxDlgClrCmbList(4201); }, L"Tvxads_ClrCmbList(\"4201\")",
       L"\nError:TvxDlgClrCmbList()"},
      {"AddCmbList", [] { return TvxDlgAddCmbList(4201, L"1/2"); }, L"Tvxads_AddCmbList(\"4201\", \"1/2\")",
       L"\nError:TvxDlgAddCmbList()"},
      {"DelCmbListById", [] { return TvxDlgDelCmbListById(7, L"x"); }, L"Tvxads_DelCmbList(\"7\", \"x\")",
       L"\nError:TvxDlgDelCmbList()"},
      {"DelCmbList keeps the id", [] { return TvxDlgDelCmbList(L"y"); }, L"Tvxads_DelCmbList(\"7\", \"y\")",
       L"\nError:TvxDlgDelCmbList()"},
      {"DelCmbListByNumber", [] { return TvxDlgDelCmbListByNumber(12, 3); }, L"Tvxads_DelCmbList(\"12\", \"3\")",
       L"\nError:TvxDlgDelCmbList()"},
      {"ShowText", [] { return TvxDlgShowText(4105, 1, 0); }, L"Tvxads_ShowText(\"4105\", short:1, short:0)",
       L"\nError:TvxDlgShowText()"},
      {"ShowTile", [] { return TvxDlgShowTile(4006, 0); }, L"Tvxads_ShowTile(\"4006\", short:0)",
       L"\nError:TvxDlgShowTile()"},
      {"ShowCombo", [] { return TvxDlgShowCombo(4202, 1); }, L"Tvxads_ShowCombo(\"4202\", short:1)",
       L"\nError:TvxDlgShowCombo()"},
      {"SetTileText", [] { return TvxDlgSetTileText(4007, L"OK"); }, L"Tvxads_SetTileText(\"4007\", \"OK\")",
       L"\nError:TvxDlgSetTileText()"},
      {"Step", [] { return ArxCmdStep(1); }, L"ArxCmd_Step(\"1\")", L"\nError:ArxCmd_Step()"},
      {"ArxGetText", [] { return ArxCmdGetText(4101, buf); }, L"ArxCmd_GetText(\"4101\")",
       L"\nError:ArxCmdGetText()"},
      {"ArxSetTextById", [] { return ArxCmdSetTextById(4102, L"10"); }, L"ArxCmd_SetText(\"4102\", \"10\")",
       L"\nError:ArxCmdSetText()"},
      {"ArxShowText", [] { return ArxCmdShowText(4103, 1); }, L"ArxCmd_ShowText(\"4103\", \"1\")",
       L"\nError:ArxCmdShowText()"},
      {"ArxModeText", [] { return ArxCmdModeText(4103, 0); }, L"ArxCmd_ModeText(\"4103\", \"0\")",
       L"\nError:ArxCmdModeText()"},
      {"ArxSetFocusText", [] { return ArxCmdSetFocusText(4104); }, L"ArxCmd_SetFocusText(\"4104\")",
       L"\nError:ArxCmdSetFocusText()"},
      {"Load", [] { return TvxDlgLoad(L"CMDTEXT"); }, L"Tvxads_LoadDlg(\"CMDTEXT\")", L"\nError:TvxDlgLoad()"},
      {"InsCmbList", [] { return TvxDlgInsCmbListById(4, 2, L"AB"); }, L"Tvxads_InsCmbList(\"4\", \"2\", \"AB\")",
       L"\nError:TvxDlgInsCmbList()"},
      {"SelCmbItem", [] { return TvxDlgSelCmbItemById(1, 3); }, L"Tvxads_SelCmbItem(\"1\", \"3\")",
       L"\nError:TvxDlgSelCmbItem()"},
      {"GetCmbIndex", [] { return TvxDlgGetCmbIndexById(4, buf); }, L"Tvxads_GetCmbIndex(\"4\")",
       L"\nError:TvxDlgGetCmbIndex()"},
      {"GetCmbItem", [] { return TvxDlgGetCmbItemById(4, 2, buf); }, L"Tvxads_GetCmbItem(\"4\", \"2\")",
       L"\nError:TvxDlgGetCmbItem()"},
      {"ArxGetHWnd", [] { return ArxCmdGetHWnd(4103, buf); }, L"ArxCmd_GetHWnd(\"4103\")",
       L"\nError:ArxCmdGetHWnd()"},
  };
}

class DlgDriverTest : public ClientTest {
 protected:
  void LoadGui() {
    ASSERT_TRUE(LoadDouble("TvxGUI.arx"));
    takeLog_ = DoubleExport<const wchar_t* (*)()>(L"TvxGUI.arx", "fake_gui_take_log");
    setReply_ = DoubleExport<void (*)(const wchar_t*)>(L"TvxGUI.arx", "fake_gui_set_reply");
    setFail_ = DoubleExport<void (*)(int)>(L"TvxGUI.arx", "fake_gui_set_fail");
    ASSERT_TRUE(takeLog_ && setReply_ && setFail_);
  }
  const wchar_t* (*takeLog_)() = nullptr;
  void (*setReply_)(const wchar_t*) = nullptr;
  void (*setFail_)(int) = nullptr;
};

TEST_F(DlgDriverTest, EachWrapperSendsItsArgumentList) {
  LoadGui();
  for (const WrapperCase& c : Wrappers()) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.call(), 1);
    EXPECT_EQ(std::wstring(takeLog_()), c.sent + L"\n");
    EXPECT_EQ(TakeTranscript(), L"");
  }
}

TEST_F(DlgDriverTest, WithoutTheGuiEachWrapperPrintsItsFailure) {
  for (const WrapperCase& c : Wrappers()) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) != "EndJob")
      EXPECT_EQ(c.call(), 0);
    else
      c.call();
    EXPECT_EQ(TakeTranscript(), c.failure);
  }
}

TEST_F(DlgDriverTest, AFailingGuiFunctionPrintsTheFailure) {
  LoadGui();
  setFail_(1);
  for (const WrapperCase& c : Wrappers()) {
    SCOPED_TRACE(c.name);
    if (std::string(c.name) != "EndJob")
      EXPECT_EQ(c.call(), 0);
    else
      c.call();
    EXPECT_EQ(TakeTranscript(), c.failure);
  }
}

TEST_F(DlgDriverTest, LoadDlgRefusesAnUnknownKindWithoutCallingTheGui) {
  LoadGui();
  for (int kind : {-1, 3}) {
    EXPECT_EQ(ArxCmdLoadDlg(kind), 0);
    EXPECT_EQ(TakeTranscript(), L"\nError:ArxCmdLoadDlg() - argument must be 0 between 2.");
    EXPECT_EQ(std::wstring(takeLog_()), L"");
  }
}

TEST_F(DlgDriverTest, TextReadersCopyAReturnedTextCutAt255) {
  LoadGui();
  TCHAR out[256];
  std::wcscpy(out, L"unchanged");
  setReply_(nullptr);
  EXPECT_EQ(TvxDlgGetText(4101, out), 1);
  EXPECT_STREQ(out, L"unchanged");
  setReply_(L"25.4");
  EXPECT_EQ(TvxDlgGetText(4101, out), 1);
  EXPECT_STREQ(out, L"25.4");
  std::wstring longText(300, L'9');
  setReply_(longText.c_str());
  EXPECT_EQ(ArxCmdGetText(4101, out), 1);
  EXPECT_EQ(std::wstring(out), std::wstring(255, L'9'));
}

// The entry count is -1 whenever the GUI gives no number (no GUI, a failing call, an item that
// holds no list), and none of these prints anything.
TEST_F(DlgDriverTest, EntryCountIsMinusOneWithoutANumber) {
  struct Row {
    const char* name;
    bool gui, fail;
    const wchar_t* reply;
    int count;
  } rows[] = {{"no gui", false, false, nullptr, -1},
              {"count", true, false, L"19", 19},
              {"zero", true, false, L"0", 0},
              {"no text", true, false, nullptr, -1},
              {"failing", true, true, L"5", -1}};
  for (const Row& r : rows) {
    SCOPED_TRACE(r.name);
    if (r.gui && !takeLog_) LoadGui();
    if (r.gui) {
      setFail_(r.fail ? 1 : 0);
      setReply_(r.reply);
      EXPECT_EQ(TvxDlgGetCmbListLotById(4203), r.count);
      EXPECT_EQ(std::wstring(takeLog_()), L"Tvxads_GetCmbListLot(\"4203\")\n");
      EXPECT_EQ(TvxDlgGetCmbListLot(), r.count);  // the id buffer still holds the item
      EXPECT_EQ(std::wstring(takeLog_()), L"Tvxads_GetCmbListLot(\"4203\")\n");
    } else {
      EXPECT_EQ(TvxDlgGetCmbListLotById(4203), r.count);
    }
    EXPECT_EQ(TakeTranscript(), L"");
  }
}

}  // namespace
}  // namespace clienttest
