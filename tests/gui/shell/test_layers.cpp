// Layer states and their history.
#include "gui_app.h"
#include "gui_commands.h"
#include "shell_fixture.h"

namespace {

// Checks the text form of a layer state, quoted names joined by commas, and the history that the
// layer commands build from such states. The LayerHistory fixture adds layers to the fresh drawing
// and registers the module's commands. A test queues the prompt answers first and then runs the
// command that reads them, after which it compares the layers that are on and the stored states.
TEST(LayerState, SplitsAtCommasOutsideQuotes) {
  const std::pair<const wchar_t*, std::vector<std::wstring>> cases[] = {
      {L"\"0\",\"A\",\"B\"", {L"0", L"A", L"B"}},
      {L"\"A,B\",\"C\"", {L"A,B", L"C"}},
      {L"\"ONE\"", {L"ONE"}},
      {L"", {}},
  };
  for (const auto& [state, expected] : cases) {
    CStringArray names;
    Tvx_SplitLayerState(state, names);
    std::vector<std::wstring> got;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) got.push_back(names[i].GetString());
    EXPECT_EQ(got, expected) << tvx_to_utf8(state);
  }
}

class LayerHistory : public ShellFixture {
 protected:
  void SetUp() override {
    ShellFixture::SetUp();
    // The history is not part of the drawing, so it is emptied here and again in TearDown to keep
    // the counts of one test out of the next.
    Tvx_ClearLayerHistory();
    // Answers for -LAYER: New, the three names, then an empty line that ends the command. The
    // lower-case b and c let the tests see the upper-casing.
    tvx_events_push(L"N\nA,b,c\n\n");
    ASSERT_EQ(tvx_run_command(L"-LAYER"), RTNORM);
    Tvx_RegisterCommands();
  }
  void TearDown() override {
    Tvx_UnregisterCommands();
    Tvx_ClearLayerHistory();
    ShellFixture::TearDown();
  }
};

TEST_F(LayerHistory, StateListsTheLayersThatAreOnUpperCased) {
  CStringArray keep;
  keep.Add(L"A");
  keep.Add(L"B");
  // Mode 0 leaves on just the listed layers, so 0 and C go off. The current layer is then B, the
  // last name in the list.
  ASSERT_TRUE(Tvx_SetLayerVisibility(0, &keep));
  EXPECT_EQ(std::wstring(Tvx_ListOnLayers().GetString()), L"\"A\",\"B\"");
  resbuf rb{};
  ASSERT_EQ(acedGetVar(L"CLAYER", &rb), RTNORM);
  EXPECT_STREQ(rb.resval.rstring, L"B");
  acutDelString(rb.resval.rstring);
  CStringArray off;
  off.Add(L"a");
  // Mode 1 turns the listed layers off and matches "a" to layer A. Mode 2 below needs no list and
  // turns every layer on.
  ASSERT_TRUE(Tvx_SetLayerVisibility(1, &off));
  EXPECT_EQ(std::wstring(Tvx_ListOnLayers().GetString()), L"\"B\"");
  ASSERT_TRUE(Tvx_SetLayerVisibility(2, nullptr));
  EXPECT_EQ(std::wstring(Tvx_ListOnLayers().GetString()), L"\"0\",\"A\",\"B\",\"C\"");
}

TEST_F(LayerHistory, ElevenCommandsKeepTheTenNewestStates) {
  for (int i = 0; i < 11; ++i) {
    // Even runs leave only B on and odd runs only A. Each run stores the state it found, so the
    // first stores the full list, which the eleventh pushes out.
    tvx_events_push(i % 2 ? L"A\n\n" : L"B\n\n");
    ASSERT_EQ(tvx_run_command(L"TVX_RDLYR"), RTNORM);
  }
  ASSERT_EQ(Tvx_LayerHistoryCount(), 10);
  // The oldest kept state is the one before the second command (only B on).
  EXPECT_EQ(std::wstring(Tvx_LayerHistoryAt(0).GetString()), L"\"B\"");
  // The newest entry was stored by run 10, which found the result of run 9: only A on.
  EXPECT_EQ(std::wstring(Tvx_LayerHistoryAt(9).GetString()), L"\"A\"");
}

TEST_F(LayerHistory, OfflyrAndEscape) {
  tvx_events_push(L"c\nB\n\n");
  ASSERT_EQ(tvx_run_command(L"TVX_OFFLYR"), RTNORM);
  EXPECT_EQ(std::wstring(Tvx_ListOnLayers().GetString()), L"\"0\",\"A\"");
  EXPECT_EQ(Tvx_LayerHistoryCount(), 1);
  // Cancelled at the prompt: nothing changes and nothing is kept.
  tvx_events_push(L"A\n>> esc\n");
  // Layer A has already been named when the escape arrives, so the command has to drop a selection
  // it had begun.
  tvx_run_command(L"TVX_RDLYR");
  EXPECT_EQ(std::wstring(Tvx_ListOnLayers().GetString()), L"\"0\",\"A\"");
  EXPECT_EQ(Tvx_LayerHistoryCount(), 1);
}

}  // namespace
