// One drawing with the real TvxDll.arx loaded, and helpers to evaluate LISP and run scripts.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "ed/app.h"
#include "ed/cmdproc.h"
#include "ed/docs.h"
#include "ed/events.h"
#include "ed/lisp.h"
#include "ed/transcript.h"
#include "win/modules.h"

class HubSelFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    doc_ = tvx_doc_new();
    ASSERT_NE(doc_, nullptr);
    ASSERT_EQ(acedArxLoad(L"TvxDll.arx"), RTNORM);
    module_ = GetModuleHandleW(L"TvxDll.arx");
    ASSERT_NE(module_, nullptr);
    tvx_transcript_clear();
  }
  void TearDown() override {
    tvx_events_clear();
    if (GetModuleHandleW(L"TvxDll.arx")) acedArxUnload(L"TvxDll.arx");
  }

  template <class F>
  F Export(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(module_, name)));
  }

  // Evaluates LISP text; the printed value, or "<error>" when the handler failed.
  std::wstring Eval(const std::wstring& text) {
    resbuf* result = nullptr;
    if (tvx_lisp_eval(text, &result) != RTNORM) return L"<error>";
    std::wstring s = tvx_lisp_format(result);
    acutRelRb(result);
    return s;
  }
  // Evaluates with answers queued in the event stream.
  std::wstring EvalWith(const std::wstring& text, const std::wstring& answers) {
    tvx_events_clear();
    tvx_events_push(answers, L"test");
    return Eval(text);
  }
  void RunScript(const std::wstring& script) {
    tvx_events_clear();
    tvx_events_push(script, L"test");
    tvx_command_loop(false);
  }
  static bool Has(const std::wstring& text, const std::wstring& part) {
    return text.find(part) != std::wstring::npos;
  }

  AcApDocument* doc_ = nullptr;
  HMODULE module_ = nullptr;
};
