/*
 * Runs each selection service through its thunk with fixed prompts and prints what came back on
 * the command line. The three object selections pass their result bits, id and point to one shared
 * printer, while the point command prints its own result. The group name ties registration to
 * removal.
 */
#include "test_cmds.h"

#include "db/dbads.h"
#include "ed/commands.h"
#include "ed/transcript.h"
#include "lisp_funcs.h"
#include "tvx_bind.h"

namespace {

const wchar_t* kGroup = L"TVX_DLL_COMMANDS";
constexpr int kTestMask = 255;

// Failure bits are reported first and end the call. The name is looked up only when bit 0x1
// reports an object; otherwise it stays {0, 0} with hasName false.
void PrintOutcome(int bits, const AcDbObjectId& id, const double point[3]) {
  if (Tvx_PrintSelectionFailure(bits)) return;
  ads_name name = {0, 0};
  bool hasName = (bits & 0x1) && acdbGetAdsName(name, id) == Acad::eOk;
  Tvx_PrintSelectionResult(bits, name, hasName, point);
}

void CmdGetPoint() {
  const double base[3] = {100.0, 100.0, 0.0};
  double point[3] = {0, 0, 0};
  int bits = thunk_tvx_getpoint(base, L"DLL-GetPoint :", point);
  // The comparison is exact, so a cancelled input (0x100) prints the failure text.
  if (bits == 0x2)
    acutPrintf(L"pos=(%f, %f, %f), ", point[0], point[1], point[2]);
  else
    acutPrintf(L" --- Failed!");
}

void CmdEntsel() {
  AcDbObjectId id;
  double point[3] = {0, 0, 0};
  int bits = thunk_tvx_entsel(L"DLL-EntSel :", kTestMask, &id, point);
  PrintOutcome(bits, id, point);
}

void CmdEntselP() {
  AcDbObjectId id;
  double point[3] = {0, 0, 0};
  int bits = thunk_tvx_entselp(nullptr, L"DLL-EntSelP(Dyn) :", L"DLL-EntSelP(---) :", kTestMask, &id, point,
                               nullptr);
  PrintOutcome(bits, id, point);
}

void CmdNeaOneSel() {
  AcDbObjectId id;
  double point[3] = {0, 0, 0};
  // The mask value 255 itself travels in the pointer-typed argument; no variable stands behind it.
  int bits = thunk_tvx_nea1sel(const_cast<wchar_t*>(L"DLL-Nea1Sel :"), reinterpret_cast<void*>(kTestMask),
                               &id, point, nullptr);
  PrintOutcome(bits, id, point);
}

struct TestCommand {
  const wchar_t* name;
  void (*fn)();
};
const TestCommand kCommands[] = {
    {L"TVX_GP", CmdGetPoint}, {L"TVX_ES", CmdEntsel}, {L"TVX_EP", CmdEntselP}, {L"TVX_N1", CmdNeaOneSel}};

}  // namespace

void Tvx_RegisterTestCommands() {
  // A second registration of the same names (next drawing) is refused silently by the host.
  for (const TestCommand& c : kCommands)
    acedRegCmds->addCommand(kGroup, c.name, c.name, ACRX_CMD_TRANSPARENT, c.fn);
}

void Tvx_RemoveTestCommands() {
  acedRegCmds->removeGroup(kGroup);
}
