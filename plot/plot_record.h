// The plot settings: per plot device the papers that map the standard sizes A0 to B5 (lying and
// upright) and user papers to the device's media, and the registry record "<profile>\Plot" they
// live in between runs. Lengths are whole hundredths of a millimetre.
#pragma once

#include <string>

#include "host.h"
#include "tvx_productname.h"

struct paper {
  CString media;  // canonical media name; empty: no medium assigned
  CString label;  // the medium's locale name, filled from the device
  int width = 0, height = 0;  // below 10: not asked yet
  int offsetX = 0, offsetY = 0;
  int orientation = 0;  // 0 upright (縦), 1 lying (横)
  int autoMargin = 0;
  int reverse = 0;
  int marginL = 0, marginD = 0, marginR = 0, marginU = 0;  // left, bottom, right, top
};

struct PlotDevice {
  CString name;
  CString keyPath;
  long long index = 0;
  int paperCount = 24;
  int defaultPaper = 0;
  CArray<paper> papers;
  CString paperDef;
  CString penDef = L"acad.ctb";
  int twinAssign = 1;
};

constexpr int kTvxStdPapers = 24;
constexpr int kTvxMaxPapers = 100;

// The size names A0 .. B5 in paper-index order (index 2k + o).
const TCHAR* Tvx_PaperSizeName(int k);
// The registry value name and list label of paper index i: "A3横", "A3縦", "User01".
CString Tvx_PaperValueName(int i);
// A paper value "%d,..,%d,%s": nine integer fields and the media name (all after the ninth comma,
// commas included). A value with fewer fields keeps those present; the rest are 0 and there is no
// medium.
void Tvx_ParsePaperValue(const CString& text, paper& p);
CString Tvx_FormatPaperValue(const paper& p);

CString Tvx_GetPlotRegKey();
// Brings a record of format 3101 or older to 3501; the number of paper values rewritten.
int Tvx_MigratePlotSettings();
// The host's plot devices without "", "なし" and the "現在の..." entries; -1 when the list cannot
// be had.
int Tvx_GetPlotDeviceList(CStringArray& names);

// The file devices: extension ("*.pdf") and file-dialog filter; false for other devices.
bool Tvx_FindFileDevice(const CString& device, CString* extension, CString* filter);

// Scale list lines from the scale file's text: the first space becomes the symbol, the line ends at
// the first control character from its fourth character on.
void Tvx_ParseScaleList(const std::string& text, TCHAR symbol, CStringArray& out);
