/*
 * Builds a polyline interactively, one line or arc segment at a time. Run takes the start point
 * and then alternates between LineLoop and ArcLoop, which act on m_nState, the index of the
 * current prompt, and pass m_nRequest, the follow-up code set by a keyword or tile, to
 * FollowRequest. Segments collect in m_pLine, which stays in memory, and UpdateEntity swaps the
 * database copy for a new clone after a change. Tile clicks type a keyword into the prompt or
 * cancel it and leave a request. OnInputPoint previews the pending arc from the state the loops
 * keep.
 */
#include "cmd_pline.h"

#include <cmath>
#include <iterator>

#include "draw_module.h"
#include "draw_output.h"
#include "draw_utils.h"
#include "pline_arcs.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_textcheck.h"
#include "tvx_undo.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const TCHAR kCancel[] = L"\x03";

struct PlinePrompt {
  const TCHAR* prompt;
  const TCHAR* panel;  // null: the prompt itself
};

// The index is m_nState, and the state numbers in the loops, the tile rows and the keyword tables
// rely on it, so a row cannot be inserted or moved alone. States 16 and 20 to 23 hold a %s that
// must be filled with a value in the prompt.
const PlinePrompt kPrompts[24] = {
    {L"コマンド", L""},
    {L"始点を指定", nullptr},
    {L"次の点を指定 または[円弧(A)/2分の1幅(H)/長さ(L)/元に戻す(U)/幅(W)]", L"次の点を指定"},
    {L"次の点を指定 または[円弧(A)/閉じる(C)/2分の1幅(H)/長さ(L)/元に戻す(U)/幅(W)]", L"次の点を指定"},
    {L"線分の長さを指定", nullptr},
    {L"円弧の終点を指定(方向を切り替えるには［Ctrl］を押す) または[角度(A)/中心(CE)/方向(D)/2分の1幅(H)/線分(L)/"
     L"半径(R)/2 点目(S)/元に戻す(U)/幅(W)]",
     L"円弧の終点を指定"},
    {L"円弧の終点を指定(方向を切り替えるには［Ctrl］を押す) または[角度(A)/中心(CE)/閉じる(CL)/方向(D)/2分の1幅(H)/"
     L"線分(L)/半径(R)/2 点目(S)/元に戻す(U)/幅(W)]",
     L"円弧の終点を指定"},
    {L"円弧上の 2 点目を指定", nullptr},
    {L"円弧の終点を指定", nullptr},
    {L"円弧の中心点を指定", nullptr},
    {L"円弧の終点を指定(方向を切り替えるには［Ctrl］を押す) または [角度(A)/長さ(L)]", L"円弧の終点を指定"},
    {L"中心角を指定(方向を切り替えるには［Ctrl］を押す)", L"中心角を指定"},
    {L"弦の長さを指定(方向を切り替えるには［Ctrl］を押す)", L"弦の長さを指定"},
    {L"中心角を指定", nullptr},
    {L"円弧の終点を指定(方向を切り替えるには［Ctrl］を押す) または [中心(CE)/半径(R)]", L"円弧の終点を指定"},
    {L"円弧の半径を指定", nullptr},
    {L"円弧の弦の方向を指定(方向を切り替えるには［Ctrl］を押す) <%s>", L"円弧の弦の方向を指定"},
    {L"円弧の始点の接線方向を指定", nullptr},
    {L"円弧の終点を指定(方向を切り替えるには［Ctrl］を押す)", L"円弧の終点を指定"},
    {L"円弧の終点を指定(方向を切り替えるには［Ctrl］を押す) または [角度(A)]", L"円弧の終点を指定"},
    {L"始点での幅を指定 <%s>", L"始点での幅を指定"},
    {L"終点での幅を指定 <%s>", L"終点での幅を指定"},
    {L"始点での 1/2 幅を指定 <%s>", L"始点での 1/2 幅を指定"},
    {L"終点での 1/2 幅を指定 <%s>", L"終点での 1/2 幅を指定"},
};

const TCHAR kInvalid[] = L"\n無効な値です.";
const TCHAR kDistance[] = L"距離･Ｘ:";
const TCHAR kAngleLabel[] = L"角度･Ｘ:";
const TCHAR kLengthLabel[] = L"長さ･Ｘ:";
const TCHAR kRadiusLabel[] = L"半径･Ｘ";

constexpr unsigned T(int tile) {
  return 1u << tile;
}

struct TileRow {
  // Bit n stands for tile n, as made by T: tiles 6 and 8 give 64 + 256 = 320.
  unsigned enabled;  // among tiles 4 to 10
  int on;
  const TCHAR* label;
};

TileRow LineTiles(int state) {
  if (state == 1) return {0, 6, kDistance};
  if (state == 2 || state == 3) return {T(6) | T(8), 6, kDistance};
  if (state == 4) return {T(6) | T(8), 8, kLengthLabel};
  return {T(6), 6, kDistance};
}

TileRow ArcTiles(int state) {
  // Tiles 4 to 7 stay available at every arc prompt; each state adds the tiles that fit it and
  // names the one shown as chosen.
  const unsigned base = T(4) | T(5) | T(6) | T(7);
  switch (state) {
    case 5:
    case 6:
      return {base | T(9) | T(10), 6, kDistance};
    case 7:
      return {base, 4, kDistance};
    case 9:
      return {base, 5, kDistance};
    case 10:
      return {base | T(8), 6, kDistance};
    case 11:
    case 13:
      return {base, 7, kAngleLabel};
    case 12:
      return {base | T(8), 8, kLengthLabel};
    case 14:
      return {base | T(10), 6, kDistance};
    case 15:
      return {base | T(10), 10, kRadiusLabel};
    case 16:
    case 17:
      return {base | T(9), 9, kDistance};
    default:
      return {base, 6, kDistance};
  }
}

// What a keyword of a main prompt asks for: the request code and, where the keyword already
// names it, the next state (0: the request decides).
}  // namespace

// Sits outside the unnamed namespace because ApplyKeyword, a member of a class from the header,
// takes it as a parameter.
struct TvxPlineKeyword {
  const TCHAR* keyword;
  int request;
  int state;
};

namespace {

// One letter can differ between the loops: A switches to arcs here but asks for an angle in the
// arc table, so each loop needs its own. C is absent because GetNextPoint handles closing itself.
const TvxPlineKeyword kLineKeywords[] = {{L"A", 1, 0}, {L"H", 12, 0}, {L"L", 8, 4}, {L"U", 2, 0}, {L"W", 11, 0}};
const TvxPlineKeyword kArcKeywords[] = {{L"L", 1, 0},  {L"CL", 3, 0}, {L"A", 7, 0},  {L"CE", 5, 9}, {L"D", 9, 0},
                                       {L"H", 12, 0}, {L"R", 10, 0}, {L"S", 4, 7},  {L"W", 11, 0}, {L"U", 2, 0}};

CDrag* g_pPline = nullptr;

CFuncPLINE_FiberOff* Current() {
  return static_cast<CFuncPLINE_FiberOff*>(g_pPline);
}

AcGePoint2d ToWcs2d(const ads_point ucs) {
  ads_point w;
  Tvx_UcsToWcs(w, ucs);
  return AcGePoint2d(w[0], w[1]);
}

void ToUcs(const AcGePoint2d& wcs, ads_point out) {
  ads_point w = {wcs.x, wcs.y, 0};
  Tvx_WcsToUcs(out, w);
}

bool CtrlDown() {
  return (GetKeyState(VK_CONTROL) & 0x8000) != 0;
}

double Dist(const AcGePoint2d& a, const AcGePoint2d& b) {
  return std::hypot(b.x - a.x, b.y - a.y);
}

double Direction(const AcGePoint2d& from, const AcGePoint2d& to) {
  return Tvx_NormalizeAngle(std::atan2(to.y - from.y, to.x - from.x), 6);
}

bool Same(const AcGePoint2d& a, const AcGePoint2d& b) {
  return Tvx_IsNearZero(Dist(a, b), 6);
}

bool Is(const CString& kw, const TCHAR* name) {
  return kw.CompareNoCase(name) == 0;
}

}  // namespace

void CFuncPLINE_FiberOff::ApplyKeyword(const TvxPlineKeyword* table, size_t count, const CString& keyword) {
  // 6 returns to the main prompt, so an unknown keyword just asks again. In the line loop, L gives
  // request 8 and state 4 at once; W gives 11 and leaves the state to FollowRequest, which makes
  // it 20.
  m_nRequest = 6;
  for (size_t i = 0; i < count; ++i) {
    const TvxPlineKeyword& row = table[i];
    if (!Is(keyword, row.keyword)) continue;
    m_nRequest = row.request;
    if (row.state) m_nState = row.state;
    return;
  }
}

const TCHAR* CFuncPLINE_FiberOff::PromptText(int state) {
  return state >= 0 && state < 24 ? kPrompts[state].prompt : L"";
}

const TCHAR* CFuncPLINE_FiberOff::PanelText(int state) {
  if (state < 0 || state >= 24) return L"";
  return kPrompts[state].panel ? kPrompts[state].panel : kPrompts[state].prompt;
}

CFuncPLINE_FiberOff::CFuncPLINE_FiberOff(CDrag** slot, std::uint32_t bits) {
  m_pLine = new AcDbPolyline();
  // Invisible until GetStartPoint has a vertex, which keeps OnInputPoint from drawing.
  m_pLine->setVisibility(AcDb::kInvisible);
  m_strDlgKey = L"CMDPLINE";
  BeginJob(slot, bits | kDragFreezeDrag | kDragCmdDialog | kDragCmdLineCoord);
  Tvx_UndoAutoOn(&m_bUndoAutoWasOn);
}

CFuncPLINE_FiberOff::~CFuncPLINE_FiberOff() {
  Tvx_UndoAutoRestore(m_bUndoAutoWasOn);
  // This object owns m_pLine, since only clones of it go into the database.
  delete m_pLine;
}

int CFuncPLINE_FiberOff::MainState() const {
  // Closing needs at least one segment, so states 3 and 6, which offer it, need two vertices.
  bool one = m_pLine->numVerts() < 2;
  if (m_nArcMode) return one ? 5 : 6;
  return one ? 2 : 3;
}

AcGePoint2d CFuncPLINE_FiberOff::LastVertex() const {
  AcGePoint2d p;
  if (m_pLine->numVerts() > 0) m_pLine->getPointAt(m_pLine->numVerts() - 1, p);
  return p;
}

void CFuncPLINE_FiberOff::ReadLastAngle() {
  double angle = Tvx_DrawGetReal(L"LASTANGLE", 0);
  // The angle is a UCS one. Converting the direction and the origin and subtracting removes the
  // UCS origin from the result.
  ads_point ucsDir = {std::cos(angle), std::sin(angle), 0}, origin = {0, 0, 0}, w, w0;
  Tvx_UcsToWcs(w, ucsDir);
  Tvx_UcsToWcs(w0, origin);
  m_dFirstDirection = Tvx_NormalizeAngle(std::atan2(w[1] - w0[1], w[0] - w0[0]), 6);
}

double CFuncPLINE_FiberOff::CurrentDirection() const {
  unsigned n = m_pLine->numVerts();
  // With no segment yet, the direction comes from LASTANGLE. Otherwise it is the tangent at the
  // end of the last segment, whose bulge is stored at its first vertex, n - 2.
  if (n < 2) return m_dFirstDirection;
  AcGePoint2d s, e;
  m_pLine->getPointAt(n - 2, s);
  m_pLine->getPointAt(n - 1, e);
  double bulge = 0;
  m_pLine->getBulgeAt(n - 2, bulge);
  return Tvx_SegmentEndDirection(s, e, bulge);
}

int CFuncPLINE_FiberOff::Run() {
  m_nArcMode = 0;
  m_nState = 2;
  for (int tile = 1; tile <= 3; ++tile) TvxDlgModeTileById(tile, 0);
  TvxDlgSetTileById(6, 1);
  Tvx_SetCmdEcho(&m_nEcho, 1);
  Tvx_UndoNextGroupQuiet();
  acutPrintf(L"\n");
  m_nState = 1;
  UpdateDialog(true);
  *m_ppCurrent = this;
  ReadLastAngle();
  int rc = GetStartPoint();
  // The undo group is already open, so giving up here has to step back out of it and restore the
  // dialog and the echo setting.
  if (rc != RTNORM) {
    Tvx_UndoBack();
    acedRestoreStatusBar();
    Tvx_ShowLastPoint();
    TvxDlgUnload();
    Tvx_RestoreCmdEcho(m_nEcho);
    return rc;
  }
  BeginDrag(L"", nullptr, false);
  int result = RTNORM;
  for (;;) {
    m_nRequest = 0;
    rc = m_nArcMode ? ArcLoop() : LineLoop();
    if (rc == RTERROR) result = RTERROR;
    // Only request 1, the change between lines and arcs, goes round again. Everything else that
    // leaves a loop ends the command.
    if (rc == RTERROR || m_bEnded || m_nRequest != 1) break;
    UpdateDialog(true);
  }
  EndDrag();
  Tvx_UndoEndQuiet();
  // A null id means no segment is left in the drawing, so the undo group is taken back instead of
  // kept.
  if (!m_idCopy.isNull())
    Finish();
  else
    Tvx_UndoGroupEndAndBack();
  acedRestoreStatusBar();
  TvxDlgUnload();
  Tvx_RestoreCmdEcho(m_nEcho);
  return result == RTERROR ? RTERROR : RTNORM;
}

void CFuncPLINE_FiberOff::Finish() {
  // GetStartPoint reads PLINEWID, so the last end width becomes the start of the next polyline.
  Tvx_DrawSetReal(L"PLINEWID", m_dEndWidth);
}

int CFuncPLINE_FiberOff::GetStartPoint() {
  CString prompt;
  prompt.Format(L"\n%s:", PromptText(1));
  ads_point pt;
  Tvx_SetRButtonCheck(17);
  int rc = acedGetPoint(nullptr, prompt, pt);
  Tvx_ClearRButton();
  if (rc != RTNORM) return rc;
  double width = Tvx_DrawGetReal(L"PLINEWID", 0);
  acutPrintf(L"\n現在の線幅は %s", static_cast<const TCHAR*>(Tvx_FormatDistNoZin(width)));
  m_dStartWidth = m_dEndWidth = width;
  AcGePoint2d start = ToWcs2d(pt);
  m_pLine->addVertexAt(0, start, 0, 0, 0);
  Tvx_SetLastPointWcs(AcGePoint3d(start.x, start.y, 0));
  m_pLine->setDatabaseDefaults(Tvx_WorkingDatabase());
  CString transparency = Tvx_DrawGetText(L"CETRANSPARENCY");
  // CETRANSPARENCY is "ByLayer", "ByBlock" or a percentage (0 opaque to 90).
  AcCmTransparency alpha;
  if (transparency.CompareNoCase(L"ByBlock") == 0) {
    alpha.setMethod(AcCmTransparency::kByBlock);
    m_pLine->setTransparency(alpha);
  } else if (transparency.CompareNoCase(L"ByLayer") != 0 && !transparency.IsEmpty()) {
    // Transparency in percent becomes opacity from 0 to 255: 0 gives 255, 20 gives 204 and 50
    // gives 127.5, rounded to 128.
    alpha.setAlpha(static_cast<Adesk::UInt8>(std::lround(255 * (1 - _wtoi(transparency) / 100.0))));
    m_pLine->setTransparency(alpha);
  }
  m_pLine->setVisibility(AcDb::kVisible);
  m_nState = m_nArcMode ? 5 : 2;
  return RTNORM;
}

int CFuncPLINE_FiberOff::Point(int state, const AcGePoint2d* base, int flags, const TCHAR* keywords,
                               AcGePoint2d& out, CString& text) {
  CString prompt;
  CString body = PromptText(state);
  // State 16 is the one point prompt with a placeholder; it shows m_dDirection as the default.
  if (state == 16) {
    body.Format(PromptText(16), static_cast<const TCHAR*>(Tvx_FormatAngleNoZin(m_dDirection)));
  }
  prompt.Format(state == 4 ? L"\n%s" : L"\n%s:", static_cast<const TCHAR*>(body));
  ads_point b = {0, 0, 0};
  if (base) ToUcs(*base, b);
  acedInitGet(flags, keywords);
  Tvx_SetRButtonCheck(17);
  ads_point pt;
  int rc = acedGetPoint(base ? b : nullptr, prompt, pt);
  Tvx_ClearRButton();
  // out is set only for RTNORM and text only for RTKWORD; on any other status both stay as they
  // were.
  if (rc == RTNORM) {
    out = ToWcs2d(pt);
  } else if (rc == RTKWORD) {
    TCHAR buffer[64] = L"";
    acedGetInput(buffer);
    text = buffer;
  }
  return rc;
}

int CFuncPLINE_FiberOff::EndOfInput(int) {
  // A request left by a tile survives; without one, 6 drops the construction and returns to the
  // main prompt. RTNONE replaces the status passed in, so a cancel inside an arc construction does
  // not end the command.
  if (m_nRequest == 0) m_nRequest = 6;
  return RTNONE;
}

// A length picked (distance from the base) or typed (a decimal number in the current units).
int CFuncPLINE_FiberOff::Length(int state, const AcGePoint2d& base, bool message, double& out) {
  for (;;) {
    AcGePoint2d p;
    CString text;
    // 193 contains 128, which lets typed text come back as RTKWORD to be read as a number.
    int rc = Point(state, &base, 193, nullptr, p, text);
    if (rc == RTNORM) {
      out = Dist(base, p);
      return RTNORM;
    }
    if (rc != RTKWORD) return rc;
    double value = 0;
    if (Tvx_IsRealText(text) && acdbDisToF(text, -1, &value) == RTNORM) {
      out = value;
      return RTNORM;
    }
    if (message) acutPrintf(kInvalid);
  }
}

// An angle picked (direction from the base) or typed (degrees, through the calculator).
int CFuncPLINE_FiberOff::AngleFrom(int state, const AcGePoint2d& base, bool message, double& out) {
  for (;;) {
    AcGePoint2d p;
    CString text;
    int rc = Point(state, &base, 193, nullptr, p, text);
    if (rc == RTNORM) {
      out = Same(base, p) ? 0 : Direction(base, p);
      return RTNORM;
    }
    if (rc != RTKWORD) return rc;
    TCHAR result[256] = L"";
    double value = 0;
    if (Tvx_CalcExpression(text, result, 256, &value)) {
      out = value * kPi / 180;
      return RTNORM;
    }
    if (message) acutPrintf(kInvalid);
  }
}

bool CFuncPLINE_FiberOff::UpdateEntity() {
  // The old copy is erased, without undo recording, and its id cleared, before a new clone goes
  // in; m_idCopy thus names the current copy or nothing.
  if (!m_idCopy.isNull()) {
    AcDbEntity* copy = nullptr;
    if (acdbOpenAcDbEntity(copy, m_idCopy, AcDb::kForWrite) != Acad::eOk) {
      m_idCopy = AcDbObjectId::kNull;
      return false;
    }
    copy->disableUndoRecording(true);
    copy->erase();
    copy->close();
    m_idCopy = AcDbObjectId::kNull;
  }
  // One vertex makes no segment. That is the normal result of undoing back to the start point, so
  // it is a success with no copy in the drawing.
  if (m_pLine->numVerts() < 2) return true;
  AcDbPolyline* clone = static_cast<AcDbPolyline*>(m_pLine->clone());
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbBlockTableRecord* space = nullptr;
  if (!clone || !db || acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete clone;
    return false;
  }
  AcDbObjectId id;
  bool ok = space->appendAcDbEntity(id, clone) == Acad::eOk;
  space->close();
  if (!ok) {
    // A failed append leaves the clone with the caller, so it is deleted; after a successful one
    // the database owns it, and it must only be closed.
    delete clone;
    return false;
  }
  clone->close();
  m_idCopy = id;
  return true;
}

int CFuncPLINE_FiberOff::AddLine(const AcGePoint2d& end, bool close) {
  unsigned n = m_pLine->numVerts();
  // Bulge and widths belong to the vertex a segment starts at, so they are set on the present last
  // vertex before the new one is added.
  m_pLine->setBulgeAt(n - 1, 0);
  m_pLine->setWidthsAt(n - 1, m_dStartWidth, m_dEndWidth);
  // Closing adds no vertex: the segment back to the start uses the data just set, end is not read,
  // and m_bEnded stops the loops.
  if (close) {
    m_pLine->setClosed(true);
    m_bEnded = 1;
  } else {
    Tvx_SetLastPointWcs(AcGePoint3d(end.x, end.y, 0));
    m_pLine->addVertexAt(n, end, 0, 0, 0);
  }
  if (!UpdateEntity()) return RTERROR;
  // The next segment goes on with the end width: after 2 to 5 the next runs 5 to 5.
  m_dStartWidth = m_dEndWidth;
  m_nRequest = 6;
  return RTNORM;
}

int CFuncPLINE_FiberOff::AddArc(const AcGePoint2d& end, double bulge) {
  unsigned n = m_pLine->numVerts();
  m_pLine->setBulgeAt(n - 1, bulge);
  m_pLine->setWidthsAt(n - 1, m_dStartWidth, m_dEndWidth);
  Tvx_SetLastPointWcs(AcGePoint3d(end.x, end.y, 0));
  m_pLine->addVertexAt(n, end, 0, 0, 0);
  if (!UpdateEntity()) return RTERROR;
  m_dStartWidth = m_dEndWidth;
  return RTNORM;
}

void CFuncPLINE_FiberOff::UndoSegment() {
  unsigned n = m_pLine->numVerts();
  if (n >= 2) {
    AcGePoint2d before;
    m_pLine->getPointAt(n - 2, before);
    Tvx_SetLastPointWcs(AcGePoint3d(before.x, before.y, 0));
    // The removed segment's widths come back, so that drawing it again gives the same widths. The
    // vertex that is last now has no segment after it, and its bulge and widths are zeroed.
    m_pLine->getWidthsAt(n - 2, m_dStartWidth, m_dEndWidth);
    m_pLine->setBulgeAt(n - 2, 0);
    m_pLine->setWidthsAt(n - 2, 0, 0);
    m_pLine->removeVertexAt(n - 1);
    UpdateEntity();
  } else {
    TvxDlgModeTileById(2, 0);
    acutPrintf(L"\n取り消すセグメントはもうありません。");
  }
  m_nState = MainState();
}

int CFuncPLINE_FiberOff::GetNextPoint() {
  AcGePoint2d last = LastVertex(), p;
  CString kw;
  int rc = Point(m_nState, &last, 0, m_nState == 2 ? L"A H L U W" : L"A C H L U W", p, kw);
  if (rc == RTNORM) return AddLine(p, false);
  if (rc != RTKWORD) return rc;
  // C is taken here and not from the table, as it draws at once. p is unset then, which does not
  // matter because AddLine does not read it when closing.
  if (Is(kw, L"C") && m_pLine->numVerts() >= 2) return AddLine(p, true);
  ApplyKeyword(kLineKeywords, std::size(kLineKeywords), kw);
  return RTKWORD;
}

int CFuncPLINE_FiberOff::GetLength() {
  AcGePoint2d last = LastVertex();
  double length = 0;
  int rc = Length(4, last, true, length);
  if (rc != RTNORM) {
    m_nRequest = 6;
    return rc;
  }
  // The line goes on in the last segment's direction: from (10,0) heading along x, a length of 5
  // ends at (15,0).
  double dir = CurrentDirection();
  return AddLine(AcGePoint2d(last.x + length * std::cos(dir), last.y + length * std::sin(dir)), false);
}

int CFuncPLINE_FiberOff::GetWidths(bool half) {
  AcGePoint2d last = LastVertex();
  ads_point base;
  ToUcs(last, base);
  // Widths are stored in full, so the half form doubles the input: 2.5 is kept as 5.
  double factor = half ? 2 : 1;
  int first = half ? 22 : 20;
  CString prompt;
  double start = m_dStartWidth / factor;
  prompt.Format(PromptText(first), static_cast<const TCHAR*>(Tvx_FormatDistNoZin(start)));
  prompt = L"\n" + prompt + L":";
  ads_real value = 0;
  int rc = acedGetDist(base, prompt, &value);
  if (rc == RTNORM)
    start = value;
  else if (rc != RTNONE) {
    m_nRequest = 6;
    return rc;
  }
  m_nState = first + 1;
  UpdateDialog(false);
  // Enter at the second prompt takes the start width just given. Neither width is stored until
  // both prompts are answered, so a cancel in between leaves both as they were.
  double end = start;
  prompt.Format(PromptText(first + 1), static_cast<const TCHAR*>(Tvx_FormatDistNoZin(end)));
  prompt = L"\n" + prompt + L":";
  rc = acedGetDist(base, prompt, &value);
  if (rc == RTNORM)
    end = value;
  else if (rc != RTNONE) {
    m_nRequest = 6;
    m_nState = MainState();
    return rc;
  }
  m_dStartWidth = start * factor;
  m_dEndWidth = end * factor;
  m_nState = MainState();
  m_nRequest = 6;
  return RTNORM;
}

int CFuncPLINE_FiberOff::LineLoop() {
  for (;;) {
    m_nKind = 0;
    m_nRequest = 0;
    UpdateDialog(false);
    int rc = RTNORM;
    switch (m_nState) {
      case 2:
      case 3:
        rc = GetNextPoint();
        if (rc == RTNONE || rc == RTCAN || rc == RTERROR) {
          if (rc == RTERROR && m_nRequest == 6) return RTERROR;
        }
        break;
      case 4:
        rc = GetLength();
        break;
      case 20:
      case 22:
        m_nKind = -1;
        rc = GetWidths(m_nState == 22);
        break;
      default:
        m_nState = MainState();
        continue;
    }
    if (rc == RTERROR && m_nRequest == 6) return RTERROR;
    if (m_bEnded) return RTNORM;
    static const int kNext[][2] = {{8, 4}, {11, 20}, {12, 22}};
    // Enter or a cancel at the main prompt, with no tile request pending, leaves request 0, which
    // matches no row, so FollowRequest returns 1 and Run ends the command.
    int follow = FollowRequest(kNext, std::size(kNext), 1);
    if (follow != 0) return follow < 0 ? RTERROR : RTNORM;
  }
}

int CFuncPLINE_FiberOff::FollowRequest(const int (*next)[2], size_t count, int switchedArcMode) {
  // Returns 0 to stay in the calling loop, 1 to leave it and -1 on an error. switchedArcMode is
  // the mode request 1 changes to, so 0 also means that the arc loop is calling.
  switch (m_nRequest) {
    case 1:
      // Assigned, not toggled, because OnTile may have flipped the mode already.
      m_nArcMode = switchedArcMode;
      m_nState = MainState();
      return 1;
    case 2:
      UndoSegment();
      return 0;
    case 3:
      // Only the arc loop closes with an arc; in the line loop the request ends the input.
      if (switchedArcMode == 0) return CloseArc() == RTERROR ? -1 : 1;
      return 1;
    case 6:
      m_nState = MainState();
      return 0;
    default:
      break;
  }
  // The rest is a table of request and next state, such as 11 to 20 for the widths. A request with
  // no row leaves the loop.
  for (size_t i = 0; i < count; ++i) {
    if (next[i][0] == m_nRequest) {
      m_nState = next[i][1];
      return 0;
    }
  }
  return 1;
}

int CFuncPLINE_FiberOff::ArcLoop() {
  for (;;) {
    m_nRequest = 0;
    UpdateDialog(false);
    int rc = RTNORM;
    switch (m_nState) {
      case 5:
      case 6:
        // m_nKind tells PreviewArc which construction is running, since the same state can occur
        // in more than one of them.
        m_nKind = 0;
        rc = GetArcEnd();
        break;
      case 7:
        m_nKind = 1;
        rc = ArcSecondPoint();
        break;
      case 9:
        m_nKind = 2;
        rc = ArcCentre();
        break;
      case 13:
        m_nKind = 3;
        rc = ArcAngle(false);
        break;
      case 15:
        m_nKind = 4;
        rc = ArcRadius();
        break;
      case 17:
        m_nKind = 5;
        rc = ArcDirection();
        break;
      case 20:
      case 22:
        m_nKind = -1;
        rc = GetWidths(m_nState == 22);
        // GetWidths leaves 6 for the line loop; here RTNORM alone returns to the main prompt.
        if (rc == RTNORM) m_nRequest = 0;
        break;
      default:
        m_nState = MainState();
        continue;
    }
    if (rc == RTERROR) return RTERROR;
    if (m_bEnded) return RTNORM;
    if (rc == RTNORM) {
      m_nState = MainState();
      continue;
    }
    static const int kNext[][2] = {{4, 7}, {5, 9}, {7, 13}, {9, 17}, {10, 15}, {11, 20}, {12, 22}};
    int follow = FollowRequest(kNext, std::size(kNext), 0);
    if (follow != 0) return follow < 0 ? RTERROR : RTNORM;
  }
}

int CFuncPLINE_FiberOff::CloseArc() {
  // Set first, so the command ends even if no closing arc can be made; the polyline then stays
  // open.
  m_bEnded = 1;
  unsigned n = m_pLine->numVerts();
  if (n < 2) return RTNORM;
  AcGePoint2d first;
  m_pLine->getPointAt(0, first);
  double bulge = 0;
  if (!Tvx_TangentArcBulge(LastVertex(), CurrentDirection(), first, &bulge)) return RTNORM;
  m_pLine->setClosed(true);
  m_pLine->setBulgeAt(n - 1, bulge);
  m_pLine->setWidthsAt(n - 1, m_dStartWidth, m_dEndWidth);
  Tvx_SetLastPointWcs(AcGePoint3d(first.x, first.y, 0));
  if (!UpdateEntity()) return RTERROR;
  m_dStartWidth = m_dEndWidth;
  return RTNORM;
}

int CFuncPLINE_FiberOff::GetArcEnd() {
  AcGePoint2d last = LastVertex();
  for (;;) {
    AcGePoint2d e;
    CString kw;
    int rc = Point(m_nState, &last, 0, m_nState == 5 ? L"A CE D H L R S U W" : L"A CE CL D H L R S U W", e, kw);
    if (rc == RTNORM) {
      // The arc continues the last direction; Ctrl turns it by half a turn, which gives the other
      // part of the same circle.
      double dir = CurrentDirection() + (CtrlDown() ? kPi : 0);
      double bulge = 0;
      if (!Tvx_TangentArcBulge(last, dir, e, &bulge)) continue;
      return AddArc(e, bulge);
    }
    // Enter or a cancel at the main prompt ends the command unless a tile asked for more.
    if (rc != RTKWORD) return rc;
    if (Is(kw, L"L")) m_nArcMode = 0;
    ApplyKeyword(kArcKeywords, std::size(kArcKeywords), kw);
    return RTKWORD;
  }
}

int CFuncPLINE_FiberOff::ArcSecondPoint() {
  AcGePoint2d last = LastVertex(), p, e;
  CString text;
  int rc = Point(7, &last, 1, nullptr, p, text);
  if (rc != RTNORM) return EndOfInput(rc);
  // Kept in a member, together with state 8, because PreviewArc needs it while the end point is
  // pending.
  m_ptSecond = p;
  m_nState = 8;
  for (;;) {
    UpdateDialog(false);
    rc = Point(8, &m_ptSecond, 1, nullptr, e, text);
    if (rc != RTNORM) return EndOfInput(rc);
    double bulge = 0;
    if (Tvx_ThreePointArcBulge(last, m_ptSecond, e, &bulge)) return AddArc(e, bulge);
  }
}

int CFuncPLINE_FiberOff::ArcCentre() {
  AcGePoint2d last = LastVertex(), c;
  CString text;
  int rc = Point(9, &last, 1, nullptr, c, text);
  if (rc != RTNORM) return EndOfInput(rc);
  m_ptCentre = c;
  m_nState = 10;
  for (;;) {
    UpdateDialog(false);
    AcGePoint2d q, e;
    CString kw;
    double bulge = 0;
    if (m_nState == 10) {
      rc = Point(10, &m_ptCentre, 1, L"A L", q, kw);
      if (rc == RTNORM) {
        if (Tvx_CentreEndArc(last, m_ptCentre, q, CtrlDown(), &e, &bulge)) return AddArc(e, bulge);
        continue;
      }
      if (rc != RTKWORD) return EndOfInput(rc);
      // With the centre fixed, the end comes from a point, an angle or a chord length. A and L
      // move to states 11 and 12, and the loop goes on there until an arc is made or the input
      // ends.
      m_nState = Is(kw, L"A") ? 11 : 12;
      continue;
    }
    if (m_nState == 11) {
      double angle = 0;
      rc = AngleFrom(11, m_ptCentre, true, angle);
      if (rc != RTNORM) return EndOfInput(rc);
      if (!Tvx_ArcAngleUsable(angle)) {
        acutPrintf(kInvalid);
        continue;
      }
      if (Tvx_CentreAngleArc(last, m_ptCentre, angle, CtrlDown(), &e, &bulge)) return AddArc(e, bulge);
      continue;
    }
    double chord = 0;
    AcGePoint2d p;
    rc = Point(12, &m_ptCentre, 193, nullptr, p, kw);
    if (rc == RTNORM) {
      // A picked point gives the chord length by its distance from the centre, not from the arc's
      // start.
      chord = Dist(m_ptCentre, p);
    } else if (rc == RTKWORD) {
      double r = Dist(m_ptCentre, last);
      if (!Tvx_IsRealText(kw) || acdbDisToF(kw, -1, &chord) != RTNORM || chord <= 0 || chord > kPi * r) {
        acutPrintf(kInvalid);
        continue;
      }
    } else {
      return EndOfInput(rc);
    }
    if (Tvx_CentreChordArc(last, m_ptCentre, chord, CtrlDown(), &e, &bulge)) return AddArc(e, bulge);
  }
}

// Entered with afterRadius, the radius is already in m_dRadius, and after the angle only the chord
// direction is left to ask. Otherwise the user gives the end point, or by CE or R the centre or
// the radius, the latter again followed by the direction. m_nState steers the second loop.
int CFuncPLINE_FiberOff::ArcAngle(bool afterRadius) {
  AcGePoint2d last = LastVertex();
  double angle = 0;
  m_nState = 13;
  for (;;) {
    UpdateDialog(false);
    int rc = AngleFrom(13, last, !afterRadius, angle);
    if (rc != RTNORM) return EndOfInput(rc);
    if (Tvx_ArcAngleUsable(angle)) break;
    if (!afterRadius) acutPrintf(kInvalid);
  }
  m_dAngle = Tvx_NormalizeAngle(angle, 6);
  if (afterRadius) {
    m_nState = 16;
  } else {
    m_nState = 14;
  }
  for (;;) {
    UpdateDialog(false);
    AcGePoint2d p, e;
    CString kw;
    int rc = RTNORM;
    if (m_nState == 14) {
      rc = Point(14, &last, 1, L"CE R", p, kw);
      if (rc == RTNORM) {
        if (Same(p, last)) continue;
        return AddArc(p, Tvx_AngleBulge(m_dAngle, CtrlDown()));
      }
      if (rc != RTKWORD) return EndOfInput(rc);
      m_nState = Is(kw, L"CE") ? 9 : 15;
      continue;
    }
    if (m_nState == 9) {
      rc = Point(9, &last, 1, nullptr, p, kw);
      if (rc != RTNORM) return EndOfInput(rc);
      if (Same(p, last)) continue;
      m_ptCentre = p;
      double bulge = 0;
      // The helper supplies the end point and tells whether an arc exists; the bulge comes from
      // the angle, as at state 14.
      if (Tvx_CentreAngleArc(last, p, m_dAngle, CtrlDown(), &e, &bulge))
        return AddArc(e, Tvx_AngleBulge(m_dAngle, CtrlDown()));
      continue;
    }
    if (m_nState == 15) {
      double radius = 0;
      rc = Length(15, last, false, radius);
      if (rc != RTNORM) return EndOfInput(rc);
      if (Tvx_IsNearZero(radius, 6)) continue;
      m_dRadius = radius;
      m_nState = 16;
      continue;
    }
    // State 16: the chord direction.
    double dir = 0;
    rc = AngleFrom(16, last, false, dir);
    if (rc == RTNONE) dir = m_dDirection;
    else if (rc != RTNORM) return EndOfInput(rc);
    m_dDirection = dir;
    double bulge = 0;
    if (Tvx_AngleRadiusArc(last, m_dAngle, m_dRadius, dir, CtrlDown(), &e, &bulge)) return AddArc(e, bulge);
  }
}

int CFuncPLINE_FiberOff::ArcRadius() {
  AcGePoint2d last = LastVertex();
  m_nState = 15;
  for (;;) {
    UpdateDialog(false);
    double radius = 0;
    int rc = Length(15, last, false, radius);
    if (rc != RTNORM) return EndOfInput(rc);
    if (Tvx_IsNearZero(radius, 6)) continue;
    m_dRadius = radius;
    break;
  }
  m_nState = 19;
  for (;;) {
    UpdateDialog(false);
    AcGePoint2d e;
    CString kw;
    int rc = Point(19, &last, 1, L"A", e, kw);
    // A is the only keyword offered, so it need not be compared. The radius is already stored for
    // ArcAngle.
    if (rc == RTKWORD) return ArcAngle(true);
    if (rc != RTNORM) return EndOfInput(rc);
    double bulge = 0;
    if (Tvx_RadiusEndArcBulge(last, e, m_dRadius, CtrlDown(), &bulge)) return AddArc(e, bulge);
  }
}

int CFuncPLINE_FiberOff::ArcDirection() {
  AcGePoint2d last = LastVertex();
  AcGePoint2d p;
  CString text;
  int rc = Point(17, &last, 193, nullptr, p, text);
  double dir = 0;
  if (rc == RTNORM) {
    dir = Same(p, last) ? 0 : Direction(last, p);
  } else if (rc == RTKWORD) {
    TCHAR result[256] = L"";
    double value = 0;
    // An expression that fails is not asked again: the construction is dropped for the main
    // prompt.
    if (!Tvx_CalcExpression(text, result, 256, &value)) return EndOfInput(RTNONE);
    // A typed angle is relative to the UCS, while the picked direction comes from WCS points and
    // needs no conversion.
    dir = Tvx_AngleUcsToWcs(value * kPi / 180);
  } else {
    return EndOfInput(rc);
  }
  m_dDirection = dir;
  m_nState = 18;
  for (;;) {
    UpdateDialog(false);
    AcGePoint2d e;
    rc = Point(18, &last, 1, nullptr, e, text);
    if (rc != RTNORM) return EndOfInput(rc);
    double bulge = 0;
    if (Tvx_TangentArcBulge(last, dir + (CtrlDown() ? kPi : 0), e, &bulge)) return AddArc(e, bulge);
  }
}

void CFuncPLINE_FiberOff::UpdateDialog(bool captions) {
  unsigned n = m_pLine->numVerts();
  ArxCmdStep(m_nState > 1 ? 1 : 0);
  TvxDlgModeTileById(1, n >= 1 ? 1 : 0);
  TvxDlgModeTileById(2, n >= 2 ? 1 : 0);
  TvxDlgModeTileById(3, n >= 2 ? 1 : 0);
  if (m_nState >= 1) {
    CString panel;
    panel.Format(L"%s :", PanelText(m_nState));
    ArxCmdSetText(panel);
    TileRow row = m_nArcMode ? ArcTiles(m_nState) : LineTiles(m_nState);
    // Each construction tile is set on or off from its bit, so none keeps the state of an earlier
    // prompt.
    for (int tile = 4; tile <= 10; ++tile) TvxDlgModeTileById(tile, (row.enabled & T(tile)) ? 1 : 0);
    TvxDlgSetTileById(row.on, 1);
    ArxCmdSetTextById(2, row.label);
  }
  if (captions) Tvx_PlineCaptions(m_nArcMode);
}

void Tvx_PlineCaptions(int arcMode) {
  TvxDlgSetTileText(1, arcMode ? L"線  分" : L"円  弧");
  TvxDlgSetTextById(3, arcMode ? L"指定（円弧）" : L"指定（線分）");
  TvxDlgSetTileText(8, arcMode ? L"弦の長さ" : L"長さ");
}

void CFuncPLINE_FiberOff::OnTile(int tile) {
  Tvx_SetCfgCurInt(L"ResultButton", 0);
  const int s = m_nState;
  auto in = [s](std::initializer_list<int> states) {
    for (int x : states)
      if (x == s) return true;
    return false;
  };
  // For prompts that do not accept the keyword: the cancel ends the prompt and the request tells
  // the loop what to do. Tile 5 at the radius prompt leaves 5, EndOfInput keeps it, and
  // FollowRequest turns it into state 9, the centre.
  auto cancel = [this](int request) {
    Tvx_SendCommandString(kCancel);
    m_nRequest = request;
  };
  switch (tile) {
    case 1:
      if (in({2, 3, 5, 6}))
        Tvx_SendCommandString(m_nArcMode ? L"L\n" : L"A\n");
      else
        Tvx_SendCommandString(kCancel);
      m_nArcMode = m_nArcMode ? 0 : 1;
      m_nRequest = 1;
      break;
    case 2:
      if (in({2, 3, 5, 6}))
        Tvx_SendCommandString(L"U\n");
      else
        cancel(2);
      break;
    case 3:
      if (s == 3)
        Tvx_SendCommandString(L"C\n");
      else if (s == 6)
        Tvx_SendCommandString(L"CL\n");
      else
        cancel(3);
      break;
    case 4:
      if (in({5, 6}))
        Tvx_SendCommandString(L"S\n");
      else if (s != 7)
        cancel(4);
      break;
    case 5:
      if (in({5, 6, 14}))
        Tvx_SendCommandString(L"CE\n");
      else if (s != 9)
        cancel(5);
      break;
    case 6:
      // Tile 6 returns to picking an end point, so it does nothing where one is already being
      // asked for.
      if (!((m_nArcMode && in({5, 6, 8, 10, 14, 18, 19})) || (!m_nArcMode && in({2, 3})))) cancel(6);
      break;
    case 7:
      if (in({5, 6, 10, 19}))
        Tvx_SendCommandString(L"A\n");
      else if (!in({11, 13}))
        cancel(7);
      break;
    case 8:
      if (!m_nArcMode) {
        if (s != 4) Tvx_SendCommandString(L"L\n");
      } else if (s == 10) {
        Tvx_SendCommandString(L"L\n");
      } else if (s != 12) {
        cancel(8);
      }
      break;
    case 9:
      if (in({5, 6}))
        Tvx_SendCommandString(L"D\n");
      else if (!in({16, 17}))
        cancel(9);
      break;
    case 10:
      if (in({5, 6, 14}))
        Tvx_SendCommandString(L"R\n");
      else if (s != 15)
        cancel(10);
      break;
    default:
      return;
  }
  UpdateDialog(tile == 1);
}

// The arc the cursor would give at the pending input, by the construction in progress.
bool CFuncPLINE_FiberOff::PreviewArc(const AcGePoint2d& cursor, AcGePoint2d& end, double& bulge) const {
  AcGePoint2d s = LastVertex();
  bool ctrl = CtrlDown();
  // The helpers that work out their own end point overwrite this; for the others the arc ends at
  // the cursor.
  end = cursor;
  switch (m_nKind) {
    case 0:
      return (m_nState == 5 || m_nState == 6) &&
             Tvx_TangentArcBulge(s, CurrentDirection() + (ctrl ? kPi : 0), cursor, &bulge);
    case 1:
      return m_nState == 8 && Tvx_ThreePointArcBulge(s, m_ptSecond, cursor, &bulge);
    case 2:
      if (m_nState == 10) return Tvx_CentreEndArc(s, m_ptCentre, cursor, ctrl, &end, &bulge);
      if (m_nState == 11)
        return Tvx_CentreAngleArc(s, m_ptCentre, Direction(m_ptCentre, cursor), ctrl, &end, &bulge);
      if (m_nState == 12) return Tvx_CentreChordArc(s, m_ptCentre, Dist(m_ptCentre, cursor), ctrl, &end, &bulge);
      return false;
    case 3:
      if (m_nState == 9)
        return !Same(s, cursor) && Tvx_CentreAngleArc(s, cursor, m_dAngle, ctrl, &end, &bulge);
      if (m_nState == 14) {
        if (Same(s, cursor)) return false;
        bulge = Tvx_AngleBulge(m_dAngle, ctrl);
        return true;
      }
      if (m_nState == 16)
        return Tvx_AngleRadiusArc(s, m_dAngle, m_dRadius, Direction(s, cursor), ctrl, &end, &bulge);
      return false;
    case 4:
      // ArcRadius keeps kind 4 when it goes on into ArcAngle, so state 16 is handled here as well
      // as under kind 3.
      if (m_nState == 16)
        return Tvx_AngleRadiusArc(s, m_dAngle, m_dRadius, Direction(s, cursor), ctrl, &end, &bulge);
      if (m_nState == 19) return Tvx_RadiusEndArcBulge(s, cursor, m_dRadius, ctrl, &bulge);
      return false;
    case 5:
      return m_nState == 18 && Tvx_TangentArcBulge(s, m_dDirection + (ctrl ? kPi : 0), cursor, &bulge);
    default:
      return false;
  }
}

void CFuncPLINE_FiberOff::OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) {
  if (!draw || !m_pLine || m_pLine->numVerts() == 0 || m_pLine->visibility() != AcDb::kVisible) return;
  if (!m_bPreview || !m_nArcMode || !m_bDragMode2) return;
  AcGePoint3d cursor = point;
  // A point at the origin counts as not supplied and is replaced by the drag's own position.
  if (cursor.isEqualTo(AcGePoint3d::kOrigin)) cursor = m_bDragging ? m_ptComputed : m_ptCur;
  AcGePoint2d end;
  double bulge = 0;
  if (!PreviewArc(AcGePoint2d(cursor.x, cursor.y), end, bulge)) return;
  // One segment in a temporary polyline carries the widths and properties of the real one, without
  // touching m_pLine.
  AcDbPolyline temp(2);
  temp.addVertexAt(0, LastVertex(), bulge, m_dStartWidth, m_dEndWidth);
  temp.addVertexAt(1, end, 0, 0, 0);
  temp.setPropertiesFrom(m_pLine);
  temp.setThickness(m_pLine->thickness());
  AcArray<AcDbEntity*> parts;
  if (temp.explode(parts) != Acad::eOk) return;
  // explode creates new entities that belong to the caller, so each is deleted once drawn.
  for (int i = 0; i < parts.length(); ++i) {
    parts[i]->setPropertiesFrom(m_pLine);
    draw->geometry().draw(parts[i]);
    delete parts[i];
  }
}

void Tvx_PlineOnTile(int tile) {
  if (CFuncPLINE_FiberOff* line = Current()) line->OnTile(tile);
}

void Tvx_CmdPline() {
  auto* work = new CFuncPLINE_FiberOff(&g_pPline, 0);
  TvxDlgFpTile(&Tvx_PlineOnTile);
  // The filter uses the object, so it is started after the creation and ended before the delete.
  // The slot is cleared at the end, after which tile callbacks find no object and do nothing.
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  g_pPline = nullptr;
}
