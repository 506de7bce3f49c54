// The editing module's command group, editor reactor and unload.
#include <algorithm>

#include "edit_module_fixture.h"

namespace {

using edittest::EditModule;

constexpr const wchar_t* kGroup = L"TVX_DLL_COMMANDS3";

struct Row {
  const wchar_t* global;
  const wchar_t* local;
  Adesk::Int32 flags;
};
// The registration order is part of the module's contract with the host's command list.
const Row kRows[] = {
    {L"TVX_CHAMFER", L"TVX_CHA", 2},       {L"TVX_FILLET", L"TVX_FL", 2},     {L"TVX_MOVE", L"TVX_M", 2},
    {L"TVX_COPY", L"TVX_CO", 2},           {L"TVX_ROTATEM", L"TVX_ROM", 2},   {L"TVX_ROTATEC", L"TVX_ROC", 2},
    {L"TVX_MIRRORM", L"TVX_MIM", 2},       {L"TVX_MIRRORC", L"TVX_MIC", 2},   {L"TVX_ARRAY", L"TVX_AR", 2},
    {L"TVX_MEDITR", L"TVX_MER", 2},        {L"TVX_MEDITA", L"TVX_MEA", 2},    {L"TVX_LENGTHEN", L"TVX_LEN", 2},
    {L"TVX_FILLEDIT", L"TVX_FE", 2},       {L"TVX_CHAMEDIT", L"TVX_CE", 2},   {L"TVX_OFFSET", L"TVX_O", 2},
    {L"TVX_SCALE", L"TVX_SC", 2},          {L"TVX_BREAK", L"TVX_BR", 2},      {L"TVX_TRIM", L"TVX_TR", 2},
    {L"TVX_EXTEND", L"TVX_EX", 2},         {L"TVX_MASPROP", L"TVX_MPROP", 2}, {L"TVX_DELDUP", L"TVX_DDUP", 2},
    {L"TVX_DETAIL", L"TVX_DTL", 2},        {L"TVX_RVOL", L"TVX_RV", 2},       {L"TVX_JOIN", L"TVX_JN", 6},
    {L"TVX_STRCH", L"TVX_S", 2},           {L"TVX_INERTIA", L"TVX_INERTIA", 2},
    {L"TVX_SPMLMOD", L"TVX_SPMLMOD", 2},
};

std::vector<AcEdCommand*> GroupCommands() {
  std::vector<AcEdCommand*> out;
  for (AcEdCommand* c : acedRegCmds->commands())
    if (c && std::wstring(c->groupName()) == kGroup) out.push_back(c);
  return out;
}

TEST_F(EditModule, RegistersTheTwentySevenCommandsInOrderWithTheirFlags) {
  std::vector<AcEdCommand*> group = GroupCommands();
  ASSERT_EQ(group.size(), std::size(kRows));
  for (size_t i = 0; i < std::size(kRows); ++i) {
    SCOPED_TRACE(kRows[i].global);
    EXPECT_STREQ(group[i]->globalName(), kRows[i].global);
    EXPECT_STREQ(group[i]->localName(), kRows[i].local);
    EXPECT_EQ(group[i]->commandFlags(), kRows[i].flags);
    EXPECT_EQ(acedRegCmds->lookupLocalCmd(kRows[i].local), group[i]);
  }
}

// A command whose behaviour is not built yet runs and changes nothing.
TEST_F(EditModule, UnbuiltCommandsRunAndDoNothing) {
  EXPECT_EQ(Run(L"TVX_FILLET\nTVX_JN\n"), RTNORM) << tvx_command_loop_error();
  EXPECT_EQ(tvx_transcript().find(L"不明なコマンド"), std::wstring::npos) << tvx_transcript();
}

// After the unload the group is gone and so is the editor reactor: cancelled commands reach no
// code of the unloaded module.
TEST_F(EditModule, UnloadRemovesTheGroupAndTheReactor) {
  ASSERT_EQ(acedArxUnload(L"TvxFunc3.arx"), RTNORM) << tvx_app_last_error();
  EXPECT_TRUE(GroupCommands().empty());
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"TVX_CHAMFER"), nullptr);
  EXPECT_EQ(Run(L"LINE\n0,0\n>> esc\n"), RTNORM);
  // A second load registers everything again.
  ASSERT_EQ(acedArxLoad(L"TvxFunc3.arx"), RTNORM) << tvx_app_last_error();
  EXPECT_EQ(GroupCommands().size(), std::size(kRows));
}

// Every drawing opened later gets the module's load message too.
TEST_F(EditModule, ASecondDrawingKeepsTheCommands) {
  ASSERT_NE(tvx_doc_new(), nullptr);
  EXPECT_EQ(GroupCommands().size(), std::size(kRows));
}

}  // namespace
