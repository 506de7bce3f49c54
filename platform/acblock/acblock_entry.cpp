// The block application's entry point and the preview it makes through the platform's own.
#include "db/dxffile.h"
#include "ed/app.h"

// Called by the export, which cannot see the platform's function of the same name.
int tvx_acblock_make_preview(void* db, const void* progress) {
  return static_cast<int>(acdbMakeDrawingPreview(static_cast<AcDbDatabase*>(db), progress));
}

extern "C" __attribute__((visibility("default"))) AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) acrxDynamicLinker->unlockApplication(appId);
  return AcRx::kRetOK;
}
