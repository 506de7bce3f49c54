// The settings model of the settings sheet: every value its pages show, loaded from the common
// settings, the GUI's registry values below the profile key and the drawing's DIMTFAC, checked and
// written back.
#pragma once

#include <memory>

#include "host.h"
#include "parts_info_def.h"
#include "weld_settings.h"

// Where a check failure is shown: the sheet's page (tab index), the control, and for a grid the
// column and row.
struct CCfgErrorPlace {
  int page = -1;
  int control = 0;
  int column = -1;
  int row = -1;
};

// Tab positions of the sheet's pages.
enum TvxCfgPage {
  kPageGeneral1 = 0, kPageGeneral2, kPageDrawLines, kPageCenter, kPageDraft, kPageHatch, kPageDivide,
  kPageDim, kPageText, kPagePartsTable, kPageFunctions
};

constexpr int kTvxLinFileMax = 16;
constexpr int kTvxBuiltInLineCount = 10;

class CCfgSettings {
 public:
  CCfgSettings();

  void Clear();
  void Load();
  // Shows the first failure's message box and gives its place; on success stores the GUI's
  // window and command-line options at once.
  bool Check(CCfgErrorPlace* place);
  int Save();
  // Position (1 or more) of the line type in the catalogued file's list; -1 when the file does not
  // define it; -2 when no file of that name is catalogued. Names compare without case, an item
  // without its description.
  int FindLineTypeInFile(const CString& file, const CString& lineType) const;

  int m_nStartPage;
  int m_nUseLineTypes;
  int m_nUseDimStyle;
  CString m_strCenterRatio;
  CString m_strDimTfac;
  CString m_strDimTfacPlMi;
  CString m_strCurDimStyle;
  CString m_strScTime;  // seconds with one decimal; empty: off
  CString m_strTextLineSpc;
  CString m_strTextHeightDefault;
  // Line-type entries: ten "\n"-joined fields (name, line type, colour, weight, file, layer, layer
  // line type, layer colour, layer weight, layer file).
  CString m_arrLineTypes[kTvxBuiltInLineCount];
  CStringArray m_arrUserLineTypes;
  // Text-height rows: height, colour, weight, layer, layer colour, layer weight.
  CStringArray m_arrTextHeights;
  int m_nTitleBold, m_nCanFloating, m_nPaletteOff, m_nCmdTabWide;
  int m_nCoordAuto;
  int m_nQsv1, m_nQsv2;
  int m_nLtypeDispMode;
  int m_nCmdLineMode;
  int m_nScSymColon;
  int m_nFileMode;
  int m_nStretchMode;
  int m_nGuiMode;
  int m_nTextFlip1, m_nTextFlip2;
  int m_nDraftDel;
  // The LIN file catalogue: per file its upper-case name, then its line types.
  int m_nLinFileCount;
  CStringArray m_arrLinFiles[kTvxLinFileMax];
  int m_nUseArcDim;
  CCfgWeldSettings m_weld;
  CStringArray m_arrFrameLayers;  // "1,NAME" / "0,NAME"
  CStringArray m_arrFrameBlocks;
  int m_nUseNotScaleDim;
  int m_nNotScaleDimColor;
  int m_nGisyakuDimColor;
  CString m_strLTScaleRatio;
  CString m_strPartsDefDisplayType, m_strPartsRowHeight, m_strPartsHMargin, m_strPartsVMargin, m_strPartsTextHeight;
  short m_nPartsTextColor;
  CString m_strPartsTextStyle;
  std::unique_ptr<CPartsInfoDef> m_pPartsDef;
  int m_nArrowChangeMode;

 private:
  // The "TvxGUI" and "TvxGUI\CmdLine" values of the profile (keys created when missing).
  void StoreGuiOptions() const;
};

// The module's one record, and the values of the last load that the sheet compares after closing.
extern CCfgSettings g_cfgSettings;
extern int g_nCfgLoadedFileMode;
extern int g_nCfgLoadedStretchMode;
extern int g_nCfgLoadedGuiMode;

// Empties the catalogue and fills it from the ".LIN" files of the support path (at most 16, the
// first 8 KB of each); the file count.
int Tvx_ScanLinFiles(CCfgSettings& model);
