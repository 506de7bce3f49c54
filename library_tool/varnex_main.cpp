// Varnex: Varnex [--registry FILE] [--script FILE|-] [--import-library SOURCE TARGET].
#include <cstdio>
#include <cstring>
#include <vector>

#include "console/program.h"
#include "varnex.h"
#include "varnex_library.h"
#include "win/win.h"

namespace {

// The console programs' usage with this program's own option.
void Usage() {
  std::printf(
      "usage: Varnex [--registry FILE] [--script FILE|-] [--import-library SOURCE TARGET]\n"
      "  --registry FILE  the registry database to use (default: the inherited one)\n"
      "  --script FILE    run a script of directives; \"-\" reads it from standard input\n"
      "  --import-library SOURCE TARGET\n"
      "                   build the library TARGET from an old installation's library SOURCE (a Jet\n"
      "                   file, or a folder holding FolderTable.csv and PDFFileTable.csv)\n"
      "  --help           show this help\n");
}

}  // namespace

int main(int argc, char** argv) {
  // Help is looked for first, so it wins wherever it stands and nothing else is started or
  // checked.
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
      Usage();
      return 0;
    }
  }
  // Collects the arguments left for tvx_program_main once the import option and its two values are
  // taken out. If the option is repeated, its last pair counts.
  std::vector<char*> rest;
  const char* source = nullptr;
  const char* target = nullptr;
  for (int i = 0; i < argc; ++i) {
    if (std::strcmp(argv[i], "--import-library") != 0) {
      rest.push_back(argv[i]);
      continue;
    }
    // Both values must be there and not empty. With four arguments in argv and the option at 1, i
    // + 2 is 3 and just fits.
    if (i + 2 >= argc || !*argv[i + 1] || !*argv[i + 2]) {
      std::fprintf(stderr, "Varnex: option needs a source and a target: --import-library\n");
      return 2;
    }
    source = argv[++i];
    target = argv[++i];
  }
  // The list ends in a null pointer like argv itself, which the count passed on below leaves out.
  rest.push_back(nullptr);
  if (!source) return tvx_program_main(argc, argv, "Varnex", [] { return Varnex_Main(); });
  std::wstring from = tvx_to_windows(source), to = tvx_to_windows(target);
  // The import runs in place of the window program, and its success becomes exit code 0, its
  // failure 1.
  return tvx_program_main(static_cast<int>(rest.size()) - 1, rest.data(), "Varnex",
                          [&] { return ImportLibrary(from, to) ? 0 : 1; });
}
