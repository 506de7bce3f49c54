#include "dim_cmdbase.h"
#include "tvx_sysvars.h"

#include <algorithm>
#include <cmath>

#include "CReference.h"
#include "dim_docdata.h"
#include "dim_module.h"
#include "dimdia.h"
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

int Dim_GetShortVar(const TCHAR* name, int def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return def;
  if (rb.restype == RTSHORT) return rb.resval.rint;
  if (rb.restype == RTLONG) return static_cast<int>(rb.resval.rlong);
  if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
  return def;
}

double Dim_GetRealVar(const TCHAR* name, double def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM) return def;
  if (rb.restype == RTREAL) return rb.resval.rreal;
  if (rb.restype == RTSTR) acutDelString(rb.resval.rstring);
  return def;
}

CString Dim_GetTextVar(const TCHAR* name) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSTR) return CString();
  CString text = rb.resval.rstring;
  acutDelString(rb.resval.rstring);
  return text;
}

void Dim_SetShortVar(const TCHAR* name, int value) { Tvx_SetShortVar(name, value); }

void Dim_SetRealVar(const TCHAR* name, double value) { Tvx_SetRealVar(name, value); }

void Dim_SetTextVar(const TCHAR* name, const TCHAR* value) {
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<TCHAR*>(value);
  acedSetVar(name, &rb);
}

double Dim_RoundAsShown(double size) {
  int dec = Dim_GetShortVar(L"DIMDEC", 4);
  int unit = Dim_GetShortVar(L"DIMUNIT", 2);
  if (unit == 8) unit = 2;
  double lfac = Dim_GetRealVar(L"DIMLFAC", 1.0);
  TCHAR text[80] = L"";
  if (acdbRToS(size * lfac, unit, dec, text) != RTNORM) return size * lfac;
  return wcstod(text, nullptr);
}

void Dim_ResetValueText(CString& text, bool mark) {
  if (text.IsEmpty() || text[0] != L'*') text = mark ? L"%%c<>" : L"<>";
}

CString Dim_CommonSetting(const TCHAR* key, const TCHAR* fallback) {
  TCHAR value[256] = L"";
  Tvx_GetCfgCmnStr(key, value, L"");
  if (!value[0]) {
    wcscpy(value, fallback);
    Tvx_SetCfgCmnStr(key, value);
  }
  return value;
}

resbuf* Dim_SelectionTokens(const ads_name entity, const ads_point point) {
  ads_name e = {entity[0], entity[1]};
  ads_point p = {point[0], point[1], point[2]};
  return acutBuildList(RTLB, RTENAME, e, RT3DPOINT, p, RTLE, RTNONE);
}

resbuf* Dim_AppendTokens(resbuf* head, resbuf* tail) {
  if (!head) return tail;
  resbuf* last = head;
  while (last->rbnext) last = last->rbnext;
  last->rbnext = tail;
  return head;
}

int Dim_PrecisionDecimals(const TCHAR* text) {
  int length = text ? static_cast<int>(wcslen(text)) : 0;
  if (length == 1) return 0;
  if (length >= 3 && length <= 10) return length - 2;
  return -1;
}

CString Dim_FormatDialogNumber(double value) {
  TCHAR buffer[80] = L"";
  Dim_RToS(1, value, 2, 8, buffer, 80);
  return buffer;
}

void CDimSavedVars::Save(std::initializer_list<const TCHAR*> names) {
  Clear();
  for (const TCHAR* name : names) {
    resbuf rb{};
    if (acedGetVar(name, &rb) != RTNORM) continue;
    m_vars.emplace_back(CString(name), rb);
  }
}

void CDimSavedVars::Restore() {
  for (auto& [name, rb] : m_vars) {
    if (rb.restype == RTSTR && name == L"CELTYPE" && (!rb.resval.rstring || !rb.resval.rstring[0])) continue;
    acedSetVar(name, &rb);
  }
}

void CDimSavedVars::Clear() {
  for (auto& entry : m_vars)
    if (entry.second.restype == RTSTR) acutDelString(entry.second.resval.rstring);
  m_vars.clear();
}

CString CDimCmdBase::BeginPass(std::initializer_list<const TCHAR*> keep) {
  Tvx_UndoNextGroup();
  if (!m_pLayer) m_pLayer = new CTvxLayManager(0, 4);
  m_pLayer->SetCurrent(-1);
  m_saved.Save(keep);
  m_tol.savedTfac = Dim_GetRealVar(L"DIMTFAC", 1.0);
  ReadPlusMinusFactor();
  TCHAR scale[256] = L"";
  Tvx_GetCurScaleText(scale);
  Dim_SetShortVar(L"DIMASO", 1);
  Dim_SetTextVar(L"DIMPOST", L"<>");
  return scale;
}

void CDimCmdBase::EndPass(const CString* scale, bool keepStep) {
  m_saved.Restore();
  m_saved.Clear();
  if (scale) Tvx_SetCurScaleText(*scale);
  m_pLayer->RestoreCurrent();
  if (!keepStep && (Dim_GetShortVar(L"UNDOCTL", 0) & 8))
    Tvx_UndoGroupEndAndBack();
  else
    Tvx_UndoEnd();
}

CDimCmdBase::CDimCmdBase(const CDimDialogItems& items, CDrag** current, std::uint32_t options,
                         const TCHAR* dialogKey)
    : m_items(items) {
  Fit_GetSymbolLists(m_shaftFits, m_holeFits);
  m_strDlgKey = dialogKey;
  BeginJob(current, options | 0x50);
  m_bMButtonDown = 0;
  m_bUseDimStyle = Tvx_GetCfgCmnInt(L"TvxUseDimStyle", 1) == 1;
}

void CDimCmdBase::TakeChoices(const CDimChoices& kept) {
  m_nTad = kept.tad;
  m_nFit = kept.fit;
  m_nMove = kept.move;
  m_dGap = kept.gap;
  m_nFitList = kept.fitList;
  m_bTolOn = kept.tolOn;
  m_bTolInText = kept.tolInText;
  m_strFit = kept.fitSymbol;
}

void CDimCmdBase::KeepChoices(CDimChoices& kept) const {
  kept.tad = m_nTad;
  kept.fit = m_nFit;
  kept.move = m_nMove;
  kept.gap = m_dGap;
  kept.fitList = m_nFitList;
  kept.tolOn = m_bTolOn;
  kept.tolInText = m_bTolInText;
  kept.fitSymbol = m_strFit;
}

void CDimCmdBase::OnAngleText(const TCHAR* text, CString& stored, double& degrees) {
  CString t(text ? text : L"");
  TCHAR out[256] = L"";
  double value = 0.0;
  if (t.IsEmpty() || !Tvx_CalcExpression(t, out, 256, &value)) {
    TvxDlgSetTextById(2, stored);
    return;
  }
  degrees = value;
  if (t != stored) {
    stored = t;
    RestartCheck();
  }
}

void CDimCmdBase::FinishNewDimension(int move) {
  if (move == 2) {
    ads_name last{};
    ads_point before = {0, 0, 0}, after = {0, 0, 0};
    int had = acdbEntLast(last) == RTNORM ? Dim_GetTextPoint(last, before) : RTERROR;
    acedCommandS(RTSTR, L"._DIMOVERRIDE", RTSTR, L"DIMTMOVE", RTSHORT, 2, RTSTR, L"", RTSTR, L"L", RTSTR, L"",
                 RTNONE);
    if (had == RTNORM && Dim_GetTextPoint(last, after) == RTNORM &&
        std::hypot(after[0] - before[0], after[1] - before[1]) > 0.1)
      Dim_SetTextPosition(last, AcGePoint3d(before[0], before[1], before[2]));
  }
  ResetTextAfterDimension();
}

void CDimCmdBase::ReloadDialog(TVXDLG_TEXTFUNC text, TVXDLG_TILEFUNC tile) {
  resbuf* args = acutBuildList(RTSTR, L"Tvxads_LoadDlg", RTSTR, static_cast<const TCHAR*>(m_strDlgKey), RTNONE);
  resbuf* result = nullptr;
  if (!args || acedInvoke(args, &result) != RTNORM) acutPrintf(L"\nError:TvxDlgLoad()");
  acutRelRb(args);
  acutRelRb(result);
  TvxDlgFpText(text);
  TvxDlgFpTile(tile);
}

void CDimCmdBase::ResetTextAfterDimension() {
  if (m_strText.IsEmpty() || m_strText[0] != L'*') {
    m_strText = L"<>";
    TvxDlgSetTextById(m_items.valueText, m_strText);
  }
}

CDimCmdBase::~CDimCmdBase() {
  RemoveMsgFilter();
  delete m_pLayer;
}

bool CDimCmdBase::IsFitGiven() const {
  return !m_strFit.IsEmpty() && m_strFit != FIT_NONE;
}

void CDimCmdBase::SendCancel() {
  const TCHAR cancel[2] = {3, 0};
  Tvx_SendCommandString(cancel);
}

void CDimCmdBase::RestartCheck() {
  if (m_nRunState != 1) return;
  m_nRunState = 2;
  SendCancel();
}

void CDimCmdBase::UpdateToleranceModes() {
  if (IsFitGiven()) {
    TvxDlgModeTextById(m_items.upper, 0, 0);
    TvxDlgModeTextById(m_items.lower, 0, 0);
    TvxDlgModeTileById(m_items.tolZeroTile, m_bTolOn ? 1 : 0);
  } else {
    TvxDlgModeTextById(m_items.upper, m_bTolOn ? 1 : 0, 0);
    TvxDlgModeTextById(m_items.lower, m_bTolOn ? 1 : 0, 0);
    TvxDlgModeTileById(m_items.tolZeroTile, 0);
  }
}

void CDimCmdBase::FillFitList() {
  TvxDlgClrCmbList(5);
  const CStringArray& list = m_nFitList ? m_holeFits : m_shaftFits;
  for (INT_PTR i = 0; i < list.GetSize(); ++i) TvxDlgAddCmbList(5, list[i]);
}

void CDimCmdBase::SwitchFitList(int list) {
  m_nFitList = list;
  FillFitList();
  m_strFit = Dim_SwitchFitList(m_strFit, m_nFitList == 1, m_nFitList ? m_holeFits : m_shaftFits);
  TvxDlgSetTextById(105, m_strFit);
  UpdateToleranceModes();
}

void CDimCmdBase::ToggleTolerance() {
  m_bTolOn = !m_bTolOn;
  TvxDlgModeTextById(m_items.upper, m_bTolOn ? 1 : 0, 0);
  TvxDlgModeTextById(m_items.lower, m_bTolOn ? 1 : 0, 0);
  UpdateToleranceModes();
}

void CDimCmdBase::ToggleMark(const TCHAR* documentKey) {
  m_bMark = !m_bMark;
  Tvx_SetCfgCurStr(documentKey, m_bMark ? L"1" : L"0");
  m_strText = Dim_SwitchMark(m_strText, true, m_bMark != 0);
  TvxDlgSetTextById(m_items.valueText, m_strText);
}

void CDimCmdBase::OnChainDialogTile(int tile, int& mode, const TCHAR* markKey) {
  switch (tile) {
    case 1:
    case 2:
    case 3:
      m_bModeChanged = 1;
      mode = tile - 1;
      SendCancel();
      return;
    case 4:
      m_bUserPos = !m_bUserPos;
      break;
    case 5:
      m_bZeroSup = !m_bZeroSup;
      break;
    case 6:
    case 7:
      SwitchFitList(tile - 6);
      break;
    case 8:
      ToggleTolerance();
      break;
    case 9:
      m_bTolZeroSup = !m_bTolZeroSup;
      break;
    case 14:
      ToggleMark(markKey);
      break;
    default:
      return;
  }
  RestartCheck();
}

bool CDimCmdBase::OnCommonText(int item, const TCHAR* text) {
  CString t(text ? text : L"");
  auto number = [&](CString& stored, double* value) {
    TCHAR out[256] = L"";
    double n = 0.0;
    if (!t.IsEmpty() && Tvx_CalcExpression(t, out, 256, &n)) {
      if (value) *value = n;
      if (stored != t) {
        stored = t;
        RestartCheck();
      }
      return;
    }
    TvxDlgSetTextById(item, stored);
  };
  if (item == m_items.gap) {
    number(m_strGapText, &m_dGap);
  } else if (item == m_items.valueText) {
    m_strText = t;
    RestartCheck();
  } else if (item == m_items.upper || item == m_items.lower) {
    bool upper = item == m_items.upper;
    number(upper ? m_strUpper : m_strLower, upper ? &m_dUpper : &m_dLower);
    AcApDocument* doc = acDocManager->curDocument();
    acDocManager->lockDocument(doc, AcAp::kWrite);
    TCHAR out[256];
    double u = 0.0, l = 0.0;
    bool both = Tvx_CalcExpression(m_strUpper, out, 256, &u) && Tvx_CalcExpression(m_strLower, out, 256, &l);
    bool plusMinus = both ? std::fabs(u - l) < 1e-6 : m_strUpper == m_strLower;
    Dim_SetRealVar(L"DIMTFAC", plusMinus ? m_tol.plusMinusFactor : m_tol.savedTfac);
    acDocManager->unlockDocument(doc);
  } else if (item == 101 || item == 102 || item == 103) {
    const TCHAR* const* list = item == 101 ? kDimTadTexts : item == 102 ? kDimFitTexts : kDimMoveTexts;
    int count = item == 101 ? 5 : item == 102 ? 4 : 3;
    (item == 101 ? m_strTadText : item == 102 ? m_strFitText : m_strMoveText) = t;
    int index = Dim_ChoiceIndex(list, count, t);
    if (index >= 0) (item == 101 ? m_nTad : item == 102 ? m_nFit : m_nMove) = index;
    RestartCheck();
  } else if (item == 104) {
    m_strPrecision = t;
    RestartCheck();
  } else if (item == 105) {
    m_strFit = t;
    UpdateToleranceModes();
    RestartCheck();
  } else {
    return false;
  }
  return true;
}

void CDimCmdBase::ReadPlusMinusFactor() {
  m_tol.plusMinusFactor = wcstod(Dim_CommonSetting(L"TvxDIMTFACPLMI", L"0.7"), nullptr);
}

void CDimCmdBase::ReadDeviations() {
  m_dUpper = Dim_GetRealVar(L"DIMTP");
  m_dLower = Dim_GetRealVar(L"DIMTM");
  m_strUpper = Dim_FormatDialogNumber(m_dUpper);
  m_strLower = Dim_FormatDialogNumber(m_dLower);
  TvxDlgSetTextById(m_items.upper, m_strUpper);
  TvxDlgSetTextById(m_items.lower, m_strLower);
}

void CDimCmdBase::ReadMarkSetting(const TCHAR* key) {
  CString value = Dim_CommonSetting(key, L"0");
  m_bMark = value.Left(1) == L"1";
  TvxDlgSetTileById(m_items.markTile, m_bMark);
  Tvx_SetCfgCurStr(key, value);
}

void CDimCmdBase::WriteBackMarkSetting(const TCHAR* key) {
  TCHAR value[256] = L"";
  Tvx_GetCfgCurStr(key, value, L"");
  if (value[0]) Tvx_SetCfgCmnStr(key, value);
}

void CDimCmdBase::ShowPassChoices() {
  if (m_nTad == -1) m_nTad = Dim_GetShortVar(L"DIMTAD");
  if (m_nTad >= 0 && m_nTad < 5) TvxDlgSetTextById(101, kDimTadTexts[m_nTad]);
  if (m_nFit == -1) m_nFit = Dim_GetShortVar(L"DIMATFIT", 3);
  if (m_nFit >= 0 && m_nFit < 4) TvxDlgSetTextById(102, kDimFitTexts[m_nFit]);
  if (m_nMove == -1) m_nMove = Dim_GetShortVar(L"DIMTMOVE");
  if (m_nMove >= 0 && m_nMove < 3) TvxDlgSetTextById(103, kDimMoveTexts[m_nMove]);
  if (m_dGap == -1.0) m_dGap = Dim_GetRealVar(L"DIMGAP", 0.625);
  m_strGapText = Dim_FormatDialogNumber(m_dGap);
  TvxDlgSetTextById(m_items.gap, m_strGapText);
}

void CDimCmdBase::FillChoiceLists() {
  struct List {
    int id;
    const TCHAR* const* lines;
    int count;
  } lists[] = {{1, kDimTadTexts, 5}, {2, kDimFitTexts, 4}, {3, kDimMoveTexts, 3}, {4, kDimPrecisionTexts, 9}};
  for (const List& list : lists) {
    TvxDlgClrCmbList(list.id);
    for (int i = 0; i < list.count; ++i) TvxDlgAddCmbList(list.id, list.lines[i]);
  }
}

void CDimCmdBase::ShowPassTiles() {
  m_bUserPos = Dim_GetShortVar(L"DIMUPT") == 1;
  TvxDlgSetTileById(m_items.userPosTile, m_bUserPos);
  TvxDlgSetTileById(m_items.tolOnTile, m_bTolOn);
  m_bZeroSup = Dim_GetShortVar(L"DIMZIN") != 0;
  TvxDlgSetTileById(m_items.zeroSupTile, m_bZeroSup);
  TvxDlgSetTileById(m_items.fitListFirstTile + m_nFitList, 1);
  Fit_GetSymbolLists(m_shaftFits, m_holeFits);
  FillFitList();
  TvxDlgSetTextById(105, m_strFit);
  m_bTolZeroSup = Dim_GetShortVar(L"DIMTZIN") != 0;
  TvxDlgSetTileById(m_items.tolZeroTile, m_bTolZeroSup);
  UpdateToleranceModes();
  int dec = Dim_GetShortVar(L"DIMDEC", 4);
  if (dec >= 0 && dec <= 8) m_strPrecision = kDimPrecisionTexts[dec];
  TvxDlgSetTextById(104, m_strPrecision);
}

void CDimCmdBase::ApplyPlacementVars(bool moveZero) {
  Dim_SetShortVar(L"DIMTAD", m_nTad);
  if (m_nTad == 0) Dim_SetRealVar(L"DIMTVP", 0.0);
  Dim_SetShortVar(L"DIMATFIT", m_nFit);
  Dim_SetShortVar(L"DIMTMOVE", moveZero ? 0 : m_nMove);
  Dim_SetRealVar(L"DIMGAP", m_dGap);
  acedCommandS(RTSTR, L"._SETVAR", RTSTR, L"DIMUPT", RTSHORT, m_bUserPos, RTNONE);
}

void CDimCmdBase::ApplyCommonDimVars(bool moveZero) {
  ApplyPlacementVars(moveZero);
  ApplyValueVars(m_bTolOn && !m_bTolInText);
}

void CDimCmdBase::ApplyValueVars(bool hostTolerance) {
  Dim_SetShortVar(L"DIMTOL", hostTolerance ? 1 : 0);
  Dim_SetShortVar(L"DIMZIN", m_bZeroSup ? 8 : 0);
  Dim_SetShortVar(L"DIMTZIN", m_bTolZeroSup ? 8 : 0);
  if (m_bTolOn) {
    Dim_SetShortVar(L"DIMTDEC", std::max(Dim_DecimalDigits(m_strUpper), Dim_DecimalDigits(m_strLower)));
    Dim_SetRealVar(L"DIMTP", wcstod(m_strUpper, nullptr));
    Dim_SetRealVar(L"DIMTM", wcstod(m_strLower, nullptr));
  }
  int decimals = Dim_PrecisionDecimals(m_strPrecision);
  if (decimals >= 0) Dim_SetShortVar(L"DIMDEC", decimals);
}

void CDimCmdBase::MakeDimStyleCurrent() {
  if (!m_bUseDimStyle) return;
  TCHAR style[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxCurDimStyle", style, L"TVXSTANDARD");
  if (!style[0]) wcscpy(style, L"TVXSTANDARD");
  double lfac = Dim_GetRealVar(L"DIMLFAC", 1.0);
  int dec = Dim_GetShortVar(L"DIMDEC", 4);
  Tvx_CopyCurrentDimStyle(style);
  Dim_SetRealVar(L"DIMLFAC", lfac);
  Dim_SetShortVar(L"DIMDEC", dec);
}

int CDimCmdBase::TakeScaleAt(const ads_point point, const ads_name picked, bool reportName) {
  TCHAR scale[256] = L"DwgScale";
  AcDbObjectId id;
  if (picked && (picked[0] || picked[1])) {
    if (acdbGetObjectId(id, picked) != Acad::eOk) {
      acutPrintf(L"\nacdbGetObjectId failed");
      return RTERROR;
    }
    Tvx_GetObjectScale(id, scale);
  } else {
    ads_name ss{};
    if (acedSSGet(nullptr, point, nullptr, nullptr, ss) == RTNORM) {
      ads_name first{};
      int status = acedSSName(ss, 0, first);
      if (acdbGetObjectId(id, first) != Acad::eOk) {
        acutPrintf(L"\nacdbGetObjectId failed");
        if (reportName)
          acutPrintf(L"\nssName==(%lx,%lx), retStat==%d\n", static_cast<long>(first[0]), static_cast<long>(first[1]),
                     status);
        acedSSFree(ss);
        return RTERROR;
      }
      Tvx_GetObjectScale(id, scale);
      acedSSFree(ss);
    } else {
      Tvx_GetCurScaleText(scale);
      if (!scale[0]) wcscpy(scale, L"DwgScale");
    }
  }
  Tvx_SetCurScaleText(scale);
  thunk_tvx_ScHint();
  double dimscale = Dim_GetRealVar(L"DIMSCALE", 1.0);
  if (dimscale == 0.0) dimscale = 1.0;
  double factor = Tvx_GetScaleFactor(scale);
  if (factor == 0.0) factor = 1.0 / dimscale;
  Dim_SetRealVar(L"DIMLFAC", 1.0 / dimscale / factor);
  return RTNORM;
}

int CDimCmdBase::AskPoint(const double* base, const TCHAR* prompt, ads_point out) {
  for (;;) {
    m_nRunState = 1;
    acutPrintf(L"\n");
    int rc = acedGetPoint(base, prompt, out);
    while (rc == RTNORM && Tvx_GetCfgCmnInt(L"SnapLockMode", 0) != 0 && Tvx_GetCfgCurInt(L"SNAPLOCKCHK", 0) == 0) {
      acutPrintf(L"\r");
      rc = acedGetPoint(base, prompt, out);
    }
    if (rc != RTNORM) {
      if (m_nRunState < 2) {
        m_nRunState = 0;
        return rc;
      }
      OnInputRestart();
      continue;
    }
    m_nRunState = 0;
    return TakeScaleAt(out, nullptr, true);
  }
}

void CDimCmdBase::AngleByReference(const TCHAR* suffix, int textItem, CString& text, double& degrees) {
  double value = 0.0;
  if (!Tvx_GetByReference(kTvxRefAngle, &value, suffix, false)) return;
  TCHAR buffer[80] = L"";
  acdbRToS(value, -1, 10, buffer);
  text = buffer;
  degrees = wcstod(buffer, nullptr);
  TvxDlgSetTextById(textItem, text);
}

bool CDimCmdBase::LookUpFit(double size, CString& upper, CString& lower) const {
  if (!IsFitGiven()) return false;
  if (Fit_GetDeviations(m_strFit, size, nullptr, nullptr, upper, lower) != 0) return false;
  return upper != m_strUpper || lower != m_strLower;
}

void CDimCmdBase::ShowDeviations(const CString& upper, const CString& lower) {
  m_strUpper = upper;
  m_strLower = lower;
  m_dUpper = wcstod(upper, nullptr);
  m_dLower = wcstod(lower, nullptr);
  TvxDlgSetTextById(m_items.upper, upper);
  TvxDlgSetTextById(m_items.lower, lower);
}

void CDimCmdBase::AddMsgFilter(bool (*filter)(MSG*)) {
  m_bEndedByButton = 0;
  if (m_bFilterRegistered) return;
  m_bMButtonDown = 0;
  if (acedRegisterFilterWinMsg(filter)) {
    m_pFilter = filter;
    m_bFilterRegistered = 1;
  } else {
    acutPrintf(L"\nZezERU Error:TvxAutoSelect");
  }
}

void CDimCmdBase::RemoveMsgFilter() {
  if (!m_bFilterRegistered) return;
  acedRemoveFilterWinMsg(m_pFilter);
  m_bFilterRegistered = 0;
  m_pFilter = nullptr;
}

bool CDimCmdBase::TrackCursor(MSG* msg) {
  if (!msg) return false;
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data || data->Document() != acDocManager->mdiActiveDocument()) return false;
  auto* cmd = dynamic_cast<CDimCmdBase*>(data->m_pCurCmd);
  if (!cmd) return false;
  if (msg->message == WM_MBUTTONUP) cmd->m_bMButtonDown = 0;
  if (msg->message == WM_MBUTTONDOWN) cmd->m_bMButtonDown = 1;
  if (cmd->m_bMButtonDown || msg->message != WM_MOUSEMOVE) return false;
  CView* view = acedGetAcadDwgView();
  if (!view || msg->hwnd != view->m_hWnd) return false;
  CString running = Dim_GetTextVar(L"CMDNAMES");
  running.MakeUpper();
  if (running.Find(L"ZOOM") >= 0 || running.Find(L"PAN") >= 0) return false;
  POINT pixel = {GET_X_LPARAM(msg->lParam), GET_Y_LPARAM(msg->lParam)};
  ads_point world = {0, 0, 0};
  if (!acedCoordFromPixelToWorld(-1, pixel, world)) return false;
  resbuf from{}, to{};
  from.restype = to.restype = RTSHORT;
  from.resval.rint = 2;
  to.resval.rint = 1;
  ads_point ucs = {0, 0, 0};
  if (acedTrans(world, &from, &to, 0, ucs) != RTNORM) return false;
  cmd->OnCursorMove(ucs);
  return false;
}

int CDimCmdBase::PickEntityOrPoint(const TCHAR* promptA, const TCHAR* promptB, int kinds, ads_name picked,
                                   ads_name found, ads_point point) {
  AcDbObjectId id;
  ads_point at = {0, 0, 0};
  int bits = thunk_tvx_entselp(nullptr, promptA, promptB, kinds, &id, at, nullptr);
  Tvx_SetCfgCurStr(L"FreezeOsMode", L"0");
  TvxDlgResetOsmode();
  picked[0] = picked[1] = found[0] = found[1] = 0;
  if ((bits & 0x300) || !(bits & 3)) return 0;
  int result = 0;
  if (bits & 2) {
    point[0] = at[0];
    point[1] = at[1];
    point[2] = at[2];
    result |= 2;
  }
  if ((bits & 1) && !id.isNull()) {
    ads_name name{};
    if (acdbGetAdsName(name, id) != Acad::eOk) {
      acutPrintf(L"\nacdbGetObjectId failed");
      return RTERROR;
    }
    picked[0] = name[0];
    picked[1] = name[1];
    result |= 1;
    AcDbObjectId other;
    ads_name there{};
    Tvx_PickEntityAtPoint(point, id, other, there);
    found[0] = other.isNull() ? picked[0] : there[0];
    found[1] = other.isNull() ? picked[1] : there[1];
  }
  if (TakeScaleAt(point, (result & 1) ? found : nullptr, true) == RTERROR) return RTERROR;
  return result;
}

int CDimCmdBase::TypeHostCommand(resbuf* tokens, bool (*filter)(MSG*)) {
  if (filter) AddMsgFilter(filter);
  int rc;
  if (acedFiberWorld()) {
    resbuf* tail = tokens;
    while (tail && tail->rbnext) tail = tail->rbnext;
    resbuf* pause = acutBuildList(RTSTR, L"\\", RTNONE);
    if (tail)
      tail->rbnext = pause;
    else
      tokens = pause;
    rc = acedCmdS(tokens);
    RemoveMsgFilter();
    acedCommandS(RTNONE);
  } else {
    CDocData* data = Dim_GetDocData(nullptr);
    if (data) data->BeginHostCommand();
    rc = acedCmdS(tokens);
    if (data) data->EndHostCommand();
    RemoveMsgFilter();
    if (data && data->IsHostCommandCancelled()) rc = RTCAN;
  }
  acutRelRb(tokens);
  return rc;
}

AcDbObjectId CDimCmdBase::NewLastEntity(const ads_name before) {
  ads_name last{};
  AcDbObjectId id;
  if (acdbEntLast(last) != RTNORM || (last[0] == before[0] && last[1] == before[1])) return id;
  acdbGetObjectId(id, last);
  return id;
}

bool CDimCmdBase::IsAlive(AcDbObjectId& id) {
  if (id.isNull()) return false;
  AcDbObject* obj = nullptr;
  if (acdbOpenObject(obj, id, AcDb::kForRead) != Acad::eOk) {
    id = AcDbObjectId();
    return false;
  }
  obj->close();
  return true;
}

void CDimCmdBase::ShowStatus(const TCHAR* text) {
  Dim_ShowStatus(text);
}
