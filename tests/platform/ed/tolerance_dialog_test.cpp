// The geometric tolerance dialog stand-in: the frame's text in an edit item, OK and Cancel from the
// event stream, DIASTAT after either.
#include <gtest/gtest.h>

#include <string>

#include "db/dbents.h"
#include "ed/ed.h"
#include "ed/tolerance.h"

namespace {

std::wstring TextOf(const AcDbFcf& frame) {
  ACHAR* t = frame.text();
  std::wstring s = t ? t : L"";
  acutDelString(t);
  return s;
}

}  // namespace

TEST(ToleranceDialog, OkWritesTheTextCancelKeepsTheFrame) {
  tvx_doc_new();
  struct Case {
    const char* name;
    const wchar_t* events;
    const wchar_t* before;
    int rc;
    const wchar_t* after;
    int diastat;
  } cases[] = {
      {"typed text and OK", L">> set 101 {\\Fgdt;j}%%v0.05%%vA\n>> ok\n", L"", RTNORM, L"{\\Fgdt;j}%%v0.05%%vA", 1},
      {"two lines", L">> set 101 a^Jb\n>> ok\n", L"", RTNORM, L"a^Jb", 1},
      {"OK keeps the text shown", L">> ok\n", L"old", RTNORM, L"old", 1},
      {"Cancel keeps the frame", L">> set 101 new\n>> cancel\n", L"old", RTCAN, L"old", 0},
      {"no answer is a cancel", L"", L"old", RTCAN, L"old", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    tvx_events_clear();
    tvx_events_push(c.events);
    AcDbFcf frame;
    frame.setText(c.before);
    EXPECT_EQ(acedEditToleranceInteractive(&frame), c.rc);
    EXPECT_EQ(TextOf(frame), c.after);
    EXPECT_EQ(tvx_sysvar_int(L"DIASTAT"), c.diastat);
    // The frame takes the drawing's dimension style, so its size follows the drawing.
    EXPECT_EQ(frame.dimensionStyle(), curDoc()->database()->dimstyle());
  }
  EXPECT_EQ(acedEditToleranceInteractive(nullptr), RTERROR);
}
