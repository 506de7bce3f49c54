/*
 * Turns the selector's text values into numbers and then into the parts of an insert. The values
 * come through a callback, so this code does not depend on where they are kept.
 */
#include "insymbol_answer.h"

#include <cmath>

TvxSelectorAnswer Tvx_ReadSelectorAnswer(const TvxExchangeValue& get) {
  TvxSelectorAnswer answer;
  CString text;
  if (!get(L"RETMOD", text)) return answer;
  answer.mode = _wtoi(text);
  if (get(L"RETPATH", text)) answer.path = text;
  text.Empty();
  answer.scaleX = get(L"scaleX", text) ? static_cast<float>(_wtof(text)) : 0.0f;
  text.Empty();
  answer.scaleY = get(L"scaleY", text) ? static_cast<float>(_wtof(text)) : 0.0f;
  text.Empty();
  answer.rotation = get(L"SymbolRnd", text) ? _wtof(text) : 0.0;
  return answer;
}

CString Tvx_SelectorBlockPrefix(const TvxExchangeValue& get) {
  CString overwrite, dwg;
  if (!get(L"BlockOvw", overwrite) || _wtoi(overwrite) != 1) return CString();
  if (!get(L"SymbolDwg", dwg) || dwg.GetLength() <= 4) return CString();
  // "valve.dwg" gives "valve=", which Tvx_InsymbolTokens puts in front of the path. The four
  // characters cut off are the dot and a three-letter extension.
  return dwg.Left(dwg.GetLength() - 4) + L"=";
}

bool Tvx_InsymbolTokens(const TvxSelectorAnswer& answer, const CString& prefix, double dimscale,
                        TvxInsertTokens& tokens) {
  const double d = dimscale == 0 ? 1.0 : dimscale;
  tokens.argument = prefix + answer.path;
  tokens.x = answer.scaleX * d;
  tokens.y = answer.scaleY * d;
  tokens.rotation = answer.rotation;
  // Compared before scaling: 2 and 2 with a DIMSCALE of 50 give x = y = 100 and withZ true.
  tokens.withZ = answer.scaleX == answer.scaleY;
  return std::isfinite(tokens.x) && std::isfinite(tokens.y) && std::isfinite(tokens.rotation);
}
