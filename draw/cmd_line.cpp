#include "cmd_line.h"

#include <cmath>

#include "draw_docdata.h"
#include "draw_module.h"
#include "draw_utils.h"
#include "geo2d.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

constexpr double kPi = 3.14159265358979323846;
const TCHAR kSubCtrl[] = L"TVX_#$&LINESUBCTRL&$#";
const TCHAR kCancel[] = L"\x03";

const TvxLinePrompt kPrompts[kTvxLinePromptCount] = {
    {L"コマンド", L""},
    {L"1 点目を指定", L"1 点目を指定"},
    {L"次の点を指定 または [元に戻す(U)]", L"次の点を指定"},
    {L"線分の長さ", nullptr},
    {L"取り消す線はもうありません.", nullptr},
    {L"円弧の始点を指定 または [中心(C)]", L"円弧の始点を指定"},
    {L"円弧の 2 点目を指定 または [中心(C)/終点(E)]", L"円弧の 2 点目を指定"},
    {L"円弧の中心点を指定", L"円弧の中心を指定"},
    {L"円弧の終点を指定 または [角度(A)/弦の長さ(L)]", L"円弧の終点を指定"},
    {L"中心角を指定", L"中心角を指定"},
    {L"弦の長さを指定", L"弦の長さを指定"},
    {L"円弧の終点を指定", L"円弧の終点を指定"},
    {L"円弧の中心点を指定 または [角度(A)/方向(D)/半径(R)]", L"円弧の中心点を指定"},
    {L"円弧の始点の接線方向を指定", L"円弧の始点の接線方向を指定"},
    {L"円弧の半径を指定", L"円弧の半径を指定"},
    {L"円弧の始点を指定", L"円弧の始点を指定"},
    {L"接続する線分 または 円弧がありません.", L""},
};

const TCHAR kDistance[] = L"距離･Ｘ:";
const TCHAR kLength[] = L"長さ･Ｘ:";
const TCHAR kAngle[] = L"角度･Ｘ:";
const TCHAR kRadius[] = L"半径･Ｘ";

constexpr unsigned T(int tile) {
  return 1u << tile;
}

// Arc tiles by prompt state (tile 4 is always enabled in arc mode).
const TvxArcTileState kArcTiles[kTvxLinePromptCount] = {
    {0, 0, kDistance},                         // 0
    {0, 0, kDistance},                         // 1
    {0, 0, kDistance},                         // 2
    {0, 0, kDistance},                         // 3
    {T(5), 0, kDistance},                      // 4
    {T(6), 4, kDistance},                      // 5
    {T(5) | T(6) | T(7), 5, kDistance},        // 6
    {T(6), 6, kDistance},                      // 7
    {T(6) | T(7) | T(8) | T(9), 7, kDistance},  // 8
    {T(6) | T(8), 8, kAngle},                  // 9
    {T(9), 9, kLength},                        // 10
    {T(7), 7, kDistance},                      // 11
    {T(6) | T(8) | T(10) | T(11), 6, kDistance},  // 12
    {T(10), 10, kDistance},                    // 13
    {T(11), 11, kRadius},                      // 14
    {0, 4, kDistance},                         // 15
    {0, 0, kDistance},                         // 16
};

// Kept while the module is loaded; the continuation option starts off.
BYTE g_bContinue = 0;
CDrag* g_pLine = nullptr;

CFuncLINE_FiberOff* Current() {
  return static_cast<CFuncLINE_FiberOff*>(g_pLine);
}

bool SameName(const ads_name a, const ads_name b) {
  return a[0] == b[0] && a[1] == b[1];
}

void Send(const TCHAR* text) {
  Tvx_SendCommandString(text);
}

int ReadShort(const TCHAR* name, int def) {
  resbuf rb{};
  if (acedGetVar(name, &rb) != RTNORM || rb.restype != RTSHORT) return def;
  return rb.resval.rint;
}

void SetShort(const TCHAR* name, int value) {
  resbuf rb{};
  rb.restype = RTSHORT;
  rb.resval.rint = static_cast<short>(value);
  acedSetVar(name, &rb);
}

void ToWcs(const ads_point ucs, AcGePoint3d& out) {
  ads_point w;
  Tvx_UcsToWcs(w, ucs);
  out.set(w[0], w[1], w[2]);
}

// The host's LINE is the innermost running command (CMDNAMES ends in "LINE"): this module's own
// command names hold "LINE" as well, so a plain search would never see LINE cancelled.
bool HostLineRunning() {
  resbuf rb{};
  if (acedGetVar(L"CMDNAMES", &rb) != RTNORM || rb.restype != RTSTR || !rb.resval.rstring) return false;
  CString names = rb.resval.rstring;
  acutDelString(rb.resval.rstring);
  int quote = names.ReverseFind(L'\'');
  CString innermost = quote < 0 ? names : names.Mid(quote + 1);
  return innermost.CompareNoCase(L"LINE") == 0;
}

int ArcCommand(const resbuf* tokens) {
  CDocData* data = Tvx_DocData();
  if (data) data->BeginHostCommand();
  int rc = acedCmdS(tokens);
  if (data) data->EndHostCommand();
  return rc;
}

}  // namespace

const TvxLinePrompt* Tvx_LinePrompts() {
  return kPrompts;
}

TvxArcTileState Tvx_ArcTileState(int promptState) {
  if (promptState < 0 || promptState >= kTvxLinePromptCount) return {0, 0, kDistance};
  return kArcTiles[promptState];
}

int Tvx_LineStepFlag(int promptState) {
  switch (promptState) {
    case 0:
    case 1:
    case 4:
    case 5:
    case 16:
      return 0;
    default:
      return 1;
  }
}

CFuncLINE_FiberOff::CFuncLINE_FiberOff(CDrag** slot) {
  m_strDlgKey = L"CMDLINE";
  BeginJob(slot, kDragCmdDialog | kDragCmdLineCoord);
  Tvx_UndoAutoOn(&m_bUndoAutoWasOn);
}

CFuncLINE_FiberOff::~CFuncLINE_FiberOff() {
  Tvx_UndoAutoRestore(m_bUndoAutoWasOn);
}

int CFuncLINE_FiberOff::LastKind() const {
  ads_name last;
  if (!Tvx_EntLast(last) || SameName(last, m_lastAtStart)) return 0;
  AcDbObjectId id;
  AcDbEntity* e = nullptr;
  if (acdbGetObjectId(id, last) != Acad::eOk || acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk) return 0;
  int kind = AcDbLine::cast(e) ? 1 : AcDbArc::cast(e) ? 2 : 0;
  e->close();
  return kind;
}

bool CFuncLINE_FiberOff::HasEntityOfRun() const {
  ads_name last;
  return Tvx_EntLast(last) && !SameName(last, m_lastAtStart);
}

void CFuncLINE_FiberOff::ArmIfContinuing() {
  if (g_bContinue) m_bContinuing = 1;
}

BYTE& Tvx_LineContinueOption() {
  return g_bContinue;
}

void CFuncLINE_FiberOff::Update(bool modeChanged) {
  Tvx_LineUpdateDialog(m_nMode, m_nPrompt, modeChanged);
}

void Tvx_LineUpdateDialog(int mode, int prompt, bool modeChanged) {
  if (prompt >= 1 && prompt < kTvxLinePromptCount) {
    ArxCmdStep(Tvx_LineStepFlag(prompt));
    const TvxLinePrompt& p = kPrompts[prompt];
    CString label;
    label.Format(L"%s :", p.label ? p.label : p.prompt);
    ArxCmdSetText(label);
  }
  const TCHAR* input = kDistance;
  if (mode == 1) {
    TvxArcTileState s = Tvx_ArcTileState(prompt);
    for (int tile = 5; tile <= 11; ++tile) TvxDlgModeTileById(tile, (s.enabled & T(tile)) ? 1 : 0);
    TvxDlgModeTileById(4, 1);
    if (s.selected) TvxDlgSetTileById(s.selected, 1);
    input = s.inputLabel;
  }
  if (modeChanged) {
    if (mode == 1) {
      TvxDlgSetTextById(1, L"[円弧]");
      TvxDlgSetTileText(1, L"線 分 へ");
      TvxDlgShowText(3, 1, 1);
      TvxDlgModeTileById(4, 1);
      TvxDlgModeTileById(6, 1);
    } else {
      TvxDlgSetTextById(1, L"[線分]");
      TvxDlgSetTileText(1, L"円 弧 へ");
      TvxDlgShowText(3, 0, 0);
    }
  }
  ArxCmdSetTextById(2, input);
}

int CFuncLINE_FiberOff::Run(int mode) {
  *m_ppCurrent = this;
  m_nMode = mode;
  m_nPrompt = mode == 1 ? 5 : 1;
  if (!Tvx_EntLast(m_lastAtStart)) m_lastAtStart[0] = m_lastAtStart[1] = 0;
  Tvx_SetCmdEcho(&m_nEcho, 1);
  Update(true);
  TvxDlgModeTileById(2, 0);
  if (g_bContinue) TvxDlgSetTileById(3, 1);
  for (;;) {
    m_nTile = 0;
    m_nSub = 0;
    int rc = m_nMode == 1 ? ArcStep() : LineStep();
    if (rc == RTNORM) continue;
    if (m_nTile == 0) break;
    if (m_nTile == 2) UndoStep();
  }
  acedRestoreStatusBar();
  Tvx_ShowLastPoint();
  TvxDlgUnload();
  Tvx_RestoreCmdEcho(m_nEcho);
  return RTNORM;
}

void CFuncLINE_FiberOff::UndoStep() {
  Tvx_UndoBack();
  TvxDlgModeTileById(2, HasEntityOfRun() ? 1 : 0);
  if (g_bContinue && LastKind() != 0) m_bContinuing = 1;
}

int CFuncLINE_FiberOff::ContinuationPoint(ads_point out) {
  ads_name last;
  if (!Tvx_EntLast(last) || SameName(last, m_lastAtStart)) return RTERROR;
  AcDbObjectId id;
  AcDbEntity* e = nullptr;
  if (acdbGetObjectId(id, last) != Acad::eOk || acdbOpenAcDbEntity(e, id, AcDb::kForRead) != Acad::eOk)
    return RTERROR;
  AcGePoint3d world;
  bool found = false;
  if (auto* line = AcDbLine::cast(e)) {
    world = line->endPoint();
    found = true;
  }
  bool arc = AcDbArc::cast(e) != nullptr;
  e->close();
  if (arc) {
    // The host keeps the arc's end as its last point: a temporary line from there tells it.
    ads_name before;
    Tvx_EntLast(before);
    acedCommandS(RTSTR, L".Line", RTSTR, L"@", RTSTR, L"NONE", RTSTR, L"@1.0,0.0", RTSTR, L"", RTNONE);
    ads_name temp;
    if (Tvx_EntLast(temp) && !SameName(temp, before)) {
      AcDbObjectId tempId;
      AcDbLine* line = nullptr;
      if (acdbGetObjectId(tempId, temp) == Acad::eOk && acdbOpenObject(line, tempId, AcDb::kForWrite) == Acad::eOk) {
        world = line->startPoint();
        found = true;
        line->disableUndoRecording(true);
        line->erase();
        line->close();
      }
    }
  }
  if (!found) return RTERROR;
  ads_point w = {world.x, world.y, world.z};
  Tvx_WcsToUcs(out, w);
  return RTNORM;
}

int CFuncLINE_FiberOff::LineStep() {
  if (g_bContinue && m_bContinuing) {
    ads_point from;
    if (ContinuationPoint(from) == RTNORM) {
      m_nPrompt = 2;
      Update(false);
      ads_point to;
      if (acedGetPoint(from, L"\n次の点を指定:", to) != RTNORM) {
        if (m_nTile == 1 || m_nTile == 2) return RTCAN;
        m_bContinuing = 0;
        return RTNORM;
      }
      Tvx_UndoNextGroupQuiet();
      int rc = acedCommandS(RTSTR, L".LINE", RTSTR, L"NONE", RT3DPOINT, from, RTSTR, L"NONE", RT3DPOINT, to,
                            RTSTR, L"", RTNONE);
      Tvx_UndoEndQuiet();
      if (rc != RTNORM)
        Tvx_UndoBack();
      else
        ArmIfContinuing();
      TvxDlgModeTileById(2, HasEntityOfRun() ? 1 : 0);
      return RTNORM;
    }
  }
  int echo = 1;
  Tvx_SetCmdEcho(&echo, 0);
  m_nSub = 1;
  Tvx_UndoNextGroupQuiet();
  Tvx_SetRButtonCheck(17);
  acDocManager->disableDocumentActivation();
  acedCommandS(RTSTR, kSubCtrl, RTNONE);
  acDocManager->enableDocumentActivation();
  Tvx_SetCfgCurInt(L"ResultButton", 0);
  Tvx_RestoreCmdEcho(echo);
  if (m_nSub == 2) {
    // A first point without a second: the empty step goes, the segments before it stay.
    Tvx_UndoGroupEndAndBack();
    return RTCAN;
  }
  if (m_nSub == 3 && m_nTile != 0) return RTCAN;
  Tvx_UndoEndQuiet();
  // The internal command never took over (it was refused): nothing more will come of this run.
  if (m_nSub < 2) return RTCAN;
  ArmIfContinuing();
  TvxDlgModeTileById(2, HasEntityOfRun() ? 1 : 0);
  return RTNORM;
}

void CFuncLINE_FiberOff::StartHostLine() {
  if (m_nSub != 1) return;
  m_nSub = 2;
  m_nPrompt = 1;
  Update(false);
  acutPrintf(L"\n1 点目を指定:");
  resbuf* tokens = acutBuildList(RTSTR, L"_.LINE", RTSTR, L"\\", RTNONE);
  acedCommandC(&CFuncLINE_FiberOff::LineCallback, this, tokens);
  acutRelRb(tokens);
}

int CFuncLINE_FiberOff::LineCallback(void* data) {
  CFuncLINE_FiberOff* line = Current();
  if (!line || line != data) return 0;
  if (!HostLineRunning()) return 0;
  resbuf* tokens = nullptr;
  if (line->m_nSub == 2) {
    line->m_nSub = 3;
    line->m_nPrompt = 2;
    line->Update(false);
    acutPrintf(L"\n次の点を指定:");
    tokens = acutBuildList(RTSTR, L"\\", RTNONE);
    acedCommandC(&CFuncLINE_FiberOff::LineCallback, line, tokens);
  } else {
    // One segment per cycle: LINE ends here.
    tokens = acutBuildList(RTSTR, L"", RTNONE);
    acedCommandC(nullptr, nullptr, tokens);
    line->m_nSub = 4;
  }
  acutRelRb(tokens);
  return 0;
}

int CFuncLINE_FiberOff::ArcStep() {
  int rc = RTNORM;
  int dynmode = ReadShort(L"DYNMODE", 0);
  bool dynChanged = false;
  if (g_bContinue && m_bContinuing && LastKind() != 0) {
    m_nPrompt = 11;
    Update(false);
    Tvx_UndoNextGroupQuiet();
    Tvx_SetRButtonCheck(17);
    Tvx_SetCfgCurInt(L"ResultButton", 0);
    resbuf* tokens = acutBuildList(RTSTR, L".Arc", RTSTR, L"", RTNONE);
    rc = ArcCommand(tokens);
    acutRelRb(tokens);
  } else {
    SetShort(L"DYNMODE", 0);
    dynChanged = true;
    rc = ArcByOwnPrompts();
    if (rc == RTCAN && Tvx_GetCfgCurInt(L"ResultButton", 0) != 2 && m_nSub == -1) {
      // Nothing began: no undo step was opened.
      SetShort(L"DYNMODE", dynmode);
      return rc;
    }
  }
  int button = Tvx_GetCfgCurInt(L"ResultButton", 0);
  Tvx_SetCfgCurInt(L"ResultButton", 0);
  CDocData* data = Tvx_DocData();
  if (data && data->IsHostCommandCancelled()) {
    rc = RTCAN;
    if (button == 2) {
      m_nTile = 3;
      m_bContinuing = 0;
    }
  }
  if (rc == RTNORM) {
    // The cursor may have moved on since the arc ended: only a cursor event already waiting is
    // taken, never a typed answer meant for the next prompt.
    if (Tvx_CursorEventPending()) {
      int type = 0;
      resbuf where{};
      if (acedGrRead(15, &type, &where) == RTNORM && type == 5) Tvx_SetLastPoint(where.resval.rpoint);
    }
  }
  if (dynChanged) SetShort(L"DYNMODE", dynmode);
  Tvx_UndoEndQuiet();
  if (rc != RTNORM)
    Tvx_UndoBack();
  else
    ArmIfContinuing();
  if (m_nPrompt != 7) m_nPrompt = 5;
  Update(false);
  TvxDlgModeTileById(2, HasEntityOfRun() ? 1 : 0);
  return rc;
}

// The arc's points from the module's own prompts, then the host's ARC with them. m_nSub is -1
// while nothing has been started (no undo step open).
int CFuncLINE_FiberOff::ArcByOwnPrompts() {
  m_nSub = -1;
  ads_point first;
  for (;;) {
    CString prompt = CString(L"\n") + kPrompts[m_nPrompt].prompt;
    acedInitGet(0, m_nPrompt == 5 ? L"c C" : nullptr);
    Tvx_SetRButtonCheck(17);
    int rc = acedGetPoint(nullptr, prompt, first);
    Tvx_ClearRButton();
    if (rc == RTKWORD) {
      TCHAR kw[16] = L"";
      acedGetInput(kw);
      if (m_nPrompt == 5 && (kw[0] == L'C' || kw[0] == L'c')) {
        m_nPrompt = 7;
        Update(false);
        continue;
      }
      return RTCAN;
    }
    if (rc != RTNORM) return RTCAN;
    break;
  }
  bool firstIsCentre = m_nPrompt == 7;
  m_nPrompt = firstIsCentre ? 15 : 6;
  Update(false);
  ads_point second;
  for (;;) {
    CString prompt = CString(L"\n") + kPrompts[m_nPrompt].prompt;
    acedInitGet(0, m_nPrompt == 6 ? L"c C e E" : nullptr);
    Tvx_SetRButtonCheck(17);
    Tvx_SetCfgCurInt(L"ResultButton", 0);
    int rc = acedGetPoint(first, prompt, second);
    int button = Tvx_GetCfgCurInt(L"ResultButton", 0);
    if (button == 2) {
      m_nTile = 3;
      m_bContinuing = 0;
      m_nPrompt = 5;
      return RTCAN;
    }
    if (rc == RTKWORD && m_nPrompt == 6) {
      TCHAR kw[16] = L"";
      acedGetInput(kw);
      if (kw[0] == L'C' || kw[0] == L'c') {
        m_nPrompt = 7;
      } else if (kw[0] == L'E' || kw[0] == L'e') {
        m_nPrompt = 11;
      } else {
        return RTCAN;
      }
      Update(false);
      continue;
    }
    if (rc != RTNORM) return RTCAN;
    break;
  }
  m_nSub = 0;
  Tvx_UndoNextGroupQuiet();
  Tvx_SetRButtonCheck(17);
  Tvx_SetCfgCurInt(L"ResultButton", 0);
  resbuf* tokens = nullptr;
  int rc = RTNORM;
  if (m_nPrompt == 6) {
    m_nPrompt = 11;
    Update(false);
    ToWcs(first, m_ptStartWcs);
    ToWcs(second, m_ptSecondWcs);
    AcGePoint3d base(second[0], second[1], second[2]);
    BeginDrag(L"acedGetPoint", &base, false);
    m_bArcPreview = true;
    CDocData* data = Tvx_DocData();
    if (data) data->BeginHostCommand();
    ads_point end;
    rc = acedGetPoint(second, L"\n 円弧の終点を指定:", end);
    if (data) data->EndHostCommand();
    m_bArcPreview = false;
    EndDrag();
    if (rc == RTNORM) {
      tokens = acutBuildList(RTSTR, L".Arc", RTSTR, L"NONE", RT3DPOINT, first, RTSTR, L"NONE", RT3DPOINT, second,
                             RTSTR, L"NONE", RT3DPOINT, end, RTNONE);
      rc = acedCmdS(tokens);
      Tvx_SetLastPoint(end);
    }
  } else if (m_nPrompt == 7 && !firstIsCentre) {
    m_nPrompt = 8;
    Update(false);
    tokens = acutBuildList(RTSTR, L".Arc", RTSTR, L"NONE", RT3DPOINT, first, RTSTR, L"C", RTSTR, L"NONE",
                           RT3DPOINT, second, RTNONE);
    rc = ArcCommand(tokens);
  } else if (m_nPrompt == 11) {
    m_nPrompt = 12;
    Update(false);
    tokens = acutBuildList(RTSTR, L".Arc", RTSTR, L"NONE", RT3DPOINT, first, RTSTR, L"E", RTSTR, L"NONE",
                           RT3DPOINT, second, RTNONE);
    rc = ArcCommand(tokens);
  } else {
    m_nPrompt = 8;
    Update(false);
    tokens = acutBuildList(RTSTR, L".Arc", RTSTR, L"C", RTSTR, L"NONE", RT3DPOINT, first, RTSTR, L"NONE",
                           RT3DPOINT, second, RTNONE);
    rc = ArcCommand(tokens);
  }
  acutRelRb(tokens);
  return rc == RTNORM ? RTNORM : RTCAN;
}

void CFuncLINE_FiberOff::OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) {
  if (!m_bArcPreview || !draw) return;
  AcGePoint3d cursor = m_bDragging ? m_ptComputed : m_ptCur;
  if (cursor.isEqualTo(AcGePoint3d::kOrigin)) cursor = point;
  Geo2d_Point p1{m_ptStartWcs.x, m_ptStartWcs.y}, p2{m_ptSecondWcs.x, m_ptSecondWcs.y}, p3{cursor.x, cursor.y};
  double cross = (p2.x - p1.x) * (p3.y - p1.y) - (p2.y - p1.y) * (p3.x - p1.x);
  if (std::fabs(cross) < 1e-6) return;
  int count = 0;
  Geo2d_Circle circle[1];
  Geo2d_CircleFrom3Points(p1, p2, p3, &count, circle);
  if (count < 1) return;
  double a1 = std::atan2(p1.y - circle[0].y, p1.x - circle[0].x);
  double a3 = std::atan2(p3.y - circle[0].y, p3.x - circle[0].x);
  // Counter-clockwise from start to end when the second point lies to the right of start->end.
  if (cross < 0) std::swap(a1, a3);
  AcDbArc arc(AcGePoint3d(circle[0].x, circle[0].y, 0), circle[0].r, a1, a3);
  arc.setColorIndex(static_cast<Adesk::UInt16>(ReadShort(L"CECOLOR", 256)));
  draw->geometry().draw(&arc);
}

void CFuncLINE_FiberOff::OnTile(int tile) {
  m_nTile = tile;
  bool modeChanged = false;
  switch (tile) {
    case 1:
      m_nMode = m_nMode == 1 ? 0 : 1;
      m_nPrompt = m_nMode == 1 ? 5 : 1;
      if (g_bContinue && LastKind() != 0) m_bContinuing = 1;
      modeChanged = true;
      Update(true);
      Send(kCancel);
      break;
    case 2:
      TvxDlgModeTileById(2, 0);
      Send(kCancel);
      break;
    case 3:
      g_bContinue = g_bContinue ? 0 : 1;
      m_bContinuing = g_bContinue && LastKind() != 0 ? 1 : 0;
      Send(kCancel);
      break;
    case 4:
      if (m_nPrompt != 5 && m_nPrompt != 15) {
        Send(kCancel);
        m_nPrompt = 5;
      }
      m_bContinuing = 0;
      break;
    case 6:
      if (m_nPrompt == 5 || m_nPrompt == 6) {
        Send(L"C\n");
      } else {
        Send(kCancel);
        m_nPrompt = 7;
      }
      break;
    case 7:
      if (m_nPrompt == 6) Send(L"E\n");
      break;
    case 8:
      if (m_nPrompt == 8 || m_nPrompt == 12) {
        Send(L"A\n");
        m_nPrompt = 9;
      }
      break;
    case 9:
      if (m_nPrompt == 8) {
        Send(L"L\n");
        m_nPrompt = 10;
      }
      break;
    case 10:
      if (m_nPrompt == 12) {
        Send(L"D\n");
        m_nPrompt = 13;
      }
      break;
    case 11:
      if (m_nPrompt == 12) {
        Send(L"R\n");
        m_nPrompt = 14;
      }
      break;
    default:
      break;
  }
  if (!modeChanged) Update(false);
}

void Tvx_LineOnTile(int tile) {
  if (CFuncLINE_FiberOff* line = Current()) line->OnTile(tile);
}

void Tvx_CmdLineSubCtrl() {
  if (CFuncLINE_FiberOff* line = Current()) line->StartHostLine();
}

namespace {
void RunLine(int mode) {
  auto* work = new CFuncLINE_FiberOff(&g_pLine);
  TvxDlgFpTile(&Tvx_LineOnTile);
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run(mode);
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  g_pLine = nullptr;
}
}  // namespace

void Tvx_CmdLine() {
  RunLine(0);
}

void Tvx_CmdArc() {
  RunLine(1);
}
