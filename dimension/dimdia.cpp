/*
 * Draws diameter and radius dimensions, either in a loop over picked circles and arcs or once for
 * a given entity. A command object registered in the document data receives the dialog's events
 * while it runs. Each pass saves some dimension variables, fills the dialog, writes the choices to
 * the variables and types the host's dimension command, then puts the saved variables back. A
 * dialog change while the host command waits cancels it, and the command is typed again with the
 * new choices. Choices outlast the object in module variables and settings.
 */
#include "dimdia.h"

#include <cwctype>

#include "dim_cmdbase.h"
#include "dim_docdata.h"
#include "fit_table.h"
#include "tvx_bind.h"
#include "tvx_curscale.h"
#include "tvx_dimstyle.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_objscale.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

// The position in these three lists is the value written to DIMTAD, DIMATFIT and DIMTMOVE, so the
// order must not change.
const TCHAR* const kDimTadTexts[5] = {L"0:中心", L"1:上", L"2:外側", L"3:JIS", L"4:下"};
const TCHAR* const kDimFitTexts[4] = {L"0:外側", L"1:矢-寸", L"2:寸-矢", L"3:最適"};
const TCHAR* const kDimMoveTexts[3] = {L"0:一緒", L"1:引出", L"2:自由"};
// The index is the number of decimals. ApplyDimVars gets it back from the text's length, so
// entries must keep this form.
const TCHAR* const kDimPrecisionTexts[9] = {L"0",      L"0.0",      L"0.00",      L"0.000",     L"0.0000",
                                            L"0.00000", L"0.000000", L"0.0000000", L"0.00000000"};

namespace {

// The choices a command run leaves for the next one of its kind while the module is loaded.
struct DiaRadChoices {
  int tad, fit, move, orient, fitList, tolOn, tolInText, drawCentre;
};
// A -1 means not chosen yet: SetUpPass then takes the value from the drawing's variable. The
// initialisers follow the field order of DiaRadChoices.
DiaRadChoices g_diameter = {-1, -1, 0, 0, 0, 0, 1, 1};
DiaRadChoices g_radius = {-1, -1, 0, 0, 0, 0, 1, 0};
double g_dGap = -1.0;
CString g_strFit = FIT_NONE;

// The system variable accessors of the dimension commands.
int GetShort(const TCHAR* name, int def = 0) { return Dim_GetShortVar(name, def); }
double GetReal(const TCHAR* name, double def = 0.0) { return Dim_GetRealVar(name, def); }
CString GetText(const TCHAR* name) { return Dim_GetTextVar(name); }
void SetShort(const TCHAR* name, int value) { Dim_SetShortVar(name, value); }
void SetReal(const TCHAR* name, double value) { Dim_SetRealVar(name, value); }
void SetText(const TCHAR* name, const TCHAR* value) { Dim_SetTextVar(name, value); }

CDocData* CurData() {
  return Dim_GetDocData(nullptr);
}

// The cast holds because StartCommand installs these callbacks together with a CFuncDIMDIA as the
// current command. Without document data or a command the result is null and the event is dropped.
CFuncDIMDIA* Running() {
  CDocData* data = CurData();
  return data ? static_cast<CFuncDIMDIA*>(data->m_pCurCmd) : nullptr;
}

int DimDia_TextCallback(int item, const TCHAR* text) {
  if (CFuncDIMDIA* cmd = Running()) cmd->OnText(item, text);
  return 1;
}

void DimDia_TileCallback(int tile) {
  if (CFuncDIMDIA* cmd = Running()) cmd->OnTile(tile);
}

CString FormatDeviation(double value) {
  TCHAR buffer[80] = L"";
  Dim_RToS(1, value, 2, 8, buffer, 80);
  return buffer;
}

bool IsFitGiven(const CString& fit) {
  return !fit.IsEmpty() && fit != FIT_NONE;
}

}  // namespace

// ---- Shared rules ----

int Dim_ChoiceIndex(const TCHAR* const* list, int count, const TCHAR* text) {
  // The match is exact, case included. A null or unlisted text gives -1, which callers must test
  // before using it as an index.
  for (int i = 0; i < count; ++i)
    if (text && wcscmp(list[i], text) == 0) return i;
  return -1;
}

// Puts the mark before the measured value or takes it away, keeping a leading asterisk and the
// suffix. With the mark off, "*%%c<>" becomes "*<>"; with it on, "<>" becomes "%%c<>" for a
// diameter.
CString Dim_SwitchMark(const CString& text, bool isDiameter, bool markOn) {
  CString mark = isDiameter ? L"%%c" : L"R";
  CString def = markOn ? (isDiameter ? L"%%c<>" : L"R<>") : L"<>";
  CString prefix, value, suffix;
  Dim_GetTextPrefix(text, prefix);
  Dim_GetTextValuePart(text, value);
  Dim_GetTextSuffix(text, suffix);
  // A text whose value part is not the measured-value placeholder has been typed by hand and is
  // returned as it is.
  if (value != L"<>") return text;
  bool starred = !prefix.IsEmpty() && prefix[0] == L'*';
  CString bare = starred ? prefix.Mid(1) : prefix;
  if (bare.CompareNoCase(mark) == 0) return (starred ? CString(L"*") : CString()) + def + suffix;
  const TCHAR* markChars = isDiameter ? L"%c" : L"R";
  // Strips an old mark from the end of a longer prefix so that it is not doubled: "4-%%c" is cut
  // to "4-" before the new default follows.
  int n = prefix.GetLength();
  while (n > 0 && wcschr(markChars, prefix[n - 1])) --n;
  return prefix.Left(n) + def + suffix;
}

// Carries a fit symbol over to the other list. The case of the first letter tells the kind: "h7"
// with the hole list becomes "H7" if `chosen` has it, else FIT_NONE. A symbol already of the right
// kind, or no fit at all, comes back unchanged.
CString Dim_SwitchFitList(const CString& symbol, bool holeList, const CStringArray& chosen) {
  if (!IsFitGiven(symbol)) return symbol;
  bool shaftSymbol = std::iswlower(static_cast<wint_t>(symbol[0])) != 0;
  CString converted = symbol;
  if (shaftSymbol && holeList) {
    // Towards holes just the first letter is raised (js7 gives Js7), while towards shafts the
    // whole symbol is lowered.
    converted = CString(static_cast<wchar_t>(std::towupper(symbol[0]))) + symbol.Mid(1);
  } else if (!shaftSymbol && !holeList) {
    converted.MakeLower();
  } else {
    return symbol;
  }
  for (INT_PTR i = 0; i < chosen.GetSize(); ++i)
    if (chosen[i] == converted) return converted;
  return FIT_NONE;
}

int Dim_DecimalDigits(const TCHAR* text) {
  // "0.025" gives 3; a text without a point, or null, gives 0.
  const TCHAR* dot = text ? wcschr(text, L'.') : nullptr;
  return dot ? static_cast<int>(wcslen(dot + 1)) : 0;
}

// ---- The command object ----

CFuncDIMDIA::CFuncDIMDIA(CDrag** current, std::uint32_t options) {
  Fit_GetSymbolLists(m_shaftFits, m_holeFits);
  m_ptPicked[0] = m_ptPicked[1] = m_ptPicked[2] = 0.0;
  m_strDlgKey = L"CMDDIMDIA";
  BeginJob(current, options | 0x50);
  m_bUseDimStyle = Tvx_GetCfgCmnInt(L"TvxUseDimStyle", 1) == 1;
}

// Hands the choices to the next run. m_bDiameter selects the record, so InitFor must have run
// before the object is deleted.
CFuncDIMDIA::~CFuncDIMDIA() {
  DiaRadChoices& kept = m_bDiameter ? g_diameter : g_radius;
  // The list is positional and must follow the field order of DiaRadChoices.
  kept = {m_nTad, m_nFit, m_nMove, m_nOrient, m_nFitList, m_bTolOn, m_bTolInText, m_bDrawCentre};
  g_dGap = m_dGap;
  g_strFit = m_strFit;
  TCHAR value[256] = L"";
  Tvx_GetCfgCurStr(MarkKey(), value, L"");
  if (value[0]) Tvx_SetCfgCmnStr(MarkKey(), value);
  value[0] = 0;
  Tvx_GetCfgCurStr(L"TvxDiaRadTxtVert", value, L"");
  if (value[0]) Tvx_SetCfgCmnStr(L"TvxDiaRadTxtVert", value);
  delete m_pLayer;
}

// Resets the object for one kind of command. The text position, fit, move and gap are not loaded
// here but at the start of RunInteractive and RunAt.
void CFuncDIMDIA::InitFor(bool isDiameter) {
  m_bDiameter = isDiameter ? 1 : 0;
  const DiaRadChoices& kept = isDiameter ? g_diameter : g_radius;
  m_nOrient = kept.orient;
  m_bTolOn = kept.tolOn;
  m_bTolInText = kept.tolInText;
  m_bDrawCentre = kept.drawCentre;
  m_nFitList = kept.fitList;
  m_bUserPos = m_bZeroSup = m_bMark = m_bTolZeroSup = m_bVertical = 0;
  m_strUpper = m_strLower = m_strPrecision = m_strText = L"0";
  m_strFit = g_strFit;
  TvxDlgSetTextById(105, m_strFit);
  m_nRunState = m_nStep = 0;
  m_dMeasured = 0.0;
  m_strDefault = L"<>";
  m_strSavedScale = L"DwgScale";
  m_prompts[0] = L"円または円弧を指示:";
  m_prompts[1] = L"寸法線の位置を指定:";
}

void CFuncDIMDIA::SetStep(int step) {
  if (step != 0 && step != 1) return;
  m_nStep = step;
  ArxCmdStep(step == 1 ? 1 : 0);
  ArxCmdSetText(m_prompts[step]);
}

void CFuncDIMDIA::UpdateToleranceModes() {
  // With a fit given the deviations come from the fit table, so boxes 15 and 17 get the same mode
  // as with the tolerance off, and tile 11 follows the tolerance switch instead.
  if (IsFitGiven(m_strFit)) {
    TvxDlgModeTextById(15, 0, 0);
    TvxDlgModeTextById(17, 0, 0);
    TvxDlgModeTileById(11, m_bTolOn ? 1 : 0);
  } else {
    TvxDlgModeTextById(15, m_bTolOn ? 1 : 0, 0);
    TvxDlgModeTextById(17, m_bTolOn ? 1 : 0, 0);
    TvxDlgModeTileById(11, 0);
  }
}

void CFuncDIMDIA::FillFitList() {
  // Cleared first, as the function also runs when the user changes between shaft and hole symbols.
  TvxDlgClrCmbList(5);
  const CStringArray& list = m_nFitList ? m_holeFits : m_shaftFits;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) TvxDlgAddCmbList(5, list[i]);
}

// The variables a pass keeps and sets back, with the value taken when the drawing has none.
struct CFuncDIMDIA::KeptVar {
  const TCHAR* name;
  // A row fills one of the three field accessors and leaves the others null; TransferKeptVars
  // takes the first that is set.
  short CFuncDIMDIA::*shortField;
  // A function rather than a member pointer, because DIMTFAC's field lies inside m_tol, where a
  // pointer to a member of the class cannot reach.
  double* (*realField)(CFuncDIMDIA&);
  CString CFuncDIMDIA::*textField;
  double def;           // when the drawing has no value
  bool emptyRestored;   // an empty text is written back too (an empty line type name is refused)
};

// One row covers both saving and restoring. A variable that a pass changes but this table lacks
// keeps its new value afterwards.
const CFuncDIMDIA::KeptVar CFuncDIMDIA::kKeptVars[] = {
    {L"DIMTMOVE", &CFuncDIMDIA::m_nSavedTmove, nullptr, nullptr, 0, true},
    {L"DIMTOFL", &CFuncDIMDIA::m_nSavedTofl, nullptr, nullptr, 0, true},
    {L"DIMASO", &CFuncDIMDIA::m_nSavedAso, nullptr, nullptr, 1, true},
    {L"DIMTFAC", nullptr, [](CFuncDIMDIA& c) { return &c.m_tol.savedTfac; }, nullptr, 1.0, true},
    {L"DIMLFAC", nullptr, [](CFuncDIMDIA& c) { return &c.m_dSavedLfac; }, nullptr, 1.0, true},
    {L"DIMPOST", nullptr, nullptr, &CFuncDIMDIA::m_strSavedPost, 0, true},
    {L"CELTYPE", nullptr, nullptr, &CFuncDIMDIA::m_strSavedCeltype, 0, false},
};

void CFuncDIMDIA::TransferKeptVars(bool save) {
  for (const KeptVar& v : kKeptVars) {
    if (v.shortField) {
      short& field = this->*v.shortField;
      if (save)
        field = static_cast<short>(GetShort(v.name, static_cast<int>(v.def)));
      else
        SetShort(v.name, field);
    } else if (v.realField) {
      double& field = *v.realField(*this);
      if (save)
        field = GetReal(v.name, v.def);
      else
        SetReal(v.name, field);
    } else {
      CString& field = this->*v.textField;
      if (save)
        field = GetText(v.name);
      else if (!field.IsEmpty() || v.emptyRestored)
        SetText(v.name, field);
    }
  }
}

// Must run before the pass writes its own DIMASO, DIMTOFL and DIMPOST, or those would be restored
// as if they were the user's.
void CFuncDIMDIA::SaveDimVars() {
  Tvx_UcsSave(L"DIM_DIARAD");
  TransferKeptVars(true);
  TCHAR factor[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxDIMTFACPLMI", factor, L"");
  if (!factor[0]) {
    wcscpy(factor, L"0.7");
    Tvx_SetCfgCmnStr(L"TvxDIMTFACPLMI", factor);
  }
  m_tol.plusMinusFactor = wcstod(factor, nullptr);
  TCHAR scale[256] = L"DwgScale";
  Tvx_GetCurScaleText(scale);
  if (!scale[0]) wcscpy(scale, L"DwgScale");
  m_strSavedScale = scale;
}

// Writes the dialog's choices to the drawing. DIMUPT, DIMZIN, DIMTZIN and DIMDEC are read back by
// the next SetUpPass, so these choices travel from pass to pass through the drawing.
void CFuncDIMDIA::ApplyDimVars() {
  SetShort(L"DIMTIH", m_nOrient);
  SetShort(L"DIMTOH", m_nOrient);
  SetShort(L"DIMTAD", m_nTad);
  // DIMTVP shifts the text vertically when DIMTAD is 0, so a leftover value would move it off the
  // centre.
  if (m_nTad == 0) SetReal(L"DIMTVP", 0.0);
  SetShort(L"DIMATFIT", m_nFit);
  SetShort(L"DIMTOFL", m_nFit == 3 ? 0 : 1);
  SetShort(L"DIMTMOVE", m_nMove);
  SetReal(L"DIMGAP", m_dGap);
  acedCommandS(RTSTR, L"._SETVAR", RTSTR, L"DIMUPT", RTSHORT, m_bUserPos, RTNONE);
  // DIMTOL stays off when the tolerance is already written into the text, otherwise it would
  // appear twice.
  SetShort(L"DIMTOL", m_bTolOn && !m_bTolInText ? 1 : 0);
  SetShort(L"DIMZIN", m_bZeroSup ? 8 : 0);
  SetShort(L"DIMTZIN", m_bTolZeroSup ? 8 : 0);
  if (m_bVertical)
    Tvx_UcsRotateZ(L"DIM_DIARAD", 90.0);
  else
    Tvx_UcsRestore(L"DIM_DIARAD");
  if (m_bTolOn) {
    // The finer of the two deviations decides: "0.025" and "0.01" give 3 decimals.
    SetShort(L"DIMTDEC", std::max(Dim_DecimalDigits(m_strUpper), Dim_DecimalDigits(m_strLower)));
    SetReal(L"DIMTP", wcstod(m_strUpper, nullptr));
    SetReal(L"DIMTM", wcstod(m_strLower, nullptr));
  }
  int length = m_strPrecision.GetLength();
  // Two characters are the zero and the point: "0.00" has length 4 and gives 2, while "0" gives 0.
  SetShort(L"DIMDEC", length <= 1 ? 0 : length - 2);
}

void CFuncDIMDIA::RestoreDimVars() {
  Tvx_UcsRestore(L"DIM_DIARAD");
  TransferKeptVars(false);
  // PickCircle makes the picked object's scale current, so the user's scale has to be set back as
  // well.
  Tvx_SetCurScaleText(m_strSavedScale);
}

// Asks for the circle and sets DIMLFAC for its scale. The result adds 1 for a point and 2 for an
// entity, so 3 is a full pick and 1 a click that hit nothing. Zero or a negative value ends the
// command.
int CFuncDIMDIA::PickCircle(ads_name entity) {
  m_nRunState = 0;
  SetStep(0);
  Tvx_SetCfgCurStr(L"FreezeOsMode", L"0");
  TvxDlgResetOsmode();
  AcDbObjectId id;
  ads_point point = {0, 0, 0};
  int bits = thunk_tvx_entsel(m_prompts[0], 6, &id, point);
  entity[0] = entity[1] = 0;
  if (bits == 0 || (bits & 0x300)) return 0;
  int result = 0;
  if (bits & 2) {
    m_ptPicked[0] = point[0];
    m_ptPicked[1] = point[1];
    m_ptPicked[2] = point[2];
    result = 1;
  }
  if ((bits & 1) && !id.isNull()) {
    ads_name name{};
    acdbGetAdsName(name, id);
    entity[0] = name[0];
    entity[1] = name[1];
    result += 2;
  }
  double dimscale = GetReal(L"DIMSCALE", 1.0);
  TCHAR scale[256] = L"DwgScale";
  // The scale comes from the picked object, else from whatever a selection at the picked point
  // finds, else from the current scale.
  if (!id.isNull()) {
    Tvx_GetObjectScale(id, scale);
  } else {
    ads_name ss{};
    if (acedSSGet(nullptr, m_ptPicked, nullptr, nullptr, ss) == RTNORM) {
      ads_name first{};
      AcDbObjectId found;
      int status = acedSSName(ss, 0, first);
      if (acdbGetObjectId(found, first) != Acad::eOk) {
        acutPrintf(L"\nacdbGetObjectId failed");
        acutPrintf(L"\nssName==(%lx,%lx), retStat==%d\n", static_cast<long>(first[0]), static_cast<long>(first[1]),
                   status);
        acedSSFree(ss);
        return RTERROR;
      }
      Tvx_GetObjectScale(found, scale);
      acedSSFree(ss);
    } else {
      Tvx_GetCurScaleText(scale);
      if (!scale[0]) wcscpy(scale, L"DwgScale");
    }
  }
  Tvx_SetCurScaleText(scale);
  thunk_tvx_ScHint();
  // DIMSCALE may be 0 in a drawing and would otherwise be a divisor below.
  if (dimscale == 0.0) dimscale = 1.0;
  // Cancels both scales so that the true size is shown: DIMSCALE 2 and a factor of 0.25 give 1 / 2
  // / 0.25 = 2.
  SetReal(L"DIMLFAC", 1.0 / dimscale / Tvx_GetScaleFactor(scale));
  return result;
}

// Finds the diameter as the dimension will show it, for the radius command too, since the fit
// lookup works on it. Needs DIMLFAC and DIMDEC already set; if the entity cannot be read,
// m_dMeasured keeps its former value.
void CFuncDIMDIA::MeasureCircle(const ads_name entity) {
  int dec = GetShort(L"DIMDEC", 4);
  int unit = GetShort(L"DIMUNIT", 2);
  // Value 8 lies outside the formats acdbRToS knows, so decimal is used for it.
  if (unit == 8) unit = 2;
  double lfac = GetReal(L"DIMLFAC", 1.0);
  AcDbObjectId id;
  if (acdbGetObjectId(id, entity) != Acad::eOk) return;
  CTvxTrans trans;
  AcDbObject* obj = nullptr;
  if (!trans.m_pTrans || trans.m_pTrans->getObject(obj, id, AcDb::kForRead) != Acad::eOk) return;
  double radius = 0.0;
  if (AcDbArc* arc = AcDbArc::cast(obj))
    radius = arc->radius();
  else if (AcDbCircle* circle = AcDbCircle::cast(obj))
    radius = circle->radius();
  else
    return;
  TCHAR text[80] = L"";
  // Writing and reading back rounds to the shown decimals: radius 10.026 with factor 1 and one
  // decimal gives "20.1", thus 20.1.
  if (acdbRToS(lfac * radius * 2.0, unit, dec, text) == RTNORM) m_dMeasured = wcstod(text, nullptr);
}

// Replaces the deviations by those of the fit for the measured diameter, so MeasureCircle must
// come first. A failed lookup leaves the boxes and `work` as they were.
void CFuncDIMDIA::ApplyFitDeviations(CString& work) {
  if (!m_bTolOn || !m_bTolInText || !IsFitGiven(m_strFit)) return;
  CString upper, lower;
  if (Fit_GetDeviations(m_strFit, m_dMeasured, nullptr, nullptr, upper, lower) != 0) return;
  m_strUpper = upper;
  m_strLower = lower;
  TvxDlgSetTextById(15, upper);
  TvxDlgSetTextById(17, lower);
  // Starts again from the plain text, because HostLoop has already added the previous deviations
  // to `work`.
  work = m_strText;
  Dim_AddToleranceText(m_tol, work, m_strFit, m_strUpper, m_strLower, m_bTolOn, m_bTolZeroSup);
}

// Opens a pass: undo group, layer, saved variables, then the dialog filled from the drawing, the
// settings and the kept choices. It must be paired with EndPass.
void CFuncDIMDIA::SetUpPass() {
  Tvx_UndoNextGroup();
  if (!m_pLayer) m_pLayer = new CTvxLayManager(0, 4);
  m_pLayer->SetCurrent(-1);
  SaveDimVars();
  SetShort(L"DIMASO", 1);
  SetShort(L"DIMTOFL", 0);
  SetText(L"DIMPOST", L"<>");
  TvxDlgSetTileById(m_nOrient + 1, 1);
  TvxDlgSetTileById(3, m_bDrawCentre);
  // The fit follows tile 3 with the same pairing as in OnTile; the value 3 also makes ApplyDimVars
  // turn DIMTOFL off.
  m_nFit = m_bDrawCentre ? 2 : 3;
  if (m_nTad == -1) m_nTad = GetShort(L"DIMTAD");
  if (m_nTad >= 0 && m_nTad < 5) TvxDlgSetTextById(101, kDimTadTexts[m_nTad]);
  TvxDlgSetTextById(102, kDimFitTexts[m_nFit]);
  if (m_nMove == -1) m_nMove = GetShort(L"DIMTMOVE");
  if (m_nMove >= 0 && m_nMove < 3) TvxDlgSetTextById(103, kDimMoveTexts[m_nMove]);
  if (m_dGap == -1.0) m_dGap = GetReal(L"DIMGAP", 0.625);
  m_strGapText = FormatDeviation(m_dGap);
  TvxDlgSetTextById(8, m_strGapText);
  m_bUserPos = GetShort(L"DIMUPT") == 1;
  TvxDlgSetTileById(4, m_bUserPos);
  TvxDlgSetTileById(10, m_bTolOn);
  m_bZeroSup = GetShort(L"DIMZIN") != 0;
  TvxDlgSetTileById(5, m_bZeroSup);
  TvxDlgSetTileById(m_nFitList + 8, 1);
  Fit_GetSymbolLists(m_shaftFits, m_holeFits);
  FillFitList();
  TvxDlgSetTextById(105, m_strFit);
  m_bTolZeroSup = GetShort(L"DIMTZIN") != 0;
  TvxDlgSetTileById(11, m_bTolZeroSup);
  TCHAR value[256] = L"";
  Tvx_GetCfgCurStr(MarkKey(), value, L"0");
  m_bMark = value[0] == L'1';
  TvxDlgSetTileById(7, m_bMark);
  m_strDefault = m_bMark ? MarkedDefault() : L"<>";
  Tvx_SetCfgCurStr(MarkKey(), value);
  Tvx_GetCfgCurStr(L"TvxDiaRadTxtVert", value, L"0");
  m_bVertical = value[0] == L'1';
  TvxDlgSetTileById(6, m_bVertical);
  Tvx_SetCfgCurStr(L"TvxDiaRadTxtVert", value);
  UpdateToleranceModes();
  int dec = GetShort(L"DIMDEC", 4);
  // A DIMDEC outside 0 to 8 has no entry in the list, so the former precision text stays.
  if (dec >= 0 && dec <= 8) m_strPrecision = kDimPrecisionTexts[dec];
  TvxDlgSetTextById(104, m_strPrecision);
  // A leading asterisk marks a text that is kept from circle to circle. Anything else, including
  // the "0" from InitFor, gives way to the default.
  if (m_strText.IsEmpty() || m_strText[0] != L'*') m_strText = m_strDefault;
  TvxDlgSetTextById(11, m_strText);
}

void CFuncDIMDIA::EndPass() {
  RestoreDimVars();
  if (m_pLayer) m_pLayer->RestoreCurrent();
  Tvx_UndoEnd();
}

int CFuncDIMDIA::TypeHostCommand(const CString& work, const ads_name entity, const ads_point point, bool* cancelled) {
  const TCHAR* command = m_bDiameter ? L"._DIMDIAMETER" : L"._DIMRADIUS";
  // The asterisk is a mark for this command alone and must not reach the dimension text.
  CString text = Tvx_SkipAsterisk(work);
  ads_point pick = {point[0], point[1], point[2]};
  int rc;
  *cancelled = false;
  Tvx_SetRButtonCheck(17);
  if (acedFiberWorld()) {
    // The closing backslash is a pause in which the user places the dimension line. DIMPOST is
    // given inside the command, so it applies to this dimension.
    rc = acedCommandS(RTSTR, command, RTLB, RTENAME, entity, RT3DPOINT, pick, RTLE, RTSTR, L"T", RTSTR,
                      static_cast<const TCHAR*>(text), RTSTR, L"DIMPOST", RTSTR, L"<>", RTSTR, L"\\", RTNONE);
    Tvx_ClearRButton();
    *cancelled = rc == RTCAN;
    return rc;
  }
  CDocData* data = CurData();
  if (data) data->BeginHostCommand();
  // No pause is passed on this path; the document data follows the host command between its begin
  // and end calls and reports a cancel that the return code may not show.
  rc = acedCommandS(RTSTR, command, RTLB, RTENAME, entity, RT3DPOINT, pick, RTLE, RTSTR, L"T", RTSTR,
                    static_cast<const TCHAR*>(text), RTSTR, L"DIMPOST", RTSTR, L"<>", RTNONE);
  if (data) data->EndHostCommand();
  Tvx_ClearRButton();
  *cancelled = (data && data->IsHostCommandCancelled()) || rc == RTCAN;
  return rc;
}

// Types the host command until it ends without a dialog change having broken it off. Each turn
// rebuilds the text and variables from the members, which is how the change takes effect.
int CFuncDIMDIA::HostLoop(const ads_name entity, const ads_point point) {
  int rc = RTNORM;
  bool cancelled = false;
  do {
    // Tolerances go into a copy, so that m_strText does not gather another set with each turn.
    CString work = m_strText;
    Dim_AddToleranceText(m_tol, work, m_strFit, m_strUpper, m_strLower, m_bTolOn, m_bTolZeroSup);
    ApplyDimVars();
    SetStep(1);
    MeasureCircle(entity);
    // From here on RestartCheck may cancel the host command; before this a dialog change sends
    // nothing.
    m_nRunState = 1;
    ApplyFitDeviations(work);
    if (m_bUseDimStyle) {
      TCHAR style[256] = L"";
      Tvx_GetCfgCmnStr(L"TvxCurDimStyle", style, L"TVXSTANDARD");
      // DIMLFAC and DIMDEC are read before the style is copied and written again after it, so the
      // picked circle's factor and the chosen precision hold.
      double lfac = GetReal(L"DIMLFAC", 1.0);
      int dec = GetShort(L"DIMDEC", 4);
      Tvx_CopyCurrentDimStyle(style);
      SetReal(L"DIMLFAC", lfac);
      SetShort(L"DIMDEC", dec);
    }
    if (m_nRunState == 2) m_nRunState = 1;
    rc = TypeHostCommand(work, entity, point, &cancelled);
    // A text without the asterisk serves for one dimension. After a cancel it is kept, so a
    // retyped command still uses it.
    if (rc == RTNORM && !cancelled && (m_strText.IsEmpty() || m_strText[0] != L'*')) {
      m_strText = m_strDefault;
      TvxDlgSetTextById(11, m_strText);
    }
  } while (m_nRunState == 2);
  m_nRunState = 0;
  return cancelled ? RTCAN : rc;
}

int CFuncDIMDIA::RunInteractive() {
  m_nRunState = 0;
  if (!m_bDiameter) TvxDlgSetTileText(7, L"Rを付ける");
  Tvx_UseCurDimStyle();
  TvxDlgSetTextById(1, m_bDiameter ? L"[直径寸法]" : L"[半径寸法]");
  const DiaRadChoices& kept = m_bDiameter ? g_diameter : g_radius;
  m_nTad = kept.tad;
  m_nFit = kept.fit;
  m_nMove = kept.move;
  m_dGap = g_dGap;
  // The common settings seed the current ones, with "0" at first use; the destructor copies them
  // back.
  for (const TCHAR* key : {MarkKey(), L"TvxDiaRadTxtVert"}) {
    TCHAR value[256] = L"";
    Tvx_GetCfgCmnStr(key, value, L"");
    if (!value[0]) {
      wcscpy(value, L"0");
      Tvx_SetCfgCmnStr(key, value);
    }
    Tvx_SetCfgCurStr(key, value);
  }
  if (m_bDiameter) {
    m_strUpper = FormatDeviation(GetReal(L"DIMTP"));
    TvxDlgSetTextById(15, m_strUpper);
    m_strLower = FormatDeviation(GetReal(L"DIMTM"));
    TvxDlgSetTextById(17, m_strLower);
  }
  UpdateToleranceModes();
  for (;;) {
    SetUpPass();
    Tvx_SetCurScaleText(m_strSavedScale);
    ads_name entity{};
    int r = PickCircle(entity);
    if (r < 1) break;
    // A click that hit nothing closes the pass and opens a new one, so the variables are restored
    // in between.
    if (r == 1) {
      if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(L"円または円弧を選択してください.");
      EndPass();
      continue;
    }
    acedRestoreStatusBar();
    if (entity[0] == 0 && entity[1] == 0) break;
    HostLoop(entity, m_ptPicked);
    EndPass();
  }
  // Closes the pass that a `break` left open; completed passes have already been closed inside the
  // loop.
  EndPass();
  // A call without arguments cancels a host command that is still active.
  acedCommandS(RTNONE);
  acedRestoreStatusBar();
  TvxDlgUnload();
  return RTNORM;
}

// One pass for an entity the caller already has. PickCircle is not called, so the scale and
// DIMLFAC are worked out here by the same formula, after SetUpPass has saved the old factor.
int CFuncDIMDIA::RunAt(const ads_name entity, const ads_point point) {
  m_nRunState = 0;
  TvxDlgSetTextById(1, m_bDiameter ? L"[直径寸法[1]]" : L"[半径寸法[1]]");
  const DiaRadChoices& kept = m_bDiameter ? g_diameter : g_radius;
  m_nTad = kept.tad;
  m_nFit = kept.fit;
  m_nMove = kept.move;
  m_dGap = g_dGap;
  UpdateToleranceModes();
  SetUpPass();
  AcDbObjectId id;
  TCHAR scale[256] = L"DwgScale";
  if (acdbGetObjectId(id, entity) == Acad::eOk) Tvx_GetObjectScale(id, scale);
  double dimscale = GetReal(L"DIMSCALE", 1.0);
  if (dimscale == 0.0) dimscale = 1.0;
  SetReal(L"DIMLFAC", 1.0 / dimscale / Tvx_GetScaleFactor(scale));
  int rc = HostLoop(entity, point);
  EndPass();
  acedCommandS(RTNONE);
  acedRestoreStatusBar();
  TvxDlgUnload();
  return rc;
}

// ---- Dialog events ----

void CFuncDIMDIA::RestartCheck() {
  if (m_nRunState != 1) return;
  // State 2 tells HostLoop to type the command again and must be set before the cancel is sent. It
  // also keeps a second change from sending another cancel.
  m_nRunState = 2;
  const TCHAR cancel[2] = {3, 0};
  Tvx_SendCommandString(cancel);
}

void CFuncDIMDIA::OnNumberText(int item, const TCHAR* text, CString& stored, double* value) {
  TCHAR out[256] = L"";
  double number = 0.0;
  // Only text that evaluates is stored, and the host command restarts only if the text differs.
  // Otherwise the box gets the stored text back.
  if (text && *text && Tvx_CalcExpression(text, out, 256, &number)) {
    if (value) *value = number;
    if (stored != text) {
      stored = text;
      RestartCheck();
    }
    return;
  }
  TvxDlgSetTextById(item, stored);
}

void CFuncDIMDIA::OnText(int item, const TCHAR* text) {
  CString t(text ? text : L"");
  switch (item) {
    case 8:
      OnNumberText(8, text, m_strGapText, &m_dGap);
      break;
    case 11:
      m_strText = t;
      RestartCheck();
      break;
    case 15:
    case 17: {
      OnNumberText(item, text, item == 15 ? m_strUpper : m_strLower, nullptr);
      AcApDocument* doc = acDocManager->curDocument();
      acDocManager->lockDocument(doc, AcAp::kWrite);
      TCHAR out[256];
      double upper = 0.0, lower = 0.0;
      bool both = Tvx_CalcExpression(m_strUpper, out, 256, &upper) && Tvx_CalcExpression(m_strLower, out, 256, &lower);
      // Compared as numbers when both evaluate, so "0.10" equals "0.1". Equal deviations take the
      // plus-minus factor (0.7 unless set otherwise), unequal ones the DIMTFAC saved from the
      // drawing.
      bool plusMinus = both ? Tvx_IsNearZero(upper - lower, 6) : m_strUpper == m_strLower;
      SetReal(L"DIMTFAC", plusMinus ? m_tol.plusMinusFactor : m_tol.savedTfac);
      acDocManager->unlockDocument(doc);
      break;
    }
    case 101:
    case 102:
    case 103: {
      const TCHAR* const* list = item == 101 ? kDimTadTexts : item == 102 ? kDimFitTexts : kDimMoveTexts;
      int count = item == 101 ? 5 : item == 102 ? 4 : 3;
      (item == 101 ? m_strTadText : item == 102 ? m_strFitText : m_strMoveText) = t;
      int index = Dim_ChoiceIndex(list, count, t);
      // An unlisted text leaves the number as it was.
      if (index >= 0) (item == 101 ? m_nTad : item == 102 ? m_nFit : m_nMove) = index;
      RestartCheck();
      break;
    }
    case 104:
      m_strPrecision = t;
      RestartCheck();
      break;
    case 105:
      m_strFit = t;
      UpdateToleranceModes();
      RestartCheck();
      break;
    default:
      break;
  }
}

void CFuncDIMDIA::OnTile(int tile) {
  // Keeps other tiles from reaching the RestartCheck at the end, which would retype the command
  // for nothing.
  if (tile < 1 || tile > 11) return;
  switch (tile) {
    case 1:
    case 2:
      m_nOrient = tile - 1;
      break;
    case 3:
      m_bDrawCentre = !m_bDrawCentre;
      m_nFit = m_bDrawCentre ? 2 : 3;
      TvxDlgSetTextById(102, kDimFitTexts[m_nFit]);
      break;
    case 4:
      m_bUserPos = !m_bUserPos;
      break;
    case 5:
      m_bZeroSup = !m_bZeroSup;
      break;
    case 6:
      m_bVertical = !m_bVertical;
      Tvx_SetCfgCurStr(L"TvxDiaRadTxtVert", m_bVertical ? L"1" : L"0");
      break;
    case 7:
      m_bMark = !m_bMark;
      m_strDefault = m_bMark ? MarkedDefault() : L"<>";
      Tvx_SetCfgCurStr(MarkKey(), m_bMark ? L"1" : L"0");
      // The text is converted rather than reset, so a prefix or suffix the user typed stays.
      m_strText = Dim_SwitchMark(m_strText, m_bDiameter != 0, m_bMark != 0);
      TvxDlgSetTextById(11, m_strText);
      break;
    case 8:
    case 9:
      m_nFitList = tile - 8;
      FillFitList();
      // The list choice must be set before this, as it decides both the target kind and the list
      // searched.
      m_strFit = Dim_SwitchFitList(m_strFit, m_nFitList == 1, m_nFitList ? m_holeFits : m_shaftFits);
      TvxDlgSetTextById(105, m_strFit);
      UpdateToleranceModes();
      break;
    case 10:
      m_bTolOn = !m_bTolOn;
      TvxDlgModeTextById(15, m_bTolOn ? 1 : 0, 0);
      TvxDlgModeTextById(17, m_bTolOn ? 1 : 0, 0);
      UpdateToleranceModes();
      break;
    case 11:
      m_bTolZeroSup = !m_bTolZeroSup;
      break;
  }
  RestartCheck();
}

// ---- Command functions ----

namespace {

CFuncDIMDIA* StartCommand(bool isDiameter) {
  CDocData* data = CurData();
  if (!data) return nullptr;
  auto* cmd = new CFuncDIMDIA(&data->m_pCurCmd, 0x70B);
  // Registered before the callbacks are installed, since Running finds the object through this
  // pointer.
  data->m_pCurCmd = cmd;
  TvxDlgFpText(DimDia_TextCallback);
  TvxDlgFpTile(DimDia_TileCallback);
  cmd->InitFor(isDiameter);
  return cmd;
}

void EndCommand(CFuncDIMDIA* cmd) {
  // Deleting stores the choices for the next run. The document data is then fetched again, and
  // clearing its pointer makes later dialog events find no command.
  delete cmd;
  if (CDocData* data = CurData()) data->m_pCurCmd = nullptr;
}

}  // namespace

void Cmd_DimDia() {
  if (CFuncDIMDIA* cmd = StartCommand(true)) {
    cmd->RunDiameter();
    EndCommand(cmd);
  }
}

void Cmd_DimRad() {
  if (CFuncDIMDIA* cmd = StartCommand(false)) {
    cmd->RunRadius();
    EndCommand(cmd);
  }
}

int Dim_DiameterAt(const ads_name entity, const ads_point point) {
  CFuncDIMDIA* cmd = StartCommand(true);
  // Without document data no command object exists, and the caller gets RTERROR; otherwise the
  // result is that of the single pass.
  if (!cmd) return RTERROR;
  int rc = cmd->RunDiameterAt(entity, point);
  EndCommand(cmd);
  return rc;
}

int Dim_RadiusAt(const ads_name entity, const ads_point point) {
  CFuncDIMDIA* cmd = StartCommand(false);
  if (!cmd) return RTERROR;
  int rc = cmd->RunRadiusAt(entity, point);
  EndCommand(cmd);
  return rc;
}
