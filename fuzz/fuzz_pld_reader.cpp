// libFuzzer target: the parts-list file reader on arbitrary bytes.
#include <cstddef>
#include <cstdint>

#include "tvx_partsxml.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  CPartsInfoGroups groups;
  Tvx_ParsePartsInfoXml(data, size, groups);
  return 0;
}
