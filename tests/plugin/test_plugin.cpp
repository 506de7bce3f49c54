// TvxTestPlugin.arx: registers a command group, LISP functions per drawing and a C export, and
// keeps a log of the messages it receives so that tests can check their order. A few commands
// show what a module does to the user (boxes, the status bar, typed text) for the console's tests.
#include <string>

#include "ed/ed.h"
#include "mfc/mfc.h"

namespace {
std::wstring g_log;
bool g_fiberAtInit = false;  // acedFiberWorld() as read when the module loaded

void Log(const std::wstring& what) {
  if (!g_log.empty()) g_log += L",";
  g_log += what;
}

std::wstring DocTitle() {
  AcApDocument* doc = curDoc();
  return doc ? doc->docTitle() : L"-";
}

void CmdHello() {
  acutPrintf(L"\nHello from %s in %s", L"TVXTEST_HELLO", DocTitle().c_str());
}

// A question, an alert and the status bar, as feature modules report to the user.
void CmdBox() {
  int answer = AfxMessageBox(L"寸法を作成しますか?\n(作図済みの寸法は残ります)", MB_YESNO | MB_ICONQUESTION);
  acutPrintf(L"\nanswer %d", answer);
  acedAlert(L"円または円弧を選択してください.");
  CMDIFrameWnd* frame = acedGetAcadFrame();
  frame->SetMessageText(L"線分を選択してください.");
  frame->SetMessageText(L"線分を選択してください.");  // unchanged: shown once
  frame->SetMessageText(L"頂点を指定してください.");
}

void CmdFiber() {
  acutPrintf(L"\nfiber world at load: %d, now: %d", g_fiberAtInit ? 1 : 0, acedFiberWorld() ? 1 : 0);
}

// Types into the host as a toolbar macro does (WM_COPYDATA to the main window), then sends a text
// to the document: both run after this command, in that order, before the rest of the script.
void CmdType() {
  std::wstring typed = L"NOSUCH_TYPED\n";
  COPYDATASTRUCT data{};
  data.dwData = 1;
  data.cbData = static_cast<DWORD>((typed.size() + 1) * sizeof(wchar_t));
  data.lpData = typed.data();
  SendMessageW(adsw_acadMainWnd(), WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
  acDocManager->sendStringToExecute(curDoc(), L"NOSUCH_SENT\nTVXTEST_HELLO\n");
}

// (tvxtest-add n ...): the sum of its integer or real arguments; registered with acedRegFunc.
int LispAdd() {
  double sum = 0;
  bool real = false;
  for (resbuf* rb = acedGetArgs(); rb; rb = rb->rbnext) {
    if (rb->restype == RTSHORT) {
      sum += rb->resval.rint;
    } else if (rb->restype == RTLONG) {
      sum += rb->resval.rlong;
    } else if (rb->restype == RTREAL) {
      sum += rb->resval.rreal;
      real = true;
    } else {
      acdbFail(L"tvxtest-add: numbers only");
      return RSERR;
    }
  }
  if (real) {
    acedRetReal(sum);
  } else {
    acedRetInt(static_cast<int>(sum));
  }
  return RSRSLT;
}

// Functions dispatched through kInvkSubrMsg.
int DoFun() {
  switch (acedGetFunCode()) {
    case 1: {  // (tvxtest-greet "name") -> "Hello, name"
      resbuf* rb = acedGetArgs();
      std::wstring who = (rb && rb->restype == RTSTR) ? rb->resval.rstring : L"nobody";
      acedRetStr((L"Hello, " + who).c_str());
      return RSRSLT;
    }
    case 2:  // (tvxtest-fail): always fails
      return RSERR;
    case 3:  // (c:tvxtest-lispcmd): a command defined in LISP
      acutPrintf(L"\nC:TVXTEST-LISPCMD ran");
      acedRetVoid();
      return RSRSLT;
    default:
      return RSERR;
  }
}
}  // namespace

TVX_EXPORT int TvxTest_Add(int a, int b) {
  return a + b;
}
TVX_EXPORT const wchar_t* TvxTest_MessageLog() {
  return g_log.c_str();
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      Log(L"init");
      g_fiberAtInit = acedFiberWorld();
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      acedRegCmds->addCommand(L"TVX_TEST_COMMANDS", L"TVXTEST_HELLO", L"TVXTEST_HELLO_LOCAL", ACRX_CMD_MODAL,
                              CmdHello);
      acedRegCmds->addCommand(L"TVX_TEST_COMMANDS", L"TVXTEST_BOX", L"TVXTEST_BOX", ACRX_CMD_MODAL, CmdBox);
      acedRegCmds->addCommand(L"TVX_TEST_COMMANDS", L"TVXTEST_FIBER", L"TVXTEST_FIBER", ACRX_CMD_MODAL, CmdFiber);
      acedRegCmds->addCommand(L"TVX_TEST_COMMANDS", L"TVXTEST_TYPE", L"TVXTEST_TYPE", ACRX_CMD_MODAL, CmdType);
      break;
    case AcRx::kLoadDwgMsg:
      Log(L"load:" + DocTitle());
      acedDefun(L"tvxtest-add", 0);
      acedRegFunc(LispAdd, 0);
      acedDefun(L"tvxtest-greet", 1);
      acedDefun(L"tvxtest-fail", 2);
      acedDefun(L"c:tvxtest-lispcmd", 3);
      break;
    case AcRx::kInvkSubrMsg:
      return static_cast<AcRx::AppRetCode>(DoFun());
    case AcRx::kUnloadDwgMsg:
      Log(L"unload:" + DocTitle());
      break;
    case AcRx::kUnloadAppMsg:
      Log(L"unloadapp");
      acedRegCmds->removeGroup(L"TVX_TEST_COMMANDS");
      break;
    case AcRx::kSaveMsg:
      Log(L"save:" + DocTitle());
      break;
    case AcRx::kQuitMsg:
      Log(L"quit");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
