// tvx_form_child: a stand-alone program built on the platform, as the library and symbol tools
// are. It shows a settings form (CHILD: Text1, cmdOK, cmdCancel; with the argument "dialog" a
// framework dialog instead); on OK it asks whether to save, and writes the text into the shared
// registry ("TvxChildTest", "Settings", "Value"), else writes "CANCEL". "env FILE" writes
// the run's settings it inherited; "run PROGRAM ARGS..." starts PROGRAM by its mapped name and
// exits with its exit code. With the argument
// "nested" it first starts itself once more ("TvxChild.exe") and waits.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "console/program.h"
#include "ed/ed.h"
#include "mfc/forms.h"
#include "mfc/mfc.h"
#include "mfc/ui_events.h"
#include "win/win.h"
#include "win/outside.h"

namespace {

class SettingsForm : public CDialog {
 public:
  SettingsForm() {
    TvxDlgTemplate t;
    t.caption = L"子の設定";
    t.cx = 160;
    t.cy = 60;
    t.items = {{1001, L"Edit", L"", ES_AUTOHSCROLL | WS_TABSTOP, 10, 10, 100, 14},
               {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 10, 35, 50, 14},
               {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 70, 35, 50, 14}};
    SetTemplate(t);
  }
  std::wstring text;

 protected:
  void OnOK() override {
    wchar_t buf[256] = {};
    ::GetDlgItemTextW(m_hWnd, 1001, buf, 256);
    text = buf;
    CDialog::OnOK();
  }
};

int Body(int argc, char** argv) {
  // "env FILE": what the run handed down, for the process tests.
  if (argc > 2 && std::string(argv[1]) == "env") {
    FILE* f = std::fopen(argv[2], "w");
    if (!f) return 5;
    for (const char* v : {"TVX_REGISTRY", "TVX_TEMP", "TVX_SANDBOX", "TVX_INSTALL_DIR"})
      std::fprintf(f, "%s=%s\n", v, std::getenv(v) ? std::getenv(v) : "");
    std::fprintf(f, "registry=%s\n", tvx_registry_path().c_str());
    std::fclose(f);
    return 0;
  }
  if (argc > 2 && std::string(argv[1]) == "run") {
    std::wstring cmd;
    for (int i = 2; i < argc; ++i) cmd += (i > 2 ? L" \"" : L"\"") + tvx_utf8_to_wide(argv[i]) + L"\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 6;
    WaitForSingleObject(pi.hProcess, INFINITE);
    DWORD code = 99;
    GetExitCodeProcess(pi.hProcess, &code);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
    return static_cast<int>(code);
  }
  if (argc > 1 && std::string(argv[argc - 1]) == "nested") {
    char self[4096] = {};
    ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
    if (n > 0) tvx_set_program_map(L"TvxChild.exe", std::string(self, static_cast<size_t>(n)));
    std::wstring cmd = L"\"TvxChild.exe\"";
    STARTUPINFOW si{};
    si.cb = sizeof si;
    PROCESS_INFORMATION pi{};
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return 4;
    WaitForSingleObject(pi.hProcess, INFINITE);
    CloseHandle(pi.hProcess);
    CloseHandle(pi.hThread);
  }
  if (argc > 1 && std::string(argv[1]) == "dialog") {
    SettingsForm form;
    INT_PTR r = form.DoModal();
    if (r == IDOK && vb::MsgBox(L"設定を保存しますか?", vb::vbYesNo | vb::vbQuestion) == vb::vbYes) {
      vb::SaveSetting(L"TvxChildTest", L"Settings", L"Value", form.text);
      return 0;
    }
    vb::SaveSetting(L"TvxChildTest", L"Settings", L"Value", L"CANCEL");
    return 3;
  }
  // The form of the stand-alone programs: CHILD.Text1, CHILD.cmdOK, CHILD.cmdCancel; a new size
  // is written to the transcript.
  vb::Form form(L"CHILD", L"子の設定");
  form.Move(0, 0, 4200, 1800);
  form.SetTopMost(true);
  auto* text = form.Add<vb::TextBox>(L"Text1");
  text->Move(150, 150, 3000, 300);
  auto* ok = form.Add<vb::CommandButton>(L"cmdOK");
  ok->SetCaption(L"OK");
  auto* cancel = form.Add<vb::CommandButton>(L"cmdCancel");
  cancel->SetCaption(L"キャンセル");
  std::wstring saved = L"CANCEL";
  int status = 3;
  ok->Click = [&] {
    if (vb::MsgBox(L"設定を保存しますか?", vb::vbYesNo | vb::vbQuestion) == vb::vbYes) {
      saved = text->Text();
      status = 0;
    }
    form.Unload();
  };
  cancel->Click = [&] { form.Unload(); };
  // A size the user gave the form (not the one it opens with) is written out.
  form.Resize = [&] {
    if (form.Width != 4200 || form.Height != 1800)
      tvx_ui_note(L"[UI] CHILD " + std::to_wstring(int(form.Width)) + L" x " + std::to_wstring(int(form.Height)));
  };
  form.Show(vb::vbModal);
  vb::SaveSetting(L"TvxChildTest", L"Settings", L"Value", saved);
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  return tvx_program_main(argc, argv, "tvx_form_child", [&] { return Body(argc, argv); });
}
