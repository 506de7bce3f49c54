// The placement's preview through the hub's input-point filter: the symbol built for the cursor
// and drawn into the input point's drawing context, a ghost where the symbol stands if the input
// ends at the last point picked, and only the leader while further leaders are picked.
#include <gtest/gtest.h>

#include "weld_commands.h"
#include "weld_fixture.h"

namespace {

class WeldPreview : public WeldDrawingTest {};

size_t Drawn(CFuncWeldSym& cmd, const AcGePoint3d& cursor) {
  tvx_draw_trace_clear();
  AcGiViewportDraw draw;
  bool changed = false;
  cmd.OnInputPoint(&draw, cursor, 0, 0, changed);
  return tvx_draw_trace().size();
}

TEST_F(WeldPreview, SymbolGhostAndFurtherLeaders) {
  CDrag* slot = nullptr;
  auto* cmd = new CFuncWeldSym(&slot, 0x70B);
  cmd->m_info.m_standard = L"JIS Z3021:2010";
  cmd->m_info.m_upper.symbol = 520;
  // Nothing before a drawing object and a first point.
  EXPECT_EQ(Drawn(*cmd, {40, 10, 0}), 0u);
  cmd->m_pDrawer.reset(Weld_NewDrawCtrl(cmd->m_info.m_standard));
  cmd->m_points = {{0, 0, 0}};
  // The reference line and the V at the cursor; the leader's rubber band is the platform's.
  size_t two = Drawn(*cmd, {40, 10, 0});
  EXPECT_EQ(two, 3u);
  // With a bend picked, the ghost's reference line and V come first, then the symbol at the cursor.
  cmd->m_points.push_back({20, 10, 0});
  size_t three = Drawn(*cmd, {40, 10, 0});
  EXPECT_GT(three, 2 * two);
  // Further leaders: nothing with the start point alone, then only the leader.
  cmd->m_bAdding = true;
  cmd->m_points = {{40, 10, 0}};
  EXPECT_EQ(Drawn(*cmd, {60, 30, 0}), 0u);
  cmd->m_points.push_back({50, 30, 0});
  size_t leader = Drawn(*cmd, {60, 30, 0});
  EXPECT_GT(leader, 0u);
  EXPECT_EQ(leader, three - 2 * two);  // one segment with its arrow, as the first leader's
  delete cmd;
}

}  // namespace
