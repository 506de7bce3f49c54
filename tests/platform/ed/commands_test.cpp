#include <gtest/gtest.h>

#include "ed/ed.h"

namespace {
int g_runs = 0;
void CmdA() {
  ++g_runs;
}
void CmdB() {}
}  // namespace

TEST(CommandStack, RegistersAndFindsByGlobalOrLocalNameWithoutCase) {
  EXPECT_EQ(acedRegCmds->addCommand(L"G1", L"TVX_ONE", L"ONE_LOCAL", ACRX_CMD_MODAL, CmdA), Acad::eOk);
  AcEdCommand* c = acedRegCmds->lookupGlobalCmd(L"tvx_one");
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c, acedRegCmds->lookupLocalCmd(L"one_local"));
  EXPECT_EQ(c->functionAddr(), &CmdA);
  EXPECT_STREQ(c->groupName(), L"G1");
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"ONE_LOCAL"), nullptr);
}

TEST(CommandStack, SecondRegistrationOfANameFailsAndKeepsTheFirst) {
  ASSERT_EQ(acedRegCmds->addCommand(L"G1", L"TVX_DUP", L"TVX_DUP", ACRX_CMD_MODAL, CmdA), Acad::eOk);
  EXPECT_EQ(acedRegCmds->addCommand(L"G2", L"tvx_dup", L"OTHER", ACRX_CMD_MODAL, CmdB), Acad::eDuplicateKey);
  EXPECT_EQ(acedRegCmds->addCommand(L"G2", L"OTHER", L"TVX_DUP", ACRX_CMD_MODAL, CmdB), Acad::eDuplicateKey);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"TVX_DUP")->functionAddr(), &CmdA);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"OTHER"), nullptr);
}

TEST(CommandStack, RemoveGroupRemovesEveryCommandOfTheGroup) {
  acedRegCmds->addCommand(L"SHARED", L"C1", L"C1", 0, CmdA);
  acedRegCmds->addCommand(L"shared", L"C2", L"C2", 0, CmdA);
  acedRegCmds->addCommand(L"KEEP", L"C3", L"C3", 0, CmdA);
  EXPECT_EQ(acedRegCmds->removeGroup(L"SHARED"), Acad::eOk);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"C1"), nullptr);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"C2"), nullptr);
  EXPECT_NE(acedRegCmds->lookupGlobalCmd(L"C3"), nullptr);
  EXPECT_EQ(acedRegCmds->removeGroup(L"SHARED"), Acad::eKeyNotFound);
  EXPECT_EQ(acedRegCmds->removeCmd(L"KEEP", L"C3"), Acad::eOk);
  EXPECT_EQ(acedRegCmds->lookupGlobalCmd(L"C3"), nullptr);
}

// What goes is gone under both its names, in any case, and the names are free again; what stays is
// found under both of its own.
TEST(CommandStack, RemovalsFreeBothNamesAndKeepTheOthers) {
  acedRegCmds->addCommand(L"GONE", L"TVX_R1", L"R1_LOCAL", 0, CmdA);
  acedRegCmds->addCommand(L"STAYS", L"TVX_R2", L"R2_LOCAL", 0, CmdB);
  acedRegCmds->addCommand(L"STAYS", L"TVX_R3", L"R3_LOCAL", 0, CmdB);
  ASSERT_EQ(acedRegCmds->removeGroup(L"gone"), Acad::eOk);
  ASSERT_EQ(acedRegCmds->removeCmd(L"STAYS", L"tvx_r3"), Acad::eOk);
  for (const wchar_t* name : {L"TVX_R1", L"R1_LOCAL", L"tvx_r3", L"r3_local"}) {
    EXPECT_EQ(acedRegCmds->lookupGlobalCmd(name), nullptr) << name;
    EXPECT_EQ(acedRegCmds->lookupLocalCmd(name), nullptr) << name;
  }
  AcEdCommand* kept = acedRegCmds->lookupGlobalCmd(L"tvx_r2");
  ASSERT_NE(kept, nullptr);
  EXPECT_EQ(acedRegCmds->lookupLocalCmd(L"R2_local"), kept);
  EXPECT_EQ(acedRegCmds->addCommand(L"AGAIN", L"R1_LOCAL", L"TVX_R1", 0, CmdB), Acad::eOk);
  EXPECT_EQ(acedRegCmds->lookupLocalCmd(L"tvx_r1")->functionAddr(), &CmdB);
  EXPECT_EQ(acedRegCmds->addCommand(L"AGAIN", L"TVX_R3", L"R3_LOCAL", 0, CmdA), Acad::eOk);
}

TEST(CommandStack, TypedNamesResolveWithHostPrefixes) {
  acedRegCmds->addCommand(L"G", L"TVX_PFX", L"TVX_PFX", 0, CmdA);
  acedRegCmds->addCommand(L"G", L"-TVX_DASH", L"-TVX_DASH", 0, CmdB);
  for (const wchar_t* typed :
       {L"TVX_PFX", L"_TVX_PFX", L".tvx_pfx", L"_.TVX_PFX", L"._TVX_PFX", L"-TVX_PFX"}) {
    AcEdCommand* c = tvx_find_command(typed);
    ASSERT_NE(c, nullptr) << typed;
    EXPECT_STREQ(c->globalName(), L"TVX_PFX") << typed;
  }
  ASSERT_NE(tvx_find_command(L"._-TVX_DASH"), nullptr);
  EXPECT_STREQ(tvx_find_command(L"._-TVX_DASH")->globalName(), L"-TVX_DASH");
  EXPECT_EQ(tvx_find_command(L"_."), nullptr);
  EXPECT_EQ(tvx_find_command(L"NOPE"), nullptr);
}

// A name typed again is answered as the stack stands now: added, removed and added again.
TEST(CommandStack, ATypedNameFollowsCommandsAddedAndRemoved) {
  EXPECT_EQ(tvx_find_command(L"TVX_LATE"), nullptr);
  EXPECT_EQ(tvx_find_command(L"TVX_LATE"), nullptr);
  ASSERT_EQ(acedRegCmds->addCommand(L"LATE", L"TVX_LATE", L"TVX_LATE", 0, CmdA), Acad::eOk);
  ASSERT_NE(tvx_find_command(L"TVX_LATE"), nullptr);
  EXPECT_EQ(tvx_find_command(L"TVX_LATE")->functionAddr(), &CmdA);
  ASSERT_EQ(acedRegCmds->removeCmd(L"LATE", L"TVX_LATE"), Acad::eOk);
  EXPECT_EQ(tvx_find_command(L"TVX_LATE"), nullptr);
  ASSERT_EQ(acedRegCmds->addCommand(L"LATE", L"TVX_LATE", L"TVX_LATE", 0, CmdB), Acad::eOk);
  EXPECT_EQ(tvx_find_command(L"TVX_LATE")->functionAddr(), &CmdB);
  ASSERT_EQ(acedRegCmds->removeGroup(L"LATE"), Acad::eOk);
  EXPECT_EQ(tvx_find_command(L"tvx_late"), nullptr);
}

TEST(CommandStack, RejectsMissingNamesOrFunction) {
  EXPECT_EQ(acedRegCmds->addCommand(L"G", L"", L"X", 0, CmdA), Acad::eInvalidInput);
  EXPECT_EQ(acedRegCmds->addCommand(L"G", L"X", L"X", 0, nullptr), Acad::eInvalidInput);
}

TEST(CommandStack, SystemRegistryHoldsTheCommandStackEditorAndLinker) {
  AcEdCommandStack* stack = AcEdCommandStack::cast(acrxSysRegistry()->at(L"ACAD_REGISTERED_COMMANDS"));
  ASSERT_EQ(stack, acedRegCmds);
  EXPECT_EQ(AcEditor::cast(acrxSysRegistry()->at(L"AcEditor")), acedEditor);
  EXPECT_NE(AcRxDynamicLinker::cast(acrxSysRegistry()->at(L"DynamicLinker")), nullptr);
  // The editor is no command stack: a module's registration path skips it.
  EXPECT_EQ(AcEdCommandStack::cast(acrxSysRegistry()->at(L"AcEditor")), nullptr);
  EXPECT_EQ(acrxSysRegistry()->at(L"NoSuchObject"), nullptr);
}
