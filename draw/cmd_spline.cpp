#include "cmd_spline.h"

#include "cdrag.h"
#include "draw_fiber.h"
#include "draw_module.h"
#include "draw_output.h"
#include "draw_utils.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_drafting.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

struct SplinePrompt {
  const TCHAR* prompt;
  const TCHAR* panel;
};

const SplinePrompt kPrompts[8] = {
    {L"コマンド", L""},
    {L"1 点目を指定", L"1 点目を指定"},
    {L"次の点を指定", L"次の点を指定"},
    {L"次の点を指定 または [閉じる(C)/フィット許容差(F)] <開始接線方向>", L"閉じる/フィット許容差/<開始接線方向>"},
    {L"接線方向を指定", L"接線方向を指定"},
    {L"開始接線方向を指定", L"開始接線方向を指定"},
    {L"終了接線方向を指定", L"終了接線方向を指定"},
    {L"フィット許容差を指定", L"フィット許容差を入力"},
};

// Kept while the module is loaded.
CString g_strTolerance;
double g_dTolerance = 0;

CDrag* g_pSpline = nullptr;

// A tolerance typed into the dialog: its calculator value when above 1e-8 or exactly 0 (the text
// is kept); anything else empties the text and gives 0. True when a tolerance text is kept.
bool TakeTolerance(const TCHAR* text, CString& keptText, double& kept) {
  TCHAR result[256] = L"";
  double value = 0;
  if (text && text[0] && Tvx_CalcExpression(text, result, 256, &value) && (value > 1e-8 || value == 0)) {
    keptText = text;
    kept = value;
    return true;
  }
  keptText.Empty();
  kept = 0;
  return false;
}

// The dialog callbacks of the running command object (either class).
template <class Work>
void SplineTile(int tile) {
  if (auto* work = static_cast<Work*>(g_pSpline)) work->OnTile(tile);
}
template <class Work>
int SplineText(int item, const TCHAR* text) {
  if (auto* work = static_cast<Work*>(g_pSpline)) work->OnText(item, text);
  return 1;
}

// The fiber-model class's own tolerance, and whether the host's SPLINE has been given it since the
// module was loaded.
CString g_strFiberTolerance;
double g_dFiberTolerance = 0;
bool g_bFiberFirstTime = true;

}  // namespace

Acad::ErrorStatus Tvx_CloseSpline(AcDbSpline* spline) {
  if (!spline) return Acad::eNullObjectPointer;
  AcGePoint3dArray fit;
  int degree = 3;
  double tolerance = 0;
  bool tangents = false;
  AcGeVector3d start, end;
  bool fitted = spline->hasFitData() && spline->getFitData(fit, degree, tolerance, tangents, start, end) == Acad::eOk;
  bool upgraded = false;
  if (!spline->isWriteEnabled()) {
    Acad::ErrorStatus es = spline->upgradeOpen();
    if (es != Acad::eOk) return es;
    upgraded = true;
  }
  Acad::ErrorStatus es = Acad::eOk;
  if (fitted) {
    bool useStart = tangents && !start.isZeroLength(), useEnd = tangents && !end.isZeroLength();
    AcGeNurbCurve3d curve(fit, start, end, useStart, useEnd, AcGeTol());
    curve.makeClosed();
    AcGePoint3dArray closedFit;
    AcGeTol tol;
    bool exist = false;
    AcGeVector3d s, e;
    if (curve.getFitData(closedFit, tol, exist, s, e))
      es = spline->setFitData(closedFit, degree, tolerance, start, end);
    else
      es = Acad::eInvalidInput;
  } else {
    int deg = 3;
    bool rational = false, closed = false, periodic = false;
    AcGePoint3dArray ctrl;
    AcGeDoubleArray knots, weights;
    double ctrlTol = 0, knotTol = 0;
    es = spline->getNurbsData(deg, rational, closed, periodic, ctrl, knots, weights, ctrlTol, knotTol);
    if (es == Acad::eOk) es = spline->setNurbsData(deg, rational, true, true, ctrl, knots, weights, ctrlTol, knotTol);
  }
  if (upgraded) spline->downgradeOpen();
  return es;
}

class CFuncSPLINEFiberOff : public CDrag {
 public:
  explicit CFuncSPLINEFiberOff(CDrag** slot) {
    m_strDlgKey = L"CMDSPLINE";
    BeginJob(slot, kDragFreezeDrag | kDragCmdDialog | kDragCmdLineCoord);
    m_strTolerance = g_strTolerance;
    m_dTolerance = g_dTolerance;
  }
  ~CFuncSPLINEFiberOff() override {
    g_strTolerance = m_strTolerance;
    g_dTolerance = m_dTolerance;
  }

  int Run();
  void OnTile(int tile);
  void OnText(int item, const TCHAR* text);
  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) override;

 private:
  // 1 go on, 0 end.
  int HandleInput(int rc, const AcGePoint3d& ucs);
  int OnEnter();
  void UndoStep();
  AcDbSpline* MakeSpline(const AcGePoint3dArray& ucsPoints, bool closed, const AcGeVector3d& start,
                         const AcGeVector3d& end) const;
  void CreateSpline();
  void UpdatePanel();
  AcGeVector3d TangentOf(const AcGePoint3d& ucs, int state) const;

  AcGePoint3dArray m_points;  // UCS
  AcGeVector3d m_startTangent, m_endTangent;
  AcGePoint3d m_ptLastAtStart;
  int m_nRequest = 0;
  int m_nState = 0;
  BYTE m_bClosed = 0;
  CString m_strTolerance;
  double m_dTolerance = 0;
  int m_nEcho = 1;
};


int CFuncSPLINEFiberOff::Run() {
  Tvx_SetCmdEcho(&m_nEcho, 1);
  TCHAR text[40] = L"";
  Tvx_RToS(m_dTolerance, -1, 10, text, 40);
  m_strTolerance = text;
  TvxDlgSetTextById(3, m_strTolerance);
  Tvx_GetLastPointWcs(m_ptLastAtStart);
  *m_ppCurrent = this;
  m_nState = 1;
  for (;;) {
    UpdatePanel();
    m_nRequest = 0;
    BeginDrag(L"acedGetPoint", nullptr, false);
    CString prompt;
    prompt.Format(L"\n%s:", kPrompts[m_nState].prompt);
    ads_point base = {0, 0, 0}, p;
    bool hasBase = m_nState != 1 && m_points.length() > 0;
    if (hasBase) {
      const AcGePoint3d& b = (m_nState == 4 || m_nState == 5) ? m_points.first() : m_points.last();
      base[0] = b.x;
      base[1] = b.y;
      base[2] = b.z;
    }
    int rc = acedGetPoint(hasBase ? base : nullptr, prompt, p);
    EndDrag();
    if (!HandleInput(rc, AcGePoint3d(p[0], p[1], p[2]))) break;
  }
  acedRestoreStatusBar();
  Tvx_ShowLastPoint();
  TvxDlgUnload();
  Tvx_RestoreCmdEcho(m_nEcho);
  return RTNORM;
}

AcGeVector3d CFuncSPLINEFiberOff::TangentOf(const AcGePoint3d& ucs, int state) const {
  AcGePoint3d point = Tvx_DrawToWcs(ucs);
  AcGePoint3d ref = Tvx_DrawToWcs(state == 6 ? m_points.last() : m_points.first());
  if (point.distanceTo(ref) < 1e-6) return AcGeVector3d(0, 0, 0);
  return state == 6 ? (point - ref).normal() : (ref - point).normal();
}

int CFuncSPLINEFiberOff::HandleInput(int rc, const AcGePoint3d& ucs) {
  if (rc == RTNONE) {
    if (m_nRequest == 1) {
      UndoStep();
      return 1;
    }
    if (m_nRequest == 2) {
      m_nState = 4;
      m_bClosed = 1;
      return 1;
    }
    return OnEnter();
  }
  if (rc != RTNORM) return 0;
  if (m_nState >= 1 && m_nState <= 3) {
    m_points.append(ucs);
    Tvx_ShowLastPoint();
    m_nState = m_points.length() >= 3 ? 3 : 2;
    return 1;
  }
  AcGeVector3d tangent = TangentOf(ucs, m_nState);
  if (m_nState == 5) {
    m_startTangent = tangent;
    m_nState = 6;
    return 1;
  }
  if (m_nState == 4) {
    m_startTangent = m_endTangent = tangent;
  } else {
    m_endTangent = tangent;
  }
  CreateSpline();
  return 0;
}

int CFuncSPLINEFiberOff::OnEnter() {
  if (m_nState == 1 || m_points.length() == 1) {
    acutPrintf(L"\n点を指定してください。");
    return 1;
  }
  switch (m_nState) {
    case 2:
    case 3:
      m_nState = 5;
      return 1;
    case 4:
      m_startTangent = m_endTangent = AcGeVector3d(0, 0, 0);
      CreateSpline();
      return 0;
    case 5:
      m_startTangent = AcGeVector3d(0, 0, 0);
      m_nState = 6;
      return 1;
    case 6:
      m_endTangent = AcGeVector3d(0, 0, 0);
      CreateSpline();
      return 0;
    default:
      return 1;
  }
}

void CFuncSPLINEFiberOff::UndoStep() {
  switch (m_nState) {
    case 6:
      m_startTangent = AcGeVector3d(0, 0, 0);
      m_nState = 5;
      return;
    case 5:
      m_nState = 3;
      return;
    case 4:
      m_bClosed = 0;
      m_nState = 3;
      return;
    default:
      break;
  }
  if (m_points.length() > 0) m_points.removeLast();
  if (m_points.isEmpty()) {
    m_nState = 1;
    AcGePoint3d ucs = Tvx_DrawToUcs(m_ptLastAtStart);
    ads_point p = {ucs.x, ucs.y, ucs.z};
    Tvx_SetLastPoint(p);
  } else {
    if (m_points.length() < 3) m_nState = 2;
    ads_point p = {m_points.last().x, m_points.last().y, m_points.last().z};
    Tvx_SetLastPoint(p);
  }
}

AcDbSpline* CFuncSPLINEFiberOff::MakeSpline(const AcGePoint3dArray& ucsPoints, bool closed,
                                            const AcGeVector3d& start, const AcGeVector3d& end) const {
  if (ucsPoints.length() < 2) return nullptr;
  AcGePoint3dArray wcs;
  for (int i = 0; i < ucsPoints.length(); ++i) wcs.append(Tvx_DrawToWcs(ucsPoints[i]));
  auto* spline = new AcDbSpline(wcs, 4, 0.0);
  spline->setFitTol(m_dTolerance);
  if (closed && Tvx_CloseSpline(spline) != Acad::eOk) {
    delete spline;
    return nullptr;
  }
  spline->setFitTangents(start, end);
  return spline;
}

void CFuncSPLINEFiberOff::CreateSpline() {
  AcDbSpline* spline = MakeSpline(m_points, m_bClosed != 0, m_startTangent, m_endTangent);
  if (!spline) return;
  AcDbDatabase* db = Tvx_WorkingDatabase();
  AcDbBlockTableRecord* space = nullptr;
  if (!db || acdbOpenObject(space, db->currentSpaceId(), AcDb::kForWrite) != Acad::eOk) {
    delete spline;
    return;
  }
  spline->setDatabaseDefaults(db);
  AcDbObjectId id;
  if (space->appendAcDbEntity(id, spline) != Acad::eOk) {
    space->close();
    delete spline;
    return;
  }
  spline->close();
  space->close();
}

void CFuncSPLINEFiberOff::UpdatePanel() {
  const int s = m_nState;
  ArxCmdStep(s == 0 || s == 1 || s == 5 ? 0 : 1);
  if (s >= 1) {
    CString panel;
    panel.Format(L"%s :", kPrompts[s].panel);
    ArxCmdSetText(panel);
  }
  TvxDlgModeTextById(1, s >= 2 ? 1 : 0, s >= 2 ? 1 : 0);
  bool tolerance = s == 2 || s == 3;
  TvxDlgModeTextById(2, tolerance ? 1 : 0, tolerance ? 1 : 0);
  TvxDlgModeTextById(3, tolerance ? 1 : 0, tolerance ? 1 : 0);
  TvxDlgModeTileById(1, s >= 2 ? 1 : 0);
  TvxDlgModeTileById(2, s == 3 ? 1 : 0);
}

void CFuncSPLINEFiberOff::OnTile(int tile) {
  if (tile != 1 && tile != 2) return;
  m_nRequest = tile;
  Tvx_SendCommandString(L"\n");
}

void CFuncSPLINEFiberOff::OnText(int item, const TCHAR* text) {
  if (item == 3) TakeTolerance(text, m_strTolerance, m_dTolerance);
}

void CFuncSPLINEFiberOff::OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) {
  if (!draw || !m_bDragMode2 || m_nState <= 0 || m_points.length() < 2) return;
  AcGePoint3d cursor = point;
  if (cursor.isEqualTo(AcGePoint3d::kOrigin)) cursor = m_ptCur;
  AcGePoint3d ucs = Tvx_DrawToUcs(cursor);
  AcGePoint3dArray points = m_points;
  bool closed = false;
  AcGeVector3d start, end;
  if (m_nState <= 3) {
    points.append(ucs);
  } else if (m_nState == 4) {
    closed = true;
    start = end = TangentOf(ucs, 4);
  } else if (m_nState == 5) {
    start = TangentOf(ucs, 5);
  } else {
    start = m_startTangent;
    end = TangentOf(ucs, 6);
  }
  AcDbSpline* spline = MakeSpline(points, closed, start, end);
  if (!spline) return;
  int color = Tvx_DrawCurrentColor();
  spline->setColorIndex(static_cast<Adesk::UInt16>(color));
  AcDbObjectId linetype = Tvx_GetCurrentLinetypeId();
  if (!linetype.isNull()) spline->setLinetype(linetype);
  draw->subEntityTraits().setColor(static_cast<Adesk::UInt16>(color));
  draw->geometry().draw(spline);
  delete spline;
}

void Tvx_CmdSpline() {
  auto* work = new CFuncSPLINEFiberOff(&g_pSpline);
  TvxDlgFpText(&SplineText<CFuncSPLINEFiberOff>);
  TvxDlgFpTile(&SplineTile<CFuncSPLINEFiberOff>);
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  g_pSpline = nullptr;
}

namespace {

// TVX_SPLINE with fibers: the host's SPLINE takes every input by pauses; the dialog follows its
// prompts, steps back, closes and sends the tolerance.
class CFuncSPLINE : public CDrag {
 public:
  explicit CFuncSPLINE(CDrag** slot) {
    m_strDlgKey = L"CMDSPLINE";
    BeginJob(slot, kDragCmdDialog | kDragCmdLineCoord);
    m_strTolerance = g_strFiberTolerance;
    m_dTolerance = g_dFiberTolerance;
  }
  ~CFuncSPLINE() override {
    g_strFiberTolerance = m_strTolerance;
    g_dFiberTolerance = m_dTolerance;
  }

  int Run() {
    int echo = 1;
    Tvx_SetCmdEcho(&echo, 1);
    m_nState = 1;
    m_bOnce = 0;
    TCHAR text[40] = L"";
    Tvx_RToS(m_dTolerance, -1, 10, text, 40);
    TvxDlgSetTextById(3, text);
    UpdatePanel();
    ArxCmdStep(0);
    if (acedCommandS(RTSTR, L"SPLINE", RTNONE) == RTNORM) {
      for (;;) {
        acutPrintf(L"\n");
        *m_ppCurrent = this;
        if (Tvx_FiberPause() != RTNORM) break;
        int state = ReadPromptState();
        for (int read = 1; state != 0 && read < 2; ++read) {
          acutPrintf(L"\n");
          state = ReadPromptState();
        }
        if (state == 0) break;
        if (state > 0) m_nState = state;
        m_bOnce = 0;
        if (g_bFiberFirstTime && m_nState == 3) {
          g_bFiberFirstTime = false;
          Tvx_RToS(m_dTolerance, -1, 10, text, 40);
          acedCommandS(RTSTR, L"F", RTSTR, text, RTNONE);
        }
        acedRestoreStatusBar();
        UpdatePanel();
        Tvx_ShowLastPoint();
      }
      acedCommandS(RTNONE);
    }
    Tvx_RestoreCmdEcho(echo);
    acedRestoreStatusBar();
    Tvx_ShowLastPoint();
    TvxDlgUnload();
    return RTNORM;
  }

  // The state of the prompt the host shows: -2 when LASTPROMPT is no text.
  int ReadPromptState() const {
    CString prompt;
    if (!Tvx_FiberLastPrompt(prompt)) return -2;
    const TCHAR* table[8];
    for (int i = 0; i < 8; ++i) table[i] = kPrompts[i].prompt;
    table[1] = L"1 点目を指定 または [オブジェクト(O)]";
    int found = Tvx_FiberFindPrompt(prompt, table, 8, L"");
    if (found >= 0) return found;
    return prompt.Find(L':') < 0 ? m_nState : -1;
  }

  void UpdatePanel() {
    const int s = m_nState;
    ArxCmdStep(s == 0 || s == 1 || s == 5 ? 0 : 1);
    if (s >= 1 && s < 8) {
      CString panel;
      panel.Format(L"%s :", kPrompts[s].panel);
      ArxCmdSetText(panel);
    }
    bool options = s == 3 || s == 7;
    for (int item = 1; item <= 3; ++item) TvxDlgModeTextById(item, options ? 1 : 0, options ? 1 : 0);
    TvxDlgModeTileById(1, s == 3 ? 1 : 0);
    TvxDlgModeTileById(2, options ? 1 : 0);
  }

  void OnTile(int tile) {
    if ((tile != 1 && tile != 2) || m_bOnce) return;
    m_bOnce = 1;
    Tvx_SendCommandString(tile == 1 ? L"undo\n" : L"C\n");
  }

  void OnText(int item, const TCHAR* text) {
    if (item != 3 || !TakeTolerance(text, m_strTolerance, m_dTolerance)) return;
    TCHAR shown[40] = L"";
    Tvx_RToS(m_dTolerance, -1, 10, shown, 40);
    m_strTolerance = shown;
    CString typed;
    typed.Format(L"F\n%s\n", shown);
    Tvx_SendCommandString(typed);
  }

 private:
  int m_nState = 0;
  int m_bOnce = 0;
  CString m_strTolerance;
  double m_dTolerance = 0;
};

}  // namespace

void Tvx_CmdSplineFiber() {
  auto* work = new CFuncSPLINE(&g_pSpline);
  TvxDlgFpText(&SplineText<CFuncSPLINE>);
  TvxDlgFpTile(&SplineTile<CFuncSPLINE>);
  work->Run();
  delete work;
  g_pSpline = nullptr;
}
