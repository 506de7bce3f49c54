/*
 * Runs an interactive command that writes TEXTs line by line. Run loads settings and lists, then
 * alternates between PointInput, which finds where the text goes, and TextInput, which turns typed
 * lines into entities, until the input ends or is cancelled. Dialog callbacks reach the job
 * through the module state's current pointer; a button that needs a pick sets m_nPending and sends
 * an Enter, and PointInput carries the request out. Typed lines arrive as codes and strings in the
 * configuration store. Lines are real entities already while previewed, listed in m_created and
 * erased on cancel.
 */
#include "cmd_dtext.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "CReference.h"
#include "text_util.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_reactors.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_symtab.h"
#include "tvx_sysvars.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr int kRecentMax = 10;

// A row number plus one is the dialog's tile number, so the order must match tiles 1 to 15: tile 8
// selects row 7. The last two rows have no name because their prompts ask for a start and an end
// point instead.
const TvxJustification kJust[kTvxJustificationCount] = {
    {L"左上", AcDb::kTextLeft, AcDb::kTextTop},         {L"上中心", AcDb::kTextCenter, AcDb::kTextTop},
    {L"右上", AcDb::kTextRight, AcDb::kTextTop},        {L"左中央", AcDb::kTextLeft, AcDb::kTextVertMid},
    {L"中央", AcDb::kTextCenter, AcDb::kTextVertMid},   {L"右中央", AcDb::kTextRight, AcDb::kTextVertMid},
    {L"中央", AcDb::kTextMid, AcDb::kTextBase},         {L"左寄せ", AcDb::kTextLeft, AcDb::kTextBase},
    {L"中心寄せ", AcDb::kTextCenter, AcDb::kTextBase},  {L"右寄せ", AcDb::kTextRight, AcDb::kTextBase},
    {L"左下", AcDb::kTextLeft, AcDb::kTextBottom},      {L"下中心", AcDb::kTextCenter, AcDb::kTextBottom},
    {L"右下", AcDb::kTextRight, AcDb::kTextBottom},     {nullptr, AcDb::kTextFit, AcDb::kTextBase},
    {nullptr, AcDb::kTextAlign, AcDb::kTextBase},
};

// The five heights a drawing gets when no configured height is usable.
constexpr double kFactoryHeights[] = {2.24, 3.15, 4.5, 6.3, 9};

CFuncTEXT* Current() {
  return dynamic_cast<CFuncTEXT*>(Tvx_TextState().current);
}

CString CfgStr(const TCHAR* key, const TCHAR* def, bool* found = nullptr) {
  TCHAR buf[256] = L"";
  int got = Tvx_GetCfgCmnStr(key, buf, def);
  if (found) *found = got != 0;
  return buf;
}

CString Key(const TCHAR* format, int i) {
  CString key;
  key.Format(format, i);
  return key;
}

CString Trimmed(const CString& s) {
  CString t = s;
  t.Trim();
  return t;
}

// A text as it travels in the 256-character buffers: longer lines are cut at 255 characters.
CString Cut(const CString& s) {
  return s.GetLength() > 255 ? s.Left(255) : s;
}

CString HandOver(const TCHAR* key) {
  TCHAR buf[1024] = L"";
  Tvx_GetCfgCurStr(key, buf, L"");
  buf[1023] = 0;
  return Cut(buf);
}

CString Format(double value, int precision) {
  TCHAR out[256] = L"";
  Tvx_RToS(value, -1, precision, out, 256);
  return out;
}

// Rule F: the value in the current units at LUPREC 8.
CString FormatValue(double value) {
  // LUPREC is raised to 8 for the conversion and put back after success and failure alike. If it
  // cannot be read there is nothing to restore, so it is left alone and a precision is passed
  // directly. When the conversion fails the value is cut to a whole number.
  resbuf prec{};
  if (acedGetVar(L"LUPREC", &prec) != RTNORM) return Format(value, 10);
  Tvx_SetShortVar(L"LUPREC", 8);
  TCHAR out[256] = L"";
  CString text;
  if (Tvx_RToS(value, -1, -1, out, 256) == RTNORM)
    text = out;
  else
    text.Format(L"%d", static_cast<int>(value));
  Tvx_SetShortVar(L"LUPREC", prec.resval.rint);
  return text;
}

void SetStyleVar(const CString& name) {
  resbuf rb{};
  rb.restype = RTSTR;
  rb.resval.rstring = const_cast<ACHAR*>(static_cast<const ACHAR*>(name));
  acedSetVar(L"TEXTSTYLE", &rb);
}

CString StyleVar() {
  resbuf rb{};
  CString name;
  if (acedGetVar(L"TEXTSTYLE", &rb) == RTNORM && rb.restype == RTSTR) {
    name = rb.resval.rstring;
    // acedGetVar allocates the string, so it is copied first and then released here.
    acutDelString(rb.resval.rstring);
  }
  return name;
}

double DimScale() {
  double s = Tvx_GetDimScale();
  return s > 0 ? s : 1;
}

void Highlight(AcDbObjectId id, bool on) {
  AcDbEntity* e = nullptr;
  if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) return;
  if (on)
    e->highlight();
  else
    e->unhighlight();
  e->close();
}

int DragMode() {
  resbuf rb{};
  return acedGetVar(L"DRAGMODE", &rb) == RTNORM ? rb.resval.rint : 0;
}

int TextHandler(int item, const TCHAR* text) {
  CFuncTEXT* work = Current();
  return work ? work->OnText(item, text) : 1;
}

void TileHandler(int tile) {
  if (CFuncTEXT* work = Current()) work->OnTile(tile);
}

}  // namespace

const TvxJustification* Tvx_Justifications() {
  return kJust;
}

int Tvx_JustificationOf(int horizontal, int vertical) {
  for (int i = 0; i < kTvxJustificationCount; ++i)
    if (kJust[i].horizontal == horizontal && kJust[i].vertical == vertical) return i;
  return -1;
}

// Keywords give fixed codes, and -100 means that the line weight is to be left alone. Other text
// loses its M letters and points: "0.25mm" becomes "025" and then 25, in hundredths of a
// millimetre. Text without digits gives 0.
int Tvx_LineWeightOfText(const TCHAR* text) {
  CString t = text ? text : L"";
  if (t.CompareNoCase(L"(無指定)") == 0) return -100;
  t.MakeUpper();
  if (t == L"BYLAYER") return -1;
  if (t == L"BYBLOCK") return -2;
  if (t == L"DEFAULT") return -3;
  t.Remove(L'M');
  t.Remove(L'.');
  t.Trim();
  return static_cast<int>(std::wcstol(t, nullptr, 10));
}

// Returns positions instead of moving the strings, so a list row can be traced back to its place
// in the vector. For b, a, c the order is 1, 0, 2; unsorted it is 0, 1, 2.
std::vector<int> Tvx_SortedOrder(const std::vector<CString>& strings, bool sort) {
  std::vector<int> order(strings.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = static_cast<int>(i);
  if (!sort) return order;
  // Shell sort over the gaps 1, 4, 13, 40, ..., largest first, by character codes.
  const int n = static_cast<int>(order.size());
  int gap = 1;
  while (gap < n / 3) gap = gap * 3 + 1;
  for (; gap > 0; gap /= 3)
    for (int i = gap; i < n; ++i)
      for (int j = i; j >= gap && std::wcscmp(strings[order[j - gap]], strings[order[j]]) > 0; j -= gap)
        std::swap(order[j - gap], order[j]);
  return order;
}

// No stored value gives 99. Otherwise the count is held between 3 and 100: "2" or unreadable text
// gives 3, "250" gives 100.
int Tvx_TextNumOnLoad(const TCHAR* stored, bool found) {
  if (!found || !stored || !*stored) return 99;
  int n = static_cast<int>(std::wcstol(stored, nullptr, 10));
  return n > 2 ? std::min(n, 100) : 3;
}

// Reacts to a style changed outside the dialog. m_bOwnChange is set around the job's own changes,
// so that these do not rebuild the style list while a handler is still working.
void ChkAcadFunc::sysVarChanged(const ACHAR* name, Adesk::Boolean) {
  CFuncTEXT* work = Current();
  if (work && !m_bOwnChange && name && std::wcscmp(name, L"TEXTSTYLE") == 0) work->RefreshStyles();
}

CFuncTEXT::CFuncTEXT(CDrag** slot, std::uint32_t options) {
  m_strDlgKey = L"CMDTEXT";
  BeginJob(slot, options | kDragCmdDialog | kDragCmdLineCoord);
  TvxTextModuleState& state = Tvx_TextState();
  m_v = state.remembered;
  m_bSort = Tvx_GetCfgCmnInt(L"TvxTextSort", 0) ? 1 : 0;
  m_bReload = state.reload;
  if (Tvx_GetCfgCurInt(L"TvxTextHeightInit", 0) != 0) {
    Tvx_SetCfgCurInt(L"TvxTextHeightInit", 0);
    m_bReload = 1;
  }
}

CFuncTEXT::~CFuncTEXT() {
  TvxTextModuleState& state = Tvx_TextState();
  state.remembered = m_v;
  state.reload = 0;
  if (state.current == this) state.current = nullptr;
}

// Heights that are not positive are skipped, so positions in m_heights and configuration numbers
// can differ; an entry therefore keeps its number j, which NewText needs for the layer. With no
// usable height the fixed ones are used, with the number -1 and no layer of their own.
void CFuncTEXT::LoadHeights() {
  m_heights.clear();
  const int n = Tvx_GetCfgCmnInt(L"TvxTextHeight/TvxTextHeightLot", 0);
  for (int j = 0; j < n && m_heights.size() < 100; ++j) {
    double h = std::wcstod(CfgStr(Key(L"TvxTextHeight/Par%02d", j), L"0"), nullptr);
    if (!(h > 0)) continue;
    m_heights.push_back({h, Tvx_GetCfgCmnInt(Key(L"TvxTextHeight/Col%02d", j), 7),
                         CfgStr(Key(L"TvxTextHeight/Lay%02d", j), L"*") != L"*" ? 1 : 0,
                         Tvx_LineWeightOfText(CfgStr(Key(L"TvxTextHeight/Wat%02d", j), L"*")), j});
  }
  if (m_heights.empty())
    for (double h : kFactoryHeights) m_heights.push_back({h, 7, 0, -3, -1});
}

// which is 0 for height, 1 for angle and 2 for line spacing. A refused input gives the text 0.0,
// the value 0 and the result 0. Height and spacing must be above 1e-8; an angle may be negative,
// and one that cannot be read is parsed as a plain number. A spacing of 150% keeps its percent
// sign in the text while the value is 150, and Tvx_NextLineStep later decides by that sign.
TvxEnteredValue Tvx_EnteredValue(int which, const CString& input) {
  CString t = Cut(input);
  const TvxEnteredValue none{L"0.0", 0, 0};
  if (t.IsEmpty()) return none;
  bool percent = which == 2 && t.Right(1) == L"%";
  if (percent) t = t.Left(t.GetLength() - 1);
  double v = 0;
  if (!Tvx_TextValue(t, &v)) {
    if (which != 1) return none;
    v = std::wcstod(t, nullptr);
  }
  CString shown = Format(v, 10);
  if (which == 1) {
    if (Tvx_IsNearZero(v, 8)) return {L"0", 0, 1};
    return {shown, v, 1};
  }
  if (!(v > 1e-8)) return none;
  if (percent) shown += L"%";
  return {shown, v, 1};
}

// Keeps the values in order of use, oldest first. A value entered again moves to the end, and with
// ten values stored an eleventh pushes out the first. The removed texts are returned so that
// EnterValue can take the same ones out of the combo box.
std::vector<CString> Tvx_AddRecent(std::vector<CString>& recent, const CString& shown) {
  std::vector<CString> removed;
  auto same = std::find(recent.begin(), recent.end(), shown);
  if (same != recent.end()) {
    removed.push_back(*same);
    recent.erase(same);
  }
  while (static_cast<int>(recent.size()) >= kRecentMax) {
    removed.push_back(recent.front());
    recent.erase(recent.begin());
  }
  recent.push_back(shown);
  return removed;
}

// Text and value are overwritten even when the input is refused, so the field then shows 0.0. The
// arrays are indexed by which; an angle has no list of recent values and returns before that part.
int CFuncTEXT::EnterValue(int which, const CString& input) {
  static const int kItems[3] = {101, 5, 103};
  static const int kLists[3] = {1, 0, 3};
  CString* text[3] = {&m_v.height, &m_v.angle, &m_v.spacing};
  double* value[3] = {&m_v.dHeight, &m_v.dAngle, &m_v.dSpacing};
  const TvxEnteredValue e = Tvx_EnteredValue(which, input);
  *text[which] = e.text;
  *value[which] = e.value;
  TvxDlgSetTextById(kItems[which], e.text);
  if (!e.result || which == 1) return e.result;
  std::vector<CString>& recent = which == 0 ? m_v.recentHeights : m_v.recentSpacings;
  for (const CString& gone : Tvx_AddRecent(recent, e.text)) TvxDlgDelCmbListById(kLists[which], gone);
  TvxDlgAddCmbList(kLists[which], e.text);
  TvxDlgSetCmbText(kLists[which], e.text);
  return 1;
}

// Text fitted between two points takes its direction from them, so the angle is disabled; aligned
// text also takes its height from them.
void CFuncTEXT::ApplyJustification() {
  const bool height = !IsAligned(), angle = !IsFitOrAligned();
  TvxDlgModeTextById(3, height, 0);
  TvxDlgModeTextById(101, height, 0);
  TvxDlgModeTileById(16, height);
  TvxDlgModeTextById(4, angle, 0);
  TvxDlgModeTextById(5, angle, 0);
  TvxDlgModeTileById(17, angle);
}

void CFuncTEXT::RefreshStyles() {
  m_v.styles.clear();
  TvxDlgClrCmbList(2);
  for (const CString& name : Tvx_TextStyleNames(acdbHostApplicationServices()->workingDatabase())) {
    m_v.styles.push_back(name);
    TvxDlgAddCmbList(2, name);
  }
  CString current = StyleVar();
  if (!m_v.styles.empty() && !current.IsEmpty()) {
    m_v.style = current;
    TvxDlgSetCmbText(2, current);
  }
}

void CFuncTEXT::ShowSettings() {
  if (!(m_v.dAngle > 0)) m_v.angle = L"0";
  TvxDlgSetTextById(101, m_v.height);
  TvxDlgSetTextById(5, m_v.angle);
  TvxDlgSetTextById(103, m_v.spacing);
  if (m_v.equalDistribution) TvxDlgSetTileById(23, 1);
  TvxDlgSetTileById(m_v.justification + 1, 1);
  ApplyJustification();
  RefreshStyles();
  if (!m_v.styles.empty() && m_v.style.IsEmpty()) m_v.style = m_v.styles.front();
  TvxDlgSetTextById(102, m_v.style);
  if (m_bSort) TvxDlgSetTileById(24, 1);
  // Moving an entry up or down makes sense only in the stored order, so both buttons are off while
  // the list is sorted; OnTile relies on this when it takes a row number as a position in
  // m_registered.
  TvxDlgModeTileById(25, !m_bSort);
  TvxDlgModeTileById(26, !m_bSort);
}

void CFuncTEXT::LoadRegistered() {
  m_registered.clear();
  bool found = false;
  CString stored = CfgStr(L"TvxText/TvxTextNum", L"", &found);
  m_nLimit = Tvx_TextNumOnLoad(stored, found);
  for (int i = 0; i < m_nLimit; ++i) {
    CString s = CfgStr(Key(L"TvxText/Param%02d", i), L"");
    if (!Trimmed(s).IsEmpty()) m_registered.push_back(s);
  }
  FillStrings();
}

void CFuncTEXT::FillStrings() {
  TvxDlgClrCmbList(4);
  for (int i : Tvx_SortedOrder(m_registered, m_bSort)) TvxDlgAddCmbList(4, m_registered[i]);
}

void CFuncTEXT::ReloadDialog() {
  TvxDlgLoad(L"CMDTEXT");
  // The spacing command ran in between with the dialog unloaded, so the job puts itself back as
  // current and hooks both handlers up again.
  Tvx_TextState().current = this;
  TvxDlgFpText(&TextHandler);
  TvxDlgFpTile(&TileHandler);
  for (const CString& h : m_v.recentHeights) TvxDlgAddCmbList(1, h);
  for (const CString& s : m_v.recentSpacings) TvxDlgAddCmbList(3, s);
  ShowSettings();
  LoadRegistered();
}

// The result doubles as a check: 0 means that height or style is missing and the point must not be
// used. While a request is pending the step number is returned instead. With both missing the
// prompt lists them, and the last comma is cut before the ending is added. Aligned text needs no
// height.
CString Tvx_TextPrompt(int pending, int step, int secondPoint, int justification, const CString& height,
                       const CString& style, int* result) {
  static const TCHAR* const kPendingPrompts[] = {L"高さを指示 :", L"角度を指示 :", L"改行幅を指示 :", L"文字を指示 :",
                                                  L"文字設定 :"};
  if (pending >= 1 && pending <= 5) {
    *result = step;
    return kPendingPrompts[pending - 1];
  }
  CString missing;
  if (height.IsEmpty() && justification != kTvxJustAligned) missing += L"高さ,";
  if (style.IsEmpty()) missing += L"ｽﾀｲﾙ,";
  if (!missing.IsEmpty()) {
    *result = 0;
    return missing.Left(missing.GetLength() - 1) + L"を入力 :";
  }
  *result = 1;
  CString prompt;
  if (step == 2)
    prompt = L"記入する文字列を入力 :";
  else if (justification >= kTvxJustFit)
    prompt.Format(L"%sを指示 :", secondPoint ? L"文字列の終点" : L"文字列の開始点");
  else
    prompt.Format(L"%s点を指示 :", kJust[justification].name);
  return prompt;
}

AcGeVector3d Tvx_NextLineStep(const CString& spacingText, double spacing, double textHeight, double rotation,
                              double dimScale) {
  double distance = 0;
  // With a percent sign the distance follows the text: 150% of height 3 is 4.5, and at rotation 0
  // the step is (0, -4.5). A plain 5 at scale 100 is 500. A spacing of 0 gives no step, and the
  // next line lies on this one.
  if (spacing > 0) distance = spacingText.Right(1) == L"%" ? textHeight * spacing / 100 : dimScale * spacing;
  const double a = rotation - kPi / 2;
  return AcGeVector3d(distance * std::cos(a), distance * std::sin(a), 0);
}

int CFuncTEXT::Prompt() {
  int result = 0;
  ArxCmdSetText(Tvx_TextPrompt(m_nPending, m_nStep, m_bSecondPoint, m_v.justification, m_v.height, m_v.style, &result));
  return result;
}

// A height above 0 makes aligned text start from the points of the given line instead of the
// stored ones. Preview passes the previous line's height for that; 0 just moves the stored points
// on by one step.
void CFuncTEXT::NextLine(AcDbText* text, double height) {
  if (IsAligned() && height > 0) {
    m_pt1 = text->position();
    m_pt2 = text->alignmentPoint();
    m_pt1.z = m_pt2.z = 0;
  }
  const AcGeVector3d step = Tvx_NextLineStep(m_v.spacing, m_v.dSpacing, text->height(), text->rotation(), DimScale());
  m_pt1 += step;
  if (IsFitOrAligned()) m_pt2 += step;
}

// The caller owns the result until it has been appended to the database, and must delete it if
// that fails. A style that is missing leaves the database defaults in place.
AcDbText* CFuncTEXT::NewText() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  auto* t = new AcDbText();
  t->setDatabaseDefaults(db);
  t->setPosition(m_pt1);
  t->setTextString(m_v.line);
  AcDbTextStyleTable* table = nullptr;
  if (db->getTextStyleTable(table, AcDb::kForRead) == Acad::eOk) {
    AcDbTextStyleTableRecord* style = nullptr;
    if (table->getAt(m_v.style, style, AcDb::kForRead) == Acad::eOk) {
      t->setTextStyle(style->objectId());
      t->mirrorInY((style->flagBits() & 4) != 0);
      t->mirrorInX((style->flagBits() & 2) != 0);
      t->setWidthFactor(style->xScale());
      t->setOblique(style->obliquingAngle());
      style->close();
    }
    table->close();
  }
  t->setVerticalMode(kJust[m_v.justification].vertical);
  t->setHorizontalMode(kJust[m_v.justification].horizontal);
  t->setAlignmentPoint(IsFitOrAligned() ? m_pt2 : m_pt1);
  if (!IsAligned()) t->setHeight(DimScale() * m_v.dHeight);
  if (!IsFitOrAligned()) {
    // The angle is meant in the user coordinate system while the rotation is stored in world
    // terms, so a direction is converted rather than the number: 30 degrees in a system turned by
    // 90 gives 120. The length 100 cancels out in atan2.
    const double a = m_v.dAngle * kPi / 180;
    ads_point ucs = {std::cos(a) * 100, std::sin(a) * 100, 0}, dir;
    Tvx_UcsToWcsVector(dir, ucs);
    t->setRotation(std::atan2(dir[1], dir[0]));
  }
  for (const TvxTextHeightEntry& e : m_heights) {
    // Heights are compared exactly and the first match decides. It gives either a layer of its own
    // or colour and line weight; a colour above 256 or a line weight of -100 leaves the default.
    if (e.height != m_v.dHeight) continue;
    if (e.ownLayer) {
      CTvxLayManager layers(TVX_LAYKIND_TEXTHEIGHT, e.index);
      layers.ApplyToEntity(t);
    } else {
      if (e.color <= 256) t->setColorIndex(static_cast<Adesk::UInt16>(e.color));
      if (e.lineWeight != -100) t->setLineWeight(static_cast<AcDb::LineWeight>(e.lineWeight));
    }
    break;
  }
  return t;
}

// Mode 1 shows the line being typed, mode 2 finishes it. m_nLineCount is the index of the current
// line in m_created: if an entity is there it is rewritten, otherwise one is created. Mode 2
// writes even when DRAGMODE turns the live preview off. A call that arrives while another is
// running is refused with false.
bool CFuncTEXT::Preview(int mode) {
  if (m_bBusy) return false;
  m_bBusy = 1;
  if (m_pReactor) m_pReactor->m_bOwnChange = 1;
  const bool live = DragMode() != 0 || mode == 2;
  const int line = m_nLineCount;
  AcDbObjectId id;
  if (line < m_created.length()) {
    id = m_created[line];
    AcDbText* t = nullptr;
    if (live && acdbOpenObject(t, id, AcDb::kForWrite) == Acad::eOk) {
      t->setTextString(m_v.line);
      if (IsAligned() && line > 0) {
        AcDbText* prev = nullptr;
        if (acdbOpenObject(prev, m_created[line - 1], AcDb::kForRead) == Acad::eOk) {
          // The height of aligned text depends on its string, so a later line is placed anew from
          // the line above. In mode 1 the stored points are put back, as the next keystroke does
          // this again; mode 2 keeps them.
          AcGePoint3d keep1 = m_pt1, keep2 = m_pt2;
          NextLine(prev, prev->height());
          prev->close();
          t->setPosition(m_pt1);
          t->setAlignmentPoint(m_pt2);
          if (mode != 2) m_pt1 = keep1, m_pt2 = keep2;
        }
      }
      t->adjustAlignment(t->database());
      t->close();
    }
  } else if (!m_v.line.IsEmpty() && live) {
    AcDbText* t = NewText();
    id = Tvx_TextAppendToModelSpace(t);
    if (id.isNull()) {
      delete t;
    } else {
      t->adjustAlignment(t->database());
      t->close();
      m_created.append(id);
    }
  }
  if (!id.isNull()) Highlight(id, true);
  if (mode == 1) {
    m_v.preview = m_v.line;
  } else if (mode == 2) {
    AcDbText* t = nullptr;
    if (!id.isNull() && acdbOpenObject(t, id, AcDb::kForRead) == Acad::eOk) {
      // Prepares the points for the next line. Aligned text after the first line is left out,
      // since its points were just derived from the line above.
      if (!(IsAligned() && line > 0)) NextLine(t, 0);
      t->close();
    }
    ++m_nLineCount;
    m_v.preview.Empty();
    m_v.line.Empty();
  }
  m_bBusy = 0;
  if (m_pReactor) m_pReactor->m_bOwnChange = 0;
  return true;
}

// A text registered again moves to the end. The limit is read afresh, with values under 3 counting
// as 99, and the oldest entries make room.
void CFuncTEXT::Register(const CString& input) {
  CString text = Cut(input);
  if (text.IsEmpty()) return;
  auto same = std::find(m_registered.begin(), m_registered.end(), text);
  if (same != m_registered.end()) {
    m_registered.erase(same);
    TvxDlgDelCmbListById(4, text);
  }
  bool found = false;
  CString stored = CfgStr(L"TvxText/TvxTextNum", L"", &found);
  int limit = found ? static_cast<int>(std::wcstol(stored, nullptr, 10)) : 0;
  if (limit < 3) limit = 99;
  while (static_cast<int>(m_registered.size()) >= limit) {
    TvxDlgDelCmbListById(4, m_registered.front());
    m_registered.erase(m_registered.begin());
  }
  m_registered.push_back(text);
  if (m_bSort) {
    FillStrings();
    std::vector<int> order = Tvx_SortedOrder(m_registered, true);
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i] == static_cast<int>(m_registered.size()) - 1) TvxDlgSelCmbItemById(4, static_cast<int>(i) + 1);
  } else {
    TvxDlgAddCmbList(4, text);
    TvxDlgSelCmbItemById(4, TvxDlgGetCmbListLotById(4));
  }
}

void CFuncTEXT::Unregister(const CString& text) {
  auto same = std::find(m_registered.begin(), m_registered.end(), text);
  if (same == m_registered.end()) return;
  m_registered.erase(same);
  TvxDlgDelCmbListById(4, text);
}

// Entries beyond the limit are dropped from the old end. All 100 keys are visited so that remains
// of a longer list are emptied, but a key that is already empty is not written again.
void CFuncTEXT::SaveRegistered() {
  bool found = false;
  CString stored = CfgStr(L"TvxText/TvxTextNum", L"", &found);
  const int limit = Tvx_TextNumOnLoad(stored, found);
  while (static_cast<int>(m_registered.size()) > limit) m_registered.erase(m_registered.begin());
  for (int i = 0; i < 100; ++i) {
    CString key = Key(L"TvxText/Param%02d", i);
    if (i < static_cast<int>(m_registered.size()))
      Tvx_SetCfgCmnStr(key, m_registered[static_cast<std::size_t>(i)]);
    else if (!CfgStr(key, L"").IsEmpty())
      Tvx_SetCfgCmnStr(key, L"");
  }
}

void CFuncTEXT::Insert(const CString& text) {
  if (!m_hEdit) return;
  ::SendMessageW(m_hEdit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(static_cast<const wchar_t*>(text)));
}

// Takes over the settings of a TEXT picked in the drawing and places the next line below it.
// Returns true only when the line can be typed at once, with m_nStep at 2; a return of false after
// the pick may already have changed the settings.
bool CFuncTEXT::TextPick() {
  const bool hover = DragMode() > 0;
  ArxCmdNotifyNULL(1);
  AcDbObjectId hovered, taken;
  // A nested pick at the point; a TEXT found there.
  auto textAt = [](const ads_point p) {
    ads_name name;
    ads_point at = {p[0], p[1], p[2]};
    ads_matrix xform;
    resbuf* refs = nullptr;
    AcDbObjectId id;
    if (acedNEntSelP(nullptr, name, at, 1, xform, &refs) != RTNORM) return id;
    if (refs) acutRelRb(refs);
    AcDbObjectId found;
    AcDbEntity* e = nullptr;
    if (acdbGetObjectId(found, name) == Acad::eOk && acdbOpenAcDbEntity(e, found, AcDb::kForRead) == Acad::eOk) {
      // An attribute is derived from AcDbText, so the cast alone would let it through.
      if (AcDbText::cast(e) && !AcDbAttribute::cast(e)) id = found;
      e->close();
    }
    return id;
  };
  for (;;) {
    acedInitGet(128, nullptr);
    int type = 0;
    resbuf rb{};
    if (acedGrRead(15, &type, &rb) != RTNORM) break;
    if (type == 5 && hover) {
      AcDbObjectId id = textAt(rb.resval.rpoint);
      if (id != hovered) {
        if (!hovered.isNull()) Highlight(hovered, false);
        hovered = id;
        if (!hovered.isNull()) Highlight(hovered, true);
      }
    } else if (type == 3) {
      if (!hovered.isNull()) Highlight(hovered, false);
      hovered = AcDbObjectId::kNull;
      taken = textAt(rb.resval.rpoint);
      if (!taken.isNull()) break;
      if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(L"文字が指示されていません.");
    } else if (type == 2 && rb.resval.rint == 10) {
      taken = hovered;
      break;
    } else if (type == 2) {
      continue;
    } else if (type != 5) {
      break;
    }
  }
  if (!hovered.isNull()) Highlight(hovered, false);
  ArxCmdNotifyNULL(0);
  if (taken.isNull()) return false;
  acedRestoreStatusBar();
  AcDbText* t = nullptr;
  if (acdbOpenObject(t, taken, AcDb::kForRead) != Acad::eOk) return false;
  int row = Tvx_JustificationOf(t->horizontalMode(), t->verticalMode());
  if (row >= 0) {
    m_v.justification = row;
    TvxDlgSetTileById(row + 1, 1);
  }
  ApplyJustification();
  if (!IsAligned()) EnterValue(0, Format(t->height() / DimScale(), 10));
  if (!IsFitOrAligned()) {
    if (t->rotation() == 0) {
      m_v.angle.Empty();
      m_v.dAngle = 0;
    } else {
      m_v.dAngle = t->rotation() * 180 / kPi;
      m_v.angle = FormatValue(m_v.dAngle);
    }
    TvxDlgSetTextById(5, m_v.angle);
  }
  AcDbTextStyleTableRecord* style = nullptr;
  if (acdbOpenObject(style, t->textStyle(), AcDb::kForRead) == Acad::eOk) {
    const ACHAR* name = nullptr;
    style->getName(name);
    m_v.style = name ? name : L"";
    style->close();
    TvxDlgSetTextById(102, m_v.style);
    if (m_pReactor) m_pReactor->m_bOwnChange = 1;
    SetStyleVar(m_v.style);
    if (m_pReactor) m_pReactor->m_bOwnChange = 0;
  }
  m_nPending = 0;
  if (!Prompt()) {
    t->close();
    return false;
  }
  m_pt1 = t->position();
  m_pt2 = t->alignmentPoint();
  m_pt1.z = m_pt2.z = 0;
  NextLine(t, 0);
  t->close();
  m_nStep = 2;
  return true;
}

// Carries out what a button asked for, once the waiting point input has ended. 1 and 3 measure
// height or spacing, 2 an angle, 4 picks a text, 5 takes the styles up again. A measured 250 at
// scale 100 is entered as 2.5, since the scale is multiplied in again when the text is built.
void CFuncTEXT::RunPending() {
  switch (m_nPending) {
    case 1:
    case 3: {
      double v = 0;
      if (Tvx_GetByReference(3, &v, L"または線分", true)) EnterValue(m_nPending == 1 ? 0 : 2, FormatValue(v / DimScale()));
      break;
    }
    case 2: {
      double degrees = 0;
      if (Tvx_GetByReference(0, &degrees, L"または直線", true)) {
        m_v.dAngle = degrees;
        m_v.angle = FormatValue(degrees);
        TvxDlgSetTextById(5, m_v.angle);
      }
      break;
    }
    case 4:
      TextPick();
      Tvx_FreezeOsMode(0);
      break;
    case 5:
      RefreshStyles();
      if (!m_v.styles.empty()) {
        if (m_v.style.IsEmpty()) m_v.style = m_v.styles.front();
        TvxDlgSetTextById(102, m_v.style);
      }
      break;
    default:
      break;
  }
}

// Loops until there is a usable position or the user ends. kDone leaves world coordinates in m_pt1
// and m_pt2; kEnd comes only from a first point that was not given while no request was pending. A
// failed second point starts over at the first.
CFuncTEXT::Block CFuncTEXT::PointInput(bool& firstPass) {
  for (;;) {
    TvxDlgModeTextById(2, 1, 1);
    ApplyJustification();
    if (firstPass) {
      resbuf last{};
      if (acedGetVar(L"LASTPOINT", &last) == RTNORM) m_pt1.set(last.resval.rpoint[0], last.resval.rpoint[1], last.resval.rpoint[2]);
      ArxCmdStep(0);
      firstPass = false;
    } else {
      ArxCmdStep(1);
    }
    ads_point lp = {m_pt1.x, m_pt1.y, m_pt1.z};
    Tvx_SetLastPoint(lp);
    m_nStep = 0;
    m_bSecondPoint = 0;
    Prompt();
    ads_point p;
    int rc = acedGetPoint(nullptr, L"", p);
    // Checked before rc: the Enter sent by OnTile ends the point input without a point, and would
    // otherwise count as the end of the command.
    if (m_nPending) {
      RunPending();
      m_nPending = 0;
      Tvx_FreezeOsMode(0);
      TvxDlgResetOsmode();
      if (m_nStep == 2) return Block::kDone;
      continue;
    }
    if (m_nStep == 2) return Block::kDone;
    if (rc != RTNORM) return Block::kEnd;
    if (!Prompt()) continue;
    m_pt1.set(p[0], p[1], p[2]);
    TvxDlgModeTextById(2, 0, 1);
    if (!IsFitOrAligned()) {
      ads_point w = {m_pt1.x, m_pt1.y, m_pt1.z};
      Tvx_UcsToWcsInPlace(w);
      m_pt1.set(w[0], w[1], w[2]);
      m_pt2 = m_pt1;
      return Block::kDone;
    }
    m_nStep = 1;
    m_bSecondPoint = 1;
    if (!Prompt()) continue;
    ads_point q;
    // p serves as base point and must still be in user coordinates here, so both points are
    // converted only after this call.
    rc = acedGetPoint(p, L"", q);
    if (m_nPending == 4) {
      bool placed = TextPick();
      m_nPending = 0;
      Tvx_FreezeOsMode(0);
      if (placed) return Block::kDone;
      continue;
    }
    if (m_nStep == 2) return Block::kDone;
    if (rc != RTNORM || !Prompt()) continue;
    ads_point w1 = {p[0], p[1], p[2]}, w2 = {q[0], q[1], q[2]};
    Tvx_UcsToWcsInPlace(w1);
    Tvx_UcsToWcsInPlace(w2);
    m_pt1.set(w1[0], w1[1], w1[2]);
    m_pt2.set(w2[0], w2[1], w2[2]);
    return Block::kDone;
  }
}

// Waits in acedGrRead and then looks for a code in the store, which is how the edit line reports:
// 802 a changed text, 803 and 805 a finished line, 804 and 806 a string to put into the line, 807
// and 808 register and unregister, 810 cancel.
CFuncTEXT::Block CFuncTEXT::TextInput() {
  TvxDlgModeTextById(1, 0, 1);
  TvxDlgShowText(2, 0, 1);
  TvxDlgShowText(8, 1, 1);
  ArxCmdLoadDlg(1);
  m_nStep = 2;
  TCHAR handle[256] = L"";
  m_hEdit = ArxCmdGetHWnd(4103, handle) ? reinterpret_cast<HWND>(static_cast<UINT_PTR>(std::wcstoul(handle, nullptr, 10)))
                                        : nullptr;
  Prompt();
  ArxCmdSetFocusText(3);
  Tvx_SetCfgCurInt(L"TvxText/Notify", 1);
  bool cancelled = false;
  for (bool complete = false; !complete && !cancelled;) {
    // Emptied before each wait, so that a code is not carried out a second time by an unrelated
    // event.
    Tvx_SetCfgCurStr(L"TvxText/cmd", L"");
    int type = 0;
    resbuf rb{};
    if (acedGrRead(15, &type, &rb) != RTNORM) {
      cancelled = true;
      break;
    }
    const int code = static_cast<int>(std::wcstol(HandOver(L"TvxText/cmd"), nullptr, 10));
    const CString arg = HandOver(L"TvxText/arg1");
    switch (code) {
      case 802:
        m_nCaret = static_cast<int>(std::wcstol(arg, nullptr, 10));
        m_nPreviewMode = 1;
        m_v.line = HandOver(L"TvxText/tmp");
        if (!Preview(1))
          acutPrintf(L"Error - PreviewText()\n");
        else if (!m_v.line.IsEmpty() && m_hEdit)
          ::SendMessageW(m_hEdit, EM_SETSEL, static_cast<WPARAM>(m_nCaret), static_cast<LPARAM>(m_nCaret));
        break;
      case 803:
      case 805:
        m_nPreviewMode = 2;
        m_v.line = HandOver(L"TvxText/tmp");
        // A finished line with text is kept and the loop goes on; an empty one, or one that
        // Preview refused, ends the input.
        if (!m_v.line.IsEmpty()) {
          if (Preview(2)) {
            m_nPreviewMode = 0;
            ArxCmdSetTextById(3, L"");
            ArxCmdSetFocusText(3);
            break;
          }
          acutPrintf(L"Error - PreviewText()\n");
        }
        m_nPreviewMode = 0;
        m_v.line.Empty();
        m_v.preview.Empty();
        ArxCmdSetTextById(3, L"");
        complete = true;
        break;
      case 804:
      case 806:
        // 804 inserts into the edit control, so the line is read from the store afterwards; 806
        // brings the whole line in arg.
        if (code == 804 && std::find(m_registered.begin(), m_registered.end(), arg) != m_registered.end()) Insert(arg);
        m_v.line = code == 806 ? arg : HandOver(L"TvxText/tmp");
        m_nPreviewMode = 1;
        if (!Preview(1)) acutPrintf(L"Error - PreviewText()\n");
        break;
      case 807: {
        TCHAR text[256] = L"";
        ArxCmdGetText(3, text);
        if (*text) Register(text);
        break;
      }
      case 808:
        if (!arg.IsEmpty()) Unregister(arg);
        break;
      case 810:
        cancelled = true;
        break;
      default:
        break;
    }
  }
  Tvx_SetCfgCurInt(L"TvxText/Notify", 0);
  Tvx_SetCfgCurStr(L"TvxText/cmd", L"");
  AcDbObjectIdArray& collected = Tvx_TextState().collected;
  collected.setLogicalLength(0);
  // Highlights are removed here. On cancel the lines of this input are erased, earlier finished
  // ones included; otherwise only those left empty by the preview. The rest is collected for
  // Tvx_CmdTxtSpc if equal distribution is on.
  for (int i = 0; i < m_created.length(); ++i) {
    AcDbText* t = nullptr;
    if (acdbOpenObject(t, m_created[i], AcDb::kForWrite) != Acad::eOk) continue;
    t->unhighlight();
    if (cancelled || !*t->textStringConst()) {
      t->erase();
    } else if (m_v.equalDistribution) {
      collected.append(m_created[i]);
    }
    t->close();
  }
  m_created.setLogicalLength(0);
  return cancelled ? Block::kCancel : Block::kDone;
}

int CFuncTEXT::OnText(int item, const TCHAR* text) {
  CString t = Cut(text ? text : L"");
  switch (item) {
    case 5:
      EnterValue(1, t);
      break;
    case 101:
      EnterValue(0, t);
      break;
    case 103:
      EnterValue(2, t);
      break;
    case 102:
      if (!t.IsEmpty()) {
        m_v.style = t;
        if (m_pReactor) m_pReactor->m_bOwnChange = 1;
        SetStyleVar(t);
        if (m_pReactor) m_pReactor->m_bOwnChange = 0;
      }
      break;
    case 104:
      m_v.line = HandOver(L"TvxText/tmp");
      break;
    case 604:
      if (std::find(m_registered.begin(), m_registered.end(), t) != m_registered.end()) Insert(t);
      m_v.line = HandOver(L"TvxText/tmp");
      break;
    case 704:
      Tvx_PostCmdNotify(805, 0, 0);
      break;
    default:
      break;
  }
  return Prompt();
}

void CFuncTEXT::OnTile(int tile) {
  if (tile >= 1 && tile <= 15) {
    m_v.justification = tile - 1;
    ApplyJustification();
  } else if ((tile == 16 || tile == 17 || tile == 19) && !m_nPending) {
    // Only noted here; the Enter ends the waiting point input and PointInput then runs the
    // request. A second click is ignored while one is pending.
    m_nPending = tile == 16 ? 1 : tile == 17 ? 2 : 3;
    Tvx_SendCommandString(L"\n");
  } else if (tile == 18) {
    m_nPending = 5;
    Tvx_SendCommandString(L"'DDSTYLE\n");
    Tvx_SendCommandString(L"\n");
  } else if (tile == 20 && !m_nPending) {
    m_nPending = 4;
    Tvx_FreezeOsMode(1);
    Tvx_SendCommandString(L"\n");
  } else if (tile == 23) {
    m_v.equalDistribution = !m_v.equalDistribution;
  } else if (tile == 24) {
    // The selected row is turned into a position in m_registered under the old order and looked up
    // again under the new one, so the same text stays selected.
    TCHAR index[256] = L"";
    int selected = -1;
    if (TvxDlgGetCmbIndexById(4, index) && *index) {
      std::vector<int> order = Tvx_SortedOrder(m_registered, m_bSort);
      int at = static_cast<int>(std::wcstol(index, nullptr, 10));
      if (at >= 0 && at < static_cast<int>(order.size())) selected = order[static_cast<std::size_t>(at)];
    }
    m_bSort = !m_bSort;
    TvxDlgModeTileById(25, !m_bSort);
    TvxDlgModeTileById(26, !m_bSort);
    FillStrings();
    std::vector<int> order = Tvx_SortedOrder(m_registered, m_bSort);
    for (std::size_t i = 0; i < order.size(); ++i)
      if (order[i] == selected) TvxDlgSelCmbItemById(4, static_cast<int>(i) + 1);
  } else if (tile == 25 || tile == 26) {
    TCHAR index[256] = L"";
    if (!TvxDlgGetCmbIndexById(4, index) || !*index) return;
    const int i = static_cast<int>(std::wcstol(index, nullptr, 10));
    const int j = tile == 25 ? i - 1 : i + 1;
    if (i < 0 || j < 0 || j >= static_cast<int>(m_registered.size()) || i >= static_cast<int>(m_registered.size()))
      return;
    std::swap(m_registered[static_cast<std::size_t>(i)], m_registered[static_cast<std::size_t>(j)]);
    FillStrings();
    TvxDlgSelCmbItemById(4, j + 1);
  }
  Prompt();
}

// Sets up, loops over position and text, and takes everything down in one place that both exits of
// the loop reach. The reactor is removed from the editor before it is deleted, since the editor
// would otherwise keep a dangling pointer.
int CFuncTEXT::Run() {
  m_created.setLogicalLength(0);
  LoadHeights();
  if (m_bReload) {
    m_bReload = 0;
    m_v.recentHeights.clear();
    m_v.recentSpacings.clear();
    const int n = Tvx_GetCfgCmnInt(L"TvxTextHeight/TvxTextHeightLot", 0);
    // The configured heights go through EnterValue, so the list ends up with the last ten usable
    // ones; a configured default then replaces the current height without joining the list.
    for (int j = 0; j < n; ++j) EnterValue(0, CfgStr(Key(L"TvxTextHeight/Par%02d", j), L"0"));
    CString def = CfgStr(L"TvxTextHeight/DEFAULT", L"");
    if (!def.IsEmpty()) {
      m_v.height = def;
      m_v.dHeight = std::wcstod(def, nullptr);
    }
    for (const CString& s : m_v.recentSpacings) TvxDlgAddCmbList(3, s);
    CString spacing = CfgStr(L"TvxTextHeight/TvxTextLineSpc", L"");
    if (!spacing.IsEmpty()) EnterValue(2, spacing);
  } else {
    for (const CString& h : m_v.recentHeights) TvxDlgAddCmbList(1, h);
    for (const CString& s : m_v.recentSpacings) TvxDlgAddCmbList(3, s);
  }
  ShowSettings();
  LoadRegistered();
  m_pReactor = new ChkAcadFunc();
  acedEditor->addReactor(m_pReactor);

  bool firstPass = true;
  for (;;) {
    Tvx_SetCfgCurStr(L"TvxText/tmp", L"");
    Tvx_SetCfgCurStr(L"TvxText/cmd", L"");
    TvxDlgModeTextById(1, 1, 1);
    TvxDlgShowText(2, 1, 1);
    TvxDlgShowText(8, 0, 1);
    ArxCmdLoadDlg(2);
    m_v.line.Empty();
    m_nLineCount = 0;
    Tvx_TextState().collected.setLogicalLength(0);
    if (PointInput(firstPass) == Block::kEnd) break;
    if (TextInput() == Block::kCancel) break;
    AcDbObjectIdArray& collected = Tvx_TextState().collected;
    if (m_v.equalDistribution && collected.length() > 0) {
      acutPrintf(L"\n均等割付開始(%d)", collected.length());
      TvxDlgUnload();
      Tvx_CmdTxtSpc();
      ReloadDialog();
      acutPrintf(L"\n均等割付終了(%d)", collected.length());
      collected.setLogicalLength(0);
    }
  }

  Tvx_TextState().collected.setLogicalLength(0);
  Tvx_SetCfgCurStr(L"TvxText/cmd", L"");
  acedEditor->removeReactor(m_pReactor);
  delete m_pReactor;
  m_pReactor = nullptr;
  SaveRegistered();
  acedRestoreStatusBar();
  Tvx_FreezeOsMode(0);
  TvxDlgUnload();
  Tvx_SetCfgCmnInt(L"TvxTextSort", m_bSort);
  return RTNORM;
}

// Switching drawings is blocked while the job runs, as it holds entity ids and points of one
// drawing. The destructor clears state.current, so nothing is restored here.
void Tvx_CmdDText() {
  acDocManager->disableDocumentActivation();
  TvxTextModuleState& state = Tvx_TextState();
  auto* work = new CFuncTEXT(&state.current);
  state.current = work;
  TvxDlgFpText(&TextHandler);
  TvxDlgFpTile(&TileHandler);
  work->Run();
  delete work;
  acDocManager->enableDocumentActivation();
}
