// DELDRAFT: a plain command function, no command object; the whole run is one undo step.
#include "cmd_deldraft.h"

#include <vector>

#include "construct_module.h"
#include "construct_util.h"
#include "tvx_dlgdriver.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

// The effective line type and colour of an object, or false when it cannot be opened.
bool ReadEffective(const ads_name en, CString& linetype, int& color) {
  // Opened for reading and closed again before returning, so that the callers can erase the object
  // afterwards.
  AcDbObjectId id;
  AcDbEntity* entity = nullptr;
  if (acdbGetObjectId(id, en) != Acad::eOk || acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return false;
  Tvx_GetEffectiveLinetypeColor(entity, linetype, color);
  entity->close();
  return true;
}

bool EraseBySelection(const TvxDraftRule& rule) {
  // The filter is only a coarse sieve: it also admits objects whose type or colour is ByLayer.
  // Each one is therefore checked by its effective values before it is erased.
  resbuf* filter = Tvx_DraftSelectionFilter(rule);
  Con_ShowPrompt(L"削除する下書き線を選択 :");
  ArxCmdStep(0);
  ArxCmdNotifyNULL(1);
  ads_name ss{};
  int rc = acedSSGet(nullptr, nullptr, nullptr, filter, ss);
  ArxCmdNotifyNULL(0);
  bool erased = false;
  Adesk::Int32 length = 0;
  if (rc == RTNORM && acedSSLength(ss, &length) == RTNORM) {
    // From the last object to the first, as the selection was made.
    for (Adesk::Int32 i = length - 1; i >= 0; --i) {
      ads_name en;
      if (acedSSName(ss, i, en) != RTNORM) continue;
      CString linetype;
      int color = 0;
      if (!ReadEffective(en, linetype, color)) continue;
      if (Tvx_IsDraftLine(rule, linetype, color) && acdbEntDel(en) == RTNORM) erased = true;
    }
  }
  // A selection set exists only after RTNORM, whereas the filter list has to be released on every
  // path.
  if (rc == RTNORM) acedSSFree(ss);
  acutRelRb(filter);
  return erased;
}

bool EraseAll(const TvxDraftRule& rule) {
  Con_ShowPrompt(L"下書き線を検索中!!  しばらくお待ちください。");
  bool erased = false;
  // The older draft line type goes whatever its colour.
  resbuf* hojo = acutBuildList(6, L"HOJO", RTNONE);
  ads_name ss{};
  if (acedSSGet(L"X", nullptr, nullptr, hojo, ss) == RTNORM) {
    if (Con_HostCommand(acutBuildList(RTSTR, L"ERASE", RTPICKS, ss, RTSTR, L"", RTNONE)) == RTNORM) erased = true;
    acedSSFree(ss);
  }
  acutRelRb(hojo);
  // Matches are collected first and erased after the walk, so acdbEntNext does not have to step on
  // from an object just erased.
  std::vector<AcDbObjectId> matches;
  ads_name en{};
  for (int rc = acdbEntNext(nullptr, en); rc == RTNORM; rc = acdbEntNext(en, en)) {
    CString linetype;
    int color = 0;
    if (!ReadEffective(en, linetype, color)) continue;
    AcDbObjectId id;
    if (Tvx_IsDraftLine(rule, linetype, color) && acdbGetObjectId(id, en) == Acad::eOk) matches.push_back(id);
  }
  for (const AcDbObjectId& id : matches) {
    ads_name e;
    if (acdbGetAdsName(e, id) == Acad::eOk && acdbEntDel(e) == RTNORM) erased = true;
  }
  return erased;
}

}  // namespace

TvxDraftRule Tvx_ReadDraftRule() {
  TvxDraftRule rule;
  TCHAR buf[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxLineType/Lin001", buf, L"*");
  rule.linetype = buf;
  // An element without a line type of its own takes that of its layer, and colour 256 likewise
  // leads to the layer's colour. With no settings at all, the rule is DRAFT in colour 134.
  if (rule.linetype == L"*" || rule.linetype.CompareNoCase(L"BYLAYER") == 0) {
    Tvx_GetCfgCmnStr(L"TvxLineType/Lln001", buf, L"DRAFT");
    rule.linetype = buf;
  }
  rule.color = Tvx_GetCfgCmnInt(L"TvxLineType/Col001", 134);
  if (rule.color == 256) rule.color = Tvx_GetCfgCmnInt(L"TvxLineType/Lcl001", 134);
  rule.mode = Tvx_GetCfgCmnInt(L"TvxDraftDel", 0);
  return rule;
}

bool Tvx_IsDraftLine(const TvxDraftRule& rule, const CString& linetype, int color) {
  // Expects effective values: a plain BYLAYER or 256 would not match the resolved rule.
  if (linetype.CompareNoCase(rule.linetype) != 0) return false;
  return rule.color < 0 || color == rule.color;
}

resbuf* Tvx_DraftSelectionFilter(const TvxDraftRule& rule) {
  const TCHAR* lt = rule.linetype;
  if (rule.color < 0)
    return acutBuildList(-4, L"<or", 6, L"HOJO", 6, L"BYLAYER", 6, lt, -4, L"or>", RTNONE);
  // Group 6 is the line type and 62 the colour. A filter sees only the values stored on the
  // object, so BYLAYER and 256 are let through next to the rule's own. For colour 134 the second
  // half reads: type BYLAYER or the rule's, and colour 256 or 134.
  return acutBuildList(-4, L"<or", 6, L"HOJO", -4, L"<and", -4, L"<or", 6, L"BYLAYER", 6, lt, -4, L"or>", -4, L"<or",
                       62, 256, 62, rule.color, -4, L"or>", -4, L"and>", -4, L"or>", RTNONE);
}

void Tvx_CmdDelDraft() {
  TvxDraftRule rule = Tvx_ReadDraftRule();
  // BE and E bracket the ERASE command and the single deletions into one undo group. E has to be
  // sent even when nothing was erased, or the group would stay open.
  Con_HostCommand(acutBuildList(RTSTR, L"UNDO", RTSTR, L"BE", RTNONE));
  bool erased = rule.mode != 0 ? EraseBySelection(rule) : EraseAll(rule);
  Con_FinishHostInput();
  if (erased) acutPrintf(L"\n下書き線を削除しました。");
  Con_HostCommand(acutBuildList(RTSTR, L"UNDO", RTSTR, L"E", RTNONE));
  acedRestoreStatusBar();
  ArxCmdSetText(L"ｺﾏﾝﾄﾞ :");
}
