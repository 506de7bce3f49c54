/*
 * Moves the settings record between storage and the flat text form that the sheet edits. Load
 * empties the record, scans the LIN files, then reads the common settings, the registry and
 * DIMTFAC. Check normalises and validates the edited values, and Save writes them back without
 * validating, so Check has to come first. A line type or text height travels as one string whose
 * newline-separated fields follow the order of the key tables, so the tables, the field enum and
 * the loops over them have to change together.
 */
#include "cfg_settings.h"

#include <cmath>

#include "cfg_bind.h"
#include "cfg_util.h"
#include "tvx_bind.h"
#include "tvx_colors.h"
#include "tvx_framelists.h"
#include "tvx_productname.h"
#include "tvx_regkey.h"
#include "tvx_settings.h"
#include "tvx_sysvars.h"

CCfgSettings g_cfgSettings;
int g_nCfgLoadedFileMode = 0;
int g_nCfgLoadedStretchMode = 0;
int g_nCfgLoadedGuiMode = 0;

namespace {

// Stands in the record for the stored word DEFAULT. Loading swaps it in and saving swaps it back,
// so this display text never becomes the stored weight.
constexpr const TCHAR* kDefaultWeight = L"既定";

// The ten fields of a line-type entry: key format, value of a missing key, and whether "*" counts
// as missing.
struct LineField {
  // Takes the entry index as three digits: index 5 gives "TvxLineType/Par005", index 100 gives
  // "TvxLineType/Par100".
  const TCHAR* format;
  const TCHAR* missing;
  bool starIsMissing;
};
// A field's position here is its key, its line number within the joined entry and its value in the
// enum below. Reordering one without the others would save fields under the wrong keys.
const LineField kLineFields[10] = {
    {L"TvxLineType/Par%03d", L"", true},           {L"TvxLineType/Lin%03d", L"CONTINUOUS", true},
    {L"TvxLineType/Col%03d", L"7", false},         {L"TvxLineType/Wat%03d", L"DEFAULT", false},
    {L"TvxLineType/Fnm%03d", L"TX", false},        {L"TvxLineType/Lay%03d", L"", true},
    {L"TvxLineType/Lln%03d", L"", true},           {L"TvxLineType/Lcl%03d", L"", true},
    {L"TvxLineType/Lwt%03d", L"", true},           {L"TvxLineType/Lfn%03d", L"", true},
};
// Check loops from kFieldLayerLine to kFieldLayerFile and reports these values as grid columns, so
// the four layer attributes have to stay adjacent and last.
enum { kFieldName = 0, kFieldLine, kFieldColour, kFieldWeight, kFieldFile, kFieldLayer, kFieldLayerLine,
       kFieldLayerColour, kFieldLayerWeight, kFieldLayerFile };

// The built-in entries: index-key kind name, the page that shows the entry and its row there.
struct BuiltInPlace {
  const TCHAR* kind;
  int page;
  int row;
};
// The position is the entry's storage index. "Weld" is sixth, so Save writes its fields under
// index 5 and sets TvxWeldIdx to 5, and a failed check points to row 3 of the dimension page.
const BuiltInPlace kBuiltInPlaces[kTvxBuiltInLineCount] = {
    {L"Center", kPageCenter, 0}, {L"Draft", kPageDraft, 0}, {L"Hatch", kPageHatch, 0},
    {L"Divide", kPageDivide, 0}, {L"Dim", kPageDim, 0},     {L"Weld", kPageDim, 3},
    {L"NotScale", kPageDim, 1},  {L"FakeDim", kPageDim, 2}, {L"PartsTable", kPagePartsTable, 0},
    {L"PartsInfo", kPagePartsTable, 1},
};

// Indexed by the line number within a text-height row, so the order has to match the rows that
// Load joins and Save splits.
constexpr const TCHAR* kTextHeightFormats[6] = {L"TvxTextHeight/Par%02d", L"TvxTextHeight/Col%02d",
                                                L"TvxTextHeight/Wat%02d", L"TvxTextHeight/Lay%02d",
                                                L"TvxTextHeight/Lcl%02d", L"TvxTextHeight/Lwt%02d"};

// The parts-table page's single texts: key, default (also for a stored empty text).
struct PartsText {
  const TCHAR* key;
  const TCHAR* def;
  CString CCfgSettings::*member;
};
// The global record is defined above this table and its constructor walks it through Clear. That
// works because the entries are constants, ready before any constructor runs; an entry computed at
// run time would not be there yet.
const PartsText kPartsTexts[] = {
    {L"PartsTable/DefDisplayType", L"Default", &CCfgSettings::m_strPartsDefDisplayType},
    {L"PartsTable/RowHeight", L"6.0", &CCfgSettings::m_strPartsRowHeight},
    {L"PartsTable/HorizontalMargin", L"1.0", &CCfgSettings::m_strPartsHMargin},
    {L"PartsTable/VerticalMargin", L"0.8", &CCfgSettings::m_strPartsVMargin},
    {L"PartsTable/TextHeight", L"3.15", &CCfgSettings::m_strPartsTextHeight},
    {L"PartsTable/TextStyle", L"Std", &CCfgSettings::m_strPartsTextStyle},
};

// Returns at most what fits the 256-character buffer, with the caller's fallback passed on for a
// key that is not there.
CString ReadText(const TCHAR* key, const TCHAR* missing) {
  TCHAR value[256] = L"";
  Tvx_GetCfgCmnStr(key, value, missing);
  return value;
}

// Adds no separator, so the argument has to begin with a backslash.
CString GuiKeyPath(const TCHAR* sub) {
  return Tvx_GetProfileRegKey() + sub;
}

// Builds one entry from ten keys. Callers use indexes 0 to 9 for the built-in entries and 100
// upwards for the user's. The result is upper case throughout, which the case-sensitive
// comparisons in Check rely on.
CString ReadEntry(int index) {
  CString fields[10];
  for (int f = 0; f < 10; ++f) {
    TCHAR value[256] = L"";
    // Passing no fallback lets the return value tell a missing key from a stored empty text: a
    // missing colour becomes 7, while a stored empty colour stays empty.
    const bool found = Tvx_GetCfgCmnStr(Tvx_CfgFmtKey(kLineFields[f].format, index), value, nullptr) != 0;
    CString text = found ? CString(value) : CString(kLineFields[f].missing);
    if (found && kLineFields[f].starIsMissing && text == L"*") text = kLineFields[f].missing;
    fields[f] = text;
  }
  // The name decides whether an entry exists. Without one the other nine fields are dropped and
  // the entry is the empty string, which Check and Save test for.
  if (fields[kFieldName].IsEmpty()) return CString();
  // The text after a tab is not part of the line type's name; "CENTER", a tab and a description is
  // cut to "CENTER", so that it can be looked up by name.
  const int tab = fields[kFieldLine].Find(L'\t');
  if (tab >= 0) fields[kFieldLine] = fields[kFieldLine].Left(tab);
  fields[kFieldWeight].MakeUpper();
  if (fields[kFieldWeight] == L"DEFAULT") fields[kFieldWeight] = kDefaultWeight;
  // Files are stored without their extension. A missing key yields "TX", which becomes "TX.LIN";
  // an empty name stays empty so that Check can still see that no file was given.
  if (!fields[kFieldFile].IsEmpty()) fields[kFieldFile] += L".LIN";
  if (!fields[kFieldLayerFile].IsEmpty()) fields[kFieldLayerFile] += L".LIN";
  CString entry = fields[0];
  for (int f = 1; f < 10; ++f) entry += L"\n" + fields[f];
  return entry.MakeUpper();
}

// Reverses ReadEntry's conversions: the display weight goes back to DEFAULT and "TX.LIN" back to
// "TX". All ten keys are written on each call, so no field of an earlier entry at this index is
// left behind.
void SaveEntry(const CString& entry, int index) {
  for (int f = 0; f < 10; ++f) {
    CString value = Tvx_GetNthLine(entry, f);
    if ((f == kFieldWeight || f == kFieldLayerWeight) && value.CompareNoCase(kDefaultWeight) == 0) value = L"DEFAULT";
    if (f == kFieldFile || f == kFieldLayerFile) {
      const int ext = value.Find(L".LIN");
      if (ext >= 0) value = value.Left(ext);
    }
    Tvx_SetCfgFmtText(kLineFields[f].format, index, value);
  }
}

// Counts empty fields too, since each newline starts another line: "A\n\n" has three. An entry
// whose layer fields are all blank therefore still counts as ten lines.
int LineCount(const CString& entry) {
  if (entry.IsEmpty()) return 0;
  int n = 1;
  for (int i = 0; i < entry.GetLength(); ++i)
    if (entry[i] == L'\n') ++n;
  return n;
}

// Takes its argument by value, so the caller's text keeps its trailing blanks.
CString TrimmedRight(CString text) {
  return text.TrimRight();
}

// These names need no definition in a LIN file, so Check skips the lookup for them. The comparison
// is case-sensitive, so the caller has to convert to upper case first.
bool IsPlainLineType(const CString& upper) {
  return upper == L"CONTINUOUS" || upper == L"BYLAYER" || upper == L"BYBLOCK" || upper == L"(無指定)";
}

// An entry's place in the check: built-ins by their table, user entries on the drawing-line page
// in the order that page shows them (empty entries are not shown).
struct EntryRef {
  CString* entry;
  int page;
  int row;
};

// Returns false in all cases, so a check can report and leave in one statement. The place may be
// null. Column and row default to -1 for failures that belong to a single control rather than a
// grid cell.
bool Fail(const CString& message, CCfgErrorPlace* place, int page, int control, int column = -1, int row = -1) {
  MessageBoxW(adsw_acadMainWnd(), message, Tvx_GetProductNameYear(), MB_OK);
  if (place) *place = {page, control, column, row};
  return false;
}

}  // namespace

CCfgSettings::CCfgSettings() {
  Clear();
}

// Sets the state for a record that has not been loaded. Several values differ from the fallbacks
// Load uses, for example -2 against 4 for the parts text colour, so clearing does not amount to
// loading defaults.
void CCfgSettings::Clear() {
  m_nStartPage = -1;
  m_nUseLineTypes = 1;
  m_nUseDimStyle = 1;
  m_nUseArcDim = 1;
  m_strCenterRatio.Empty();
  m_strDimTfac.Empty();
  m_strDimTfacPlMi.Empty();
  m_strCurDimStyle.Empty();
  m_strScTime.Empty();
  m_strTextLineSpc.Empty();
  m_strTextHeightDefault.Empty();
  for (CString& entry : m_arrLineTypes) entry.Empty();
  m_arrUserLineTypes.RemoveAll();
  m_arrTextHeights.RemoveAll();
  m_nTitleBold = m_nCanFloating = m_nPaletteOff = m_nCmdTabWide = 0;
  m_nCoordAuto = 0;
  m_nQsv1 = m_nQsv2 = 0;
  m_nLtypeDispMode = 0;
  m_nCmdLineMode = 0;
  m_nScSymColon = 0;
  m_nFileMode = m_nStretchMode = m_nGuiMode = 0;
  m_nTextFlip1 = m_nTextFlip2 = 0;
  m_nDraftDel = 0;
  m_nLinFileCount = 0;
  for (CStringArray& list : m_arrLinFiles) list.RemoveAll();
  m_weld = CCfgWeldSettings();
  m_arrFrameLayers.RemoveAll();
  m_arrFrameBlocks.RemoveAll();
  m_strLTScaleRatio = L"1.0";
  m_nUseNotScaleDim = 0;
  m_nNotScaleDimColor = m_nGisyakuDimColor = -1;
  for (const PartsText& t : kPartsTexts) (this->*t.member).Empty();
  m_nPartsTextColor = -2;
  // Replaces the whole object and destroys the previous one, so a raw pointer taken from
  // m_pPartsDef does not survive a Clear or a Load.
  m_pPartsDef = std::make_unique<CPartsInfoDef>();
  m_nArrowChangeMode = 1;
}

void CCfgSettings::Load() {
  // Has to come first: the user line types and default text heights are appended below, and a
  // second Load would otherwise double them.
  Clear();
  Tvx_ScanLinFiles(*this);
  m_nUseLineTypes = Tvx_GetCfgCmnInt(L"TvxLineType/Use", 1);
  m_nUseDimStyle = Tvx_GetCfgCmnInt(L"TvxUseDimStyle", 1);
  const int tenths = Tvx_GetCfgCmnInt(L"TvxScTime", -1);
  // The time is stored in tenths of a second: 35 is shown as 3.5. Zero, a negative number or a
  // missing key leaves the text empty, which means off.
  if (tenths > 0) {
    TCHAR text[64] = L"";
    acdbRToS(tenths / 10.0, 2, 1, text, 64);
    m_strScTime = text;
  }
  m_strCurDimStyle = ReadText(L"TvxCurDimStyle", L"TVXSTANDARD");
  m_nUseArcDim = Tvx_GetCfgCmnInt(L"TvxUseArcDim", 1) == 1 ? 1 : 0;
  m_strCenterRatio = ReadText(L"TvxCenterRatio", L"1.2");
  resbuf dimtfac;
  // This value comes from the drawing rather than the common settings; if the variable cannot be
  // read, 0 is shown.
  m_strDimTfac = Tvx_RealToText(acedGetVar(L"DIMTFAC", &dimtfac) == RTNORM ? dimtfac.resval.rreal : 0.0);
  m_strDimTfacPlMi = ReadText(L"TvxDIMTFACPLMI", L"0.7");
  m_nDraftDel = Tvx_GetCfgCmnInt(L"TvxDraftDel", 0);
  m_strTextLineSpc = ReadText(L"TvxTextHeight/TvxTextLineSpc", L"6");
  m_strTextHeightDefault = ReadText(L"TvxTextHeight/DEFAULT", L"3.15");

  const int heights = Tvx_GetCfgCmnCount(L"TvxTextHeight/TvxTextHeightLot", 100);
  if (heights > 0) {
    m_arrTextHeights.SetSize(heights);
    // Rows with a missing or non-positive height are passed over and the later ones move up. With
    // three stored rows and the second unusable, rows 0 and 1 are filled and row 2 stays an empty
    // string, which Save skips.
    int filled = 0;
    for (int j = 0; j < heights; ++j) {
      const CString height = ReadText(Tvx_CfgFmtKey(kTextHeightFormats[0], j), L"-1");
      if (_wtof(height) <= 0) continue;
      CString weight = ReadText(Tvx_CfgFmtKey(kTextHeightFormats[2], j), L"DEFAULT");
      weight.MakeUpper();
      if (weight == L"DEFAULT") weight = kDefaultWeight;
      m_arrTextHeights[filled++] = height + L"\n" + ReadText(Tvx_CfgFmtKey(kTextHeightFormats[1], j), L"4") + L"\n" +
                                   weight + L"\n" + ReadText(Tvx_CfgFmtKey(kTextHeightFormats[3], j), L"") + L"\n" +
                                   ReadText(Tvx_CfgFmtKey(kTextHeightFormats[4], j), L"") + L"\n" +
                                   ReadText(Tvx_CfgFmtKey(kTextHeightFormats[5], j), L"");
    }
  } else {
    // With no stored rows the list starts with five standard heights in colour 7 and default
    // weight. The three trailing newlines keep the layer fields present but empty, so that each
    // row still has six.
    for (double h : {2.24, 3.15, 4.5, 6.3, 9.0})
      m_arrTextHeights.Add(Tvx_RealToText(h) + L"\n7\n" + kDefaultWeight + L"\n\n\n");
  }

  for (int i = 0; i < kTvxBuiltInLineCount; ++i) m_arrLineTypes[i] = ReadEntry(i);
  // The user line types are entries 100-199.
  const int users = Tvx_GetCfgCmnCount(L"TvxLineType/Lot", 100);
  // An entry without a name is added as an empty string, so the array position still matches the
  // stored index until Save closes the gaps.
  for (int j = 0; j < users; ++j) m_arrUserLineTypes.Add(ReadEntry(100 + j));

  {
    CTvxRegKey gui;
    if (gui.Open(GuiKeyPath(L"\\TvxGUI"), 0)) {
      m_nTitleBold = static_cast<int>(gui.GetDword(L"Bold", 0));
      m_nCanFloating = static_cast<int>(gui.GetDword(L"CanFloating", 1));
      m_nPaletteOff = static_cast<int>(gui.GetDword(L"PaletteOff", 0));
      m_nCmdTabWide = static_cast<int>(gui.GetDword(L"CmdTabWide", 0));
    }
  }
  m_nScSymColon = ReadText(L"TvxScSym", L"/").Left(1) == L":" ? 1 : 0;
  m_nFileMode = Tvx_GetCfgCmnInt(L"TvxFileMode", 0);
  m_nStretchMode = Tvx_GetCfgCmnInt(L"TvxStretchMode", 0);
  m_nGuiMode = Tvx_GetCfgCmnInt(L"TvxGUIMode", 2);
  m_nQsv1 = Tvx_GetCfgCmnInt(L"Qsv1", 1);
  m_nQsv2 = Tvx_GetCfgCmnInt(L"Qsv2", 1);
  m_nLtypeDispMode = Tvx_GetCfgCmnInt(L"TvxLtypeDispMode", 0);
  // Taken from the values just read, before the sheet can edit them, so that a later comparison
  // shows what the user changed.
  g_nCfgLoadedFileMode = m_nFileMode;
  g_nCfgLoadedStretchMode = m_nStretchMode;
  g_nCfgLoadedGuiMode = m_nGuiMode;

  Tvx_GetFrameLayers(m_arrFrameLayers);
  Tvx_GetFrameBlockNames(m_arrFrameBlocks);
  {
    CTvxRegKey cmdLine;
    if (cmdLine.Open(GuiKeyPath(L"\\TvxGUI\\CmdLine"), 0)) {
      m_nCoordAuto = static_cast<int>(cmdLine.GetDword(L"CoordAuto", 1));
      m_nCmdLineMode = static_cast<int>(cmdLine.GetDword(L"Stay", 1));
    } else {
      m_nCmdLineMode = 0;
      m_nCoordAuto = 1;
      m_nScSymColon = 0;
    }
  }
  m_nTextFlip1 = Tvx_GetCfgCmnInt(L"TvxTextFlip1", 0);
  m_nTextFlip2 = Tvx_GetCfgCmnInt(L"TvxTextFlip2", 0);
  m_weld.Load();
  m_nUseNotScaleDim = Tvx_GetCfgCmnInt(L"UseNotScaleDim", 0) == 1 ? 1 : 0;
  m_nNotScaleDimColor = Tvx_GetCfgCmnInt(L"NotScaleDimColorT", -1);
  m_nGisyakuDimColor = Tvx_GetGisyakuDimColor();
  m_strLTScaleRatio = Tvx_GetLTScaleRatio();

  for (const PartsText& t : kPartsTexts) {
    CString value = ReadText(t.key, t.def);
    // A key that exists but holds an empty text gets the default as well, which ReadText alone
    // would not do.
    this->*t.member = value.IsEmpty() ? CString(t.def) : value;
  }
  m_nPartsTextColor = static_cast<short>(Tvx_GetCfgCmnInt(L"PartsTable/TextColorIndex", 4));
  m_pPartsDef->Load();
  m_nArrowChangeMode = thunk_get_DimChgArrowType();
}

// The two keys are opened independently, so failing to open one does not stop the other from being
// written. Both Check and Save call this.
void CCfgSettings::StoreGuiOptions() const {
  CTvxRegKey gui;
  if (gui.Open(GuiKeyPath(L"\\TvxGUI"), 1)) {
    gui.SetDword(L"Bold", static_cast<DWORD>(m_nTitleBold));
    gui.SetDword(L"CanFloating", static_cast<DWORD>(m_nCanFloating));
    gui.SetDword(L"PaletteOff", static_cast<DWORD>(m_nPaletteOff));
    gui.SetDword(L"CmdTabWide", static_cast<DWORD>(m_nCmdTabWide));
  }
  CTvxRegKey cmdLine;
  if (cmdLine.Open(GuiKeyPath(L"\\TvxGUI\\CmdLine"), 1)) {
    cmdLine.SetDword(L"CoordAuto", static_cast<DWORD>(m_nCoordAuto));
    cmdLine.SetDword(L"Stay", static_cast<DWORD>(m_nCmdLineMode));
  }
}

// Validates nothing and returns 1 in all cases, so the result says nothing about whether
// individual writes succeeded.
int CCfgSettings::Save() {
  for (int i = 0; i < kTvxBuiltInLineCount; ++i) {
    // Built-in entries are written even when empty, because their index is their identity and
    // closing a gap would shift the others.
    SaveEntry(m_arrLineTypes[i], i);
    Tvx_SetCfgCmnInt(CString(L"Tvx") + kBuiltInPlaces[i].kind + L"Idx", i);
  }
  int stored = 0;
  for (INT_PTR j = 0; j < m_arrUserLineTypes.GetSize(); ++j) {
    m_arrUserLineTypes[j].Trim();
    if (m_arrUserLineTypes[j].IsEmpty()) continue;
    // User entries are numbered without gaps: if the second of three is empty, the first and third
    // go to 100 and 101 and the count becomes 2. Load reads just that many, so old keys beyond the
    // count are ignored.
    SaveEntry(m_arrUserLineTypes[j], 100 + stored++);
  }
  Tvx_SetCfgCmnInt(L"TvxLineType/Lot", stored);
  Tvx_SetCfgCmnInt(L"TvxLineType/Use", m_nUseLineTypes ? 1 : 0);

  Tvx_SetCfgCmnStr(L"TvxCenterRatio", m_strCenterRatio);
  Tvx_SetCfgCmnStr(L"TvxDIMTFACPLMI", m_strDimTfacPlMi);
  Tvx_SetCfgCmnStr(L"TvxCurDimStyle", m_strCurDimStyle);
  Tvx_SetCfgCmnStr(L"TvxTextHeight/TvxTextLineSpc", m_strTextLineSpc);
  Tvx_SetRealVar(L"DIMTFAC", _wtof(m_strDimTfac));
  // Converts seconds to tenths, cut off and capped at 99: "12.5" gives 125, is stored as 99 and
  // comes back as 9.9. An empty text gives 0, which Load reads as off.
  int tenths = static_cast<int>(_wtof(m_strScTime) * 10);
  if (tenths >= 100) tenths = 99;
  Tvx_SetCfgCmnInt(L"TvxScTime", tenths);
  Tvx_SetCfgCmnStr(L"TvxTextHeight/DEFAULT", m_strTextHeightDefault);
  Tvx_SetCfgCmnInt(L"TvxUseDimStyle", m_nUseDimStyle);
  Tvx_SetCfgCmnInt(L"TvxDraftDel", m_nDraftDel);
  Tvx_SetCfgCmnInt(L"TvxUseArcDim", m_nUseArcDim ? 1 : 0);

  int rows = 0;
  for (INT_PTR j = 0; j < m_arrTextHeights.GetSize(); ++j) {
    const CString& row = m_arrTextHeights[j];
    if (row.IsEmpty()) continue;
    for (int f = 0; f < 6; ++f) {
      CString value = Tvx_GetNthLine(row, f);
      if ((f == 2 || f == 5) && value.CompareNoCase(kDefaultWeight) == 0) value = L"DEFAULT";
      // Uses the running row count rather than the array position, so skipped rows leave no holes
      // in the stored numbering.
      Tvx_SetCfgCmnStr(Tvx_CfgFmtKey(kTextHeightFormats[f], rows), value);
    }
    ++rows;
  }
  Tvx_SetCfgCmnInt(L"TvxTextHeight/TvxTextHeightLot", rows);

  StoreGuiOptions();
  Tvx_SetCfgCmnInt(L"TvxGUIMode", m_nGuiMode);
  Tvx_SetCfgCmnInt(L"TvxFileMode", m_nFileMode);
  Tvx_SetCfgCmnInt(L"Qsv1", m_nQsv1);
  Tvx_SetCfgCmnInt(L"Qsv2", m_nQsv2);
  Tvx_SetCfgCmnInt(L"TvxStretchMode", m_nStretchMode);
  Tvx_SetCfgCmnStr(L"TvxScSym", m_nScSymColon ? L":" : L"/");
  Tvx_SetCfgCmnInt(L"TvxLtypeDispMode", m_nLtypeDispMode);
  Tvx_SetCfgCmnInt(L"TvxTextFlip1", m_nTextFlip1);
  Tvx_SetCfgCmnInt(L"TvxTextFlip2", m_nTextFlip2);
  m_weld.Store();
  Tvx_SetFrameLayers(m_arrFrameLayers);
  Tvx_SetFrameBlockNames(m_arrFrameBlocks);
  Tvx_SetCfgCmnInt(L"UseNotScaleDim", m_nUseNotScaleDim);
  Tvx_SetCfgCmnInt(L"NotScaleDimColorT", m_nNotScaleDimColor);
  Tvx_SetCfgCmnInt(L"GisyakuDimColorT", m_nGisyakuDimColor);
  Tvx_SetCfgCmnStr(L"LTScaleRatio", m_strLTScaleRatio);
  for (const PartsText& t : kPartsTexts) Tvx_SetCfgCmnStr(t.key, this->*t.member);
  Tvx_SetPartsTextColor(m_nPartsTextColor);
  m_pPartsDef->Save();
  thunk_set_DimChgArrowType(m_nArrowChangeMode);
  return 1;
}

// Changes the record as well as testing it: layer attributes are made to agree, and some texts are
// trimmed or put in upper case. The changes stay even when a later test fails. Testing stops at
// the first failure, so the user sees one message per call.
bool CCfgSettings::Check(CCfgErrorPlace* place) {
  // Holds pointers into the record's own strings, so rewriting through them changes the record.
  // The user array must not grow or shrink while this list is in use.
  std::vector<EntryRef> entries;
  for (int i = 0; i < kTvxBuiltInLineCount; ++i)
    entries.push_back({&m_arrLineTypes[i], kBuiltInPlaces[i].page, kBuiltInPlaces[i].row});
  int shown = 0;
  for (INT_PTR j = 0; j < m_arrUserLineTypes.GetSize(); ++j) {
    const bool empty = m_arrUserLineTypes[j].IsEmpty();
    // The row counts visible entries only: with the second of three empty, the rows are 0, -1 and
    // 1, so a failure in the third marks the grid's second row.
    entries.push_back({&m_arrUserLineTypes[j], kPageDrawLines, empty ? -1 : shown});
    if (!empty) ++shown;
  }

  // The first entry that names a layer fixes that layer's attributes for every entry.
  for (const EntryRef& a : entries) {
    const CString layer = TrimmedRight(Tvx_GetNthLine(*a.entry, kFieldLayer));
    if (layer.IsEmpty()) continue;
    for (const EntryRef& b : entries) {
      // An entry is not compared with itself, and one without exactly ten lines is left as it is.
      if (b.entry == a.entry || LineCount(*b.entry) != 10) continue;
      if (TrimmedRight(Tvx_GetNthLine(*b.entry, kFieldLayer)) != layer) continue;
      bool differs = false;
      for (int f = kFieldLayerLine; f <= kFieldLayerFile; ++f)
        if (Tvx_GetNthLine(*b.entry, f).CompareNoCase(Tvx_GetNthLine(*a.entry, f)) != 0) differs = true;
      if (!differs) continue;
      // Keeps the entry's own fields from name to layer and takes the last four from the entry
      // that fixed the layer.
      CString rewritten = Tvx_GetNthLine(*b.entry, 0);
      for (int f = 1; f <= kFieldLayer; ++f) rewritten += L"\n" + Tvx_GetNthLine(*b.entry, f);
      for (int f = kFieldLayerLine; f <= kFieldLayerFile; ++f) rewritten += L"\n" + Tvx_GetNthLine(*a.entry, f);
      *b.entry = rewritten;
    }
  }

  static const TCHAR* const kLayerFieldNames[4] = {L"画層の線種", L"画層の色", L"画層の線幅", L"LINﾌｧｲﾙ名"};
  for (const EntryRef& e : entries) {
    const CString& entry = *e.entry;
    if (entry.IsEmpty()) continue;
    CString message;
    // Naming a layer makes all four of its attributes mandatory; without a layer they may stay
    // blank.
    if (!TrimmedRight(Tvx_GetNthLine(entry, kFieldLayer)).IsEmpty()) {
      for (int f = kFieldLayerLine; f <= kFieldLayerFile; ++f) {
        if (!Tvx_GetNthLine(entry, f).IsEmpty()) continue;
        message.Format(L"[%s]を入力してください", kLayerFieldNames[f - kFieldLayerLine]);
        return Fail(message, place, e.page, 0, f, e.row);
      }
    }
    const CString line = Tvx_GetNthLine(entry, kFieldLine);
    const int colour = _wtoi(Tvx_GetNthLine(entry, kFieldColour));
    const bool byLine = line.CompareNoCase(L"BYLAYER") == 0 || line.CompareNoCase(L"BYBLOCK") == 0;
    // In AutoCAD colour 0 is ByBlock and 256 is ByLayer. An entry may omit its file only when both
    // line type and colour are inherited: BYLAYER with 256 passes, BYLAYER with 3 needs a file.
    const bool byColour = colour == 0 || colour == 256;
    if ((!byLine || !byColour) && Tvx_GetNthLine(entry, kFieldFile).Trim().IsEmpty())
      return Fail(L"[LINﾌｧｲﾙ名]を入力してください", place, e.page, 0, kFieldFile, e.row);
    // Runs the same lookup twice, for the entry's own line type and for its layer's, each against
    // its own file.
    const int pairs[2][2] = {{kFieldLine, kFieldFile}, {kFieldLayerLine, kFieldLayerFile}};
    for (const auto& pair : pairs) {
      CString type = TrimmedRight(Tvx_GetNthLine(entry, pair[0]));
      type.MakeUpper();
      if (type.IsEmpty() || IsPlainLineType(type)) continue;
      const CString file = Tvx_GetNthLine(entry, pair[1]);
      // Only -1, a catalogued file that lacks the type, is refused. The result -2, a file that is
      // not in the catalogue, passes, since its contents are not known here.
      if (FindLineTypeInFile(file, type) != -1) continue;
      message.Format(L"線種ﾌｧｲﾙ %s には\n線種 %s が含まれていません", static_cast<const TCHAR*>(file),
                     static_cast<const TCHAR*>(type));
      return Fail(message, place, e.page, 0, pair[0], e.row);
    }
  }

  m_strLTScaleRatio.Trim();
  if (m_strLTScaleRatio.IsEmpty() || _wtof(m_strLTScaleRatio) <= 1e-8)
    return Fail(L"[線種尺度係数]を入力してください", place, kPageGeneral2, 2153);

  CString ratio = m_strCenterRatio;
  ratio.Trim();
  // A leading A is removed from this local copy for the number test, so "A1.2" is tested as 1.2
  // while the record keeps the letter. A lone "A" is left alone and then fails, because it
  // converts to 0.
  if (ratio.GetLength() > 1 && (ratio[0] == L'A' || ratio[0] == L'a')) ratio = ratio.Mid(1);
  const struct {
    CString text;
    const TCHAR* name;
    int page, control;
  } required[] = {{ratio, L"飛出比率", kPageCenter, 4151},
                  {CString(m_strTextLineSpc).Trim(), L"改行幅", kPageText, 9151}};
  for (const auto& r : required) {
    if (!r.text.IsEmpty() && std::fabs(_wtof(r.text)) > 1e-8) continue;
    CString message;
    message.Format(L"[%s]を入力してください", r.name);
    return Fail(message, place, r.page, r.control);
  }

  m_strCurDimStyle.Trim();
  // An empty style name is accepted as long as the use of a dimension style is switched off.
  if (m_strCurDimStyle.IsEmpty() && m_nUseDimStyle)
    return Fail(L"[寸法ｽﾀｲﾙ名]を入力してください", place, kPageDim, 8201);
  m_strCurDimStyle.MakeUpper();

  if (m_arrTextHeights.GetSize() > 0) {
    bool standard = false;
    for (INT_PTR j = 0; j < m_arrTextHeights.GetSize(); ++j) {
      const CString& row = m_arrTextHeights[j];
      // The default has to match a row's height as text, not as a number: "3.150" does not match
      // "3.15". The whole block is skipped when there are no rows.
      if (Tvx_GetNthLine(row, 0).Trim() == m_strTextHeightDefault) standard = true;
      if (Tvx_GetNthLine(row, 3).Trim().IsEmpty()) continue;
      if (Tvx_GetNthLine(row, 4).IsEmpty())
        return Fail(L"画層の色を入力してください", place, kPageText, 0, 4, static_cast<int>(j));
      if (Tvx_GetNthLine(row, 5).IsEmpty())
        return Fail(L"画層の線幅値を入力してください", place, kPageText, 0, 5, static_cast<int>(j));
    }
    if (!standard) return Fail(L"文字高さのﾃﾞﾌｫﾙﾄを指定してください", place, kPageText, 0, 0, 0);
  }

  const struct {
    // A reference suffices because the table lives no longer than this call and the record's texts
    // are not changed in between.
    const CString& text;
    bool nonZero;
    const TCHAR* message;
    int control;
  } parts[] = {
      {m_strPartsRowHeight, true, L"行高さを正の整数または、正の実数値で設定してください。", 10151},
      {m_strPartsHMargin, false, L"水平余白を正の整数または、正の実数値で設定してください。", 10152},
      {m_strPartsVMargin, false, L"垂直余白を正の整数または、正の実数値で設定してください。", 10153},
      {m_strPartsTextHeight, true, L"文字高さを正の整数または、正の実数値で設定してください。", 10154},
  };
  for (const auto& p : parts) {
    // Row height and text height must differ from zero, while the two margins may be 0.
    if (Tvx_IsDecimalText(p.text) && (!p.nonZero || std::fabs(_wtof(p.text)) >= 1e-6)) continue;
    return Fail(p.message, place, kPagePartsTable, p.control);
  }
  CString message;
  // Comes after the single-value tests, so the three texts it relates to each other are already
  // known to be decimal numbers.
  if (!Tvx_CheckRowHeight(m_strPartsRowHeight, m_strPartsVMargin, m_strPartsTextHeight, message))
    return Fail(message, place, kPagePartsTable, 10151);
  if (!m_pPartsDef->Check(message)) return Fail(message, place, kPagePartsTable, 10351);

  // From here the separator sign and the text flip options are stored along with the GUI options,
  // so these persist after a successful check even if Save is not called. All other settings wait
  // for Save.
  StoreGuiOptions();
  Tvx_SetCfgCmnStr(L"TvxScSym", m_nScSymColon ? L":" : L"/");
  Tvx_SetCfgCmnInt(L"TvxTextFlip1", m_nTextFlip1);
  Tvx_SetCfgCmnInt(L"TvxTextFlip2", m_nTextFlip2);
  return true;
}
