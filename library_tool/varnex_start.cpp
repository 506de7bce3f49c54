// The start of Varnex: the request from the settings record and pelmar.ret2, and the first window.
#include "varnex.h"
#include "varnex_pmrmain.h"

const wchar_t kVarnexApp[] = L"Tolvex2019\\Pelmar2";
const wchar_t kVarnexSection[] = L"Settings";

std::wstring VarnexSetting(const std::wstring& key, const std::wstring& defaultValue) {
  return vb::GetSetting(kVarnexApp, kVarnexSection, key, defaultValue);
}

int VarnexSettingInt(const std::wstring& key, int defaultValue) {
  return vb::GetSettingInt(kVarnexApp, kVarnexSection, key, static_cast<short>(defaultValue));
}

void VarnexSaveSetting(const std::wstring& key, const std::wstring& value) {
  vb::SaveSetting(kVarnexApp, kVarnexSection, key, value);
}

VarnexState& Varnex() {
  static VarnexState state;
  return state;
}

std::wstring BesideDefinition(const std::wstring& pdfPath, const std::wstring& ext) {
  return (pdfPath.size() >= 4 ? pdfPath.substr(0, pdfPath.size() - 4) : std::wstring()) + ext;
}

std::wstring WorkDbPath() {
  return Varnex().PmrTemp + L"PELMARNOW.mdb";
}

void ReadStartSettings() {
  VarnexState& s = Varnex();
  s = VarnexState();
  s.PmrNxt = VarnexSettingInt(L"PmrNxt", 0);
  s.PmrHome = VarnexSetting(L"PmrHome", L"");
  s.PmrMode = VarnexSettingInt(L"PmrMode", 2);
  s.PmrTemp = VarnexSetting(L"PmrTemp", L"");
  // The launcher writes only 2, 3 and 4: anything else is a selection and variable input.
  if (s.PmrMode != 3 && s.PmrMode != 4) s.PmrMode = 2;
  if (!s.PmrHome.empty() && s.PmrHome.back() != L'\\') s.PmrHome += L'\\';
  if (!s.PmrTemp.empty() && s.PmrTemp.back() != L'\\') s.PmrTemp += L'\\';

  std::wstring line1, line2 = L"ZIDIVUV2";
  const std::wstring ret2 = s.PmrTemp + L"pelmar.ret2";
  int f = vb::OpenSharedFile(ret2, vb::ForInput);
  if (f) {
    std::wstring second;
    if (vb::LineInput(f, &line1) && vb::LineInput(f, &second)) line2 = second;
    vb::CloseFile(f);
  }
  s.UseUserDb = s.PmrMode == 3 || line2 == L"PELMAR";
  if (s.PmrNxt == 1 || s.PmrMode == 4) {
    if (line1 == L"NO SELECT") {
      s.CurPdfPath.clear();
      return;
    }
    s.CurPdfPath = line1;
    s.DbPathMain = s.PmrHome + (s.UseUserDb ? L"PelmarUsr.mdb" : L"Pelmar2.mdb");
  }
}

int Varnex_Main() {
  vb::TheApp().Title = L"PELMAR2";
  ReadStartSettings();
  if (Varnex().CurPdfPath.empty()) {
    PmrMain selection;
    selection.Run();
    return 0;
  }
  PmrVedt window;
  window.Run();
  return 0;
}
