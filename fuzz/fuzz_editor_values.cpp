// The small tools' readers of typed and passed values: the group selection palette's point text
// (any text gives a finite point, and what it types never passes the host's 255 characters) and
// the editors' count arguments and stored counts (any argument of any type reads without trapping).
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "gsel_text.h"
#include "orn_values.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  int kind = data[0] % 5;
  std::wstring text = tvxfuzz::Text(data + 1, size - 1);
  double point[3];
  GSel_ReadPoint(text.c_str(), point);
  for (double v : point)
    if (!std::isfinite(v)) std::abort();
  CString typed;
  if (GSel_PointCommandText(text.c_str(), static_cast<int>(data[0]) - 128, &typed) && typed.GetLength() > 255)
    std::abort();
  (void)GSel_SwitchValue(data[0] & 1, data[0] & 2, text.c_str());
  (void)Orn_ParseStoredCount(text.c_str(), 99);
  resbuf arg{};
  switch (kind) {
    case 0:
      arg.restype = RTSTR;
      arg.resval.rstring = text.data();
      break;
    case 1: {
      arg.restype = RTREAL;
      double r = 0;
      std::memcpy(&r, data + 1, std::min<std::size_t>(sizeof r, size - 1));
      arg.resval.rreal = r;
      break;
    }
    case 2:
      arg.restype = RTSHORT;
      arg.resval.rint = static_cast<short>(size > 2 ? (data[1] << 8 | data[2]) : 0);
      break;
    case 3:
      arg.restype = RTLONG;
      std::memcpy(&arg.resval.rlong, data + 1, std::min<std::size_t>(sizeof arg.resval.rlong, size - 1));
      break;
    default:
      arg.restype = static_cast<short>(size > 1 ? data[1] + 5000 : RTLB);
      break;
  }
  int count = 0;
  OrnCount read = Orn_ReadCount(kind == 4 && size % 2 ? nullptr : &arg, &count);
  if (read != OrnCount::kOk && count != 0) std::abort();
  return 0;
}
