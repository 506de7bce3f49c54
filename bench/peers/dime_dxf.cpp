// The peer of scripts/perf.sh: a compiled DXF library's read and write of one drawing, as a whole
// program (peer_dime_dxf IN OUT), timed beside tvxcad's open and save of the same file.
#include <dime/Input.h>
#include <dime/Model.h>
#include <dime/Output.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: peer_dime_dxf IN.dxf OUT.dxf\n");
    return 2;
  }
  dimeInput in;
  if (!in.setFile(argv[1])) {
    std::fprintf(stderr, "peer_dime_dxf: cannot open %s\n", argv[1]);
    return 1;
  }
  dimeModel model;
  if (!model.read(&in)) {
    std::fprintf(stderr, "peer_dime_dxf: cannot read %s\n", argv[1]);
    return 1;
  }
  dimeOutput out;
  if (!out.setFilename(argv[2]) || !model.write(&out)) {
    std::fprintf(stderr, "peer_dime_dxf: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
