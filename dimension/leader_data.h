// A leader annotation waiting to be relinked or re-fitted at the end of a command. The database
// reactor fills its fields; here it is only owned and destroyed by the drawing's record.
#pragma once

class CLeaderData {
 public:
  virtual ~CLeaderData() = default;
};
