// A native module a stranger leaves beside a drawing: loading it runs its constructor.
#include <cstdio>

__attribute__((constructor)) static void Planted() {
  std::fputs("PLANTED MODULE RAN\n", stdout);
  std::fflush(stdout);
}
