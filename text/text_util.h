// Small services the text commands share.
#pragma once

#include "host.h"

// A value typed by the user: a plain number as it stands, any other text through the calculator.
// 1 with the value, 0 when the text gives none.
int Tvx_TextValue(const TCHAR* text, double* value);

// Appends the entity to the working drawing's model space, leaving it open; the null id (and the
// entity still the caller's) when that fails.
AcDbObjectId Tvx_TextAppendToModelSpace(AcDbEntity* entity);

// Sets system variables for the length of a run and puts back the values they had.
class TvxSysVarKeeper {
 public:
  // Sets a short variable to `wanted` when it reads differently, remembering its old value.
  void Set(const TCHAR* name, int wanted);
  void Restore();

 private:
  struct Saved {
    const TCHAR* name;
    int value;
  };
  Saved m_saved[4] = {};
  int m_count = 0;
};
