// The parts module's frame: its command group, its LISP functions and its drawing life cycle.
#include <iterator>
#include <vector>

#include "parts_module_fixture.h"
#include "tvx_settings.h"

namespace {

using partstest::PartsModule;

constexpr const wchar_t* kGroup = L"TvxUtil02";

std::vector<AcEdCommand*> GroupCommands() {
  std::vector<AcEdCommand*> out;
  for (AcEdCommand* c : acedRegCmds->commands())
    if (c && std::wstring(c->groupName()) == kGroup) out.push_back(c);
  return out;
}

int ModelSpaceCount() {
  AcDbBlockTableRecord* ms = nullptr;
  AcDbDatabase* db = acDocManager->curDocument()->database();
  if (acdbOpenObject(ms, db->modelSpaceId(), AcDb::kForRead) != Acad::eOk) return -1;
  int count = 0;
  AcDbBlockTableRecordIterator* it = nullptr;
  ms->newIterator(it);
  for (; !it->done(); it->step()) ++count;
  delete it;
  ms->close();
  return count;
}

TEST_F(PartsModule, RegistersTheFiveCommandsInOrder) {
  struct Row {
    const wchar_t* global;
    const wchar_t* local;
  } const kRows[] = {
      {L"TVX_PARTSDEFINS", L"TVXPDI"}, {L"TVX_CREATEPALCEBOM", L"TVXCPB"}, {L"TVX_BALLOON", L"BA"},
      {L"TVX_BALLOONEDIT", L"TVXBALED"}, {L"TVX_INPARTS", L"TVX_INPAR"},
  };
  std::vector<AcEdCommand*> group = GroupCommands();
  ASSERT_EQ(group.size(), std::size(kRows));
  for (size_t i = 0; i < std::size(kRows); ++i) {
    SCOPED_TRACE(kRows[i].global);
    EXPECT_STREQ(group[i]->globalName(), kRows[i].global);
    EXPECT_STREQ(group[i]->localName(), kRows[i].local);
    EXPECT_EQ(group[i]->commandFlags(), 0);
  }
  EXPECT_NE(acrxFindAcRxClass(L"CTvxDatabaseReactor"), nullptr);
}

TEST_F(PartsModule, StartBalloonRepairRequestsTheRepairAndGivesNoValue) {
  Tvx_SetCfgCmnStr(L"BalloonRepair", L"0");
  resbuf* result = reinterpret_cast<resbuf*>(1);
  ASSERT_EQ(tvx_lisp_eval(L"(StartBalloonRepair)", &result), RTNORM) << tvx_transcript();
  // acedRetVoid: the value the host prints as nothing.
  ASSERT_NE(result, nullptr);
  EXPECT_EQ(result->restype, RTVOID);
  acutRelRb(result);
  EXPECT_EQ(Tvx_GetCfgCmnInt(L"BalloonRepair", 0), 1);
}

// The posted "(TVX_PARTSTRIG)\n\n" must not repeat the last command: the function eats the line
// after it, whatever it holds.
TEST_F(PartsModule, PartsTrigSwallowsTheNextLine) {
  EXPECT_EQ(Run(L"(TVX_PARTSTRIG)\nLINE 0,0 10,0\n\n"), RTNORM) << tvx_command_loop_error();
  EXPECT_EQ(ModelSpaceCount(), 0);
  EXPECT_EQ(Run(L"LINE 0,0 10,0\n\n"), RTNORM);
  EXPECT_EQ(ModelSpaceCount(), 1);
}

TEST_F(PartsModule, UnloadingTheDrawingUndefinesBothFunctions) {
  EXPECT_TRUE(tvx_lisp_defined(L"TVX_PARTSTRIG"));
  EXPECT_TRUE(tvx_lisp_defined(L"STARTBALLOONREPAIR"));
  HMODULE module = GetModuleHandleW(L"TvxUtil02.arx");
  ASSERT_NE(module, nullptr);
  auto entry = reinterpret_cast<TvxEntryPoint>(reinterpret_cast<void*>(GetProcAddress(module, "acrxEntryPoint")));
  ASSERT_NE(entry, nullptr);
  {
    TvxModuleScope scope(module);
    // No function runs: the code is outside the table and nothing happens.
    EXPECT_EQ(entry(AcRx::kInvkSubrMsg, nullptr), AcRx::kRetOK);
    EXPECT_EQ(entry(AcRx::kUnloadDwgMsg, nullptr), AcRx::kRetOK);
  }
  EXPECT_FALSE(tvx_lisp_defined(L"TVX_PARTSTRIG"));
  EXPECT_FALSE(tvx_lisp_defined(L"STARTBALLOONREPAIR"));
}

TEST_F(PartsModule, UnloadRemovesTheGroupAndTheReactorClass) {
  ASSERT_EQ(acedArxUnload(L"TvxUtil02.arx"), RTNORM);
  EXPECT_TRUE(GroupCommands().empty());
  EXPECT_EQ(acrxFindAcRxClass(L"CTvxDatabaseReactor"), nullptr);
  // Drawings opened after the unload work without the module.
  EXPECT_NE(tvx_doc_new(), nullptr);
}

}  // namespace
