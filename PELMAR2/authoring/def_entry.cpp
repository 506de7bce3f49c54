// Crendal's entry point and its one export, the figure definition.
#include <cmath>
#include <cwctype>

#include "def_host.h"
#include "tvx_numeric.h"

namespace {

// DIMZIN, PDMODE and PDSIZE for the time of a definition; back on every exit.
class SavedVariables {
 public:
  SavedVariables() {
    hasZin_ = Def_GetShort(L"DIMZIN", &dimzin_);
    hasMode_ = Def_GetShort(L"PDMODE", &pdmode_);
    hasSize_ = Def_GetReal(L"PDSIZE", &pdsize_);
    if (hasZin_) Def_SetShort(L"DIMZIN", 8);
    if (hasMode_) Def_SetShort(L"PDMODE", 35);
    if (hasSize_) Def_SetReal(L"PDSIZE", -2.0);
  }
  ~SavedVariables() {
    if (hasZin_) Def_SetShort(L"DIMZIN", dimzin_);
    if (hasMode_) Def_SetShort(L"PDMODE", pdmode_);
    if (hasSize_) Def_SetReal(L"PDSIZE", pdsize_);
  }

 private:
  int dimzin_ = 0, pdmode_ = 0;
  double pdsize_ = 0;
  bool hasZin_, hasMode_, hasSize_;
};

bool IsKind(const std::wstring& type) {
  static const wchar_t* const kKinds[] = {L"LINE", L"RAY", L"XLINE", L"ARC", L"CIRCLE", L"TEXT"};
  for (const wchar_t* k : kKinds)
    if (type == k) return true;
  return false;
}

// Removes from the selection, last to first, what cannot be part of a figure; the count removed.
int FilterSelection(const ads_name ss) {
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  int removed = 0;
  for (Adesk::Int32 i = n - 1; i >= 0; --i) {
    ads_name ent;
    if (acedSSName(ss, i, ent) != RTNORM) continue;
    resbuf* list = acdbEntGet(ent);
    if (!list) continue;  // an object that cannot be read stays
    std::wstring type;
    for (resbuf* rb = list; rb; rb = rb->rbnext)
      if (rb->restype == 0 && rb->resval.rstring) type = rb->resval.rstring;
    for (auto& c : type) c = static_cast<wchar_t>(std::towupper(c));
    bool keep = IsKind(type) || (type == L"DIMENSION" && Def_DimensionPasses(list));
    acutRelRb(list);
    if (!keep) {
      acedSSDel(ent, ss);
      ++removed;
    }
  }
  return removed;
}

}  // namespace

TVX_EXPORT int dll_tvx_PmrDef() {
  wchar_t found[256] = L"";
  std::wstring& dataFolder = Def_DataFolder();
  dataFolder.clear();
  if (acedFindFile(L"pmr2win.arx", found, 256) == RTNORM) {
    std::wstring folder = found;
    size_t slash = folder.find_last_of(L"\\/");
    folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash + 1);
    dataFolder = folder + L"zidivuv";
  }
  // A slide left by an earlier definition must not become this one's preview.
  DeleteFileW(Def_TempSlide().c_str());
  Def_InstallHooks();
  SavedVariables saved;
  int result = 0;
  acutPrintf(L"\nパラメトリック定義する図形を指示：");
  ads_name ss;
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return result;
  int removed = FilterSelection(ss);
  Adesk::Int32 left = 0;
  acedSSLength(ss, &left);
  if (removed) {
    acutPrintf(L"%d個の図形が除外されました.\n", removed);
    if (!left) acutPrintf(L"有効な選択図形がありません.\n");
  }
  if (left) {
    if (PelmarAds_CreatePDF(ss) == kDefOk) {
      acutPrintf(L"\n正常に図形定義を終了しました。");
      result = 1;
    } else {
      acutPrintf(L"\n図形定義を途中でキャンセルしました。");
    }
  }
  acedSSFree(ss);
  return result;
}

TVX_EXPORT AcRx::AppRetCode acrxEntryPoint(AcRx::AppMsgCode msg, void* appId) {
  if (msg == AcRx::kInitAppMsg) {
    acrxDynamicLinker->unlockApplication(appId);
    acrxDynamicLinker->registerAppMDIAware(appId);
  }
  return AcRx::kRetOK;
}
