// A session with the start-up module (so the settings hub, the GUI and the interpreter are
// loaded), a fresh drawing, and the interpreter's export at hand.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "hostcmds_fixture.h"
#include "module_session.h"
#include "test_support.h"

namespace lodtest {

using RunFile = int (*)(const wchar_t* path, const wchar_t* mode);

class LodraneTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_events_clear();
    tvx_app_start();
    ASSERT_NE(tvx_doc_new(), nullptr);
    ASSERT_NO_FATAL_FAILURE(tvxtest::LoadModules({L"Lodrane.arx"}));
    HMODULE module = GetModuleHandleW(L"Lodrane.arx");
    ASSERT_NE(module, nullptr);
    run_ = reinterpret_cast<RunFile>(reinterpret_cast<void*>(GetProcAddress(module, "dll_tvx_pelmar3_2")));
    ASSERT_NE(run_, nullptr);
    tvx_transcript_clear();
  }
  void TearDown() override {
    tvx_app_quit();
    tvxtest::FreeLeftModules();
  }

  // A definition file in the sandbox (UTF-8 source text written as the ANSI code page).
  static std::wstring Definition(const std::string& name, const std::string& text) {
    std::string path = tvxtest::SandboxDir() + "/" + name;
    tvxtest::WriteFile(path, ToAnsi(text));
    return tvx_to_windows(path);
  }
  static std::string ToAnsi(const std::string& utf8) {
    std::wstring w = tvx_from_utf8(utf8);
    int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), static_cast<int>(w.size()), nullptr, 0, nullptr, nullptr);
    std::string out(n, '\0');
    WideCharToMultiByte(CP_ACP, 0, w.c_str(), static_cast<int>(w.size()), out.data(), n, nullptr, nullptr);
    return out;
  }
  // pelmar.ret in the drawing's temporary folder.
  static void HandOver(const std::string& text) {
    resbuf rb;
    ASSERT_EQ(acedGetVar(L"TEMPPREFIX", &rb), RTNORM);
    std::string dir = tvx_to_posix(rb.resval.rstring);
    acutDelString(rb.resval.rstring);
    tvxtest::WriteFile(dir + "/pelmar.ret", ToAnsi(text));
  }
 public:
  static void SetDimscale(double value) {
    resbuf rb;
    rb.restype = RTREAL;
    rb.resval.rreal = value;
    ASSERT_EQ(acedSetVar(L"DIMSCALE", &rb), RTNORM);
  }
  // The report of a failed statement: the line, the caret under the failing word, the message.
  static std::string Report(const std::string& line, size_t column, const std::string& message) {
    return line + "\n" + std::string(column, ' ') + "^\n" + message + "\n\n\nエラー発生、処理を中止します。";
  }
 protected:
  // Runs a definition through the export with the input events queued; the transcript it left.
  int Run(const std::wstring& path, const wchar_t* mode, const std::wstring& events, std::string* transcript) {
    tvx_events_clear();
    tvx_events_push(events);
    tvx_transcript_clear();
    int rc = run_(path.c_str(), mode);
    *transcript = tvx_to_utf8(tvx_transcript());
    return rc;
  }

  RunFile run_ = nullptr;
};

}  // namespace lodtest
