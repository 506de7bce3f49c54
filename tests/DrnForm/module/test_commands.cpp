// DrnForm in the host: its shared command group, and the register and overwrite flows against the
// stand-in product with a frame drawing.
#include "drn_session.h"
#include "mfc/menu.h"
#include "mfc/ui_events.h"

namespace {

using drntest::DrnSession;

const char kHeader[] = "Tolvex/図枠の割り当て情報(重要)";

std::vector<std::wstring> Group() {
  std::vector<std::wstring> names;
  for (AcEdCommand* c : acedRegCmds->commands())
    if (c && std::wstring(c->groupName()) == L"TVX_DLL_COMMANDS6") names.push_back(c->globalName());
  return names;
}

void Nothing() {}

TEST_F(DrnSession, RegistersItsCommandsInTheSharedGroupAndRemovesTheWholeGroup) {
  const struct {
    const wchar_t *global, *local;
  } rows[] = {{L"DRNOPEN", L"DRNOP"}, {L"DRNSAVE", L"DRNSV"}, {L"DRNOVW", L"DRNOV"}};
  // The symbols module, loaded before, registers in the same group.
  std::vector<std::wstring> first = Group();
  ASSERT_GE(first.size(), 3u);
  EXPECT_EQ(std::vector<std::wstring>(first.end() - 3, first.end()),
            (std::vector<std::wstring>{L"DRNOPEN", L"DRNSAVE", L"DRNOVW"}));
  EXPECT_NE(acedRegCmds->lookupGlobalCmd(L"TVX_INSYMBOL"), nullptr);
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round);
    if (round > 0) EXPECT_EQ(Group(), (std::vector<std::wstring>{L"DRNOPEN", L"DRNSAVE", L"DRNOVW"}));
    for (const auto& r : rows) {
      AcEdCommand* c = acedRegCmds->lookupGlobalCmd(r.global);
      ASSERT_NE(c, nullptr);
      EXPECT_STREQ(c->localName(), r.local);
      EXPECT_EQ(c->commandFlags(), 0);
    }
    // Another module's command in the same group goes with this module's unload.
    acedRegCmds->addCommand(L"TVX_DLL_COMMANDS6", L"OTHER6", L"OTHER6", 0, &Nothing);
    ASSERT_EQ(acedArxUnload(L"DrnForm.arx"), RTNORM);
    EXPECT_TRUE(Group().empty());
    EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"TVX_INSYMBOL"), nullptr);
    ASSERT_EQ(acedArxLoad(L"DrnForm.arx"), RTNORM) << tvx_app_last_error();
  }
  // And the other way round: removing the group by name takes these too.
  acedRegCmds->removeGroup(L"TVX_DLL_COMMANDS6");
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"DRNSAVE"), nullptr);
}

TEST_F(DrnSession, TheParametricSymbolMenuModuleSharesTheGroupBothWays) {
  // The start-up module loaded it with the others.
  ASSERT_NE(acedRegCmds->lookupGlobalCmd(L"PELMAR"), nullptr);
  ASSERT_EQ(acedArxUnload(L"DrnForm.arx"), RTNORM);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"PELMAR"), nullptr);
  ASSERT_EQ(acedArxLoad(L"DrnForm.arx"), RTNORM) << tvx_app_last_error();
  ASSERT_NE(acedRegCmds->lookupGlobalCmd(L"DRNSAVE"), nullptr);
  ASSERT_EQ(acedArxUnload(L"Pmr2win.arx"), RTNORM);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"DRNSAVE"), nullptr);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"DRNOPEN"), nullptr);
}

class DrnFlow : public DrnSession {
 protected:
  void SetUp() override {
    DrnSession::SetUp();
    std::filesystem::create_directories(drntest::Posix(L"C:\\dwg"));
  }
  // A frame with two assigned attributes and one unassigned one, its text at the definitions'.
  void Frame() {
    drntest::AddFrame(tvx_from_utf8(kHeader) + L"\r\nZUMEN.MDB,NO,TITLE",
                      {{L"NO", L"図番", L"A-001", AcGePoint3d(10, 10, 0)},
                       {L"TITLE", L"名称", L"Plan", AcGePoint3d(10, 20, 0)},
                       {L"DATE", L"日付", L"2019", AcGePoint3d(10, 30, 0)}});
  }
  std::string Zuwaku() {
    std::vector<std::wstring> names = {L"MDB", L"Lot", L"FileID", L"BlockName", L"DrnID"};
    for (int k = 0; k < 3; ++k) names.push_back(L"Val0" + std::to_wstring(k));
    return drntest::Values(L"Zuwaku", names);
  }
};

TEST_F(DrnFlow, SaveHandsTheFrameOverThenClearsItAndStoresTheAnswer) {
  drntest::Install();
  drntest::SetValue(L"ActiveX", L"DbName", L"ZUMEN");
  drntest::SetValue(L"ActiveX", L"FileName", L"C:\\dwg\\N.dwg");
  drntest::SetValue(L"ActiveX", L"FileID", L"42");
  drntest::SetValue(L"Zuwaku", L"Val07", L"stale");
  Server("SaveFile: 選択中 | 選択中 | C:\\dwg\\N.dwg\n");
  Frame();
  Run(L"FILEDIA 0\nDRNSAVE\n>> file C:\\dwg\\N.dwg\n");
  std::string t = Transcript();
  EXPECT_TRUE(Has(t, "[UI] Dornel SaveFile(\"C:\\dwg\\N.dwg\")\n[UI] Dornel Zuwaku: MDB=ZUMEN Lot=2 Val00=A-001 "
                     "Val01=Plan\n"))
      << t;
  EXPECT_TRUE(Has(t, "[UI] Dornel EndFunc()")) << t;
  EXPECT_TRUE(Has(t, "\nDornelで登録する図面を保存してください.\n")) << t;
  EXPECT_TRUE(Has(t, "\nﾃﾞｰﾀを登録してください.\n")) << t;
  EXPECT_EQ(Zuwaku(), "");
  EXPECT_EQ(drntest::Values(L"Zuwaku", {L"Val07"}), "");
  AcApDocument* doc = acDocManager->curDocument();
  EXPECT_EQ(DocValue(doc, L"DrnID"), "42");
  EXPECT_EQ(DocValue(doc, L"DrnMDB"), "ZUMEN");
  EXPECT_EQ(DocValue(doc, L"DrnFN"), "C:\\dwg\\N.dwg");
  // FILEDIA came back to what it was.
  resbuf rb;
  acedGetVar(L"FILEDIA", &rb);
  EXPECT_EQ(rb.resval.rint, 0);
}

TEST_F(DrnFlow, OverwriteUsesQuickSaveForAWritableDrawingAndTheMissingIdAsMinusOne) {
  drntest::Install();
  Server("OvwFile: C:\\DWG\\N.DWG\n");
  Frame();
  Run(L"SAVEAS\n\nC:\\dwg\\N.dwg\n");
  tvx_transcript_clear();
  Run(L"DRNOVW\n");
  std::string t = Transcript();
  EXPECT_TRUE(Has(t, "[UI] Dornel OvwFile(\"\", \"C:\\DWG\\N.DWG\", -1)\n[UI] Dornel Zuwaku: MDB=ZUMEN Lot=2 "
                     "Val00=A-001 Val01=Plan\n"))
      << t;
  EXPECT_FALSE(Has(t, "保存してください")) << t;  // no save-as step
  EXPECT_TRUE(Has(t, "[UI] Dornel EndFunc()")) << t;
}

TEST_F(DrnFlow, OverwriteOfAnUntitledDrawingSavesUnderAName) {
  drntest::Install();
  Server("OvwFile: C:\\DWG\\U.DWG\n");
  Frame();
  Run(L"DRNOVW\n>> file C:\\dwg\\U.dwg\n");
  std::string t = Transcript();
  EXPECT_TRUE(Has(t, "Dornelで登録する図面を保存してください.")) << t;
  EXPECT_TRUE(Has(t, "[UI] Dornel OvwFile(\"\", \"C:\\DWG\\U.DWG\", -1)")) << t;
}

TEST_F(DrnFlow, AnAssignmentOfMoreThanAHundredSlotsHandsOverAHundred) {
  drntest::Install();
  Server("SaveFile: C:\\dwg\\N.dwg\n");
  std::wstring text = L"ZUMEN.MDB";
  for (int i = 0; i < 120; ++i) text += L",NO";
  drntest::AddFrame(tvx_from_utf8(kHeader) + L"\r\n" + text, {{L"NO", L"図番", L"A-001", AcGePoint3d(10, 10, 0)}});
  Run(L"DRNSAVE\n>> file C:\\dwg\\N.dwg\n");
  std::string t = Transcript();
  EXPECT_TRUE(Has(t, "Lot=100 Val00=A-001")) << t;
  EXPECT_TRUE(Has(t, "Val99=A-001\n")) << t;
  EXPECT_FALSE(Has(t, "Val100")) << t;
}

TEST_F(DrnFlow, OverwriteFlagEightKeepsTheWindowAfterASuccessOnly) {
  drntest::Install();
  Run(L"(tvx_setcfgcmn \"DrnOvwFlg\" \"8\")\nSAVEAS\n\nC:\\dwg\\N.dwg\n");
  const struct {
    const char* script;
    bool endFunc;
  } rows[] = {{"OvwFile: C:\\DWG\\N.DWG\n", false}, {"OvwFile: \n", true}};
  for (const auto& r : rows) {
    SCOPED_TRACE(r.script);
    Server(r.script);
    tvx_transcript_clear();
    Run(L"DRNOVW\n");
    EXPECT_EQ(Has(Transcript(), "[UI] Dornel EndFunc()"), r.endFunc) << Transcript();
  }
}

TEST_F(DrnFlow, ACancelledSaveStopsBeforeTheProduct) {
  drntest::Install();
  Server("SaveFile: C:\\dwg\\N.dwg\n");
  Run(L"SAVEAS\n\nC:\\dwg\\N.dwg\n");
  tvx_transcript_clear();
  Run(L"DRNSAVE\n>> cancel\n");
  std::string t = Transcript();
  EXPECT_TRUE(Has(t, "[UI] status: Dornel での登録を中止します.")) << t;
  EXPECT_FALSE(Has(t, "[UI] Dornel")) << t;
}

TEST_F(DrnFlow, WithoutTheProductAMessageAndTheRecordStillCleared) {
  drntest::SetValue(L"Zuwaku", L"MDB", L"OLD");
  drntest::SetValue(L"Zuwaku", L"DrnID", L"5");
  Server("SaveFile: x\n");
  Run(L"DRNSAVE\n");
  std::string t = Transcript();
  EXPECT_TRUE(Has(t, "Dornelが正しくｲﾝｽﾄｰﾙされていません.")) << t;
  EXPECT_FALSE(Has(t, "[UI] Dornel")) << t;
  EXPECT_EQ(Zuwaku(), "");
}

TEST_F(DrnFlow, EachFailureSwitchEndsWithoutEndFunc) {
  drntest::Install();
  for (const char* fail : {"clsid", "factory", "create", "member", "result"}) {
    SCOPED_TRACE(fail);
    Server(std::string("LoadFile: C:\\dwg\\A.dwg\nfail: ") + fail + "\n");
    tvx_transcript_clear();
    Run(L"DRNOPEN\n");
    std::string t = Transcript();
    EXPECT_FALSE(Has(t, "EndFunc")) << t;
    EXPECT_EQ(Has(t, "[UI] Dornel LoadFile()"), std::string(fail) == "result") << t;
    EXPECT_FALSE(Has(t, "DWGOPEN")) << t;
  }
}

TEST_F(DrnFlow, EscapeEndsTheWaitForTheResult) {
  drntest::Install();
  std::string busy = "LoadFile: 選択中";
  for (int i = 0; i < 20; ++i) busy += " | 選択中";
  // Without the Escape the path would come after ten seconds and the drawing's script would run.
  Server(busy + " | C:\\dwg\\A.dwg\n");
  // The first wait ends the flow's own half second; the key then arrives in the wait for the result.
  Run(L"DRNOPEN\n>> wait 1000\n>> key press esc\n");
  std::string t = Transcript();
  EXPECT_TRUE(Has(t, "[UI] Dornel LoadFile()")) << t;
  EXPECT_TRUE(Has(t, "[UI] Dornel EndFunc()")) << t;
  EXPECT_FALSE(Has(t, "スクリプト")) << t;
  tvx_transcript_clear();
  Server(busy + " | C:\\dwg\\A.dwg\n");
  Run(L"DRNOPEN\n");
  EXPECT_TRUE(Has(Transcript(), "スクリプト")) << Transcript();
  // Escape in the flow's own half second only shortens it: the call goes on to its result.
  tvx_transcript_clear();
  Server("LoadFile: C:\\dwg\\A.dwg\n");
  Run(L"DRNOPEN\n>> key press esc\n");
  EXPECT_TRUE(Has(Transcript(), "[UI] Dornel LoadFile()")) << Transcript();
  EXPECT_TRUE(Has(Transcript(), "スクリプト")) << Transcript();
}

TEST_F(DrnFlow, AResultLongerThanTheBuffersHoldIsNoResult) {
  drntest::Install();
  Server("LoadFile: C:\\dwg\\" + std::string(300, 'a') + ".dwg\n");
  Run(L"DRNOPEN\n");
  std::string t = Transcript();
  EXPECT_TRUE(Has(t, "[UI] Dornel EndFunc()")) << t;
  EXPECT_FALSE(Has(t, "スクリプト")) << t;
}

TEST_F(DrnFlow, ADriverStillWaitingForTheDialogStopsWhenTheModuleGoes) {
  drntest::Install();
  drntest::Touch(L"C:\\dwg\\A.dwg");
  Server("LoadFile: C:\\dwg\\A.dwg\n");
  // The file dialog the fetch asks for is cancelled: the driver goes on looking for it.
  Run(L"(tvx_setcfgcmn \"DrnSendType\" \"1\")\nDRNOPEN\n>> wait 1000\n>> cancel\n>> wait 1000\n");
  ASSERT_TRUE(Has(Transcript(), "[UI] Dornel EndFunc()")) << Transcript();
  // A new fetch stops the waiting driver before it starts its own.
  Server("LoadFile: C:\\dwg\\A.dwg\n");
  tvx_transcript_clear();
  Run(L"DRNOPEN\n>> wait 1000\n>> cancel\n>> wait 1000\n");
  ASSERT_TRUE(Has(Transcript(), "[UI] Dornel EndFunc()")) << Transcript();
  ASSERT_EQ(acedArxUnload(L"DrnForm.arx"), RTNORM);
  // A driver left running would now wake in a module that is gone.
  Run(L">> wait 2000\n");
  ASSERT_EQ(acedArxLoad(L"DrnForm.arx"), RTNORM) << tvx_app_last_error();
}

TEST_F(DrnFlow, AResultByReferenceCountsAndResultsOfOtherTypesAreIgnored) {
  drntest::Install();
  drntest::Touch(L"C:\\dwg\\A.dwg");
  // A server that answers a number, then the busy text and the path, both by reference.
  BSTR busy = SysAllocString(L"選択中"), path = SysAllocString(L"C:\\dwg\\A.dwg");
  int reads = 0;
  tvx_com_register_server(L"Dornel.DrnLS2019", [&] {
    auto* o = new TvxDispatchObject();
    o->AddMember(L"LoadFile", [](WORD, const std::vector<VARIANT>&, VARIANT*) { return S_OK; });
    o->AddMember(L"Result", [&](WORD, const std::vector<VARIANT>&, VARIANT* result) {
      ++reads;
      if (reads == 1) {
        result->vt = VT_I4;
        result->lVal = 5;
      } else {
        result->vt = VT_BYREF | VT_BSTR;
        result->pbstrVal = reads == 2 ? &busy : &path;
      }
      return S_OK;
    });
    o->AddMember(L"EndFunc", [](WORD, const std::vector<VARIANT>&, VARIANT*) {
      tvx_ui_note(L"[UI] EndFunc");
      return S_OK;
    });
    return o;
  });
  Run(L"DRNOPEN\n");
  std::string t = Transcript();
  EXPECT_EQ(reads, 3);
  EXPECT_TRUE(Has(t, "[UI] EndFunc")) << t;
  EXPECT_TRUE(Has(t, "_.OPEN\n開く図面ファイル名を入力: \"C:\\dwg\\A.dwg\"")) << t;
  tvx_com_reset();
  SysFreeString(busy);
  SysFreeString(path);
}

TEST_F(DrnFlow, TheProductsWindowIsBroughtForwardWithoutItsCloseCommand) {
  drntest::Install();
  const struct {
    const wchar_t *command, *title;
  } rows[] = {{L"DRNOPEN\n", L"Dornel - 呼び出す図面ﾌｧｲﾙの選択"},
              {L"DRNSAVE\n>> file C:\\dwg\\S.dwg\n", L"Dornel - 登録先ﾌｫﾙﾀﾞの選択"},
              {L"DRNOVW\n>> file C:\\dwg\\O.dwg\n", L"Dornel - 上書き登録するﾌｧｲﾙの選択"}};
  for (const auto& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.title));
    // Result fails: no EndFunc closes the window the call opened.
    Server("fail: result\n");
    Run(r.command);
    HWND w = FindWindowW(nullptr, r.title);
    ASSERT_NE(w, nullptr) << Transcript();
    EXPECT_EQ(GetActiveWindow(), w);
    EXPECT_EQ(GetFocus(), w);
    EXPECT_EQ(GetMenuState(GetSystemMenu(w, FALSE), SC_CLOSE, MF_BYCOMMAND), static_cast<UINT>(-1));
    DestroyWindow(w);
  }
}

TEST_F(DrnFlow, TheRecordNamesTagsWithoutCaseAndWritesNothingForAShortAssignment) {
  drntest::Install();
  const struct {
    const wchar_t* assignment;
    const char* zuwaku;
  } rows[] = {
      {L"ZUMEN.MDB,no,Title", " MDB=ZUMEN Lot=2 Val00=A-001 Val01=Plan"},
      {L"C:\\db\\ZUMEN.MDB,NO,NO", " MDB=ZUMEN Lot=2 Val00=A-001 Val01=A-001"},
      {L"ZUMEN.MDB,GONE,TITLE", " MDB=ZUMEN Lot=2 Val01=Plan"},
      {L"ZUMEN.MDB", ""},
      {L",NO,TITLE", ""},
  };
  int n = 0;
  for (const auto& r : rows) {
    SCOPED_TRACE(tvx_to_utf8(r.assignment));
    ASSERT_NE(tvx_doc_new(), nullptr);
    drntest::AddFrame(tvx_from_utf8(kHeader) + L"\r\n" + r.assignment,
                      {{L"NO", L"図番", L"A-001", AcGePoint3d(10, 10, 0)},
                       {L"TITLE", L"名称", L"Plan", AcGePoint3d(10, 20, 0)}});
    const std::wstring file = L"C:\\dwg\\W" + std::to_wstring(n++) + L".dwg";
    Server("SaveFile: " + tvx_to_utf8(file) + "\n");
    tvx_transcript_clear();
    Run(L"DRNSAVE\n>> file " + file + L"\n");
    EXPECT_TRUE(Has(Transcript(), std::string("[UI] Dornel Zuwaku:") + r.zuwaku + "\n")) << Transcript();
  }
}

}  // namespace
