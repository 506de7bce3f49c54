/*
 * Exports the settings store to other modules as plain functions. Each call looks up the common
 * map or a document's map through the global reactor and passes it to the Tvx_Cfg routines.
 * Without a reactor there is no map, and the calls then report 0 (DrgSw reports -1) and do not
 * fail.
 */
#include "cfg_defaults.h"
#include "cfg_registry.h"
#include "doc_reactor.h"
#include "tvxdll_exports.h"

namespace {

CTvxCfg* Common() {
  return g_pTvxDocReactor ? g_pTvxDocReactor->CommonCfg() : nullptr;
}
CTvxCfg* Local(AcApDocument* doc) {
  return g_pTvxDocReactor ? g_pTvxDocReactor->DocCfg(doc) : nullptr;
}

// Without a map the default is still copied to the output, though the result is 0; with a null
// default the output stays untouched.
int Get(CTvxCfg* map, const wchar_t* key, wchar_t* out, const wchar_t* def) {
  if (!map) {
    if (def) Tvx_CopyText(out, kTvxCfgBufLen, def);
    return 0;
  }
  return Tvx_CfgGet(*map, key, out, def);
}

// 1 also for an empty key (nothing stored); 0 without a map or for a refused key or value.
int Set(CTvxCfg* map, const wchar_t* key, const wchar_t* value) {
  if (!map) return 0;
  return Tvx_CfgSet(*map, key, value) < 0 ? 0 : 1;
}

}  // namespace

TVX_EXPORT int dll_tvx_getcfgCmn(const wchar_t* key, wchar_t* out, const wchar_t* def) {
  return Get(Common(), key, out, def);
}

TVX_EXPORT int dll_tvx_getcfgLoc(AcApDocument* doc, const wchar_t* key, wchar_t* out, const wchar_t* def) {
  return Get(Local(doc), key, out, def);
}

TVX_EXPORT int dll_tvx_setcfgCmn(const wchar_t* key, const wchar_t* value) {
  return Set(Common(), key, value);
}

TVX_EXPORT int dll_tvx_setcfgLoc(AcApDocument* doc, const wchar_t* key, const wchar_t* value) {
  return Set(Local(doc), key, value);
}

TVX_EXPORT int dll_tvx_delcfgCmn(const wchar_t* key) {
  CTvxCfg* map = Common();
  return map ? Tvx_CfgDel(*map, key) : 0;
}

// Returns 1 whenever the map exists, whatever the deletion reports; the common form passes that
// report on.
TVX_EXPORT int dll_tvx_delcfgLoc(AcApDocument* doc, const wchar_t* key) {
  CTvxCfg* map = Local(doc);
  if (!map) return 0;
  Tvx_CfgDel(*map, key);
  return 1;
}

TVX_EXPORT int dll_tvx_loadcfgCmn() {
  CTvxCfg* map = Common();
  return map ? Tvx_CfgLoad(*map) : 0;
}

// The permission flag set by dll_tvx_MigOpt is handed to the save.
TVX_EXPORT int dll_tvx_savecfgCmn() {
  CTvxCfg* map = Common();
  return map ? Tvx_CfgSave(*map, g_pTvxDocReactor->m_bSavePermitted != 0) : 0;
}

TVX_EXPORT unsigned dll_tvx_cfgChanges() {
  return Tvx_CfgMapChanges();
}

TVX_EXPORT int dll_tvx_resetcfgCmn(int bits) {
  if (!g_pTvxDocReactor) return 0;
  if (bits & (kTvxResetTextHeight | kTvxResetTextTemplate)) {
    // The mark goes into the document maps only, and before the common map is looked up, so it is
    // set even if the call then returns 0.
    for (const auto& map : g_pTvxDocReactor->Maps())
      if (!map->IsCommon()) Tvx_CfgSet(*map, L"TvxTextHeightInit", L"1");
  }
  CTvxCfg* common = Common();
  if (!common) return 0;
  Tvx_CfgReset(*common, bits, common);
  return 1;
}

TVX_EXPORT void dll_tvx_MigOpt(int permit) {
  if (g_pTvxDocReactor) g_pTvxDocReactor->m_bSavePermitted = permit;
}

// A push of 0 pops and ignores work.
TVX_EXPORT int dll_tvx_DrgSw(AcApDocument* doc, CDrag* work, int push) {
  if (!g_pTvxDocReactor || !doc) return -1;
  return push ? g_pTvxDocReactor->PushWork(doc, work) : g_pTvxDocReactor->PopWork(doc);
}
