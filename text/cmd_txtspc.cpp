#include "cmd_txtspc.h"

#include <algorithm>
#include <cmath>
#include <cwchar>

#include "ed/textbox.h"
#include "text_module.h"
#include "text_plain.h"
#include "text_util.h"
#include "tvx_dlgdriver.h"
#include "tvx_pick.h"
#include "tvx_reactors.h"
#include "tvx_settings.h"
#include "tvx_sysvars.h"
#include "txtspc_layout.h"

namespace {

constexpr int kMaxTexts = 256;
constexpr const TCHAR* kOffsetKeys[3] = {L"TvxTxtSpc/SetYofs", L"TvxTxtSpc/SetXofs1", L"TvxTxtSpc/SetXofs2"};
// Text items of the dialog holding the three offsets.
constexpr int kOffsetItems[3] = {5, 8, 10};

void Status(const TCHAR* text) {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetMessageText(text);
}

void Message(const TCHAR* text) {
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->MessageBox(text, nullptr, MB_OK);
}

AcGePoint3d ToUcs(const AcGePoint3d& p) {
  ads_point q = {p.x, p.y, p.z};
  Tvx_WcsToUcsInPlace(q);
  return AcGePoint3d(q[0], q[1], q[2]);
}

AcGePoint3d ToWcs(double x, double y) {
  ads_point q = {x, y, 0};
  Tvx_UcsToWcsInPlace(q);
  return AcGePoint3d(q[0], q[1], q[2]);
}

// The box of an entity in the current UCS.
bool BoxUcs(AcDbObjectId id, AcGePoint3d& ll, AcGePoint3d& ur) {
  AcDbEntity* e = nullptr;
  if (acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) return false;
  bool has = Tvx_TextBoxWcs(e, ll, ur);
  e->close();
  if (!has) return false;
  ll = ToUcs(ll);
  ur = ToUcs(ur);
  return true;
}

void EraseEntity(AcDbObjectId id) {
  AcDbEntity* e = nullptr;
  if (acdbOpenAcDbEntity(e, id, AcDb::kForWrite) != Acad::eOk) return;
  e->erase();
  e->close();
}

AcDbObjectId LastEntityId() {
  ads_name last;
  AcDbObjectId id;
  if (acdbEntLast(last) == RTNORM) acdbGetObjectId(id, last);
  return id;
}

// A copy of the text in place through the host's COPY; the copy's id, null when none was made.
AcDbObjectId CopyInPlace(AcDbObjectId id) {
  ads_name name;
  if (acdbGetAdsName(name, id) != Acad::eOk) return AcDbObjectId::kNull;
  resbuf* tokens = acutBuildList(RTSTR, L"_.COPY", RTENAME, name, RTSTR, L"", RTSTR, L"@", RTSTR, L"@", RTNONE);
  // In the multiple mode COPY asks for further points: an empty answer ends it.
  resbuf mode{};
  if (!(acedGetVar(L"COPYMODE", &mode) == RTNORM && mode.restype == RTSHORT && mode.resval.rint == 1)) {
    resbuf* tail = tokens;
    while (tail->rbnext) tail = tail->rbnext;
    tail->rbnext = acutBuildList(RTSTR, L"", RTNONE);
  }
  int rc = acedCmdS(tokens);
  acutRelRb(tokens);
  AcDbObjectId copy = LastEntityId();
  return rc == RTNORM && copy != id ? copy : AcDbObjectId::kNull;
}

void SetTextString(AcDbObjectId id, const CString& text) {
  AcDbText* t = nullptr;
  if (acdbOpenObject(t, id, AcDb::kForWrite) != Acad::eOk) return;
  t->setTextString(text);
  t->close();
}

bool IsLeftBaseline(const AcDbText* t) {
  return t->horizontalMode() == AcDb::kTextLeft && t->verticalMode() == AcDb::kTextBase;
}

// The text's reference point set to p (world): as insertion and alignment point, the position
// following the alignment point for the justified ones.
void MoveText(AcDbText* t, const AcGePoint3d& p) {
  t->setPosition(p);
  t->setAlignmentPoint(p);
  if (!IsLeftBaseline(t)) t->adjustAlignment(t->database());
}

}  // namespace

bool Tvx_TextBoxWcs(const AcDbEntity* entity, AcGePoint3d& lowerLeft, AcGePoint3d& upperRight) {
  if (const AcDbText* t = AcDbText::cast(entity)) {
    ads_name name;
    if (acdbGetAdsName(name, t->objectId()) != Acad::eOk) return false;
    resbuf* data = acdbEntGet(name);
    ads_point p1, p2;
    int rc = data ? acedTextBox(data, p1, p2) : RTERROR;
    if (data) acutRelRb(data);
    if (rc != RTNORM) return false;
    lowerLeft = t->position();
    upperRight = lowerLeft + AcGeVector3d(p2[0] - p1[0], p2[1] - p1[1], 0);
    return true;
  }
  if (const AcDbMText* m = AcDbMText::cast(entity)) {
    const double w = m->actualWidth(), h = m->actualHeight();
    AcGeVector3d shift(0, 0, 0);
    switch (m->attachment()) {
      case AcDbMText::kTopLeft: shift.set(0, -h, 0); break;
      case AcDbMText::kTopCenter: shift.set(-w / 2, -h, 0); break;
      case AcDbMText::kTopRight: shift.set(-w, -h, 0); break;
      case AcDbMText::kMiddleLeft: shift.set(0, -h / 2, 0); break;
      case AcDbMText::kMiddleCenter: shift.set(-w / 2, -h / 2, 0); break;
      case AcDbMText::kMiddleRight: shift.set(-w, -h / 2, 0); break;
      case AcDbMText::kBottomCenter: shift.set(-w / 2, 0, 0); break;
      case AcDbMText::kBottomRight: shift.set(-w, 0, 0); break;
      default: break;
    }
    lowerLeft = m->location() + shift;
    upperRight = lowerLeft + AcGeVector3d(w, h, 0);
    return true;
  }
  return false;
}

CFuncTEXTSPC::CFuncTEXTSPC(CDrag** slot) {
  m_strDlgKey = L"CMDTXTSPC";
  BeginJob(slot, kDragCmdDialog | kDragCmdLineCoord);
  m_bCollected = Tvx_TextState().collected.length() > 0 ? 1 : 0;
  m_nSelMode = Tvx_GetCfgCmnInt(L"TvxTxtSpc/SelMode", 1);
  m_bExplode = Tvx_GetCfgCmnInt(L"TvxTxtSpc/Explode", 0) ? 1 : 0;
  m_bAutoSel = Tvx_GetCfgCmnInt(L"TvxTxtSpc/AutoSel", 1) ? 1 : 0;
  m_nVertical = Tvx_GetCfgCmnInt(L"TvxTxtSpc/SetY", 0);
  m_nHorizontal = Tvx_GetCfgCmnInt(L"TvxTxtSpc/SetX", 0);
  for (int i = 0; i < 3; ++i) {
    TCHAR stored[256] = L"";
    Tvx_GetCfgCmnStr(kOffsetKeys[i], stored, L"*");
    double value = 0;
    // A text that gives no value is as good as unset.
    if (std::wcscmp(stored, L"*") != 0 && Tvx_TextValue(stored, &value)) {
      m_offsetText[i] = stored;
      m_offset[i] = value;
    }
  }
}

CFuncTEXTSPC::~CFuncTEXTSPC() {
  Tvx_SetCfgCmnInt(L"TvxTxtSpc/SelMode", m_nSelMode);
  Tvx_SetCfgCmnInt(L"TvxTxtSpc/Explode", m_bExplode ? 1 : 0);
  Tvx_SetCfgCmnInt(L"TvxTxtSpc/AutoSel", m_bAutoSel ? 1 : 0);
  Tvx_SetCfgCmnInt(L"TvxTxtSpc/SetY", m_nVertical);
  Tvx_SetCfgCmnInt(L"TvxTxtSpc/SetX", m_nHorizontal);
  for (int i = 0; i < 3; ++i)
    Tvx_SetCfgCmnStr(kOffsetKeys[i], m_offset[i] >= 0 ? static_cast<const TCHAR*>(m_offsetText[i]) : L"0");
  if (Tvx_TextState().current == this) Tvx_TextState().current = nullptr;
}

void CFuncTEXTSPC::ShowModes() {
  TvxDlgModeTextById(4, m_nVertical == 1, 0);
  TvxDlgModeTextById(5, m_nVertical == 1, 0);
  TvxDlgModeTextById(7, m_nHorizontal != 0, 0);
  TvxDlgModeTextById(8, m_nHorizontal != 0, 0);
  TvxDlgModeTextById(9, m_nHorizontal >= 2, 0);
  TvxDlgModeTextById(10, m_nHorizontal >= 2, 0);
  if (m_nHorizontal == 1) {
    TvxDlgSetTextById(7, L"Ｘ：");
    TvxDlgSetTextById(9, L"Ｙ：");
  } else if (m_nHorizontal >= 2) {
    TvxDlgSetTextById(7, L"左：");
    TvxDlgSetTextById(9, L"右：");
  }
}

int CFuncTEXTSPC::OnText(int item, const TCHAR* text) {
  for (int i = 0; i < 3; ++i) {
    if (item != kOffsetItems[i]) continue;
    double value = 0;
    if (!text || !*text || !Tvx_TextValue(text, &value)) return 1;
    m_offsetText[i] = text;
    m_offset[i] = value;
  }
  return 1;
}

void CFuncTEXTSPC::OnTile(int tile) {
  switch (tile) {
    case 1:
    case 2:
      m_nSelMode = tile - 1;
      if (m_nInputState == 1) {
        m_nInputState = 2;
        Tvx_SendCommandString(L"\x03");
      }
      break;
    case 3:
      m_bExplode = !m_bExplode;
      break;
    case 4:
      m_bAutoSel = !m_bAutoSel;
      break;
    case 5:
    case 6:
      m_nVertical = tile - 5;
      ShowModes();
      break;
    case 7:
    case 8:
    case 9:
    case 10:
      m_nHorizontal = tile - 7;
      ShowModes();
      if (tile == 10) {
        TvxDlgSetTextById(8, L"1");
        TvxDlgSetTextById(10, L"1");
        m_offset[1] = m_offset[2] = 1;
        m_offsetText[1] = m_offsetText[2] = L"1";
      }
      break;
    default:
      break;
  }
}

CFuncTEXTSPC::Cycle CFuncTEXTSPC::CornerFrom(const ads_point first, Rect& r) {
  ads_point second;
  ArxCmdSetText(L"2点目を指示 :");
  m_nInputState = 1;
  int rc = acedGetCorner(first, L"2点目を指示 :", second);
  if (m_nInputState == 2) return Cycle::kRestart;
  m_nInputState = 0;
  if (rc != RTNORM) return Cycle::kRestart;
  r = {std::min(first[0], second[0]), std::min(first[1], second[1]), std::max(first[0], second[0]),
       std::max(first[1], second[1])};
  return Cycle::kNext;
}

CFuncTEXTSPC::Cycle CFuncTEXTSPC::AreaRectangle(const ads_point pick, Rect& r) {
  AcDbObjectId before = LastEntityId();
  if (before.isNull()) {
    Status(L"境界がありません.");
    m_nSelMode = 0;
    return CornerFrom(pick, r);
  }
  int rc = acedCommandS(RTSTR, L"-BOUNDARY", RTSTR, L"A", RTSTR, L"I", RTSTR, L"N", RTSTR, L"", RTSTR, L"", RTSTR,
                        L"NON", RT3DPOINT, pick, RTSTR, L"", RTNONE);
  if (rc != RTNORM) {
    Status(L"境界の作成に失敗しました.");
    return Cycle::kRestart;
  }
  AcDbObjectId boundary = LastEntityId();
  if (boundary.isNull() || boundary == before) {
    Status(L"境界がありません.");
    return Cycle::kRestart;
  }
  Cycle result = Cycle::kRestart;
  bool fallBack = false;
  AcDbEntity* e = nullptr;
  if (acdbOpenAcDbEntity(e, boundary, AcDb::kForWrite) == Acad::eOk) {
    AcDbPolyline* pl = AcDbPolyline::cast(e);
    bool straight = pl != nullptr;
    for (unsigned int i = 0; pl && i < pl->numVerts(); ++i) {
      double bulge = 0;
      pl->getBulgeAt(i, bulge);
      if (std::fabs(bulge) > 1e-10) straight = false;
    }
    if (straight && pl->numVerts() == 4) {
      for (unsigned int i = 0; i < 4; ++i) {
        AcGePoint3d p;
        pl->getPointAt(i, p);
        p = ToUcs(p);
        if (i == 0) r = {p.x, p.y, p.x, p.y};
        r = {std::min(r.x0, p.x), std::min(r.y0, p.y), std::max(r.x1, p.x), std::max(r.y1, p.y)};
      }
      result = Cycle::kNext;
    } else if (straight) {
      fallBack = true;
    } else {
      Status(L"境界の取得に失敗しました.");
    }
    e->erase();
    e->close();
  }
  if (!fallBack) return result;
  m_nSelMode = 0;
  return CornerFrom(pick, r);
}

CFuncTEXTSPC::Cycle CFuncTEXTSPC::GetRectangle(Rect& r) {
  Tvx_TextState().current = this;
  if (CMDIFrameWnd* frame = acedGetAcadFrame()) frame->SetFocus();
  ads_point first;
  if (m_nSelMode == 0) {
    m_nInputState = 1;
    acutPrintf(L"\n");
    ArxCmdSetText(L"対角の1点目を指示 :");
    int rc = acedGetPoint(nullptr, L"対角の1点目を指示 :", first);
    if (m_nInputState == 2) return Cycle::kRestart;
    m_nInputState = 0;
    if (rc != RTNORM) return Cycle::kEnd;
    // A cancelled second corner asks for the first one again.
    return CornerFrom(first, r);
  }
  m_nInputState = 1;
  acutPrintf(L"\n");
  ArxCmdSetText(L"均等割付を行う四角形の内側を指示 :");
  Tvx_FreezeOsMode(1);
  int rc = acedGetPoint(nullptr, L"均等割付を行う四角形の内側を指示 :", first);
  Tvx_FreezeOsMode(0);
  TvxDlgResetOsmode();
  if (m_nInputState == 2) return Cycle::kRestart;
  m_nInputState = 0;
  if (rc != RTNORM) return Cycle::kEnd;
  return AreaRectangle(first, r);
}

AcDbObjectId CFuncTEXTSPC::DrawFrame(const Rect& r) {
  auto* pl = new AcDbPolyline(4);
  const double xs[4] = {r.x0, r.x1, r.x1, r.x0}, ys[4] = {r.y0, r.y0, r.y1, r.y1};
  for (unsigned int i = 0; i < 4; ++i) {
    AcGePoint3d w = ToWcs(xs[i], ys[i]);
    pl->addVertexAt(i, AcGePoint2d(w.x, w.y));
  }
  pl->setClosed(true);
  pl->setDatabaseDefaults(acdbHostApplicationServices()->workingDatabase());
  AcDbObjectId id = Tvx_TextAppendToModelSpace(pl);
  if (id.isNull()) {
    delete pl;
    return id;
  }
  pl->highlight();
  pl->close();
  return id;
}

bool CFuncTEXTSPC::Select(const Rect& r, ads_name ss) {
  resbuf* filter = acutBuildList(RTDXF0, L"TEXT,DIMENSION,MTEXT", RTNONE);
  bool got = false;
  TvxTextModuleState& state = Tvx_TextState();
  if (m_bCollected) {
    AcDbObjectId id = state.collected.first();
    state.collected.removeAt(0);
    ads_name name;
    got = acdbGetAdsName(name, id) == Acad::eOk && acedSSAdd(name, nullptr, ss) == RTNORM;
  } else {
    if (m_bAutoSel) {
      ads_point a = {r.x0, r.y1, 0}, b = {r.x1, r.y0, 0};
      got = acedSSGet(L"W", a, b, filter, ss) == RTNORM;
      Adesk::Int32 n = 0;
      if (got && (acedSSLength(ss, &n) != RTNORM || n == 0)) {
        acedSSFree(ss);
        got = false;
      }
    }
    if (!got) {
      ArxCmdSetText(L"均等割付を行う文字列を選択 :");
      ArxCmdNotifyNULL(1);
      got = acedSSGet(nullptr, nullptr, nullptr, filter, ss) == RTNORM;
      ArxCmdNotifyNULL(0);
    }
  }
  acutRelRb(filter);
  if (!got) return false;
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  while (n > kMaxTexts) {
    ads_name last;
    acedSSName(ss, n - 1, last);
    acedSSDel(last, ss);
    --n;
  }
  if (n == 0) acedSSFree(ss);
  return n > 0;
}

std::vector<CFuncTEXTSPC::Ordered> CFuncTEXTSPC::Order(const ads_name ss, double& tallest) {
  struct Boxed {
    AcDbObjectId id;
    AcGePoint3d ll, ur;
  };
  std::vector<Boxed> boxed;
  Adesk::Int32 n = 0;
  acedSSLength(ss, &n);
  tallest = 0;
  for (Adesk::Int32 i = 0; i < n; ++i) {
    ads_name name;
    AcDbObjectId id;
    Boxed b;
    if (acedSSName(ss, i, name) != RTNORM || acdbGetObjectId(id, name) != Acad::eOk) continue;
    if (!BoxUcs(id, b.ll, b.ur)) continue;
    b.id = id;
    tallest = std::max(tallest, b.ur.y - b.ll.y);
    boxed.push_back(b);
  }
  // Left to right by the box's lower-left x; equal ones keep the selection's order.
  std::stable_sort(boxed.begin(), boxed.end(), [](const Boxed& a, const Boxed& b) { return a.ll.x < b.ll.x; });
  std::vector<Ordered> ordered;
  for (const Boxed& b : boxed) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, b.id, AcDb::kForRead) != Acad::eOk) continue;
    CString text;
    bool has = true;
    if (const AcDbText* t = AcDbText::cast(e))
      text = t->textStringConst();
    else if (const AcDbMText* m = AcDbMText::cast(e))
      text = m->contentsConst();
    else
      has = false;
    e->close();
    if (has) ordered.push_back({b.id, text, b.ur.y - b.ll.y, b.ur.x - b.ll.x});
  }
  return ordered;
}

void CFuncTEXTSPC::PlaceSingle(const Ordered& first, const Rect& r, double cy, double bottom) {
  AcGePoint3d ll, ur;
  AcDbEntity* e = nullptr;
  if (!BoxUcs(first.id, ll, ur) || acdbOpenAcDbEntity(e, first.id, AcDb::kForWrite) != Acad::eOk) {
    Message(L"文字の ｵｰﾌﾟﾝ に失敗しました.");
    return;
  }
  TvxEdges edges = Tvx_TxtSpcEdges(m_nHorizontal, r.x0, r.x1, ur.x - ll.x, Offset(1), Offset(2), first.height);
  const AcGePoint3d centre((ll.x + ur.x) / 2, (ll.y + ur.y) / 2, 0);
  if (AcDbText* t = AcDbText::cast(e)) {
    if (t->horizontalMode() == AcDb::kTextAlign || t->horizontalMode() == AcDb::kTextFit) {
      t->setPosition(ToWcs(edges.xa, bottom));
      t->setAlignmentPoint(ToWcs(edges.xb, bottom));
    } else {
      AcGePoint3d ref = ToUcs(IsLeftBaseline(t) ? t->position() : t->alignmentPoint());
      MoveText(t, ToWcs(edges.cx + ref.x - centre.x, cy + ref.y - centre.y));
    }
  } else if (AcDbMText* m = AcDbMText::cast(e)) {
    AcGePoint3d ref = ToUcs(m->location());
    m->setLocation(ToWcs(edges.cx + ref.x - centre.x, cy + ref.y - centre.y));
  } else {
    Message(L"文字の ｵｰﾌﾟﾝ に失敗しました.");
  }
  e->close();
}

void CFuncTEXTSPC::PlaceJoined(std::vector<Ordered>& ordered, const Rect& r, double cy, double bottom) {
  if (ordered.size() >= 2) {
    CString joined;
    for (const Ordered& o : ordered) joined += o.text;
    if (joined.GetLength() >= 256) {
      Message(L"256 文字を超える文字列は処理できません.");
      return;
    }
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, ordered.front().id, AcDb::kForWrite) != Acad::eOk) {
      Message(L"文字の ｵｰﾌﾟﾝ に失敗しました.");
      return;
    }
    AcDbText* t = AcDbText::cast(e);
    if (!t) {
      e->close();
      Message(AcDbMText::cast(e) ? L"ﾏﾙﾁﾃｷｽﾄ を含む場合、複数の文字列は処理できません." : L"文字の ｵｰﾌﾟﾝ に失敗しました.");
      return;
    }
    t->setTextString(joined);
    if (!IsLeftBaseline(t)) t->adjustAlignment(t->database());
    t->close();
    for (std::size_t i = ordered.size() - 1; i >= 1; --i) EraseEntity(ordered[i].id);
  }
  PlaceSingle(ordered.front(), r, cy, bottom);
}

void CFuncTEXTSPC::Explode(const std::vector<Ordered>& ordered, const Rect& r, double cy) {
  struct Piece {
    AcDbObjectId id;
    double height;
  };
  std::vector<Piece> pieces;
  for (const Ordered& o : ordered) {
    AcDbEntity* e = nullptr;
    if (acdbOpenAcDbEntity(e, o.id, AcDb::kForWrite) != Acad::eOk) {
      Message(L"文字の ｵｰﾌﾟﾝ に失敗しました.");
      break;
    }
    CString chars;
    AcDbObjectId source;
    double height = 0;
    if (AcDbText* t = AcDbText::cast(e)) {
      chars = t->textStringConst();
      // An empty text has no character to give: it stays as it is.
      if (!chars.IsEmpty()) {
        t->setHorizontalMode(AcDb::kTextLeft);
        t->setVerticalMode(AcDb::kTextBase);
        t->setTextString(chars.Left(1));
        source = o.id;
        height = t->height();
      }
      t->close();
    } else if (AcDbMText* m = AcDbMText::cast(e)) {
      for (const std::wstring& line : Tvx_MTextPlainLines(m->contentsConst())) chars += line.c_str();
      height = m->actualHeight();
      if (!chars.IsEmpty()) {
        auto* t = new AcDbText(m->location(), chars.Left(1), m->textStyle(), m->textHeight(), 0.0);
        t->setDatabaseDefaults(m->database());
        t->setColorIndex(m->colorIndex());
        source = Tvx_TextAppendToModelSpace(t);
        if (source.isNull())
          delete t;
        else
          t->close();
      }
      if (!source.isNull()) m->erase();
      m->close();
    } else {
      e->close();
    }
    if (source.isNull()) continue;
    pieces.push_back({source, height});
    for (int i = 1; i < chars.GetLength(); ++i) {
      AcDbObjectId copy = CopyInPlace(source);
      if (copy.isNull()) break;
      SetTextString(copy, chars.Mid(i, 1));
      pieces.push_back({copy, height});
    }
  }
  if (pieces.empty()) return;

  std::vector<double> widths;
  double sum = 0;
  for (const Piece& p : pieces) {
    AcGePoint3d ll, ur;
    AcDbEntity* e = nullptr;
    double w = 0;
    if (acdbOpenAcDbEntity(e, p.id, AcDb::kForRead) == Acad::eOk) {
      if (Tvx_TextBoxWcs(e, ll, ur)) w = ur.x - ll.x;
      e->close();
    }
    widths.push_back(w);
    sum += w;
  }
  TvxSpread spread = Tvx_TxtSpcSpread(m_nHorizontal, static_cast<int>(pieces.size()), r.x0, r.x1 - r.x0, sum,
                                      Offset(1), Offset(2), pieces.front().height);
  double x = spread.first;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    AcGePoint3d ll, ur;
    if (!BoxUcs(pieces[i].id, ll, ur)) continue;
    double half = (ur.y - ll.y) / 2;
    if (half < pieces[i].height / 5) half = pieces[i].height / 2;
    AcDbText* t = nullptr;
    if (acdbOpenObject(t, pieces[i].id, AcDb::kForWrite) != Acad::eOk) continue;
    AcGePoint3d p = ToUcs(t->position());
    MoveText(t, ToWcs(x, p.y - (half + ll.y) + cy));
    t->close();
    x += spread.gap + (ur.x - ll.x);
  }
}

int CFuncTEXTSPC::Run() {
  resbuf* filter = acutBuildList(RTDXF0, L"TEXT,DIMENSION,MTEXT", RTNONE);
  if (!filter) return RTERROR;
  acutRelRb(filter);
  Tvx_SetCfgCurInt(L"CheckRButton", 0);
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"BE", RTNONE);
  acedCommandS(RTNONE);
  TvxSysVarKeeper keep;
  keep.Set(L"PLINETYPE", 2);
  keep.Set(L"HPBOUND", 1);

  TvxDlgSetTileById(m_nSelMode + 1, 1);
  TvxDlgSetTileById(m_nVertical + 5, 1);
  TvxDlgSetTileById(m_nHorizontal + 7, 1);
  TvxDlgSetTileById(3, m_bExplode);
  TvxDlgSetTileById(4, m_bAutoSel);
  for (int i = 0; i < 3; ++i)
    if (m_offset[i] > 0) TvxDlgSetTextById(kOffsetItems[i], m_offsetText[i]);
  ShowModes();
  if (m_bCollected) TvxDlgModeTileById(4, 0);

  for (;;) {
    Rect r{};
    Cycle c = GetRectangle(r);
    if (c == Cycle::kEnd) break;
    if (c == Cycle::kRestart) continue;
    AcDbObjectId frame = DrawFrame(r);
    if (frame.isNull()) {
      Status(L"選択領域が図示できませんでした.");
      continue;
    }
    acedRestoreStatusBar();
    ads_name ss;
    bool selected = Select(r, ss);
    EraseEntity(frame);
    if (selected) {
      double tallest = 0;
      std::vector<Ordered> ordered = Order(ss, tallest);
      acedSSFree(ss);
      if (ordered.empty()) {
        Status(L"有効な文字列を指定してください.");
      } else {
        double cy = (r.y0 + r.y1) / 2, bottom = r.y0;
        if (m_nVertical == 1) {
          cy = r.y0 + Offset(0) + tallest / 2;
          bottom = r.y0 + Offset(0);
        }
        if (m_bExplode)
          Explode(ordered, r, cy);
        else
          PlaceJoined(ordered, r, cy, bottom);
      }
    }
    if (m_bCollected && Tvx_TextState().collected.isEmpty()) break;
  }

  keep.Restore();
  acedCommandS(RTNONE);
  acedCommandS(RTSTR, L"UNDO", RTSTR, L"E", RTNONE);
  acedRestoreStatusBar();
  Tvx_SetCfgCurInt(L"CheckRButton", 0);
  return RTNORM;
}

namespace {

CFuncTEXTSPC* Current() {
  return dynamic_cast<CFuncTEXTSPC*>(Tvx_TextState().current);
}

int TxtSpcText(int item, const TCHAR* text) {
  CFuncTEXTSPC* work = Current();
  return work ? work->OnText(item, text) : 1;
}

void TxtSpcTile(int tile) {
  if (CFuncTEXTSPC* work = Current()) work->OnTile(tile);
}

}  // namespace

void Tvx_CmdTxtSpc() {
  TvxTextModuleState& state = Tvx_TextState();
  CDrag* outer = state.current;
  auto* work = new CFuncTEXTSPC(&state.current);
  state.current = work;
  TvxDlgFpText(&TxtSpcText);
  TvxDlgFpTile(&TxtSpcTile);
  work->Run();
  delete work;
  state.current = outer;
}
