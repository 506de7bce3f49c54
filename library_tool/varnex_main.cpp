// Varnex: Varnex [--registry FILE] [--script FILE|-] [--import-library SOURCE TARGET].
#include <cstdio>
#include <cstring>
#include <vector>

#include "console/program.h"
#include "varnex.h"
#include "varnex_library.h"
#include "win/win.h"

int main(int argc, char** argv) {
  std::vector<char*> rest;
  const char* source = nullptr;
  const char* target = nullptr;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--import-library") != 0) {
      rest.push_back(argv[i]);
      continue;
    }
    if (i + 2 >= argc || !*argv[i + 1] || !*argv[i + 2]) {
      std::fprintf(stderr, "Varnex: option needs a source and a target: --import-library\n");
      return 2;
    }
    source = argv[++i];
    target = argv[++i];
  }
  rest.push_back(nullptr);
  if (!source) return tvx_program_main(argc, argv, "Varnex", [] { return Varnex_Main(); });
  std::wstring from = tvx_to_windows(source), to = tvx_to_windows(target);
  return tvx_program_main(static_cast<int>(rest.size()) - 1, rest.data(), "Varnex",
                          [&] { return ImportLibrary(from, to) ? 0 : 1; });
}
