// TVX_JOIN: lines, arcs and open polylines joined to a base element into one polyline by the host's
// PEDIT; circles, block references and closed polylines are refused as base.
#pragma once

#include "cdrag.h"

class CFuncJOIN : public CDrag {
 public:
  CFuncJOIN();
  int Run();
  // Checks the base, selects the elements into `ss` when it holds fewer than two and joins: 1
  // joined, 0 refused, cancelled or failed. Frees the set.
  int Join(ads_name ss);

  ads_name m_base = {0, 0};
};
