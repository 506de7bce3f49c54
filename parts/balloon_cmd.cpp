#include "balloon_cmd.h"

#include <cstdlib>
#include <cwchar>

#include "parts_docdata.h"
#include "parts_entselfilter.h"
#include "parts_files.h"
#include "parts_info_def.h"
#include "parts_settings.h"
#include "parts_vars.h"
#include "tvx_bind.h"
#include "tvx_dimstyle.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_scale.h"
#include "tvx_settings.h"
#include "tvx_undo.h"
#include "tvx_xdata.h"

namespace {

constexpr std::uint32_t kBalloonOptions = 0x45B;
constexpr int kTextLimit = 79;
// Far above any drawn text, far below what makes its geometry overflow.
constexpr double kMaxTextHeight = 1e10;

const wchar_t* const kPrompts[] = {
    L"値を入力､または矢印先端の位置を指示:", L"次の点を指示:", L"値を入力､または文字記入の位置:",
    L"高さを参照する寸法または文字を指示:", L"\n配置位置を指示：",   L"\n部品番号を上げる部品情報を選択: ",
};

bool FlagOn(const CString& value) {
  return !value.IsEmpty() && value[0] == L'1';
}

CString Cut(const CString& text) {
  return text.GetLength() > kTextLimit ? text.Left(kTextLimit) : text;
}

CString CurText(const wchar_t* key) {
  TCHAR value[256] = L"";
  Tvx_GetCfgCurStr(key, value, L"");
  return Cut(value);
}

void SetCurText(const wchar_t* key, const CString& value) {
  Tvx_SetCfgCurStr(key, value.GetString());
}

CString DimTxtText() {
  TCHAR text[64] = L"";
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  Tvx_RealToTextCur(db ? db->dimtxt() : 2.5, 10, text);
  return text;
}

// A valid expression gives its value; an empty or invalid text gives false.
bool Evaluate(const CString& text, double& value) {
  if (text.IsEmpty()) return false;
  TCHAR out[256] = L"";
  return Tvx_CalcExpression(text.GetString(), out, 256, &value);
}

AcDbObjectId SymbolId(AcDbDatabase* db, int table, const CString& name) {
  AcDbObjectId id;
  if (!db || name.IsEmpty()) return id;
  AcDbSymbolTable* t = nullptr;
  Acad::ErrorStatus es = Acad::eNotApplicable;
  if (table == 0) {
    AcDbLayerTable* p = nullptr;
    es = db->getLayerTable(p, AcDb::kForRead);
    t = p;
  } else if (table == 1) {
    AcDbLinetypeTable* p = nullptr;
    es = db->getLinetypeTable(p, AcDb::kForRead);
    t = p;
  } else {
    AcDbTextStyleTable* p = nullptr;
    es = db->getTextStyleTable(p, AcDb::kForRead);
    t = p;
  }
  if (es != Acad::eOk || !t) return id;
  t->getAt(name.GetString(), id);
  t->close();
  return id;
}

AcCmColor ColourOf(int index) {
  AcCmColor c;
  c.setColorIndex(static_cast<Adesk::UInt16>(index));
  return c;
}

}  // namespace

const std::vector<TvxBalloonSetting>& Tvx_BalloonSettings() {
  static const std::vector<TvxBalloonSetting> kSettings = {
      {L"BalloonTextHeight", nullptr}, {L"TvxBaloonType", L"1"},  {L"TvxBlnAutoNum", L"0"},
      {L"TvxBlnInitNum", L"1"},        {L"TvxBlnDia1", L"10.0"},  {L"TvxBlnDia2", L"15.0"},
      {L"TvxBlnDia3", L"10.0"},        {L"TvxLeadNon", L"0"},     {L"TvxBlnNon", L"0"},
      {L"TvxBlnCreateGap", L"10"},     {L"TvxBlnCreateDirection", L"0"}, {L"TvxBlnInsertBase", L"0"},
  };
  return kSettings;
}

struct CFuncDIMBLN::SavedVars {
  CString celtype;
  double dimlfac = 1.0, dimtxt = 0.0;
};

CFuncDIMBLN::CFuncDIMBLN() {
  m_strDlgKey = L"CMDDIMBAL";
}

CFuncDIMBLN::~CFuncDIMBLN() {
  for (const TvxBalloonSetting& s : Tvx_BalloonSettings()) Tvx_SaveCfgCurToCmn(s.key);
  if (m_pUndoFlag) Tvx_UndoAutoRestore(*m_pUndoFlag);
}

void CFuncDIMBLN::Init() {
  m_nType = 0;
  m_bAutoNumber = m_bNoLeader = m_bTextOnly = 0;
  m_strInitNum = m_strDiameter = m_strText = m_strText2 = m_strHeight = m_strGap = L"";
  m_strPrefix = m_strDigits = m_strSuffix = L"";
  m_dInitNum = m_dDiameter = m_dHeight = m_dGap = 0;
  m_ptBalloon = AcGePoint3d::kOrigin;
  m_leaderPoints.setLogicalLength(0);
  m_pUndoFlag = std::make_unique<BYTE>(0);
  Tvx_UndoAutoOn(m_pUndoFlag.get());
  m_pRefBlock = std::make_unique<CPartsRefBlock>();
  Tvx_LoadPartsRefBlock(*m_pRefBlock);
  {
    CPartsInfoDef def;
    def.LoadFromSettings();
    if (CPartsInfoItem* item = def.FindBalloonNoItem()) {
      m_strNoName = item->GetName();
      m_strNoPrompt = item->GetPrompt();
    }
  }
  m_builders.clear();
  m_parts.clear();
}

bool CFuncDIMBLN::TypeThreeAllowed() const {
  return !m_bPaperSpace && m_pRefBlock && m_pRefBlock->HasReferences();
}

CString CFuncDIMBLN::DiameterKey() const {
  static const wchar_t* const kKeys[] = {L"TvxBlnDia1", L"TvxBlnDia2", L"TvxBlnDia3"};
  return kKeys[m_nType < 0 || m_nType > 2 ? 0 : m_nType];
}

// A stored size no balloon can have (nan, inf, 1e308, none at all) is the key's default, so that
// nothing drawn from it overflows.
CString CFuncDIMBLN::StoredSize(const CString& key, double& value, bool zeroAllowed) const {
  CString text = CurText(key);
  value = _wtof(text.GetString());
  if ((value > 0 || (zeroAllowed && value == 0)) && value <= kMaxTextHeight) return text;
  for (const TvxBalloonSetting& s : Tvx_BalloonSettings())
    if (key == s.key && s.def) text = s.def;
  value = _wtof(text.GetString());
  return text;
}

CString CFuncDIMBLN::NumberedText() const {
  CString text;
  text.Format(L"%s%lld%s", m_strPrefix.GetString(), std::wcstoll(m_strDigits.GetString(), nullptr, 10) + m_nPlaced,
              m_strSuffix.GetString());
  return Cut(text);
}

void CFuncDIMBLN::TakeInitialNumber(const CString& text) {
  TCHAR prefix[kTextLimit + 1], digits[kTextLimit + 1], suffix[kTextLimit + 1];
  CString cut = Cut(text);
  Tvx_SplitNumberText(cut.GetString(), prefix, digits, suffix);
  m_strInitNum = cut;
  m_strPrefix = prefix;
  m_strDigits = digits;
  m_strSuffix = suffix;
  m_dInitNum = _wtof(digits);
}

int CFuncDIMBLN::Run() {
  m_nInputState = 0;
  Tvx_UseCurDimStyle();
  for (const TvxBalloonSetting& s : Tvx_BalloonSettings())
    Tvx_InitCfgCurFromCmn(s.key, s.def ? s.def : DimTxtText().GetString());
  while (true) {
    Tvx_UndoNextGroupQuiet();
    m_parts.clear();
    SetStep(0);
    auto layers = std::make_unique<CTvxLayManager>(0, 4);
    layers->SetCurrent(-1);
    m_pSaved = std::make_unique<SavedVars>();
    m_pSaved->celtype = Tvx_ReadTextVar(L"CELTYPE");
    m_pSaved->dimlfac = Tvx_ReadRealVar(L"DIMLFAC", 1.0);
    m_pSaved->dimtxt = Tvx_ReadRealVar(L"DIMTXT", 2.5);
    LoadSettings();
    bool end = false;
    Input input = GetInput(end);
    bool failed = input == kPlacement && !CommitBalloons();
    RestoreVariables();
    layers->RestoreCurrent();
    // A pass that placed nothing leaves no step of its own, so that U takes back a placed set.
    if (input == kPlacement)
      Tvx_UndoEndQuiet();
    else
      Tvx_UndoGroupEndAndBack();
    if (failed || end) return RTNORM;
  }
}

void CFuncDIMBLN::LoadSettings() {
  m_strHeight = CurText(L"BalloonTextHeight");
  m_dHeight = _wtof(m_strHeight.GetString());
  // A stored height no text can have (nan, inf, 1e308: its geometry would overflow) is replaced
  // by the drawing's DIMTXT, as a missing one is.
  if (!(m_dHeight > 0 && m_dHeight <= kMaxTextHeight)) {
    m_strHeight = DimTxtText();
    m_dHeight = _wtof(m_strHeight.GetString());
  }
  TvxDlgSetTextById(11, m_strHeight);
  Tvx_SetRealVar(L"DIMTXT", m_dHeight);
  m_nType = _wtoi(CurText(L"TvxBaloonType").GetString()) - 1;
  if (m_nType < 0 || m_nType > 2) m_nType = 0;
  if (m_nType == 2 && !TypeThreeAllowed()) m_nType = 0;
  TvxDlgSetTileById(m_nType + 1, 1);
  m_bAutoNumber = FlagOn(CurText(L"TvxBlnAutoNum"));
  m_bNoLeader = FlagOn(CurText(L"TvxLeadNon"));
  m_bTextOnly = FlagOn(CurText(L"TvxBlnNon"));
  TvxDlgSetTileById(4, m_bAutoNumber);
  TvxDlgSetTileById(5, m_bNoLeader);
  TvxDlgSetTileById(6, m_bTextOnly);
  m_nDirection = FlagOn(CurText(L"TvxBlnCreateDirection")) ? 1 : 0;
  TvxDlgSetTileById(m_nDirection ? 9 : 8, 1);
  m_nBase = _wtoi(CurText(L"TvxBlnInsertBase").GetString());
  if (m_nBase < 0 || m_nBase > 2) m_nBase = 0;
  TvxDlgSetTileById(10 + m_nBase, 1);
  m_strGap = StoredSize(L"TvxBlnCreateGap", m_dGap, true);
  TvxDlgSetTextById(14, m_strGap);
  TakeInitialNumber(CurText(L"TvxBlnInitNum"));
  TvxDlgSetTextById(3, m_strInitNum);
  m_strDiameter = StoredSize(DiameterKey(), m_dDiameter);
  TvxDlgSetTextById(5, m_strDiameter);
  // Written back so that the drawing's store holds every key the command runs with.
  SetCurText(L"BalloonTextHeight", m_strHeight);
  SetCurText(L"TvxBaloonType", CString(static_cast<wchar_t>(L'1' + m_nType)));
  SetCurText(L"TvxBlnAutoNum", m_bAutoNumber ? L"1" : L"0");
  SetCurText(L"TvxLeadNon", m_bNoLeader ? L"1" : L"0");
  SetCurText(L"TvxBlnNon", m_bTextOnly ? L"1" : L"0");
  SetCurText(L"TvxBlnCreateDirection", m_nDirection ? L"1" : L"0");
  SetCurText(L"TvxBlnInsertBase", CString(static_cast<wchar_t>(L'0' + m_nBase)));
  SetCurText(L"TvxBlnCreateGap", m_strGap);
  SetCurText(L"TvxBlnInitNum", m_strInitNum);
  SetCurText(DiameterKey(), m_strDiameter);
  if (m_nType == 0 && m_bAutoNumber) {
    m_strText = NumberedText();
    TvxDlgSetTextById(7, m_strText);
  }
  if (m_strText.IsEmpty()) TvxDlgSetFocusTextById(7, 1);
  UpdateDialogModes();
}

void CFuncDIMBLN::UpdateDialogModes() {
  TvxDlgModeTileById(3, TypeThreeAllowed() ? 1 : 0);
  TvxDlgSetTileText(10, m_nDirection ? L"左" : L"上");
  TvxDlgSetTileText(11, L"中");
  TvxDlgSetTileText(12, m_nDirection ? L"右" : L"下");
  const int t = m_nType;
  TvxDlgModeTileById(4, t == 0);
  TvxDlgModeTileById(5, t != 2);
  TvxDlgModeTileById(6, t == 0);
  for (int tile = 8; tile <= 12; ++tile) TvxDlgModeTileById(tile, t == 2);
  for (int text : {14, 15, 17}) TvxDlgModeTextById(text, t == 2, 0);
  TvxDlgModeTextById(3, t == 0 && m_bAutoNumber, 0);
  TvxDlgModeTextById(7, t != 2, 0);
  TvxDlgModeTextById(9, t == 1, 0);
}

void CFuncDIMBLN::SetStep(int step) {
  m_nStep = step;
  ArxCmdStep(step == 0 ? 0 : 1);
  ArxCmdSetText(kPrompts[step]);
}

int CFuncDIMBLN::RequestPoint(int step, const AcGePoint3d* baseWcs, bool drag, AcGePoint3d& outWcs) {
  SetStep(step);
  ads_point base = {0, 0, 0}, picked = {0, 0, 0};
  if (baseWcs) {
    ads_point w = {baseWcs->x, baseWcs->y, baseWcs->z};
    Tvx_WcsToUcs(base, w);
  }
  int hqGeom = 0;
  if (drag) {
    BeginDrag(L"acedGetPoint", baseWcs, false);
    hqGeom = Tvx_ReadIntVar(L"HQGEOM");
    Tvx_SetIntVar(L"HQGEOM", 0);
  }
  m_nInputState = 1;
  int rc = acedGetPoint(baseWcs ? base : nullptr, kPrompts[step], picked);
  if (drag) {
    Tvx_SetIntVar(L"HQGEOM", hqGeom);
    EndDrag();
  }
  if (rc == RTNORM) {
    ads_point w;
    Tvx_UcsToWcs(w, picked);
    outWcs.set(w[0], w[1], w[2]);
  }
  return rc;
}

CFuncDIMBLN::Input CFuncDIMBLN::GetInput(bool& end) {
  end = false;
  bool reselect = true;
  while (true) {
    m_ptBalloon = AcGePoint3d::kOrigin;
    m_leaderPoints.setLogicalLength(0);
    int rc = RTNORM;
    if (m_nType == 2) {
      if (reselect) {
        Input selected = SelectParts(end);
        if (m_nInputState == 2) {
          m_nInputState = 0;
          continue;
        }
        if (selected == kNone) return kNone;
      }
      std::vector<const CPartsAttrSet*> order = SortParts();
      size_t pick = order.size() == 1 ? 0 : m_nBase == 0 ? 0 : m_nBase == 1 ? (order.size() - 1) / 2 : order.size() - 1;
      AcGePoint3d base = order[pick]->GetPosition();
      rc = RequestPoint(4, &base, true, m_ptBalloon);
      if (rc == RTNORM) return kPlacement;
      if (rc == RTNONE) return kNone;
    } else if (m_bNoLeader) {
      rc = RequestPoint(2, nullptr, true, m_ptBalloon);
      if (rc == RTNORM) return kPlacement;
      if (rc == RTNONE) {
        end = true;
        return kNone;
      }
    } else {
      AcGePoint3d tip;
      rc = RequestPoint(0, nullptr, false, tip);
      if (rc == RTNONE) {
        end = true;
        return kNone;
      }
      if (rc == RTNORM) {
        m_leaderPoints.append(tip);
        while (true) {
          AcGePoint3d next, last = m_leaderPoints.last();
          rc = RequestPoint(1, &last, true, next);
          if (rc != RTNORM) break;
          m_ptBalloon = next;
          m_leaderPoints.append(next);
        }
        if (rc == RTNONE) {
          if (m_leaderPoints.length() > 1) return kPlacement;
          m_leaderPoints.setLogicalLength(0);
          return kNone;
        }
      }
    }
    // A cancel is a restart only when a dialog action asked for one.
    if (rc == RTCAN && m_nInputState == 2) {
      m_nInputState = 0;
      if (m_bHeightPick) PickTextHeight();
      reselect = !(m_nType == 2 && m_bReplace && !m_parts.empty());
      m_bReplace = 0;
      continue;
    }
    m_nInputState = 0;
    end = true;
    return kNone;
  }
}

CFuncDIMBLN::Input CFuncDIMBLN::SelectParts(bool& end) {
  m_parts.clear();
  m_nInputState = 1;
  ads_name ss = {0, 0};
  int rc = RTERROR;
  {
    CEntSelFilter filter(acDocManager->curDocument());
    filter.SetBlockMode(m_pRefBlock->GetBlockId());
    SetStep(5);
    const ACHAR* prompts[] = {L"\n部品番号を上げる部品情報を選択:", L"\n除外する部品情報を選択: "};
    resbuf* kinds = acutBuildList(RTDXF0, L"INSERT", RTNONE);
    rc = acedSSGet(L":$", prompts, nullptr, kinds, ss);
    acutRelRb(kinds);
  }
  if (rc == RTCAN && m_nInputState == 2) {
    if (rc == RTNORM) acedSSFree(ss);
    if (m_bHeightPick) PickTextHeight();
    return kNone;
  }
  m_nInputState = 0;
  if (rc == RTNORM) {
    Adesk::Int32 n = 0;
    acedSSLength(ss, &n);
    for (Adesk::Int32 i = 0; i < n; ++i) {
      ads_name e;
      AcDbObjectId id;
      if (acedSSName(ss, i, e) != RTNORM || acdbGetObjectId(id, e) != Acad::eOk) continue;
      if (auto part = m_pRefBlock->ReadReference(id)) m_parts.push_back(std::move(part));
    }
    acedSSFree(ss);
  }
  if (m_parts.empty()) {
    end = true;
    return kNone;
  }
  return kPlacement;
}

std::vector<const CPartsAttrSet*> CFuncDIMBLN::SortParts() const {
  auto follows = [this](const AcGePoint3d& p, const AcGePoint3d& q) {
    auto greater = [](double a, double b) { return Tvx_IsPositive(a - b, 6); };
    auto equal = [](double a, double b) { return Tvx_IsNearZero(a - b, 6); };
    if (m_nDirection == 1) return greater(p.x, q.x) || (equal(p.x, q.x) && greater(q.y, p.y));
    return greater(q.y, p.y) || (equal(p.y, q.y) && greater(p.x, q.x));
  };
  std::vector<const CPartsAttrSet*> sorted;
  for (const auto& part : m_parts) {
    auto at = sorted.begin();
    while (at != sorted.end() && !follows((*at)->GetPosition(), part->GetPosition())) ++at;
    sorted.insert(at, part.get());
  }
  return sorted;
}

void CFuncDIMBLN::PickTextHeight() {
  m_bHeightPick = false;
  SetStep(3);
  ads_name picked;
  ads_point at;
  if (acedEntSel(kPrompts[3], picked, at) != RTNORM) return;
  AcDbObjectId id;
  if (acdbGetObjectId(id, picked) != Acad::eOk) return;
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  double s = Tvx_GetDimScale();
  double height = -1;
  AcDbEntity* entity = nullptr;
  if (acdbOpenObject(entity, id, AcDb::kForRead) != Acad::eOk) return;
  if (auto* dim = AcDbDimension::cast(entity)) {
    height = dim->dimtxt();
  } else if (auto* text = AcDbText::cast(entity)) {
    height = text->height() / s;
  } else if (auto* mtext = AcDbMText::cast(entity)) {
    height = mtext->textHeight() / s;
  }
  entity->close();
  (void)db;
  if (height < 0) return;
  TCHAR text[64] = L"";
  Tvx_RealToTextCur(height, 10, text);
  m_strHeight = text;
  m_dHeight = height;
  TvxDlgSetTextById(11, m_strHeight);
  SetCurText(L"BalloonTextHeight", m_strHeight);
  Tvx_SetRealVar(L"DIMTXT", height);
}

void CFuncDIMBLN::ReadDrawingSettings() {
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  m_outlineColour = ColourOf(Tvx_ReadIntVar(L"DIMCLRD"));
  m_outlineLinetype = SymbolId(db, 1, Tvx_ReadTextVar(L"DIMLTYPE"));
  m_outlineLayer = SymbolId(db, 0, L"0");
  m_outlineWeight = static_cast<AcDb::LineWeight>(Tvx_ReadIntVar(L"DIMLWD", AcDb::kLnWtByBlock));
  m_textColour = ColourOf(Tvx_ReadIntVar(L"DIMCLRT"));
  m_textStyle = SymbolId(db, 2, Tvx_ReadTextVar(L"DIMTXSTY"));
  m_textLayer = m_outlineLayer;
  m_textWeight = AcDb::kLnWtByBlock;
  if (m_bTextOnly && m_nType == 0 && db) {
    m_textLayer = db->clayer();
    m_textWeight = db->celweight();
  }
}

std::unique_ptr<CBalloonBuilder> CFuncDIMBLN::BuildPartBalloon(const CPartsAttrSet& part, const AcGePoint3d& point,
                                                               int side) {
  CString text;
  if (CPartsAttr* attr = part.Find(m_strNoName, m_strNoPrompt)) text = Cut(attr->Value);
  auto builder = std::make_unique<CBalloonBuilder>();
  builder->SetOutline(m_dDiameter, m_outlineColour, m_outlineLinetype, m_outlineLayer, m_outlineWeight, false);
  builder->SetText(m_dHeight, m_textStyle, m_textColour, m_textLayer, m_textWeight);
  builder->SetPart(part.GetId());
  AcGePoint3dArray points;
  points.append(part.GetPosition());
  points.append(point);
  if (!builder->BuildWithLeader(points, text.GetString(), side)) return nullptr;
  return builder;
}

bool CFuncDIMBLN::BuildBalloons(const AcGePoint3d& point, Builders& out) {
  ReadDrawingSettings();
  if (m_nType != 2) {
    auto builder = std::make_unique<CBalloonBuilder>();
    builder->SetOutline(m_dDiameter, m_outlineColour, m_outlineLinetype, m_outlineLayer, m_outlineWeight,
                        m_nType == 0 && m_bTextOnly);
    builder->SetText(m_dHeight, m_textStyle, m_textColour, m_textLayer, m_textWeight);
    AcGePoint3dArray points = m_leaderPoints;
    points.append(point);
    bool ok = false;
    if (m_nType == 0)
      ok = m_bNoLeader ? builder->BuildAt(point, m_strText, 1) : builder->BuildWithLeader(points, m_strText, 1);
    else
      ok = m_bNoLeader ? builder->BuildTwoTextAt(point, m_strText, m_strText2, 1)
                       : builder->BuildTwoTextWithLeader(points, m_strText, m_strText2, 1);
    if (!ok) return false;
    out.push_back(std::move(builder));
    return true;
  }
  std::vector<const CPartsAttrSet*> order = SortParts();
  if (order.empty()) return false;
  if (order.size() == 1) {
    auto builder = BuildPartBalloon(*order[0], point, 1);
    if (!builder) return false;
    out.push_back(std::move(builder));
    return true;
  }
  const int n = static_cast<int>(order.size());
  const int e = m_nBase == 0 ? 0 : m_nBase == 1 ? (n - 1) / 2 : n - 1;
  const double w = Tvx_GetDimScale() * (m_dGap + m_dDiameter);
  auto base = BuildPartBalloon(*order[static_cast<size_t>(e)], point, 1);
  if (!base) return false;
  const AcGePoint3d cl = base->LeftCentre(), cr = base->RightCentre();
  const bool atLeft = base->LeaderAtLeft();
  Builders before, after;
  // Each side walks away from the base; a part that cannot be built gives its place to the next.
  auto walk = [&](int from, int step, Builders& into, bool towardsStart) {
    AcGePoint3d at;
    int side = 0;
    if (m_nDirection == 1) {
      at = towardsStart ? AcGePoint3d(cl.x - w, cl.y, cl.z) : AcGePoint3d(cr.x + w, cr.y, cr.z);
      side = towardsStart ? 0 : 2;
    } else {
      const AcGePoint3d& c = atLeft ? cl : cr;
      at = AcGePoint3d(c.x, c.y + (towardsStart ? w : -w), c.z);
      side = atLeft ? 2 : 0;
    }
    for (int i = from; i >= 0 && i < n; i += step) {
      auto b = BuildPartBalloon(*order[static_cast<size_t>(i)], at, side);
      if (!b) continue;
      into.push_back(std::move(b));
      if (m_nDirection == 1)
        at.x += towardsStart ? -w : w;
      else
        at.y += towardsStart ? w : -w;
    }
  };
  walk(e - 1, -1, before, true);
  walk(e + 1, 1, after, false);
  for (auto it = before.rbegin(); it != before.rend(); ++it) out.push_back(std::move(*it));
  out.push_back(std::move(base));
  for (auto& b : after) out.push_back(std::move(b));
  return true;
}

bool CFuncDIMBLN::CommitBalloons() {
  m_builders.clear();
  if (!BuildBalloons(m_ptBalloon, m_builders)) {
    m_builders.clear();
    return false;
  }
  for (auto it = m_builders.rbegin(); it != m_builders.rend(); ++it) (*it)->Commit();
  m_builders.clear();
  m_parts.clear();
  if (m_nType == 0) ++m_nPlaced;
  return true;
}

void CFuncDIMBLN::RestoreVariables() {
  if (!m_pSaved) return;
  Tvx_SetTextVar(L"CELTYPE", m_pSaved->celtype);
  Tvx_SetRealVar(L"DIMLFAC", m_pSaved->dimlfac);
  Tvx_SetRealVar(L"DIMTXT", m_pSaved->dimtxt);
}

void CFuncDIMBLN::OnInputPoint(AcGiViewportDraw* drawContext, AcGePoint3d point, int, int, bool&) {
  if (!drawContext || !m_bDragging) return;
  Builders preview;
  if (!BuildBalloons(point, preview)) return;
  for (const auto& b : preview) b->Draw(drawContext);
}

int CFuncDIMBLN::OnText(int item, const TCHAR* raw) {
  CString text = Cut(raw ? raw : L"");
  double value = 0;
  switch (item) {
    case 3: {
      m_nPlaced = 0;
      TCHAR prefix[kTextLimit + 1], digits[kTextLimit + 1], suffix[kTextLimit + 1];
      Tvx_SplitNumberText(text.GetString(), prefix, digits, suffix);
      if (digits[0] && Evaluate(digits, value)) {
        TakeInitialNumber(text);
        m_strText = NumberedText();
        TvxDlgSetTextById(7, m_strText);
      } else {
        TvxDlgSetTextById(3, m_strInitNum);
      }
      SetCurText(L"TvxBlnInitNum", m_strInitNum);
      break;
    }
    case 5:
      if (Evaluate(text, value)) {
        m_strDiameter = text;
        m_dDiameter = value;
        SetCurText(DiameterKey(), m_strDiameter);
      } else {
        TvxDlgSetTextById(5, m_strDiameter);
      }
      break;
    case 7:
      m_strText = text;
      if (m_nType == 1 && m_strText2.IsEmpty()) {
        Tvx_WaitPumping(1);
        TvxDlgSetFocusTextById(9, 1);
      }
      break;
    case 9:
      m_strText2 = text;
      break;
    case 11:
      if (Evaluate(text, value)) {
        m_strHeight = text;
        m_dHeight = value;
        SetCurText(L"BalloonTextHeight", m_strHeight);
      } else {
        TvxDlgSetTextById(11, m_strHeight);
      }
      break;
    case 14:
      if (Evaluate(text, value)) {
        m_strGap = text;
        m_dGap = value;
        SetCurText(L"TvxBlnCreateGap", m_strGap);
      } else {
        TvxDlgSetTextById(14, m_strGap);
      }
      break;
    default:
      break;
  }
  return 1;
}

void CFuncDIMBLN::OnTile(int tile) {
  bool restart = false;
  switch (tile) {
    case 1:
    case 2: {
      restart = m_nType == 2;
      m_nType = tile - 1;
      SetCurText(L"TvxBaloonType", tile == 1 ? L"1" : L"2");
      m_strDiameter = StoredSize(DiameterKey(), m_dDiameter);
      TvxDlgSetTextById(5, m_strDiameter);
      break;
    }
    case 3:
      m_nType = 2;
      SetCurText(L"TvxBaloonType", L"3");
      m_strDiameter = StoredSize(DiameterKey(), m_dDiameter);
      TvxDlgSetTextById(5, m_strDiameter);
      restart = true;
      break;
    case 4:
      m_bAutoNumber = !m_bAutoNumber;
      SetCurText(L"TvxBlnAutoNum", m_bAutoNumber ? L"1" : L"0");
      if (m_bAutoNumber) {
        m_nPlaced = 0;
        m_strText = NumberedText();
        TvxDlgSetTextById(7, m_strText);
      }
      break;
    case 5:
      m_bNoLeader = !m_bNoLeader;
      SetCurText(L"TvxLeadNon", m_bNoLeader ? L"1" : L"0");
      restart = true;
      break;
    case 6:
      m_bTextOnly = !m_bTextOnly;
      if (!m_bTextOnly)
        SetCurText(L"TvxBlnNon", L"0");
      else if (m_nType == 0)
        SetCurText(L"TvxBlnNon", L"1");
      break;
    case 7:
      if (!m_bHeightPick) {
        m_bHeightPick = true;
        restart = true;
      }
      break;
    case 8:
    case 9:
      if (m_nDirection != tile - 8) {
        m_nDirection = tile - 8;
        SetCurText(L"TvxBlnCreateDirection", m_nDirection ? L"1" : L"0");
      }
      break;
    case 10:
    case 11:
    case 12:
      if (m_nBase != tile - 10) {
        m_nBase = tile - 10;
        SetCurText(L"TvxBlnInsertBase", CString(static_cast<wchar_t>(L'0' + m_nBase)));
      }
      break;
    default:
      break;
  }
  if (tile >= 8 && tile <= 12 && m_nStep == 4) {
    m_bReplace = 1;
    restart = true;
  }
  UpdateDialogModes();
  if (restart && m_nInputState == 1) {
    m_nInputState = 2;
    Tvx_SendCommandString(L"\x03");
  }
}

void Tvx_CmdBalloon() {
  if (Tvx_RefusedInEditors()) return;
  Tvx_ClearPickfirst();
  int cmdEcho = Tvx_ReadIntVar(L"CMDECHO");
  Tvx_SetIntVar(L"CMDECHO", 0);
  CDocData* data = Tvx_CurDocData();
  if (data) data->Busy = true;
  auto* work = new CFuncDIMBLN();
  work->BeginJob(data ? &data->RunningCommand : nullptr, kBalloonOptions);
  AcDbDatabase* db = acdbHostApplicationServices()->workingDatabase();
  work->m_bPaperSpace = db && db->currentSpaceId() != db->modelSpaceId();
  work->Init();
  if (data) {
    data->RunningCommand = work;
    data->CommandDocument = acDocManager->curDocument();
  }
  TvxDlgFpText(&Tvx_DlgTextHandler<CFuncDIMBLN>);
  TvxDlgFpTile(&Tvx_DlgTileHandler<CFuncDIMBLN>);
  thunk_Start_DragFilter(work->m_pDoc, work);
  if (data) data->CommandName = L"TVX_BALLOON";
  work->Run();
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  if (data) {
    data->Busy = false;
    data->RunningCommand = nullptr;
    data->CommandDocument = nullptr;
    data->CommandName = L"";
  }
  Tvx_SetIntVar(L"CMDECHO", cmdEcho);
}
