#include "weld_tables.h"

#include <iterator>

namespace {

#define ROW(n, name) {n, L"IDI_" name}

const WeldSymbolRow kZ1981[] = {
    ROW(467, "NOWELD"),     ROW(437, "FLANGEBOTH"), ROW(439, "FLANGEHALF"), ROW(456, "IGATA"),
    ROW(520, "VGATA"),      ROW(472, "REGATA"),     ROW(459, "JGATA"),      ROW(516, "UGATA"),
    ROW(444, "FLAREV"),     ROW(442, "FLARERE"),    ROW(502, "SUMINIKU"),   ROW(470, "PLUG"),
    ROW(488, "SLOT"),       ROW(434, "BEDE"),       ROW(465, "NIKUMORI"),   ROW(457, "IGATA"),
    ROW(525, "VGATA"),      ROW(464, "REGATA"),     ROW(461, "JGATA"),      ROW(447, "UGATA"),
    ROW(446, "FLAREV"),     ROW(441, "FLARERE"),    ROW(504, "SUMINIKU"),   ROW(510, "TIDORI"),
    ROW(513, "TOUTIDORI"),  ROW(490, "SPOT"),       ROW(431, "ARCSPOT"),    ROW(481, "SEAM"),
    ROW(430, "ARCSEAM"),
};

const WeldSymbolRow kZ1987[] = {
    ROW(467, "NOWELD"),     ROW(437, "FLANGEBOTH"), ROW(439, "FLANGEHALF"), ROW(456, "IGATA"),
    ROW(520, "VGATA"),      ROW(472, "REGATA"),     ROW(459, "JGATA"),      ROW(516, "UGATA"),
    ROW(444, "FLAREV"),     ROW(442, "FLARERE"),    ROW(502, "SUMINIKU"),   ROW(470, "PLUG"),
    ROW(488, "SLOT"),       ROW(434, "BEDE"),       ROW(465, "NIKUMORI"),   ROW(457, "IGATA"),
    ROW(525, "VGATA"),      ROW(464, "REGATA"),     ROW(461, "JGATA"),      ROW(447, "UGATA"),
    ROW(446, "FLAREV"),     ROW(441, "FLARERE"),    ROW(504, "SUMINIKU"),   ROW(510, "TIDORI"),
    ROW(513, "TOUTIDORI"),  ROW(490, "SPOT"),       ROW(481, "SEAM"),
};

const WeldSymbolRow kZ2000[] = {
    ROW(467, "NOWELD"),     ROW(437, "FLANGEBOTH"), ROW(439, "FLANGEHALF"), ROW(456, "IGATA"),
    ROW(520, "VGATA"),      ROW(472, "REGATA"),     ROW(459, "JGATA"),      ROW(516, "UGATA"),
    ROW(444, "FLAREV"),     ROW(442, "FLARERE"),    ROW(502, "SUMINIKU"),   ROW(470, "PLUG"),
    ROW(488, "SLOT"),       ROW(434, "BEDE"),       ROW(465, "NIKUMORI"),   ROW(457, "IGATA"),
    ROW(525, "VGATA"),      ROW(464, "REGATA"),     ROW(461, "JGATA"),      ROW(447, "UGATA"),
    ROW(446, "FLAREV"),     ROW(441, "FLARERE"),    ROW(504, "SUMINIKU"),   ROW(510, "TIDORI"),
    ROW(513, "TOUTIDORI"),  ROW(490, "SPOT"),       ROW(481, "SEAM"),       ROW(491, "SPOT2010"),
    ROW(482, "SEAM2010"),
};

const WeldSymbolRow kISO2553[] = {
    ROW(467, "NOWELD"),         ROW(437, "FLANGEBOTH"),      ROW(456, "IGATA"),
    ROW(520, "VGATA"),          ROW(472, "REGATA"),          ROW(521, "VGATABROAD"),
    ROW(473, "REGATABROAD"),    ROW(459, "JGATA"),           ROW(516, "UGATA"),
    ROW(502, "SUMINIKU"),       ROW(470, "PLUG"),            ROW(488, "SLOT"),
    ROW(434, "BEDE"),           ROW(465, "NIKUMORI"),        ROW(468, "PERMANENTBACK"),
    ROW(477, "REMOVABLEBACK"),  ROW(499, "STEEPFLANKEDV"),   ROW(497, "STEEPFLANKEDRE"),
    ROW(436, "EDGE"),           ROW(479, "SCARFJOINT"),      ROW(448, "HOLDJOINT"),
    ROW(457, "IGATA"),          ROW(525, "VGATA"),           ROW(523, "VGATABROAD"),
    ROW(475, "REGATABROAD"),    ROW(464, "REGATA"),          ROW(461, "JGATA"),
    ROW(447, "UGATA"),          ROW(504, "SUMINIKU"),        ROW(510, "TIDORI"),
    ROW(505, "SURFACEJOINT"),   ROW(495, "SPOTONSIDE"),      ROW(490, "SPOT"),
    ROW(486, "SEAMONSIDE"),     ROW(481, "SEAM"),
};

const WeldSymbolRow kZ2010[] = {
    ROW(467, "NOWELD"),       ROW(456, "IGATA"),      ROW(505, "SURFACEJOINT"), ROW(520, "VGATA"),
    ROW(472, "REGATA"),       ROW(459, "JGATA"),      ROW(516, "UGATA"),        ROW(444, "FLAREV"),
    ROW(442, "FLARERE"),      ROW(436, "EDGE"),       ROW(502, "SUMINIKU"),     ROW(470, "PLUG"),
    ROW(488, "SLOT"),         ROW(434, "BEDE"),       ROW(465, "NIKUMORI"),     ROW(462, "KEYHOLE"),
    ROW(479, "SCARFJOINT"),   ROW(501, "STUD"),       ROW(518, "URANAMI"),      ROW(432, "BACKING"),
    ROW(457, "IGATA"),        ROW(525, "VGATA"),      ROW(464, "REGATA"),       ROW(461, "JGATA"),
    ROW(447, "UGATA"),        ROW(446, "FLAREV"),     ROW(441, "FLARERE"),      ROW(504, "SUMINIKU"),
    ROW(510, "TIDORI"),       ROW(513, "TOUTIDORI"),  ROW(490, "SPOT"),         ROW(481, "SEAM"),
    ROW(491, "SPOT2010"),     ROW(482, "SEAM2010"),
};

#undef ROW

const WeldEditionTable kEditions[kWeldEditionCount] = {
    {L"JIS Z3021:1981", kZ1981, static_cast<int>(std::size(kZ1981))},
    {L"JIS Z3021:1987", kZ1987, static_cast<int>(std::size(kZ1987))},
    {L"JIS Z3021:2000", kZ2000, static_cast<int>(std::size(kZ2000))},
    {L"ISO  2553:1992", kISO2553, static_cast<int>(std::size(kISO2553))},
    {L"JIS Z3021:2010", kZ2010, static_cast<int>(std::size(kZ2010))},
};

// Surface contours: display name, stored code, the editions (bit per edition index) that know it.
struct ContourRow {
  const TCHAR* name;
  const TCHAR* code;
  unsigned editions;
};
constexpr unsigned kAllEditions = (1u << kWeldEditionCount) - 1;
const ContourRow kContours[] = {
    {L"なし", L"", kAllEditions},
    {L"平ら", L"F", kAllEditions},
    {L"凸", L"V", kAllEditions},
    {L"凹", L"C", kAllEditions},
    {L"止端", L"T", (1u << kWeldISO2553) | (1u << kWeldZ2010)},
    {L"同一", L"S", 1u << kWeldISO2553},
};

const ContourRow* FindContour(const TCHAR* edition, bool byCode, const TCHAR* value) {
  int index = Weld_EditionIndex(edition);
  if (index < 0 || !value) return nullptr;
  for (const ContourRow& row : kContours) {
    if (!(row.editions & (1u << index))) continue;
    // Codes are stored as written; display names come from the user's dialog, without case.
    if (byCode ? CString(row.code) == value : CString(row.name).CompareNoCase(value) == 0) return &row;
  }
  return nullptr;
}

}  // namespace

int Weld_EditionIndex(const TCHAR* edition) {
  if (!edition) return -1;
  for (int i = 0; i < kWeldEditionCount; ++i)
    if (CString(kEditions[i].text).CompareNoCase(edition) == 0) return i;
  return -1;
}

const WeldEditionTable* Weld_EditionTable(int index) {
  return index >= 0 && index < kWeldEditionCount ? &kEditions[index] : nullptr;
}

const TCHAR* Weld_EditionText(int index) {
  const WeldEditionTable* table = Weld_EditionTable(index);
  return table ? table->text : L"";
}

CString Weld_SymbolName(int number, const TCHAR* edition) {
  if (const WeldEditionTable* table = Weld_EditionTable(Weld_EditionIndex(edition)))
    for (int i = 0; i < table->count; ++i)
      if (table->rows[i].number == number) return table->rows[i].name;
  return L"IDI_NOWELD";
}

int Weld_SymbolNumber(const TCHAR* name, const TCHAR* edition) {
  if (const WeldEditionTable* table = Weld_EditionTable(Weld_EditionIndex(edition)))
    for (int i = 0; name && i < table->count; ++i)
      if (CString(table->rows[i].name).CompareNoCase(name) == 0) return table->rows[i].number;
  return kWeldNone;
}

CString Weld_SurfaceCode(const TCHAR* displayName, const TCHAR* edition) {
  const ContourRow* row = FindContour(edition, false, displayName);
  return row ? row->code : L"";
}

CString Weld_SurfaceName(const TCHAR* code, const TCHAR* edition) {
  const ContourRow* row = FindContour(edition, true, code);
  return row ? row->name : L"";
}
