#include "ed/msgbox.h"

#include <cwchar>
#include <deque>

#include "ed/internal.h"
#include "ed/transcript.h"

namespace {
std::vector<TvxMsgBoxRecord> g_log;
std::deque<int> g_queued;
TvxMsgBoxSource g_source = nullptr;

// The answers by name: the ">> msgbox" directive's words and the transcript's spelling.
struct AnswerName {
  int id;
  const wchar_t* name;
};
const AnswerName kAnswerNames[] = {{IDOK, L"OK"},         {IDCANCEL, L"Cancel"},    {IDABORT, L"Abort"},
                                   {IDRETRY, L"Retry"},   {IDIGNORE, L"Ignore"},    {IDYES, L"Yes"},
                                   {IDNO, L"No"},         {IDCLOSE, L"Close"},      {IDHELP, L"Help"},
                                   {IDTRYAGAIN, L"TryAgain"}, {IDCONTINUE, L"Continue"}};

bool Offers(UINT type, int answer) {
  for (int b : tvx_msgbox_buttons(type))
    if (b == answer) return true;
  return false;
}
}  // namespace

std::vector<int> tvx_msgbox_buttons(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL:
      return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE:
      return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL:
      return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO:
      return {IDYES, IDNO};
    case MB_RETRYCANCEL:
      return {IDRETRY, IDCANCEL};
    case MB_CANCELTRYCONTINUE:
      return {IDCANCEL, IDTRYAGAIN, IDCONTINUE};
    default:
      return {IDOK};
  }
}

int tvx_msgbox_default(UINT type) {
  std::vector<int> buttons = tvx_msgbox_buttons(type);
  size_t index = (type & MB_DEFMASK) >> 8;
  return index < buttons.size() ? buttons[index] : buttons[0];
}

std::wstring tvx_msgbox_answer_name(int answer) {
  for (const AnswerName& a : kAnswerNames)
    if (a.id == answer) return a.name;
  return std::to_wstring(answer);
}

int tvx_msgbox_answer_from_name(const std::wstring& name) {
  for (const AnswerName& a : kAnswerNames)
    if (tvx_upper(name) == tvx_upper(a.name)) return a.id;
  wchar_t* end = nullptr;
  long n = std::wcstol(name.c_str(), &end, 10);
  return !name.empty() && *end == 0 && n > 0 ? static_cast<int>(n) : 0;
}

void tvx_msgbox_set_source(TvxMsgBoxSource source) {
  g_source = source;
}
void tvx_msgbox_queue_answer(int answer) {
  g_queued.push_back(answer);
}
const std::vector<TvxMsgBoxRecord>& tvx_msgbox_log() {
  return g_log;
}
void tvx_msgbox_clear_log() {
  g_log.clear();
}

int MessageBoxW(HWND, LPCWSTR text, LPCWSTR caption, UINT type) {
  TvxMsgBoxRecord box{caption ? caption : L"エラー", text ? text : L"", type, 0, false};
  int answer = 0;
  if (!g_queued.empty()) {
    answer = g_queued.front();
    g_queued.pop_front();
    box.scripted = true;
  } else if (g_source && g_source(box, &answer)) {
    box.scripted = true;
  }
  // An answer the box does not offer (a script's mistake) falls back to the default button.
  if (!box.scripted || !Offers(type, answer)) {
    answer = tvx_msgbox_default(type);
    box.scripted = false;
  }
  box.answer = answer;
  g_log.push_back(box);
  // Nobody sees the box on a console: the transcript shows it with the answer it got.
  tvx_transcript_line(L"[UI] message box \"" + box.caption + L"\": " + tvx_transcript_one_line(box.text) +
                      L" -> " + tvx_msgbox_answer_name(answer));
  return answer;
}

int AfxMessageBox(LPCWSTR text, UINT type, UINT) {
  return MessageBoxW(nullptr, text, TVX_HOST_CAPTION, type);
}

int acedAlert(const ACHAR* text) {
  MessageBoxW(nullptr, text, TVX_HOST_CAPTION, MB_OK | MB_ICONEXCLAMATION);
  return RTNORM;
}
