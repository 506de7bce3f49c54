// The command table of the command dialog: how a command text (or CMDNAMES) is taken apart and
// looked up, local names through the registered-command stack.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "common.h"
#include "gui_cmdtable.h"
#include "test_support.h"

namespace {

class CommandTableTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
  }
  // The commands a case registers stay in the host's stack for the whole process otherwise.
  void TearDown() override { acedRegCmds->removeGroup(L"TVXTEST"); }
};

int g_numberSeen = -2;
void RecordRunningCommand() {
  g_numberSeen = Tvx_GetCommandNumber();
}

TEST_F(CommandTableTest, RowsHaveUniqueNumbersInTheirGroups) {
  std::set<int> numbers;
  for (int i = 0; i < kTvxCommandRowCount; ++i) {
    const TvxCommandRow& row = Tvx_CommandTable()[i];
    EXPECT_TRUE(numbers.insert(row.number).second) << row.number;
    EXPECT_GE(row.number / 100, 1);
    EXPECT_LE(row.number / 100, 6);
  }
}

TEST_F(CommandTableTest, TextsGiveTheNumberOfTheLastCommandFound) {
  struct Row {
    const wchar_t* text;
    int number;
  } rows[] = {
      {L"TVX_DIMLIN", 504},
      {L"tvx_dli", 504},     // case is ignored
      {L"TVX_DETAIL", 301},  // out of number order in the table
      {L"TVX_DTL", 301},
      {L"TVX_L", 204},  // short names are names too
      {L"TVX_BAE", 524},
      {L"LINE", 0},  // only names with TVX_ in front
      {L"DIMLIN", 0},
      {L"TVX_NOSUCH", 0},
      {L"", 0},
      {L"  TVX_MOVE  ", 308},  // blanks trimmed
      {L"TVX_COPY'ZOOM", 0},   // a text without a newline is looked up whole
      {L"'TVX_COPY", 304},     // a leading apostrophe is dropped
      {L"TVX_COPY\nTVX_MOVE", 308},
      {L"TVX_COPY\nLINE", 304},  // a later miss keeps the number found
      {L"\n\nTVX_ARC", 203},
      {L"TVX_COPY X\nLINE", 304},         // a blank before the newline ends the first piece
      {L"TVX_MOVE\nTVX_COPY ZOOM", 308},  // without a newline after it, a blank separates nothing
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(tvx_to_utf8(row.text));
    EXPECT_EQ(Tvx_GetCommandNumber(row.text), row.number);
  }
  EXPECT_EQ(Tvx_LookupCommandNumber(nullptr), 0);
  EXPECT_EQ(Tvx_LookupCommandNumber(L"TVX_WELDSYM"), 522);
}

TEST_F(CommandTableTest, LocalNamesAreFoundThroughTheCommandStack) {
  EXPECT_EQ(Tvx_GetCommandNumber(L"DLI"), 0);
  ASSERT_EQ(acedRegCmds->addCommand(L"TVXTEST", L"TVX_DIMLIN", L"DLI", ACRX_CMD_MODAL, RecordRunningCommand),
            Acad::eOk);
  ASSERT_EQ(acedRegCmds->addCommand(L"TVXTEST", L"LOCALONLY", L"LO", ACRX_CMD_MODAL, RecordRunningCommand),
            Acad::eOk);
  EXPECT_EQ(Tvx_GetCommandNumber(L"DLI"), 504);
  EXPECT_EQ(Tvx_GetCommandNumber(L" dli "), 504);
  EXPECT_EQ(Tvx_GetCommandNumber(L"LO"), 0);  // its global name is none of the system's
}

TEST_F(CommandTableTest, RunningCommandIsReadFromCmdnames) {
  EXPECT_EQ(Tvx_GetCommandNumber(), 0);  // no command running
  ASSERT_EQ(acedRegCmds->addCommand(L"TVXTEST", L"TVX_DIMLIN", L"DLI", ACRX_CMD_MODAL, RecordRunningCommand),
            Acad::eOk);
  ASSERT_EQ(acedRegCmds->addCommand(L"TVXTEST", L"TVX_OWN", L"OWN", ACRX_CMD_MODAL, RecordRunningCommand),
            Acad::eOk);
  struct Row {
    const wchar_t* typed;
    int number;
  } rows[] = {{L"DLI", 504}, {L"TVX_DIMLIN", 504}, {L"OWN", 0}};
  for (const Row& row : rows) {
    SCOPED_TRACE(tvx_to_utf8(row.typed));
    g_numberSeen = -2;
    EXPECT_EQ(acedCommandS(RTSTR, row.typed, RTNONE), RTNORM);
    EXPECT_EQ(g_numberSeen, row.number);
  }
}

}  // namespace
