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

// The module's editor reactor, alive from initialisation to unload.
class CTvxEditorReactor : public AcEditorReactor {};
