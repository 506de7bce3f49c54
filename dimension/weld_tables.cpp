/*
 * Holds one row table per standard edition and translates between symbol numbers and stored names,
 * and between contour display names and stored codes. Each translation first turns the edition
 * text into an index, then scans that edition's rows from the top and takes the first match. Row
 * order is therefore part of the data: where a single symbol and a combination share a name, the
 * single row has to come first. An unknown edition or value gives a neutral result, IDI_NOWELD,
 * kWeldNone or an empty text, instead of an error.
 */
#include "weld_tables.h"

#include <iterator>

namespace {

// One palette row: number, stored name, caption, palette / upper / lower icon, palette button,
// then for a combination the numbers given to the clicked and to the other side, and whether a
// side holding the symbol offers the identification line.
#define S(n, name, cap, pal, up, lo, btn) {n, L"IDI_" name, cap, pal, up, lo, btn, 0, 0, 0, 0}
#define C(n, name, cap, pal, up, lo, btn, own, opp) {n, L"IDI_" name, cap, pal, up, lo, btn, 1, own, opp, 0}
#define SI(n, name, cap, pal, up, lo, btn) {n, L"IDI_" name, cap, pal, up, lo, btn, 0, 0, 0, 1}
#define CI(n, name, cap, pal, up, lo, btn, own, opp) {n, L"IDI_" name, cap, pal, up, lo, btn, 1, own, opp, 1}

// Shared by the 1981, 1987 and 2000 tables; the 2010 and ISO tables list their own singles on
// other buttons. Within one table a button number belongs to a single row.
#define JIS_SINGLES                                                  \
  S(467, "NOWELD", L"記号なし", 467, 467, 467, 20179),              \
  S(437, "FLANGEBOTH", L"両フランジ型", 437, 437, 438, 20180),      \
  S(439, "FLANGEHALF", L"片フランジ型", 439, 439, 440, 20181),      \
  S(456, "IGATA", L"I型", 456, 456, 456, 20182),                    \
  S(520, "VGATA", L"V型", 520, 520, 524, 20183),                    \
  S(472, "REGATA", L"レ型", 472, 472, 476, 20184),                  \
  S(459, "JGATA", L"J型", 459, 459, 460, 20185),                    \
  S(516, "UGATA", L"U型", 516, 516, 517, 20186),                    \
  S(444, "FLAREV", L"フレアV型", 444, 444, 445, 20187),             \
  S(442, "FLARERE", L"フレアレ型", 442, 442, 443, 20188),           \
  S(502, "SUMINIKU", L"すみ肉", 502, 502, 503, 20189),              \
  S(470, "PLUG", L"プラグ", 470, 470, 471, 20190),                  \
  S(488, "SLOT", L"スロット", 488, 488, 489, 20191),                \
  S(434, "BEDE", L"ビード", 434, 434, 435, 20192),                  \
  S(465, "NIKUMORI", L"肉盛り", 465, 465, 466, 20193)

// The first eight rows reuse a single symbol's name, so number 525 is written as IDI_VGATA and
// read back as 520. The last two numbers are what the sides hold: 525 stands for 520 on both.
#define JIS_COMBINATIONS                                                   \
  C(457, "IGATA", L"両面I型", 457, 456, 456, 20204, 456, 456),             \
  C(525, "VGATA", L"X型", 525, 520, 524, 20205, 520, 520),                 \
  C(464, "REGATA", L"K型", 464, 472, 476, 20206, 472, 472),                \
  C(461, "JGATA", L"両面J型", 461, 459, 460, 20207, 459, 459),             \
  C(447, "UGATA", L"Ｈ型", 447, 516, 517, 20208, 516, 516),                \
  C(446, "FLAREV", L"フレアX型", 446, 444, 445, 20209, 444, 444),          \
  C(441, "FLARERE", L"フレアK型", 441, 442, 443, 20210, 442, 442),         \
  C(504, "SUMINIKU", L"両面すみ肉", 504, 502, 503, 20211, 502, 502),       \
  C(510, "TIDORI", L"千鳥", 510, 512, 511, 20212, 510, 510),               \
  C(513, "TOUTIDORI", L"等千鳥", 513, 515, 514, 20213, 513, 513)

#define SPOT_AND_SEAM(spotButton, seamButton)                                                   \
  C(490, "SPOT", L"スポット\r\nプロジェクション", 490, 496, 494, spotButton, 490, 490),   \
  C(481, "SEAM", L"シーム", 481, 487, 485, seamButton, 481, 481)
// These names differ from SPOT and SEAM, so an edition holding both pairs can tell 491 from 490
// when a name is read back.
#define SPOT_AND_SEAM_2010                                                                    \
  C(491, "SPOT2010", L"スポット\r\nプロジェクション", 491, 493, 492, 20216, 491, 491),    \
  C(482, "SEAM2010", L"シーム", 482, 484, 483, 20217, 482, 482)

// The spot and seam rows are spelled out here because the arc forms sit between them and SEAM
// moves to button 20216. ARCSPOT and ARCSEAM give the other side 467, no symbol, where the other
// combinations give both sides the same number.
const WeldSymbolRow kZ1981[] = {
    JIS_SINGLES,
    JIS_COMBINATIONS,
    C(490, "SPOT", L"スポット\r\nプロジェクション", 490, 496, 494, 20214, 490, 490),
    C(431, "ARCSPOT", L"アークスポット", 431, 431, 431, 20215, 431, 467),
    C(481, "SEAM", L"シーム", 481, 487, 485, 20216, 481, 481),
    C(430, "ARCSEAM", L"アークシーム", 430, 430, 430, 20217, 430, 467),
};

const WeldSymbolRow kZ1987[] = {JIS_SINGLES, JIS_COMBINATIONS, SPOT_AND_SEAM(20214, 20215)};

const WeldSymbolRow kZ2000[] = {JIS_SINGLES, JIS_COMBINATIONS, SPOT_AND_SEAM(20214, 20215), SPOT_AND_SEAM_2010};

// Rows made with SI and CI offer the identification line; the three C rows, 505, 490 and 481,
// don't. The palette picture need not carry the row's number: 510 shows icon 458 and 490 shows
// 491, so icons have to be taken from their own columns.
const WeldSymbolRow kISO2553[] = {
    SI(467, "NOWELD", L"記号なし", 467, 467, 467, 20179),
    SI(437, "FLANGEBOTH", L"両フランジ型", 437, 437, 438, 20180),
    SI(456, "IGATA", L"I型", 456, 456, 456, 20181),
    SI(520, "VGATA", L"V型", 520, 520, 524, 20182),
    SI(472, "REGATA", L"レ型", 472, 472, 476, 20183),
    SI(521, "VGATABROAD", L"部分溶込み\r\nＶ型", 521, 521, 522, 20184),
    SI(473, "REGATABROAD", L"部分溶込み\r\nレ型", 473, 473, 474, 20185),
    SI(459, "JGATA", L"J型", 459, 459, 460, 20186),
    SI(516, "UGATA", L"U型", 516, 516, 517, 20187),
    SI(502, "SUMINIKU", L"すみ肉", 502, 502, 503, 20188),
    SI(470, "PLUG", L"プラグ", 470, 470, 471, 20189),
    SI(488, "SLOT", L"スロット", 488, 488, 489, 20190),
    SI(434, "BEDE", L"裏側溶接", 434, 434, 435, 20191),
    SI(465, "NIKUMORI", L"肉盛り", 465, 465, 466, 20192),
    SI(468, "PERMANENTBACK", L"永続的な\r\n裏当て", 468, 468, 469, 20193),
    SI(477, "REMOVABLEBACK", L"除去できる\r\n裏当て", 477, 477, 478, 20194),
    SI(499, "STEEPFLANKEDV", L"急傾斜V型", 499, 499, 500, 20195),
    SI(497, "STEEPFLANKEDRE", L"急傾斜レ型", 497, 497, 498, 20196),
    SI(436, "EDGE", L"ヘリ溶接", 436, 436, 436, 20197),
    SI(479, "SCARFJOINT", L"スカーフ継手", 479, 479, 480, 20198),
    SI(448, "HOLDJOINT", L"ホールド継手", 448, 448, 449, 20199),
    CI(457, "IGATA", L"両面I型", 457, 456, 456, 20204, 456, 456),
    CI(525, "VGATA", L"X型", 525, 520, 524, 20205, 520, 520),
    CI(523, "VGATABROAD", L"部分溶込み\r\nX型", 523, 521, 522, 20206, 521, 521),
    CI(475, "REGATABROAD", L"部分溶込み\r\nK型", 475, 473, 474, 20207, 473, 473),
    CI(464, "REGATA", L"K型", 464, 472, 476, 20208, 472, 472),
    CI(461, "JGATA", L"両面J型", 461, 459, 460, 20209, 459, 459),
    CI(447, "UGATA", L"Ｈ型", 447, 516, 517, 20210, 516, 516),
    CI(504, "SUMINIKU", L"両面すみ肉", 504, 502, 503, 20211, 502, 502),
    CI(510, "TIDORI", L"千鳥", 458, 502, 503, 20212, 510, 510),
    C(505, "SURFACEJOINT", L"サーフェス継手", 505, 507, 506, 20213, 505, 505),
    SI(495, "SPOTONSIDE", L"スポット", 495, 495, 495, 20214),
    C(490, "SPOT", L"基線上の\r\nスポット", 491, 493, 492, 20215, 490, 490),
    SI(486, "SEAMONSIDE", L"シーム", 486, 486, 486, 20216),
    C(481, "SEAM", L"基線上の\r\nシーム", 482, 484, 483, 20217, 481, 481),
};

// A number can change its role between editions: 505 is a single symbol here but a combination in
// the ISO table. Rows may also share pictures, as 456 and 505 both use icon 456, so an icon does
// not identify a symbol.
const WeldSymbolRow kZ2010[] = {
    S(467, "NOWELD", L"記号なし", 467, 467, 467, 20179),
    S(456, "IGATA", L"I型", 456, 456, 456, 20180),
    S(505, "SURFACEJOINT", L"サ－フェス継手", 456, 456, 456, 20181),
    S(520, "VGATA", L"V型", 520, 520, 524, 20182),
    S(472, "REGATA", L"レ型", 472, 472, 476, 20183),
    S(459, "JGATA", L"J型", 459, 459, 460, 20184),
    S(516, "UGATA", L"U型", 516, 516, 517, 20185),
    S(444, "FLAREV", L"フレアV型", 444, 444, 445, 20186),
    S(442, "FLARERE", L"フレアレ型", 442, 442, 443, 20187),
    S(436, "EDGE", L"ヘリ溶接", 436, 436, 436, 20188),
    S(502, "SUMINIKU", L"すみ肉", 502, 502, 503, 20189),
    S(470, "PLUG", L"プラグ", 470, 470, 471, 20190),
    S(488, "SLOT", L"スロット", 488, 488, 489, 20191),
    S(434, "BEDE", L"ビード", 434, 434, 435, 20192),
    S(465, "NIKUMORI", L"肉盛り", 465, 465, 466, 20193),
    S(462, "KEYHOLE", L"キーホール", 462, 462, 463, 20194),
    S(479, "SCARFJOINT", L"スカーフ継手", 508, 508, 509, 20195),
    S(501, "STUD", L"スタッド", 501, 501, 501, 20196),
    S(518, "URANAMI", L"裏波溶接", 518, 518, 519, 20197),
    S(432, "BACKING", L"裏当て", 432, 432, 433, 20198),
    JIS_COMBINATIONS,
    SPOT_AND_SEAM(20214, 20215),
    SPOT_AND_SEAM_2010,
};

#undef S
#undef C
#undef SI
#undef CI
#undef JIS_SINGLES
#undef JIS_COMBINATIONS
#undef SPOT_AND_SEAM
#undef SPOT_AND_SEAM_2010

// Indexed by WeldEdition, so the order has to follow that enum. The texts are compared whole,
// apart from case; the two spaces after ISO are part of the stored text.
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
// The first row maps なし to an empty code, so a stored empty code reads back as なし. 止端 carries bits
// 3 and 4, 8 + 16 = 24, and is found under the ISO and 2010 editions only.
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
    // For 止端 under the 1981 edition, index 0 gives the mask 1, and 24 & 1 is 0, so the row is
    // passed over.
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

// The range check also takes the -1 of Weld_EditionIndex, so callers can pass its result straight
// on.
const WeldEditionTable* Weld_EditionTable(int index) {
  return index >= 0 && index < kWeldEditionCount ? &kEditions[index] : nullptr;
}

const TCHAR* Weld_EditionText(int index) {
  const WeldEditionTable* table = Weld_EditionTable(index);
  return table ? table->text : L"";
}

// A number the edition lacks is stored as no symbol: 491 gives IDI_SPOT2010 in the 2000 table but
// IDI_NOWELD in the 1987 one.
CString Weld_SymbolName(int number, const TCHAR* edition) {
  if (const WeldEditionTable* table = Weld_EditionTable(Weld_EditionIndex(edition)))
    for (int i = 0; i < table->count; ++i)
      if (table->rows[i].number == number) return table->rows[i].name;
  return L"IDI_NOWELD";
}

// The first row with the name wins, so IDI_VGATA gives 520 and not the 525 further down. A null
// name or an unknown edition gives kWeldNone.
int Weld_SymbolNumber(const TCHAR* name, const TCHAR* edition) {
  if (const WeldEditionTable* table = Weld_EditionTable(Weld_EditionIndex(edition)))
    for (int i = 0; name && i < table->count; ++i)
      if (CString(table->rows[i].name).CompareNoCase(name) == 0) return table->rows[i].number;
  return kWeldNone;
}

// An empty result can mean なし or a name the edition doesn't have; the two aren't told apart.
CString Weld_SurfaceCode(const TCHAR* displayName, const TCHAR* edition) {
  const ContourRow* row = FindContour(edition, false, displayName);
  return row ? row->code : L"";
}

// Codes have to match in case: F gives 平ら, while f, or S outside the ISO edition, gives an empty
// text.
CString Weld_SurfaceName(const TCHAR* code, const TCHAR* edition) {
  const ContourRow* row = FindContour(edition, true, code);
  return row ? row->name : L"";
}
