// What the test command module TVX_DRAGTEST records (shared with the test program).
#pragma once

#include <vector>

struct CdragTestSample {
  double point[2] = {0, 0};
  int processed = 0;
  int traceBefore = 0, traceAfterBegin = 0, traceAfterDraw = 0;
};
struct CdragTestInput {
  double cursor[2] = {0, 0}, point[2] = {0, 0}, boxMin[2] = {0, 0}, boxMax[2] = {0, 0};
  int pickBoxCount = 0, crossBoxCount = 0, ortho = 0;
};
// The defaults of -1 cannot be mistaken for a recorded value: the tests expect a baseZ of 0, and 0
// is also a real setting of DRAGMODE and OSMODE.
struct CdragTestLog {
  int attached = 0;
  int result = 0;
  double end[2] = {0, 0};
  double baseZ = -1;
  int dragMode2 = -1, dragModeInDrag = -1, osmodeInDrag = -1;
  int traceAtEnd = 0;
  long long tmpEnt[2] = {0, 0};
  std::vector<CdragTestSample> samples;
  std::vector<CdragTestInput> inputs;
};
