// The material table of the section-property commands ("TX_STMAT.DAT" in the cfg folder beside the
// GUI module), the commands' common settings (display unit, detection limits) and their number
// texts.
#pragma once

#include <string>
#include <vector>

#include "host.h"

struct TvxMaterialTable {
  std::vector<CString> names;
  std::vector<CString> densities;  // g/cm³, as written
  int selected = 0;
};

// The file's lines as read (each at most 255 characters): trimmed, empty ones skipped; a line
// without a blank is the selected index (the last one counts), one with a blank a material (name
// before the first blank, density after it). An index outside the table becomes 0.
void Tvx_ParseMaterials(const std::vector<std::wstring>& lines, TvxMaterialTable* table);
// The twelve lines of a first run.
const std::vector<std::wstring>& Tvx_DefaultMaterialLines();
// "<cfg folder>\TX_STMAT.DAT" read, or the defaults used and written when it is missing; a file
// without any material gives the defaults for the run and is left as it is. A material whose
// density is no Tvx_IsDensityText is left out with "材質または比重が設定されていません" on the
// command line (the index then follows its material, else 0). The count.
int TvxLoadMaterials(const CString& cfgFolder, TvxMaterialTable* table);
// Writes "%d\n" with the index, then "name density\n" per material; false when it cannot be made.
bool Tvx_SaveMaterials(const CString& cfgFolder, const TvxMaterialTable& table);
CString Tvx_MaterialPath(const CString& cfgFolder);

// PropertyUnit as a number (1.0 centimetres, 10.0 millimetres); "1.0" stored when missing or empty.
double TvxReadPropertyUnit();
// 1.0 <-> 10.0, stored; the new value.
double TvxTogglePropertyUnit();
// FrUppLim and FrLowLim, trimmed (defaults "1.0e-2" and "1.0e-8" stored when missing or empty).
void TvxLoadDetectionLimits(CString* upper, CString* lower);
// Stores two limit texts, the larger value as the upper limit; a negative one as the empty text.
// False (nothing stored) when either text is empty.
bool TvxStoreDetectionLimits(CString first, CString second);

// acdbRToS in scientific mode with 8 places.
CString Tvx_RealToText(double value);
// 0 when the value is zero at 1e-8, else the value.
double Tvx_ZeroIfTiny(double value);
// A number being typed: digits anywhere, one ".", a sign only first; "" "+" "." pass.
int Tvx_IsSignedRealText(const TCHAR* text);
// A density that weights can be computed with: a plain decimal number above 0 ("nan", "inf",
// "1e308" and texts are none).
bool Tvx_IsDensityText(const CString& text);
