#include "layerview/lv_settings.h"

#include <algorithm>
#include <cmath>

#include "tvx_bind.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

constexpr double kTolerance = 1e-6;
// The store numbers its excluded-layer keys with two digits.
constexpr int kMaxStoreNames = 100;
// A value of the profile-string reader: at most 259 characters.
constexpr DWORD kValueSize = 260;
constexpr TCHAR kDefaultFile[] = L"LvsetDef.def";
constexpr TCHAR kFilter[] = L"Setting Files (*.def)|*.def|";

CString Key(const TCHAR* name) {
  CString key;
  key.Format(L"TvxLayerView/%s", name);
  return key;
}

int GetInt(const TCHAR* name, int def) {
  return Tvx_GetCfgCmnInt(Key(name), def);
}
void SetInt(const TCHAR* name, int value) {
  Tvx_SetCfgCmnInt(Key(name), value);
}

CString ListKey(int i) {
  CString key;
  key.Format(L"TvxLayerView/InappLayList%02d", i);
  return key;
}

// The DPI scaler's inverse, in reals: the value again at 96 dots per inch (mode 0: unchanged). A
// percentage of 0 (the scaler never read a window) leaves the value unchanged rather than dividing
// by it.
double UnscaleDouble(const CTvxDpi& dpi, double value) {
  if (dpi.m_nMode == 0) return value;
  int percent = dpi.m_nMode == 1 ? dpi.m_nFirstPercent : dpi.m_nPercent;
  return percent == 0 ? value : value * 100.0 / percent;
}

CWnd* Desktop() {
  return CWnd::GetDesktopWindow();
}

bool AskAnotherFile() {
  return MessageBoxW(::GetDesktopWindow(), L"選択された設定ファイルが間違っています。再選択しますか",
                     L"設定ファイル選択エラー", MB_ICONWARNING | MB_YESNO) == IDYES;
}

}  // namespace

CLayerViewSetting::CLayerViewSetting() = default;

CLayerViewSetting::~CLayerViewSetting() {
  m_excluded.RemoveAll();
}

int CLayerViewSetting::IndexFromZoomRatio(double ratio) {
  for (int k = 0; k <= 9; ++k)
    if (ratio <= ZoomRatioFromIndex(k) + kTolerance) return k;
  return 0;
}

void CLayerViewSetting::GetExcludedLayers(CStringArray& names) const {
  names.RemoveAll();
  for (INT_PTR i = 0; i < m_excluded.GetSize(); ++i) names.Add(m_excluded[i]);
}

void CLayerViewSetting::SetExcludedLayers(const CStringArray& names) {
  m_excluded.RemoveAll();
  for (INT_PTR i = 0; i < names.GetSize(); ++i) m_excluded.Add(names[i]);
}

bool Tvx_LayerViewConfirms(const CLayerViewSetting& settings, int bit) {
  if (!settings.GetSelectedInfoOnly() || settings.GetInfoFlags() == -1) return true;
  return (settings.GetInfoFlags() & bit) != 0;
}

// ---- the store ----

void CLayerViewSetting::LoadFromStore() {
  m_dlgWidth = g_tvxDpi.Scale(GetInt(L"DlgSizeX", 0));
  m_dlgHeight = g_tvxDpi.Scale(GetInt(L"DlgSizeY", 0));
  m_mainSplit = g_tvxDpi.Scale(GetInt(L"MainDlgSplitSize", 0));
  m_listSplit = g_tvxDpi.Scale(GetInt(L"ListDlgSplitSize", 0));
  m_doubleClick = GetInt(L"DefaultAction", 1);
  m_wheelUp = GetInt(L"WheelUpAction", 1);
  m_wheelDown = GetInt(L"WheelDownAction", 2);
  m_zoomRatio = ZoomRatioFromIndex(GetInt(L"ZoomRatio", 9));
  m_parentBlock = GetInt(L"ParentBlockView", 0) == 1;
  m_manualFilter = true;
  m_divisionLock = GetInt(L"DivisionLock", 0) == 1;
  m_division = GetInt(L"BySize", 2);
  m_sortLock = GetInt(L"SortLock", 0) == 1;
  m_sort = GetInt(L"Sort", 0);
  m_defViewSize = GetInt(L"DefViewSize", 1);

  int count = GetInt(L"InappLayListLot", -1);
  m_excluded.RemoveAll();
  if (count == -1) {
    m_excluded.Add(L"DEFPOINTS");
    m_excluded.Add(L"TVXPAPERSIZE");
  } else {
    // A damaged count reads no more keys than the store can number.
    count = Tvx_ClampCount(count, kMaxStoreNames);
    for (int i = 0; i < count; ++i) {
      TCHAR name[256] = L"";
      if (Tvx_GetCfgCmnStr(ListKey(i), name, L"*") == 1 && wcscmp(name, L"*") != 0) m_excluded.Add(name);
    }
  }

  TCHAR format[256] = L"";
  m_newLayerName = Tvx_GetCfgCmnStr(Key(L"NewNameFormat"), format, L"") == 1 ? CString(format) : CString(L"画層");
  m_groupLock = GetInt(L"IsGroupLock", 0) == 1;
  m_groupDisplay = GetInt(L"IsGroup", 0) == 1;
  m_infoSelect = GetInt(L"InfoDlgSelect", 0) == 1;
  m_infoFlags = GetInt(L"InfoDlgSelFlag", -1);
  m_dimHome = GetInt(L"ModyDimHome", 0);
  m_dimDec = GetInt(L"ModyDimDec", 0);
  m_scaleMode = GetInt(L"SizeChangeMode", 0);
  m_posX = Tvx_GetCfgCmnReal(Key(L"CadDlgPosRatioX"), 0.0);
  m_posY = Tvx_GetCfgCmnReal(Key(L"CadDlgPosRatioY"), 0.0);
}

void CLayerViewSetting::SaveToStore() {
  SetInt(L"DlgSizeX", static_cast<int>(UnscaleDouble(g_tvxDpi, m_dlgWidth)));
  SetInt(L"DlgSizeY", static_cast<int>(UnscaleDouble(g_tvxDpi, m_dlgHeight)));
  SetInt(L"MainDlgSplitSize", static_cast<int>(UnscaleDouble(g_tvxDpi, m_mainSplit)));
  SetInt(L"ListDlgSplitSize", static_cast<int>(UnscaleDouble(g_tvxDpi, m_listSplit)));
  SetInt(L"DefaultAction", m_doubleClick);
  SetInt(L"WheelUpAction", m_wheelUp);
  SetInt(L"WheelDownAction", m_wheelDown);
  SetInt(L"ZoomRatio", IndexFromZoomRatio(m_zoomRatio));
  SetInt(L"ParentBlockView", m_parentBlock ? 1 : 0);
  SetInt(L"AutoFilter", m_parentBlock ? 1 : 0);
  SetInt(L"DivisionLock", m_divisionLock ? 1 : 0);
  SetInt(L"BySize", m_division);
  SetInt(L"SortLock", m_sortLock ? 1 : 0);
  SetInt(L"Sort", m_sort);
  SetInt(L"DefViewSize", m_defViewSize);

  int count = static_cast<int>(m_excluded.GetSize());
  SetInt(L"InappLayListLot", count);
  for (int i = 0; i < count; ++i) Tvx_SetCfgCmnStr(ListKey(i), m_excluded[i]);
  for (int i = count; i <= 99; ++i) thunk_tvx_delcfgCmn(ListKey(i));

  if (m_newLayerName.IsEmpty()) m_newLayerName = L"画層";
  Tvx_SetCfgCmnStr(Key(L"NewNameFormat"), m_newLayerName);
  SetInt(L"IsGroupLock", m_groupLock ? 1 : 0);
  SetInt(L"IsGroup", m_groupDisplay ? 1 : 0);
  SetInt(L"InfoDlgSelect", m_infoSelect ? 1 : 0);
  SetInt(L"InfoDlgSelFlag", m_infoFlags);
  SetInt(L"ModyDimHome", m_dimHome);
  SetInt(L"ModyDimDec", m_dimDec);
  SetInt(L"SizeChangeMode", m_scaleMode);
  Tvx_SetCfgCmnReal(Key(L"CadDlgPosRatioX"), m_posX);
  Tvx_SetCfgCmnReal(Key(L"CadDlgPosRatioY"), m_posY);
}

// ---- the settings file ----

CString CLayerViewSetting::ExportPath(const CString& chosen) {
  int dot = chosen.ReverseFind(L'.');
  int slash = std::max(chosen.ReverseFind(L'\\'), chosen.ReverseFind(L'/'));
  if (dot > slash && chosen.Mid(dot + 1).CompareNoCase(L"def") == 0) return chosen;
  return chosen + L".def";
}

void CLayerViewSetting::ExportToFile() {
  CFileDialog dialog(FALSE, L"lvset", kDefaultFile, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                     kFilter, Desktop());
  if (dialog.DoModal() != IDOK) return;
  if (!WriteFile(ExportPath(dialog.GetPathName()))) AfxMessageBox(L"エキスポートに失敗しました。", MB_OK);
}

bool CLayerViewSetting::WriteFile(const CString& path) const {
  // Text mode in the system's multibyte code page: every line ends CR LF.
  FILE* file = _wfopen(path, L"wt");
  if (!file) return false;
  auto line = [file](const TCHAR* text) { fwprintf(file, L"%s\n", text); };
  line(L";**************************");
  line(L";* 画層 View 設定ファイル *");
  line(L";**************************");
  line(L";+--------------------------------+");
  line(L";+ マウスの操作について +");
  line(L";+--------------------------------+");
  line(L"[MouseOption]");
  fwprintf(file, L"DoubleClickType=%d\n", m_doubleClick);
  fwprintf(file, L"WheelUpAction=%d\n", m_wheelUp);
  fwprintf(file, L"WheelDownAction=%d\n", m_wheelDown);
  fwprintf(file, L"ZoomRatio=%.1f\n", m_zoomRatio);
  line(L";+----------------+");
  line(L";+ 画面表示の設定 +");
  line(L";+----------------+");
  line(L"[ViewSetting]");
  fwprintf(file, L"ParentBlockSel=%d\n", m_parentBlock ? 1 : 0);
  fwprintf(file, L"ManualFilterCheck=%d\n", m_manualFilter ? 1 : 0);
  fwprintf(file, L"DivisionLock=%d\n", m_divisionLock ? 1 : 0);
  fwprintf(file, L"SelDivision=%d\n", m_division);
  fwprintf(file, L"SortLock=%d\n", m_sortLock ? 1 : 0);
  fwprintf(file, L"Sort=%d\n", m_sort);
  fwprintf(file, L"InAppLayerLot=%d\n", static_cast<int>(m_excluded.GetSize()));
  for (INT_PTR i = 0; i < m_excluded.GetSize(); ++i)
    fwprintf(file, L"InAppLayerName%02d=%s\n", static_cast<int>(i), static_cast<const TCHAR*>(m_excluded[i]));
  fwprintf(file, L"DefViewSize=%d\n", m_defViewSize);
  line(L";+----------------+");
  line(L";+ 新規画層の設定 +");
  line(L";+----------------+");
  line(L"[NewLayerSetting]");
  fwprintf(file, L"NameFormat=%s\n", static_cast<const TCHAR*>(m_newLayerName));
  line(L";+------------+");
  line(L";+ 分類の設定 +");
  line(L";+------------+");
  line(L"[GroupSetting]");
  fwprintf(file, L"GroupLock=%d\n", m_groupLock ? 1 : 0);
  fwprintf(file, L"SelGroup=%d\n", m_groupDisplay ? 1 : 0);
  line(L";+----------------------+");
  line(L";+ 確認ダイアログの設定 +");
  line(L";+----------------------+");
  line(L"[InfoDlgSetting]");
  fwprintf(file, L"InfoDlgSelect=%d\n", m_infoSelect ? 1 : 0);
  fwprintf(file, L"InfoSelectFlag=%d\n", m_infoFlags);
  line(L";+-----------------+");
  line(L";+ CADモードの設定 +");
  line(L";+-----------------+");
  line(L"[CadEntModyDlgSetting]");
  fwprintf(file, L"DimHome=%d\n", m_dimHome);
  fwprintf(file, L"DimDec=%d\n", m_dimDec);
  fwprintf(file, L"SizeChange=%d\n", m_scaleMode);
  line(L";+---------------+");
  line(L";+ CAD操作の設定 +");
  line(L";+---------------+");
  line(L"[CadOperationMode]");
  fwprintf(file, L"PosRatioX=%f\n", m_posX);
  fwprintf(file, L"PosRatioY=%f\n", m_posY);
  bool written = ferror(file) == 0;
  return fclose(file) == 0 && written;
}

bool CLayerViewSetting::ChooseImportFile() {
  CFileDialog dialog(TRUE, L"lvset", kDefaultFile, OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST,
                     kFilter, Desktop());
  if (dialog.DoModal() != IDOK) return false;
  m_importFile = dialog.GetPathName();
  return true;
}

bool CLayerViewSetting::ImportFromFile() {
  if (!ChooseImportFile()) return false;
  return ReadImportFile();
}

int CLayerViewSetting::ReadFileValue(const TCHAR* section, const TCHAR* key, CString& value, const TCHAR* minimum,
                                     const TCHAR* maximum, bool query) {
  TCHAR buffer[kValueSize] = L"";
  GetPrivateProfileStringW(section, key, L"", buffer, kValueSize, m_importFile);
  value = buffer;
  bool taken;
  if (value.IsEmpty() && query) {
    taken = false;
  } else if (!minimum || !maximum) {
    taken = true;
  } else if (wcschr(minimum, L'.')) {
    double v = _wtof(value), lo = _wtof(minimum), hi = _wtof(maximum);
    taken = v >= lo - kTolerance && v <= hi + kTolerance;
  } else {
    int v = _wtoi(value);
    taken = _wtoi(minimum) <= v && v <= _wtoi(maximum);
  }
  if (taken) return 0;
  if (AskAnotherFile() && ChooseImportFile()) return 1;
  return -1;
}

bool CLayerViewSetting::ReadImportFile() {
  struct Row {
    const TCHAR* section;
    const TCHAR* key;
    const TCHAR* minimum;
    const TCHAR* maximum;
  };
  // Before and after the excluded names, in the file's order.
  static const Row kBefore[] = {
      {L"MouseOption", L"DoubleClickType", L"0", L"5"},  {L"MouseOption", L"WheelUpAction", L"0", L"2"},
      {L"MouseOption", L"WheelDownAction", L"0", L"2"},  {L"MouseOption", L"ZoomRatio", L"1.1", L"2.0"},
      {L"ViewSetting", L"ParentBlockSel", L"0", L"1"},   {L"ViewSetting", L"ManualFilterCheck", L"0", L"1"},
      {L"ViewSetting", L"DivisionLock", L"0", L"1"},     {L"ViewSetting", L"SelDivision", L"0", L"4"},
      {L"ViewSetting", L"SortLock", L"0", L"1"},         {L"ViewSetting", L"Sort", L"0", L"1"},
      {L"ViewSetting", L"DefViewSize", L"0", L"1"},      {L"ViewSetting", L"InAppLayerLot", nullptr, nullptr},
  };
  static const Row kAfter[] = {
      {L"NewLayerSetting", L"NameFormat", nullptr, nullptr},
      {L"GroupSetting", L"GroupLock", L"0", L"1"},
      {L"GroupSetting", L"SelGroup", L"0", L"1"},
      {L"InfoDlgSetting", L"InfoDlgSelect", L"0", L"1"},
      {L"InfoDlgSetting", L"InfoSelectFlag", nullptr, nullptr},
      {L"CadEntModyDlgSetting", L"DimHome", L"0", L"1"},
      {L"CadEntModyDlgSetting", L"DimDec", L"0", L"1"},
      {L"CadEntModyDlgSetting", L"SizeChange", L"0", L"1"},
      {L"CadOperationMode", L"PosRatioX", nullptr, nullptr},
      {L"CadOperationMode", L"PosRatioY", nullptr, nullptr},
  };
  constexpr int kBeforeCount = sizeof(kBefore) / sizeof(kBefore[0]);
  constexpr int kAfterCount = sizeof(kAfter) / sizeof(kAfter[0]);
  CString before[kBeforeCount], after[kAfterCount];
  CStringArray names;
  for (;;) {
    names.RemoveAll();
    int result = 0;
    for (int i = 0; i < kBeforeCount && result == 0; ++i)
      result = ReadFileValue(kBefore[i].section, kBefore[i].key, before[i], kBefore[i].minimum, kBefore[i].maximum,
                             true);
    if (result == 1) continue;
    if (result == -1) return false;
    // A damaged count asks for no more names than the store can keep.
    int count = Tvx_ClampCount(_wtoi(before[kBeforeCount - 1]), kMaxStoreNames);
    for (int i = 0; i < count; ++i) {
      CString key, name;
      key.Format(L"InAppLayerName%02d", i);
      if (ReadFileValue(L"ViewSetting", key, name, nullptr, nullptr, true) == 0) names.Add(name);
    }
    for (int i = 0; i < kAfterCount && result == 0; ++i)
      result = ReadFileValue(kAfter[i].section, kAfter[i].key, after[i], kAfter[i].minimum, kAfter[i].maximum, true);
    if (result == 1) continue;
    if (result == -1) return false;
    break;
  }
  m_doubleClick = _wtoi(before[0]);
  m_wheelUp = _wtoi(before[1]);
  m_wheelDown = _wtoi(before[2]);
  m_zoomRatio = _wtof(before[3]);
  m_parentBlock = _wtoi(before[4]) == 1;
  m_manualFilter = _wtoi(before[5]) == 1;
  m_divisionLock = _wtoi(before[6]) == 1;
  m_division = _wtoi(before[7]);
  m_sortLock = _wtoi(before[8]) == 1;
  m_sort = _wtoi(before[9]);
  m_defViewSize = _wtoi(before[10]);
  SetExcludedLayers(names);
  m_newLayerName = after[0];
  m_groupLock = _wtoi(after[1]) == 1;
  m_groupDisplay = _wtoi(after[2]) == 1;
  m_infoSelect = _wtoi(after[3]) == 1;
  m_infoFlags = _wtoi(after[4]);
  m_dimHome = _wtoi(after[5]);
  m_dimDec = _wtoi(after[6]);
  m_scaleMode = _wtoi(after[7]);
  m_posX = _wtof(after[8]);
  m_posY = _wtof(after[9]);
  return true;
}
