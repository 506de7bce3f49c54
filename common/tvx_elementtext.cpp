/*
 * Reads numbered line-type elements from the common settings, either to find one by name and load
 * its line types or to join one element's fields into a single text. Both paths go through
 * ReadElement, where the default "*" marks a setting that is absent.
 */
#include "tvx_elementtext.h"

#include "tvx_layers.h"
#include "tvx_settings.h"

namespace {

constexpr int kSearchedElements = 200;

CString ReadElement(const TCHAR* field, int index, const TCHAR* def) {
  CString key;
  // The index is padded to three digits: "Par" and 7 give "TvxLineType/Par007".
  key.Format(L"TvxLineType/%s%03d", field, index);
  TCHAR value[256] = L"";
  Tvx_GetCfgCmnStr(key, value, def);
  value[255] = L'\0';
  return CString(value);
}

// A line-type setting may carry a TAB and the line type's description after the name.
CString BeforeTab(CString text) {
  // "HIDDEN", a TAB and a description give "HIDDEN"; text without a TAB is returned whole.
  int tab = text.Find(L'\t');
  if (tab >= 0) text.Truncate(tab);
  return text;
}

}  // namespace

int Tvx_LoadLinetypesByName(const TCHAR* name) {
  if (!name) return 0;
  const TCHAR* field = Tvx_GetCfgCmnInt(L"TvxLineType/Use", 1) != 0 ? L"Par" : L"Lin";
  for (int i = 0; i < kSearchedElements; ++i) {
    CString value = ReadElement(field, i, L"*");
    if (value == L"*") continue;
    // The first match ends the search, even when it loads nothing.
    if (lstrcmpiW(BeforeTab(value), name) == 0) return Tvx_LoadElementLinetypes(i);
  }
  return 0;
}

CString Tvx_GetElementText(int index) {
  CString par = ReadElement(L"Par", index, L"*");
  if (par == L"*") return CString();
  CString text = par;

  CString lin = ReadElement(L"Lin", index, L"*");
  text += L"\n";
  text += lin == L"*" ? CString(L"CONTINUOUS") : BeforeTab(lin);

  text += L"\n";
  text += ReadElement(L"Col", index, L"7");

  CString weight = ReadElement(L"Wat", index, L"DEFAULT");
  // Upper-cased first so that "Default" in any case is recognised by the exact comparison.
  weight.MakeUpper();
  if (weight == L"DEFAULT") weight = L"既定";
  text += L"\n";
  text += weight;

  CString file = ReadElement(L"Fnm", index, L"TX");
  text += L"\n";
  text += file;
  if (!file.IsEmpty()) text += L".LIN";

  const TCHAR* const layerFields[] = {L"Lay", L"Lln", L"Lcl", L"Lwt", L"Lfn"};
  CString value;
  for (const TCHAR* field : layerFields) {
    value = ReadElement(field, index, L"*");
    // An absent field becomes an empty line, which keeps the later fields at their fixed
    // positions.
    if (value == L"*") value.Empty();
    text += L"\n";
    text += value;
  }
  // The value still holds the last field read, Lfn, so that field must stay at the end of the
  // array.
  if (!value.IsEmpty()) text += L".LIN";

  text.MakeUpper();
  return text;
}

CString& Tvx_StrUpperInPlace(CString& text) {
  for (int i = 0; i < text.GetLength(); ++i) {
    TCHAR c = text[i];
    // Only a-z is shifted, by the fixed distance to A-Z, so the result does not depend on the
    // locale.
    if (c >= L'a' && c <= L'z') text.SetAt(i, static_cast<TCHAR>(c - L'a' + L'A'));
  }
  return text;
}

int Tvx_FindFile(const TCHAR* name, TCHAR* path) {
  return acedFindFile(name, path, 256);
}
