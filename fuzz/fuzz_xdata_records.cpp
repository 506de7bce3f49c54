// The records modules read from the extended data of a foreign drawing's objects: a welding
// symbol's data and its leaders' parent link, a balloon's leader list and a part's balloon list.
// The bytes are a list of items: a kind byte (application name, control string, text, handle,
// real, integer), then a length byte and that many bytes of UTF-8 text, or the number's bytes.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "balloon_xdata.h"
#include "fuzz_input.h"
#include "tvx_partsxdata.h"
#include "tvx_weldxdata.h"

namespace {

resbuf* Items(const std::uint8_t* data, std::size_t size) {
  static const short kCodes[] = {1001, 1002, 1000, 1005, 1040, 1070};
  resbuf head{};
  resbuf* tail = &head;
  std::size_t at = 0;
  while (at < size) {
    short code = kCodes[data[at++] % 6];
    resbuf* rb = acutNewRb(code);
    if (code == 1040) {
      double v = 0;
      if (at + sizeof v <= size) std::memcpy(&v, data + at, sizeof v);
      at += sizeof v;
      rb->resval.rreal = v;
    } else if (code == 1070) {
      std::int16_t v = 0;
      if (at + sizeof v <= size) std::memcpy(&v, data + at, sizeof v);
      at += sizeof v;
      rb->resval.rint = v;
    } else {
      std::size_t n = at < size ? data[at++] : 0;
      if (n > size - at) n = size - at;
      std::wstring text = tvxfuzz::Text(data + at, n);
      at += n;
      rb->resval.rstring = acutNewString(text.c_str());
    }
    tail = tail->rbnext = rb;
  }
  return head.rbnext;
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tvxfuzz::OpenDrawing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  resbuf* xdata = Items(data, size);
  Weld_HasSymbolData(xdata);
  TCHAR owner[256] = L"";
  Weld_GetParentSymbol(xdata, owner);
  CBalloonHandleArray leaders, balloons;
  Tvx_ReadBalloonArrowList(xdata, &leaders);
  Tvx_ReadPartsBalloonList(xdata, &balloons);
  CString text;
  Tvx_GetXDataText(text, xdata, L"BALLOONNO", L"");
  acutRelRb(xdata);
  return 0;
}
