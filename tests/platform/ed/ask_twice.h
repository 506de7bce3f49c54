// For the tests of host commands that wait between acedCommandS calls: a host command with two text
// prompts that records its answers, and a reactor that logs the command events.
#pragma once

#include <string>
#include <vector>

#include "ed/ed.h"

namespace asktwice {

struct Recorder : AcEditorReactor {
  std::wstring log;
  void commandWillStart(const ACHAR* c) override { log += L"will:" + std::wstring(c) + L" "; }
  void commandEnded(const ACHAR* c) override { log += L"ended:" + std::wstring(c) + L" "; }
  void commandCancelled(const ACHAR* c) override { log += L"cancelled:" + std::wstring(c) + L" "; }
};

inline std::vector<std::wstring> g_answers;

inline int AskTwice() {
  for (const wchar_t* prompt : {L"\n1 つ目: ", L"\n2 つ目: "}) {
    wchar_t buf[64] = L"";
    if (acedGetString(0, prompt, buf) != RTNORM) {
      g_answers.push_back(L"<cancel>");
      return RTCAN;
    }
    g_answers.push_back(buf);
  }
  return RTNORM;
}

}  // namespace asktwice
