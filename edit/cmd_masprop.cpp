// TVX_MASPROP: section properties of picked closed profiles about their centroid and a measuring
// point, with the result dialog, the report and its placement; or the detection of line and arc
// ends that nearly meet.
#include "cmd_masprop.h"

#include <algorithm>
#include <cmath>

#include "CReference.h"
#include "cdrag.h"
#include "edit_commands.h"
#include "edit_docdata.h"
#include "edit_hostcmd.h"
#include "edit_utils.h"
#include "lisp_filehelp.h"
#include "work_file.h"
#include "cmd_deldup.h"
#include "section_circle.h"
#include "section_dialogs.h"
#include "section_extents.h"
#include "section_profiles.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_productname.h"
#include "tvx_scale.h"
#include "tvx_settings.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
// Any phase above 9 ends the loop in Run; the phases in use are 0, 1 and 2.
constexpr int kFinished = 999;
const TCHAR kCancel[] = {3, 0};

CDrag* g_pCurrent = nullptr;

// Kept while the module is loaded.
struct MasPropMemory {
  int mode = 0;
  int place = 0;
  int alignment = 0;
  CString height, spacing, style;
  int showPoint = 0;
};
MasPropMemory g_memory;

TvxSectionRecord g_record;

void SetShort(const TCHAR* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

void SetText(const TCHAR* name, const CString& value) {
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<TCHAR*>((LPCTSTR)value);
  acedSetVar(name, &rb);
}

CString RToS(double value, int precision) {
  TCHAR text[64] = L"";
  Tvx_RToS(value, 2, precision, text, 64);
  return text;
}

// A marker point in the colour, CECOLOR kept.
void Marker(const AcGePoint3d& ucsPoint, const TCHAR* colour, int pdmode, double pdsize, const TCHAR* snap) {
  // The point takes the current colour, so that is saved as text and set back afterwards. A
  // negative pdmode leaves PDMODE as it is; a negative PDSIZE is read by the host as a percentage
  // of the viewport size.
  const CString saved = Tvx_VarText(L"CECOLOR");
  TvxTokens().Str(L"_.COLOR").Str(colour).Run();
  if (pdmode >= 0) SetShort(L"PDMODE", pdmode);
  Tvx_SetRealVar(L"PDSIZE", pdsize);
  TvxTokens().Str(L"_.POINT").Str(snap).Point(ucsPoint).Run();
  SetText(L"CECOLOR", saved);
}

// The first element of a figure pair is its kind text, the second its entity.
bool FigureEntity(const resbuf* figure, ads_name out) {
  if (!figure || !figure->rbnext || figure->rbnext->restype != RTENAME) return false;
  out[0] = figure->rbnext->resval.rlname[0];
  out[1] = figure->rbnext->resval.rlname[1];
  return true;
}

// The radius is written only when the entity has a group 40, so the caller sets a start value. An
// empty type means that none could be read, which Measure uses to skip the figure.
CString EntityType(const ads_name ent, double* radius) {
  CString type;
  resbuf* list = acdbEntGet(ent);
  for (resbuf* rb = list; rb; rb = rb->rbnext) {
    if (rb->restype == 0 && rb->resval.rstring) type = rb->resval.rstring;
    if (rb->restype == 40 && radius) *radius = rb->resval.rreal;
  }
  acutRelRb(list);
  return type;
}

// ---- the detection of gaps ----------------------------------------------------------------------

std::vector<AcGePoint3d> EndPoints(const ads_name ss) {
  // Lines give their two ends and arcs the ends computed from centre, radius and angles, in the
  // UCS. Other kinds in the selection add nothing, and an unreadable set gives an empty list.
  std::vector<AcGePoint3d> points;
  Adesk::Int32 n = 0;
  if (acedSSLength(ss, &n) != RTNORM) return points;
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name ent;
    if (acedSSName(ss, i, ent) != RTNORM) continue;
    resbuf* list = acdbEntGet(ent);
    CString type;
    const resbuf *g10 = nullptr, *g11 = nullptr;
    double radius = 0, start = 0, end = 0;
    for (const resbuf* rb = list; rb; rb = rb->rbnext) {
      if (rb->restype == 0 && rb->resval.rstring) type = rb->resval.rstring;
      if (rb->restype == 10) g10 = rb;
      if (rb->restype == 11) g11 = rb;
      if (rb->restype == 40) radius = rb->resval.rreal;
      if (rb->restype == 50) start = rb->resval.rreal;
      if (rb->restype == 51) end = rb->resval.rreal;
    }
    if (type == L"LINE" && g10 && g11) {
      points.push_back(Tvx_EntityPointToUcs(ent, g10));
      points.push_back(Tvx_EntityPointToUcs(ent, g11));
    } else if (type == L"ARC" && g10) {
      for (double a : {start, end}) {
        // The copy of the centre is moved along the angle before the conversion, because centre
        // and angles are given in the arc's own coordinate system: centre (10, 0), radius 5 and
        // angle pi / 2 give (10, 5).
        resbuf p = *g10;
        p.rbnext = nullptr;
        p.resval.rpoint[0] += radius * std::cos(a);
        p.resval.rpoint[1] += radius * std::sin(a);
        points.push_back(Tvx_EntityPointToUcs(ent, &p));
      }
    }
    acutRelRb(list);
  }
  return points;
}

}  // namespace

// The distances go through a 10-place text, as the limits were typed.
std::vector<AcGePoint3d> TvxFindGaps(const std::vector<AcGePoint3d>& ends, double lower, double upper) {
  // Every pair is compared once, and the first end of a matching pair is taken. Three ends that
  // all lie near each other form the pairs 0-1, 0-2 and 1-2 and give three entries, end 0 twice,
  // so the result counts pairs, not places.
  std::vector<AcGePoint3d> result;
  for (size_t i = 0; i < ends.size(); ++i)
    for (size_t j = i + 1; j < ends.size(); ++j) {
      TCHAR text[64] = L"";
      acdbRToS(ends[i].distanceTo(ends[j]), 2, 10, text);
      const double d = _wtof(text);
      // Both limits belong to the range. A distance of 0.30000000000000004 has become 0.3 by the
      // rounding and still meets an upper limit of 0.3.
      if (lower <= d && d <= upper) result.push_back(ends[i]);
    }
  return result;
}

void TvxReportGaps(const ads_name ss, double lower, double upper) {
  const std::vector<AcGePoint3d> gaps = TvxFindGaps(EndPoints(ss), lower, upper);
  if (gaps.empty()) {
    acedAlert(L"不連続な点は見つかりませんでした。");
  } else {
    SetShort(L"PDMODE", 34);
    Tvx_SetRealVar(L"PDSIZE", -1.5);
    const CString saved = Tvx_VarText(L"CECOLOR");
    TvxTokens().Str(L"_.COLOR").Str(L"1").Run();
    for (const AcGePoint3d& p : gaps) TvxTokens().Str(L"_.POINT").Str(L"NON").Point(p).Run();
    SetText(L"CECOLOR", saved);
    CString message;
    message.Format(L"%d 個の不連続な点を検出しました。", static_cast<int>(gaps.size()));
    acedAlert(message);
  }
  TvxInvokeRedraw();
}

// Fills the style combo box and shows the wanted style in it, matching without regard to case. If
// that style is empty or not in the drawing, the current TEXTSTYLE is shown and also written back
// to styleName, so the caller ends up with the style on display. Returns the number of styles
// listed.
int TvxFillSectionStyleList(CString* styleName) {
  CString& style = *styleName;
  TvxDlgClrCmbList(1);
  std::vector<CString> styles;
  AcDbTextStyleTable* table = nullptr;
  if (acdbHostApplicationServices()->workingDatabase()->getTextStyleTable(table, AcDb::kForRead) == Acad::eOk) {
    AcDbTextStyleTableIterator* it = nullptr;
    table->newIterator(it);
    for (; it && !it->done(); it->step()) {
      AcDbTextStyleTableRecord* rec = nullptr;
      if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk) continue;
      const ACHAR* name = nullptr;
      rec->getName(name);
      if (name && *name) {
        styles.push_back(name);
        TvxDlgAddCmbList(1, name);
      }
      rec->close();
    }
    delete it;
    table->close();
  }
  bool shown = false;
  if (!style.IsEmpty())
    for (const CString& name : styles)
      if (name.CompareNoCase(style) == 0) {
        TvxDlgSetCmbText(1, name);
        shown = true;
        break;
      }
  if (!shown) {
    resbuf rb{};
    if (acedGetVar(L"TEXTSTYLE", &rb) == RTNORM && rb.restype == RTSTR) {
      style = rb.resval.rstring;
      acutDelString(rb.resval.rstring);
      TvxDlgSetCmbText(1, style);
    }
  }
  return static_cast<int>(styles.size());
}

// Turns the setting into the option word for TEXT: 0 gives no word, which leaves the lines left
// aligned, 1 gives M and 2 gives R. Any other setting asks the user, and an answer without a
// keyword means left.
CString TvxReportAlignment(int alignment, int answerSize) {
  if (alignment == 0) return CString();
  if (alignment == 1) return L"M";
  if (alignment == 2) return L"R";
  acedInitGet(0, L"M R");
  std::vector<TCHAR> keyword(static_cast<size_t>(answerSize) + 1, 0);
  if (acedGetKword(L"\n配置方法の選択<ﾘﾀｰﾝ=左揃,M=中央,R=右揃> :", keyword.data(), keyword.size()) == RTNORM) return keyword.data();
  return CString();
}

// Report lines as "_.TEXT" from the base point: the style's fixed height wins (with a notice), a
// vertical style turns the lines by -90 degrees, a height or spacing not above 0 is asked for.
int TvxPlaceReportLines(FILE* f, const AcGePoint3d& base, const CString& alignment, const CString& style,
                        double heightSetting, double spacingSetting, size_t maxChars) {
  SetText(L"TEXTSTYLE", style);
  double rotation = 0, fixed = 0;
  bool found = false;
  AcDbTextStyleTable* table = nullptr;
  if (acdbHostApplicationServices()->workingDatabase()->getTextStyleTable(table, AcDb::kForRead) != Acad::eOk) {
    acutPrintf(L"\n文字スタイルデータの取得に失敗しました。");
    return kTvxNoStyleTable;
  }
  AcDbTextStyleTableIterator* it = nullptr;
  table->newIterator(it);
  for (; it && !it->done() && !found; it->step()) {
    AcDbTextStyleTableRecord* rec = nullptr;
    if (it->getRecord(rec, AcDb::kForRead) != Acad::eOk) continue;
    const ACHAR* name = nullptr;
    rec->getName(name);
    if (name && style.CompareNoCase(name) == 0) {
      found = true;
      fixed = rec->textSize();
      if (rec->isVertical()) rotation = -90;
    }
    rec->close();
  }
  delete it;
  table->close();
  if (fixed > 0)
    acutPrintf(L"\n文字ｽﾀｲﾙ[%s]には文字高さ(%f)が指定されています.\n文字の高さは文字ｽﾀｲﾙが優先されます.",
               (LPCTSTR)style, fixed);
  double height = fixed;
  if (fixed <= 0) {
    height = heightSetting;
    if (height <= 0) {
      TCHAR common[256] = L"";
      Tvx_GetCfgCmnStr(L"TvxTextHeight", common, L"3.2");
      // Cut to a whole number: a setting of 3.2 is offered as 3.
      const double offered = std::floor(_wtof(common));
      const CString offeredText = RToS(offered, 6);
      CString prompt;
      prompt.Format(L"\n文字高を入力 <%s> :", (LPCTSTR)offeredText);
      double typed = 0;
      height = acedGetReal(prompt, &typed) == RTNORM && typed > 0 ? typed : offered;
    }
  }
  double spacing = spacingSetting;
  if (spacing <= 0) {
    CString prompt;
    // One and a half heights is the offer, 4.5 for a height of 3; Enter, a cancel or a value not
    // above 0 takes it.
    prompt.Format(L"\n改行間隔を入力 <%s> :", (LPCTSTR)RToS(height * 1.5, 2));
    double typed = 0;
    spacing = acedGetReal(prompt, &typed) == RTNORM && typed > 0 ? typed : height * 1.5;
  }
  AcGePoint3d at = base;
  // The lines advance at right angles to the text. With rotation 0 the step points to -90 degrees,
  // so the next line is below; with -90 for a vertical style it points to -180 degrees, so the
  // next line is to the left.
  const double step = (rotation - 90) * kPi / 180;
  std::wstring line;
  int last = RTNORM;
  while (tvx_read_line(f, line)) {
    CString text(line.substr(0, maxChars).c_str());
    text.Trim();
    TvxTokens tokens;
    // The answers follow the order of TEXT's prompts: alignment, point, height, rotation, text.
    // With a fixed style height TEXT does not ask for one, and a height sent anyway would be taken
    // as the rotation.
    tokens.Str(L"_.TEXT");
    if (!alignment.IsEmpty()) tokens.Str(alignment);
    tokens.Str(L"non").Point(at);
    if (fixed <= 0) tokens.Real(height);
    tokens.Real(rotation).Str(text);
    last = tokens.Run();
    at += AcGeVector3d(spacing * std::cos(step), spacing * std::sin(step), 0);
  }
  return last;
}

namespace {

// The Z key during the detection selection cancels it so that the limits can be set.
bool g_limitKey = false;
// Sees the host's window messages while PhaseDetectSelect has it registered. Returning true keeps
// the Z from reaching the selection prompt as input.
bool FilterLimitKey(MSG* msg) {
  if (msg->message != WM_CHAR || (msg->wParam != L'Z' && msg->wParam != L'z')) return false;
  g_limitKey = true;
  Tvx_SendCommandString(kCancel);
  return true;
}

// One run of the command as a small state machine: m_nMode chooses properties (0) or gap detection
// (1), m_nPhase the step within it. In mode 0 the origin is asked for, then the profiles are
// picked, measured and shown, and last the report may be placed. Tiles change the state and may
// cancel the waiting prompt; the phase method then sorts out why it was cancelled.
class CFuncMP : public CDrag {
 public:
  CFuncMP();
  ~CFuncMP() override;
  int Run();
  void OnDialogText(int item, const TCHAR* text);
  void OnDialogTile(int tile);
  void PickTextValue();
  bool HasPendingRequest() const { return m_nRequest != 0; }

 private:
  void UpdateTiles(int mode, int phase);
  void Interrupt();
  int FillStyleList();
  int SelectMaterial();
  int SetDetectionLimits();
  void PhaseOrigin();
  void PhaseProfiles();
  void PhaseDetectSelect();
  void Measure(const resbuf* figures);
  void MeasureExtents(const resbuf* figures);
  void RunEngine(const std::vector<TvxSectionSegment>& segments);
  int ShowResults();
  void PickMeasuringPoint();
  void PlaceReport(const CString& path);
  void TakeMaterial(int index);

  CMp1Dlg* m_pResultDlg = nullptr;
  CMp2Dlg* m_pMaterialDlg = nullptr;
  CMp3Dlg* m_pLimitDlg = nullptr;
  int m_nMode = 0;
  int m_nSwitch = 0;
  int m_nAlignment = 0;
  CString m_strHeight, m_strSpacing, m_strStyle;
  double m_dHeight = 0, m_dSpacing = 0;
  int m_bPlace = 0;
  // 1 asks for the text height and 2 for the line spacing to be measured in the drawing; 0 means
  // no request.
  int m_nRequest = 0;
  int m_nPhase = 0;
  // 0 no prompt, 1 a prompt that Interrupt may cancel, 2 cancelled by a tile or the Z key.
  int m_nInputState = 0;
  bool m_bMarker = false;
  ads_name m_pieces = {0, 0};
  bool m_bPiecesInUse = false;
  double m_dUpper = 0, m_dLower = 0;
  resbuf* m_pSavedVars = nullptr;
};

CFuncMP* Current() {
  return static_cast<CFuncMP*>(g_pCurrent);
}

int OnTextCallback(int item, const TCHAR* text) {
  CFuncMP* work = Current();
  if (!work) return 0;
  work->OnDialogText(item, text);
  return 1;
}

void OnTileCallback(int tile) {
  if (CFuncMP* work = Current()) work->OnDialogTile(tile);
}

CFuncMP::CFuncMP() {
  m_strDlgKey = L"CMDPROP";
  BeginJob(&g_pCurrent, kDragCmdDialog);
  m_nMode = g_memory.mode;
  m_bPlace = g_memory.place;
  m_nAlignment = g_memory.alignment;
  m_strHeight = g_memory.height;
  m_strSpacing = g_memory.spacing;
  m_strStyle = g_memory.style;
  // No height is kept yet, as on the first run: it comes from the common settings, and the spacing
  // is one and a half times it, 4.8 for 3.2.
  if (m_strHeight.IsEmpty()) {
    TCHAR height[256] = L"";
    Tvx_GetCfgCmnStr(L"TvxTextHeight", height, L"3.2");
    m_strHeight = height;
    m_strSpacing = RToS(_wtof(height) * 1.5, 2);
  }
  m_dHeight = _wtof(m_strHeight);
  m_dSpacing = _wtof(m_strSpacing);
}

CFuncMP::~CFuncMP() {
  g_memory.mode = m_nMode;
  g_memory.place = m_bPlace;
  g_memory.alignment = m_nAlignment;
  if (!m_strHeight.IsEmpty()) g_memory.height = m_strHeight;
  if (!m_strSpacing.IsEmpty()) g_memory.spacing = m_strSpacing;
  if (!m_strStyle.IsEmpty()) g_memory.style = m_strStyle;
  delete m_pResultDlg;
  delete m_pMaterialDlg;
  delete m_pLimitDlg;
  acutRelRb(m_pSavedVars);
}

void CFuncMP::Interrupt() {
  if (m_nInputState != 1) return;
  m_nInputState = 2;
  Tvx_SendCommandString(kCancel);
}

void CFuncMP::OnDialogText(int item, const TCHAR* text) {
  if (item == 5) {
    m_strHeight = text;
    m_dHeight = _wtof(text);
  } else if (item == 7) {
    m_strSpacing = text;
    m_dSpacing = _wtof(text);
  } else if (item == 101 && text && *text) {
    m_strStyle = text;
  }
}

void CFuncMP::OnDialogTile(int tile) {
  switch (tile) {
    case 1:
    case 2:
      m_nMode = tile - 1;
      Interrupt();
      break;
    case 3:
      SelectMaterial();
      break;
    case 4:
      SetDetectionLimits();
      break;
    case 5:
      // The caption names the state the button leads to, not the one in force. The A goes to the
      // prompt of the profile pick, the one phase in which UpdateTiles enables this tile.
      m_nSwitch = !m_nSwitch;
      TvxDlgSetTileText(5, m_nSwitch ? L"実体に切替" : L"島抜きに切替");
      Tvx_SendCommandString(L"A\n");
      break;
    case 6:
      m_bPlace = !m_bPlace;
      if (m_bPlace) {
        TvxDlgModeTextById(2, 1, 1);
      } else {
        TvxDlgModeTextById(2, 0, 1);
        TvxDlgModeTextById(2, 1, 0);
        TvxDlgModeTileById(6, 1);
      }
      break;
    case 7:
    case 8:
    case 9:
      m_nAlignment = tile - 7;
      break;
    case 10:
    case 11:
      // Tile 10 gives request 1 and tile 11 request 2. The cancelled prompt finds the request and
      // calls PickTextValue. m_nInputState is left alone, since 2 would make PhaseOrigin return
      // before it looks at the request.
      m_nRequest = tile - 9;
      Tvx_SendCommandString(kCancel);
      break;
    default:
      break;
  }
}

// Sets which tiles are enabled for the mode and phase. In mode 1 material, switch and placement
// are closed and the limits open; in mode 0 the material stays open up to the profile pick, and
// the switch belongs to that pick alone.
void CFuncMP::UpdateTiles(int mode, int phase) {
  TvxDlgSetTileById(mode + 1, 1);
  TvxDlgModeTileById(1, phase == 0);
  TvxDlgModeTileById(2, phase == 0);
  if (mode == 1) {
    TvxDlgModeTileById(3, 0);
    TvxDlgModeTileById(4, 1);
    TvxDlgModeTileById(5, 0);
    TvxDlgModeTextById(2, 0, 1);
    return;
  }
  TvxDlgModeTileById(3, phase == 0 || phase == 1);
  TvxDlgModeTileById(4, 0);
  TvxDlgModeTileById(5, phase == 1);
  TvxDlgModeTextById(2, m_bPlace ? 1 : 0, 1);
  if (!m_bPlace) TvxDlgModeTileById(6, 1);
}

int CFuncMP::FillStyleList() {
  return TvxFillSectionStyleList(&m_strStyle);
}

void CFuncMP::TakeMaterial(int index) {
  const TvxMaterialTable& t = m_pMaterialDlg->m_table;
  if (index < 0 || index >= static_cast<int>(t.names.size())) return;
  g_record.material = t.names[index];
  g_record.density = t.densities[index];
}

// Returns -2 without a dialog object, -1 when it was not confirmed, and otherwise the table's
// selected index. The resource override makes MFC look for the dialog in the module given by
// Tvx_EditInstance and lasts until the method returns.
int CFuncMP::SelectMaterial() {
  if (!m_pMaterialDlg) return -2;
  CAcModuleResourceOverride resources(Tvx_EditInstance());
  m_pMaterialDlg->m_bOk = false;
  m_pMaterialDlg->m_bInitialising = true;
  if (m_pMaterialDlg->DoModal() != IDOK || !m_pMaterialDlg->m_bOk) return -1;
  // The edits' material is current for this command, saved or not.
  g_record.material = m_pMaterialDlg->m_strName;
  g_record.density = m_pMaterialDlg->m_strDensity;
  return m_pMaterialDlg->m_table.selected;
}

int CFuncMP::SetDetectionLimits() {
  if (!m_pLimitDlg) return 0;
  CAcModuleResourceOverride resources(Tvx_EditInstance());
  m_pLimitDlg->m_bOk = false;
  m_pLimitDlg->m_bInitialising = true;
  if (m_pLimitDlg->DoModal() != IDOK || !m_pLimitDlg->m_bOk) return 0;
  m_dUpper = _wtof(m_pLimitDlg->m_strUpper);
  m_dLower = _wtof(m_pLimitDlg->m_strLower);
  return 1;
}

// Measures the requested height or spacing in the drawing and stores it as number and as text. The
// measured length is divided by the dimension scale: 320 at a scale of 100 gives 3.2. A
// measurement that is broken off leaves the old value.
void CFuncMP::PickTextValue() {
  TvxDlgModeTextById(1, 0, 1);
  TvxDlgModeTextById(2, 0, 1);
  CString* text = nullptr;
  double* value = nullptr;
  int item = 0;
  if (m_nRequest == 1) {
    ArxCmdSetText(L"文字高さを指示 :");
    text = &m_strHeight;
    value = &m_dHeight;
    item = 5;
  } else if (m_nRequest == 2) {
    ArxCmdSetText(L"改行幅を指示 :");
    text = &m_strSpacing;
    value = &m_dSpacing;
    item = 7;
  }
  if (text) {
    CReference ref(3);
    ref.m_dValue = *value;
    if (ref.Run(L"または線分", false)) {
      *value = ref.m_dValue / Tvx_GetDimScale();
      TCHAR buf[64] = L"";
      acdbRToS(*value, 2, 4, buf);
      *text = buf;
      TvxDlgSetTextById(item, buf);
    }
  }
  // Cleared after a cancelled measurement too, otherwise the next cancel would be taken for the
  // same request.
  m_nRequest = 0;
  TvxDlgModeTextById(1, 1, 1);
  UpdateTiles(m_nMode, m_nPhase);
}

void CFuncMP::PhaseOrigin() {
  UpdateTiles(0, 0);
  m_nInputState = 1;
  acedInitGet(0, L"R C");
  ads_point point = {0, 0, 0};
  const int rc = acedGetPoint(nullptr, L"\n測定の原点を指示(R=材質設定/C=不連続点の検出) : ", point);
  if (m_nInputState == 2) {
    m_nInputState = 0;
    return;
  }
  m_nInputState = 0;
  if (rc == RTKWORD) {
    TCHAR keyword[134] = L"";
    acedGetInput(keyword, 134);
    if (_wcsicmp(keyword, L"R") == 0) {
      SelectMaterial();
    } else if (_wcsicmp(keyword, L"C") == 0) {
      m_nMode = 1;
      m_nPhase = 0;
      TvxDlgSetTileById(2, 1);
    }
    return;
  }
  // A cancel with a request pending comes from a tile and leaves the phase at 0, so the origin is
  // asked for again; one without it is the user's and ends the run.
  if (rc == RTCAN) {
    if (m_nRequest)
      PickTextValue();
    else
      m_nPhase = kFinished;
    return;
  }
  if (rc != RTNORM) {
    m_nPhase = kFinished;
    return;
  }
  const AcGePoint3d origin(point[0], point[1], point[2]);
  g_record.origin = origin;
  // The group opened by Run is ended before the mark is set. What follows (marker, moved UCS,
  // exploded profiles) is temporary, and PhaseProfiles goes back to this mark to remove it.
  TvxTokens().Str(L"_.UNDO").Str(L"E").Run();
  TvxTokens().Str(L"_.UNDO").Str(L"M").Run();
  TvxTokens().Str(L"_.COLOR").Str(L"12").Run();
  SetShort(L"PDMODE", 34);
  Tvx_SetRealVar(L"PDSIZE", -3.0);
  TvxTokens().Str(L"_.POINT").Str(L"non").Point(origin).Run();
  TvxTokens().Str(L"_.UCS").Str(L"O").Str(L"non").Point(origin).Run();
  acutRelRb(m_pSavedVars);
  // Saved before PLINETYPE is changed; Run restores the values at its end.
  m_pSavedVars = TvxSaveSysVars(L"OSMODE PLINETYPE");
  SetShort(L"PLINETYPE", 0);
  m_nPhase = 1;
  UpdateTiles(0, 1);
}

void CFuncMP::PhaseProfiles() {
  m_nInputState = 0;
  CDocData* data = Tvx_CurDocData();
  if (data) data->m_pActiveCommand = this;
  resbuf* figures = TvxPickClosedFigures();
  if (data) data->m_pActiveCommand = nullptr;
  if (!figures) {
    m_nPhase = kFinished;
    // UNDO Back without a mark would offer to undo everything, so it is sent only if there is one.
    if (Tvx_UndoMarks() > 0) {
      TvxTokens().Str(L"_.UNDO").Str(L"B").Run();
      TvxInvokeRedraw();
    }
    return;
  }
  Measure(figures);
  acutRelRb(figures);
  const int result = ShowResults();
  if (m_bPiecesInUse) {
    acedSSFree(m_pieces);
    m_bPiecesInUse = false;
  }
  if (Tvx_UndoMarks() > 0) {
    TvxTokens().Str(L"_.UNDO").Str(L"B").Run();
    TvxInvokeRedraw();
  }
  m_nPhase = result == 1 ? 2 : kFinished;
  if (result == 1) g_memory.showPoint = m_pResultDlg->m_bShowPoint;
}

void CFuncMP::RunEngine(const std::vector<TvxSectionSegment>& segments) {
  acutPrintf(L"\n計算中!");
  CString in, out, result;
  in.Format(L"%s\\inrt.dat", (LPCTSTR)g_record.tempFolder);
  out.Format(L"%s\\inrt.ret", (LPCTSTR)g_record.tempFolder);
  result.Format(L"%s\\result.dat", (LPCTSTR)g_record.tempFolder);
  FILE* f = Tvx_OpenWorkFile(in, L"w");
  bool ready = f != nullptr;
  if (f) {
    for (const TvxSectionSegment& s : segments) {
      // Five lines per segment: the end points divided by 10, then the bulge. The bulge is a ratio
      // and does not change with the unit; x1 = 250 is written as 25.
      for (double v : {s.x1 / 10, s.y1 / 10, s.x2 / 10, s.y2 / 10, s.bulge}) {
        TCHAR text[64] = L"";
        acdbRToS(v, 2, 15, text);
        fwprintf(f, L"%s\n", text);
      }
    }
    fwprintf(f, L"%c", 0x1A);
    fclose(f);
  }
  // The engine writes over the claimed name: one planted by another user is never handed to it.
  ready = ready && Tvx_ClaimWorkFile(out);
  if (ready) {
    resbuf* args = acutBuildList(RTSTR, (LPCTSTR)in, RTSTR, (LPCTSTR)out, 0);
    Tvxads_Inrt(args);
    acutRelRb(args);
  }
  // A result file that cannot be read leaves zeros, never the previous measurement's values.
  g_record.ClearCentroidSet();
  if (FILE* r = ready ? Tvx_OpenWorkFile(out, L"r") : nullptr) {
    std::vector<std::wstring> lines;
    std::wstring line;
    while (lines.size() < 14 && tvx_read_line(r, line)) lines.push_back(line);
    fclose(r);
    TvxTakeEngineResults(lines, &g_record);
  }
  if (FILE* f = Tvx_OpenWorkFile(result, L"w")) {
    tvx_fputws(Tvx_FormatResultData(g_record).c_str(), f);
    fclose(f);
  }
}

// Gathers the simple pieces of the figures in one set and takes from it two bounding boxes and the
// enclosing circle. Circles go in as they are; other figures are exploded, which removes them from
// the drawing until the undo in PhaseProfiles. So this has to come after everything that still
// needs the figures.
void CFuncMP::MeasureExtents(const resbuf* figures) {
  if (m_bPiecesInUse) MessageBoxW(adsw_acadMainWnd(), L"選択ｾｯﾄが解放されていません", Tvx_GetProductNameYear(), MB_OK);
  ads_name last = {0, 0};
  // Remembered before anything is exploded: EXPLODE appends its pieces to the drawing, so walking
  // on from here finds them.
  const bool hadLast = Tvx_LastEntity(last);
  ads_name set = {0, 0};
  acedSSAdd(nullptr, nullptr, set);
  for (const resbuf* f = figures; f && f->rbnext; f = f->rbnext->rbnext) {
    ads_name ent;
    if (!FigureEntity(f, ent)) continue;
    if (EntityType(ent, nullptr) == L"CIRCLE")
      acedSSAdd(ent, set, set);
    else
      TvxTokens().Str(L"_.EXPLODE").Str(L"NON").Entity(ent).Run();
  }
  ads_name ent;
  bool more = hadLast ? acdbEntNext(last, ent) == RTNORM : acdbEntNext(nullptr, ent) == RTNORM;
  while (more) {
    acedSSAdd(ent, set, set);
    ads_name next;
    more = acdbEntNext(ent, next) == RTNORM;
    ent[0] = next[0];
    ent[1] = next[1];
  }
  m_pieces[0] = set[0];
  m_pieces[1] = set[1];
  m_bPiecesInUse = true;

  const double t = g_record.t;
  // The result list holds a point, the width and the height; a shorter list leaves the targets as
  // they were. The lengths are divided by 10, and the angle is in radians.
  auto box = [&](double angle, double* cx, double* cy, double* w, double* h) {
    resbuf* args = acutBuildList(RTPICKS, m_pieces, RTREAL, angle, 0);
    resbuf* r = TvxRotatedExtents(args, t);
    acutRelRb(args);
    if (r && r->rbnext && r->rbnext->rbnext) {
      *cx = r->resval.rpoint[0] / 10;
      *cy = r->resval.rpoint[1] / 10;
      *w = r->rbnext->resval.rreal / 10;
      *h = r->rbnext->rbnext->resval.rreal / 10;
    }
    acutRelRb(r);
  };
  box(0, &g_record.c0x, &g_record.c0y, &g_record.w0, &g_record.h0);
  box(g_record.thetaC * kPi / 180, &g_record.c1x, &g_record.c1y, &g_record.w1, &g_record.h1);
  resbuf* args = acutBuildList(RTPICKS, m_pieces, 0);
  resbuf* circle = TvxMinEnclosingCircle(args, t);
  acutRelRb(args);
  if (circle && circle->rbnext) {
    g_record.cx = circle->resval.rpoint[0] / 10;
    g_record.cy = circle->resval.rpoint[1] / 10;
    g_record.dm = 2 * circle->rbnext->resval.rreal / 10;
  }
  acutRelRb(circle);
}

// The order matters: segments, areas and the engine come first because MeasureExtents explodes the
// figures, and it also needs the angle that belongs to this engine run.
void CFuncMP::Measure(const resbuf* figures) {
  double t = TvxGetFigureScale();
  if (t < 1e-8) t = 1;
  g_record.t = t;
  std::vector<TvxSectionSegment> segments;
  g_record.figures.clear();
  for (const resbuf* f = figures; f && f->rbnext; f = f->rbnext->rbnext) {
    const std::vector<TvxSectionSegment> one = TvxFigureSegments(f, t);
    segments.insert(segments.end(), one.begin(), one.end());
  }
  for (const resbuf* f = figures; f && f->rbnext; f = f->rbnext->rbnext) {
    ads_name ent;
    if (!FigureEntity(f, ent) || f->restype != RTSTR) continue;
    const CString kind = f->resval.rstring;
    TvxFigureValue value;
    value.solid = kind.GetLength() > 1 && kind[1] == L'1';
    double radius = 0;
    if (EntityType(ent, &radius).IsEmpty()) continue;
    if (kind.Left(1) == L"P") {
      // AREA leaves its results in the system variables AREA and PERIMETER, which the next AREA
      // overwrites, so they are read at once. At a scale of 50 an area of 2500000 becomes 2500000
      // / 100 / 2500 = 10.
      TvxTokens().Str(L"_.AREA").Str(L"O").Entity(ent).Run();
      value.area = Tvx_GetRealVar(L"AREA", 0) / 100 / (t * t);
      value.perimeter = Tvx_GetRealVar(L"PERIMETER", 0) / 10 / t;
    } else {
      // Circles are calculated: radius 500 at scale 50 gives r = 10, a perimeter of 6.283 and an
      // area of 3.1416.
      const double r = radius / t;
      value.perimeter = 2 * kPi * r / 10;
      value.area = kPi * r * r / 100;
    }
    g_record.figures.push_back(value);
  }
  RunEngine(segments);
  MeasureExtents(figures);
  g_record.px = g_record.gx;
  g_record.py = g_record.gy;
  g_record.pWorld = Tvx_ToWcs(AcGePoint3d(10 * g_record.gx, 10 * g_record.gy, 0));
}

void CFuncMP::PickMeasuringPoint() {
  ads_point point = {0, 0, 0};
  if (acedGetPoint(nullptr, L"\n計測点を指示： ", point) != RTNORM) return;
  const AcGePoint3d p(point[0], point[1], point[2]);
  Marker(p, L"4", -1, -3.0, L"NON");
  g_record.pWorld = Tvx_ToWcs(p);
  g_record.px = p.x / 10;
  g_record.py = p.y / 10;
}

// Shows the dialog again after a new point, a material, a print or a change of unit, so that it
// opens with the current record. Returns 1 for OK and 0 for leaving without it.
int CFuncMP::ShowResults() {
  for (;;) {
    CAcModuleResourceOverride resources(Tvx_EditInstance());
    m_pResultDlg->m_bInitialising = true;
    // Preset to cancel, so a dialog closed without a choice ends the loop.
    m_pResultDlg->m_nResult = kMp1Cancel;
    m_pResultDlg->m_bShowPoint = g_memory.showPoint;
    m_pResultDlg->DoModal();
    switch (m_pResultDlg->m_nResult) {
      case kMp1Ok: return 1;
      case kMp1NewPoint: PickMeasuringPoint(); break;
      case kMp1Material: SelectMaterial(); break;
      case kMp1Print: TvxPrintReport(Tvx_SectionReportPath(g_record)); break;
      case kMp1Unit: g_record.u = TvxTogglePropertyUnit(); break;
      default: return 0;
    }
  }
}

// Each pass opens the file anew: a request for a measured height or spacing cancels the base
// point, is served, and the placement starts over with the new value.
void CFuncMP::PlaceReport(const CString& path) {
  for (;;) {
    FILE* f = Tvx_OpenWorkFile(path, L"r");
    if (!f) return;
    const CString alignment = TvxReportAlignment(m_nAlignment, 134);
    acedGraphScr();
    ads_point base = {0, 0, 0};
    const int rc = acedGetPoint(nullptr, L"\n文字挿入基点を指示 :", base);
    if (rc == RTNORM) {
      const CString style = m_strStyle.IsEmpty() ? Tvx_VarText(L"TEXTSTYLE") : m_strStyle;
      if (TvxPlaceReportLines(f, AcGePoint3d(base[0], base[1], base[2]), alignment, style, m_dHeight, m_dSpacing, 255) ==
          kTvxNoStyleTable) {
        fclose(f);
        return;
      }
    }
    fclose(f);
    if (rc == RTCAN && m_nRequest) {
      PickTextValue();
      continue;
    }
    return;
  }
}

void CFuncMP::PhaseDetectSelect() {
  acedSSSetFirst(nullptr, nullptr);
  m_nInputState = 1;
  UpdateTiles(1, 0);
  m_dUpper = _wtof(m_pLimitDlg->m_strUpper);
  m_dLower = _wtof(m_pLimitDlg->m_strLower);
  acutPrintf(L"\nｵﾌﾞｼﾞｪｸﾄを選択(Z=精度の設定) : ");
  g_limitKey = false;
  acedRegisterFilterWinMsg(FilterLimitKey);
  ads_name ss = {0, 0};
  const int rc = acedSSGet(nullptr, nullptr, nullptr, nullptr, ss);
  acedRemoveFilterWinMsg(FilterLimitKey);
  // Z and a mode tile both end the selection early. The phase stays 0, so Run comes back here, or
  // goes to the origin prompt if the mode has changed.
  if (g_limitKey || m_nInputState == 2) {
    if (rc == RTNORM) acedSSFree(ss);
    // Keeps Interrupt from sending a cancel while the limits dialog is open.
    m_nInputState = 2;
    if (g_limitKey && m_nMode == 1) SetDetectionLimits();
    m_nInputState = 0;
    return;
  }
  m_nInputState = 0;
  if (rc != RTNORM) {
    m_nPhase = kFinished;
    return;
  }
  m_nPhase = 1;
  UpdateTiles(1, 1);
  TvxReportGaps(ss, m_dLower, m_dUpper);
  acedSSFree(ss);
  m_nPhase = kFinished;
}

// Prepares dialogs, folders, materials and tiles, then calls the phase methods until the phase
// passes 9. The mode is tested anew in each round, so a tile can lead from the origin prompt to
// the gap detection and back.
int CFuncMP::Run() {
  *m_ppCurrent = this;
  m_pResultDlg = new CMp1Dlg(&g_record);
  m_pMaterialDlg = new CMp2Dlg();
  m_pLimitDlg = new CMp3Dlg();
  TvxTokens().Str(L"UNDO").Str(L"BE").Run();

  const TvxSectionFolders folders = Tvx_ReadSectionFolders();
  g_record.guiFolder = folders.gui;
  g_record.cfgFolder = folders.cfg;
  g_record.tempFolder = folders.temp;
  g_record.dwgFolder = folders.dwg;
  g_record.layer = folders.layer;

  m_pMaterialDlg->m_strCfgFolder = g_record.cfgFolder;
  TvxLoadMaterials(g_record.cfgFolder, &m_pMaterialDlg->m_table);
  const TvxMaterialTable& table = m_pMaterialDlg->m_table;
  if (table.selected >= 0 && table.selected < static_cast<int>(table.names.size())) {
    TakeMaterial(table.selected);
    m_bPiecesInUse = false;
    g_record.u = TvxReadPropertyUnit();
    TvxLoadDetectionLimits(&m_pLimitDlg->m_strUpper, &m_pLimitDlg->m_strLower);
    TvxResetFigureScale();
    g_record.t = 1;
  }

  FillStyleList();
  TvxDlgSetTileById(m_nAlignment + 7, 1);
  TvxDlgSetTextById(5, m_strHeight);
  TvxDlgSetTextById(7, m_strSpacing);
  if (m_nMode == 0) {
    TvxDlgModeTileById(4, 0);
    if (m_bPlace) {
      TvxDlgSetTileById(6, 1);
      TvxDlgModeTextById(2, 1, 1);
    } else {
      TvxDlgModeTextById(2, 0, 1);
    }
  }
  TvxDlgModeTileById(5, 0);
  UpdateTiles(m_nMode, 0);
  m_nPhase = 0;

  while (m_nPhase <= 9) {
    if (m_nMode == 0 && m_nPhase == 0) {
      PhaseOrigin();
    } else if (m_nMode == 0 && m_nPhase == 1) {
      PhaseProfiles();
    } else if (m_nMode == 0 && m_nPhase == 2) {
      UpdateTiles(0, 2);
      if (m_bPlace) PlaceReport(Tvx_SectionReportPath(g_record));
      m_bMarker = g_memory.showPoint != 0;
      m_nPhase = kFinished;
    } else if (m_nMode == 1 && m_nPhase == 0) {
      PhaseDetectSelect();
    } else {
      m_nPhase = kFinished;
    }
  }

  TvxRestoreSysVars(m_pSavedVars);
  // Drawn after the temporary work has been undone, so that it stays. The offset can be added to
  // the origin because the moved UCS kept its axis directions.
  if (m_bMarker) {
    const AcGePoint3d at = g_record.origin + AcGeVector3d(g_record.t * 10 * g_record.px, g_record.t * 10 * g_record.py, 0);
    Marker(at, L"4", 99, -3.0, L"NON");
  }
  acedCommandS(RTNONE);
  TvxTokens().Str(L"UNDO").Str(L"E").Run();
  acedRestoreStatusBar();
  TvxDlgUnload();
  return RTNORM;
}

}  // namespace

// The dialog key is compared before the cast because another kind of CDrag may be running, and the
// cast is valid for this command alone. False tells the caller that nothing was served.
bool Tvx_ServeSectionTextRequest(CDrag* running) {
  if (!running || running->m_strDlgKey.CompareNoCase(L"CMDPROP") != 0) return false;
  auto* work = static_cast<CFuncMP*>(running);
  if (!work->HasPendingRequest()) return false;
  work->PickTextValue();
  return true;
}

// Document switching is off for the whole run, since the picks and the record refer to one
// drawing, and it must be turned on again at the end. Deleting the command stores its settings
// before g_pCurrent is cleared.
void Tvx_CmdMasProp() {
  acDocManager->disableDocumentActivation();
  auto* work = new CFuncMP();
  TvxDlgFpText(&OnTextCallback);
  TvxDlgFpTile(&OnTileCallback);
  work->Run();
  delete work;
  g_pCurrent = nullptr;
  acDocManager->enableDocumentActivation();
}
