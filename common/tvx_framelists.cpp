#include "tvx_framelists.h"

#include "tvx_bind.h"
#include "tvx_settings.h"

namespace {

constexpr const TCHAR* kLayerLot = L"TvxFrame/LayerLot";
constexpr const TCHAR* kLayerNo = L"TvxFrame/LayerNo%02d";
constexpr const TCHAR* kBlockLot = L"TvxFrame/BlockNameLot";
constexpr const TCHAR* kBlockNo = L"TvxFrame/BlockNameNo%02d";
constexpr const TCHAR* kPaperFrame = L"TVXPAPERFRAME";
constexpr const TCHAR* kPaperSize = L"TVXPAPERSIZE";

CString MemberKey(const TCHAR* format, int i) {
  CString key;
  key.Format(format, i);
  return key;
}

CString DefaultLayerEntry() {
  CString entry;
  entry.Format(L"1,%s", kPaperFrame);
  return entry;
}

// Members of a list; a missing or empty one reads "*" and is skipped.
void ReadList(const TCHAR* lotKey, const TCHAR* memberFormat, CStringArray& out) {
  out.RemoveAll();
  int count = Tvx_GetCfgCmnInt(lotKey, -1);
  for (int i = 0; i < count; ++i) {
    TCHAR value[256] = L"";
    thunk_tvx_getcfgCmn(MemberKey(memberFormat, i), value, L"*");
    value[255] = L'\0';
    if (value[0] && CString(value) != L"*") out.Add(value);
  }
}

void WriteList(const TCHAR* lotKey, const TCHAR* memberFormat, const CStringArray& list) {
  int count = static_cast<int>(list.GetSize());
  int old = Tvx_GetCfgCmnInt(lotKey, -1);
  for (int i = count; i < old; ++i) thunk_tvx_delcfgCmn(MemberKey(memberFormat, i));
  Tvx_SetCfgCmnInt(lotKey, count);
  for (int i = 0; i < count; ++i) Tvx_SetCfgCmnStr(MemberKey(memberFormat, i), list[i]);
}

void TakeLayerNames(CStringArray& names, bool addPaperSize, bool onlyOn) {
  names.RemoveAll();
  CStringArray entries;
  Tvx_GetFrameLayers(entries);
  bool hasPaperSize = false;
  CStringArray fields;
  for (int i = 0; i < entries.GetSize(); ++i) {
    Tvx_SplitString(entries[i], L",", fields);
    if (fields.GetSize() != 2) continue;
    if (onlyOn && fields[0] != L"1") continue;
    names.Add(fields[1]);
    if (fields[1].CompareNoCase(kPaperSize) == 0) hasPaperSize = true;
  }
  if (addPaperSize && !hasPaperSize) names.Add(kPaperSize);
}

}  // namespace

void Tvx_GetFrameLayers(CStringArray& entries) {
  ReadList(kLayerLot, kLayerNo, entries);
  if (entries.GetSize() > 0) return;
  entries.Add(DefaultLayerEntry());
  Tvx_SetCfgCmnInt(kLayerLot, 1);
  Tvx_SetCfgCmnStr(MemberKey(kLayerNo, 0), entries[0]);
}

void Tvx_SetFrameLayers(const CStringArray& entries) {
  CStringArray copy;
  copy.Copy(entries);
  if (copy.GetSize() == 0) copy.Add(DefaultLayerEntry());
  WriteList(kLayerLot, kLayerNo, copy);
}

void Tvx_GetFrameLayerNames(CStringArray& names, bool addPaperSize) {
  TakeLayerNames(names, addPaperSize, true);
}

void Tvx_GetAllFrameLayerNames(CStringArray& names, bool addPaperSize) {
  TakeLayerNames(names, addPaperSize, false);
}

void Tvx_GetFrameBlockNames(CStringArray& names) {
  ReadList(kBlockLot, kBlockNo, names);
}

void Tvx_SetFrameBlockNames(const CStringArray& names) {
  WriteList(kBlockLot, kBlockNo, names);
}
