// TvxHostSvcTest.arx: commands that use the host services the second-half modules share, each
// printing what the module got back, for the console tests.
#include <string>

#include "ed/ed.h"
#include "ed/filenav.h"
#include "mfc/mfc.h"
#include "mfc/print.h"
#include "win/com.h"
#include "win/win.h"
#include "ed/getfiled.h"
#include "mfc/msgwait.h"

namespace {

// The host's file dialog, as the template export asks for a file to save.
void CmdGetFile() {
  resbuf rb{};
  int status = acedGetFileD(L"テンプレート図面を保存", L"base", L"dwt", 3, &rb);
  if (status == RTNORM && rb.restype == RTSTR) {
    acutPrintf(L"\nfile %d %s", status, rb.resval.rstring);
    acutDelString(rb.resval.rstring);
  } else {
    acutPrintf(L"\nfile %d none", status);
  }
}

// A report opened for printing through the shell, with the module's failure text.
void CmdShell() {
  auto r = reinterpret_cast<INT_PTR>(
      ShellExecuteW(adsw_acadMainWnd(), L"open", L"wordpad.exe", L"/p \"C:\\report.txt\"", nullptr, SW_SHOWNORMAL));
  if (r <= 32) {
    acutPrintf(L"\n%s の起動に失敗しました(%d) - [%s %s]", L"wordpad.exe", static_cast<int>(r), L"wordpad.exe",
               L"/p \"C:\\report.txt\"");
  } else {
    acutPrintf(L"\nshell ok");
  }
}

// Starts the settings program and waits for it as the modules do: TVXHS_CHILD pumps messages in a
// MsgWaitForMultipleObjects loop, TVXHS_CHILDPOLL asks GetExitCodeProcess until the child is no
// longer active, dispatching one message per turn. Then reads back what the child saved.
void RunChild(bool poll, const wchar_t* args) {
  SaveSetting(L"TvxChildTest", L"Settings", L"Value", L"");
  std::wstring cmd = L"\"C:\\Tolvex\\TvxChild.exe\" " + std::wstring(args);
  STARTUPINFOW si{};
  si.cb = sizeof si;
  si.dwFlags = STARTF_USESHOWWINDOW;
  si.wShowWindow = SW_SHOWNORMAL;
  PROCESS_INFORMATION pi{};
  if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, NORMAL_PRIORITY_CLASS, nullptr, nullptr, &si,
                      &pi)) {
    acutPrintf(L"\nchild not started (%lu)", static_cast<unsigned long>(GetLastError()));
    return;
  }
  WaitForInputIdle(pi.hProcess, 20000);
  DWORD code = STILL_ACTIVE;
  MSG msg;
  if (poll) {
    while (GetExitCodeProcess(pi.hProcess, &code) && code == STILL_ACTIVE) {
      if (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        DispatchMessageW(&msg);
      }
    }
  } else {
    for (;;) {
      DWORD r = MsgWaitForMultipleObjects(1, &pi.hProcess, FALSE, INFINITE, QS_ALLINPUT);
      if (r == WAIT_OBJECT_0) break;
      while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&msg);
    }
    GetExitCodeProcess(pi.hProcess, &code);
  }
  CloseHandle(pi.hProcess);
  CloseHandle(pi.hThread);
  SetForegroundWindow(adsw_acadMainWnd());
  std::wstring value = GetSetting(L"TvxChildTest", L"Settings", L"Value", L"-");
  acutPrintf(L"\nchild exit %lu value \"%s\"", static_cast<unsigned long>(code), value.c_str());
}

void CmdChild() {
  RunChild(false, L"");
}
void CmdChildPoll() {
  RunChild(true, L"");
}
void CmdChildNested() {
  RunChild(false, L"nested");
}
void CmdChildDialog() {
  RunChild(false, L"dialog");
}

// A two-page list on the default printer (or the one TVXHS_PRINTTO asks for), rows laid out by the
// printer's own text metrics as the report modules do.
void PrintList(const std::wstring& printer) {
  HDC hdc = nullptr;
  if (printer.empty()) {
    CPrintDialog pd(FALSE);
    if (!pd.GetDefaults()) {
      acutPrintf(L"\nno default printer");
      return;
    }
    hdc = pd.GetPrinterDC();
  } else {
    hdc = CreateDCW(L"WINSPOOL", printer.c_str(), nullptr, nullptr);
  }
  if (!hdc) {
    acutPrintf(L"\nprinter not found: %s", printer.c_str());
    return;
  }
  CDC dc;
  dc.Attach(hdc);
  CFont font;
  font.CreateFontW(-MulDiv(10, dc.GetDeviceCaps(LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0, 0, 0, SHIFTJIS_CHARSET, 0, 0,
                   0, 0, L"ＭＳ 明朝");
  CFont* old = dc.SelectObject(&font);
  TEXTMETRICW tm{};
  dc.GetTextMetrics(&tm);
  int rowsPerPage = dc.GetDeviceCaps(VERTRES) / tm.tmHeight;
  acutPrintf(L"\nrows per page %d", rowsPerPage);
  DOCINFOW di{sizeof(DOCINFOW), L"部品表", nullptr, nullptr, 0};
  if (StartDocW(dc.GetSafeHdc(), &di) <= 0) {
    acutPrintf(L"\nStartDoc failed");
    return;
  }
  int rows = rowsPerPage + 3;  // two pages
  for (int row = 0; row < rows; ++row) {
    if (row % rowsPerPage == 0) StartPage(dc.GetSafeHdc());
    wchar_t text[64];
    std::swprintf(text, 64, L"%3d  部品 P-%03d", row + 1, row + 1);
    dc.TextOutW(0, (row % rowsPerPage) * tm.tmHeight, text, static_cast<int>(wcslen(text)));
    if (row % rowsPerPage == rowsPerPage - 1 || row == rows - 1) EndPage(dc.GetSafeHdc());
  }
  EndDoc(dc.GetSafeHdc());
  dc.SelectObject(old);
  dc.DeleteDC();
}

void CmdPrint() {
  PrintList(L"");
}
void CmdPrintTo() {
  wchar_t name[128] = {};
  if (acedGetString(1, L"\nプリンタ名: ", name, 128) != RTNORM) return;
  PrintList(name);
}

// Creates the test server by its ProgID and reads its Name, as the hand-off modules do.
void CmdAutomation() {
  CoInitialize(nullptr);
  CLSID clsid;
  IDispatch* app = nullptr;
  if (FAILED(CLSIDFromProgID(L"Tvx.TestServer", &clsid)) ||
      FAILED(CoCreateInstance(clsid, nullptr, CLSCTX_LOCAL_SERVER, IID_IDispatch, reinterpret_cast<void**>(&app)))) {
    acutPrintf(L"\nautomation class not found");
    CoUninitialize();
    return;
  }
  OLECHAR* name = const_cast<OLECHAR*>(L"Name");
  DISPID id = 0;
  VARIANT v;
  VariantInit(&v);
  DISPPARAMS none{nullptr, nullptr, 0, 0};
  if (SUCCEEDED(app->GetIDsOfNames(IID_NULL, &name, 1, LOCALE_SYSTEM_DEFAULT, &id)) &&
      SUCCEEDED(app->Invoke(id, IID_NULL, LOCALE_SYSTEM_DEFAULT, DISPATCH_PROPERTYGET, &none, &v, nullptr, nullptr)) &&
      v.vt == VT_BSTR)
    acutPrintf(L"\nautomation Name \"%s\"", v.bstrVal);
  VariantClear(&v);
  app->Release();
  CoUninitialize();
}

}  // namespace

// The test automation server of this module: one property, Name, its ProgID.
TVX_EXPORT IDispatch* TvxCreateAutomationServer(const wchar_t* progId) {
  auto* o = new TvxDispatchObject();
  std::wstring id = progId ? progId : L"";
  o->AddMember(L"Name", [id](WORD, const std::vector<VARIANT>&, VARIANT* result) {
    result->vt = VT_BSTR;
    result->bstrVal = SysAllocString(id.c_str());
    return S_OK;
  });
  return o;
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      acedRegCmds->addCommand(L"TVX_HOSTSVC", L"TVXHS_GETFILE", L"TVXHS_GETFILE", ACRX_CMD_MODAL, CmdGetFile);
      acedRegCmds->addCommand(L"TVX_HOSTSVC", L"TVXHS_SHELL", L"TVXHS_SHELL", ACRX_CMD_MODAL, CmdShell);
      acedRegCmds->addCommand(L"TVX_HOSTSVC", L"TVXHS_CHILD", L"TVXHS_CHILD", ACRX_CMD_MODAL, CmdChild);
      acedRegCmds->addCommand(L"TVX_HOSTSVC", L"TVXHS_PRINT", L"TVXHS_PRINT", ACRX_CMD_MODAL, CmdPrint);
      acedRegCmds->addCommand(L"TVX_HOSTSVC", L"TVXHS_AUTOMATION", L"TVXHS_AUTOMATION", ACRX_CMD_MODAL,
                              CmdAutomation);
      acedRegCmds->addCommand(L"TVX_HOSTSVC", L"TVXHS_PRINTTO", L"TVXHS_PRINTTO", ACRX_CMD_MODAL, CmdPrintTo);
      acedRegCmds->addCommand(L"TVX_HOSTSVC", L"TVXHS_CHILDPOLL", L"TVXHS_CHILDPOLL", ACRX_CMD_MODAL, CmdChildPoll);
      acedRegCmds->addCommand(L"TVX_HOSTSVC", L"TVXHS_CHILDNESTED", L"TVXHS_CHILDNESTED", ACRX_CMD_MODAL,
                              CmdChildNested);
      acedRegCmds->addCommand(L"TVX_HOSTSVC", L"TVXHS_CHILDDIALOG", L"TVXHS_CHILDDIALOG", ACRX_CMD_MODAL,
                              CmdChildDialog);
      break;
    case AcRx::kUnloadAppMsg:
      acedRegCmds->removeGroup(L"TVX_HOSTSVC");
      break;
    default:
      break;
  }
  return AcRx::kRetOK;
}
