// TVX_DELDIM: deletes, from a free selection, the dimensions, the leaders, and the multi-line texts
// and circles drawn in the dimension element's line type.
#include "dim_commands.h"
#include "tvx_dlgdriver.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

// Line-type element of dimensions.
constexpr int kDimElement = 4;

CString DimensionLinetype() {
  CString key;
  key.Format(L"TvxLineType/Lin%03d", kDimElement);
  TCHAR value[256] = L"";
  Tvx_GetCfgCmnStr(key, value, L"*");
  CString name(value);
  if (name == L"*" || name.CompareNoCase(L"BYLAYER") == 0) {
    key.Format(L"TvxLineType/Lln%03d", kDimElement);
    Tvx_GetCfgCmnStr(key, value, L"DIMENSION");
    name = value;
  }
  return name;
}

bool IsDimensionObject(AcDbEntity* entity, const CString& linetype) {
  if (AcDbDimension::cast(entity) || AcDbLeader::cast(entity)) return true;
  if (!AcDbMText::cast(entity) && !AcDbCircle::cast(entity)) return false;
  CString own;
  int colour = 0;
  Tvx_GetEffectiveLinetypeColor(entity, own, colour);
  return own.CompareNoCase(linetype) == 0;
}

}  // namespace

void Cmd_DelDim() {
  CString linetype = DimensionLinetype();
  const TCHAR* prompt = L"削除する寸法ｵﾌﾞｼﾞｪｸﾄを選択 :";
  ArxCmdSetText(prompt);
  acutPrintf(L"\n%s", prompt);
  ads_name ss = {0, 0};
  Adesk::Int32 count = 0;
  if (acedSSGet(nullptr, nullptr, nullptr, nullptr, ss) != RTNORM) return;
  if (acedSSLength(ss, &count) != RTNORM) {
    acedSSFree(ss);
    return;
  }
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"BE", RTNONE);
  for (Adesk::Int32 i = 0; i < count; ++i) {
    ads_name name;
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
        acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
      continue;
    bool erase = IsDimensionObject(entity, linetype);
    entity->close();
    if (erase) acdbEntDel(name);
  }
  acedSSFree(ss);
  acedCommandS(RTNONE);
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"E", RTNONE);
  acedRestoreStatusBar();
}
