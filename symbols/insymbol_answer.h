// The selector's answer as TVX_INSYMBOL inserts it: read from the exchange values, then made into
// the insert's tokens.
#pragma once

#include <functional>

#include "host.h"

struct TvxSelectorAnswer {
  CString path;
  int mode = 0;
  float scaleX = 0, scaleY = 0;  // the selector's reals are kept in single precision
  double rotation = 0;           // degrees
};

// A value of the exchange; false when missing.
using TvxExchangeValue = std::function<bool(const TCHAR* name, CString& value)>;

// RETMOD, RETPATH, scaleX, scaleY and SymbolRnd; without RETMOD the mode stays 0 and nothing else
// is read. Texts that are no numbers read as 0.
TvxSelectorAnswer Tvx_ReadSelectorAnswer(const TvxExchangeValue& get);
// "SymbolDwg" less its extension and "=" when "BlockOvw" is 1 (the block is named after it), else
// empty; a name with nothing before its extension gives none (an empty block name).
CString Tvx_SelectorBlockPrefix(const TvxExchangeValue& get);

struct TvxInsertTokens {
  CString argument;
  double x = 0, y = 0, rotation = 0;
  bool withZ = false;  // equal scales: Z is given as Y
};
// The insert of the answer with the scales times DIMSCALE (0 counts as 1); false when a value is
// not finite, which no insert can take: the insertion then counts as cancelled.
bool Tvx_InsymbolTokens(const TvxSelectorAnswer& answer, const CString& prefix, double dimscale,
                        TvxInsertTokens& tokens);
