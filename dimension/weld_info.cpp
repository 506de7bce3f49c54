/*
 * Supplies the welding settings with their keys and defaults, and converts the tail note between
 * one text and three separate lines. A single table, indexed by CWeldSettings::Key, drives loading
 * as well as the key and default queries, so its rows must stay in step with the enum. LINEFEED
 * carries the number of line breaks between splitting and joining, which keeps empty trailing
 * lines.
 */
#include "weld_info.h"

#include "tvx_settings.h"

namespace {

struct SettingRow {
  const TCHAR* key;
  const TCHAR* def;
};

// In the order of CWeldSettings::Key.
const SettingRow kSettings[CWeldSettings::kKeyCount] = {
    {L"TvxWeld/LineTypeName", L"寸法線"},
    {L"TvxWeld/ArrowName", L"ARRI"},
    {L"TvxWeld/ArrowSize", L"3.5"},
    {L"TvxWeld/TextColorName", L"2"},
    {L"TvxWeld/TextStyleName", L"STANDARD"},
    {L"TvxWeld/TextHight", L"3.0"},
    {L"TvxWeld/RootTextHight", L"2.0"},
    {L"TvxWeld/WeldType", L"JIS Z3021:2010"},
    {L"TvxWeld/WeldSymColorName", L"2"},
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
const TCHAR kLineWeightKey[] = L"TvxWeld/WeldSymLineWeight";
// The line weight is an integer and so is kept outside the text table. A CWeldSettings object
// holds -1 until Load runs, and this default afterwards if the key is unset.
constexpr int kLineWeightDefault = -3;

const TCHAR kCrLf[] = L"\r\n";

}  // namespace

CString Weld_DefaultEdition() {
  TCHAR text[256];
  Tvx_GetCfgCmnStr(kSettings[CWeldSettings::kWeldType].key, text, kSettings[CWeldSettings::kWeldType].def);
  return text;
}

CWeldSymInfo::CWeldSymInfo() : m_standard(Weld_DefaultEdition()) {}

CString CWeldSymInfo::JoinInstruct() const {
  // The third line is built first because its presence forces a break for the second: "A", "" and
  // "C" join to "A\r\n\r\nC".
  CString third = (!INSTRUCT3.IsEmpty() || LINEFEED > 1) ? CString(kCrLf) + INSTRUCT3 : CString();
  CString second =
      (!INSTRUCT2.IsEmpty() || LINEFEED > 0 || !third.IsEmpty()) ? CString(kCrLf) + INSTRUCT2 : CString();
  return INSTRUCT1 + second + third;
}

void CWeldSymInfo::SplitInstruct(const CString& text) {
  INSTRUCT1.Empty();
  INSTRUCT2.Empty();
  INSTRUCT3.Empty();
  LINEFEED = 0;
  int first = text.Find(kCrLf);
  if (first < 0) {
    INSTRUCT1 = text;
    return;
  }
  INSTRUCT1 = text.Left(first);
  // A break counts even when nothing follows it: "A\r\n" gives an empty INSTRUCT2 with LINEFEED 1,
  // and JoinInstruct restores the same text.
  LINEFEED = 1;
  CString rest = text.Mid(first + 2);
  int second = rest.Find(kCrLf);
  if (second < 0) {
    INSTRUCT2 = rest;
    return;
  }
  INSTRUCT2 = rest.Left(second);
  // Only two breaks are split, so any further ones stay inside INSTRUCT3.
  INSTRUCT3 = rest.Mid(second + 2);
  LINEFEED = 2;
}

void CWeldSettings::Load() {
  for (int i = 0; i < kKeyCount; ++i) {
    TCHAR text[256];
    Tvx_GetCfgCmnStr(kSettings[i].key, text, kSettings[i].def);
    m_text[i] = text;
  }
  m_nLineWeight = Tvx_GetCfgCmnInt(kLineWeightKey, kLineWeightDefault);
}

// The key indexes the table unchecked, so kKeyCount itself is not a valid argument.
const TCHAR* CWeldSettings::KeyName(Key key) {
  return kSettings[key].key;
}

const TCHAR* CWeldSettings::KeyDefault(Key key) {
  return kSettings[key].def;
}
