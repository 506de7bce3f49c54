// LOAD_PDF: builds the symbol once as a block from what its definition drew, then inserts and
// explodes copies of it at the user's points and angles.
#include <cmath>
#include <cwchar>

#include "pdf_place.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

namespace {

const wchar_t kBlockName[] = L"PELMARV2_LOAD_PDF_INITIAL_BLOCK";
const wchar_t kPanelReset[] = L"ｺﾏﾝﾄﾞ:";

// The drawing's last entity; false when the drawing has none.
bool LastEntity(ads_name last) {
  if (acdbEntLast(last) != RTNORM) return false;
  ads_name next;
  while (acdbEntNext(last, next) == RTNORM) acdbNameSet(next, last);
  return true;
}

}  // namespace

int Pdf_BuildBlock(ads_name ss, const wchar_t* path, const wchar_t* mode) {
  PdfRunState& state = Pdf_State();
  state.ins[0] = state.ins[1] = state.ins[2] = 0;
  ads_name last;
  bool hadLast = LastEntity(last);
  if (Pdf_ParseFile(path, mode) != RTNORM) {
    acedTextScr();
    return RTERROR;
  }
  ads_name ent;
  int rc = hadLast ? acdbEntNext(last, ent) : acdbEntNext(nullptr, ent);
  long count = 0;
  for (; rc == RTNORM; rc = acdbEntNext(ent, ent)) {
    acedSSAdd(ent, ss, ss);
    ++count;
  }
  // A definition that drew nothing must not reach the block: the old definition, or the user's
  // own last entity, would be placed and exploded in its stead.
  if (count == 0) return RTERROR;
  resbuf* existing = acdbTblSearch(L"BLOCK", kBlockName, 0);
  acutRelRb(existing);
  if (existing)
    rc = acedCommandS(RTSTR, L"BLOCK", RTSTR, kBlockName, RTSTR, L"Y", RTSTR, L"NON", RT3DPOINT, state.ins,
                      RTPICKS, ss, RTSTR, L"", RTNONE);
  else
    rc = acedCommandS(RTSTR, L"BLOCK", RTSTR, kBlockName, RTSTR, L"NON", RT3DPOINT, state.ins, RTPICKS, ss,
                      RTSTR, L"", RTNONE);
  acedCommandS(RTSTR, L"LAYER", RTSTR, L"M", RTSTR, state.layer.c_str(), RTSTR, L"", RTNONE);
  return rc == RTNORM ? RTNORM : RTERROR;
}

int Pdf_PlaceLoop() {
  wchar_t prompt[160];
  std::swprintf(prompt, 160, L"\n角度を入力(または２点を指示)<%f> (R=変数再設定/[ESC]=終了)", 0.0);
  for (;;) {
    acedInitGet(0, L"R");
    Pdf_ShowPanelText(prompt);
    double angle = 0;
    int rc = acedGetAngle(nullptr, prompt, &angle);
    Pdf_ShowPanelText(kPanelReset);
    if (rc == RTCAN) return RTCAN;
    if (rc == RTNONE) angle = 0;
    if (rc == RTKWORD) {
      wchar_t word[81] = L"";
      acedGetInput(word, 81);
      if (std::wcscmp(word, L"R") == 0) return kPdfNextSymbol;
      continue;
    }
    if (rc != RTNORM && rc != RTNONE) return RTERROR;
    wchar_t scaleText[256] = L"";
    Tvx_GetCurScaleText(scaleText);
    double s = Tvx_GetScaleFactor(*scaleText ? scaleText : L"DwgScale") * Pdf_DimScale();
    double degrees = angle * 180.0 / kPdfPi;
    Pdf_ShowPanelText(L"\n目的点を指示:");
    acutPrintf(L"\n目的点を指示:");
    Tvx_SetRButtonCheck(1);
    rc = acedCommandS(RTSTR, L".-INSERT", RTSTR, kBlockName, RTSTR, L"PS", RTREAL, s, RTSTR, L"PR", RTREAL,
                      degrees, RTSTR, L"X", RTREAL, s, RTSTR, L"Y", RTREAL, s, RTSTR, L"R", RTREAL, degrees,
                      RTNONE);
    int button = Tvx_GetCfgCurInt(L"ResultButton", 0);
    Tvx_ClearRButton();
    bool cancelled = rc == RTCAN || button == 2 || button == 3;
    Pdf_ShowPanelText(kPanelReset);
    acedCommandS(RTNONE);
    if (cancelled) return RTCAN;
    // An insert that failed left nothing of ours as the last entity.
    if (rc != RTNORM) return RTERROR;
    acedCommandS(RTSTR, L"EXPLODE", RTSTR, L"L", RTNONE);
  }
}

int Pdf_LoadPdf(const wchar_t* layer, const wchar_t* path, const wchar_t* mode) {
  Pdf_State().layer = layer;
  ads_name ss;
  if (acedSSAdd(nullptr, nullptr, ss) != RTNORM) return RTERROR;
  int rc = Pdf_BuildBlock(ss, path, mode);
  acedSSFree(ss);
  if (rc != RTNORM) return RTERROR;
  return Pdf_PlaceLoop();
}
