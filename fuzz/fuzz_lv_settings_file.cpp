// libFuzzer target: the Layer View's settings-file import over a whole file of any bytes. Every
// key goes through ReadFileValue; the question on a missing or out-of-range value stays unanswered
// (the import then gives up). Nothing may crash, and a refused file leaves the record whole.
#include <cstddef>
#include <cstdint>

#include "fuzz_input.h"
#include "layerview/lv_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::wstring file = tvxfuzz::WriteInput("lvset.def", data, size);
  CLayerViewSetting settings;
  settings.SetDoubleClickAction(4);
  settings.SetImportFile(file.c_str());
  bool taken = settings.ReadImportFile();
  if (!taken && settings.GetDoubleClickAction() != 4) __builtin_trap();
  // The unanswered questions are logged: the log must not grow over a run.
  tvx_msgbox_clear_log();
  tvx_transcript_clear();
  return 0;
}
