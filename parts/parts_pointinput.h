// The placement point of the parts commands: "\n位置を指定:" read while the command's drag runs,
// with HQGEOM 0 for the input (restored afterwards).
#pragma once

#include "cdrag.h"
#include "parts_vars.h"

inline int Tvx_GetPlacementPoint(CDrag& work, ads_point out) {
  work.BeginDrag(L"acedGetPoint", nullptr, false);
  const int hqGeom = Tvx_ReadIntVar(L"HQGEOM");
  Tvx_SetIntVar(L"HQGEOM", 0);
  int status = acedGetPoint(nullptr, L"\n位置を指定:", out);
  Tvx_SetIntVar(L"HQGEOM", hqGeom);
  work.EndDrag();
  return status;
}
