/*
 * Loads, stores, resets and copies the weld settings record, driven by one table of setting keys
 * and default texts. The position in that table is the member number, so Load, Store and Reset run
 * one index over table and record alike. The line weight is the exception: it is held as an
 * integer, and those three handle it apart from the texts.
 */
#include "weld_settings.h"

#include "tvx_settings.h"

namespace {

struct WeldKey {
  const TCHAR* key;
  const TCHAR* def;
};

// Row 9 must stay the line weight, because kLineWeightMember picks it by position. Its text -3
// serves DefaultOf, while Load and Reset take kDefaultLineWeight, so the two must change together.
const WeldKey kKeys[CCfgWeldSettings::kMemberCount] = {
    {L"TvxWeld/LineTypeName", L"溶接線"},
    {L"TvxWeld/ArrowName", L"ARRI"},
    {L"TvxWeld/ArrowSize", L"3.5"},
    {L"TvxWeld/TextColorName", L"2"},
    {L"TvxWeld/TextStyleName", L"STANDARD"},
    {L"TvxWeld/TextHight", L"3.0"},
    {L"TvxWeld/RootTextHight", L"2.0"},
    {L"TvxWeld/WeldType", L"JIS Z3021:2010"},
    {L"TvxWeld/WeldSymColorName", L"2"},
    {L"TvxWeld/WeldSymLineWeight", L"-3"},
    {L"TvxWeld/WeldSymHightBase", L"6"},
    {L"TvxWeld/WeldYGap", L"1"},
    {L"TvxWeld/WeldXGap", L"1"},
    {L"TvxWeld/WeldSttGap", L"3"},
    {L"TvxWeld/WeldMinLength", L"15"},
    {L"TvxWeld/WeldFiledPoleHight", L"6"},
    {L"TvxWeld/WeldFiledFlagHight", L"2"},
    {L"TvxWeld/WeldFiledFlagWidth", L"4"},
    {L"TvxWeld/WeldAllAroundDia", L"4"},
};

}  // namespace

// member indexes the table directly and must be 0..18.
const TCHAR* CCfgWeldSettings::KeyOf(int member) {
  return kKeys[member].key;
}

const TCHAR* CCfgWeldSettings::DefaultOf(int member) {
  return kKeys[member].def;
}

void CCfgWeldSettings::Load() {
  for (int i = 0; i < kMemberCount; ++i) {
    if (i == kLineWeightMember) {
      m_nLineWeight = Tvx_GetCfgCmnInt(kKeys[i].key, kDefaultLineWeight);
      continue;
    }
    TCHAR value[256] = L"";
    Tvx_GetCfgCmnStr(kKeys[i].key, value, kKeys[i].def);
    m_text[i] = value;
  }
}

void CCfgWeldSettings::Store() const {
  for (int i = 0; i < kMemberCount; ++i) {
    if (i == kLineWeightMember)
      Tvx_SetCfgCmnInt(kKeys[i].key, m_nLineWeight);
    else
      Tvx_SetCfgCmnStr(kKeys[i].key, m_text[i]);
  }
}

void CCfgWeldSettings::Reset() {
  for (int i = 0; i < kMemberCount; ++i)
    if (i != kLineWeightMember) m_text[i] = kKeys[i].def;
  m_nLineWeight = kDefaultLineWeight;
}

void CCfgWeldSettings::Copy(const CCfgWeldSettings* other) {
  if (!other || other == this) return;
  for (int i = 0; i < kMemberCount; ++i) m_text[i] = other->m_text[i];
  m_nLineWeight = other->m_nLineWeight;
}
