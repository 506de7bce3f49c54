// TVX_CENTER: centre lines of a circle or arc, of a rectangle by two diagonal points, between two
// lines, through two points or by a centre and a corner, extended by the configured overhang and
// drawn with the centre-line element; one result per pass until the first pick is cancelled.
#include <cwchar>

#include "CReference.h"
#include "cdrag.h"
#include "draw_module.h"
#include "draw_output.h"
#include "draw_shapes.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_layers.h"
#include "tvx_numeric.h"
#include "tvx_pick.h"
#include "tvx_settings.h"
#include "tvx_undo.h"

namespace {

const TCHAR kCannotDraw[] = L"作図できません.";
// OnTile sends this control character to break off the pick that waits; the flag it sets
// beforehand tells Run why the pick ended.
const TCHAR kCancel[] = L"\x03";
const TCHAR kFirstWithObjects[] = L"対角の1点目または線分,円,円弧を指示 :";
const TCHAR kFirstPlain[] = L"対角の1点目を指示 :";
const TCHAR kOtherPoint[] = L"もう一方の点 :";
const TCHAR kOtherLine[] = L"もう一方の線分を指示 :";
constexpr int kSelObject = 0x1, kSelPoint = 0x2, kSelCancel = 0x100;
constexpr int kLineKinds = 1, kFirstKinds = 7;  // line; line, circle, arc

// Kept while the module is loaded.
struct CenterMemory {
  CString angleText;
  double angle = 0;
  double overhang = 1.2;
  int currentProps = 0;
  int centreMode = 0;
  int option = 0;
};
CenterMemory g_centerMemory;

class CFuncCENTERL;
CDrag* g_pCenter = nullptr;
CFuncCENTERL* Current() {
  // The class is only declared at this point, so static_cast isn't possible. The result is null
  // while no command runs.
  return reinterpret_cast<CFuncCENTERL*>(g_pCenter);
}

AcGePoint3d FromAds(const ads_point p) {
  return AcGePoint3d(p[0], p[1], p[2]);
}

class CFuncCENTERL : public CDrag {
 public:
  explicit CFuncCENTERL(CDrag** slot) {
    m_strDlgKey = L"CMDCENTER";
    BeginJob(slot, 0x40B | 0x159);
    m_angleText = g_centerMemory.angleText;
    m_geom.angle = g_centerMemory.angle;
    m_geom.value = g_centerMemory.overhang;
    m_bCurrentProps = g_centerMemory.currentProps;
    m_nCentreMode = g_centerMemory.centreMode;
    m_bOption = g_centerMemory.option;
  }
  // Settings are saved on destruction, so they are kept however Run ended; the constructor of the
  // next command takes them back.
  ~CFuncCENTERL() override {
    g_centerMemory.angleText = m_angleText;
    g_centerMemory.angle = m_geom.angle;
    g_centerMemory.overhang = m_geom.value;
    g_centerMemory.currentProps = m_bCurrentProps;
    g_centerMemory.centreMode = m_nCentreMode;
    g_centerMemory.option = m_bOption;
  }

  // Three cases: without the option both angle and overhang can be edited; with it, centre mode 1
  // leaves only the angle and mode 0 only the overhang. The two mode tiles are enabled only with
  // the option on.
  void ApplyEnabling() {
    bool angleOn = !m_bOption || m_nCentreMode == 1;
    bool ratioOn = !(m_bOption && m_nCentreMode == 1);
    TvxDlgModeTextById(2, angleOn, angleOn);
    TvxDlgModeTextById(3, angleOn, angleOn);
    if (!m_bReference) TvxDlgModeTileById(1, angleOn);
    TvxDlgModeTextById(5, ratioOn, ratioOn);
    TvxDlgModeTextById(6, ratioOn, ratioOn);
    TvxDlgModeTileById(3, m_bOption);
    TvxDlgModeTileById(4, m_bOption);
  }

  void SetUp() {
    TCHAR text[256] = L"";
    Tvx_GetCfgCmnStr(L"TvxCenterRatio", text, L"1.2");
    m_overhangText = text;
    Tvx_ParseOverhang(text, &m_geom.mode, &m_geom.value);
    if (m_geom.value <= 0) m_geom.value = 1.2;
    m_bTableInUse = Tvx_GetCfgCmnInt(L"TvxLineType/Use", 0);
    if (m_bTableInUse) {
      TCHAR name[256] = L"";
      Tvx_GetCfgCmnStr(L"TvxLineType/Par000", name, L"*");
      if (wcscmp(name, L"*") != 0) {
        m_elementName = name;
        TvxDlgSetCmbText(1, name);
      }
      TvxDlgShowTile(2, 0);
      TvxDlgShowCombo(1, 1);
    } else {
      TvxDlgShowTile(2, 1);
      TvxDlgSetTileById(2, m_bCurrentProps);
      TvxDlgShowCombo(1, 0);
    }
    TvxDlgSetTileById(3, m_nCentreMode == 1);
    TvxDlgSetTileById(4, m_nCentreMode == 0);
    TvxDlgSetTileById(5, m_bOption);
    ApplyEnabling();
    TvxDlgSetTextById(3, m_angleText);
    TvxDlgSetTextById(6, m_overhangText);
  }

  int Element() const {
    return Tvx_DrawCenterElement(m_bTableInUse != 0, m_elementName, m_bCurrentProps != 0);
  }

  void ClearPicks() {
    for (TvxSelectInfo& s : m_sel) {
      if (!s.m_idPicked.isNull()) s.Highlight(0);
      s.Reset();
    }
  }

  // The geometry of a picked line, circle or arc in the UCS; 0 for anything else.
  int ReadPicked(const AcDbObjectId& id, AcGePoint3d& a, AcGePoint3d& b, double& radius) {
    // radius is set only for circles and arcs, which share kind 2; lines are kind 1 and fill both
    // points. Once opened, the entity is closed whatever its type.
    AcDbEntity* e = nullptr;
    if (acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return 0;
    int kind = 0;
    if (auto* l = AcDbLine::cast(e)) {
      a = Tvx_DrawToUcs(l->startPoint());
      b = Tvx_DrawToUcs(l->endPoint());
      kind = 1;
    } else if (auto* c = AcDbCircle::cast(e)) {
      a = Tvx_DrawToUcs(c->center());
      radius = c->radius();
      kind = 2;
    } else if (auto* arc = AcDbArc::cast(e)) {
      a = Tvx_DrawToUcs(arc->center());
      radius = arc->radius();
      kind = 2;
    }
    e->close();
    return kind;
  }

  void ShowFirstPrompt() { ArxCmdSetText(m_bDynSel ? kFirstWithObjects : kFirstPlain); }

  // Run calls this after the pending pick was broken off. The angle changes only if a reference is
  // obtained; clearing m_bReference afterwards lets Run start over at the first pick.
  void TakeReference() {
    ClearGrVecs();
    m_nPreviewKind = 0;
    double value = m_geom.angle;
    if (Tvx_GetByReference(kTvxRefAngle, &value, L"または線分", false)) {
      m_geom.angle = value;
      m_angleText = Tvx_DrawRealText(value);
      TvxDlgSetTextById(3, m_angleText);
    }
    m_bReference = 0;
    if (!m_bOption || m_nCentreMode == 1) TvxDlgModeTileById(1, 1);
    TvxDlgResetOsmode();
  }

  // Step 0: RTNORM with a kind to draw (m_geom filled) or a step to go on with; RTCAN ends.
  int FirstPick(int& next) {
    Tvx_FreezeOsMode(0);
    TvxDlgResetOsmode();
    ClearPicks();
    Tvx_SetRButtonCheck(0);
    ArxCmdStep(0);
    TvxDlgModeTileById(3, m_bOption);
    TvxDlgModeTileById(4, m_bOption);
    TvxDlgModeTileById(5, 1);
    m_bDynSel = ReadDynSelMode();
    ShowFirstPrompt();
    m_nStep = 0;
    ads_point pt = {0, 0, 0};
    int result = 0;
    AcDbObjectId id;
    // With the option on, only a point is accepted here; objects can be picked only without it.
    if (m_bOption) {
      int rc = acedGetPoint(nullptr, L"", pt);
      result = rc == RTNORM ? kSelPoint : kSelCancel;
    } else {
      if (m_bDynSel)
        m_nOption |= 0x100;
      else
        m_nOption &= ~0x100u;
      TCHAR keyword[512] = L"";
      m_sel[0].m_nMask = kFirstKinds;
      result = thunk_tvx_entselpWD(this, &m_sel[0], nullptr, kFirstWithObjects, kFirstPlain, kFirstKinds, &id, pt,
                                   keyword);
    }
    acedRestoreStatusBar();
    // These flags have to be checked before the result: the dialog ends the pick with a cancel,
    // which would otherwise be taken as the user's and end the command.
    if (m_bReference || m_bRestart) return RTNONE;
    if (result == 0 || (result & kSelCancel)) return RTCAN;
    AcGePoint3d a, b;
    double radius = 0;
    int picked = (result & kSelObject) && !id.isNull() ? ReadPicked(id, a, b, radius) : 0;
    if (picked == 2) {
      m_geom.kind = 5;
      m_geom.p1 = a;
      m_geom.radius = radius;
      // No second step answers to 3, so Run goes straight on to Draw for a circle or arc.
      next = 3;
    } else if (picked == 1) {
      m_geom.p1 = a;
      m_geom.p2 = b;
      m_geom.pick1 = FromAds(pt);
      next = 2;
    } else {
      m_geom.p1 = FromAds(pt);
      Tvx_SetLastPoint(pt);
      next = 1;
    }
    return RTNORM;
  }

  int SecondPoint() {
    TvxDlgModeTileById(5, 0);
    TvxDlgModeTileById(3, 0);
    TvxDlgModeTileById(4, 0);
    ArxCmdStep(1);
    ArxCmdSetText(kOtherPoint);
    m_nStep = 1;
    // Without the option the kind is 3, two diagonal points; with it, centre mode 1 gives 9 and
    // mode 0 gives 8. A nonzero value is what lets OnInputPoint draw.
    m_nPreviewKind = !m_bOption ? 3 : m_nCentreMode == 1 ? 9 : 8;
    ads_point base = {m_geom.p1.x, m_geom.p1.y, m_geom.p1.z}, pt;
    BeginDrag(L"TvxDragGen", nullptr, false);
    int rc = acedGetPoint(base, kOtherPoint, pt);
    EndDrag();
    m_nPreviewKind = 0;
    acedRestoreStatusBar();
    // A cancel here only starts a new pass; Run ends on a cancel of the first pick.
    if (rc != RTNORM || m_bReference || m_bRestart) return RTCAN;
    // The kind comes from this step, whether or not the cursor moved before the point was given.
    m_geom.kind = !m_bOption ? 3 : m_nCentreMode == 1 ? 9 : 8;
    m_geom.p2 = FromAds(pt);
    if (m_geom.kind == 3) Tvx_SetLastPoint(pt);
    return RTNORM;
  }

  int SecondLine() {
    TvxDlgModeTileById(5, 0);
    TvxDlgModeTileById(3, 0);
    TvxDlgModeTileById(4, 0);
    ArxCmdStep(0);
    ArxCmdSetText(kOtherLine);
    m_nStep = 2;
    AcDbObjectId id;
    ads_point pt = {0, 0, 0};
    TCHAR keyword[512] = L"";
    m_sel[1].m_nMask = kLineKinds;
    int result = thunk_tvx_entselWD(this, &m_sel[1], kOtherLine, kLineKinds, &id, pt, keyword);
    acedRestoreStatusBar();
    if (m_bReference || m_bRestart) return RTCAN;
    if (result == 0 || (result & kSelCancel) || !(result & kSelObject) || id.isNull()) return RTCAN;
    double radius = 0;
    if (ReadPicked(id, m_geom.q1, m_geom.q2, radius) != 1) return RTCAN;
    m_geom.pick2 = FromAds(pt);
    m_geom.kind = 4;
    return RTNORM;
  }

  // Each pass picks, asks for a second point or line where needed, and draws. RTCAN from FirstPick
  // leaves the loop; RTNONE, a reference request or a failed second step goes round again. The
  // dialog is unloaded only after the loop.
  void Run() {
    SetUp();
    for (;;) {
      *m_ppCurrent = this;
      // Cleared on each pass; left at 1 it would make FirstPick return RTNONE again and again.
      m_bRestart = 0;
      m_geom.kind = 0;
      int next = 0;
      int rc = FirstPick(next);
      if (m_bReference) {
        TakeReference();
        continue;
      }
      if (rc == RTNONE) continue;
      if (rc != RTNORM) break;
      if (next == 1) rc = SecondPoint();
      if (next == 2) rc = SecondLine();
      if (m_bReference) {
        TakeReference();
        continue;
      }
      if (rc != RTNORM) continue;
      Draw();
    }
    ClearPicks();
    ClearGrVecs();
    TvxDlgUnload();
  }

  void Draw() {
    TvxCenterGeom g = m_geom;
    double dimscale = g.kind == 9 ? 1 : Tvx_DrawGetReal(L"DIMSCALE", 1);
    if (!Tvx_ComputeCenterLines(g, dimscale)) {
      Tvx_DrawStatus(kCannotDraw);
      ClearPicks();
      return;
    }
    // The group is opened only after the geometry was computed, so a failed computation returns
    // without leaving one open.
    Tvx_UndoNextGroup();
    {
      // The inner block destroys the layer manager before the undo group is closed.
      CTvxLayManager manager(TVX_LAYKIND_LINETYPE, -1);
      bool apply = Tvx_DrawMakeElementCurrent(manager, Element());
      // ends holds the points in pairs: for i = 1 the line runs from ends[2] to ends[3]. A pair no
      // more than 1e-8 apart would give a line of no length and is skipped.
      for (int i = 0; i < g.count; ++i) {
        AcGePoint3d s = Tvx_DrawToWcs(g.ends[2 * i]), e = Tvx_DrawToWcs(g.ends[2 * i + 1]);
        if (s.distanceTo(e) <= 1e-8) continue;
        auto* line = new AcDbLine(s, e);
        if (apply) manager.ApplyToEntity(line);
        Tvx_DrawAppend(line);
      }
      ClearPicks();
    }
    Tvx_UndoEnd();
  }

  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) override {
    if (!draw || !m_bDragMode2 || m_nPreviewKind == 0) return;
    // Only the copy gets the preview kind and the cursor point, so m_geom changes when the point
    // is really given.
    TvxCenterGeom g = m_geom;
    g.kind = m_nPreviewKind;
    g.p2 = Tvx_DrawToUcs(point);
    if (!Tvx_ComputeCenterLines(g, Tvx_DrawGetReal(L"DIMSCALE", 1))) return;
    int color = 7;
    AcDbObjectId linetype;
    Tvx_DrawElementPreview(Element(), color, linetype);
    for (int i = 0; i < g.count; ++i)
      Tvx_DrawPreviewPolyline(draw, {Tvx_DrawToWcs(g.ends[2 * i]), Tvx_DrawToWcs(g.ends[2 * i + 1])}, false, color,
                              linetype);
  }

  void OnText(int item, const TCHAR* text) {
    CString t = text ? text : L"";
    if (item == 3) {
      double v = 0;
      // Text that can't be evaluated leaves the angle as it was, and the field is set back to the
      // last accepted text.
      if (Tvx_DrawCalc(t, &v)) {
        m_angleText = t;
        m_geom.angle = v;
      }
      TvxDlgSetTextById(3, m_angleText);
    } else if (item == 6) {
      int mode = 0;
      // A leading letter picks the mode and is cut off before the calculation: A2 gives mode 1 and
      // value 2, a2 gives mode 2 and value 2, a bare 2 gives mode 0. The letter is put back in
      // front of the shown text.
      if (!t.IsEmpty() && (t[0] == L'A' || t[0] == L'a')) {
        mode = t[0] == L'A' ? 1 : 2;
        t = t.Mid(1);
      }
      double v = 0;
      // Text without a value counts as 0 and is accepted; a negative value is ignored and the
      // field returns to the old text.
      if (!Tvx_DrawCalc(t, &v)) v = 0;
      if (v >= 0) {
        m_geom.value = v;
        m_geom.mode = mode;
        m_overhangText = Tvx_DrawRealText(v);
        if (mode) m_overhangText = CString(mode == 1 ? L"A" : L"a") + m_overhangText;
      }
      TvxDlgSetTextById(6, m_overhangText);
    } else if (item == 101) {
      m_elementName = t;
    }
  }

  void OnTile(int tile) {
    switch (tile) {
      case 1:
        if (m_bReference) return;
        // Raised before the cancel is sent, so the broken-off pick already sees it. Further
        // presses are ignored until TakeReference clears it.
        m_bReference = 1;
        TvxDlgModeTileById(1, 0);
        Tvx_SendCommandString(kCancel);
        ArxCmdSetText(m_bDynSel ? L"(参照)1点目または線分を指示 :" : L"(参照)1点目を指示 :");
        return;
      case 2:
        m_bCurrentProps = !m_bCurrentProps;
        return;
      case 3:
      case 4:
        m_nCentreMode = tile == 3 ? 1 : 0;
        ApplyEnabling();
        return;
      case 5:
        m_bOption = !m_bOption;
        ApplyEnabling();
        // A pick that waits starts again in the other mode.
        if (m_nStep == 0) {
          m_bRestart = 1;
          Tvx_SendCommandString(kCancel);
        }
        return;
      default:
        return;
    }
  }

  CString m_angleText;
  CString m_overhangText;
  CString m_elementName;
  int m_bCurrentProps = 0;
  int m_nCentreMode = 0;
  int m_bOption = 0;
  int m_bTableInUse = 0;
  int m_bDynSel = 1;
  // 0 while the first pick runs, 1 for the second point, 2 for the second line; OnTile restarts a
  // pick only at 0.
  int m_nStep = 0;
  int m_bReference = 0;
  int m_nPreviewKind = 0;
  TvxSelectInfo m_sel[2];
  TvxCenterGeom m_geom;
};

int CenterText(int item, const TCHAR* text) {
  if (CFuncCENTERL* c = Current()) c->OnText(item, text);
  return RTNORM;
}

void CenterTile(int tile) {
  if (CFuncCENTERL* c = Current()) c->OnTile(tile);
}

}  // namespace

// The callbacks and the filter are in place before Run, which waits for input. The filter ends
// while the object still exists, as the call reads work->m_pDoc, and clearing g_pCenter afterwards
// keeps later callbacks from reaching a deleted object.
void Tvx_CmdCenter() {
  g_nTvxInitF2 = 0;
  auto* work = new CFuncCENTERL(&g_pCenter);
  TvxDlgFpText(&CenterText);
  TvxDlgFpTile(&CenterTile);
  thunk_Start_DragFilter(acDocManager->curDocument(), work);
  work->Run();
  thunk_End_DragFilter(work->m_pDoc);
  delete work;
  g_pCenter = nullptr;
}
