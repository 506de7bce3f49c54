// The application object's message dispatch: which handler answers which message code.
#include <gtest/gtest.h>

#include <string>

#include "ed/arxapp.h"
#include "ed/ed.h"

namespace {

class RecordingApp : public AcRxArxApp {
 public:
  std::string last;
  AcRx::AppRetCode On_kInitAppMsg(void*) override { return Note("init"); }
  AcRx::AppRetCode On_kUnloadAppMsg(void*) override { return Note("unloadapp"); }
  AcRx::AppRetCode On_kLoadDwgMsg(void*) override { return Note("loaddwg"); }
  AcRx::AppRetCode On_kUnloadDwgMsg(void*) override { return Note("unloaddwg"); }
  AcRx::AppRetCode On_kInvkSubrMsg(void*) override { return Note("invoke"); }
  AcRx::AppRetCode On_kCfgMsg(void*) override { return Note("cfg"); }
  AcRx::AppRetCode On_kEndMsg(void*) override { return Note("end"); }
  AcRx::AppRetCode On_kSaveMsg(void*) override { return Note("save"); }
  AcRx::AppRetCode On_kEndDialogMsg(void*) override { return Note("enddialog"); }
  AcRx::AppRetCode On_kNullMsg(void*) override { return Note("null"); }

 private:
  AcRx::AppRetCode Note(const char* what) {
    last = what;
    return AcRx::kRetError;  // tells a handled message from the default answer
  }
};

TEST(ArxApp, EachMessageCodeReachesItsHandler) {
  struct Case {
    int code;
    const char* handler;  // "" when no handler may run
  } const kCases[] = {
      {0, "null"},    {1, "init"}, {2, "unloadapp"}, {3, "loaddwg"},    {4, "unloaddwg"}, {5, "invoke"},
      {6, "cfg"},     {7, "end"},  {9, "save"},      {15, "enddialog"}, {16, ""},         {-1, ""},
      {99, ""},
  };
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.code);
    RecordingApp app;
    AcRx::AppRetCode rc = app.tvxDispatch(static_cast<AcRx::AppMsgCode>(c.code), nullptr);
    EXPECT_EQ(app.last, c.handler);
    EXPECT_EQ(rc, *c.handler ? AcRx::kRetError : AcRx::kRetOK);
  }
}

// Messages without an override answer kRetOK.
TEST(ArxApp, UnhandledMessagesAnswerOk) {
  AcRxArxApp app;
  for (int code : {5, 8, 10, 11, 12, 13, 14})
    EXPECT_EQ(app.tvxDispatch(static_cast<AcRx::AppMsgCode>(code), nullptr), AcRx::kRetOK) << code;
}

}  // namespace
