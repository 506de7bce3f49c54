#include "tvx_colors.h"

#include <climits>
#include <cwchar>

#include "tvx_layers.h"
#include "tvx_settings.h"

namespace {

struct ColorWord {
  const TCHAR* name;
  int index;
};
// Compared in this order; the first equal name wins.
constexpr ColorWord kColorWords[] = {
    {L"RED", 1},     {L"YELLOW", 2}, {L"GREEN", 3},     {L"CYAN", 4},    {L"BLUE", 5},
    {L"MAGENTA", 6}, {L"WHITE", 7},  {L"BYLAYER", 256}, {L"BYBLOCK", 0},
};

// The C library's wide atoi: leading blanks, a sign and digits; 0 when there are none.
int LeadingInt(const CString& text) {
  long value = std::wcstol(text.GetString(), nullptr, 10);
  if (value > INT_MAX) return INT_MAX;
  if (value < INT_MIN) return INT_MIN;
  return static_cast<int>(value);
}

CString ElementKey(const TCHAR* field, int index) {
  CString key;
  key.Format(L"TvxLineType/%s%03d", field, index);
  return key;
}

CString ReadCmnText(const TCHAR* key, const TCHAR* def) {
  TCHAR value[256] = L"";
  Tvx_GetCfgCmnStr(key, value, def);
  value[255] = L'\0';
  return CString(value);
}

}  // namespace

int Tvx_ColorNameToIndex(CString text) {
  text.Trim();
  int number = LeadingInt(text);
  if (number != 0) return number;
  if (text == L"0") return 0;
  text.MakeUpper();
  for (const ColorWord& w : kColorWords) {
    if (text == w.name) return w.index;
  }
  return 0;
}

bool Tvx_GetElementColorLinetype(int index, int& color, AcDbObjectId& linetype) {
  color = 7;
  linetype = AcDbObjectId::kNull;
  Tvx_GetLinetypeId(L"CONTINUOUS", &linetype);
  if (index < 0) return false;

  int value = Tvx_GetCfgCmnInt(ElementKey(L"Col", index), -1);
  if (value == -1) return false;
  if (value == 256) {
    value = Tvx_GetCfgCmnInt(ElementKey(L"Lcl", index), -1);
    if (value == -1 || value == 256) return false;
  }
  color = value;

  CString name = ReadCmnText(ElementKey(L"Lin", index), L"*");
  CString fileKey = ElementKey(L"Fnm", index);
  if (name == L"*") return false;
  if (name.CompareNoCase(L"BYLAYER") == 0) {
    name = ReadCmnText(ElementKey(L"Lln", index), L"*");
    if (name == L"*" || name.CompareNoCase(L"BYLAYER") == 0) return false;
    fileKey = ElementKey(L"Lfn", index);
  }
  if (Tvx_GetLinetypeId(name, &linetype)) return true;

  // A file setting naming a folder is trusted to no search and no load: only what the drawing holds.
  CString file = ReadCmnText(fileKey, L"TX");
  if (file.Find(L'\\') >= 0) return false;
  if (!Tvx_LoadLinetypeFromFile(name, file)) return false;
  return Tvx_GetLinetypeId(name, &linetype) == 1;
}

bool Tvx_IsUseNotScaleDim() {
  return Tvx_GetCfgCmnInt(L"UseNotScaleDim", 0) == 1;
}

int Tvx_GetNotScaleDimColorT() {
  return Tvx_GetCfgCmnInt(L"NotScaleDimColorT", -1);
}

CString Tvx_GetLTScaleRatio() {
  return ReadCmnText(L"LTScaleRatio", L"1.0");
}
