#include "section_material.h"

#include <cmath>
#include <cwchar>

#include "lisp_filehelp.h"
#include "tvx_bind.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"

void Tvx_ParseMaterials(const std::vector<std::wstring>& lines, TvxMaterialTable* table) {
  table->names.clear();
  table->densities.clear();
  table->selected = 0;
  for (const std::wstring& raw : lines) {
    CString line(raw.c_str());
    line.Trim();
    if (line.IsEmpty()) continue;
    const int blank = line.Find(L' ');
    if (blank < 0) {
      table->selected = _wtoi(line);
      continue;
    }
    table->names.push_back(line.Left(blank));
    table->densities.push_back(line.Mid(blank + 1));
  }
  if (table->selected < 0 || table->selected >= static_cast<int>(table->names.size())) table->selected = 0;
}

const std::vector<std::wstring>& Tvx_DefaultMaterialLines() {
  static const std::vector<std::wstring> lines = {
      L"0",          L"硬鋼 7.86",          L"軟鋼 7.86",   L"バネ鋼 7.86", L"鋳鋼 7.96", L"鋳鉄 6.8",
      L"アルミニウム 2.7", L"ジュラルミン 2.8", L"銅 8.65", L"黄銅 8.65",   L"チタン 4.51", L"亜鉛 7.13",
  };
  return lines;
}

CString Tvx_MaterialPath(const CString& cfgFolder) {
  CString path;
  path.Format(L"%s\\TX_STMAT.DAT", (LPCTSTR)cfgFolder);
  return path;
}

namespace {

// A stored density no weight can be computed with is refused as the material dialog refuses it,
// so that the commands never weigh with it; the index follows its material, or goes to the first
// one when its own was refused.
void RefuseUnusableDensities(TvxMaterialTable* table) {
  TvxMaterialTable kept;
  bool refused = false;
  for (size_t i = 0; i < table->names.size(); ++i) {
    if (!Tvx_IsDensityText(table->densities[i])) {
      refused = true;
      continue;
    }
    if (static_cast<int>(i) == table->selected) kept.selected = static_cast<int>(kept.names.size());
    kept.names.push_back(table->names[i]);
    kept.densities.push_back(table->densities[i]);
  }
  if (!refused) return;
  acutPrintf(L"\n材質または比重が設定されていません");
  *table = std::move(kept);
}

}  // namespace

int TvxLoadMaterials(const CString& cfgFolder, TvxMaterialTable* table) {
  const CString path = Tvx_MaterialPath(cfgFolder);
  FILE* f = Tvx_OpenFileChecked(path, L"r");
  if (f == nullptr) {
    Tvx_ParseMaterials(Tvx_DefaultMaterialLines(), table);
    if (FILE* out = Tvx_OpenFileChecked(path, L"w")) {
      for (const std::wstring& line : Tvx_DefaultMaterialLines()) fwprintf(out, L"%s\n", line.c_str());
      fclose(out);
    }
    return static_cast<int>(table->names.size());
  }
  std::vector<std::wstring> lines;
  wchar_t buf[256];
  while (fgetws(buf, 256, f) != nullptr) lines.emplace_back(buf);
  fclose(f);
  Tvx_ParseMaterials(lines, table);
  RefuseUnusableDensities(table);
  // A table without a single material would leave the commands without a density.
  if (table->names.empty()) Tvx_ParseMaterials(Tvx_DefaultMaterialLines(), table);
  return static_cast<int>(table->names.size());
}

bool Tvx_SaveMaterials(const CString& cfgFolder, const TvxMaterialTable& table) {
  FILE* out = Tvx_OpenFileChecked(Tvx_MaterialPath(cfgFolder), L"w");
  if (out == nullptr) return false;
  fwprintf(out, L"%d\n", table.selected);
  for (size_t i = 0; i < table.names.size(); ++i)
    fwprintf(out, L"%s %s\n", (LPCTSTR)table.names[i], (LPCTSTR)table.densities[i]);
  return fclose(out) == 0;
}

namespace {

// A common text setting; the default is stored when the value is missing or empty.
CString SettingOrDefault(const TCHAR* key, const TCHAR* def) {
  TCHAR text[256] = L"";
  Tvx_GetCfgCmnStr(key, text, L"");
  CString value(text);
  value.Trim();
  if (value.IsEmpty()) {
    value = def;
    Tvx_SetCfgCmnStr(key, def);
  }
  return value;
}

}  // namespace

double TvxReadPropertyUnit() {
  return _wtof(SettingOrDefault(L"PropertyUnit", L"1.0"));
}

double TvxTogglePropertyUnit() {
  const bool centimetres = TvxReadPropertyUnit() != 1.0;
  Tvx_SetCfgCmnStr(L"PropertyUnit", centimetres ? L"1.0" : L"10.0");
  return centimetres ? 1.0 : 10.0;
}

void TvxLoadDetectionLimits(CString* upper, CString* lower) {
  *upper = SettingOrDefault(L"FrUppLim", L"1.0e-2");
  *lower = SettingOrDefault(L"FrLowLim", L"1.0e-8");
}

bool TvxStoreDetectionLimits(CString first, CString second) {
  first.Trim();
  second.Trim();
  if (first.IsEmpty() || second.IsEmpty()) return false;
  const double x = _wtof(first), y = _wtof(second);
  if (x < 0) first.Empty();
  if (y < 0) second.Empty();
  Tvx_SetCfgCmnStr(L"FrUppLim", x > y ? first : second);
  Tvx_SetCfgCmnStr(L"FrLowLim", x > y ? second : first);
  return true;
}

CString Tvx_RealToText(double value) {
  TCHAR text[64] = L"";
  acdbRToS(value, 1, 8, text);
  return text;
}

double Tvx_ZeroIfTiny(double value) {
  return Tvx_IsNearZero(value, 8) ? 0 : value;
}

bool Tvx_IsDensityText(const CString& text) {
  if (text.FindOneOf(L"0123456789") < 0 || !Tvx_IsSignedRealText(text)) return false;
  const double v = _wtof(text);
  return std::isfinite(v) && !Tvx_IsNotPositive(v, 6);
}

int Tvx_IsSignedRealText(const TCHAR* text) {
  bool digit = false, sign = false, point = false;
  for (const TCHAR* c = text; *c; ++c) {
    if (*c == L'+' || *c == L'-') {
      if (digit || sign || point) return 0;
      sign = true;
    } else if (*c == L'.') {
      if (point) return 0;
      point = true;
    } else if (*c >= L'0' && *c <= L'9') {
      digit = true;
    } else {
      return 0;
    }
  }
  return 1;
}
