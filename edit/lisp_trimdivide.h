// The cut points of lines and arcs for TVXADS_BLKTRM and TVXADS_DIVIDE, from their work files.
#pragma once

#include <string>
#include <vector>

struct TvxCutElement {
  bool arc = false;
  bool cutter = false;  // DIVIDE: marked "U"
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;            // a line
  double cx = 0, cy = 0, r = 0, start = 0, end = 0;  // an arc (radians, counter-clockwise)
};

struct TvxBlkTrmInput {
  std::vector<TvxCutElement> lines;   // to be cut
  std::vector<TvxCutElement> bounds;  // lines and arcs that cut them
};

// The work files' lines as read (each at most 79 characters); a group cut short at the end is
// dropped.
TvxBlkTrmInput Tvx_ParseBlkTrm(const std::vector<std::wstring>& lines);
std::vector<TvxCutElement> Tvx_ParseDivide(const std::vector<std::wstring>& lines);

// The result texts (line ends as "\n"); false when an element would get more than 100 points.
constexpr int kTvxMaxCutPoints = 100;
bool Tvx_BlkTrmText(const TvxBlkTrmInput& input, std::wstring* out);
bool Tvx_DivideText(const std::vector<TvxCutElement>& elements, std::wstring* out);
