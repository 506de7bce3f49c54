// CHTEXT: ticked attributes (colour, style, justification, height, angle, oblique angle, width
// factor, backward, upside down) given to many TEXTs and MTEXTs at once, each value typed or
// taken from a picked text; what an MTEXT cannot take is counted and reported.
#include <cmath>
#include <cwchar>
#include <vector>

#include "cdrag.h"
#include "chtext_rules.h"
#include "ed/textbox.h"
#include "text_module.h"
#include "text_util.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_dpi.h"
#include "tvx_settings.h"
#include "tvx_statics.h"
#include "tvx_symtab.h"

namespace {

constexpr double kPi = 3.141592653589793;
constexpr UINT kCheckBox = 1000;  // + attribute
constexpr UINT kRefButton = 1010;  // + attribute; 1019 all
constexpr UINT kRefAll = 1019;
constexpr int kRefAllIndex = 9;
constexpr UINT kColourList = 1020, kStyleList = 1021, kJustList = 1022;
constexpr UINT kHeightEdit = 1023;  // the four edits follow: angle, oblique, width factor
constexpr UINT kBackOn = 1027, kBackOff = 1028, kUpOn = 1029, kUpOff = 1030;

// The edits' order in the dialog and in its members.
enum { kTxtHeight, kTxtAngle, kTxtOblique, kTxtWidth, kTxtCount };

// Looks the module up by its file name, so the result is null when no module of that name is
// loaded; EnsureTemplate then registers the template under an empty path.
HINSTANCE TextInstance() {
  return GetModuleHandleW(L"TvxFunc4.arx");
}

void Status(const TCHAR* text) {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(text);
}

// A DIMSCALE that cannot be read, or is zero or nearly so, counts as 1. Reference divides by this
// value and the height changes multiply by it, so zero must not get through.
double DimScale() {
  resbuf rb{};
  if (acedGetVar(L"DIMSCALE", &rb) == RTNORM && rb.restype == RTREAL && rb.resval.rreal > 1e-8)
    return rb.resval.rreal;
  return 1.0;
}

double Number(const CString& text) {
  return std::wcstod(text, nullptr);
}

// Mode 2 with precision 4 writes plain decimals, so a value taken from a picked text is rounded on
// its way through the dialog: 3.14159 is applied as 3.1416.
CString Formatted(double value) {
  TCHAR buf[64] = L"";
  acdbRToS(value, 2, 4, buf);
  return buf;
}

// An id, not a position, ties a row together: the attribute number is added to 1000 for the check
// box and to 1010 for its reference button. Height is attribute 3, so it owns 1003, 1013 and the
// edit 1023. The rows stand in another order than the attributes, and the value controls start
// disabled until Enable sees their tick.
TvxDlgTemplate CtTemplate() {
  TvxDlgTemplate d;
  d.id = 139;
  d.caption = L"Tolvex－文字属性変更";
  d.cx = 159;
  d.cy = 207;
  d.font = L"ＭＳ Ｐゴシック";
  d.pointSize = 9;
  const DWORD check = BS_AUTOCHECKBOX | WS_TABSTOP;
  const DWORD drop = CBS_DROPDOWNLIST | WS_VSCROLL | WS_TABSTOP | WS_DISABLED;
  const DWORD edit = ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP | WS_DISABLED;
  const DWORD ref = BS_PUSHBUTTON | WS_TABSTOP | WS_DISABLED;
  const DWORD radio = BS_AUTORADIOBUTTON | WS_DISABLED;
  d.items = {
      {1000, L"Button", L"色", check, 8, 8, 48, 10},
      {1003, L"Button", L"文字高さ", check, 8, 26, 48, 10},
      {1004, L"Button", L"角度", check, 8, 44, 48, 10},
      {1005, L"Button", L"傾斜角", check, 8, 62, 48, 10},
      {1006, L"Button", L"幅・高さ比", check, 8, 80, 48, 10},
      {1001, L"Button", L"字体", check, 8, 98, 48, 10},
      {1002, L"Button", L"位置合わせ", check, 8, 116, 48, 10},
      {1007, L"Button", L"前後", check, 8, 134, 48, 10},
      {1008, L"Button", L"上下", check, 8, 152, 48, 10},
      {kColourList, L"ComboBox", L"", drop, 60, 6, 60, 60},
      {1023, L"Edit", L"", edit, 60, 24, 60, 14},
      {1024, L"Edit", L"", edit, 60, 42, 60, 14},
      {1025, L"Edit", L"", edit, 60, 60, 60, 14},
      {1026, L"Edit", L"", edit, 60, 78, 60, 14},
      {kStyleList, L"ComboBox", L"", drop, 60, 96, 60, 60},
      {kJustList, L"ComboBox", L"", drop, 60, 114, 60, 62},
      {kBackOn, L"Button", L"ON", radio | WS_GROUP | WS_TABSTOP, 60, 134, 26, 10},
      {kBackOff, L"Button", L"OFF", radio, 90, 134, 26, 10},
      {kUpOn, L"Button", L"ON", radio | WS_GROUP | WS_TABSTOP, 60, 152, 26, 10},
      {kUpOff, L"Button", L"OFF", radio, 90, 152, 26, 10},
      {1010, L"Button", L"参照", ref, 126, 6, 26, 14},
      {1013, L"Button", L"参照", ref, 126, 24, 26, 14},
      {1014, L"Button", L"参照", ref, 126, 42, 26, 14},
      {1015, L"Button", L"参照", ref, 126, 60, 26, 14},
      {1016, L"Button", L"参照", ref, 126, 78, 26, 14},
      {1011, L"Button", L"参照", ref, 126, 96, 26, 14},
      {1012, L"Button", L"参照", ref, 126, 114, 26, 14},
      {1017, L"Button", L"参照", ref, 126, 132, 26, 14},
      {1018, L"Button", L"参照", ref, 126, 150, 26, 14},
      {IDOK, L"Button", L"OK", BS_DEFPUSHBUTTON | WS_TABSTOP, 8, 184, 44, 14},
      {IDCANCEL, L"Button", L"ｷｬﾝｾﾙ", BS_PUSHBUTTON | WS_TABSTOP, 56, 184, 44, 14},
      {kRefAll, L"Button", L"一括参照", BS_PUSHBUTTON | WS_TABSTOP, 108, 184, 44, 14},
  };
  return d;
}

// Registers the template once; a later dialog finds it and skips this. It runs in the dialog's
// constructor, before DoModal needs the template.
void EnsureTemplate() {
  HINSTANCE inst = TextInstance();
  if (!tvx_find_dialog(inst, 139)) tvx_register_dialog(inst ? tvx_module_file_name(inst) : std::wstring(), CtTemplate());
}

// One object serves all rounds of a run: the window goes away for a reference pick and is built
// again, while the members carry the values across. OnInitDialog fills the controls from them and
// ReadControls takes them back.
class CTvxCtDlg : public CDialog {
 public:
  enum { IDD = 139 };
  explicit CTvxCtDlg(CWnd* parent) : CDialog(IDD, parent) { EnsureTemplate(); }

  BOOL OnInitDialog() override;
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;
  void OnOK() override;
  void OnCancel() override;

  // -1 cancelled, 0 accepted with OK, 1 closed for a reference pick. OK and a reference button
  // both end with IDOK, so Run needs this to tell them apart.
  int m_nOutcome = -1;
  // Set by a reference button, so that the next OnInitDialog keeps the ticks in m_nCheck instead
  // of loading the stored ones; it holds for one opening.
  int m_nKeepStates = 0;
  int m_nInitialising = 0;
  int m_nRefIndex = 0;
  int m_nCheck[kCtCount] = {};
  int m_nColour = 0, m_nStyle = 0, m_nJust = 0;
  std::vector<CString> m_styles;
  CString m_text[kTxtCount];
  // 0 means ON and 1 means OFF, so a new dialog starts with both switches ON.
  int m_nBackOff = 0, m_nUpOff = 0;

 private:
  void Enable();
  void ReadControls();
  CTvxDlgFont m_font;
};

BOOL CTvxCtDlg::OnInitDialog() {
  // While this is set OnCommand swallows notifications; otherwise filling the edits and lists
  // could run handlers on half-built state.
  m_nInitialising = 1;
  CDialog::OnInitDialog();
  m_font.Attach(TextInstance(), m_hWnd, IDD, g_tvxDpi.Scale(96));
  if (!m_nKeepStates) {
    // One bit per attribute, lowest first: 9 is binary 1001 and ticks colour (0) and height (3).
    const int bits = Tvx_GetCfgCmnInt(L"TvxCHTXTStatus", 0);
    for (int i = 0; i < kCtCount; ++i) m_nCheck[i] = (bits >> i) & 1;
  }
  for (int i = 0; i < kCtCount; ++i) CheckDlgButton(kCheckBox + i, m_nCheck[i] ? BST_CHECKED : BST_UNCHECKED);
  // This runs again after a reference pick, so without the clear the style names would be doubled
  // in the vector and in the combo box.
  m_styles.clear();
  for (const CString& name : Tvx_TextStyleNames(acdbHostApplicationServices()->workingDatabase())) m_styles.push_back(name);
  for (const CString& s : m_styles) SendDlgItemMessage(kStyleList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(s)));
  // The combo boxes have no sort style, so a row number is directly the colour entry, the index
  // into m_styles or the justification row.
  for (int i = 0; i < kTvxColourEntries; ++i) {
    CString entry = Tvx_ColourEntry(i);
    SendDlgItemMessage(kColourList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(static_cast<LPCWSTR>(entry)));
  }
  for (const TvxJustification& j : kTvxJustifications)
    SendDlgItemMessage(kJustList, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(j.name));
  SendDlgItemMessage(kColourList, CB_SETCURSEL, m_nColour);
  SendDlgItemMessage(kStyleList, CB_SETCURSEL, m_nStyle);
  SendDlgItemMessage(kJustList, CB_SETCURSEL, m_nJust);
  for (int i = 0; i < kTxtCount; ++i) SetDlgItemText(kHeightEdit + i, m_text[i]);
  Enable();
  m_nKeepStates = 0;
  m_nInitialising = 0;
  SetWindowText(thunk_getTvxProductName() + L"－文字属性変更");
  return TRUE;
}

// The attribute numbers carry the mapping: the three lists stand in the order of attributes 0 to
// 2, and the four edits follow kCtHeight in the order of the kTxt values. Changing either enum
// means changing these loops and the control ids with it.
void CTvxCtDlg::Enable() {
  for (int i = 0; i < kCtCount; ++i)
    if (CWnd* w = GetDlgItem(kRefButton + i)) w->EnableWindow(m_nCheck[i]);
  const UINT lists[3] = {kColourList, kStyleList, kJustList};
  for (int k = 0; k < 3; ++k)
    if (CWnd* w = GetDlgItem(lists[k])) w->EnableWindow(m_nCheck[k]);
  for (int i = 0; i < kTxtCount; ++i)
    if (CWnd* w = GetDlgItem(kHeightEdit + i)) w->EnableWindow(m_nCheck[kCtHeight + i]);
  for (UINT id : {kBackOn, kBackOff})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_nCheck[kCtBackward]);
  for (UINT id : {kUpOn, kUpOff})
    if (CWnd* w = GetDlgItem(id)) w->EnableWindow(m_nCheck[kCtUpsideDown]);
  CheckRadioButton(kBackOn, kBackOff, m_nBackOff ? kBackOff : kBackOn);
  CheckRadioButton(kUpOn, kUpOff, m_nUpOff ? kUpOff : kUpOn);
}

void CTvxCtDlg::ReadControls() {
  for (int i = 0; i < kCtCount; ++i) m_nCheck[i] = IsDlgButtonChecked(kCheckBox + i) == BST_CHECKED;
  auto sel = [this](UINT id) {
    const int i = static_cast<int>(SendDlgItemMessage(id, CB_GETCURSEL));
    return i < 0 ? 0 : i;
  };
  m_nColour = sel(kColourList);
  m_nStyle = sel(kStyleList);
  m_nJust = sel(kJustList);
  for (int i = 0; i < kTxtCount; ++i) GetDlgItemText(kHeightEdit + i, m_text[i]);
  m_nBackOff = IsDlgButtonChecked(kBackOff) == BST_CHECKED;
  m_nUpOff = IsDlgButtonChecked(kUpOff) == BST_CHECKED;
}

BOOL CTvxCtDlg::OnCommand(WPARAM wParam, LPARAM lParam) {
  const UINT id = LOWORD(wParam), code = HIWORD(wParam);
  if (m_nInitialising) return TRUE;
  if (code == BN_CLICKED && id >= kCheckBox && id < kCheckBox + kCtCount) {
    m_nCheck[id - kCheckBox] = IsDlgButtonChecked(id) == BST_CHECKED;
    Enable();
    return TRUE;
  }
  if (code == BN_CLICKED && id >= kBackOn && id <= kUpOff) {
    if (id <= kBackOff)
      m_nBackOff = id == kBackOff;
    else
      m_nUpOff = id == kUpOff;
    Enable();
    return TRUE;
  }
  if (code == CBN_SELCHANGE && id >= kColourList && id <= kJustList) {
    const int i = static_cast<int>(SendDlgItemMessage(id, CB_GETCURSEL));
    (id == kColourList ? m_nColour : id == kStyleList ? m_nStyle : m_nJust) = i < 0 ? 0 : i;
    return TRUE;
  }
  // ReadControls must run while the window still exists, or the typed values would be lost for the
  // next round. The ticks go into m_nCheck only, not into the stored setting.
  if (code == BN_CLICKED && id >= kRefButton && id <= kRefAll) {
    ReadControls();
    m_nRefIndex = static_cast<int>(id - kRefButton);
    m_nKeepStates = 1;
    m_nOutcome = 1;
    EndDialog(IDOK);
    return TRUE;
  }
  return CDialog::OnCommand(wParam, lParam);
}

void CTvxCtDlg::OnOK() {
  ReadControls();
  int bits = 0;
  for (int i = 0; i < kCtCount; ++i) bits |= (m_nCheck[i] ? 1 : 0) << i;
  Tvx_SetCfgCmnInt(L"TvxCHTXTStatus", bits);
  m_nOutcome = 0;
  EndDialog(IDOK);
}

void CTvxCtDlg::OnCancel() {
  m_nOutcome = -1;
  EndDialog(IDCANCEL);
}

// Holds one run of the command: what the reference picks found, the state of the text being
// changed, and the counts of MTEXT changes that were not possible, which Apply reports at the end.
class CFuncCHTEXT : public CDrag {
 public:
  explicit CFuncCHTEXT(CDrag** slot) { BeginJob(slot, kDragUsePrompt); }
  int Run();

 private:
  // False when the selection filter cannot be built.
  bool Apply(const CTvxCtDlg& dlg);
  void ChangeText(AcDbText* t, const CTvxCtDlg& dlg, AcDbObjectId style, double dimscale);
  void ChangeMText(AcDbMText* m, const CTvxCtDlg& dlg, AcDbObjectId style, double dimscale);
  void Reference(CTvxCtDlg& dlg);

  TvxTextAnchor m_before;
  AcGePoint3d m_location;
  unsigned m_nRefused = 0, m_nOblique = 0, m_nWidth = 0, m_nBackward = 0, m_nUpsideDown = 0;
  // What the reference picks of this run found last.
  int m_nLastStyle = 0, m_nLastJust = 0;
  // Until a TEXT has been picked, a reference to all attributes from an MTEXT gives empty edits
  // for these two and OFF for both switches.
  CString m_lastOblique, m_lastWidth;
  int m_nLastBackOff = 1, m_nLastUpOff = 1;
};

// Measures the string with its height only; the list carries no style and no width factor. The
// extent is taken along x, and a failed measurement counts as width 0.
double TextWidth(const AcDbText* t) {
  resbuf* args = acutBuildList(1, t->textStringConst(), 40, t->height(), RTNONE);
  if (!args) return 0;
  ads_point lo = {0, 0, 0}, hi = {0, 0, 0};
  const int rc = acedTextBox(args, lo, hi);
  acutRelRb(args);
  return rc == RTNORM ? std::fabs(hi[0] - lo[0]) : 0;
}

// The text is first given to Tvx_TextValue and parsed as a plain number only when that fails.
// Degrees become radians, 90 giving 1.5708, and sizes below 1e-8 are made exactly 0.
double Angle(const CString& text) {
  double v = 0;
  if (!Tvx_TextValue(text, &v)) v = Number(text);
  if (std::fabs(v) < 1e-8) v = 0;
  return v * kPi / 180.0;
}

void CFuncCHTEXT::ChangeText(AcDbText* t, const CTvxCtDlg& dlg, AcDbObjectId style, double dimscale) {
  const int* on = dlg.m_nCheck;
  if (on[kCtColour]) t->setColorIndex(static_cast<Adesk::UInt16>(Tvx_ColourOfEntry(dlg.m_nColour)), true);
  if (on[kCtStyle] && !style.isNull()) t->setTextStyle(style);
  if (on[kCtJustification]) {
    const TvxJustification& j = kTvxJustifications[dlg.m_nJust];
    t->setVerticalMode(static_cast<AcDb::TextVertMode>(j.vertical));
    t->setHorizontalMode(static_cast<AcDb::TextHorzMode>(j.horizontal));
  }
  if (on[kCtHeight]) t->setHeight(Number(dlg.m_text[kTxtHeight]) * dimscale);
  if (on[kCtAngle]) t->setRotation(Angle(dlg.m_text[kTxtAngle]));
  if (on[kCtOblique]) t->setOblique(Number(dlg.m_text[kTxtOblique]) * kPi / 180.0);
  if (on[kCtWidth]) t->setWidthFactor(Number(dlg.m_text[kTxtWidth]));
  if (on[kCtBackward]) t->mirrorInX(dlg.m_nBackOff == 0);
  if (on[kCtUpsideDown]) t->mirrorInY(dlg.m_nUpOff == 0);
}

// Sets what an MTEXT can take and counts the rest. A ticked oblique angle, width factor, backward
// or upside-down setting adds one to its counter for this MTEXT and changes nothing.
void CFuncCHTEXT::ChangeMText(AcDbMText* m, const CTvxCtDlg& dlg, AcDbObjectId style, double dimscale) {
  const int* on = dlg.m_nCheck;
  if (on[kCtColour]) m->setColorIndex(static_cast<Adesk::UInt16>(Tvx_ColourOfEntry(dlg.m_nColour)), true);
  if (on[kCtStyle] && !style.isNull()) m->setTextStyle(style);
  if (on[kCtHeight]) m->setTextHeight(Number(dlg.m_text[kTxtHeight]) * dimscale);
  // The call is tried with the row's attachment and its status decides, so a refused value costs
  // only the justification; the other ticked attributes still take effect.
  if (on[kCtJustification] &&
      m->setAttachment(static_cast<AcDbMText::AttachmentPoint>(kTvxJustifications[dlg.m_nJust].attachment)) !=
          Acad::eOk)
    ++m_nRefused;
  if (on[kCtAngle]) m->setRotation(Angle(dlg.m_text[kTxtAngle]));
  if (on[kCtOblique]) ++m_nOblique;
  if (on[kCtWidth]) ++m_nWidth;
  if (on[kCtBackward]) ++m_nBackward;
  if (on[kCtUpsideDown]) ++m_nUpsideDown;
}

// Turns the list index into an id through the name, and gives a null id when the index is outside
// the list, the table cannot be opened or the name is not in it.
AcDbObjectId StyleId(const CTvxCtDlg& dlg) {
  AcDbObjectId id;
  if (dlg.m_nStyle < 0 || dlg.m_nStyle >= static_cast<int>(dlg.m_styles.size())) return id;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  AcDbTextStyleTable* table = nullptr;
  if (!db || db->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) return id;
  if (table->getAt(dlg.m_styles[static_cast<std::size_t>(dlg.m_nStyle)], id) != Acad::eOk) id = AcDbObjectId::kNull;
  table->close();
  return id;
}

// Asks for the selection and changes an entity in two openings: the first sets the attributes, the
// second puts the anchor back after the new justification has been closed in. Cancelling or
// selecting nothing is not a failure and returns true.
bool CFuncCHTEXT::Apply(const CTvxCtDlg& dlg) {
  resbuf* filter = acutBuildList(RTDXF0, L"TEXT,MTEXT", RTNONE);
  if (!filter) return false;
  ArxCmdSetText(L"変更するオブジェクトを選択:");
  ArxCmdNotifyNULL(1);
  ads_name ss;
  const int rc = acedSSGet(nullptr, nullptr, nullptr, filter, ss);
  ArxCmdNotifyNULL(0);
  acutRelRb(filter);
  Adesk::Int32 n = 0;
  // ss is valid only after RTNORM; n stays 0 otherwise, and the release further down has the same
  // condition.
  if (rc == RTNORM) acedSSLength(ss, &n);
  if (n > 0) {
    ArxCmdSetText(L"文字属性変更中! しばらくお待ち下さい.");
    // A style the table lacks leaves every text's style as it is: a null style would break them.
    const AcDbObjectId style = dlg.m_nCheck[kCtStyle] ? StyleId(dlg) : AcDbObjectId::kNull;
    const double dimscale = DimScale();
    const int j = dlg.m_nJust;
    for (Adesk::Int32 i = 0; i < n; ++i) {
      ads_name name;
      AcDbObjectId id;
      if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) continue;
      AcDbEntity* e = nullptr;
      // An entity that cannot be opened for writing, such as one on a locked layer, is skipped
      // without a message.
      if (acdbOpenAcDbEntity(e, id, AcDb::kForWrite) != Acad::eOk) continue;
      AcDbText* t = AcDbText::cast(e);
      AcDbMText* m = AcDbMText::cast(e);
      if (t) {
        // Measured before ChangeText, because new modes, height or style change the width and can
        // move the points.
        m_before = Tvx_TextAnchorOf(t->position(), t->alignmentPoint(), TextWidth(t));
        ChangeText(t, dlg, style, dimscale);
      } else if (m) {
        m_location = AcGePoint3d(m->location().x, m->location().y, 0);
        ChangeMText(m, dlg, style, dimscale);
      }
      e->close();
      if (!dlg.m_nCheck[kCtJustification] || acdbOpenAcDbEntity(e, id, AcDb::kForWrite) != Acad::eOk) continue;
      if ((t = AcDbText::cast(e)) != nullptr) {
        const TvxReanchor r = Tvx_ReanchorText(j, m_before);
        if (r.which == TvxReanchor::kAlignment)
          t->setAlignmentPoint(r.point);
        else if (r.which == TvxReanchor::kInsertion)
          t->setPosition(r.point);
      } else if ((m = AcDbMText::cast(e)) != nullptr && Tvx_ReanchorMText(j)) {
        m->setLocation(m_location);
      }
      e->close();
    }
  }
  if (rc == RTNORM) acedSSFree(ss);
  if (m_nRefused) acutPrintf(L"\nMTEXTで<<%s>>変換はできません. <<対象　%d個>>", kTvxJustifications[dlg.m_nJust].name, m_nRefused);
  if (m_nOblique) acutPrintf(L"\nMTEXTで傾斜角は変更できません. <<対象　%d個>>", m_nOblique);
  if (m_nWidth) acutPrintf(L"\nMTEXTで幅・高さ比は変更できません. <<対象　%d個>>", m_nWidth);
  if (m_nBackward) acutPrintf(L"\nMTEXTで前後は変更できません. <<対象　%d個>>", m_nBackward);
  if (m_nUpsideDown) acutPrintf(L"\nMTEXTで上下は変更できません. <<対象　%d個>>", m_nUpsideDown);
  return true;
}

int ErrNo() {
  resbuf rb{};
  return acedGetVar(L"ERRNO", &rb) == RTNORM && rb.restype == RTSHORT ? rb.resval.rint : 0;
}

// Reads a picked text into the dialog's members for the attribute in m_nRefIndex. The early
// returns leave dlg as it was, so Run shows the dialog again with its former values.
void CFuncCHTEXT::Reference(CTvxCtDlg& dlg) {
  ArxCmdSetText(L"参照する文字列を指示:");
  AcDbEntity* e = nullptr;
  for (;;) {
    ads_name name;
    ads_point at;
    ArxCmdNotifyNULL(1);
    const int rc = acedEntSel(L"参照する文字列を指示:", name, at);
    ArxCmdNotifyNULL(0);
    // With ERRNO 7, a pick that found no object, the question is repeated; another failure leaves
    // the function. A picked entity that is no text is closed and the question is repeated too.
    bool again = rc == RTERROR && ErrNo() == 7;
    if (!again && rc != RTNORM) return;
    if (!again) {
      AcDbObjectId id;
      if (acdbGetObjectId(id, name) != Acad::eOk || acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) return;
      if (AcDbText::cast(e) || AcDbMText::cast(e)) break;
      e->close();
      e = nullptr;
    }
    acutPrintf(L"文字列を選択してください．");
    Status(L"文字列を選択してください．");
  }
  acedRestoreStatusBar();
  const double dimscale = DimScale();
  int colour = 0, just = -1;
  AcDbObjectId style;
  double height = 0, rotation = 0;
  const bool text = AcDbText::cast(e) != nullptr;
  if (const AcDbText* t = AcDbText::cast(e)) {
    colour = t->colorIndex();
    style = t->textStyle();
    just = Tvx_JustificationOfText(t->horizontalMode(), t->verticalMode());
    height = t->height();
    rotation = t->rotation();
    m_lastOblique = Formatted(t->oblique() * 180.0 / kPi);
    m_lastWidth = Formatted(t->widthFactor());
    m_nLastBackOff = t->isMirroredInX() ? 0 : 1;
    m_nLastUpOff = t->isMirroredInY() ? 0 : 1;
  } else if (const AcDbMText* m = AcDbMText::cast(e)) {
    colour = m->colorIndex();
    style = m->textStyle();
    just = Tvx_JustificationOfMText(m->attachment());
    height = m->textHeight();
    rotation = m->rotation();
  }
  e->close();
  CString styleName;
  AcDbTextStyleTableRecord* rec = nullptr;
  if (acdbOpenObject(rec, style, AcDb::kForRead) == Acad::eOk) {
    const ACHAR* n = nullptr;
    if (rec->getName(n) == Acad::eOk && n) styleName = n;
    rec->close();
  }
  // A style that is not in the dialog's list leaves m_nLastStyle at the one found before, or at 0.
  // The same holds for a justification without a row.
  for (std::size_t i = 0; i < dlg.m_styles.size(); ++i)
    if (dlg.m_styles[i] == styleName) {
      m_nLastStyle = static_cast<int>(i);
      break;
    }
  if (just >= 0) m_nLastJust = just;
  const int k = dlg.m_nRefIndex;
  const bool all = k == kRefAllIndex;
  if (all || k == kCtColour) dlg.m_nColour = Tvx_EntryOfColour(colour);
  if (all || k == kCtStyle) dlg.m_nStyle = m_nLastStyle;
  if (all || k == kCtJustification) dlg.m_nJust = m_nLastJust;
  // The reverse of the scaling in ChangeText: a height of 250 at a DIMSCALE of 100 shows as 2.5,
  // and OK multiplies it back to 250.
  if (all || k == kCtHeight) dlg.m_text[kTxtHeight] = Formatted(height / dimscale);
  if (all || k == kCtAngle) dlg.m_text[kTxtAngle] = Formatted(rotation * 180.0 / kPi);
  // From an MTEXT these come from the last TEXT picked in this run.
  if (all || (text && k == kCtOblique)) dlg.m_text[kTxtOblique] = m_lastOblique;
  if (all || (text && k == kCtWidth)) dlg.m_text[kTxtWidth] = m_lastWidth;
  if (all || (text && k == kCtBackward)) dlg.m_nBackOff = m_nLastBackOff;
  if (all || (text && k == kCtUpsideDown)) dlg.m_nUpOff = m_nLastUpOff;
}

// Alternates between dialog and reference picks until OK or cancel. Gives RTNORM also after a
// cancel, RTERROR when Apply cannot build its filter and 0 when the dialog cannot be created.
int CFuncCHTEXT::Run() {
  CAcModuleResourceOverride resources(TextInstance());
  CTvxCtDlg dlg(acedGetAcadFrame());
  int result = RTNORM;
  for (;;) {
    dlg.m_nOutcome = -1;
    const INT_PTR rc = dlg.DoModal();
    if (rc == -1) {
      acutPrintf(L"\n[Tvxｴﾗｰ]文字属性変更ﾀﾞｲｱﾛｸﾞの生成に失敗.");
      result = 0;
      break;
    }
    if (rc != IDOK || dlg.m_nOutcome < 0) break;
    if (dlg.m_nOutcome == 0) {
      if (!Apply(dlg)) result = RTERROR;
      break;
    }
    Reference(dlg);
  }
  acedCommandS(RTNONE);
  acedRestoreStatusBar();
  return result;
}

}  // namespace

// The job that was current before is put back at the end. The restore comes after the delete,
// which makes it the last write to the slot.
void Tvx_CmdChText() {
  TvxTextModuleState& state = Tvx_TextState();
  CDrag* outer = state.current;
  auto* work = new CFuncCHTEXT(&state.current);
  state.current = work;
  work->Run();
  delete work;
  state.current = outer;
}
