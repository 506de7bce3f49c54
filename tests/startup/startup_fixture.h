// The real start-up module in a folder of the test's own: TvxStartUp.arx is copied into
// <sandbox>/app (drive C:), next to a ProductInfos.ini the test chooses. The doubles of the load
// list are found in the test-module folder; the real TvxDll.arx in the install folder.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "host.h"
#include "test_support.h"

namespace startuptest {

const wchar_t kRoot[] = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\";
const wchar_t kProfileKey[] = L"Software\\VELMOR SYSTEMS Inc.\\Tolvex\\2019\\TvxStd";
// What the GUI module prints when it starts.
const wchar_t kGuiBanner[] = L"\n***** Tolvex2019 ｺﾏﾝﾄﾞが利用可能です．*****\n";
// The GUI's one-time information box and the settings sheet it opens next (nothing answers it),
// as the transcript shows them.
const wchar_t kGuiInformationBox[] =
    L"[UI] message box \"Tolvex\": Tolvex 2019 には、次の便利なコマンドが追加されています。\\n"
    L"\u3000・AutoCAD ｽﾄﾚｯﾁｺﾏﾝﾄﾞ を強化したTolvex ｽﾄﾚｯﾁ ｺﾏﾝﾄﾞ\\n\u3000・備考を書き込める標準管理 ｺﾏﾝﾄﾞ\\n\\n"
    L"総合設定ﾀﾞｲｱﾛｸﾞで、これらの機能を利用するかどうか選択できます。 -> OK\n"
    L"[UI] dialog \"Tolvex   - 総合設定 -\" not answered: Cancel\n";

// The GUI variants beside the start-up module here are stand-ins that cannot be loaded, and the
// support path finds the installed one as TvxGUI.arx there: the customisation module then has no
// image source, says so once, and its answer to each of the first start's eight default tabs is
// that it is not initialised. (Where it is not built, the tool box's calls say it is missing.)
const wchar_t kCstNoImages[] = L"AutoCAD のﾘｿｰｽが見つかりません.";
inline std::wstring WithoutCstNotes(std::wstring text) {
  // (The box's line stands on a line of its own, the printed notes start theirs.)
  const std::wstring box = L"[UI] message box \"Tolvex2019\": " + std::wstring(kCstNoImages) + L" -> OK\n";
  for (const std::wstring& note : {std::wstring(L"\n cannot found TvxCst.arx."),
                                   std::wstring(L"\nDLL が初期化されていません."), L"\n" + box, box})
    for (size_t at = text.find(note); at != std::wstring::npos; at = text.find(note)) text.erase(at, note.size());
  return text;
}

inline std::wstring W(const std::string& s) {
  return tvx_from_utf8(s);
}

class StartupTest : public ::testing::Test {
 public:
  void SetUp() override {
    appDir_ = tvxtest::SandboxDir() + "/app";
    std::filesystem::create_directories(appDir_);
    std::filesystem::copy_file(tvxtest::BinDir() + "/TvxStartUp.arx", appDir_ + "/TvxStartUp.arx",
                               std::filesystem::copy_options::overwrite_existing);
    tvxtest::WriteFile(appDir_ + "/ProductInfos.ini",
                       "[ProductInfo]\r\nProductName_Full=Tolvex\r\nProductName_Short=Tolvex\r\n"
                       "ProductVersion=XX.XX.XX\r\nDornelSupport=0\r\n");
    // The GUI variants beside the start-up module (they are taken from there only); a support
    // folder of the test's own first on the support path, then the module's folder.
    tvxtest::WriteFile(appDir_ + "/TvxGUI1.ARX", "variant one");
    tvxtest::WriteFile(appDir_ + "/TvxGUI2.ARX", "variant two");
    support_ = tvxtest::SandboxDir() + "/support";
    std::filesystem::create_directories(support_);
    acedSetEnv(L"ACAD", (tvx_to_windows(support_) + L";" + tvx_to_windows(appDir_)).c_str());
    tvx_add_module_search_dir((tvxtest::TestBinDir() + "/startup").c_str());
    tvx_app_start();
    doc_ = tvx_doc_new();
    ASSERT_NE(doc_, nullptr);
  }

  void TearDown() override { tvx_app_quit(); }

  void WriteIni(const std::string& text) { tvxtest::WriteFile(appDir_ + "/ProductInfos.ini", text); }

  int Start() { return acedArxLoad(W(appDir_ + "/TvxStartUp.arx").c_str()); }

  static HMODULE Module() { return GetModuleHandleW(L"TvxStartUp.arx"); }

  template <class F>
  static F Export(const char* name) {
    return reinterpret_cast<F>(reinterpret_cast<void*>(GetProcAddress(Module(), name)));
  }

  static std::wstring LoadLog() {
    auto log = Export<const wchar_t* (*)()>("tvx_startup_load_log");
    return log ? log() : L"(no log)";
  }

  static std::vector<std::wstring> Loaded() {
    std::vector<std::wstring> names;
    resbuf* list = acedArxLoaded();
    for (resbuf* rb = list; rb; rb = rb->rbnext) names.emplace_back(rb->resval.rstring);
    if (list) acutRelRb(list);
    return names;
  }

  static void SetVersion(const wchar_t* version) {
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<wchar_t*>(version);
    tvx_sysvar_set_internal(L"ACADVER", &rb, false);
  }

  // The message boxes of the start-up, without the GUI's one-time information box (it belongs to
  // the first session of a profile, which every run here is) and the customisation module's
  // missing-image note (see WithoutCstNotes).
  static std::vector<TvxMsgBoxRecord> Boxes() {
    std::vector<TvxMsgBoxRecord> out;
    for (const TvxMsgBoxRecord& r : tvx_msgbox_log())
      if (r.type != MB_ICONINFORMATION && r.text != kCstNoImages) out.push_back(r);
    return out;
  }

  static void SetProfile(const wchar_t* name) {
    resbuf rb{};
    rb.restype = RTSTR;
    rb.resval.rstring = const_cast<wchar_t*>(name);
    tvx_sysvar_set_internal(L"CPROFILE", &rb, false);
  }

  // Runs a command line (and its answers) through the command processor.
  static void Type(const std::wstring& lines) {
    tvx_events_push(lines);
    tvx_command_loop(false);
  }

  // Registry fixtures below HKEY_CURRENT_USER.
  static void SetStr(const std::wstring& key, const wchar_t* name, const std::wstring& value) {
    HKEY h = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
        ERROR_SUCCESS);
    RegSetValueExW(h, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                   static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
    RegCloseKey(h);
  }
  static void SetDword(const std::wstring& key, const wchar_t* name, DWORD value) {
    HKEY h = nullptr;
    ASSERT_EQ(
        RegCreateKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &h, nullptr),
        ERROR_SUCCESS);
    RegSetValueExW(h, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), 4);
    RegCloseKey(h);
  }
  // The string value, or "(missing)".
  static std::wstring GetStr(const std::wstring& key, const wchar_t* name) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return L"(missing)";
    wchar_t buf[512] = L"";
    DWORD type = 0, size = sizeof(buf);
    LONG r = RegQueryValueExW(h, name, nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    RegCloseKey(h);
    return r == ERROR_SUCCESS ? std::wstring(buf) : L"(missing)";
  }
  static bool KeyExists(const std::wstring& key) {
    HKEY h = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, key.c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    RegCloseKey(h);
    return true;
  }

  std::string appDir_;
  std::string support_;
  AcApDocument* doc_ = nullptr;
};

}  // namespace startuptest
