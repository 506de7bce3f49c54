// Reference input: a command that asks for an angle, a radius, a diameter or a distance lets the
// user take the value from the drawing instead: pick an object that has it (a line, construction
// line or ray for an angle; a circle or arc for a radius or diameter; a line for a distance) or
// pick two points. Drawn lengths come back as real lengths through the object's scale record or the
// current scale, unless the caller keeps the drawn length.
#pragma once

#include <cstdint>

#include "host.h"

// Kinds of reference.
enum : int {
  kTvxRefAngle = 0,
  kTvxRefRadius = 1,
  kTvxRefDiameter = 2,
  kTvxRefDistance = 3,
};

class CReference {
 public:
  explicit CReference(int kind) : m_nKind(kind), m_dValue(0) {}
  virtual ~CReference() = default;

  // Prompts on the GUI's command line, picks through TvxDll's dll_tvx_entselp (keyword "REF") and
  // reads the value; suffix (or null) follows "1点目" in the long first prompt. False on a missing
  // TvxDll or export, a cancelled pick, an object of another kind, a failed second input or a zero
  // length.
  bool Run(const TCHAR* suffix, bool keepDrawnLength);

  std::int32_t m_nKind;
  double m_dValue;  // radians (current UCS) or a length
  AcDbObjectId m_idObject;
};

// Runs a reference input of the kind: the value (an angle in degrees), or 0 and false.
bool Tvx_GetByReference(int kind, double* value, const TCHAR* suffix, bool keepDrawnLength);
