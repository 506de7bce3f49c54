// The module's reactors: one database reactor per drawing (attached at drawing load) and the
// editor reactor that tells a dimension command its host command was cancelled.
#pragma once

#include "host.h"

class CfuncReactor : public AcDbDatabaseReactor {
 public:
  CfuncReactor() = default;
};

class CfuncEdReactor : public AcEditorReactor {
 public:
  void commandCancelled(const ACHAR* cmdStr) override;
};
