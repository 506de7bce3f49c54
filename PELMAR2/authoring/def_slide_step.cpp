// The slide step of the variable menu.
#include "def_host.h"
#include "def_slide.h"
#include "ed/lisp.h"
#include "ed/menucmd.h"

namespace {

// The drawing-frame settings' scale symbols, all present and of their types, else false.
bool FrameScale(double* scale, int* code) {
  const wchar_t* const kInts[] = {L"_hj", L"_hc", L"_dm", L"_tx"};
  resbuf* rb = nullptr;
  // Zero is refused because the caller divides by the scale.
  bool ok = acedGetSym(L"_dwgscl", &rb) == RTNORM && rb && rb->restype == RTREAL && rb->resval.rreal != 0;
  if (ok) *scale = rb->resval.rreal;
  acutRelRb(rb);
  *code = 0;
  for (int i = 0; ok && i < 4; ++i) {
    rb = nullptr;
    ok = acedGetSym(kInts[i], &rb) == RTNORM && rb && (rb->restype == RTSHORT || rb->restype == RTLONG);
    // Adds each setting shifted by its position in kInts: values 1, 0, 1, 1 give 1 + 4 + 8 = 13.
    if (ok) *code += (rb->restype == RTSHORT ? rb->resval.rint : static_cast<int>(rb->resval.rlong)) << i;
    acutRelRb(rb);
  }
  return ok;
}

}  // namespace

int PelmarDef_MakeSlide() {
  const std::wstring raw = Def_TempFile(L"pelmar2t.sld"), preview = Def_TempSlide();
  // Old files go first, so a slide from an earlier run cannot pass for the new one if MSLIDE
  // fails.
  DeleteFileW(raw.c_str());
  DeleteFileW(preview.c_str());
  acedCommandS(RTSTR, L".UCS", RTSTR, L"w", RTNONE);
  double scale = 1;
  int code = 0;
  if (FrameScale(&scale, &code)) {
    Def_SetReal(L"LTSCALE", 1 / scale);
    Def_SetReal(L"DIMSCALE", 1 / scale);
    Def_SetShort(L"USERI5", code);
  }
  acedMenuCmd(L"S=PELMAR_SLDSAVE");
  bool make = false;
  for (;;) {
    wchar_t answer[134] = L"";
    if (acedGetString(1, L"\nスライドとして登録する図形を画面いっぱいに表示させて、ﾘﾀｰﾝｷｰを押して下さい。", answer, 134) !=
        RTNORM)
      break;
    // The first character decides: Enter or D makes the slide, C declines, and other input asks
    // again.
    if (answer[0] == L'\0' || answer[0] == L'D') {
      make = true;
      break;
    }
    if (answer[0] == L'C') break;
  }
  bool made = false;
  if (make) {
    acedCommandS(RTSTR, L".mslide", RTSTR, raw.c_str(), RTNONE);
    made = Def_FilterSlide(raw, preview);
    acedRedraw(nullptr, 0);
    if (made) acutPrintf(L"\n登録完了");
  }
  // Undoes the switch to the world UCS above; the declined and failed cases pass here too.
  acedCommandS(RTSTR, L".UCS", RTSTR, L"p", RTNONE);
  acedMenuCmd(L"S=PELMAR_DEFINE");
  // A slide that could not be filtered also gives kDefCancel, not kDefError.
  return made ? kDefOk : kDefCancel;
}
