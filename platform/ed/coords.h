// Coordinate systems and the view model. WCS 0, UCS 1, DCS 2, PSDCS 3, an entity's ECS (RTENAME)
// or an extrusion vector (RT3DPOINT). The view is fixed by VIEWCTR, VIEWSIZE and SCREENSIZE:
// world = VIEWCTR + (pixel - screen centre) * VIEWSIZE / screen height, y upwards.
#pragma once

#include "ed/resbuf.h"
#include "ge/gemat.h"
#include "ge/gevec.h"

TVX_PLATFORM_API int acedTrans(const ads_point pt, const resbuf* from, const resbuf* to, int disp,
                               ads_point result);
// The current UCS as a matrix (columns: X, Y, Z axes; translation: the origin).
TVX_PLATFORM_API int acedGetCurrentUCS(AcGeMatrix3d& mat);
TVX_PLATFORM_API int acedSetCurrentUCS(const AcGeMatrix3d& mat);
TVX_PLATFORM_API bool acedCoordFromPixelToWorld(const POINT& pixel, AcGePoint3d& world);
TVX_PLATFORM_API bool acedCoordFromPixelToWorld(int windnum, POINT pixel, double world[3]);
TVX_PLATFORM_API bool acedCoordFromWorldToPixel(int windnum, const AcGePoint3d& world, POINT& pixel);
TVX_PLATFORM_API bool acedCoordFromWorldToPixel(int windnum, const double world[3], POINT& pixel);
// The viewport at a pixel (CVPORT for the one view of the stand-in).
TVX_PLATFORM_API int acedGetWinNum(int x, int y);

// ---- platform side: the view model in plain numbers.
TVX_PLATFORM_API void tvx_pixel_to_world(double px, double py, double* wx, double* wy);
TVX_PLATFORM_API void tvx_world_to_pixel(double wx, double wy, double* px, double* py);
// Entities' extrusion for ECS (the database area answers through this hook; null: no ECS by name).
using TvxEntityNormalHook = bool (*)(const ads_name ent, double normal[3]);
TVX_PLATFORM_API void tvx_set_entity_normal_hook(TvxEntityNormalHook hook);
