// The Layer View's options: one record loaded from the common store's "TvxLayerView" group, saved
// back to it, and written to and read from a settings file of the user's choosing.
#pragma once

#include "host.h"
#include "mfc/collections.h"

class CLayerViewSetting {
 public:
  CLayerViewSetting();
  ~CLayerViewSetting();
  CLayerViewSetting(const CLayerViewSetting&) = delete;
  CLayerViewSetting& operator=(const CLayerViewSetting&) = delete;

  void LoadFromStore();
  void SaveToStore();
  // The file dialogs, then the file. Export: "エキスポートに失敗しました。" when the file cannot be
  // made. Import: false when the user gave up (the record is then unchanged).
  void ExportToFile();
  bool ImportFromFile();
  bool ChooseImportFile();
  // The export file's name: ".def" appended unless the extension is "def" in any case.
  static CString ExportPath(const CString& chosen);
  // Writes the file's 53 + n lines; false when the file cannot be created.
  bool WriteFile(const CString& path) const;
  // Reads every key of the import file (set with SetImportFile) with the question on missing or
  // out-of-range values; false when the import was given up, the record then unchanged.
  bool ReadImportFile();
  // 0 taken, 1 another file was chosen, -1 given up. minimum/maximum null: any value is taken.
  int ReadFileValue(const TCHAR* section, const TCHAR* key, CString& value, const TCHAR* minimum,
                    const TCHAR* maximum, bool query);

  static double ZoomRatioFromIndex(int index) { return 1.1 + 0.1 * index; }
  static int IndexFromZoomRatio(double ratio);

  void SetDlgSize(SIZE size) {
    m_dlgWidth = size.cx;
    m_dlgHeight = size.cy;
  }
  SIZE GetDlgSize() const { return SIZE{m_dlgWidth, m_dlgHeight}; }
  int GetMainSplit() const { return m_mainSplit; }
  void SetMainSplit(int v) { m_mainSplit = v; }
  int GetListSplit() const { return m_listSplit; }
  void SetListSplit(int v) { m_listSplit = v; }
  int GetDoubleClickAction() const { return m_doubleClick; }
  void SetDoubleClickAction(int v) { m_doubleClick = v; }
  int GetWheelUpAction() const { return m_wheelUp; }
  void SetWheelUpAction(int v) { m_wheelUp = v; }
  int GetWheelDownAction() const { return m_wheelDown; }
  void SetWheelDownAction(int v) { m_wheelDown = v; }
  double GetZoomRatio() const { return m_zoomRatio; }
  void SetZoomRatio(double v) { m_zoomRatio = v; }
  bool GetParentBlockLayer() const { return m_parentBlock; }
  void SetParentBlockLayer(bool v) { m_parentBlock = v; }
  bool GetManualFilterCheck() const { return m_manualFilter; }
  void SetManualFilterCheck(bool v) { m_manualFilter = v; }
  int GetDefViewSize() const { return m_defViewSize; }
  void SetDefViewSize(int v) { m_defViewSize = v; }
  bool GetDivisionLock() const { return m_divisionLock; }
  void SetDivisionLock(bool v) { m_divisionLock = v; }
  int GetDivision() const { return m_division; }
  void SetDivision(int v) {
    if (!m_divisionLock) m_division = v;
  }
  bool GetSortLock() const { return m_sortLock; }
  void SetSortLock(bool v) { m_sortLock = v; }
  int GetSort() const { return m_sort; }
  void SetSort(int v) {
    if (!m_sortLock) m_sort = v;
  }
  void GetExcludedLayers(CStringArray& names) const;
  void SetExcludedLayers(const CStringArray& names);
  const CString& GetNewLayerName() const { return m_newLayerName; }
  void SetNewLayerName(const CString& v) { m_newLayerName = v; }
  bool GetGroupLock() const { return m_groupLock; }
  void SetGroupLock(bool v) { m_groupLock = v; }
  bool GetGroupDisplay() const { return m_groupDisplay; }
  void SetGroupDisplay(bool v) {
    if (!m_groupLock) m_groupDisplay = v;
  }
  bool GetSelectedInfoOnly() const { return m_infoSelect; }
  void SetSelectedInfoOnly(bool v) { m_infoSelect = v; }
  int GetInfoFlags() const { return m_infoFlags; }
  void SetInfoFlags(int v) { m_infoFlags = v; }
  int GetDimHome() const { return m_dimHome; }
  void SetDimHome(int v) { m_dimHome = v; }
  int GetDimPrecision() const { return m_dimDec; }
  void SetDimPrecision(int v) { m_dimDec = v; }
  int GetScaleMode() const { return m_scaleMode; }
  void SetScaleMode(int v) { m_scaleMode = v; }
  const CString& GetImportFile() const { return m_importFile; }
  void SetImportFile(const CString& v) { m_importFile = v; }
  double GetDlgPosRatioX() const { return m_posX; }
  void SetDlgPosRatioX(double v) { m_posX = v; }
  double GetDlgPosRatioY() const { return m_posY; }
  void SetDlgPosRatioY(double v) { m_posY = v; }

 private:
  int m_dlgWidth = 0, m_dlgHeight = 0, m_mainSplit = 0, m_listSplit = 0;
  int m_doubleClick = 0, m_wheelUp = 0, m_wheelDown = 0;
  double m_zoomRatio = 1.1;
  bool m_parentBlock = false, m_manualFilter = false;
  int m_defViewSize = 0;
  bool m_divisionLock = false;
  int m_division = 0;
  bool m_sortLock = false;
  int m_sort = 0;
  CStringArray m_excluded;
  CString m_newLayerName = L"画層";
  bool m_groupLock = false, m_groupDisplay = false, m_infoSelect = false;
  int m_infoFlags = -1;
  int m_dimHome = 0, m_dimDec = 0, m_scaleMode = 0;
  CString m_importFile;
  double m_posX = 0.0, m_posY = 0.0;
};

// Whether a confirmation of the bit is shown under the settings.
bool Tvx_LayerViewConfirms(const CLayerViewSetting& settings, int bit);
