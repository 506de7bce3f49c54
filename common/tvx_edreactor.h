// The editor reactor of the editing commands: it notices a nested host command being cancelled
// while a command watches it (TvxReactorDocData::m_bWatchCancel). Kept apart from the other
// reactors because other plug-ins carry editor reactors of the same class name with their own events.
#pragma once

#include <cstdint>

#include "host.h"

class CfuncEdReactor : public AcEditorReactor {
 public:
  // With the attach flag it adds itself to the host's editor object ("AcEditor"); without an
  // editor object it stays detached.
  explicit CfuncEdReactor(int attach);
  ~CfuncEdReactor() override;
  void commandCancelled(const ACHAR* cmdStr) override;

  virtual void Attach();
  virtual void Detach();
  virtual AcEditor* GetEditor();
  virtual int IsAttached();

  std::int32_t m_bAttached;
};
