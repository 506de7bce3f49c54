// The fixture of Varnex's in-process tests: a fresh settings record, the temporary folder C:\tmp
// and a definition C:\sym\a.PDF whose files the cases write.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "ed/ed.h"
#include "test_support.h"
#include "varnex.h"
#include "win/win.h"

namespace varnextest {

// Two prompted variables, V1 and V4 (V2 has none).
inline const char kTwoVars[] =
    "$VAR\r\nV00001 = PRO(\"呼び径\",10)\r\nV00002 = 20\r\nV00004 = PRO(\"長さ\",30)\r\n$GEO\r\n$CON\r\n$ATR\r\n";
// The table of two columns owned by V1 (width 6) and V4 (width 8, one decimal).
inline const char kExamplePmn[] =
    "\r\n2\r\n1\r\nV0001\r\n6\r\n0\r\n呼び径\r\n2\r\nV0004\r\n8\r\n1\r\n長さ\r\n2\r\n    10    25.0\r\n    12    30.5\r\n";

// UTF-8 text as the files hold it (code page 932).
inline std::string Sjis(const std::string& utf8) {
  return tvx_wide_to_ansi(tvx_utf8_to_wide(utf8));
}

class VarnexTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(tvxtest::UseFreshRegistry(), ERROR_SUCCESS);
    tvx_events_clear();
    tvx_ui_clear_events();
    tvx_transcript_clear();
    vb::TheApp().Title = L"PELMAR2";
    temp_ = tvxtest::SandboxDir() + "/tmp";
    sym_ = tvxtest::SandboxDir() + "/sym";
    std::filesystem::remove_all(temp_);
    std::filesystem::remove_all(sym_);
    std::filesystem::create_directories(temp_);
    std::filesystem::create_directories(sym_);
    Put(L"PmrTemp", L"C:\\tmp");
    Varnex() = VarnexState();
    Varnex().PmrTemp = L"C:\\tmp\\";
    Varnex().CurPdfPath = L"C:\\sym\\a.PDF";
  }
  void TearDown() override { tvx_events_clear(); }
  static void Put(const std::wstring& key, const std::wstring& value) { VarnexSaveSetting(key, value); }
  static std::wstring Get(const std::wstring& key) { return VarnexSetting(key, L"<none>"); }
  void Definition(const std::string& utf8) { tvxtest::WriteFile(sym_ + "/a.PDF", Sjis(utf8)); }
  // The table beside it, in the lower case the definition does not have: found without case.
  void Pmn(const std::string& bytes, const char* name = "a.pmn") {
    std::filesystem::remove(sym_ + "/a.pmn");
    std::filesystem::remove(sym_ + "/a.PMN");
    tvxtest::WriteFile(sym_ + "/" + name, bytes);
  }
  // Each row of a grid as "cell|cell|...".
  static std::vector<std::wstring> GridRows(vb::FlexGrid* g) {
    std::vector<std::wstring> out;
    for (int r = 0; r < g->Rows(); ++r) {
      std::wstring line;
      for (int c = 0; c < g->Cols(); ++c) line += (c ? L"|" : L"") + g->TextMatrix(r, c);
      out.push_back(line);
    }
    return out;
  }
  // Runs events one by one as the forms loop does, without its closing at the end of the stream.
  static void Do(const std::wstring& events) {
    size_t start = 0;
    while (start < events.size()) {
      size_t nl = events.find(L'\n', start);
      std::wstring line = events.substr(start, nl == std::wstring::npos ? std::wstring::npos : nl - start);
      start = nl == std::wstring::npos ? events.size() : nl + 1;
      if (line.rfind(L">> ", 0) == 0) line = line.substr(3);
      std::vector<std::wstring> words;
      size_t a = 0;
      while (a < line.size()) {
        size_t b = line.find(L' ', a);
        words.push_back(line.substr(a, b == std::wstring::npos ? std::wstring::npos : b - a));
        a = b == std::wstring::npos ? line.size() : b + 1;
      }
      if (words.empty()) continue;
      std::wstring verb = words.front();
      words.erase(words.begin());
      EXPECT_TRUE(vb::Dispatch(verb, words)) << tvx_to_utf8(line);
    }
  }
  static std::string Transcript() { return tvx_to_utf8(tvx_transcript()); }
  std::string temp_, sym_;
};

}  // namespace varnextest
