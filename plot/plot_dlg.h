// The plot dialog (template 101): its data, the settings it loads and saves, and the settings it
// writes into the layout before a plot or a preview.
#pragma once

#include "host.h"
#include "plot_record.h"
#include "tvx_dpi.h"

class AcApDocument;

class CMyPlot : public CDialog {
 public:
  enum { IDD = 101 };
  explicit CMyPlot(CWnd* parent);
  ~CMyPlot() override;

  int LoadSettings();
  bool SaveSettings();
  // 1 when a preview was started, else 0.
  int ApplyToLayout(int preview);
  void HidePartsInfo();
  void ShowPartsInfo();

  // Dialog parts (plot_dlgpaper.cpp, plot_dlgdetails.cpp, plot_dlgbuttons.cpp).
  void FillPaperList();
  void UpdateButtons();
  void StoreDeviceState(int device);
  void ShowPaperDetails();
  void ShowOrientation();
  // 1 when the centred origin was shown (or centring is off).
  int ShowCentredOrigin();
  void ShowDrawingScale();
  void ReadPaperFields();
  void GatherValues();
  void ShowOutputScale();
  int ListDeviceMedia(class CDlgPaper* dlg, int withSizes);
  // 連続図面出力: the drawings, the paper check, the confirmation and the output folder.
  void OnBatch();
  PlotDevice* CurrentDevice();
  paper* CurrentPaper();

  CWnd* m_pParent = nullptr;
  int m_bInit = 1;
  int m_nResult = 0;
  int m_bBatch = 0;
  int m_nSavedSdi = 0;
  TCHAR m_cScaleSym = L'/';
  double m_dDwgHeight = 0, m_dDwgWidth = 0;
  int m_bLimitsPortrait = 0;
  double m_dPaperWidth = -1, m_dPaperHeight = -1;
  int m_nPicture = 0;
  int m_nCurDevice = 0;
  int m_nCurPaper = 0;
  int m_nDeviceCount = 0;
  int m_nRotation = 0;
  CWnd* m_pictures[8] = {};
  int m_bFrame = 0, m_bPortrait = 0, m_bLowerLeft = 0, m_bFitScale = 0, m_bKeepPaper = 0, m_bCentre = 0,
      m_bPartsInfo = 0;
  int m_bAreaPicked = 0;
  int m_nRange = 0;
  AcGePoint2d m_ptArea;
  int m_areaMargin[4] = {0, 0, 0, 0};  // left, bottom, right, top
  int m_nFileCount = 0;
  CString m_strBatchFolder;
  CStringArray m_batchFiles;
  CArray<int> m_versions;
  int m_bFixedPaper = 0;
  AcApDocument* m_pStartDoc = nullptr;
  CString m_strDeviceName;
  CString m_strPaperSize = L"A3";
  CString m_strDwgScale;
  CStringArray m_scales;
  CArray<PlotDevice*> m_devices;
  CString m_strBatchLog;
  HICON m_icons[2] = {nullptr, nullptr};
  int m_bGathered = 0;
  int m_nPenTable = 0;
  int m_nScaleA = -1, m_nScaleB = -1;
  int m_nCacheDevice = -1;
  CArray<paper> m_mediaCache;
  CString m_strOutFolder;
  CString m_strOutFile;
  CTvxDlgFont m_dlgFont;

 protected:
  void OnAssignPaper();
  void OnDeletePaper();
  // False, after its message, while a picked range has no area.
  bool CheckArea();
  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;
};

// The module's one plot object while TVX_PLOT or its batch runs.
extern CMyPlot* g_pTvxPlot;

// Writes the device into the layout's plot settings unless they already name it (without case):
// 0, or the failing status after the switch-failure box.
int Tvx_SetLayoutDevice(AcDbLayout* layout, const TCHAR* device);
