// Varnex: Varnex [--registry FILE] [--script FILE|-].
#include "console/program.h"
#include "varnex.h"

int main(int argc, char** argv) {
  return tvx_program_main(argc, argv, "Varnex", [] { return Varnex_Main(); });
}
