// Window-message filters: each registered filter sees every message of the host's loop while the
// editor waits for input (cursor moves in the drawing view, buttons, keys, WM_CHAR), in
// registration order; returning true swallows the message, which then reaches neither the input
// request nor later filters.
#pragma once

#include "ed/resbuf.h"

using AcedFilterWinMsgFn = bool (*)(MSG* msg);
using AcedWatchWinMsgFn = void (*)(const MSG* msg);
// False when the filter is already registered or null.
TVX_PLATFORM_API bool acedRegisterFilterWinMsg(const AcedFilterWinMsgFn fn);
TVX_PLATFORM_API bool acedRemoveFilterWinMsg(const AcedFilterWinMsgFn fn);
TVX_PLATFORM_API bool acedRegisterWatchWinMsg(const AcedWatchWinMsgFn fn);
TVX_PLATFORM_API bool acedRemoveWatchWinMsg(const AcedWatchWinMsgFn fn);
// Runs a message through the watchers and filters; true when a filter swallowed it.
TVX_PLATFORM_API bool tvx_filter_win_msg(MSG* msg);
