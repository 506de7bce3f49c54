// The module's five commands and two LISP functions.
#include "parts_module.h"
#include "balloon_cmd.h"
#include "balloon_edit_cmd.h"
#include "parts_cmd_bom.h"
#include "parts_cmd_infoins.h"
#include "parts_cmd_inparts.h"
#include "parts_settings.h"

namespace {

const TvxPartsCommandRow kCommands[kTvxPartsCommandCount] = {
    {L"TVX_PARTSDEFINS", L"TVXPDI", &Tvx_CmdPartsDefIns},
    {L"TVX_CREATEPALCEBOM", L"TVXCPB", &Tvx_CmdCreatePlaceBom},
    {L"TVX_BALLOON", L"BA", &Tvx_CmdBalloon},
    {L"TVX_BALLOONEDIT", L"TVXBALED", &Tvx_CmdBalloonEdit},
    {L"TVX_INPARTS", L"TVX_INPAR", &Tvx_CmdInParts},
};

// The posted "(TVX_PARTSTRIG)\n\n" ends with an empty line that would otherwise repeat the last
// command: read it and drop it. No result is set, so the call gives nil.
void SwallowLine() {
  ACHAR line[10] = L"";
  acedGetString(1, L"", line);
}

void StartBalloonRepair() {
  Tvx_RequestBalloonRepair();
  acedRetVoid();
}

const TvxPartsLispRow kLisp[kTvxPartsLispCount] = {
    {L"TVX_PARTSTRIG", &SwallowLine},
    {L"StartBalloonRepair", &StartBalloonRepair},
};

}  // namespace

const TvxPartsCommandRow* Tvx_PartsCommandTable() {
  return kCommands;
}

const TvxPartsLispRow* Tvx_PartsLispTable() {
  return kLisp;
}

void Tvx_RunPartsLisp(int code) {
  if (code < 0 || code >= kTvxPartsLispCount) return;
  kLisp[code].function();
}
