// Bytes as a slide and as a slide library through VSLIDE.
#include <cstddef>
#include <cstdint>
#include <string>

#include "ed/ed.h"
#include "fuzz_input.h"

// Feeds the same bytes to VSLIDE twice, as a slide file and as a library, in a drawing opened once
// before the first input.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
  tvxfuzz::OpenDrawing();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring slide = tvxfuzz::WriteInput("fuzz.sld", data, size);
  std::wstring library = tvxfuzz::WriteInput("fuzz.slb", data, size);
  tvx_events_clear();
  acedCommandS(RTSTR, L"VSLIDE", RTSTR, slide.c_str(), RTNONE);
  // Drops ".slb" and names slide A inside the library: "fuzz.slb" becomes "fuzz(A)".
  acedCommandS(RTSTR, L"VSLIDE", RTSTR, (library.substr(0, library.size() - 4) + L"(A)").c_str(), RTNONE);
  acedRedraw(nullptr, 0);
  tvx_transcript_clear();
  return 0;
}
