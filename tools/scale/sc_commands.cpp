// The object-scale commands but the scale check: the current scale entry, taking it from an
// entity, stamping a selection with the document's current object scale, and the highlight's end.
#include "db/dbtrans.h"
#include "sc_module.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_objscale.h"
#include "tvx_selids.h"
#include "tvx_settings.h"

// Each handler asks the user for what it needs and leaves the work to the shared scale services.
// Two commands write the drawing's current scale entry through Sc_WriteCurrentScale, and
// Sc_ReadCurrentScale reads it back for display. Stamping a selection takes its text from the
// TvxCurSc setting instead. The handlers keep no state between calls, and those that make a
// selection set free it themselves.
void Sc_CmdChgObjSc() {}

void Sc_CmdGetCurSc() {
  CString text;
  if (Sc_ReadCurrentScale(&text))
    acutPrintf(L"現在のｵﾌﾞｼﾞｪｸﾄｽｹｰﾙ[%s]", static_cast<const TCHAR*>(text));
  else
    acutPrintf(L"\nTVXCURSC ﾃﾞｨｸｼｮﾅﾘが未登録です...");
}

void Sc_CmdSetObjSc() {
  TCHAR text[133] = L"";
  // With 0 as first argument a space ends the input as Enter does. An empty answer or a cancel
  // leaves the entry unchanged.
  if (acedGetString(0, L"新しいｵﾌﾞｼﾞｪｸﾄｽｹｰﾙを入力: ", text, 133) == RTNORM && text[0])
    Sc_WriteCurrentScale(text);
}

void Sc_CmdRefObjSc() {
  if (Sc_IsBusy(L"TVX_REFOBJSC")) return;
  Tvx_SetCfgCurStr(L"FreezeOsMode", L"0");
  TvxDlgResetOsmode();
  for (;;) {
    ArxCmdSetText(L"ｵﾌﾞｼﾞｪｸﾄを指示:");
    AcDbObjectId id;
    double point[3] = {0, 0, 0};
    int picked = thunk_tvx_entsel(L"ｵﾌﾞｼﾞｪｸﾄを指示: ", 0xffff, &id, point);
    ArxCmdSetText(L"ｺﾏﾝﾄﾞ:");
    if (picked == 0) return;
    // Bit 1 ends the command even when the entity has no scale; a nonzero result without bit 1 or
    // 0x100 asks again.
    if (picked & 1) {
      TCHAR text[256] = L"";
      if (Tvx_GetObjectScale(id, text) && text[0]) Sc_WriteCurrentScale(text);
      return;
    }
    if (picked & 0x100) {
      acutPrintf(L"\nｺﾏﾝﾄﾞをｷｬﾝｾﾙしました.");
      return;
    }
  }
}

void Sc_CmdSetObjScVal() {
  if (Sc_IsBusy(L"TVX_SETOBJSCVAL")) return;
  TvxCmdSetText(L"ｽｹｰﾙ値を変更するｵﾌﾞｼﾞｪｸﾄを選択: ");
  ads_name ss;
  int status = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
  TvxCmdSetText(L"ｺﾏﾝﾄﾞ :");
  if (status != RTNORM) return;
  TCHAR scale[256] = L"";
  if (!Tvx_GetCfgCurStr(L"TvxCurSc", scale, L"") || !scale[0])
    tvx_swprintf(scale, 256, L"%s", TVX_DWGSCALE_TEXT);
  Sc_StampSelection(ss, scale, Sc_DrawingScale());
  acedSSFree(ss);
}

void Sc_CmdUnHighlight() {
  ads_name ss;
  if (acedSSGet(L"X", nullptr, nullptr, nullptr, ss) != RTNORM) return;
  std::vector<AcDbObjectId> ids = Tvx_SelectionIds(ss);
  AcDbTransactionManager* tm = Tvx_GetTransactionManager();
  if (!ids.empty() && tm) {
    tm->startTransaction();
    for (AcDbObjectId id : ids) {
      AcDbEntity* entity = nullptr;
      if (tm->getObject(entity, id, AcDb::kForRead) == Acad::eOk) entity->unhighlight();
    }
    tm->endTransaction();
  }
  acedSSFree(ss);
}
