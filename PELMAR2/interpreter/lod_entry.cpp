// Lodrane's entry point: no commands, no reactors; three LISP functions in every drawing and the
// interpreter's export.
#include "pdf_place.h"
#include "tvx_numeric.h"

namespace {

// In function-code order.
const wchar_t* const kLispNames[] = {L"LOAD_PDF", L"PelmarAds_GetString", L"PelmarAds_"};

void DefineFunctions() {
  for (int code = 0; code < 3; ++code)
    if (acedDefun(kLispNames[code], code) != RTNORM) {
      acutPrintf(L"ADSﾌｧﾝｸｼｮﾝ [%s] が定義できません", kLispNames[code]);
      return;
    }
}

void UndefineFunctions() {
  for (int code = 0; code < 3; ++code) acedUndef(kLispNames[code], code);
}

// (LOAD_PDF layer file mode): fewer than three strings run nothing.
int LoadPdf(const resbuf* args) {
  const wchar_t* texts[3] = {};
  const resbuf* rb = args;
  for (int i = 0; i < 3; ++i, rb = rb->rbnext) {
    if (!rb || rb->restype != RTSTR || !rb->resval.rstring) {
      acedRetInt(RTERROR);
      return RTNORM;
    }
    texts[i] = rb->resval.rstring;
  }
  acedRetInt(Pdf_LoadPdf(texts[0], texts[1], texts[2]));
  return RTNORM;
}

int GetString(const resbuf* args) {
  if (!args || args->restype != RTSTR || !args->resval.rstring) {
    acedRetNil();
    return RTNORM;
  }
  wchar_t answer[133] = L"";
  if (acedGetString(0, args->resval.rstring, answer, 133) != RTNORM)
    acedRetNil();
  else
    acedRetStr(answer);
  return RTNORM;
}

int Dispatch() {
  // The call's own list: the host frees it.
  const resbuf* args = acedGetArgs();
  int rc;
  switch (acedGetFunCode()) {
    case 0: rc = LoadPdf(args); break;
    case 1:
    case 2: rc = GetString(args); break;
    default:
      acdbFail(L"Received nonexistent function code.");
      rc = RTERROR;
      break;
  }
  return rc;
}

}  // namespace

// Runs a definition file without block or placement, on the current layer.
TVX_EXPORT int dll_tvx_pelmar3_2(const wchar_t* path, const wchar_t* mode) {
  PdfRunState& state = Pdf_State();
  state.ins[0] = state.ins[1] = state.ins[2] = 0;
  state.layer.clear();
  resbuf rb;
  rb.restype = RTNONE;
  if (Tvx_GetVar(L"CLAYER", &rb) == RTNORM && rb.restype == RTSTR && rb.resval.rstring) {
    state.layer = rb.resval.rstring;
    acutDelString(rb.resval.rstring);
  }
  return Pdf_ParseFile(path, mode) == RTNORM ? RTNORM : RTERROR;
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  switch (msg) {
    case AcRx::kInitAppMsg:
      acrxDynamicLinker->unlockApplication(appId);
      acrxDynamicLinker->registerAppMDIAware(appId);
      break;
    case AcRx::kLoadDwgMsg: DefineFunctions(); break;
    case AcRx::kUnloadDwgMsg: UndefineFunctions(); break;
    case AcRx::kInvkSubrMsg: Dispatch(); break;
    default: break;
  }
  return AcRx::kRetOK;
}
