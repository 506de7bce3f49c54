// The button catalogue and the rewrites of stored button definitions.
#include <cwctype>
#include <iterator>

#include "cst_module.h"
#include "tvx_lines.h"

// Has the five lines of a button definition, none of them empty, so code that splits definitions
// needs no special case. IsSeparator compares against this exact text.
const TCHAR* const kCstSeparatorDef = L"3\n_SEP_\n_SEP_\n_SEP_\n_SEP_";
// The macro consists of cancels alone, so Tvx_NormalizeMacroCommand reduces it to empty text and
// Tvx_UpgradeDefinition leaves this button as it is.
const TCHAR* const kCstCancelDef = L"3\nTB_709.BMP\nｷｬﾝｾﾙ\nAutoCADにｷｬﾝｾﾙｺﾏﾝﾄﾞを送る\n^C^C^C";

namespace {

// 0 下書･上書
const CstCatalogRecord kTab0[] = {
    {101, nullptr, L"TVX_LINELA"},
    {102, nullptr, L"TVX_LINEA"},
    {103, nullptr, L"TVX_LINEV"},
    {104, nullptr, L"TVX_LINEH"},
    {105, nullptr, L"TVX_LINE2P"},
    {106, nullptr, L"TVX_CIRCLE3P"},
    {107, nullptr, L"TVX_CIRCLECP"},
    {108, nullptr, L"TVX_CIRCLECR"},
    {109, nullptr, L"TVX_PRJCT"},
    {110, nullptr, L"TVX_PT"},
    {111, nullptr, L"TVX_UDRW"},
    {112, nullptr, L"TVX_CIRCLE2PR"},
    {113, nullptr, L"TVX_DIVLINE"},
    {114, nullptr, L"TVX_DIVPT"},
    {115, nullptr, L"TVX_PARSPC"},
    {116, nullptr, L"TVX_PARDST"},
    {117, nullptr, L"TVX_DELDRAFT"},
    {118, nullptr, L"TVX_ODRW"},
};
// 1 作成
const CstCatalogRecord kTab1[] = {
    {201, nullptr, L"TVX_PLINE"},
    {202, nullptr, L"TVX_CIRCLE"},
    {203, nullptr, L"TVX_ARC"},
    {204, nullptr, L"TVX_LINE"},
    {205, nullptr, L"TVX_SPLINE"},
    {206, nullptr, L"TVX_POLYGON"},
    {207, nullptr, L"TVX_ELLIPSE"},
    {208, nullptr, L"TVX_OVAL"},
    {209, nullptr, L"TVX_SOLID"},
    {210, nullptr, L"TVX_CENTER"},
    {211, nullptr, L"TVX_DONUT"},
    {212, nullptr, L"TVX_RECTANG"},
    {213, nullptr, L"TVX_TBLFRAME"},
    {214, nullptr, L"TVX_HATCH"},
    {215, nullptr, L"TVX_BHAT"},
    {-1, nullptr, nullptr},
    {223, nullptr, L"TVX_TABLECREATE"},
    {224, nullptr, L"TVX_TABLEEDIT"},
    {-1, nullptr, nullptr},
    {216, nullptr, L"TVX_PARA1"},
    {217, nullptr, L"TVX_PARA2"},
    {218, nullptr, L"TVX_PERP1"},
    {219, nullptr, L"TVX_PERP2"},
    {220, nullptr, L"TVX_HLINE"},
    {221, nullptr, L"TVX_VLINE"},
    {222, nullptr, L"TVX_ALINE"},
};
// 2 編集
const CstCatalogRecord kTab2[] = {
    {301, nullptr, L"TVX_DETAIL"},
    {302, nullptr, L"TVX_MIRRORC"},
    {303, nullptr, L"TVX_ROTATEC"},
    {304, nullptr, L"TVX_COPY"},
    {305, nullptr, L"TVX_ARRAY"},
    {306, nullptr, L"TVX_MIRRORM"},
    {307, nullptr, L"TVX_ROTATEM"},
    {308, nullptr, L"TVX_MOVE"},
    {309, nullptr, L"TVX_MEDITR"},
    {310, nullptr, L"TVX_MEDITA"},
    {311, nullptr, L"TVX_SCALE"},
    {312, nullptr, L"TVX_OFFSET"},
    {313, nullptr, L"TVX_FILLEDIT"},
    {314, nullptr, L"TVX_FILLET"},
    {315, nullptr, L"STRETCH"},
    {316, nullptr, L"TVX_LENGTHEN"},
    {317, nullptr, L"TVX_CHAMEDIT"},
    {318, nullptr, L"TVX_CHAMFER"},
    {319, nullptr, L"TVX_TRIM"},
    {320, nullptr, L"TVX_EXTEND"},
    {321, nullptr, L".EXPLODE"},
    {322, nullptr, L"TVX_BREAK"},
    {323, nullptr, L".OOPS"},
    {324, nullptr, L".ERASE"},
    {325, nullptr, L"TVX_DELDUP"},
    {326, nullptr, L"TVX_JOIN"},
    {327, nullptr, L".U"},
    {328, nullptr, L".REDO"},
    {329, nullptr, L"PROPERTIES"},
    {331, nullptr, L"TVX_SPMLMOD"},
    {0, L"TB_330.BMP", nullptr},
};
// 3 文字･情報
const CstCatalogRecord kTab3[] = {
    {401, nullptr, L"TVX_REPCHAR"},
    {402, nullptr, L"TVX_PREFIX"},
    {403, nullptr, L"TVX_SUFFIX"},
    {404, nullptr, L"TVX_DTEXT"},
    {405, nullptr, L"TVX_TEXTCFG"},
    {406, nullptr, L"TVX_DELTEXT"},
    {407, nullptr, L"TVX_MOVETEXT"},
    {408, nullptr, L"TVX_TEXTEDIT"},
    {409, nullptr, L"TVX_CHTEXT"},
    {410, nullptr, L"TVX_TXTSPC"},
    {-1, nullptr, nullptr},
    {411, nullptr, L"TVX_DIST"},
    {412, nullptr, L"TVX_PDIST"},
    {413, nullptr, L"TVX_MASPROP"},
    {414, nullptr, L".ID"},
    {415, nullptr, L".LIST"},
    {416, nullptr, L"TVX_RVOL"},
    {417, nullptr, L"TVX_EDIST"},
    {418, nullptr, L"TVX_INERTIA"},
};
// 4 寸法
const CstCatalogRecord kTab4[] = {
    {501, nullptr, L"TVX_DIMANG"},
    {502, nullptr, L"TVX_DIMDIA"},
    {503, nullptr, L"TVX_DIMRAD"},
    {504, nullptr, L"TVX_DIMLIN"},
    {505, nullptr, L"TVX_DIMARC"},
    {506, nullptr, L"TVX_DIMCHM"},
    {507, nullptr, L"TVX_DIMHLF"},
    {508, nullptr, L"TVX_DIMOBL"},
    {509, nullptr, L"TVX_DELDIM"},
    {510, nullptr, L"TVX_DIMCAR"},
    {511, nullptr, L"TVX_DIMTOL"},
    {512, nullptr, L"TVX_DIMORD"},
    {513, nullptr, L"TVX_DIMCFG"},
    {514, nullptr, L"TVX_DIMCTH"},
    {515, nullptr, L"TVX_BALLOON"},
    {524, nullptr, L"TVX_BALLOONEDIT"},
    {516, nullptr, L"TVX_LEADER"},
    {517, nullptr, L"TVX_REFDIMSTYLE"},
    {518, nullptr, L"TVX_CHDIM"},
    {519, nullptr, L"TVX_DIMPAR"},
    {520, nullptr, L"TVX_SETLEADER"},
    {521, nullptr, L"TVX_EDITDIM"},
    {522, nullptr, L"TVX_WELDSYM"},
    {523, nullptr, L"TVX_WELDMOD"},
    {525, nullptr, L"TVX_TOLSYM"},
    {526, nullptr, L"TVX_DATUMSYM"},
};
// 5 便利･実用
const CstCatalogRecord kTab5[] = {
    {901, L"TB_GEAR.BMP", L"TVX_INVGEARDRAW"},
    {902, L"TB_TANCIR.BMP", L"TVX_TAN_CIRC"},
    {903, L"TB_VERXL.BMP", L"TVX_VER_XLIN"},
    {-1, nullptr, nullptr},
    {904, L"TB_PARTSINFO.BMP", L"TVX_PARTSDEFINS"},
    {905, L"TB_BOMINS.BMP", L"TVX_CREATEPALCEBOM"},
};
// 6 ファイル
const CstCatalogRecord kTab6[] = {
    {601, nullptr, L".NEW"},
    {602, nullptr, L"TVX_OPEN"},
    {603, nullptr, L"TVX_SAVE"},
    {604, nullptr, L"TVX_QSAVE"},
    {605, nullptr, L".WBLOCK"},
    {606, nullptr, L"TVX_INSERT"},
    {607, nullptr, L"TVX_PALSYMBOL"},
    {608, nullptr, L"PELMAR"},
    {609, nullptr, L"TVX_WBSYMBOL"},
    {610, nullptr, L"TVX_WBPARTS"},
    {611, nullptr, L"TVX_INSYMBOL"},
    {612, nullptr, L"TVX_INPARTS"},
    {613, nullptr, L".PRINT"},
    {614, nullptr, L"TVX_PLOT"},
    {615, nullptr, L"TVX_TOACAD"},
    {616, nullptr, L"TVX_FCONV"},
    {617, nullptr, L"TVX_PURGE"},
    {-1, nullptr, nullptr},
    {623, nullptr, L"TVX_DSGCEN0"},
};
// 7 設定
const CstCatalogRecord kTab7[] = {
    {701, nullptr, L"TVX_FRAME"},
    {702, nullptr, L"TVX_DWGSCALE"},
    {703, nullptr, L".DDUNITS"},
    {704, nullptr, L"UCSYS"},
    {705, nullptr, L"TVX_SETTMPL"},
    {706, nullptr, L".PREFERENCES"},
    {707, nullptr, L"TVX_CONFIG"},
    {708, nullptr, L"TVX_HELP"},
    {709, nullptr, L"^C"},
};
// Appended to tab 6 only when support is present. The records numbered 0 have an image but no
// command, so Tvx_CatalogCommand cannot return them.
const CstCatalogRecord kTab6Dornel[] = {
    {-1, nullptr, nullptr},
    {618, nullptr, L"DRNOPEN"},
    {619, nullptr, L"DRNSAVE"},
    {620, nullptr, L"DRNOVW"},
    {0, L"TB_621.BMP", nullptr},
    {0, L"TB_622.BMP", nullptr},
};

struct CatalogTab {
  const CstCatalogRecord* records;
  int count;
};
// The index is the tab number, shared with kCaptions. Counts come from std::size, so a record
// added to a table needs no change here.
const CatalogTab kTabs[8] = {
    {kTab0, static_cast<int>(std::size(kTab0))}, {kTab1, static_cast<int>(std::size(kTab1))},
    {kTab2, static_cast<int>(std::size(kTab2))}, {kTab3, static_cast<int>(std::size(kTab3))},
    {kTab4, static_cast<int>(std::size(kTab4))}, {kTab5, static_cast<int>(std::size(kTab5))},
    {kTab6, static_cast<int>(std::size(kTab6))}, {kTab7, static_cast<int>(std::size(kTab7))},
};

// These texts are also keys: the button dialog compares a tab's caption with them exactly to
// decide whether a default list exists and which one it is.
const TCHAR* const kCaptions[8] = {L"下書･上書", L"作成",      L"編集",     L"文字･情報",
                                   L"寸法",      L"便利･実用", L"ファイル", L"設定"};
// Slots 0 to 4 match the formula 30 * slot + 10 used for later slots; 5 to 7 do not, which is why
// a table is needed.
const int kSlotColors[8] = {10, 40, 70, 100, 130, 210, 160, 190};

// The limits inside which stored definitions are rewritten.
bool Rewritable(const CString& def) {
  if (def.GetLength() > 255) return false;
  int lines = 1;
  for (int i = 0; i < def.GetLength(); ++i)
    if (def[i] == L'\n') ++lines;
  return lines >= 5;
}

// The first checks of the two mode switches: kind 3, at least 13 characters, "TB_" at 2..4 and a
// macro that cancels twice.
bool ModeCandidate(const CString& def, CString& upper) {
  if (!Rewritable(def) || def.GetLength() < 13 || def[0] != L'3') return false;
  // Upper-casing keeps the length, so a position found in upper is valid in def as well;
  // Tvx_StretchModeDefinition depends on that. upper is left unset when the first checks fail.
  upper = def;
  upper.MakeUpper();
  return upper.Mid(2, 3) == L"TB_" && upper.Find(L"^C^C") >= 0;
}

// The command is written as Tvx_NormalizeMacroCommand returns it: capitals, with no cancels and no
// leading apostrophe, underscore or dot.
struct Renumber {
  const TCHAR* command;
  int number;
};
// Commands are compared whole, so PLOT and TVX_PLOT are separate entries with different numbers,
// while DIST and TVX_DIST share one.
const Renumber kRenumbering[] = {
    {L"PROPERTIES", 329}, {L"TVX_DIST", 411}, {L"DIST", 411},       {L"TVX_PDIST", 412}, {L"TVX_MASPROP", 413},
    {L"ID", 414},         {L"LIST", 415},     {L"TVX_RVOL", 416},   {L"OPEN", 602},      {L"SAVEAS", 603},
    {L"QSAVE", 604},      {L"TVX_PURGE", 617}, {L"PLOT", 613},      {L"TVX_PLOT", 614},  {L"TVX_TOACAD", 615},
    {L"DRNOPEN", 618},    {L"DRNSAVE", 619},  {L"DRNOVW", 620},
};

}  // namespace

// Returns a copy that the caller may change; a tab outside 0 to 7 gives an empty list. The number,
// image and command pointers in it still refer to static text.
std::vector<CstCatalogRecord> Tvx_CatalogRecords(int tab, bool dornelSupport) {
  std::vector<CstCatalogRecord> out;
  if (tab < 0 || tab > 7) return out;
  out.assign(kTabs[tab].records, kTabs[tab].records + kTabs[tab].count);
  if (tab == 6 && dornelSupport) out.insert(out.end(), std::begin(kTab6Dornel), std::end(kTab6Dornel));
  return out;
}

const TCHAR* Tvx_StandardTabCaption(int tab) {
  return tab >= 0 && tab < 8 ? kCaptions[tab] : nullptr;
}

// Any slot outside the table uses the formula, and the mask keeps the result even and within 0 to
// 254. Slot 8 gives 250; slot 9 gives 280, which the mask reduces to 24.
int Tvx_DefaultTabColor(int slot) {
  if (slot >= 0 && slot < 8) return kSlotColors[slot];
  return (30 * slot + 10) & 0xFE;
}

// Reduces a macro to the bare name of its first command, for comparison with the tables. A null
// macro gives empty text.
CString Tvx_NormalizeMacroCommand(const TCHAR* macro) {
  CString text(macro ? macro : L"");
  text.Trim(L" \t");
  // Must come before the search for ^C, so that a cancel written in small letters is found too.
  text.MakeUpper();
  while (text.Left(2) == L"^C") text = text.Mid(2);
  // A cancel after the first command starts another one, so the rest is cut: ^C^CLINE^CARC becomes
  // LINE.
  int next = text.Find(L"^C");
  if (next >= 0) text = text.Left(next);
  // Strips each prefix character in this order, however often it is repeated: _.OPEN loses the
  // underscore, then the dot, and becomes OPEN.
  for (TCHAR lead : {L'\'', L'_', L'.'}) {
    int n = 0;
    while (n < text.GetLength() && text[n] == lead) ++n;
    text = text.Mid(n);
  }
  return text;
}

// Null for a number of 0 or below and for one not in the catalogue. The early return is needed
// because several records carry 0 or -1 and have no command.
const TCHAR* Tvx_CatalogCommand(int number) {
  if (number <= 0) return nullptr;
  for (int tab = 0; tab < 8; ++tab) {
    // Looks through the optional records as well, so their numbers resolve whether or not support
    // is present. The list is temporary, but the command returned is static text and outlives it.
    for (const CstCatalogRecord& r : Tvx_CatalogRecords(tab, true))
      if (r.number == number) return r.command;
  }
  return nullptr;
}

// Switches the image number of an open, save or quick-save button: 602 to 604 with the flag, 692
// to 694 without. The command is searched in the whole definition. On false, out is untouched.
bool Tvx_FileModeDefinition(const CString& def, int flag, CString& out) {
  CString upper;
  if (!ModeCandidate(def, upper)) return false;
  int number;
  // The order of the tests does not matter, since TVX_QSAVE does not contain TVX_SAVE.
  if (upper.Find(L"TVX_OPEN") >= 0)
    number = flag ? 602 : 692;
  else if (upper.Find(L"TVX_SAVE") >= 0)
    number = flag ? 603 : 693;
  else if (upper.Find(L"TVX_QSAVE") >= 0)
    number = flag ? 604 : 694;
  else
    return false;
  out.Format(L"3\nTB_%03d", number);
  // Positions 0 to 7 hold the kind, the line break, TB_ and three digits. Text from 8 on follows
  // the new number, so TB_602.BMP becomes TB_692.BMP.
  out += upper.Mid(8);
  return true;
}

// Swaps command and image together: with the flag TVX_STRCH becomes STRETCH with image 315,
// without it STRETCH becomes TVX_STRCH with image 330.
bool Tvx_StretchModeDefinition(const CString& def, int flag, CString& out) {
  CString upper;
  if (!ModeCandidate(def, upper)) return false;
  const TCHAR* find = flag ? L"TVX_STRCH" : L"STRETCH";
  int at = upper.Find(find);
  int limit = flag ? 11 : 9;
  // The command must end the definition, with at most two characters after it: 9 + 2 = 11 or 7 + 2
  // = 9. An earlier mention, as in a tooltip, is too far from the end. A failed search gives -1
  // and is refused by the first test, which also keeps at - 8 from going negative.
  if (at < 8 || upper.GetLength() - at > limit) return false;
  out = flag ? L"3\nTB_315" : L"3\nTB_330";
  out += def.Mid(8, at - 8);
  out += flag ? L"STRETCH" : L"TVX_STRCH";
  return true;
}

// Works in two steps: the command selects a new image number, then old file buttons are rebuilt
// with the newer macro. True means that a rule applied, not that the text changed; a button that
// already has the right number also returns true.
bool Tvx_UpgradeDefinition(const CString& def, int fileMode, CString& out) {
  if (!Rewritable(def) || def.GetLength() < 13 || def[0] != L'3' || def.Mid(2, 3) != L"TB_") return false;
  // A bitmap name without digits there, such as TB_GEAR.BMP, gives 0 and so never reaches the
  // second step.
  int oldNumber = _wtoi(def.Mid(5, 3));
  CString command = Tvx_NormalizeMacroCommand(Tvx_GetNthLine(def, 4));
  bool rewritten = false;
  for (const Renumber& row : kRenumbering) {
    if (command.CompareNoCase(row.command) != 0) continue;
    CString number;
    number.Format(L"%03d", row.number);
    // Only the three digits are exchanged: TB_330.BMP with the macro ^C^CPROPERTIES becomes
    // TB_329.BMP.
    out = def.Left(5) + number + def.Mid(8);
    rewritten = true;
    break;
  }
  // Starts again from def and replaces the result of the first step, so without fileMode the image
  // name stays as stored. SAVEAS becomes TVX_SAVE, the other two just gain the prefix. The new
  // commands are not in kRenumbering, so a second run leaves the button alone.
  if (oldNumber >= 600 && (command == L"OPEN" || command == L"SAVEAS" || command == L"QSAVE")) {
    CString image = Tvx_GetNthLine(def, 1);
    if (fileMode) image = command == L"OPEN" ? L"TB_692.BMP" : command == L"SAVEAS" ? L"TB_693.BMP" : L"TB_694.BMP";
    out = Tvx_GetNthLine(def, 0) + L"\n" + image + L"\n" + Tvx_GetNthLine(def, 2) + L"\n" + Tvx_GetNthLine(def, 3) +
          L"\n" + (command == L"SAVEAS" ? CString(L"^C^CTVX_SAVE") : L"^C^CTVX_" + command);
    rewritten = true;
  }
  return rewritten;
}

// Drops the marked buttons of kind 3 and returns whether there were any; if not, the list is left
// as it was. The separator rule matches Tvx_LoadButtonRows, so change both together.
bool Tvx_RemoveDornelFromList(std::vector<CString>& list) {
  std::vector<CString> kept;
  bool removed = false;
  for (const CString& def : list) {
    if (def.GetLength() > 12 && def[0] == L'3' && def.Find(L"Dornelで") >= 0) {
      // Tested before removed is set, so at most one separator goes, the one directly before the
      // first dropped button.
      if (!removed && kept.size() > 1 && kept.back().Find(L"_SEP_") >= 0) kept.pop_back();
      removed = true;
      continue;
    }
    kept.push_back(def);
  }
  if (removed) list.swap(kept);
  return removed;
}
