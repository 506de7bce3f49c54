// Annotations brought to a new drawing scale s1 (DIMSCALE 1 / s1) from s0: text mode 0 keeps their
// model size (dimensions and tolerance frames pinned), text mode 1 their paper size (a factor
// s0 / s1 in model units). Each kind is known by the extended data its own module writes.
#pragma once

#include <vector>

#include "host.h"

struct TvxFrameLayerLock {
  CString name;
  bool locked;
};

// Every dimension and tolerance frame of model space keeps the DIMSCALE it shows now.
void Tvx_PinAnnotationScales();
// Mode 1: welding symbols, balloons, datum symbols with their leaders and leader texts; the leader
// texts done go into `done`.
void Tvx_RescaleSymbols(int mode, double s0, double s1, AcDbObjectIdArray& done);
// Heights of every TEXT and MTEXT off the frame layers (and not in `done`) times the factor.
void Tvx_RescaleTextHeights(double factor, const AcDbObjectIdArray& done);
void Tvx_ScaleTextHeights(const ads_name ss, double factor);
// Texts whose field shows an attribute of a frame block reference on one of the layers; true when
// the new set holds one (the caller frees it).
bool Tvx_SelectFrameFieldTexts(ads_name ss, const std::vector<TvxFrameLayerLock>& layers);
// The frame layers (all entries and the paper-size layer) that exist, with their locks.
void Tvx_GetFrameLayerLocks(std::vector<TvxFrameLayerLock>& layers);
bool Tvx_GetLeaderDimScale(AcDbObjectId leaderId, double* value);
