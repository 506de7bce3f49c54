// DIVLINE: construction lines dividing the gap between two straight objects, the angle between
// two that meet, or the segment between two points, into N equal parts; every result one undo
// step.
#include <cmath>

#include "cdrag.h"
#include "construct_module.h"
#include "construct_util.h"
#include "divline_geometry.h"
#include "tvx_bind.h"
#include "tvx_dlgdriver.h"
#include "tvx_draftline.h"
#include "tvx_isoview.h"
#include "tvx_pick.h"
#include "tvx_settings.h"

namespace {

constexpr int kKinds = 25;  // line, construction line, ray

class CFuncDIVLINE;
// Lets the dialog callbacks reach the running command; null again once it is destroyed.
CFuncDIVLINE* g_pCurrent = nullptr;

// A straight object of the drawing in the UCS; false for other objects.
bool ReadStraight(AcDbObjectId id, const AcGePoint3d& pickUcs, ConStraight* out) {
  AcDbEntity* e = nullptr;
  if (id.isNull() || acdbOpenObject(e, id, AcDb::kForRead) != Acad::eOk) return false;
  AcGePoint3d s, t;
  bool ok = true;
  if (auto* line = AcDbLine::cast(e)) {
    s = line->startPoint();
    t = line->endPoint();
  } else if (auto* x = AcDbXline::cast(e)) {
    // A construction line or ray has no second end, so a point one unit along its direction serves
    // as one. isLine is cleared so that DistanceTo does not stop at these two points.
    s = x->basePoint();
    t = s + x->unitDir();
    out->isLine = false;
  } else if (auto* r = AcDbRay::cast(e)) {
    s = r->basePoint();
    t = s + r->unitDir();
    out->isLine = false;
  } else {
    ok = false;
  }
  e->close();
  if (!ok) return false;
  AcGePoint3d us = Con_WcsToUcs(s), ut = Con_WcsToUcs(t);
  out->start = {us.x, us.y};
  out->end = {ut.x, ut.y};
  out->pick = {pickUcs.x, pickUcs.y};
  // Only x and y of the UCS count. A line parallel to the UCS Z axis shrinks to a point there and
  // is refused, as it has no direction to divide.
  return std::hypot(ut.x - us.x, ut.y - us.y) > 1e-8;
}

// The distance of a point from a straight object (UCS): from the segment of a line, from the
// infinite line of a construction line or ray.
bool DistanceTo(const ConStraight& s, Geo2d_Point p, double* d) {
  double dx = s.end.x - s.start.x, dy = s.end.y - s.start.y, len2 = dx * dx + dy * dy;
  if (len2 < 1e-16) return false;
  // The foot of the perpendicular as a fraction of the object, 0 at the start and 1 at the end.
  // For a line from (0,0) to (10,0) and the point (13,4) it is 1.3, so the nearer end counts and
  // the distance is 5. For a construction line through the same points it is 4.
  double t = ((p.x - s.start.x) * dx + (p.y - s.start.y) * dy) / len2;
  if (s.isLine && (t < -1e-8 || t > 1 + 1e-8)) {
    *d = std::min(std::hypot(p.x - s.start.x, p.y - s.start.y), std::hypot(p.x - s.end.x, p.y - s.end.y));
  } else {
    *d = std::fabs((p.x - s.start.x) * dy - (p.y - s.start.y) * dx) / std::sqrt(len2);
  }
  return true;
}

// A null id means that nothing is picked.
struct Pick {
  AcDbObjectId id;
  ConStraight straight;
  bool Has() const { return !id.isNull(); }
};

// Run repeats TakePoint or TakeObject, depending on m_nMode, until two points or two objects are
// there, then computes the division and appends its lines. During an input OnInputPoint previews
// the result, steered by m_nInputState. A dialog tile switches the mode by setting m_nRestart and
// cancelling the input.
class CFuncDIVLINE : public CDrag {
 public:
  explicit CFuncDIVLINE(std::uint32_t options) {
    m_strDlgKey = L"CMDDIVL";
    BeginJob(reinterpret_cast<CDrag**>(&g_pCurrent), options | 0x1251);
    // Count and mode are carried from run to run: read here and written back by the destructor,
    // with the changes made in the dialog.
    m_dCount = Tvx_ConstructStorage().divCount;
    m_nMode = Tvx_ConstructStorage().divMode;
  }
  ~CFuncDIVLINE() override {
    Tvx_ConstructStorage().divCount = m_dCount;
    Tvx_ConstructStorage().divMode = m_nMode;
    g_pCurrent = nullptr;
  }

  void ShowCount() {
    TCHAR buf[64] = L"";
    acdbRToS(m_dCount, 2, 0, buf);
    TvxDlgSetTextById(4, buf);
  }

  void Run() {
    ShowCount();
    TvxDlgSetTileById(m_nMode + 1, 1);
    CAutoDraft autoDraft(false);
    CTvxDraftInfo draft(m_pDoc);
    draft.Reset();
    draft.Init();
    m_nFallbackColor = Con_DraftFallbackColor();
    ClearPicks();
    for (;;) {
      m_nInputState = -1;
      g_pCurrent = this;
      m_nRestart = 0;
      Tvx_SetRButtonCheck(0);
      if (m_nMode == 1) {
        Tvx_FreezeOsMode(0);
        m_nOption &= ~0x300u;
      } else {
        Tvx_FreezeOsMode(1);
        m_nOption |= 0x300u;
      }
      ReadDynSelMode();
      bool ok = m_nMode == 1 ? TakePoint() : TakeObject();
      Tvx_ClearRButton();
      if (!ok) {
        // A change of mode ended the input, so what was picked in the old mode is dropped and the
        // loop goes on. Without the flag the user ended it, and the command stops.
        if (m_nRestart) {
          ClearPicks();
          continue;
        }
        break;
      }
      // Each pass takes one input; the loop returns here until the pair is complete.
      if (m_nMode == 1 ? m_nCount < 2 : !(m_pick[0].Has() && m_pick[1].Has())) continue;
      Unhighlight();
      ClearPreview();
      acedRestoreStatusBar();
      ConDivision division;
      if (m_nMode == 1) {
        if (m_dCount < 2) {
          Con_StatusText(L"分割数を 2 以上で指定してください.");
          // Without this, the count would stay at 2 and the next point would be written past the
          // end of m_pt.
          m_nCount = 0;
          continue;
        }
        Tvx_DivisionOfPoints(m_pt[0], m_pt[1], m_dCount, &division);
      } else if (!Tvx_DivisionOfObjects(m_pick[0].straight, m_pick[1].straight, m_dCount, &division)) {
        Con_StatusText(L"作図できません.");
        // Both objects are dropped, so the user starts again with the first.
        ClearPicks();
        continue;
      }
      std::vector<ConXline> lines = Tvx_DivisionLines(division, m_dCount);
      if (!lines.empty()) Con_AppendXlineStep(&draft, lines.data(), static_cast<int>(lines.size()));
      ClearPicks();
    }
    Unhighlight();
    ClearPreview();
    acedRestoreStatusBar();
    Tvx_FreezeOsMode(0);
    TvxDlgResetOsmode();
    TvxDlgUnload();
  }

  bool TakePoint() {
    ads_point pt = {0, 0, 0};
    int rc;
    if (m_nCount == 0) {
      ArxCmdSetText(L"1点目を指示 :");
      rc = acedGetPoint(nullptr, L"\n1点目を指示 :", pt);
    } else {
      ArxCmdSetText(L"2点目を指示 :");
      // Turns on the preview from the first point for the length of this input only.
      m_nInputState = 3;
      AcGePoint3d base(m_pt[0].x, m_pt[0].y, 0);
      BeginDrag(L"acedGetPoint", &base, false);
      ads_point from = {m_pt[0].x, m_pt[0].y, 0};
      rc = acedGetPoint(from, L"\n2点目を指示 :", pt);
      EndDrag();
      m_nInputState = -1;
    }
    if (rc != RTNORM) return false;
    // The index is 0 or 1 here, because Run sets the count back after every complete pair.
    m_pt[m_nCount++] = {pt[0], pt[1]};
    Tvx_SetLastPoint(pt);
    return true;
  }

  bool TakeObject() {
    if (!m_pick[0].Has()) {
      resbuf saved{};
      // The host's own selection highlight is turned off while the command highlights the hovered
      // objects itself. The variable outlives the command, so the old value is put back right
      // after the pick, whatever its outcome.
      bool haveSaved = acedGetVar(L"SELECTIONPREVIEW", &saved) == RTNORM;
      resbuf zero{};
      zero.restype = RTSHORT;
      zero.resval.rint = 0;
      acedSetVar(L"SELECTIONPREVIEW", &zero);
      ArxCmdSetText(L"ｵﾌﾞｼﾞｪｸﾄを選択 :");
      m_nInputState = 1;
      BeginDrag(L"acedEntSel", nullptr, true);
      ads_name en;
      ads_point pt = {0, 0, 0};
      int rc = acedEntSel(L"\nｵﾌﾞｼﾞｪｸﾄを選択 :", en, pt);
      EndDrag();
      m_nInputState = -1;
      if (haveSaved) acedSetVar(L"SELECTIONPREVIEW", &saved);
      if (rc == RTNORM) {
        AcDbObjectId id;
        ConStraight s;
        if (acdbGetObjectId(id, en) == Acad::eOk && ReadStraight(id, AcGePoint3d(pt[0], pt[1], pt[2]), &s)) {
          m_pick[0] = {id, s};
          Highlight(id, true);
        }
        // True even when the object was not straight: no pick is stored then, and Run asks for the
        // first object again.
        return true;
      }
      resbuf err{};
      // A click on nothing takes the objects the cursor highlighted.
      if (rc == RTERROR && acedGetVar(L"ERRNO", &err) == RTNORM && err.resval.rint == 7) {
        // Hover fills both entries or none, so one click between two objects can complete the
        // pair, and Run goes straight on to the division.
        for (int i = 0; i < 2; ++i)
          if (!m_pick[i].Has() && m_hover[i].Has()) m_pick[i] = m_hover[i];
        for (Pick& p : m_pick)
          if (p.Has()) Highlight(p.id, true);
        return true;
      }
      return false;
    }
    acedRestoreStatusBar();
    ArxCmdSetText(L"次のｵﾌﾞｼﾞｪｸﾄを選択 :");
    TvxSelectInfo record;
    record.m_nMask = kKinds;
    AcDbObjectId id;
    ads_point pt = {0, 0, 0};
    TCHAR keyword[512] = L"";
    int result = thunk_tvx_entselWD(this, &record, L"次のｵﾌﾞｼﾞｪｸﾄを選択 :", kKinds, &id, pt, keyword);
    // Run treats false as the end of the command unless a tile asked for a restart. Any other
    // result returns true, and if no object was stored, Run asks again.
    if (result & kConSelCancel) return false;
    ConStraight s;
    if ((result & kConSelObject) && ReadStraight(id, AcGePoint3d(pt[0], pt[1], pt[2]), &s)) m_pick[1] = {id, s};
    return true;
  }

  // ---- the cursor sampler ----

  void OnInputPoint(AcGiViewportDraw* draw, AcGePoint3d point, int, int, bool&) override {
    AcGePoint3d cursor = Con_WcsToUcs(point);
    if (m_nInputState == 1) {
      Hover(cursor);
      ConDivision d;
      double n = Tvx_DivisionPreviewCount(m_dCount);
      if (draw && m_bDragMode2 && m_hover[0].Has() && m_hover[1].Has() &&
          Tvx_DivisionOfObjects(m_hover[0].straight, m_hover[1].straight, n, &d)) {
        for (const ConXline& x : Tvx_DivisionLines(d, n)) Preview(draw, x, 1e6);
      }
    } else if (m_nInputState == 3 && m_dCount > 1 && draw && m_bDragMode2) {
      Geo2d_Point p0 = m_pt[0];
      double dist = std::hypot(cursor.x - p0.x, cursor.y - p0.y);
      // The first point and a cursor on top of it define no direction.
      if (dist <= 1e-8) return;
      double n = Tvx_DivisionPreviewCount(m_dCount);
      ConDivision d;
      Tvx_DivisionOfPoints(p0, {cursor.x, cursor.y}, n, &d);
      // The division holds its angle in degrees. It is turned into radians and adapted to the
      // isometric view once, then set on a copy of every line.
      double b = d.b * 3.14159265358979323846 / 180.0;
      Tvx_IsoAngleToScreen(b);
      for (ConXline x : Tvx_DivisionLines(d, n)) {
        x.angle = b;
        Con_PreviewXline(draw, x, m_nFallbackColor);
      }
    }
  }

  void Preview(AcGiViewportDraw* draw, const ConXline& x, double reach) {
    AcGePoint3d base(x.base.x, x.base.y, 0);
    AcGeVector3d dir(std::cos(x.angle) * reach, std::sin(x.angle) * reach, 0);
    Con_DrawDraftXline(draw, Con_UcsToWcs(base - dir), Con_UcsToWcs(base + dir), m_nFallbackColor);
  }

  // The objects the cursor stands on: the nearest and the second nearest straight objects of the
  // pick box.
  void Hover(const AcGePoint3d& cursor) {
    // Objects already picked keep their highlight when the cursor leaves them.
    for (Pick& h : m_hover)
      if (h.Has() && !IsPicked(h.id)) Highlight(h.id, false);
    m_hover[0] = m_hover[1] = Pick();
    Pick best[2];
    double dist[2] = {0, 0};
    int examined = 0;
    for (int i = 0; i < m_pickBoxIds.length(); ++i) {
      ConStraight s;
      if (!ReadStraight(m_pickBoxIds[i], cursor, &s)) continue;
      double d = 0;
      if (!DistanceTo(s, {cursor.x, cursor.y}, &d)) continue;
      ++examined;
      // Keeps the two smallest distances in one pass. For distances of 5, 2 and 3, the 2 pushes
      // the 5 into second place and the 3 then replaces it. Within 1e-8 the earlier object stays
      // in front.
      if (!best[0].Has() || d < dist[0] - 1e-8) {
        best[1] = best[0];
        dist[1] = dist[0];
        best[0] = {m_pickBoxIds[i], s};
        dist[0] = d;
      } else if (!best[1].Has() || d < dist[1] - 1e-8) {
        best[1] = {m_pickBoxIds[i], s};
        dist[1] = d;
      }
      if (d == 0 && best[1].Has()) break;
    }
    // A pair needs two straight objects in the pick box, and none is offered once the first object
    // is picked.
    if (examined < 2 || m_pick[0].Has()) return;
    for (int i = 0; i < 2; ++i) {
      m_hover[i] = best[i];
      // Both objects get the cursor as their pick point, as if they had been clicked there.
      m_hover[i].straight.pick = {cursor.x, cursor.y};
      Highlight(m_hover[i].id, true);
    }
  }

  bool IsPicked(const AcDbObjectId& id) const { return m_pick[0].id == id || m_pick[1].id == id; }

  static void Highlight(const AcDbObjectId& id, bool on) {
    ads_name en;
    // acedRedraw takes 3 to highlight an object and 4 to remove the highlight.
    if (!id.isNull() && acdbGetAdsName(en, id) == Acad::eOk) acedRedraw(en, on ? 3 : 4);
  }

  void Unhighlight() {
    for (Pick* set : {m_pick, m_hover})
      for (int i = 0; i < 2; ++i)
        if (set[i].Has()) Highlight(set[i].id, false);
  }

  void ClearPicks() {
    // Has to run before the picks are emptied, as it finds the highlighted objects through their
    // ids.
    Unhighlight();
    m_pick[0] = m_pick[1] = m_hover[0] = m_hover[1] = Pick();
    m_nCount = 0;
  }

  double m_dCount = 2.0;
  int m_nMode = 0;
  int m_nRestart = 0;
  // -1: no preview, 1: first object, with hovering, 3: second point.
  int m_nInputState = -1;
  int m_nCount = 0;
  Pick m_pick[2], m_hover[2];
  Geo2d_Point m_pt[2] = {{0, 0}, {0, 0}};
  int m_nFallbackColor = 134;
};

int TextCallback(int item, const TCHAR* text) {
  CFuncDIVLINE* cmd = g_pCurrent;
  if (!cmd) return 0;
  double value = 0;
  if (text && *text && !Con_EvalText(text, &value)) value = 0;
  // Empty, unreadable and smaller values all become 2, the least number of parts. ShowCount then
  // writes the value in force back to the field.
  cmd->m_dCount = value < 2 ? 2 : value;
  cmd->ShowCount();
  return 1;
}

void TileCallback(int tile) {
  CFuncDIVLINE* cmd = g_pCurrent;
  if (!cmd || (tile != 1 && tile != 2)) return;
  // Flag and mode are set before the cancel is sent, so that Run finds both when the input
  // returns. Tiles 1 and 2 stand for modes 0 and 1.
  cmd->m_nRestart = 2;
  cmd->m_nMode = tile - 1;
  Tvx_SendCommandString(L"\x03");
}

}  // namespace

void Tvx_CmdDivLine() {
  auto* cmd = new CFuncDIVLINE(0x70F);
  TvxDlgFpText(TextCallback);
  TvxDlgFpTile(TileCallback);
  cmd->m_nInputState = -1;
  // The drag filter is active only around Run and ended before the command object is deleted.
  thunk_Start_DragFilter(cmd->m_pDoc, cmd);
  cmd->Run();
  thunk_End_DragFilter(cmd->m_pDoc);
  delete cmd;
}
