// TvxTestPlugin.arx: registers a command group, LISP functions per drawing and a C export, and
// keeps a log of the messages it receives so that tests can check their order.
#include <string>

#include "ed/ed.h"

namespace {
std::wstring g_log;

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
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      acedRegCmds->addCommand(L"TVX_TEST_COMMANDS", L"TVXTEST_HELLO", L"TVXTEST_HELLO_LOCAL", ACRX_CMD_MODAL,
                              CmdHello);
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
