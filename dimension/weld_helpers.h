// What the welding-symbol drawing asks of the drawing before it lays a symbol out: the arrow-head
// block, blocks loaded from drawing files, the symbol's layer, colour, line type and line weight
// from the line-type element settings, the text style, text extents and the room a fillet symbol
// with its contour mark takes.
#pragma once

#include "host.h"

class CWeldSettings;

// The name of the block that draws the arrow head (predefined arrows are made on demand); the
// given name when the drawing does not know it. DIMBLK stays as it was.
CString Tvx_LoadArrowBlock(const TCHAR* arrowName);
// The block of that name, else loaded from "<name>.dwg" on the support path, else the drawing's
// DIMLDRBLK (null for the default arrow and without a drawing).
AcDbObjectId Tvx_FindOrLoadBlock(const TCHAR* blockName);
// Inserts a drawing file as a block named after the file unless the drawing has that block.
void Tvx_InsertDwgAsBlock(const TCHAR* path);

struct WeldLineProperties {
  AcDbObjectId layer;
  AcCmColor layerColor;
  AcCmColor color;
  AcDbObjectId linetype;
  int lineWeight = -3;
  int layerLineWeight = -3;
};
// The layer, colours, line type and line weights of the line-type element named by
// "TvxWeld/LineTypeName"; with resolve set, BYLAYER/BYBLOCK values become the layer's.
void Weld_ResolveLineProperties(const CWeldSettings& settings, bool resolve, WeldLineProperties& out);

bool Tvx_GetLayerColor(AcDbObjectId layerId, AcCmColor& colour);
bool Tvx_GetLayerLinetype(AcDbObjectId layerId, AcDbObjectId& linetypeId);
bool Tvx_GetLayerLineWeight(AcDbObjectId layerId, int& lineWeight);

// The text style of that name (a shape file does not count), else a copy of the current one under
// that name; null when it cannot be made.
AcDbObjectId Tvx_FindOrCloneTextStyle(const TCHAR* name);
bool Tvx_GetTextStyleWidth(AcDbObjectId styleId, double& widthFactor);

// Extents of a left/baseline text at the origin: the width from the insertion point with edge
// blanks counted, the height from the real characters. Empty text: a point at the origin.
void Tvx_MeasureText(const TCHAR* text, AcDbObjectId styleId, double height, double widthFactor,
                     AcGePoint3d& minPoint, AcGePoint3d& maxPoint);
double Tvx_TextWidth(const TCHAR* text, AcDbObjectId styleId, double height, double widthFactor);

// The room a fillet-type symbol of height H takes with its contour mark and finishing text.
double Weld_FilletContourWidth(double H, const TCHAR* contour, const TCHAR* finish, AcDbObjectId styleId,
                               double widthFactor, double textHeight, double contourGap, double sideGap);
