/*
 * Adds fit symbols and tolerance text to dimensions, MText and plain text that the user picks,
 * using settings from one dialog shown at the start. The command copies the dialog's results into
 * its own members, then loops over selections while a reactor removes objects the settings do not
 * suit. Dimensions and MText have their string cut into parts and rebuilt with the symbol and a
 * stacked tolerance; plain text stays as it is and gets new TEXT entities beside it. The switches
 * live in the command for the whole run, so turning the tolerance off for one object also affects
 * the objects after it.
 */
#include "dimtol.h"

#include <cmath>

#include "dim_cmdbase.h"
#include "dim_commands.h"
#include "dim_docdata.h"
#include "dim_module.h"
#include "fit_table.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_leaderxdata.h"
#include "tvx_numeric.h"
#include "tvx_settings.h"
#include "tvx_statics.h"

namespace {

// These ids tie the template built below to the handlers, which reach the controls only by number.
// A changed id has to stay unique in the dialog.
enum : UINT {
  kFitBox = 20220,
  kShaft = 20221,
  kHole = 20222,
  kSymbolLabel = 20223,
  kSymbolList = 20224,
  kToleranceBox = 20225,
  kTrimZeros = 20226,
  kPlusLabel = 20227,
  kPlusEdit = 20228,
  kMinusLabel = 20229,
  kMinusEdit = 20230,
  kAlignLabel = 20231,
  kAlignList = 20232,
  kConfig = 20233,
};

// The configuration module is bound at the call; a missing one counts as "off".
constexpr const TCHAR* kCfgModule = L"TvxCfg.arx";

// The three switch readers share one signature.
int CfgSwitch(const char* exportName) {
  // The callers test for exactly 1, so the 0 returned for a missing module or export leaves the
  // switch off.
  auto fn = Tvx_Bind<PFN_dll_tvx_IsDimtolGisyakuOn>(kCfgModule, exportName, nullptr);
  return fn ? fn() : 0;
}

// Builds the dialog layout in memory. Controls with id -1 are frames that no handler addresses;
// the two radio buttons are adjacent, with WS_GROUP on the first, so that they exclude each other.
TvxDlgTemplate DimTolTemplate() {
  TvxDlgTemplate d;
  d.id = CDimTolDialog::IDD;
  d.caption = L"寸法公差";
  d.cx = 203;
  d.cy = 138;
  d.font = L"MS Shell Dlg";
  d.pointSize = 8;
  const UINT none = static_cast<UINT>(-1);
  const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP, radio = BS_AUTORADIOBUTTON;
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP, list = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP;
  d.items = {
      {none, L"Button", L"", BS_GROUPBOX, 6, 7, 191, 28},
      {kFitBox, L"Button", L"はめあい", check, 16, 7, 37, 8},
      {kShaft, L"Button", L"軸", radio | WS_GROUP | WS_TABSTOP, 28, 20, 19, 8},
      {kHole, L"Button", L"穴", radio, 64, 20, 19, 8},
      {kSymbolLabel, L"Static", L"記号：", SS_LEFT, 91, 20, 20, 8},
      {kSymbolList, L"ComboBox", L"", list, 115, 17, 76, 137},
      {none, L"Button", L"", BS_GROUPBOX, 6, 39, 191, 72},
      {kToleranceBox, L"Button", L"許容差（自動入力）", check, 16, 40, 74, 8},
      {kTrimZeros, L"Button", L"0省略", check, 157, 50, 29, 8},
      {kPlusLabel, L"Static", L"プラス値(&V)：", SS_LEFT, 28, 63, 39, 8},
      {kPlusEdit, L"Edit", L"", edit, 116, 61, 72, 12},
      {kMinusLabel, L"Static", L"マイナス値(&W)：", SS_LEFT, 28, 79, 49, 8},
      {kMinusEdit, L"Edit", L"", edit, 116, 77, 72, 12},
      {kAlignLabel, L"Static", L"位置合わせ(&J)：", SS_LEFT, 28, 95, 50, 8},
      {kAlignList, L"ComboBox", L"", list, 116, 93, 73, 56},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 7, 117, 50, 14},
      {IDCANCEL, L"Button", L"キャンセル", BS_PUSHBUTTON | WS_TABSTOP, 78, 117, 50, 14},
      {kConfig, L"Button", L"設定", BS_PUSHBUTTON | WS_TABSTOP, 147, 117, 50, 14},
  };
  return d;
}

// Covers the two angle dimension types whose tolerance values take a degree sign. Arc-length
// dimensions are not among them, because they measure a length.
bool IsAngular(const AcDbDimension* d) {
  return AcDb2LineAngularDimension::cast(d) || AcDb3PointAngularDimension::cast(d);
}

// Left returns the whole string when it is shorter than asked, so an empty or short text simply
// compares unequal.
bool BeginsWith(const CString& text, const TCHAR* start) {
  return text.Left(static_cast<int>(wcslen(start))) == start;
}

}  // namespace

// ---- The dialog ----

// The host links a module's dialogs into it; here the template is registered for the module.
CDimTolDialog::CDimTolDialog(CWnd* parent) : CDialogEx(IDD, parent) {
  // The base class only stores the id here; the template is looked up when the dialog is shown, so
  // registering it in the body is early enough. The find call keeps a second dialog from
  // registering it again.
  HINSTANCE inst = DimInstance();
  if (inst && !tvx_find_dialog(inst, IDD)) tvx_register_dialog(tvx_module_file_name(inst), DimTolTemplate());
}

BOOL CDimTolDialog::OnInitDialog() {
  CDialogEx::OnInitDialog();
  m_dlgFont.Attach(DimInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  // acdbRToS obeys DIMZIN, so it is set to 8 while the two values are formatted, which drops
  // trailing zeros: 0.05 gives "0.05" and not "0.050000". The user's value is put back right
  // after.
  int zin = Dim_GetShortVar(L"DIMZIN");
  // The list runs top, middle, bottom while DIMTOLJ counts 0 bottom, 1 middle, 2 top, hence 2
  // minus the value. Until OnOK the member holds a list index; OnOK turns it back, so the command
  // receives a DIMTOLJ value.
  m_nAlignment = 2 - Dim_GetShortVar(L"DIMTOLJ", 1);
  Dim_SetShortVar(L"DIMZIN", 8);
  TCHAR plus[80] = L"", minus[80] = L"";
  acdbRToS(Dim_GetRealVar(L"DIMTP"), 2, 6, plus);
  acdbRToS(Dim_GetRealVar(L"DIMTM"), 2, 6, minus);
  m_strPlus = plus;
  m_strMinus = minus;
  // A negative DIMTM means a lower limit above the nominal size, so the field shows it with a
  // plus: -0.01 appears as "+0.01". ApplyToText reads the sign of this field in the same way.
  if (BeginsWith(m_strMinus, L"-")) m_strMinus.Replace(L"-", L"+");
  Dim_SetShortVar(L"DIMZIN", zin);
  Fit_GetSymbolLists(m_shaftSymbols, m_holeSymbols);
  CheckDlgButton(kFitBox, m_bFitOn ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(m_bHole ? kHole : kShaft, BST_CHECKED);
  // The radio buttons are already set, and the list is still empty, so nothing is kept and the
  // first symbol is selected.
  FillSymbolList();
  CheckDlgButton(kToleranceBox, m_bToleranceOn ? BST_CHECKED : BST_UNCHECKED);
  // The stack is built from at most 79 characters each.
  for (UINT id : {kPlusEdit, kMinusEdit})
    if (CWnd* edit = GetDlgItem(id)) edit->SendMessage(EM_LIMITTEXT, 79);
  SetDlgItemText(kPlusEdit, m_strPlus);
  SetDlgItemText(kMinusEdit, m_strMinus);
  UpdateEnabled();
  if (auto* align = static_cast<CComboBox*>(GetDlgItem(kAlignList))) {
    align->ResetContent();
    for (const TCHAR* entry : {L"上", L"中央", L"下"}) align->AddString(entry);
    align->SetCurSel(m_nAlignment);
  }
  CheckDlgButton(kTrimZeros, m_bTrimZeros ? BST_CHECKED : BST_UNCHECKED);
  return TRUE;
}

// The typed values are open only when the tolerance is on without a fit, since a fit supplies its
// own deviations. Zero trimming needs both switches, as it applies to those supplied values.
void CDimTolDialog::UpdateEnabled() {
  auto enable = [this](UINT id, bool on) {
    if (CWnd* item = GetDlgItem(id)) item->EnableWindow(on ? TRUE : FALSE);
  };
  for (UINT id : {kShaft, kHole, kSymbolList, kSymbolLabel}) enable(id, m_bFitOn);
  for (UINT id : {kPlusLabel, kMinusLabel, kPlusEdit, kMinusEdit}) enable(id, m_bToleranceOn && !m_bFitOn);
  enable(kTrimZeros, m_bFitOn && m_bToleranceOn);
  enable(kAlignLabel, m_bToleranceOn);
  enable(kAlignList, m_bToleranceOn);
  SetDlgItemText(kToleranceBox, m_bFitOn ? L"許容差(自動入力)" : L"許容差(手入力)");
}

// Refills the list for shaft or hole and tries to keep the grade chosen before. Only the case of
// the first letter is changed: "H7" becomes "h7" when switching to shafts. If the other list has
// no such entry, the first one is selected.
void CDimTolDialog::FillSymbolList() {
  auto* list = static_cast<CComboBox*>(GetDlgItem(kSymbolList));
  if (!list) return;
  CString kept;
  int shown = list->GetCurSel();
  if (shown >= 0) list->GetLBText(shown, kept);
  list->ResetContent();
  const CStringArray& symbols = m_bHole ? m_holeSymbols : m_shaftSymbols;
  if (!kept.IsEmpty()) {
    CString first = kept.Left(1);
    if (m_bHole)
      first.MakeUpper();
    else
      first.MakeLower();
    kept = first + kept.Mid(1);
  }
  int select = 0;
  for (INT_PTR i = 0; i < symbols.GetSize(); ++i) {
    // The placeholder for "no fit" is left out, so list positions can differ from array positions;
    // the index to select is therefore the one AddString returns.
    if (symbols[i].CompareNoCase(FIT_NONE) == 0) continue;
    int at = list->AddString(symbols[i]);
    if (symbols[i] == kept) select = at;
  }
  if (list->GetCount() > 0) list->SetCurSel(select);
}

// Handles the controls that change the dialog while it is open. OK and Cancel fall through to the
// base class, which routes them to OnOK and OnCancel.
BOOL CDimTolDialog::OnCommand(WPARAM wParam, LPARAM lParam) {
  if (HIWORD(wParam) == BN_CLICKED) {
    switch (LOWORD(wParam)) {
      case kFitBox:
        m_bFitOn = IsDlgButtonChecked(kFitBox) == BST_CHECKED;
        UpdateEnabled();
        return TRUE;
      case kToleranceBox:
        m_bToleranceOn = IsDlgButtonChecked(kToleranceBox) == BST_CHECKED;
        UpdateEnabled();
        return TRUE;
      case kShaft:
      case kHole: {
        bool hole = LOWORD(wParam) == kHole;
        // A click on the radio button already chosen leaves the list and its selection alone.
        if (hole != m_bHole) {
          m_bHole = hole;
          FillSymbolList();
        }
        return TRUE;
      }
      case kConfig:
        if (auto fn = Tvx_Bind<PFN_dll_tvx_dimtolconfig>(kCfgModule, "dll_tvx_dimtolconfig", nullptr)) fn(m_hWnd);
        return TRUE;
      default:
        break;
    }
  }
  return CDialogEx::OnCommand(wParam, lParam);
}

// Copies the controls into the members before EndDialog, because the command reads them after the
// window is gone. Plus and minus stay empty unless manual tolerance is on, and ApplyToText relies
// on that to add nothing in the other cases.
void CDimTolDialog::OnOK() {
  m_bFitOn = IsDlgButtonChecked(kFitBox) == BST_CHECKED;
  m_strFitSymbol.Empty();
  if (m_bFitOn) {
    auto* list = static_cast<CComboBox*>(GetDlgItem(kSymbolList));
    int at = list ? list->GetCurSel() : -1;
    if (at >= 0) list->GetLBText(at, m_strFitSymbol);
  }
  m_bTrimZeros = IsDlgButtonChecked(kTrimZeros) == BST_CHECKED;
  m_strPlus.Empty();
  m_strMinus.Empty();
  m_bToleranceOn = IsDlgButtonChecked(kToleranceBox) == BST_CHECKED;
  if (m_bToleranceOn && !m_bFitOn) {
    CString plus, minus;
    GetDlgItemText(kPlusEdit, plus);
    GetDlgItemText(kMinusEdit, minus);
    // Two empty fields count as no tolerance. One empty field takes the other's text, so "0.1" and
    // "" become 0.1 on both sides, which is later written as a symmetric tolerance.
    if (plus.IsEmpty() && minus.IsEmpty()) {
      m_bToleranceOn = false;
    } else {
      if (plus.IsEmpty()) plus = minus;
      if (minus.IsEmpty()) minus = plus;
      m_strPlus = plus;
      m_strMinus = minus;
    }
  }
  auto* align = static_cast<CComboBox*>(GetDlgItem(kAlignList));
  // Turns the list index into the DIMTOLJ value, which is also the number of the MText \A code:
  // top, index 0, gives 2. Without the list control the result is 1, middle.
  m_nAlignment = 2 - (align ? align->GetCurSel() : 1);
  EndDialog(IDOK);
}

// ---- The selection filter ----

CEntSelFilter::CEntSelFilter(AcApDocument* doc) {
  // The document is remembered only when registration succeeded, so Detach removes the reactor
  // exactly where it was added.
  if (doc && addSSgetFilterInputContextReactor(doc, this) == Acad::eOk) m_pDoc = doc;
}

CEntSelFilter::~CEntSelFilter() {
  Detach();
}

void CEntSelFilter::Configure(bool fitAndTolerance, bool fixedDimsOn, bool mtextOn, bool textOn) {
  m_bFitAndTolerance = fitAndTolerance;
  m_bFixedDimsOn = fixedDimsOn;
  m_bMTextOn = mtextOn;
  m_bTextOn = textOn;
}

// Moves the filter to the current document. Detaching first keeps it from staying registered with
// the previous one.
void CEntSelFilter::Attach() {
  Detach();
  AcApDocument* doc = acDocManager->curDocument();
  if (doc && addSSgetFilterInputContextReactor(doc, this) == Acad::eOk) m_pDoc = doc;
}

void CEntSelFilter::Detach() {
  if (!m_pDoc) return;
  removeSSgetFilterInputContextReactor(m_pDoc, this);
  m_pDoc = nullptr;
}

// Decides whether an object may stay in the selection. An object that cannot be opened is kept,
// and ApplyToSelection skips it if it still fails to open there. Text whose switch is off matches
// no branch and is rejected.
bool CEntSelFilter::Accepts(AcDbObjectId id) const {
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return true;
  bool accept = false;
  if (AcDbText::cast(entity) && m_bTextOn) {
    accept = !m_bFitAndTolerance;
  } else if (AcDbMText::cast(entity) && m_bMTextOn) {
    // The entity is closed before the helper gets its id, so no open is held across that call;
    // this branch therefore returns by itself.
    entity->close();
    return !(m_bFitAndTolerance && Leader_IsChamferSingleText(id));
  } else if (auto* dim = AcDbDimension::cast(entity)) {
    // These types are refused only when fit and tolerance are both on. With just one of them on,
    // they pass this test.
    bool noFit = AcDb2LineAngularDimension::cast(dim) || AcDb3PointAngularDimension::cast(dim) ||
                 AcDbArcDimension::cast(dim) || AcDbOrdinateDimension::cast(dim);
    ACHAR* text = dim->dimensionText();
    CString t(text ? text : L"");
    acutDelString(text);
    // An empty override or one with "<>" shows the measured value and passes; a typed value such
    // as "25" needs the fixed-dimension switch.
    accept = !(m_bFitAndTolerance && noFit) && (t.IsEmpty() || t.Find(L"<>") >= 0 || m_bFixedDimsOn);
  }
  entity->close();
  return accept;
}

void CEntSelFilter::RemoveRejected(AcEdSelectionSetService& service, const AcDbObjectIdArray& ids) const {
  // Going from the last index down keeps the smaller indices valid even if a removal closes up the
  // set.
  for (int i = ids.length() - 1; i >= 0; --i)
    if (!Accepts(ids[i])) service.remove(i);
}

// Checks just the objects being added, so a rejected one is dropped at once; endSSGet repeats the
// check on the finished set.
void CEntSelFilter::ssgetAddFilter(int, AcEdSelectionSetService& service, const AcDbObjectIdArray&,
                                   const AcDbObjectIdArray& subSelectionSet) {
  RemoveRejected(service, subSelectionSet);
}

void CEntSelFilter::endSSGet(Acad::PromptStatus, int, AcEdSelectionSetService& service,
                             const AcDbObjectIdArray& selectionSet) {
  RemoveRejected(service, selectionSet);
}

// ---- The command ----

CFuncDIMTOLNEW::CFuncDIMTOLNEW(CDrag** current, std::uint32_t options) {
  BeginJob(current, options);
}

// The closing steps run whether the dialog was confirmed or cancelled, so the command echo is
// restored in both cases.
int CFuncDIMTOLNEW::Run() {
  int echo = 0;
  Tvx_SetCmdEcho(&echo, 0);
  if (RunSettingsDialog()) PickLoop();
  // RTNONE alone acts like pressing Escape and ends a command still waiting for input.
  acedCommandS(RTNONE);
  acedRestoreStatusBar();
  Tvx_RestoreCmdEcho(echo);
  return RTNORM;
}

bool CFuncDIMTOLNEW::RunSettingsDialog() {
  // Makes this module's resources current while the dialog exists; the destructor switches back on
  // every return.
  CAcModuleResourceOverride resources(DimInstance());
  CDimTolDialog dialog(acedGetAcadFrame());
  if (dialog.DoModal() != IDOK) return false;
  m_bFitOn = dialog.m_bFitOn;
  m_strFitSymbol = dialog.m_strFitSymbol;
  m_bToleranceOn = dialog.m_bToleranceOn;
  m_strPlus = dialog.m_strPlus;
  m_strMinus = dialog.m_strMinus;
  m_nAlignment = dialog.m_nAlignment;
  m_bTrimZeros = dialog.m_bTrimZeros;
  m_bFixedDimsOn = CfgSwitch("dll_tvx_IsDimtolGisyakuOn") == 1;
  m_bMTextOn = CfgSwitch("dll_tvx_IsDimtolMTextOn") == 1;
  m_bTextOn = CfgSwitch("dll_tvx_IsDimtolTextOn") == 1;
  TCHAR factor[256] = L"";
  Tvx_GetCfgCmnStr(L"TvxDIMTFACPLMI", factor, L"");
  m_dSymmetricHeight = wcstod(factor, nullptr);
  // A missing entry, a zero or text that is not a number all end here, since wcstod returns 0 for
  // the latter. The default is stored as well, so the next run reads 0.7.
  if (!factor[0] || m_dSymmetricHeight == 0.0) {
    Tvx_SetCfgCmnStr(L"TvxDIMTFACPLMI", L"0.7");
    m_dSymmetricHeight = 0.7;
  }
  m_dStackHeight = Dim_GetRealVar(L"DIMTFAC", 1.0);
  return true;
}

// Repeats select and apply until the selection fails or is cancelled. The filter takes copies of
// the switches once, before the loop, so it goes on working with the settings as confirmed in the
// dialog. It must be deleted after the loop, as its destructor unregisters the reactor.
void CFuncDIMTOLNEW::PickLoop() {
  auto* filter = new CEntSelFilter(acDocManager->curDocument());
  filter->Configure(m_bFitOn && m_bToleranceOn, m_bFixedDimsOn, m_bMTextOn, m_bTextOn);
  Fit_GetSymbolLists(m_shaftSymbols, m_holeSymbols);
  for (;;) {
    ArxCmdSetText(L"\n図形(寸法値)を指示 :");
    m_ss[0] = m_ss[1] = 0;
    ArxCmdNotifyNULL(1);
    // The zero-initialised buffer has no successor, so it is a complete one-item filter list;
    // group code 0 with a comma list matches any of the three types.
    resbuf kinds{};
    kinds.restype = 0;
    kinds.resval.rstring = const_cast<TCHAR*>(L"TEXT,MTEXT,DIMENSION");
    int rc = acedSSGet(nullptr, nullptr, nullptr, &kinds, m_ss);
    ArxCmdNotifyNULL(0);
    if (rc != RTNORM) {
      if (m_ss[0] || m_ss[1]) acedSSFree(m_ss);
      break;
    }
    // The empty answer takes the default, World, so that coordinates are read and written in one
    // system. "P" after the work returns to the user's UCS, so nothing between the two calls may
    // leave the loop.
    acedCommandS(RTSTR, L".UCS", RTSTR, L"", RTNONE);
    int more = ApplyToSelection();
    acedCommandS(RTSTR, L".UCS", RTSTR, L"P", RTNONE);
    acedSSFree(m_ss);
    if (more != 1) break;
  }
  delete filter;
}

// Reads what is needed from each object, closes it and then calls the matching method. The close
// has to come first, because the writing methods reopen the object for write and that fails while
// it is open for read. An object that cannot be opened is skipped. Returns 0 only for an empty
// selection, which ends the pick loop.
int CFuncDIMTOLNEW::ApplyToSelection() {
  Adesk::Int32 count = 0;
  if (acedSSLength(m_ss, &count) != RTNORM || count < 1) return 0;
  for (Adesk::Int32 i = 0; i < count; ++i) {
    ads_name name{};
    AcDbObjectId id;
    AcDbEntity* entity = nullptr;
    if (acedSSName(m_ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk ||
        acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk)
      continue;
    if (auto* dim = AcDbDimension::cast(entity)) {
      ACHAR* raw = dim->dimensionText();
      CString text(raw ? raw : L"");
      acutDelString(raw);
      double measurement = dim->measurement();
      int decimals = dim->dimtdec();
      bool angular = IsAngular(dim);
      bool radial = AcDbRadialDimension::cast(dim) || AcDbRadialDimensionLarge::cast(dim);
      entity->close();
      if (!text.IsEmpty() && text.Find(L"<>") < 0)
        ApplyToFixedDimension(text, id, decimals, angular, radial);
      else
        ApplyToMeasuredDimension(text, measurement, id, decimals, angular, radial);
    } else if (auto* mtext = AcDbMText::cast(entity)) {
      ACHAR* raw = mtext->contents();
      CString contents(raw ? raw : L"");
      acutDelString(raw);
      entity->close();
      ApplyToMText(contents, id, Leader_IsChamferSingleText(id));
    } else if (auto* text = AcDbText::cast(entity)) {
      // The clone is not in the database, so the original can be closed while ApplyToText still
      // reads and measures the copy; it has to be deleted here.
      auto* copy = AcDbText::cast(text->clone());
      entity->close();
      if (copy) {
        ApplyToText(copy);
        delete copy;
      }
    } else {
      entity->close();
    }
  }
  return 1;
}

// Rebuilds the text up to and including the value. With alignment 1 and no other parts, "<>" stays
// "<>" for a dimension, which gets its alignment from setDimtolj, but becomes "\A1;<>" with
// alwaysAlign, which MText uses because it has no such property.
CString CFuncDIMTOLNEW::AlignedPrefix(const DimTolTextParts& parts, const TCHAR* value, bool alwaysAlign) const {
  CString code;
  code.Format(L"\\A%d;", m_nAlignment);
  // The old alignment code is always dropped; an earlier one keeps the new one in its place.
  if (parts.hasEarlierAlign) return parts.prefixHead + code + parts.prefixTail + value + parts.valueTail;
  return (alwaysAlign ? code : CString()) + parts.prefixHead + parts.prefixTail + value + parts.valueTail;
}

// Appends the stacked tolerance and reports the numbers for DIMTP and DIMTM. On false, the text
// and the output values are unchanged, so the caller's defaults stay in force.
bool CFuncDIMTOLNEW::AppendTolerance(CString& text, double size, bool angular, int decimals, double& tp,
                                     double& tm, bool& equal) {
  if (!m_bToleranceOn) return false;
  CString upper, lower;
  if (m_bFitOn) {
    double up = 0.0, low = 0.0;
    if (Fit_GetDeviations(m_strFitSymbol, size, &up, &low, upper, lower) != 0) {
      // No row for the size: no tolerance for this object nor the rest of the run.
      m_bToleranceOn = false;
      return false;
    }
    tp = up;
    // DIMTM counts downwards as positive, so a lower deviation of -0.02 is returned as 0.02.
    tm = -low;
  } else {
    upper = m_strPlus;
    lower = m_strMinus;
    tp = wcstod(upper, nullptr);
    tm = wcstod(lower, nullptr);
  }
  if (angular) {
    upper += L"°";
    lower += L"°";
  }
  // Mode 2 marks typed values; with a fit the mode is 1 or 0, depending on the zero-trimming
  // switch.
  int mode = m_bFitOn ? (m_bTrimZeros ? 1 : 0) : 2;
  TCHAR stack[256] = L"";
  Dim_BuildToleranceText(stack, upper, lower, mode, decimals);
  text += stack;
  equal = upper == lower;
  return true;
}

// Writes the finished override and the matching tolerance variables to one dimension. The stack
// height is used only for two differing limits; a symmetric tolerance, or none, takes the other
// height.
void CFuncDIMTOLNEW::WriteDimension(AcDbObjectId id, const CString& text, int decimals, bool tolerance, double tp,
                                    double tm, bool equal) {
  AcDbDimension* dim = nullptr;
  if (acdbOpenObject(dim, id, AcDb::kForWrite) != Acad::eOk) return;
  bool stack = tolerance && !equal;
  double h = stack ? m_dStackHeight : m_dSymmetricHeight;
  double k = stack ? 0.427716 : 1.0;
  // The tolerance is already part of the text, so the dimension's own tolerance display has to be
  // off or it would appear twice.
  dim->setDimtol(false);
  dim->setDimtfac(h);
  // DIMTVP is scaled by DIMTFAC's inverse so that their product is always k: for height 0.7 and k
  // 1 it is about 1.43. A height of zero is skipped because of the division.
  if (h != 0.0) dim->setDimtvp(k / h);
  dim->setDimtolj(m_nAlignment);
  dim->setDimtzin(8);
  dim->setDimtdec(decimals);
  if (tolerance) {
    dim->setDimtp(tp);
    dim->setDimtm(tm);
  }
  dim->setDimensionText(text);
  // Redraws the dimension's block from the new text and variables before it is closed.
  dim->recomputeDimBlock();
  dim->close();
}

void CFuncDIMTOLNEW::ApplyToMeasuredDimension(const CString& text, double measurement, AcDbObjectId id,
                                              int decimals, bool angular, bool radial) {
  // With both switches off, an untouched dimension needs no work. One with an override goes on and
  // is rebuilt without a new symbol or tolerance.
  if (text.IsEmpty() && !m_bFitOn && !m_bToleranceOn) return;
  DimTolTextParts parts;
  CutDimTolText(text, kDimTolMeasured, m_shaftSymbols, m_holeSymbols, parts);
  CString out = AlignedPrefix(parts, L"<>", false);
  if (m_bFitOn && !angular) out += m_strFitSymbol;
  out += parts.beforeTolerance;
  double tp = 0.0, tm = 0.0;
  bool equal = true;
  // Fits are looked up by diameter, so a radius is doubled: R10 is looked up as 20.
  bool tolerance = AppendTolerance(out, radial ? 2.0 * measurement : measurement, angular, decimals, tp, tm, equal);
  out += parts.afterTolerance;
  WriteDimension(id, out, decimals, tolerance, tp, tm, equal);
}

// Works like the measured case, but takes the size from the typed text. Without a number in it,
// symbol and typed tolerance are put after the whole text.
void CFuncDIMTOLNEW::ApplyToFixedDimension(const CString& text, AcDbObjectId id, int decimals, bool angular,
                                           bool radial) {
  DimTolTextParts parts;
  CutDimTolText(text, kDimTolFixed, m_shaftSymbols, m_holeSymbols, parts);
  double tp = 0.0, tm = 0.0;
  bool equal = true, tolerance = false;
  CString out;
  if (!parts.value.IsEmpty()) {
    out = AlignedPrefix(parts, parts.value, false);
    if (m_bFitOn && !angular) out += m_strFitSymbol;
    out += parts.beforeTolerance;
    // The sign is dropped, so "-25" is looked up as 25.
    double size = std::fabs(wcstod(parts.value, nullptr));
    tolerance = AppendTolerance(out, radial ? 2.0 * size : size, angular, decimals, tp, tm, equal);
    out += parts.afterTolerance;
  } else {
    if (m_bFitOn && m_bToleranceOn) {
      // Without a number there is no size to look up deviations for. The symbol alone is still
      // added, except to an angular dimension, which is left as it was.
      m_bToleranceOn = false;
      if (angular) return;
    }
    out = text;
    if (m_bFitOn) out += m_strFitSymbol;
    if (m_bToleranceOn) {
      CString upper = m_strPlus, lower = m_strMinus;
      if (angular) {
        upper += L"°";
        lower += L"°";
      }
      TCHAR stack[256] = L"";
      Dim_BuildToleranceText(stack, upper, lower, 2, -1);
      out += stack;
      tolerance = true;
      tp = wcstod(m_strPlus, nullptr);
      tm = wcstod(m_strMinus, nullptr);
      equal = upper == lower;
    }
  }
  WriteDimension(id, out, decimals, tolerance, tp, tm, equal);
}

// Rebuilds MText from its value, or appends to the whole contents when no value is found. Nothing
// but the string is stored, so the numbers AppendTolerance returns are dropped here.
void CFuncDIMTOLNEW::ApplyToMText(const CString& contents, AcDbObjectId id, bool chamferText) {
  DimTolTextParts parts;
  CutDimTolText(contents, chamferText ? kDimTolChamfer : kDimTolFixed, m_shaftSymbols, m_holeSymbols, parts);
  CString out;
  if (!parts.value.IsEmpty()) {
    // A degree sign straight after the value marks an angle, and the limits then get one too. The
    // fit symbol is left out only if the text is also a chamfer text.
    bool angle = BeginsWith(parts.valueTail, L"°") || BeginsWith(parts.valueTail, L"%%d");
    out = AlignedPrefix(parts, parts.value, true);
    if (m_bFitOn && !(angle && chamferText)) out += m_strFitSymbol;
    out += parts.beforeTolerance;
    double tp = 0.0, tm = 0.0;
    bool equal = true;
    AppendTolerance(out, std::fabs(wcstod(parts.value, nullptr)), angle, Dim_GetShortVar(L"DIMTDEC", 4), tp, tm,
                    equal);
    out += parts.afterTolerance;
  } else {
    if (m_bFitOn && m_bToleranceOn) m_bToleranceOn = false;
    out = contents;
    if (m_bFitOn) out += m_strFitSymbol;
    if (m_bToleranceOn) {
      TCHAR stack[256] = L"";
      Dim_BuildToleranceText(stack, m_strPlus, m_strMinus, 2, -1);
      out += stack;
    }
  }
  AcDbMText* mtext = nullptr;
  if (acdbOpenObject(mtext, id, AcDb::kForWrite) != Acad::eOk) return;
  mtext->setContents(out);
  mtext->close();
}

// Returns how far the string moves the writing position along its baseline. A wide letter is put
// behind it and its own right edge subtracted, so trailing blanks count too: edges at 130 and 105
// give 25. The copy is turned to rotation 0 so that x runs along the text.
double MeasureTextAdvance(const AcDbText* text) {
  auto* copy = AcDbText::cast(text->clone());
  if (!copy) return 0.0;
  copy->setRotation(0.0);
  ACHAR* raw = text->textString();
  CString string(raw ? raw : L"");
  acutDelString(raw);
  AcDbExtents extents;
  copy->setTextString(string + L"Ｗ");
  double x1 = copy->getGeomExtents(extents) == Acad::eOk ? extents.maxPoint().x : 0.0;
  copy->setTextString(L"Ｗ");
  double x2 = copy->getGeomExtents(extents) == Acad::eOk ? extents.maxPoint().x : 0.0;
  delete copy;
  return x1 - x2;
}

// Draws the tolerance as separate TEXT entities behind the original: one for a symmetric value,
// two for differing limits. Layer, linetype, style and rotation come from the original, the colour
// from DIMCLRT.
void CFuncDIMTOLNEW::ApplyToText(AcDbText* copy) {
  CString plus = m_strPlus, minus = m_strMinus;
  enum { kNone, kSymmetric, kDeviation } form = kNone;
  if (plus == minus) {
    // Equal values without a sign give one "±" text. With a sign, as in "+0.1" twice, they are two
    // limits on the same side and stay separate; two empty values add nothing.
    form = BeginsWith(plus, L"+") || BeginsWith(plus, L"-") ? kDeviation : plus.IsEmpty() ? kNone : kSymmetric;
  } else if (!plus.IsEmpty()) {
    form = minus.IsEmpty() ? kSymmetric : kDeviation;
  } else {
    plus = minus;
    form = kSymmetric;
  }
  if (form == kNone) return;
  ACHAR* lt = copy->linetype();
  ACHAR* layer = copy->layer();
  CString linetype(lt ? lt : L""), layerName(layer ? layer : L"");
  acutDelString(lt);
  acutDelString(layer);
  CString style;
  AcDbTextStyleTableRecord* record = nullptr;
  if (acdbOpenObject(record, copy->textStyle(), AcDb::kForRead) == Acad::eOk) {
    // The name belongs to the record, so it is copied before the close and, unlike the linetype
    // and layer strings, not freed.
    const ACHAR* name = nullptr;
    record->getName(name);
    style = name ? name : L"";
    record->close();
  }
  double r = copy->rotation(), t = copy->height();
  AcGePoint3d p = copy->position();
  int colour = Dim_GetShortVar(L"DIMCLRT", 0);
  double w = MeasureTextAdvance(copy);
  // Takes offsets along and across the text and turns them by its rotation: at 90 degrees, dx 10
  // and dy 0 move the point up by 10. The casts are needed because acutBuildList has variable
  // arguments and must receive plain string pointers.
  auto make = [&](const CString& string, double height, double dx, double dy) {
    ads_point at = {p.x + dx * std::cos(r) - dy * std::sin(r), p.y + dx * std::sin(r) + dy * std::cos(r), 0.0};
    resbuf* list = acutBuildList(RTDXF0, L"TEXT", 6, static_cast<const TCHAR*>(linetype), 8,
                                 static_cast<const TCHAR*>(layerName), 62, colour, 10, at, 40, height, 1,
                                 static_cast<const TCHAR*>(string), 50, r, 7, static_cast<const TCHAR*>(style), RTNONE);
    acdbEntMake(list);
    // The list stays the caller's after acdbEntMake and has to be released.
    acutRelRb(list);
  };
  if (form == kSymmetric) {
    double h = m_dSymmetricHeight * t;
    // Centres the smaller text on the height of the original: for t 10 and h 7 it is raised by
    // 1.5.
    make(L"%%p" + plus, h, w, (t - h) / 2.0);
    return;
  }
  double s = m_dStackHeight * t;
  // An unsigned upper value gets a plus, while a plain "0" stays without a sign.
  CString upper = plus == L"0" ? CString(L"0") : (BeginsWith(plus, L"+") || BeginsWith(plus, L"-")) ? plus : L"+" + plus;
  CString lower;
  if (minus == L"0")
    lower = L"0";
  else if (BeginsWith(minus, L"+"))
    lower = minus;
  else if (BeginsWith(minus, L"-"))
    lower = L"+" + minus.Mid(1);
  else
    lower = L"-" + minus;
  // Both texts lie evenly about the middle of the original. For t 10 and s 5 the upper starts at
  // 5.75 and the lower at -0.75 and ends at 4.25, leaving a gap of 0.3 s around the middle, 5.
  make(upper, s, w, 0.15 * s + t / 2.0);
  make(lower, s, w, t / 2.0 - 1.15 * s);
}

void Cmd_DimTol() {
  CDocData* data = Dim_GetDocData(nullptr);
  if (!data) return;
  auto* cmd = new CFuncDIMTOLNEW(&data->m_pCurCmd, 0x2000);
  data->m_pCurCmd = cmd;
  cmd->Run();
  delete cmd;
  // The document data is fetched anew, since Run lets the user work in between and the old pointer
  // may no longer hold; clearing the entry keeps it from pointing to the deleted command.
  if (CDocData* after = Dim_GetDocData(nullptr)) after->m_pCurCmd = nullptr;
}
