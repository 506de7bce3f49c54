// A stand-in for the symbol selector kestrunsel.exe: its one form shows the request values as
// labels and has one box per answer value; OK writes the boxes that are not empty, any other end
// (the close box, the end of the events) answers as a cancel, RETMOD "0".
#include <memory>
#include <vector>

#include "console/program.h"
#include "mfc/forms.h"

namespace {

const wchar_t kApp[] = L"Tolvex2019\\TVXKESTRUNSEL";
const wchar_t kSection[] = L"Settings";
const wchar_t* const kRequest[] = {L"PartsFlg", L"NextFlg", L"SaveFlg", L"BlockHome"};
const wchar_t* const kAnswers[] = {L"RETPATH", L"RETMOD", L"scaleX", L"scaleY", L"SymbolRnd", L"BlockOvw", L"SymbolDwg"};

int Main() {
  vb::Form form(L"kestrunsel", L"kestrunsel");
  for (const wchar_t* name : kRequest)
    form.Add<vb::Label>(name)->SetCaption(vb::GetSetting(kApp, kSection, name, L"<none>"));
  std::vector<vb::TextBox*> boxes;
  for (const wchar_t* name : kAnswers) boxes.push_back(form.Add<vb::TextBox>(name));
  bool answered = false;
  auto* ok = form.Add<vb::CommandButton>(L"OK");
  ok->SetCaption(L"OK");
  ok->Click = [&] {
    for (size_t i = 0; i < boxes.size(); ++i)
      if (!boxes[i]->Text().empty()) vb::SaveSetting(kApp, kSection, kAnswers[i], boxes[i]->Text());
    answered = true;
    form.Unload();
  };
  form.OnUnload = [&](int&) {
    if (!answered) vb::SaveSetting(kApp, kSection, L"RETMOD", L"0");
  };
  form.Show(vb::vbModal);
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  return tvx_program_main(argc, argv, "kestrunsel", [] { return Main(); });
}
