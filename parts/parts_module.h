// The parts module's command table, LISP table and the pieces its entry point calls.
#pragma once

#include "host.h"

struct TvxPartsCommandRow {
  const wchar_t* globalName;
  const wchar_t* localName;
  void (*function)();
};
constexpr int kTvxPartsCommandCount = 5;
constexpr const wchar_t kTvxPartsGroup[] = L"TvxUtil02";
const TvxPartsCommandRow* Tvx_PartsCommandTable();

// LISP functions by code (the position in the table).
struct TvxPartsLispRow {
  const wchar_t* name;
  void (*function)();
};
constexpr int kTvxPartsLispCount = 2;
const TvxPartsLispRow* Tvx_PartsLispTable();
// Runs the function of the code; a code outside the table runs nothing.
void Tvx_RunPartsLisp(int code);

// The balloon repair at a drawing's load runs only when no script runs (CMDACTIVE bit 4 clear)
// and the repair is requested.
bool Tvx_ShouldRepairAtLoad(int cmdActive);
void Tvx_RepairBalloonsAtLoad();

// The whole balloon repair on the working drawing: the records of parts, balloons and leaders
// rewritten from what each entity says about itself, shared "*D" blocks unshared. After a
// successful run Busy and RepairedAtLoad stay set in the drawing's record until the start-up LISP
// ends or the drawing's first command starts.
void Tvx_RepairBalloons();
// Gives the balloon a copy of its block when another reference shares it; true also when nothing
// had to be done.
bool Tvx_UnshareBalloonBlock(AcDbObjectId balloon);

// The module's editor reactor, alive from initialisation to unload: REFCLOSE marks its document
// ("REFCLOSECHKUtil02"), the end of the start-up LISP or the first command after a repair at load
// clears the record's Busy and RepairedAtLoad, and the end of every command and LISP expression
// works off what the link tracker filed.
class CTvxEditorReactor : public AcEditorReactor {
 public:
  void commandWillStart(const ACHAR* cmdStr) override;
  void commandEnded(const ACHAR* cmdStr) override;
  void commandCancelled(const ACHAR* cmdStr) override;
  void commandFailed(const ACHAR* cmdStr) override;
  void lispWillStart(const ACHAR* firstLine) override;
  void lispEnded() override;

 private:
  void OnCommandDone(const ACHAR* cmdStr);
  CString m_strLispLine;
};
