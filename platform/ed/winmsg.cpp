#include "ed/winmsg.h"

#include <algorithm>
#include <vector>

namespace {
std::vector<AcedFilterWinMsgFn> g_filters;
std::vector<AcedWatchWinMsgFn> g_watchers;
}  // namespace

bool acedRegisterFilterWinMsg(const AcedFilterWinMsgFn fn) {
  if (!fn || std::find(g_filters.begin(), g_filters.end(), fn) != g_filters.end()) return false;
  g_filters.push_back(fn);
  return true;
}

bool acedRemoveFilterWinMsg(const AcedFilterWinMsgFn fn) {
  auto it = std::find(g_filters.begin(), g_filters.end(), fn);
  if (it == g_filters.end()) return false;
  g_filters.erase(it);
  return true;
}

bool acedRegisterWatchWinMsg(const AcedWatchWinMsgFn fn) {
  if (!fn || std::find(g_watchers.begin(), g_watchers.end(), fn) != g_watchers.end()) return false;
  g_watchers.push_back(fn);
  return true;
}

bool acedRemoveWatchWinMsg(const AcedWatchWinMsgFn fn) {
  auto it = std::find(g_watchers.begin(), g_watchers.end(), fn);
  if (it == g_watchers.end()) return false;
  g_watchers.erase(it);
  return true;
}

bool tvx_filter_win_msg(MSG* msg) {
  std::vector<AcedWatchWinMsgFn> watchers = g_watchers;
  for (AcedWatchWinMsgFn w : watchers) w(msg);
  // A filter registered by another filter during this message sees the next message.
  std::vector<AcedFilterWinMsgFn> filters = g_filters;
  for (AcedFilterWinMsgFn f : filters) {
    if (std::find(g_filters.begin(), g_filters.end(), f) == g_filters.end()) continue;
    if (f(msg)) return true;
  }
  return false;
}
