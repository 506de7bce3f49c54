// The image dialog CCstIcon (template 534): images of the four sources, chosen with their texts.
#pragma once

#include <vector>

#include "cst_module.h"

// The answer of the image dialog: 0 cancelled, 1 add the chosen buttons, 2 take the image only;
// the chosen definitions ("%d\n%s": group, image entry) in list order.
struct CstIconChoice {
  int answer = 0;
  std::vector<CString> defs;
};

// The group-0 sub-groups: the host's string ids that name them, in the order of their number
// ranges; the range of an id (false for an id that names none).
const std::vector<UINT>& Tvx_AcadSubGroupIds();
bool Tvx_AcadSubGroupRange(UINT id, int* low, int* high);

CstIconChoice Tvx_RunIconDialog(CWnd* parent);
