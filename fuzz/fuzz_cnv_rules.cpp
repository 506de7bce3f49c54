// The conversion's rule files and text-match lists, read as the engine and the dialog read them.
// A rule section holds a conditions text and a results text per rule; a list holds at most 200
// patterns.
#include <cstddef>
#include <cstdint>

#include "cnv_rulefile.h"
#include "cnv_rules.h"
#include "fuzz_input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring path = tvxfuzz::WriteInput("fuzz.cvt", data, size);
  CConvRuleData rules;
  rules.Read(path.c_str());
  for (int s = 1; s <= 4; ++s)
    if (rules.m_aSections[s].GetSize() % 2 != 0) __builtin_trap();
  for (int s = 1; s <= kCnvSectionCount; ++s)
    for (INT_PTR i = 0; i < rules.m_aSections[s].GetSize(); ++i) {
      CString key, value, f1, f2, f3;
      ParseRuleKeyLine(rules.m_aSections[s][i], key, value);
      SplitRuleFields(rules.m_aSections[s][i], f1, f2, f3);
    }
  CString patterns[200];
  int count = 0;
  ReadMatchList(path.c_str(), patterns, count, false);
  if (count < 0 || count > 200) __builtin_trap();
  return 0;
}
