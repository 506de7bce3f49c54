// The symbol save tool's hand-off: any text typed into its name box (the line before the first
// line break) and any RETPATH answer (the rest). A name the tool takes stays in the chosen folder;
// an answer the block-save commands take names a drawing by a full path that climbs nowhere.
#include <cstddef>
#include <cstdint>
#include <string>

#include "fuzz_input.h"
#include "kestrun_answer.h"
#include "kestrun_sav.h"

namespace {

// Independent of the reader: a drive, then parts that are neither empty nor dots and blanks alone.
bool ClimbsNowhere(const std::wstring& path) {
  if (path.size() < 3 || path[1] != L':' || path[2] != L'\\') return false;
  size_t start = 3;
  for (size_t i = 3; i <= path.size(); ++i) {
    if (i < path.size() && path[i] != L'\\') {
      if (path[i] < 0x20 || path[i] == L'/') return false;
      continue;
    }
    std::wstring part = path.substr(start, i - start);
    if (part.find_first_not_of(L". ") == std::wstring::npos) return false;
    start = i + 1;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::wstring text = tvxfuzz::Text(data, size);
  const size_t cut = text.find(L'\n');
  const std::wstring name = text.substr(0, cut);
  // A registry text ends at its first NUL.
  const std::wstring answer = cut == std::wstring::npos ? std::wstring() : text.substr(cut + 1).c_str();

  const std::wstring folder = L"C:\\LIB\\PARTS\\";
  if (KestrunSav_PlainName(name)) {
    const std::wstring path = folder + name + L".DWG";
    if (path.find(L'\\', folder.size()) != std::wstring::npos) __builtin_trap();
    // What the tool writes, the commands take as it is.
    if (std::wstring(Tvx_KestrunSaveTarget(path.c_str()).GetString()) != path) __builtin_trap();
  }
  const std::wstring target = Tvx_KestrunSaveTarget(answer.c_str()).GetString();
  if (!target.empty()) {
    if (target != answer || !ClimbsNowhere(target)) __builtin_trap();
    if (target.size() < 4 || _wcsicmp(target.substr(target.size() - 4).c_str(), L".DWG") != 0) __builtin_trap();
  }
  return 0;
}
