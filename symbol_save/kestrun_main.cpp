// KestrunSav.exe: KestrunSav [--registry FILE] [--script FILE|-].
#include "console/program.h"
#include "kestrun_sav.h"

int main(int argc, char** argv) {
  return tvx_program_main(argc, argv, "KestrunSav", [] { return KestrunSav_Main(); });
}
