// The hub's entry point, its ten LISP functions and its four test commands.
#include "ed/commands.h"
#include "hubsel_fixture.h"

namespace {

using HubLisp = HubSelFixture;

const wchar_t* kNames[] = {L"TVX_GETPOINT",  L"TVX_ENTSEL",    L"TVX_NEAONESEL", L"TVX_ENTSELP",
                           L"TVX_GETCFGLOC", L"TVX_SETCFGLOC", L"TVX_GETCFGCMN", L"TVX_SETCFGCMN",
                           L"TVX_LISTCFG",   L"TVX_LISTCFG2"};
const wchar_t* kCommands[] = {L"TVX_GP", L"TVX_ES", L"TVX_EP", L"TVX_N1"};

TEST_F(HubLisp, LoadDefinesTheFunctionsAndCommandsAndUnloadRemovesThem) {
  for (const wchar_t* name : kNames) EXPECT_TRUE(tvx_lisp_defined(name)) << name;
  for (const wchar_t* name : kCommands) {
    AcEdCommand* cmd = acedRegCmds->lookupGlobalCmd(name);
    ASSERT_NE(cmd, nullptr) << name;
    EXPECT_STREQ(cmd->localName(), name);
    EXPECT_STREQ(cmd->groupName(), L"TVX_DLL_COMMANDS");
    EXPECT_EQ(cmd->commandFlags(), ACRX_CMD_TRANSPARENT);
  }
  // A drawing opened later gets the functions too; the commands stay registered once.
  AcApDocument* second = tvx_doc_new();
  ASSERT_NE(second, nullptr);
  for (const wchar_t* name : kNames) EXPECT_TRUE(tvx_lisp_defined(name)) << name;

  ASSERT_EQ(acedArxUnload(L"TvxDll.arx"), RTNORM);
  for (const wchar_t* name : kNames) EXPECT_FALSE(tvx_lisp_defined(name)) << name;
  for (const wchar_t* name : kCommands) EXPECT_EQ(acedRegCmds->lookupGlobalCmd(name), nullptr) << name;
}

TEST_F(HubLisp, ArgumentErrorsPrintTheirMessageAndFail) {
  struct Case {
    const wchar_t* expr;
    const wchar_t* message;
  } cases[] = {
      {L"(tvx_getpoint)", L"TVXｴﾗｰ (tvx_getpoint) : 引き数が足りません."},
      {L"(tvx_getpoint nil)", L"TVXｴﾗｰ (tvx_getpoint) : 引き数が足りません."},
      {L"(tvx_getpoint 5 nil)", L"TVXｴﾗｰ (tvx_getpoint) : 引き数が間違っています."},
      {L"(tvx_getpoint '(1 2) 5)", L"TVXｴﾗｰ (tvx_getpoint) : 引き数が間違っています."},
      {L"(tvx_entsel \"a\")", L"TVXｴﾗｰ (tvx_entsel) : 引き数が足りません."},
      {L"(tvx_entsel \"a\" nil)", L"TVXｴﾗｰ (tvx_entsel) : 引き数が間違っています."},
      {L"(tvx_entsel 1.5 3)", L"TVXｴﾗｰ (tvx_entsel) : 引き数が間違っています."},
      {L"(tvx_neaonesel nil)", L"TVXｴﾗｰ (tvx_nea1sel) : 引き数が足りません."},
      {L"(tvx_neaonesel 1 nil)", L"TVXｴﾗｰ (tvx_nea1sel) : 引き数が間違っています."},
      {L"(tvx_entselp nil nil nil)", L"TVXｴﾗｰ (tvx_entselp) : 引き数が足りません."},
      {L"(tvx_entselp nil nil nil \"x\")", L"TVXｴﾗｰ (tvx_entselp) : 引き数が間違っています."},
      {L"(tvx_entselp 3 nil nil nil)", L"TVXｴﾗｰ (tvx_entselp) : 引き数が間違っています."},
      {L"(tvx_getcfgloc)", L"TVXｴﾗｰ (tvx_getcfgLoc) : 引き数１が不正です."},
      {L"(tvx_getcfgcmn \"\")", L"TVXｴﾗｰ (tvx_getcfgCmn) : 引き数１が不正です."},
      {L"(tvx_getcfgcmn 5)", L"TVXｴﾗｰ (tvx_getcfgCmn) : 引き数１が不正です."},
      {L"(tvx_getcfgcmn \"k\" (list \"a\" \"b\"))", L"TVXｴﾗｰ (tvx_getcfgCmn) : 引き数２が不正です."},
      {L"(tvx_setcfgloc nil)", L"TVXｴﾗｰ (tvx_setcfgLoc) : 引き数１が不正です."},
      {L"(tvx_setcfgcmn \"k\" 70000)", L"TVXｴﾗｰ (tvx_setcfgCmn) : 引き数２が不正です."},
  };
  for (const Case& c : cases) {
    tvx_transcript_clear();
    EXPECT_EQ(Eval(c.expr), L"<error>") << c.expr;
    EXPECT_TRUE(Has(tvx_transcript(), c.message)) << c.expr << "\n" << tvx_transcript();
  }
}

TEST_F(HubLisp, GetCfgAnswersStoredValuesOrTheDefault) {
  EXPECT_EQ(Eval(L"(tvx_getcfgcmn \"TvxScSym\")"), L"\"/\"");
  // A key that is not stored: the default as text, and nothing is stored for it.
  EXPECT_EQ(Eval(L"(tvx_getcfgcmn \"HubSelProbe\" 5)"), L"\"5\"");
  EXPECT_EQ(Eval(L"(tvx_getcfgcmn \"HubSelOther\")"), L"\"\"");
  EXPECT_EQ(Eval(L"(tvx_getcfgloc \"HubSelReal\" 2.5)"), L"\"2.5000\"");
  EXPECT_EQ(Eval(L"(tvx_getcfgloc \"HubSelText\" \"abc\")"), L"\"abc\"");
  tvx_transcript_clear();
  EXPECT_EQ(Eval(L"(tvx_listcfg)"), L"nil");
  EXPECT_TRUE(Has(tvx_transcript(), L"\n--- 共通CFG ---")) << tvx_transcript();
  EXPECT_FALSE(Has(tvx_transcript(), L"HubSelProbe")) << tvx_transcript();
}

TEST_F(HubLisp, SetCfgStoresTextOfEveryValueType) {
  EXPECT_EQ(Eval(L"(tvx_setcfgloc \"HubSelA\")"), L"nil");
  EXPECT_EQ(Eval(L"(tvx_getcfgloc \"HubSelA\" \"none\")"), L"\"none\"");  // empty means not set
  EXPECT_EQ(Eval(L"(tvx_setcfgloc \"HubSelA\" 1.5)"), L"nil");
  EXPECT_EQ(Eval(L"(tvx_getcfgloc \"HubSelA\")"), L"\"1.5000\"");
  EXPECT_EQ(Eval(L"(tvx_setcfgcmn \"HubSelB\" 12)"), L"nil");
  EXPECT_EQ(Eval(L"(tvx_getcfgcmn \"HubSelB\")"), L"\"12\"");
  EXPECT_EQ(Eval(L"(tvx_setcfgcmn \"HubSelB\" \"x y\")"), L"nil");
  EXPECT_EQ(Eval(L"(tvx_getcfgcmn \"HubSelB\")"), L"\"x y\"");
  // The document map is the current drawing's: another drawing does not see the value.
  tvx_doc_new();
  EXPECT_EQ(Eval(L"(tvx_getcfgloc \"HubSelA\")"), L"\"\"");
}

TEST_F(HubLisp, ListCfgShowsEveryMapAndListCfg2OnlyFlatKeys) {
  Eval(L"(tvx_setcfgloc \"HubSel/Deep\" \"1\")");
  tvx_transcript_clear();
  Eval(L"(tvx_listcfg)");
  std::wstring all = tvx_transcript();
  std::wstring heading = std::wstring(L"\n--- 個別CFG(") + doc_->fileName() + L") ---";
  EXPECT_TRUE(Has(all, heading)) << all;
  EXPECT_TRUE(Has(all, L"\nTvxLineType/Lot\t")) << all;
  EXPECT_TRUE(Has(all, L"\nHubSel/Deep\t1")) << all;
  EXPECT_LT(all.find(L"--- 共通CFG ---"), all.find(heading));

  tvx_transcript_clear();
  EXPECT_EQ(Eval(L"(tvx_listcfg2 1 2)"), L"nil");
  std::wstring flat = tvx_transcript();
  EXPECT_TRUE(Has(flat, heading)) << flat;
  EXPECT_FALSE(Has(flat, L"TvxLineType/Lot")) << flat;
  EXPECT_FALSE(Has(flat, L"HubSel/Deep")) << flat;
  EXPECT_TRUE(Has(flat, L"\nSnapLockMode\t0")) << flat;
}

TEST_F(HubLisp, NearestOneSelectionHasNoExportOfItsName) {
  EXPECT_EQ(Eval(L"(tvx_neaonesel nil nil)"), L"nil");
  EXPECT_TRUE(Has(tvx_transcript(),
                  L"\n cannot found dll_tvx_nea1sel() in TvxDll.arx.\n[tvx_nea1sel] --- Dll Error!"))
      << tvx_transcript();
  tvx_transcript_clear();
  RunScript(L"TVX_N1\n");
  EXPECT_TRUE(Has(tvx_transcript(), L"Dll Error!")) << tvx_transcript();
}

}  // namespace
