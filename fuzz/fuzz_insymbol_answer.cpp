// libFuzzer target: the selector's answer as TVX_INSYMBOL reads it, on arbitrary texts in the
// exchange values (RETMOD, RETPATH, the scales, the rotation, BlockOvw, SymbolDwg): reading and
// making the insert's tokens must not crash, and tokens given out are finite.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "fuzz_input.h"
#include "insymbol_answer.h"

namespace {

const wchar_t* const kNames[] = {L"RETMOD", L"RETPATH", L"scaleX", L"scaleY", L"SymbolRnd", L"BlockOvw", L"SymbolDwg"};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // One value per line; a missing line is a missing value.
  const std::wstring text = tvxfuzz::Text(data, size);
  std::vector<std::wstring> values;
  for (size_t start = 0; start <= text.size() && values.size() < 7;) {
    size_t end = text.find(L'\n', start);
    if (end == std::wstring::npos) end = text.size();
    values.push_back(text.substr(start, end - start));
    start = end + 1;
  }
  TvxExchangeValue get = [&](const TCHAR* name, CString& value) {
    for (size_t i = 0; i < values.size(); ++i)
      if (wcscmp(name, kNames[i]) == 0) {
        value = values[i].c_str();
        return true;
      }
    return false;
  };
  const TvxSelectorAnswer answer = Tvx_ReadSelectorAnswer(get);
  const CString prefix = Tvx_SelectorBlockPrefix(get);
  for (double dimscale : {0.0, 1.0, 1e300}) {
    TvxInsertTokens tokens;
    if (Tvx_InsymbolTokens(answer, prefix, dimscale, tokens) &&
        !(std::isfinite(tokens.x) && std::isfinite(tokens.y) && std::isfinite(tokens.rotation)))
      std::abort();
  }
  return 0;
}
