// The module's editor reactor: the watch of the host's insert commands with the rescale question,
// the cancel and failure records of the module's own placements, and the link cleanup when a block
// or reference edit closes.
#pragma once

#include "host.h"

class CfuncEdReactor : public AcEditorReactor {
 public:
  CfuncEdReactor();
  ~CfuncEdReactor() override;
  void otherInsert(AcDbDatabase* to, AcDbIdMapping& idMap, AcDbDatabase* from) override;
  void commandWillStart(const ACHAR* cmdStr) override;
  void commandEnded(const ACHAR* cmdStr) override;
  void commandCancelled(const ACHAR* cmdStr) override;
  void commandFailed(const ACHAR* cmdStr) override;
};

// What the insert watch shares with TVX_INSERT.
struct TvxInsertWatch {
  // DIMSCALE of the database last inserted into a drawing; 0 when none was seen.
  double sourceScale = 0.0;
  // TVX_INSERT is running (it asks the rescale question itself).
  bool ownInsert = false;
  // The drawing's last entity when a host insert command started.
  ads_name lastEntity = {0, 0};
};
TvxInsertWatch& Tvx_InsertWatch();
